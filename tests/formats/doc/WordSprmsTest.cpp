// Sprm sizes of both versions and the walk over a grpprl.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/doc/WordSprms.h"

namespace {

int32_t SizeOf(const std::string& bytes, bool word97) {
  return WordSprmSize(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()), word97);
}

TEST(WordSprms, Word97SizesFollowTheOpcodesSizeClass) {
  const struct {
    std::string bytes;
    int32_t size;
  } cases[] = {
      {std::string("\x35\x08\x01", 3), 3},                  // spra 0: sprmCFBold
      {std::string("\x3E\x2A\x01", 3), 3},                  // spra 1: sprmCKul
      {std::string("\x43\x4A\x18\x00", 4), 4},              // spra 2: sprmCHps
      {std::string("\x70\x68\x00\x00\x00\x00", 6), 6},      // spra 3: sprmCCv
      {std::string("\x45\x48\x00\x00", 4), 4},              // spra 2: sprmCHpsPos
      {std::string("\x40\x88\x00\x00", 4), 4},              // spra 4: sprmCDxaSpace
      {std::string("\x00\xA0\x00\x00", 4), 4},              // spra 5
      {std::string("\x00\xE0\x00\x00\x00", 5), 5},          // spra 7
      {std::string("\x00\xC0\x04\x01\x02\x03\x04", 7), 7},  // spra 6: a length byte
      {std::string("\x15\xC6\x02\x00\x00", 5), 5},          // sprmPChgTabs, short form
      // sprmPChgTabs, long form: one deletion (4 bytes), two additions (3 bytes each).
      {std::string("\x15\xC6\xFF\x01\x00\x00\x00\x00\x02\x00\x00\x00\x00\x00\x00", 15), 2 + 4 + 6 + 3},
      {std::string("\x08\xD6\x05\x00\x00\x00\x00\x00", 8), 8},  // sprmTDefTable: 16-bit length + 3
      {std::string("\x06\xD6\x10\x00", 4), 19},                   // sprmTDefTable10: past the end
  };
  for (const auto& c : cases) EXPECT_EQ(SizeOf(c.bytes, true), c.size) << c.bytes.size();
}

TEST(WordSprms, Word6SizesComeFromTheTable) {
  const struct {
    std::string bytes;
    int32_t size;
  } cases[] = {
      {std::string("\x55\x01", 2), 2},                  // sprmCFBold
      {std::string("\x63\x18\x00", 3), 3},              // sprmCHps
      {std::string("\x65\xFB", 2), 2},                  // sprmCHpsPos: one byte
      {std::string("\x4A\x03\x00\x00\x41", 5), 5},      // sprmCSymbol: a length byte
      {std::string("\x17\x02\x00\x00", 4), 4},          // sprmPChgTabs
      {std::string("\xBE\x04\x00\x00\x00\x00\x00", 7), 6},  // sprmTDefTable: 16-bit length + 2
      {std::string("\xBB\x00", 2), 13},                 // entry 12
      {std::string("\x00", 1), 1},                      // entry 0
      {std::string("\xF0\x00", 2), 1},                  // beyond the table: no operand
  };
  for (const auto& c : cases) EXPECT_EQ(SizeOf(c.bytes, false), c.size) << int(static_cast<uint8_t>(c.bytes[0]));
}

TEST(WordSprms, ASprmPastTheEndOfItsGrpprlEndsTheWalk) {
  // Bold, then a variable sprm whose length passes the end, then italic that is never reached.
  const std::string grpprl("\x35\x08\x01\x00\xC0\x09\x01\x36\x08\x01", 10);
  std::vector<int32_t> sizes;
  ForEachWordSprm(reinterpret_cast<const uint8_t*>(grpprl.data()), static_cast<int32_t>(grpprl.size()), true,
                  [&](const uint8_t*, int32_t size) { sizes.push_back(size); });
  EXPECT_EQ(sizes, std::vector<int32_t>{3});
  // A lone opcode byte at the end of a Word 97 grpprl is no sprm.
  sizes.clear();
  ForEachWordSprm(reinterpret_cast<const uint8_t*>("\x35\x08\x01\x35"), 4, true,
                  [&](const uint8_t*, int32_t size) { sizes.push_back(size); });
  EXPECT_EQ(sizes, std::vector<int32_t>{3});
}

TEST(WordSprms, ToggleValuesFollowTheStyleAndTheTarget) {
  TCharFormat target{};
  TCharFormat style{};
  for (int32_t& slot : style.Slots) slot = kUndefined;
  style[csBold] = 1;
  TCharFormat source{};
  for (int32_t& slot : source.Slots) slot = kUndefined;
  source[csBold] = 128;    // as the style: bold
  source[csItalic] = 129;  // the opposite of the target's: italic
  target[csItalic] = 0;
  source[csSize] = 129;    // no toggle slot: copied as it is
  MergeCharProps(target, source, style);
  EXPECT_EQ(target[csBold], 1);
  EXPECT_EQ(target[csItalic], 1);
  EXPECT_EQ(target[csSize], 129);
  TWordCharProps props;
  StoreCharToggle(props, csBold, 129);
  StoreCharToggle(props, csBold, 129);
  EXPECT_EQ(props.Slots[csBold], kUndefined);
  StoreCharToggle(props, csSize, 129);
  StoreCharToggle(props, csSize, 129);
  EXPECT_EQ(props.Slots[csSize], 129);
}

// The language sprms of both versions: 0 is the document's default language, a primary
// language alone its default sublanguage, any other id stays.
TEST(WordSprms, LanguageIdsBecomeTheModelsLanguages) {
  const struct {
    uint16_t lid;
    int32_t expected;
  } cases[] = {{0x0000, 0x0409}, {0x0007, 0x0407}, {0x0063, 0x0463}, {0x0064, 0x0064}, {0x040C, 0x040C}, {0x0400, 0x0400}};
  for (const bool word97 : {true, false}) {
    TWordSprmContext context;
    context.IsWord97 = word97;
    context.DefaultLanguage = 0x0409;
    for (const auto& c : cases) {
      std::string sprm = word97 ? std::string("\x6D\x48", 2) : std::string("\x61", 1);
      sprm += static_cast<char>(c.lid & 0xFF);
      sprm += static_cast<char>(c.lid >> 8);
      TWordCharProps props;
      ApplyWordCharSprm(context, reinterpret_cast<const uint8_t*>(sprm.data()), static_cast<int32_t>(sprm.size()), props);
      EXPECT_EQ(props.Slots[csLanguage], c.expected) << c.lid << (word97 ? " (Word 97)" : " (Word 6/95)");
    }
  }
}

TEST(WordSprms, ThePieceModifierTableAndThePalette) {
  EXPECT_EQ(WordPrm0Sprm(0x55), 0x0835);  // bold
  EXPECT_EQ(WordPrm0Sprm(0x18), 0x2416);  // in a table
  EXPECT_EQ(WordPrm0Sprm(0x01), 0);
  EXPECT_EQ(WordPrm0Sprm(200), 0);
  EXPECT_EQ(WordIcoColor(0), kAutoColor);
  EXPECT_EQ(WordIcoColor(1), 0x000000u);
  EXPECT_EQ(WordIcoColor(9), 0x800000u);  // dark blue, red in the low byte
  EXPECT_EQ(WordIcoColor(16), 0xC0C0C0u);
  EXPECT_EQ(WordIcoColor(17), kAutoColor);
  EXPECT_EQ(WordIcoColor(-1), kAutoColor);
  EXPECT_EQ(WordUnderlineStyle(55), usThickLongDash);
  EXPECT_EQ(WordUnderlineStyle(5), usSingle);
}

}  // namespace
