/*
 * Finds the word or the address around a character of one paragraph and hands out the object that
 * answers such questions. The built-in class scans the paragraph's byte codes both ways from the
 * character, using the delimiter and address character tests. Callers go through WordQueries,
 * which returns the registered object if there is one and the built-in one otherwise.
 */
#include "document/WordQueries.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/CharClasses.h"
#include "core/Url.h"
#include "document/Par.h"
#include "document/Services.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"

namespace {

// A byte from 128 up is a letter or digit when case mapping tells its cases apart.
bool IsHighAlphanumeric(const TPar& par, int32_t index, uint8_t c) {
  TCharFormat state;
  par.CharAttrsAt(index, state);
  const std::u16string wide = CodePageToWide(FontCodePage(state[csFont]), std::string(1, static_cast<char>(c)));
  if (wide.size() != 1) return false;
  const char16_t ch = wide[0];
  return LocaleUpperChar(0x0409, ch) != LocaleLowerChar(0x0409, ch);
}

class TBuiltInWordQueries final : public TWordQueries {
public:
  // A character just behind a word yields that word: in "ab cd" index 2 is the space, so end stays
  // 2, first runs back to 0 and the result is start 0, count 2.
  void WordAt(TPar& par, int32_t index, int32_t& start, int32_t& count) const override {
    start = index;
    count = 0;
    const int32_t chars = par.CharCount();
    if (index < 0 || index >= chars - 1) return;
    const std::vector<int32_t> symbols = par.ListSymbolChars();
    const uint8_t* codes = par.CharCodes().Data();
    auto isBoundary = [&](int32_t i) {
      return IsWordDelimiterAt(par, codes[i], i) || std::binary_search(symbols.begin(), symbols.end(), i);
    };
    int32_t end = index;
    while (end < chars && !isBoundary(end)) ++end;
    int32_t first = index;
    while (first > 0 && !isBoundary(first - 1)) --first;
    while (first < end && codes[first] >= 128 && !IsHighAlphanumeric(par, first, codes[first])) ++first;
    // Dropping leading characters may pass the index itself; start and count then keep the values
    // set at the top, the index and 0.
    if (first > index) return;
    start = first;
    count = end - first;
  }

  bool IsLinkTextAt(TPar& par, int32_t index) const override {
    const int32_t chars = par.CharCount();
    if (index < 0 || index >= chars) return false;
    const uint8_t* codes = par.CharCodes().Data();
    int32_t first = index;
    while (first > 0 && IsAddressChar(codes[first - 1])) --first;
    int32_t end = index;
    while (end < chars && IsAddressChar(codes[end])) ++end;
    while (end > first && IsAddressTrailingPunct(codes[end - 1])) --end;
    while (first < end && codes[first] != '+' && IsAddressTrailingPunct(codes[first])) ++first;
    // An index equal to end is accepted, so the character right behind the address, such as a
    // closing bracket that was cut off, still counts as covered.
    if (first >= end || index < first || index > end) return false;
    return IsUrl(std::string(reinterpret_cast<const char*>(codes + first), static_cast<size_t>(end - first)));
  }
};

// Not owned.
const TWordQueries* gQueries = nullptr;

}  // namespace

bool IsAddressChar(uint8_t c) {
  if (c >= 33 && c <= 126) return c != 91 && c != 93 && c != 94 && c != 96 && c != 123 && c != 124 && c != 125;
  return c >= 128 && c != 132 && c != 147 && c != 148 && c != 171 && c != 187;
}

bool IsAddressTrailingPunct(uint8_t c) {
  switch (c) {
    case 33: case 34: case 37: case 38: case 40: case 41: case 43: case 44: case 45: case 46:
    case 58: case 59: case 60: case 62: case 63: case 64: case 130:
      return true;
    default:
      return false;
  }
}

TWordQueries::~TWordQueries() = default;

void RegisterWordQueries(const TWordQueries* queries) { gQueries = queries; }

const TWordQueries& WordQueries() {
  static const TBuiltInWordQueries builtIn;
  return gQueries ? *gQueries : builtIn;
}
