#include "core/Sorting.h"

#include <algorithm>
#include <cstring>

#include "core/LangCompare.h"
#include "core/StringList.h"

void SortIndexRange(int lo, int hi, const TIndexCompare& compare, const TIndexExchange& exchange) {
  // The shorter part is sorted by recursion and the longer one by the loop, so the stack
  // stays logarithmic; the order of work is the same.
  while (true) {
    if (hi == lo + 1) {
      if (compare(lo, hi) >= 1) exchange(lo, hi);
      return;
    }
    if (lo >= hi) return;

    int i = lo;
    int j = hi;
    int m = lo + (hi - lo) / 2;  // the pivot, kept by index
    do {
      while (compare(i, m) < 0) ++i;
      while (compare(j, m) > 0) --j;
      if (j >= i) {
        if (i != j) {
          exchange(i, j);
          if (i == m)
            m = j;
          else if (j == m)
            m = i;
        }
        ++i;
        --j;
      }
    } while (j >= i);

    if (j - lo < hi - i) {
      SortIndexRange(lo, j, compare, exchange);
      lo = i;
    } else {
      SortIndexRange(i, hi, compare, exchange);
      hi = j;
    }
  }
}

namespace {

bool BeginsWith(const TStringList& list, const AnsiString& item, const AnsiString& text) {
  if (item.size() < text.size()) return false;
  const int n = static_cast<int>(text.size());
  if (list.CaseSensitive) return std::memcmp(item.data(), text.data(), n) == 0;
  return LangStrLIComp(item.c_str(), text.c_str(), n) == 0;
}

int IndexOfPrefixSorted(const TStringList& list, AnsiString text) {
  const bool cs = list.CaseSensitive;
  const int count = list.Count();
  int p = -1;
  while (true) {
    // a. Lower bound: the first item not less than text.
    int lo = 0, hi = count;
    while (lo < hi) {
      const int mid = lo + (hi - lo) / 2;
      const int c = cs ? LangStrComp(list[mid].c_str(), text.c_str()) : LangStrIComp(list[mid].c_str(), text.c_str());
      if (c < 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    p = lo;
    const int n = static_cast<int>(text.size());
    const bool valid = p >= 0 && p < count;

    // b. The lower bound is long enough but not a match: the first item that begins with text.
    if (valid && static_cast<int>(list[p].size()) >= n) {
      const int c = cs ? LangStrLComp(list[p].c_str(), text.c_str(), n) : LangStrLIComp(list[p].c_str(), text.c_str(), n);
      if (c != 0) {
        for (int k = 0; k < count; ++k) {
          if (BeginsWith(list, list[k], text)) {
            p = k;
            break;
          }
        }
      }
    }

    // c. The item and text agree over the shorter of the two.
    if (valid) {
      const int shorter = std::min(n, static_cast<int>(list[p].size()));
      const int c = cs ? LangStrLComp(list[p].c_str(), text.c_str(), shorter)
                       : LangStrLIComp(list[p].c_str(), text.c_str(), shorter);
      if (c == 0) return p;
    }

    // d. Shorten the text and try again.
    if (text.empty()) return (p >= 0 && p < count) ? p : -1;
    text.pop_back();
  }
}

}  // namespace

int IndexOfPrefix(const TStringList& list, const AnsiString& text, bool sorted) {
  if (text.empty()) return -1;
  if (!sorted) {
    for (int k = 0; k < list.Count(); ++k)
      if (BeginsWith(list, list[k], text)) return k;
    return -1;
  }
  if (list.Locale != 0) PushLangLocale(list.Locale);
  const int result = IndexOfPrefixSorted(list, text);
  if (list.Locale != 0) PopLangLocale();
  return result;
}
