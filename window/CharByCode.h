#pragma once
// A character typed by its code (Alt + keypad digits, the input method): the text of the code
// read as the number, its kind and the character it stands for.
#include <cstdint>
#include <optional>

#include "core/Types.h"

// The kinds of code, as the insert-symbol action takes them.
enum TCharCodeKind : uint8_t { ckOem = 0, ckCodePage = 1, ckUtf16 = 2 };

struct TCharByCode {
  int32_t Code = 0;  // the character: UTF-16 (a code point) for OEM and UTF-16 codes, the byte for code-page codes
  uint8_t Kind = ckOem;
};

// A leading "X" reads the number in hexadecimal; then a leading "00" makes a UTF-16 code, "0" a
// code of the window's code page, and no zero an OEM code (code page 437). Values from 256 to
// 65533 are UTF-16 whatever the zeros. Refused (nullopt): no number; below 32 unless an OEM
// code from 1 to 31 (the graphic characters code page 437 shows for them); 256 or more unless
// UTF-16; 65534, 65535 and lone surrogates. A UTF-16 code above 65535 (what an input method
// sends as a surrogate pair) is one character. OEM 173 is the optional hyphen (16).
std::optional<TCharByCode> ParseCharByCode(const AnsiString& text);
