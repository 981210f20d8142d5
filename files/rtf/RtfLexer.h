#pragma once
// The small lexer routines that the RTF reader and writer share: control words and their
// parameters scanned in place, "{\*", hexadecimal data and \'hh escapes, byte classes.
//
// Routines that take only a text pointer read a few bytes past it (up to the end of a word or
// of a run of digits). They rely on the read window, which always keeps zero bytes behind its
// data (files/LoadState.h), so a scan stops at the latest there.
#include <array>
#include <cstdint>

#include "files/rtf/RtfWords.h"

// A style's hot key (\keycode) as the styles keep it, in the hot-key manager's form: these shift
// states in byte 0, the virtual key in byte 1.
inline constexpr uint32_t kRtfHotKeyShift = 0x01;
inline constexpr uint32_t kRtfHotKeyAlt = 0x02;
inline constexpr uint32_t kRtfHotKeyCtrl = 0x04;

inline constexpr bool IsAsciiLetter(uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Byte classes: 0 control bytes 0..31, 1 plain 32..127, 2 "\", "{" and "}", 3 bytes 128..255.
inline constexpr std::array<uint8_t, 256> RtfByteClass = [] {
  std::array<uint8_t, 256> classes{};
  for (int b = 0; b < 256; ++b) classes[b] = b < 32 ? 0 : b < 128 ? 1 : 3;
  classes['\\'] = 2;
  classes['{'] = 2;
  classes['}'] = 2;
  return classes;
}();

// Scans the control word whose first letter is at text (right after the backslash) and
// lower-cases its letters in place, so words match without regard to case.
void ScanControlWord(char* text, TRtfWord& word);

// Bytes of the numeric parameter (sign and digits), 0 when the word has none.
int ParamLength(const TRtfWord& word);
// The parameter's value in wrapping 32-bit arithmetic; 0 without digits.
int32_t ParamValue(const TRtfWord& word);
// The value, or 1 when the word has no parameter (a bare toggle such as \b means on).
int32_t ParamValueOrOne(const TRtfWord& word);

// True when the bytes at text are "{\*".
bool IsIgnorableGroupStart(const char* text);
// The lower-case letter when the bytes at text are a backslash and a letter, else 0.
char ControlWordLetterAt(const char* text);

// Decodes pairs of hexadecimal digits at the cursor into buffer, at most maxBytes of them,
// and moves the cursor past them. Stops before a pair that is not two hexadecimal digits.
// Returns the number of bytes produced.
int HexToBytes(const char*& cursor, uint8_t* buffer, int maxBytes);

// Decodes a run of \'hh escapes in place: each four-byte group becomes one byte written from
// text's start. budget is a multiple of four bytes; the run ends when the budget is spent or a
// group is not an escape. Returns the budget left, so (budget - result) / 4 bytes were decoded.
int DecodeHexEscapes(char* text, int budget);

// Two lower-case hexadecimal digits per byte, high nibble first (2 * count output bytes).
void BytesToHex(const uint8_t* data, char* output, int count);
// Each byte as \'hh with lower-case digits (4 * count output bytes).
void WriteHexEscapes(const uint8_t* data, char* output, int count);

// Length of the leading run of class-1 (plain) bytes / class-3 (high) bytes. The first byte
// is looked at before the maximum is, so callers pass a maximum of at least 1.
int CountPlainAsciiBytes(const char* data, int maximum);
int CountHighBytes(const char* data, int maximum);
