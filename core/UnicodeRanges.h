#pragma once
// The named blocks of the Basic Multilingual Plane, in code order: the character map's subsets
// and the words that describe a font's coverage.
#include <array>
#include <cstdint>
#include <string_view>

struct TUnicodeRange {
  char16_t First;
  char16_t Last;
  std::string_view Name;
};

extern const std::array<TUnicodeRange, 120> UnicodeRanges;

// The index of the range that holds ch, or -1 (characters below U+0020 and unassigned gaps).
int FindUnicodeRange(char16_t ch);
