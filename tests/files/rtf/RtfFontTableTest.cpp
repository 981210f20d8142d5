/*
 * Runs small RTF texts through the reader and compares the first paragraph, font switches
 * included, with font numbers looked up by face and charset. The fixture's font environment exists
 * before each run, and the expected numbers are taken from it, so no test depends on fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Par.h"

using rtftest::TFontEnvironment;
using rtftest::TRtfRun;

namespace {

// Builds a format switch as Pars() shows it: Rec(0, 5) gives "[0:5]". Slot 0 carries the font
// number.
std::string Rec(int slot, int32_t value) { return "[" + std::to_string(slot) + ":" + std::to_string(value) + "]"; }

class RtfFontTable : public ::testing::Test {
protected:
  TFontEnvironment Fonts;
};

TEST_F(RtfFontTable, FirstEntryIsTheStartingFont) {
  TRtfRun run("{\\rtf1{\\fonttbl{\\f0\\froman\\fcharset0 Arial;}{\\f1 Courier New;}}a\\f1 b\\f0 c}");
  const int32_t arial = Fonts.Font("Arial", 0);
  const int32_t courier = Fonts.Font("Courier New", kUndefined);
  EXPECT_EQ(run.Pars().front(), Rec(0, arial) + "a" + Rec(0, courier) + "b" + Rec(0, arial) + "c");
}

TEST_F(RtfFontTable, CharsetsAndTheDocumentCodePage) {
  // Charset 77 resolves to the same font as charset 0 here, so \f1 adds no switch before "a".
  TRtfRun run("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset77 Arial;}{\\f2\\fcharset204 Arial;}}"
              "\\f1 a\\f2 b}");
  EXPECT_EQ(run.Pars().front(), Rec(0, Fonts.Font("Arial", 0)) + "a" + Rec(0, Fonts.Font("Arial", 204)) + "b");
  // A font without a charset takes the charset of the document's code page.
  TRtfRun cyrillic("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\f1 a}");
  // The starting font keeps charset 0 even under code page 1251; only \f1 shows the charset 204
  // taken from it.
  EXPECT_EQ(cyrillic.Pars().front(),
            Rec(0, Fonts.Font("Times New Roman", 0)) + Rec(0, Fonts.Font("Arial", 204)) + "a");
}

TEST_F(RtfFontTable, SymbolFontStartsAsItIs) {
  TRtfRun run("{\\rtf1{\\fonttbl{\\f3\\ftech\\fcharset2 Symbol;}}x}");
  EXPECT_EQ(run.Pars().front(), Rec(0, Fonts.Font("Symbol", 2)) + "x");
}

// Plain groups and escapes add to a name, so "Cour{ier} New" reads as Courier New, while the
// \panose group adds nothing and surplus semicolons are ignored.
TEST_F(RtfFontTable, NamesWithEscapesGroupsAndOldEntries) {
  TRtfRun run("{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 Sans;}{\\f1{\\*\\panose 0203}Cour{ier} New;}"
              "{\\f2 Arial;;;}\r\n{\\f3 ;}}\\f0 a\\f1 b\\f2 c\\f3 d}");
  // A face that is not installed starts in the Western charset; \f0 names the entry as read.
  const int32_t cafe = Fonts.Font("Caf\xE9 Sans", kUndefined);
  const int32_t cafeWestern = Fonts.Manager->GetCharsetVariant(Fonts.Manager->Font(cafe).FontNumber, 0);
  EXPECT_EQ(run.Pars().front(), Rec(0, cafeWestern) + Rec(0, cafe) + "a" +
                                    Rec(0, Fonts.Font("Courier New", kUndefined)) + "b" +
                                    Rec(0, Fonts.Font("Arial", kUndefined)) + "c" +
                                    // \f3 has no name: unknown numbers take the first entry.
                                    Rec(0, Fonts.Font("Caf\xE9 Sans", kUndefined)) + "d");
  // Entries without groups of their own are divided by the semicolon and the next \f word.
  TRtfRun old("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern Courier New;}\\f1 x}");
  EXPECT_EQ(old.Pars().front(), Rec(0, Fonts.Font("Arial", 0)) + Rec(0, Fonts.Font("Courier New", kUndefined)) + "x");
}

TEST_F(RtfFontTable, GroupsAfterTheNameStayInTheirEntry) {
  // What an entry holds after its ";" (alternative names, panose data) is skipped with the entry,
  // so the entries after it are still read.
  TRtfRun run("{\\rtf1{\\fonttbl{\\f0 Arial;{\\*\\falt Helvetica}{\\*\\panose 0}}{\\f1 Courier New;}}\\f1 x}");
  EXPECT_EQ(run.Pars().front(), Rec(0, Fonts.Font("Arial", 0)) + Rec(0, Fonts.Font("Courier New", kUndefined)) + "x");
}

TEST_F(RtfFontTable, UnicodeCharacterTakesTheFontOfItsCodePage) {
  TRtfRun run("{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}\\u945?\\u1078?\\u233?}");
  const int32_t arial = Fonts.Font("Arial", 0);
  // Alpha (945) is 0xE1 in the Greek charset 161 and 1078 is 0xE6 in the Cyrillic 204. Each
  // switches back to Arial right after itself, while 233 fits the Western font and needs no
  // switch.
  EXPECT_EQ(run.Pars().front(), Rec(0, arial) + Rec(0, Fonts.Font("Arial", 161)) + "\xE1" + Rec(0, arial) +
                                    Rec(0, Fonts.Font("Arial", 204)) + "\xE6" + Rec(0, arial) + "\xE9");
}

// The inputs stop inside a name, an escape, a font word or nested groups; reaching the end there
// must still count as a successful load.
TEST_F(RtfFontTable, DamagedTablesEndCleanly) {
  for (const char* bytes : {"{\\rtf1{\\fonttbl{\\f0 Arial", "{\\rtf1{\\fonttbl{\\f0\\'", "{\\rtf1{\\fonttbl\\f",
                            "{\\rtf1{\\fonttbl{\\f0 \\'e9", "{\\rtf1{\\fonttbl{{{{"}) {
    TRtfRun run(bytes);
    EXPECT_TRUE(run.Ok) << bytes;
  }
}

}  // namespace
