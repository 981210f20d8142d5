/*
 * Checks the lookups between DOCX texts and the program's own codes: element names, attribute
 * values, colours, highlight names, code tables, whole numbers and on/off words. The tests share
 * no state and can run in any order. What they pin down above all is the answer for text that is
 * not known: 0 for elements and values, kAutoColor for colours, and the caller's own default for
 * code tables and numbers.
 */
#include <gtest/gtest.h>

#include "core/Types.h"
#include "formats/docx/DocxVocabulary.h"

namespace {

TEST(DocxVocabulary, ElementNamesNeedTheWordPrefixAndExactCase) {
  struct Case {
    const char* name;
    int expected;
  };
  // Besides wrong prefixes and wrong case, the rows hold near misses: "w:zoomx" goes one letter
  // past a known name and "w:pP" stops one letter short of "w:pPr", so a match on part of a name
  // would show.
  const Case cases[] = {
      {"w:p", deP},          {"p", 0},          {"w:", 0},           {"w:P", 0},
      {"a:p", 0},            {"wp", 0},         {"w:pPr", dePPr},    {"w:pageBreakBefore", dePageBreakBefore},
      {"w:zoom", deZoom},    {"w:autoHyphenation", deAutoHyphenation},
      {"w:doNotHyphenateCaps", deDoNotHyphenateCaps}, {"w:docDefaults", deDocDefaults},
      {"w:zoomx", 0},        {"w:pP", 0},       {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DocxElementIndex(c.name), c.expected) << c.name;
}

TEST(DocxVocabulary, EveryTableEntryFindsItself) {
  // The loops start at 1 because 0 is the answer for an unknown name. A name standing twice in a
  // table fails here too, since one text can lead back to only one of the two indices.
  for (int i = 1; i < deElementCount; ++i)
    EXPECT_EQ(DocxElementIndex("w:" + std::string(DocxElementName(i))), i) << DocxElementName(i);
  for (int i = 1; i < dvValueCount; ++i) EXPECT_EQ(DocxValueIndex(DocxValueName(i)), i) << DocxValueName(i);
  // Both counts include the unused index 0, so there are 100 elements and 51 values. Adding an
  // entry to a table means changing the number here.
  EXPECT_EQ(deElementCount, 101);
  EXPECT_EQ(dvValueCount, 52);
}

TEST(DocxVocabulary, ValuesAreCaseSensitive) {
  EXPECT_EQ(DocxValueIndex("center"), dvCenter);
  EXPECT_EQ(DocxValueIndex("Center"), 0);
  EXPECT_EQ(DocxValueIndex(""), 0);
  EXPECT_EQ(DocxValueIndex("upperRomanX"), 0);
}

TEST(DocxVocabulary, ColoursReadAsRedGreenBlueAndStoreBlueGreenRed) {
  struct Case {
    const char* text;
    uint32_t color;
  };
  // The bytes change places: in "123456" red is 12, green 34 and blue 56, stored as 0x563412.
  // "00ff00" shows that hex digits may be in lower case, and "AUTO" that the word is matched in
  // either case.
  const Case cases[] = {
      {"FF0000", 0x0000FF}, {"00ff00", 0x00FF00}, {"0000FF", 0xFF0000}, {"123456", 0x563412},
      {"auto", kAutoColor}, {"AUTO", kAutoColor}, {"xyz", kAutoColor}, {"", kAutoColor},
      {"FFFFFFFF", kAutoColor},  // the top bit set is no colour
  };
  for (const Case& c : cases) EXPECT_EQ(DocxParseColor(c.text), c.color) << c.text;
  EXPECT_EQ(DocxFormatColor(0x0000FF), "FF0000");
  EXPECT_EQ(DocxFormatColor(0x563412), "123456");
  EXPECT_EQ(DocxFormatColor(kAutoColor), "auto");
  // The reverse way has to pad with zeros: 0x010203 must become "030201", six digits, to be read
  // back as the same colour.
  for (const uint32_t color : {0x000000u, 0xABCDEFu, 0x010203u})
    EXPECT_EQ(DocxParseColor(DocxFormatColor(color)), color);
}

TEST(DocxVocabulary, HighlightNames) {
  // Yellow is full red and green, so 0x00FFFF in stored order; dark blue is half blue, 0x800000.
  // Unlike "auto" above, these names are matched in exact case, and an unknown name gives the same
  // result as "none".
  EXPECT_EQ(DocxHighlightFromName("yellow"), 0x00FFFFu);
  EXPECT_EQ(DocxHighlightFromName("darkBlue"), 0x800000u);
  EXPECT_EQ(DocxHighlightFromName("none"), kAutoColor);
  EXPECT_EQ(DocxHighlightFromName("Yellow"), kAutoColor);
  EXPECT_EQ(DocxHighlightFromName("purple"), kAutoColor);
}

TEST(DocxVocabulary, NamedCodeTablesBothWays) {
  // The last argument is what comes back when the name is not in the table, here -1 for "Single"
  // with its capital.
  EXPECT_EQ(DocxCodeOfName(DocxUnderlineTypes, kDocxUnderlineTypeCount, "wavyDouble", -1), 43);
  EXPECT_EQ(DocxCodeOfName(DocxUnderlineTypes, kDocxUnderlineTypeCount, "Single", -1), -1);
  EXPECT_EQ(DocxCodeOfName(DocxBorderTypes, kDocxBorderTypeCount, "none", -1), 255);
  EXPECT_EQ(DocxCodeOfName(DocxBorderTypes, kDocxBorderTypeCount, "nil", -1), 255);
  // The writer takes the first row with the code: 255 is written "nil".
  EXPECT_EQ(DocxNameOfCode(DocxBorderTypes, kDocxBorderTypeCount, 255), "nil");
  EXPECT_EQ(DocxCodeOfName(DocxNumFormats, kDocxNumFormatCount, "bullet", -1), 23);
  EXPECT_EQ(DocxNameOfCode(DocxNumFormats, kDocxNumFormatCount, 2), "lowerRoman");
  // Here an unknown name gives -1, not 0 as in the element and value lookups.
  EXPECT_EQ(DocxTableConditionIndex("firstRow"), 5);
  EXPECT_EQ(DocxTableConditionIndex("wholeTable"), 12);
  EXPECT_EQ(DocxTableConditionIndex("FirstRow"), -1);
}

TEST(DocxVocabulary, NumbersAreReadWhole) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  // The default 99 marks each text that is refused. A sign is allowed once and needs a digit after
  // it, trailing letters and leading blanks spoil the number, and 2147483648 is one more than an
  // int32_t can hold.
  const Case cases[] = {{"720", 720}, {"-1440", -1440}, {"+5", 5}, {"abc", 99}, {"12pt", 99},
                        {" 3", 99},   {"", 99},         {"2147483648", 99}, {"-", 99}, {"+-3", 99}};
  for (const Case& c : cases) EXPECT_EQ(DocxToInt(c.text, 99), c.expected) << c.text;
  EXPECT_TRUE(DocxIsTrue("on"));
  EXPECT_TRUE(DocxIsTrue("1"));
  EXPECT_TRUE(DocxIsTrue("true"));
  EXPECT_FALSE(DocxIsTrue("True"));
  EXPECT_FALSE(DocxIsTrue("0"));
  EXPECT_FALSE(DocxIsTrue("off"));
}

}  // namespace
