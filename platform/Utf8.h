#pragma once
// UTF-8 and UTF-16 at the level of single characters, shared by everything that converts text
// by hand (writers that stream bytes, fontconfig names, the code-page layer).
#include <cstddef>
#include <cstdint>
#include <string>

// Writes one Unicode scalar value as 1 to 4 bytes of UTF-8 and returns how many.
inline int EncodeUtf8(char32_t code, char* out) {
  if (code < 0x80) {
    out[0] = static_cast<char>(code);
    return 1;
  }
  if (code < 0x800) {
    out[0] = static_cast<char>(0xC0 | (code >> 6));
    out[1] = static_cast<char>(0x80 | (code & 0x3F));
    return 2;
  }
  if (code < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (code >> 18));
  out[1] = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (code & 0x3F));
  return 4;
}

inline void AppendUtf8(std::string& out, char32_t code) {
  char bytes[4];
  out.append(bytes, static_cast<size_t>(EncodeUtf8(code, bytes)));
}

// The character that starts at units[index] of UTF-16 text, moving index past it: a surrogate
// pair is one character, a lone half U+FFFD (it has no UTF-8 form).
inline char32_t NextUtf16Char(const char16_t* units, size_t count, size_t& index) {
  const char32_t unit = units[index++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit <= 0xDBFF && index < count && units[index] >= 0xDC00 && units[index] <= 0xDFFF)
    return 0x10000 + ((unit - 0xD800) << 10) + (units[index++] - 0xDC00u);
  return 0xFFFD;
}
