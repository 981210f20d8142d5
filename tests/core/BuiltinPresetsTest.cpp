/*
 * Checks the lookups from localized names to English ones and the tables of field keywords, date
 * formats and small presets against sampled values.
 */
#include "core/BuiltinNames.h"

#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace {

TEST(BuiltinPresets, EnglishStyleNameGoesFromFrenchOnly) {
  // An empty result means the text is no known French name: "Heading 1" gives "", while "Normal",
  // spelt alike in both languages, gives itself.
  EXPECT_EQ(EnglishStyleName("titre 1"), "Heading 1");
  EXPECT_EQ(EnglishStyleName("Heading 1"), "");
  EXPECT_EQ(EnglishStyleName("Gras"), "Strong");
  EXPECT_EQ(EnglishStyleName("Normal"), "Normal");
  EXPECT_EQ(EnglishStyleName("EN-T\xCATE"), "Header") << "Windows-1252 text, case folded";
}

TEST(BuiltinPresets, FieldKeywordsAndSwitches) {
  EXPECT_EQ(FieldKindFromName("PAGEREF"), 37);
  EXPECT_EQ(FieldKindFromName("hyperlink"), 88);
  EXPECT_EQ(FieldKindFromName("?"), -1);
  EXPECT_EQ(FieldKindFromName("NOSUCHFIELD"), -1);
  int named = 0;
  // "?" marks a kind without a keyword, so it is not counted.
  for (const auto& name : FieldKindNames) named += name != "?";
  EXPECT_EQ(named, 80);
  EXPECT_EQ(EnglishFieldSwitch("FORMATVERBINDEN"), "MERGEFORMAT");
  EXPECT_EQ(EnglishFieldSwitch("formatverbinden"), "MERGEFORMAT");
  EXPECT_EQ(EnglishFieldSwitch("r\xF6mischgrossbuchstaben"), "ROMANUPPER");
  EXPECT_EQ(EnglishFieldSwitch("Arabe"), "ARABIC");
  EXPECT_EQ(EnglishFieldSwitch("MERGEFORMAT"), "MERGEFORMAT");
  EXPECT_EQ(EnglishFieldSwitch("nothing"), "");
}

TEST(BuiltinPresets, DateTimeBlocks) {
  for (int block = 0; block < 3; ++block) {
    for (int i = 0; i < 31; ++i)
      EXPECT_EQ(DateTimePresets[block][i].empty(), i >= DateTimePresetCount[block]) << block << "/" << i;
    EXPECT_EQ(DateTimePresets[block][0], "ddddd");
    // Dates come first in a block, so their count is also the index of the first time format.
    EXPECT_EQ(DateTimePresets[block][DateTimePresetDateCount[block]], "HH:mm");
  }
  EXPECT_EQ(DateTimePresets[2][30], "hh 'h' mm");
  EXPECT_EQ(PictureFileExtensions[9], "tga");
  EXPECT_EQ(NoteMarkSymbols[1], 134);
}

}  // namespace
