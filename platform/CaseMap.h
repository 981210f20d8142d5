#pragma once
// Locale-aware case mapping in place of LCMapString, one UTF-16 unit at a time: a character whose
// mapping would take more or fewer units (German sharp s upper-cased, a surrogate half) is kept, so
// the length of a text never changes.
#include <cstdint>
#include <string>
#include <string_view>

char16_t LocaleUpperChar(uint32_t lcid, char16_t ch);
char16_t LocaleLowerChar(uint32_t lcid, char16_t ch);
std::u16string LocaleUpperCase(uint32_t lcid, std::u16string_view text);
std::u16string LocaleLowerCase(uint32_t lcid, std::u16string_view text);
