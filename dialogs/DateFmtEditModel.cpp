/*
 * Backs an editor for date and time format pictures: it holds the picture, formats a fixed moment
 * with it as a preview, and supplies the explanatory legend. The legend is assembled from two
 * constant tables and a closing note, independently of the picture. An empty picture is the one
 * case treated apart, giving an empty preview and a refusal text.
 */
#include "dialogs/DateFmtEditModel.h"

#include "core/DateTimeText.h"

namespace {

// One legend item: the code to type and its explanation. In the explanations "\r\t" breaks the
// line and indents the rest by a tab, in line with the tab that `Entries` puts after the code.
struct TLegendEntry {
  const char* Code;
  const char* Text;
};

constexpr TLegendEntry kDateEntries[] = {
    {"d", "Day of month as digits with no leading zero for\r\tsingle-digit days (e.g. \"2\", or \"27\")."},
    {"dd", "Day of month as digits with leading zero for\r\tsingle-digit days (e.g. \"02\", or \"27\")."},
    {"ddd", "Day of week as a three-letter abbreviation (e.g.\r\t\"Tue\", or \"Sat\")."},
    {"dddd", "Day of week as its full name (e.g. \"Tuesday\", or\r\t\"Saturday\")."},
    {"M", "Month as digits with no leading zero for single-\r\tdigit months (e.g. \"2\", or \"11\")."},
    {"MM", "Month as digits with leading zero for single-digit\r\tmonths (e.g. \"02\", or \"11\")."},
    {"MMM", "Month as a three-letter abbreviation (e.g. \"Feb\",\r\tor \"Nov\")."},
    {"MMMM", "Month as its full name (e.g. \"February\", or\r\t\"November\")."},
    {"y", "Year as last two digits, but with no leading zero\r\tfor years less than 10 (e.g. \"4\", or \"17\")."},
    {"yy", "Year as last two digits, but with leading zero for\r\tyears less than 10 (e.g. \"04\", or \"17\")."},
    {"yyyy", "Year represented by full four digits (e.g. \"2008\",\r\tor \"2017\")."},
};

// Case carries meaning here: "h" is the 12-hour and "H" the 24-hour clock, and "m" is minutes
// where the date table's "M" is the month.
constexpr TLegendEntry kTimeEntries[] = {
    {"h", "Hours with no leading zero for single-digit hours;\r\t12-hour clock (e.g. \"2\", or \"11\")."},
    {"hh", "Hours with leading zero for single-digit hours;\r\t12-hour clock (e.g. \"02\", or \"11\")."},
    {"H", "Hours with no leading zero for single-digit hours;\r\t24-hour clock (e.g. \"2\", or \"23\")."},
    {"HH", "Hours with leading zero for single-digit hours;\r\t24-hour clock (e.g. \"02\", or \"23\")."},
    {"m", "Minutes with no leading zero for single-digit\r\tminutes (e.g. \"7\", or \"42\")."},
    {"mm", "Minutes with leading zero for single-digit minutes\r\t(e.g. \"07\", or \"42\")."},
    {"s", "Seconds with no leading zero for single-digit\r\tseconds (e.g. \"5\", or \"35\")."},
    {"ss", "Seconds with leading zero for single-digit seconds\r\t(e.g. \"05\", or \"35\")."},
    {"t", "One character time marker, such as A or P."},
    {"tt", "Multicharacter time marker, such as AM or PM."},
};

constexpr const char* kClosingNotes =
    "Note that the elements must be in uppercase or lowercase as shown.\r\r"
    "Characters that are enclosed in single quotation marks will appear in the same location and unchanged in the "
    "final date/time string.";

// The array is taken by reference so that its length is deduced, and a new table row needs no
// count changed. Items are parted by a blank line, with none after the last, so `Legend` can add
// its own wider gap.
template <size_t N>
std::string Entries(const TLegendEntry (&entries)[N]) {
  std::string text;
  for (size_t i = 0; i < N; ++i) {
    if (i > 0) text += "\r\r";
    text += std::string(entries[i].Code) + "\t" + entries[i].Text;
  }
  return text;
}

}  // namespace

// Cuts the picture to `kMaxPictureLength`; a shorter one is taken whole.
TEditDateFmtModel::TEditDateFmtModel(const AnsiString& picture, bool timeOnly, uint32_t language, TDateTime moment)
    : Picture(picture.substr(0, kMaxPictureLength)), FTimeOnly(timeOnly), FLanguage(language), FMoment(moment) {}

AnsiString TEditDateFmtModel::Preview() const {
  // An empty picture returns here and never reaches the formatter.
  if (Picture.empty()) return {};
  return FormatDateTimeLocale(Picture, FLanguage, FMoment);
}

std::string TEditDateFmtModel::Legend(bool timeOnly) {
  // Built first because both variants end with it; the full legend only puts the date entries in
  // front, so the closing notes appear once.
  const std::string time = Entries(kTimeEntries) + "\r\r\r" + kClosingNotes;
  if (timeOnly) return time;
  return Entries(kDateEntries) + "\r\r\r" + time;
}

// An empty result means that the picture is accepted. Only a picture of length zero is refused, so
// one made of spaces passes.
std::string TEditDateFmtModel::Refusal() const { return Picture.empty() ? kBlankRefusal : std::string(); }
