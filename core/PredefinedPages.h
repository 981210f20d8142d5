#pragma once
// The predefined page and envelope sizes, in twips, with the printer paper-size numbers.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct TPredefinedPageInfo {
  int32_t Width;      // twips; -1 for the custom size
  int32_t Height;
  int32_t PaperCode;  // the printer paper-size number, 0 when there is none
  std::string_view Name;  // "^" marks the numbers of the name
};

inline constexpr int kFirstEnvelopePage = 13;
inline constexpr int kLastEnvelopePage = 34;
inline constexpr int kCustomPage = 35;

extern const std::array<TPredefinedPageInfo, 36> PredefinedPages;

// The first entry 0-34 that matches within 20 twips, upright or turned; kCustomPage when none.
int FindPredefinedPage(int32_t width, int32_t height);
// The same over the envelopes only; -1 when none matches.
int FindPredefinedEnvelope(int32_t width, int32_t height);
// The paper code of the entry FindPredefinedPage finds (0 for the custom size).
int32_t GetPaperSizeCode(int32_t width, int32_t height);

// An entry's name as menus and lists show it: without the "^" marks, the two marked numbers
// swapped for landscape ("A4 Sheet, 297 x 210 mm"). Empty for an index outside the table.
std::string GetPredefinedPageName(int index, bool landscape);
