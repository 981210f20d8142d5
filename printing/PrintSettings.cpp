/*
 * Turns the user's page choice into the ordered list of pages to print. ParsePageRanges reduces
 * each kind of range to 0-based page pairs, reading typed numbers through ReadPrintInteger, and
 * BuildPageList expands the pairs, filters them and reverses the result. An empty set of pairs
 * stands for the whole document, so a false result must be checked before expanding: a bad first
 * item leaves the pairs empty too.
 */
#include "printing/PrintSettings.h"

#include <algorithm>
#include <charconv>

int32_t PagesPerSheet(int32_t index) {
  static constexpr int32_t kCounts[6] = {1, 2, 4, 6, 8, 16};
  return index >= 0 && index < 6 ? kCounts[index] : 1;
}

// std::from_chars takes no leading plus sign, so one is skipped by hand. The whole text must be
// consumed: "+7" reads as 7, while "7a", an empty text or a number too large for 32 bits gives the
// fallback.
int32_t ReadPrintInteger(const std::string& text, int32_t fallback) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last) return fallback;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(first, last, value);
  return error == std::errc() && end == last ? value : fallback;
}

bool ParsePageRanges(TPrintRange kind, const std::string& pageListText, int32_t pageCount, int32_t envelopePages,
                     int32_t currentPage, std::vector<TPagePair>& pairs) {
  pairs.clear();
  switch (kind) {
    case TPrintRange::All:
      pairs.push_back({0, pageCount - envelopePages - 1});
      return true;
    case TPrintRange::CurrentPage:
      pairs.push_back({currentPage, currentPage});
      return true;
    case TPrintRange::Selection:
      return true;
    case TPrintRange::PageList:
      break;
  }
  std::string text = pageListText.substr(0, kPageListTextLimit);
  text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
  if (text.empty()) return true;
  std::replace(text.begin(), text.end(), ';', ',');
  std::vector<std::string> items;
  size_t start = 0;
  while (start < text.size()) {
    const size_t comma = text.find(',', start);
    if (comma == std::string::npos) {
      items.push_back(text.substr(start));
      break;
    }
    items.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  for (const std::string& item : items) {
    int32_t first = 0, last = 0;
    const size_t dash = item.find('-');
    if (dash == std::string::npos) {
      first = last = ReadPrintInteger(item, 0);
    } else {
      first = ReadPrintInteger(item.substr(0, dash), 0);
      last = ReadPrintInteger(item.substr(dash + 1), 0);
    }
    // The fallback 0 makes unreadable parts fail here, as in "1,,3", "-5" or "3-". A good "7-14"
    // becomes {6, 13}.
    if (first < 1 || first > last || last > pageCount) return false;
    pairs.push_back({first - 1, last - 1});
  }
  return true;
}

std::vector<int32_t> BuildPageList(const std::vector<TPagePair>& pairs, uint8_t oddEven, bool reverse,
                                   int32_t pageCount, int32_t envelopePages) {
  std::vector<TPagePair> used = pairs;
  if (used.empty()) used.push_back({0, pageCount - envelopePages - 1});
  std::vector<int32_t> list;
  // j is 0-based, so an even j is an odd page number. Overlapping pairs repeat pages: "1-3,2"
  // gives 0, 1, 2, 1.
  for (const TPagePair& pair : used)
    for (int32_t j = pair.First; j <= pair.Last; ++j)
      if (oddEven == 0 || (oddEven == 1 && j % 2 == 0) || (oddEven == 2 && j % 2 == 1)) list.push_back(j);
  if (reverse) std::reverse(list.begin(), list.end());
  return list;
}
