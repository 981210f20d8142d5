/*
 * Holds the table of paper and envelope sizes and answers questions about it: which entry a
 * measured size belongs to, which printer code it has and what text a menu shows for it. The
 * lookups scan index ranges of the one constant table and take the first row within a small
 * tolerance, upright or turned. Row positions therefore carry meaning: the envelope and custom
 * constants of the header point into the table, and callers get plain indexes back.
 */
#include "core/PredefinedPages.h"

#include <cstdlib>

// Rows 0-12 are sheets, 13-34 envelopes and 35 the custom entry, so adding or moving a row means
// changing the header's constants and the array size too. An inch is 1440 twips: 8 1/2 in gives
// 12240, and 210 mm gives 11905.
const std::array<TPredefinedPageInfo, 36> PredefinedPages = {{
    {12240, 15840, 1, "US Letter, ^8 1/2^ x ^11^ in"},
    {12240, 20160, 5, "US Legal, ^8 1/2^ x ^14^ in"},
    {24480, 31680, 0, "C Sheet, ^17^ x ^22^ in"},
    {15840, 24480, 3, "Tabloid, ^11^ x ^17^ in"},
    {7920, 12240, 6, "Statement, ^5 1/2^ x ^8 1/2^ in"},
    {10440, 15120, 7, "Executive, ^7 1/4^ x ^10 1/2^ in"},
    {12240, 18720, 14, "Folio, ^8 1/2^ x ^13^ inch"},
    {12189, 15591, 15, "Quarto, ^215^ x ^275^ mm"},
    {16838, 23811, 8, "A3 sheet, ^297^ x ^420^ mm"},
    {11905, 16838, 9, "A4 Sheet, ^210^ x ^297^ mm"},
    {8391, 11905, 11, "A5 sheet, ^148^ x ^210^ mm"},
    {14173, 20069, 12, "B4 sheet, ^250^ x ^354^ mm"},
    {10318, 14570, 13, "B5 sheet, ^182^ x ^257^ mm"},
    {5580, 12780, 19, "#9 Envelope, ^3 7/8^ x ^8 7/8^ in"},
    {5940, 13680, 20, "#10 Envelope, ^4 1/8^ x ^9 1/2^ in"},
    {6480, 14940, 21, "#11 Envelope, ^4 1/2^ x ^10 3/8^ in"},
    {6840, 15840, 22, "#12 Envelope, ^4 3/4^ x ^11^ in"},
    {7200, 16560, 23, "#14 Envelope, ^5^ x ^11 1/2^ in"},
    {5220, 9360, 38, "6 3/4 Envelope, ^3 5/8^ x ^6 1/2^ in"},
    {5580, 10800, 37, "Monarch Envelope, ^3 7/8^ x ^7 1/2^ in"},
    {18369, 25965, 29, "C3 Envelope, ^324^ x ^458^ mm"},
    {12983, 18369, 30, "C4 Envelope, ^229^ x ^324^ mm"},
    {9184, 12983, 28, "C5 Envelope, ^162^ x ^229^ mm"},
    {6463, 9184, 31, "C6 Envelope, ^114^ x ^162^ mm"},
    {6463, 12983, 32, "C65 Envelope, ^114^ x ^229^ mm"},
    {14173, 20013, 33, "B4 Envelope, ^250^ x ^353^ mm"},
    {9978, 14173, 34, "B5 Envelope, ^176^ x ^250^ mm"},
    {7087, 9978, 35, "B6 Envelope, ^125^ x ^176^ mm"},
    {12472, 17575, 0, "E4 Envelope, ^220^ x ^310^ mm"},
    {8787, 12472, 0, "E5 Envelope, ^155^ x ^220^ mm"},
    {6236, 8787, 0, "E6 Envelope, ^110^ x ^155^ mm"},
    {6236, 12472, 27, "E65 (or DL) Envelope, ^110^ x ^220^ mm"},
    {8787, 12643, 0, "M5 Envelope, ^155^ x ^223^ mm"},
    {6350, 12643, 0, "M65 Envelope, ^112^ x ^223^ mm"},
    {6236, 13039, 36, "Italian Envelope, ^110^ x ^230^ mm"},
    {-1, -1, 0, "custom"},
}};

namespace {

// Sizes come from printers and other programs rounded to whole millimetres or points.
constexpr int32_t kPageTolerance = 20;

// Both sides must fit in the same orientation: 16840 x 11900 is A4 turned, off by 2 and 5 twips.
bool Matches(const TPredefinedPageInfo& page, int32_t width, int32_t height) {
  // Widened to 64 bits, since two extreme 32-bit sizes could overflow the subtraction.
  auto near = [](int32_t a, int32_t b) { return std::abs(static_cast<int64_t>(a) - b) <= kPageTolerance; };
  return (near(page.Width, width) && near(page.Height, height)) ||
         (near(page.Width, height) && near(page.Height, width));
}

int FindIn(int first, int last, int32_t width, int32_t height) {
  for (int i = first; i <= last; ++i)
    if (Matches(PredefinedPages[i], width, height)) return i;
  return -1;
}

}  // namespace

int FindPredefinedPage(int32_t width, int32_t height) {
  const int found = FindIn(0, kCustomPage - 1, width, height);
  return found < 0 ? kCustomPage : found;
}

int FindPredefinedEnvelope(int32_t width, int32_t height) {
  return FindIn(kFirstEnvelopePage, kLastEnvelopePage, width, height);
}

int32_t GetPaperSizeCode(int32_t width, int32_t height) {
  // A result of 0 does not prove a custom size: the C Sheet and some envelopes have no code
  // either.
  return PredefinedPages[FindPredefinedPage(width, height)].PaperCode;
}

std::string GetPredefinedPageName(int index, bool landscape) {
  if (index < 0 || index >= static_cast<int>(PredefinedPages.size())) return {};
  std::string name(PredefinedPages[static_cast<size_t>(index)].Name);
  if (landscape) {
    // The marks tell the size from other digits in the name, as in "6 3/4 Envelope". The custom
    // entry has none and passes through unchanged.
    size_t marks[4];
    size_t found = 0;
    for (size_t i = 0; i < name.size() && found < 4; ++i)
      if (name[i] == '^') marks[found++] = i;
    if (found == 4) {
      const std::string first = name.substr(marks[0], marks[1] - marks[0] + 1);
      const std::string second = name.substr(marks[2], marks[3] - marks[2] + 1);
      name = name.substr(0, marks[0]) + second + name.substr(marks[1] + 1, marks[2] - marks[1] - 1) + first +
             name.substr(marks[3] + 1);
    }
  }
  std::string shown;
  for (char ch : name)
    if (ch != '^') shown += ch;
  return shown;
}
