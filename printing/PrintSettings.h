#pragma once
// One print run's choices (what the print dialog fills and the print job reads), the page list
// the user types ("1,3,7-14") and its expansion into the job's page list: the ordered 0-based
// page indices that every way of printing consumes.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/TwoSidedProfile.h"

enum class TPrintRange : uint8_t { All, CurrentPage, Selection, PageList };

// "Max" pages per booklet: one booklet of the whole list.
inline constexpr int32_t kWholeBooklet = 2147483647;

struct TPrintJobSettings {
  TPrintRange RangeKind = TPrintRange::All;
  std::string PageListText;
  uint8_t OddEven = 0;  // 0 all pages in range, 1 odd pages only, 2 even pages only
  bool Reverse = false;
  bool TwoSided = false;
  TTwoSidedProfile Profile;
  bool Booklet = false;
  int32_t BookletSize = kWholeBooklet;
  bool CutLines = true;
  int32_t CopiesTyped = 1;
  int32_t Copies = 1;
  bool Collate = true;
  uint8_t PagesPerSheetIndex = 0;  // 0..5: 1, 2, 4, 6, 8, 16 pages per sheet side
  int32_t ActualPaperSize = 0;     // 0 the document's page size, k the predefined page k - 1
  // Envelopes: the tray's feed method (0..5; -1 an ordinary document) and face, which choose the
  // paper and the page's place on it; no margin check, one page a sheet at full size.
  int32_t EnvelopeFeed = -1;
  bool EnvelopeFaceUp = false;
  std::string JobTitle;  // "" the document's file name
};

// A run of pages, first to last (0-based, first <= last).
struct TPagePair {
  int32_t First = 0;
  int32_t Last = 0;
  friend bool operator==(const TPagePair&, const TPagePair&) = default;
};

// Pages per sheet side of the index 0..5 (1 for anything else).
int32_t PagesPerSheet(int32_t index);

// The typed list's text as the dialog reads it: its first 1,023 characters.
inline constexpr size_t kPageListTextLimit = 1023;

// The page pairs of a range choice. pageCount counts every laid-out page, envelope pages
// included; "All" stops before the envelope pages; the selection gives no pair. A typed list is
// read without its spaces, items separated by "," or ";" (a separator at the very end adds no
// item), each a number or "first-last"; an item that does not read as a number counts as 0.
// False at the first item outside 1 <= first <= last <= pageCount (pairs then hold the items
// before it). An empty list gives no pair: all pages.
bool ParsePageRanges(TPrintRange kind, const std::string& pageListText, int32_t pageCount, int32_t envelopePages,
                     int32_t currentPage, std::vector<TPagePair>& pairs);

// The job's page list: the pairs in order (none: every page but the envelope pages), filtered by
// page number (oddEven 1 keeps pages 1, 3, 5 ..., 2 keeps 2, 4, ...), reversed when asked.
std::vector<int32_t> BuildPageList(const std::vector<TPagePair>& pairs, uint8_t oddEven, bool reverse,
                                   int32_t pageCount, int32_t envelopePages);

// The integer a page-list item or the copies box reads as; fallback when it is not one.
int32_t ReadPrintInteger(const std::string& text, int32_t fallback);
