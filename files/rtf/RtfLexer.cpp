/*
 * Scans control words and converts between bytes and hexadecimal text without keeping any state.
 * ScanControlWord fills a TRtfWord that points into the caller's text, and the parameter functions
 * work out length and value from it on demand, so the scan must come first and the text must stay
 * in place. The decoders and counters stop at the first byte that does not fit, and their result
 * tells the caller how far they got.
 */
#include "files/rtf/RtfLexer.h"

#include "core/HexDigits.h"

namespace {

// 'a'..'z' for a letter of either case, 0 otherwise.
char LowerLetter(char c) {
  if (c >= 'a' && c <= 'z') return c;
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return 0;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// 0..15 for a hexadecimal digit, -1 otherwise.
constexpr char kHexDigits[] = "0123456789abcdef";

// The cast keeps bytes from 128 up from becoming negative indexes where char is signed.
uint8_t ClassOf(char c) { return RtfByteClass[static_cast<uint8_t>(c)]; }

}  // namespace

void ScanControlWord(char* text, TRtfWord& word) {
  char* p = text;
  while (const char lower = LowerLetter(*p)) {
    *p = lower;
    ++p;
  }
  word.Text = text;
  word.WordLength = static_cast<int>(p - text);
  // One space after the word belongs to it as delimiter. With "fs24 " WordLength is 2 and Length
  // is 5, while "b " gives 1 and 2.
  if (*p == ' ') {
    word.Length = word.WordLength + 1;
    return;
  }
  if (*p == '-') ++p;
  while (IsDigit(*p)) ++p;
  if (*p == ' ') ++p;
  word.Length = static_cast<int>(p - text);
}

int ParamLength(const TRtfWord& word) {
  int length = word.Length - word.WordLength;
  // The delimiter is no part of the parameter: "fs24 " gives 5 - 2 = 3, less the space 2.
  if (length > 0 && word.Text[word.Length - 1] == ' ') --length;
  return length;
}

int32_t ParamValue(const TRtfWord& word) {
  const char* first = word.Text + word.WordLength;
  const char* last = first + ParamLength(word);  // one past the last digit
  const bool negative = first < last && *first == '-';
  if (negative) ++first;
  uint32_t value = 0;
  uint32_t scale = 1;
  // Digits are added from the last to the first, so "-120" sums 0 + 20 + 100 and is then negated.
  // Unsigned arithmetic makes oversized numbers wrap instead of overflowing.
  for (const char* p = last; p > first;) {
    --p;
    value += static_cast<uint32_t>(*p - '0') * scale;
    scale *= 10;
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

int32_t ParamValueOrOne(const TRtfWord& word) { return ParamLength(word) == 0 ? 1 : ParamValue(word); }

bool IsIgnorableGroupStart(const char* text) { return text[0] == '{' && text[1] == '\\' && text[2] == '*'; }

char ControlWordLetterAt(const char* text) {
  if (text[0] != '\\') return 0;
  return LowerLetter(text[1]);
}

int HexToBytes(const char*& cursor, uint8_t* buffer, int maxBytes) {
  int count = 0;
  while (count < maxBytes) {
    const int high = HexDigitOf(cursor[0]);
    if (high < 0) break;
    // A lone digit before the end of the data must not swallow the byte after it (a "}").
    const int low = HexDigitOf(cursor[1]);
    if (low < 0) break;
    buffer[count++] = static_cast<uint8_t>(high << 4 | low);
    cursor += 2;
  }
  return count;
}

int DecodeHexEscapes(char* text, int budget) {
  const char* in = text;
  char* out = text;
  // Writing in place works because the output moves one byte for every four read. A budget of 12
  // with two escapes before other text returns 4.
  while (budget >= 4 && in[0] == '\\' && in[1] == '\'') {
    const int high = HexDigitOf(in[2]);
    const int low = high < 0 ? -1 : HexDigitOf(in[3]);
    if (low < 0) break;
    *out++ = static_cast<char>(high << 4 | low);
    in += 4;
    budget -= 4;
  }
  return budget;
}

void BytesToHex(const uint8_t* data, char* output, int count) {
  for (int i = 0; i < count; ++i) {
    *output++ = kHexDigits[data[i] >> 4];
    *output++ = kHexDigits[data[i] & 15];
  }
}

void WriteHexEscapes(const uint8_t* data, char* output, int count) {
  for (int i = 0; i < count; ++i) {
    *output++ = '\\';
    *output++ = '\'';
    *output++ = kHexDigits[data[i] >> 4];
    *output++ = kHexDigits[data[i] & 15];
  }
}

int CountPlainAsciiBytes(const char* data, int maximum) {
  int count = 0;
  // A zero byte has class 0, so the end of the window stops the run even below the maximum.
  while (ClassOf(data[count]) == 1) {
    ++count;
    if (count >= maximum) break;
  }
  return count;
}

int CountHighBytes(const char* data, int maximum) {
  int count = 0;
  while (ClassOf(data[count]) == 3) {
    ++count;
    if (count >= maximum) break;
  }
  return count;
}
