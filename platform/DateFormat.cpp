/*
 * Turns date and time fields into text by rewriting a Windows picture as an ICU pattern and
 * letting ICU format it, and rewrites ICU patterns as pictures the other way. Both formatting
 * calls go through Format, which checks the fields and the locale, gathers what the picture's
 * letters don't tell, builds the pattern and opens a formatter for that one call. ReadQuoted and
 * RunLength split the text in both directions. No state is kept between calls, and out is written
 * just when the result is true.
 */
#include "platform/DateFormat.h"

#include <unicode/ucal.h>
#include <unicode/udat.h>

#include <memory>
#include <string>

#include "platform/CivilDays.h"
#include "platform/Locale.h"

namespace {

// The order matters: DaysInMonth is reached after the month has been found to be 1 to 12. A second
// of 60 is refused.
bool IsValid(const TDateTimeFields& f) {
  return f.Year >= 1 && f.Year <= 9999 && f.Month >= 1 && f.Month <= 12 && f.Day >= 1 &&
         f.Day <= DaysInMonth(f.Year, f.Month) && f.Hour >= 0 && f.Hour <= 23 && f.Minute >= 0 &&
         f.Minute <= 59 && f.Second >= 0 && f.Second <= 59 && f.Millisecond >= 0 && f.Millisecond <= 999;
}

// UDate counts milliseconds from the start of 1970 in UTC. The LL factors keep the sums in 64
// bits. A time of 01:02:03.004 adds 3723004 to the start of the day.
UDate ToUDate(const TDateTimeFields& f) {
  const int64_t ms = DaysFromCivil(f.Year, f.Month, f.Day) * 86400000LL +
                     ((f.Hour * 60LL + f.Minute) * 60LL + f.Second) * 1000LL + f.Millisecond;
  return static_cast<UDate>(ms);
}

// ICU reserves all ASCII letters in a pattern, even those that name no field, so this decides what
// must be quoted.
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Collects literal text and writes it into an ICU pattern, quoted when it holds letters or quotes.
class TPatternWriter {
public:
  void Literal(char16_t c) { FLiteral.push_back(c); }
  void Literal(std::u16string_view s) { FLiteral.append(s); }
  void Field(std::u16string_view field) {
    Flush();
    FPattern.append(field);
  }
  std::u16string Finish() {
    Flush();
    return std::move(FPattern);
  }

private:
  // Literals are gathered up to the next field and quoted as one section. Quoted one by one, a and
  // b would give 'a''b', which ICU reads as a'b. The text o'clock becomes 'o''clock', while a
  // comma and a blank go in bare.
  void Flush() {
    if (FLiteral.empty()) return;
    bool needsQuotes = false;
    for (char16_t c : FLiteral) needsQuotes = needsQuotes || IsAsciiLetter(c) || c == u'\'';
    if (!needsQuotes) {
      FPattern += FLiteral;
    } else {
      FPattern += u'\'';
      for (char16_t c : FLiteral) {
        if (c == u'\'') FPattern += u'\'';
        FPattern += c;
      }
      FPattern += u'\'';
    }
    FLiteral.clear();
  }

  std::u16string FPattern;
  std::u16string FLiteral;
};

// Reads a quoted section starting at the quote at i: returns its text and moves i past it. A
// doubled quote is one literal quote, inside or outside a quoted section.
std::u16string ReadQuoted(std::u16string_view s, size_t& i) {
  std::u16string text;
  ++i;
  if (i < s.size() && s[i] == u'\'') {
    ++i;
    return u"'";
  }
  // A section with no closing quote runs to the end of the text.
  while (i < s.size()) {
    if (s[i] == u'\'') {
      if (i + 1 < s.size() && s[i + 1] == u'\'') {
        text += u'\'';
        i += 2;
        continue;
      }
      ++i;
      break;
    }
    text += s[i++];
  }
  return text;
}

// i must lie inside s. The result is at least 1, so loops that add it to their index move on.
size_t RunLength(std::u16string_view s, size_t i) {
  size_t n = 1;
  while (i + n < s.size() && s[i + n] == s[i]) ++n;
  return n;
}

// The run length decides: d and dd are day numbers, ddd and dddd are names. Quoted text is
// skipped, so the d in 'day' does not count.
bool HasDayNumber(std::u16string_view picture) {
  for (size_t i = 0; i < picture.size();) {
    if (picture[i] == u'\'') {
      ReadQuoted(picture, i);
      continue;
    }
    const size_t n = RunLength(picture, i);
    if (picture[i] == u'd' && n <= 2) return true;
    i += n;
  }
  return false;
}

struct TPictureValues {
  bool Date = true;
  // Some languages, such as Russian, inflect the month name beside a day number.
  bool DayNumber = false;
  int Year = 0;
  std::u16string Designator;  // the AM or PM text that applies
};

// Works run by run: "dddd, d MMMM" gives "EEEE, d MMMM", while "MMMM yyyy", with no day number,
// gives the stand-alone "LLLL yyyy". A letter of the other kind falls to default and becomes
// literal text, so HH in a date picture comes out as HH.
std::u16string PictureToPattern(std::u16string_view picture, const TPictureValues& v) {
  TPatternWriter w;
  for (size_t i = 0; i < picture.size();) {
    const char16_t c = picture[i];
    if (c == u'\'') {
      w.Literal(ReadQuoted(picture, i));
      continue;
    }
    const size_t n = RunLength(picture, i);
    bool field = true;
    if (v.Date) {
      switch (c) {
        case u'd':
          w.Field(n == 1 ? u"d" : n == 2 ? u"dd" : n == 3 ? u"EEE" : u"EEEE");
          break;
        case u'M':
          if (n <= 2) w.Field(n == 1 ? u"M" : u"MM");
          else if (n == 3) w.Field(v.DayNumber ? u"MMM" : u"LLL");
          else w.Field(v.DayNumber ? u"MMMM" : u"LLLL");
          break;
        case u'y':
          // "y": the year's last two digits without a leading zero (2024 gives 24, 2004 gives 4).
          if (n == 1) {
            const std::string digits = std::to_string(v.Year % 100);
            w.Literal(std::u16string(digits.begin(), digits.end()));
          }
          else w.Field(n == 2 ? u"yy" : u"yyyy");
          break;
        case u'g':
          w.Field(u"G");
          break;
        default:
          field = false;
      }
    } else {
      switch (c) {
        case u'h':
        case u'H':
        case u'm':
        case u's':
          w.Field(std::u16string(n == 1 ? 1 : 2, c));
          break;
        case u't':
          if (n == 1) {
            if (!v.Designator.empty()) w.Literal(v.Designator[0]);
          } else {
            w.Field(u"a");
          }
          break;
        default:
          field = false;
      }
    }
    if (!field) w.Literal(picture.substr(i, n));
    i += n;
  }
  return w.Finish();
}

using TDateFormatPtr = std::unique_ptr<UDateFormat, void (*)(UDateFormat*)>;

// The zone is UTC because ToUDate counts the fields as UTC; another zone would shift the hour and
// perhaps the day. The -1 says that the zone name ends at its null.
TDateFormatPtr OpenPattern(const std::string& locale, const std::u16string& pattern) {
  UErrorCode err = U_ZERO_ERROR;
  TDateFormatPtr fmt(udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), u"UTC", -1, pattern.data(),
                               static_cast<int32_t>(pattern.size()), &err),
                     udat_close);
  if (U_FAILURE(err)) return TDateFormatPtr(nullptr, udat_close);
  // Dates before 1582 are Gregorian too, as Windows shows them.
  UErrorCode ignored = U_ZERO_ERROR;
  // This puts the changeover 100 million days before 1970, earlier than any year IsValid accepts.
  // The calendar belongs to the formatter and is handed out as const, hence the cast.
  ucal_setGregorianChange(const_cast<UCalendar*>(udat_getCalendar(fmt.get())), -8.64e15, &ignored);
  return fmt;
}

// The date fields are checked for times too; a caller with just a time can leave the default date,
// which is valid.
bool Format(uint32_t lcid, std::u16string_view picture, const TDateTimeFields& when, bool date, std::u16string& out) {
  if (!IsValid(when)) return false;
  const std::string locale = LcidToIcuLocale(lcid);
  if (locale.empty()) return false;
  TPictureValues v;
  v.Date = date;
  v.DayNumber = date && HasDayNumber(picture);
  v.Year = when.Year;
  if (!date) {
    // Noon counts as PM. This text serves the single t; tt is left to ICU's own marker.
    const uint32_t type = when.Hour < 12 ? kLocaleS1159 : kLocaleS2359;
    GetLocaleInfoText(lcid, type, v.Designator);
  }
  const std::u16string pattern = PictureToPattern(picture, v);
  if (pattern.empty()) {
    out.clear();
    return true;
  }
  TDateFormatPtr fmt = OpenPattern(locale, pattern);
  if (!fmt) return false;
  UChar buf[512];
  UErrorCode err = U_ZERO_ERROR;
  const int32_t n = udat_format(fmt.get(), ToUDate(when), buf, 512, nullptr, &err);
  // A result of exactly 512 units has no room for its null, which ICU reports as a warning and not
  // a failure, so the length is tested too.
  if (U_FAILURE(err) || n < 0 || n >= 512) return false;
  out.assign(reinterpret_cast<const char16_t*>(buf), static_cast<size_t>(n));
  return true;
}

}  // namespace

bool FormatDateLocale(uint32_t lcid, std::u16string_view picture, const TDateTimeFields& when, std::u16string& out) {
  return Format(lcid, picture, when, true, out);
}

bool FormatTimeLocale(uint32_t lcid, std::u16string_view picture, const TDateTimeFields& when, std::u16string& out) {
  return Format(lcid, picture, when, false, out);
}

std::u16string IcuPatternToWindowsPicture(std::u16string_view pattern) {
  std::u16string out;
  auto quoteLiteral = [&out](std::u16string_view text) {
    out += u'\'';
    for (char16_t c : text) {
      if (c == u'\'') out += u'\'';
      out += c;
    }
    out += u'\'';
  };
  for (size_t i = 0; i < pattern.size();) {
    const char16_t c = pattern[i];
    if (c == u'\'') {
      const std::u16string text = ReadQuoted(pattern, i);
      if (text == u"'") out += u"''";
      else quoteLiteral(text);
      continue;
    }
    if (!IsAsciiLetter(c)) {
      // Recent ICU data puts a narrow no-break space before the AM/PM marker; pictures had blanks.
      out += c == 0x202F ? u' ' : c;
      ++i;
      continue;
    }
    const size_t n = RunLength(pattern, i);
    i += n;
    switch (c) {
      case u'G':
        out += u"gg";
        break;
      case u'y':
      case u'u':
      case u'Y':
        // A single y is the full year in ICU but a short form in a picture, so it becomes yyyy.
        out += n == 2 ? u"yy" : u"yyyy";
        break;
      case u'M':
      case u'L':
        out += n == 1 ? u"M" : n == 2 ? u"MM" : n == 4 ? u"MMMM" : u"MMM";
        break;
      case u'd':
        out += n == 1 ? u"d" : u"dd";
        break;
      case u'E':
        out += n == 4 ? u"dddd" : u"ddd";
        break;
      case u'c':
      case u'e':
        // One or two of these letters mean a weekday number, which pictures lack, so they are
        // dropped.
        if (n >= 3) out += n == 4 ? u"dddd" : u"ddd";
        break;
      case u'h':
      case u'K':
        out += n == 1 ? u"h" : u"hh";
        break;
      case u'H':
      case u'k':
        out += n == 1 ? u"H" : u"HH";
        break;
      case u'm':
      case u's':
        out += std::u16string(n == 1 ? 1 : 2, c);
        break;
      case u'a':
      case u'b':
      case u'B':
        out += u"tt";
        break;
      default:
        break;  // zones, fractions, week and quarter fields: no Windows picture letter
    }
  }
  // Dropped fields leave their blanks behind.
  const size_t first = out.find_first_not_of(u' ');
  // Blanks alone count as nothing. "h:mm a z" leaves "h:mm tt " and ends as "h:mm tt".
  if (first == std::u16string::npos) return {};
  const size_t last = out.find_last_not_of(u' ');
  return out.substr(first, last - first + 1);
}
