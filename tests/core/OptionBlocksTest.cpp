/*
 * Checks that stored option values survive encoding and decoding, and that empty or damaged ones
 * still give a usable result. Font sizes, colours and message answers are kept as hex digits, so
 * hand-written strings pin down their format. Writing records are front-coded and then packed with
 * zlib, so those tests unpack a block to look at the raw bytes or to damage them before decoding.
 */
#include "core/OptionBlocks.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionBlocks, FontSizes) {
  // A size is eight hex digits, low byte first: "18000000" is 0x18 = 24. The zero is dropped and
  // the repeated 24 is kept once; further down, a mixed list comes back sorted.
  EXPECT_EQ(DecodeFontSizes("000000001800000018000000"), std::vector<int32_t>{24});
  EXPECT_EQ(DecodeFontSizes(""), kBuiltinFontSizes);
  EXPECT_EQ(DecodeFontSizes("01000000"), kBuiltinFontSizes) << "1 is below the smallest size";
  EXPECT_EQ(DecodeFontSizes("1800000014000000d1070000d0070000"), (std::vector<int32_t>{20, 24, 2000, 2001}));
  // The Font Sizes dialog accepts up to 2000 points: 4000 half-points load again, 4001 do not.
  EXPECT_EQ(DecodeFontSizes("a10f0000a00f000014000000"), (std::vector<int32_t>{20, 4000}));
  EXPECT_EQ(DecodeFontSizes(EncodeFontSizes({16, 4000})), (std::vector<int32_t>{16, 4000}));
  EXPECT_EQ(DecodeFontSizes("180000001400000"), std::vector<int32_t>{24}) << "only whole sizes";
  // The built-in list is stored as empty text, which decodes to the built-in list again.
  EXPECT_EQ(EncodeFontSizes(kBuiltinFontSizes), "");
  EXPECT_EQ(EncodeFontSizes({24, 2000}), "18000000d0070000");
}

TEST(OptionBlocks, PaletteAndCustomColours) {
  EXPECT_EQ(DecodeColorPalette("123456789abc").size(), 41u) << "length 12: the built-in palette";
  EXPECT_EQ(DecodeColorPalette("?"), std::vector<uint32_t>{kAutoColor});
  // The bytes 56 34 12 00 read low byte first as 0x123456. The decoder puts kAutoColor in front
  // although the text does not contain it.
  EXPECT_EQ(DecodeColorPalette("56341200"), (std::vector<uint32_t>{kAutoColor, 0x123456}));
  EXPECT_EQ(DecodeColorPalette("zz341200").size(), 41u);
  EXPECT_EQ(EncodeColorPalette({kAutoColor}), "?");
  EXPECT_EQ(DecodeColorPalette(EncodeColorPalette({kAutoColor, 1, 0xFFFFFF})),
            (std::vector<uint32_t>{kAutoColor, 1, 0xFFFFFF}));
  // Slots that the text does not reach are filled with 0xFFFFFFFF, which differs from a stored
  // black, 0.
  EXPECT_EQ(DecodeCustomColors("00").at(5), 0xFFFFFFFFu);
  std::array<uint32_t, 16> colors{};
  colors[15] = 0xABCDEF;
  EXPECT_EQ(DecodeCustomColors(EncodeCustomColors(colors)), colors);
}

TEST(OptionBlocks, OptionalMessageAnswersArePadded) {
  EXPECT_EQ(DecodeOptMsgs("").size(), 51u);
  EXPECT_EQ(DecodeOptMsgs("81").at(0), 0x81);
  // Two digits make one answer: 55 zeros and one ff are 56 entries. Padding to 51 only lengthens,
  // it does not cut.
  EXPECT_EQ(DecodeOptMsgs(std::string(110, '0') + "ff").size(), 56u);
  EXPECT_EQ(EncodeOptMsgs({0, 0x81}), "0081");
}

TEST(OptionBlocks, WritingDataIsFrontCoded) {
  const std::vector<TWritingRecord> records = {
      {"%Letters/a.rtf", 10, 1, 700000}, {"%Letters/b.rtf", 20, 2, 700001}, {"Vavuro Ruze", 30, 3, 700002},
      {"/x/y.rtf", 40, 4, 700003}};
  const std::vector<uint8_t> block = EncodeWritingData(records);
  std::vector<uint8_t> raw;
  ASSERT_TRUE(ZlibDecompress(block, raw));
  EXPECT_EQ(raw[0], 12);
  EXPECT_EQ(raw[1], 0);
  // The second name shares "%Letters/" (9 characters) with the first: one byte 9 + 13.
  const size_t second = 2 + 1 + 14 + 12;
  // The first record takes 29 bytes with the block's two opening bytes: a length byte, 14
  // characters of name and 12 bytes of data. The 6 here counts the code byte and the five
  // characters of "b.rtf".
  EXPECT_EQ(raw[second], 6);
  EXPECT_EQ(raw[second + 1], 22);
  const auto decoded = DecodeWritingData(block);
  ASSERT_EQ(decoded.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(decoded[i].FileName, records[i].FileName);
    EXPECT_EQ(decoded[i].Seconds, records[i].Seconds);
    EXPECT_EQ(decoded[i].Day, records[i].Day);
  }
  EXPECT_TRUE(EncodeWritingData({}).empty());
}

TEST(OptionBlocks, NamesWithCodingBytesAreLeftOut) {
  // Byte 0x10 is 16, which front coding would read as 16 - 13 = 3 shared characters. Such names
  // are skipped on writing, and their neighbours must still decode.
  const std::vector<TWritingRecord> records = {{"/a/one.rtf", 1, 1, 1}, {std::string("/a/\x10odd.rtf"), 2, 2, 2},
                                               {"\x12" "start.rtf", 3, 3, 3}, {"/a/two.rtf", 4, 4, 4}};
  const auto decoded = DecodeWritingData(EncodeWritingData(records));
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].FileName, "/a/one.rtf");
  EXPECT_EQ(decoded[1].FileName, "/a/two.rtf");
}

TEST(OptionBlocks, DamagedBlocksDecodeWhatTheyCan) {
  std::vector<TWritingRecord> records;
  for (int i = 0; i < 20; ++i) records.push_back({"/docs/file" + std::to_string(i) + ".rtf", 1, 2, 3});
  std::vector<uint8_t> raw;
  ASSERT_TRUE(ZlibDecompress(EncodeWritingData(records), raw));
  for (size_t cut = 0; cut <= raw.size(); ++cut) {
    for (int damage = 0; damage < 2; ++damage) {
      std::vector<uint8_t> bytes(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(cut));
      // The values 15 to 31 stand for 2 to 18 shared characters, which can be more than the
      // previous name has. The bytes are compressed again afterwards, so the damage reaches the
      // record decoder and not zlib.
      if (damage && cut > 2) bytes[cut / 2] = static_cast<uint8_t>(15 + cut % 17);
      const auto decoded = DecodeWritingData(ZlibCompress(bytes));
      EXPECT_LE(decoded.size(), records.size());
    }
  }
  const std::vector<uint8_t> compressed = EncodeWritingData(records);
  // Here the compressed stream itself is cut short, and then nothing is decoded, not even the
  // leading records.
  for (size_t cut = 0; cut < compressed.size(); ++cut)
    EXPECT_TRUE(DecodeWritingData(std::vector<uint8_t>(compressed.begin(), compressed.begin() + static_cast<std::ptrdiff_t>(cut))).empty());
  // A block that inflates beyond the limit is refused.
  std::vector<uint8_t> out;
  EXPECT_FALSE(ZlibDecompress(ZlibCompress(std::vector<uint8_t>(1 << 20, 0)), out, 1000));
  EXPECT_TRUE(out.empty());
}

TEST(OptionBlocks, EbookMetaAndLanguageData) {
  // The explicit length 3 keeps the zero byte and the "y" in the string; a plain literal would end
  // at the zero.
  const std::vector<TEbookMetaRecord> meta = {{"%a.rtf", std::string("x\0y", 3)}, {"%ab.rtf", ""}};
  const auto decoded = DecodeEbookMeta(EncodeEbookMeta(meta));
  ASSERT_EQ(decoded.size(), 2u);
  EXPECT_EQ(decoded[0].Meta, std::string("x\0y", 3));
  EXPECT_EQ(decoded[1].FileName, "%ab.rtf");

  TLangCustomData kept{1033, {"a\r\nb", "", "c", ""}, "c"};
  // Its third list equals the last field and the other lists are empty, so there is nothing to
  // store. The record above is written because its first list has text.
  TLangCustomData skipped{1036, {"", "", "default", ""}, "default"};
  const auto langs = DecodeLangCustomData(EncodeLangCustomData({kept, skipped}));
  ASSERT_EQ(langs.size(), 1u);
  EXPECT_EQ(langs[0].Lang, 1033u);
  EXPECT_EQ(langs[0].Lists[0], "a\r\nb");
  EXPECT_TRUE(EncodeLangCustomData({skipped}).empty());
}

}  // namespace
