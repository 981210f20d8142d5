#pragma once
// The basic string and integer types the whole program speaks.
#include <cstdint>
#include <string>

// Document text and other 8-bit text: bytes in a Windows code page.
using AnsiString = std::string;
// UTF-16 text.
using WideString = std::u16string;

// A 32-bit value meaning "not set" or, in a query over a range, "differs across the range".
inline constexpr int32_t kUndefined = static_cast<int32_t>(0x80000000u);
inline constexpr bool IsDefined(int32_t value) { return value != kUndefined; }
// The automatic colour.
inline constexpr uint32_t kAutoColor = 0xFF000000u;
