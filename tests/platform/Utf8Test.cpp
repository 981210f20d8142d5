/*
 * Runs UTF-16 text through the decoder and the UTF-8 encoder together and compares the bytes, with
 * unpaired surrogates among the input. The encoder is also tried alone at the edges of its length
 * ranges.
 */
#include "platform/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Utf8Of(std::u16string_view text) {
  std::string out;
  // The loop has no step of its own: NextUtf16Char moves i past the one or two units it took.
  for (size_t i = 0; i < text.size();) AppendUtf8(out, NextUtf16Char(text.data(), text.size(), i));
  return out;
}

TEST(Utf8, UnitsAndPairsBecomeOneCharacterEachAndLoneHalvesTheReplacementCharacter) {
  struct TCase {
    std::u16string Text;
    std::string Utf8;
  };
  const TCase cases[] = {
      {u"A", "A"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},                      // a pair is one 4-byte character
      {std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},    // high half at the end
      {std::u16string(1, char16_t(0xDE00)) + u"x", "\xEF\xBF\xBD" "x"},  // low half first
      {std::u16string(1, char16_t(0xD83D)) + u"x", "\xEF\xBF\xBD" "x"},  // high half, no low
      {std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)},
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // a second high half starts the pair
  };
  for (const TCase& c : cases) EXPECT_EQ(Utf8Of(c.Text), c.Utf8);
}

TEST(Utf8, EncodeGivesTheLengthOfEachRange) {
  char bytes[4];
  EXPECT_EQ(EncodeUtf8(0x7F, bytes), 1);
  EXPECT_EQ(EncodeUtf8(0x80, bytes), 2);
  EXPECT_EQ(EncodeUtf8(0x7FF, bytes), 2);
  EXPECT_EQ(EncodeUtf8(0x800, bytes), 3);
  EXPECT_EQ(EncodeUtf8(0xFFFF, bytes), 3);
  EXPECT_EQ(EncodeUtf8(0x10000, bytes), 4);
  EXPECT_EQ(EncodeUtf8(0x10FFFF, bytes), 4);
  // The buffer still holds the last call's four bytes; no terminator is written, so the length is
  // given here.
  EXPECT_EQ(std::string(bytes, 4), "\xF4\x8F\xBF\xBF");
}

}  // namespace
