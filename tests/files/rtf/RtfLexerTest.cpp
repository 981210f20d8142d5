/*
 * Checks the lowest layer of RTF reading: splitting a control word from its parameter, turning hex
 * digits and \'xx escapes into bytes and back, and sorting bytes into the classes that bound runs
 * of text. Some of the functions write into the buffer they read, so the tests hand them a
 * std::string of their own and then compare the buffer as well as the return value. A scanned
 * TRtfWord is what FindControlWord and the parameter helpers work from.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "files/rtf/RtfLexer.h"

namespace {

struct TScanCase {
  const char* Input;  // the bytes after a backslash
  const char* Word;
  // Bytes taken after the backslash: the word, its parameter and the one blank that ends them, so
  // "li-720 " gives 2 + 4 + 1 = 7.
  int Length;
  int ParamLength;
  int32_t Value;
  // Differs from Value only where the parameter is absent: "b" gives 1, while "b0" keeps its 0.
  int32_t ValueOrOne;
};

TEST(RtfLexer, ScanControlWord) {
  const TScanCase cases[] = {
      {"li-720 x", "li", 7, 4, -720, -720},  // the blank after the parameter is consumed
      {"li720x", "li", 5, 3, 720, 720},      // a letter right after the digits stays text
      {"b0 ", "b", 3, 1, 0, 0},
      {"b text", "b", 2, 0, 0, 1},
      {"b\\i", "b", 1, 0, 0, 1},
      {"b-x", "b", 2, 1, 0, 0},  // a lone minus is a parameter of value 0
      {"private1 ", "private", 9, 1, 1, 1},
      {"PAR\r\n", "par", 3, 0, 0, 1},
      {"fs4294967297 ", "fs", 13, 10, 1, 1},  // 32-bit arithmetic wraps
      {"fs-2147483648}", "fs", 13, 11, INT_MIN, INT_MIN},
      {"u-4064?", "u", 6, 5, -4064, -4064},
  };
  for (const TScanCase& c : cases) {
    // The scanner lower-cases the word where it stands, and a literal must not be written to,
    // hence the copy.
    std::string text = c.Input;
    TRtfWord word;
    ScanControlWord(text.data(), word);
    EXPECT_EQ(std::string(word.Text, word.WordLength), c.Word) << c.Input;
    EXPECT_EQ(word.WordLength, static_cast<int>(std::string(c.Word).size())) << c.Input;
    EXPECT_EQ(word.Length, c.Length) << c.Input;
    EXPECT_EQ(ParamLength(word), c.ParamLength) << c.Input;
    EXPECT_EQ(ParamValue(word), c.Value) << c.Input;
    EXPECT_EQ(ParamValueOrOne(word), c.ValueOrOne) << c.Input;
  }
}

TEST(RtfLexer, ScanningLowerCasesInPlace) {
  std::string text = "PaRd\\x";
  TRtfWord word;
  ScanControlWord(text.data(), word);
  EXPECT_EQ(text, "pard\\x");
  EXPECT_EQ(FindControlWord(word), rw_pard);
}

TEST(RtfLexer, GroupStartAndLetterTests) {
  EXPECT_TRUE(IsIgnorableGroupStart("{\\*\\generator x}"));
  EXPECT_FALSE(IsIgnorableGroupStart("{\\fonttbl"));
  EXPECT_FALSE(IsIgnorableGroupStart("{"));
  EXPECT_EQ(ControlWordLetterAt("\\B"), 'b');
  EXPECT_EQ(ControlWordLetterAt("\\par"), 'p');
  EXPECT_EQ(ControlWordLetterAt("\\'e9"), 0);
  EXPECT_EQ(ControlWordLetterAt("\\"), 0);
  EXPECT_EQ(ControlWordLetterAt("xb"), 0);
}

TEST(RtfLexer, HexToBytes) {
  struct TCase {
    const char* Input;
    // Limits the bytes written, not the digits read: "0a0b0c" with 2 stops after four digits.
    int Max;
    std::string Bytes;
    int Consumed;
  } cases[] = {
      {"0aFf}", 10, "\x0a\xff", 4},
      {"0aFf3}", 10, "\x0a\xff", 4},  // an odd digit does not swallow the brace
      {"0a0b0c", 2, "\x0a\x0b", 4},
      {"zz", 4, "", 0},
      {"", 4, "", 0},
  };
  for (const TCase& c : cases) {
    const char* cursor = c.Input;
    uint8_t buffer[16] = {};
    const int count = HexToBytes(cursor, buffer, c.Max);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), count), c.Bytes) << c.Input;
    EXPECT_EQ(cursor - c.Input, c.Consumed) << c.Input;
  }
}

TEST(RtfLexer, DecodeHexEscapes) {
  std::string text = "\\'e9\\'0A\\'zzrest";
  // The budget of 12 covers three escapes. The third has no hex digits, so its 4 bytes are left
  // over, and the two decoded bytes stand at the front of the buffer.
  int left = DecodeHexEscapes(text.data(), 12);
  EXPECT_EQ(left, 4);
  EXPECT_EQ(text.substr(0, 2), "\xe9\x0a");

  text = "\\'41\\'42\\'43";
  left = DecodeHexEscapes(text.data(), 8);  // the budget ends the run
  EXPECT_EQ(left, 0);
  EXPECT_EQ(text.substr(0, 2), "AB");

  text = "x\\'41";
  EXPECT_EQ(DecodeHexEscapes(text.data(), 8), 8);
}

TEST(RtfLexer, HexOutput) {
  const uint8_t data[] = {0xE9, 0x0A};
  // Two digits for each byte, plus the zero by which EXPECT_STREQ finds the end.
  char hex[5] = {};
  BytesToHex(data, hex, 2);
  EXPECT_STREQ(hex, "e90a");
  char escapes[9] = {};
  WriteHexEscapes(data, escapes, 2);
  EXPECT_STREQ(escapes, "\\'e9\\'0a");

  // The writer's output is what the reader decodes.
  std::string text(escapes);
  EXPECT_EQ(DecodeHexEscapes(text.data(), 8), 0);
  EXPECT_EQ(text.substr(0, 2), "\xe9\x0a");
}

TEST(RtfLexer, ByteClassesAndRuns) {
  struct TClass {
    uint8_t Byte;
    uint8_t Class;
  } classes[] = {{0, 0}, {9, 0}, {31, 0}, {32, 1}, {'a', 1}, {127, 1},
                 {'\\', 2}, {'{', 2}, {'}', 2}, {128, 3}, {0xE9, 3}, {255, 3}};
  for (const TClass& c : classes) EXPECT_EQ(RtfByteClass[c.Byte], c.Class) << int(c.Byte);

  EXPECT_EQ(CountPlainAsciiBytes("ab c{d", 100), 4);
  EXPECT_EQ(CountPlainAsciiBytes("abcdef", 3), 3);
  // The literal is split because a hex escape takes in every hex digit after it, and a, b and c
  // are such digits.
  EXPECT_EQ(CountPlainAsciiBytes("\x01" "abc", 100), 0);
  EXPECT_EQ(CountPlainAsciiBytes("\xe9", 100), 0);
  EXPECT_EQ(CountHighBytes("\xe9\xe8" "a", 100), 2);
  EXPECT_EQ(CountHighBytes("\xe9\xe8\xe7", 1), 1);
  EXPECT_EQ(CountHighBytes("a", 100), 0);
}

}  // namespace
