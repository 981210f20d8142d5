/*
 * Checks how typed list numbers are recognised, how numbers are written out in the various styles,
 * and how a list's levels are queried, compared and copied. The parsing tests go through one
 * helper that pairs the parser's parallel outputs, so a whole set of readings compares at once.
 * The list tests build TAutoList values directly and change single fields, so each result can be
 * traced to one difference. No test shares state with another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/AutoList.h"

namespace {

struct Reading {
  int32_t format;
  int32_t start;
  bool operator==(const Reading&) const = default;
};

// Pairs formats[k] with starts[k] in the parser's order, which the comparisons therefore check
// too. A refused text gives an empty vector and leaves levelText untouched.
std::vector<Reading> Readings(const std::u16string& typed, std::u16string* levelText = nullptr) {
  std::u16string text;
  std::vector<int32_t> formats, starts;
  if (!ParseTypedListNumber(typed, text, formats, starts)) return {};
  std::vector<Reading> readings;
  for (size_t k = 0; k < formats.size(); ++k) readings.push_back({formats[k], starts[k]});
  if (levelText) *levelText = text;
  return readings;
}

// A text may have several readings: "c)" is 100 as a Roman numeral and 3 as a letter. Letters past
// z repeat, so "aa." is 26 + 1 = 27 while "ab." has no reading. A closing mark is required, and an
// opening parenthesis needs its partner.
TEST(TypedListNumber, OffersEveryReading) {
  const struct {
    std::u16string typed;
    std::vector<Reading> expect;
  } cases[] = {
      {u"i.", {{nfLowerRoman, 1}, {nfLowerLetter, 9}}},
      {u"iv.", {{nfLowerRoman, 4}}},
      {u"c)", {{nfLowerRoman, 100}, {nfLowerLetter, 3}}},
      {u"IV)", {{nfUpperRoman, 4}}},
      {u"aa.", {{nfLowerLetter, 27}}},
      {u"B.", {{nfUpperLetter, 2}}},
      {u"(a)", {{nfLowerLetter, 1}}},
      {u"1.", {{nfArabic, 1}}},
      {u"12.", {{nfArabic, 12}, {nfArabicLeadingZero, 12}}},
      {u"07.", {{nfArabicLeadingZero, 7}}},
      {u"007.", {{nfArabic, 7}, {nfArabicLeadingZero, 7}}},
      {u"(3.", {}},
      {u"3", {}},
      {u".", {}},
      {u"()", {}},
      {u"ab.", {}},
      {u"99999999999.", {}},  // beyond 32 bits: no reading
  };
  for (const auto& c : cases) EXPECT_EQ(Readings(c.typed), c.expect) << std::string(c.typed.begin(), c.typed.end());
}

TEST(TypedListNumber, LevelTextReplacesTheNumberByTheFirstPlaceholder) {
  std::u16string text;
  ASSERT_FALSE(Readings(u"(iv)", &text).empty());
  // The length is passed explicitly because the placeholder is a zero character, at which a plain
  // literal would end.
  EXPECT_EQ(text, std::u16string(u"(\0)", 3));
  ASSERT_FALSE(Readings(u"12.", &text).empty());
  EXPECT_EQ(text, std::u16string(u"\0.", 2));
}

// Format 9 cycles through four marks and repeats them once more per round: 9 gives (9 - 1) / 4 + 1
// = 3 copies of mark (9 - 1) % 4 = 0, hence "***".
TEST(NumberFormats, NotesAndListsShareTheStyles) {
  const struct {
    int32_t number, format;
    std::string expect;
  } notes[] = {
      {7, 0, "7"}, {7, 1, "VII"}, {7, 2, "vii"}, {7, 3, "G"}, {7, 4, "g"}, {28, 4, "bb"},
      {1, 9, "*"}, {5, 9, "**"}, {6, 9, "\x86\x86"}, {7, 9, "\x87\x87"}, {8, 9, "\xA7\xA7"}, {9, 9, "***"},
      {0, 9, ""}, {40000, 9, "40000"},  // a first number read from a file stays short
  };
  for (const auto& c : notes) EXPECT_EQ(FormatNoteNumber(c.number, c.format), c.expect) << c.number << "/" << c.format;
  EXPECT_EQ(FormatNumber(14, nsLowerLetters), "n");
  EXPECT_EQ(FormatNumber(14, nsUpperRoman), "XIV");
  EXPECT_EQ(FormatNumber(-3, nsDecimal), "-3");
  EXPECT_EQ(FormatNumber(0, nsLowerRoman), "");
}

TEST(NumberFormats, BulletsAreFrom23ButNot255) {
  for (int32_t code : {0, 1, 4, 22, 255}) {
    EXPECT_FALSE(IsBulletFormat(code)) << code;
    EXPECT_TRUE(IsNumberedFormat(code)) << code;
  }
  for (int32_t code : {23, 24, 254}) EXPECT_TRUE(IsBulletFormat(code)) << code;
}

TEST(NumberFormats, LevelNumberPositionsFollowLevelOrder) {
  // Positions count from one and are listed by level, not by place in the text. The second \x01,
  // at position 6, adds no entry.
  const std::u16string text(u"\x01.\0.x\x01", 6);  // level 2 at 1, level 1 at 3
  EXPECT_EQ(GetLevelNumberPositions(text), std::u16string(u"\x03\x01"));
  EXPECT_EQ(GetLevelNumberPositions(u"none"), u"");
}

TEST(AutoList, NewListHasNineLevelsStartingAtOneInArabic) {
  TAutoList list;
  for (const TListLevel& level : list.Levels) {
    EXPECT_EQ(level.StartValue, 1);
    EXPECT_EQ(level.NumberFormat, nfArabic);
    EXPECT_EQ(level.BulletPicture, nullptr);
    EXPECT_EQ(level.CharFormat[csFont], kUndefined);
    EXPECT_EQ(level.ParFormat[psLeftIndent], kUndefined);
  }
  EXPECT_EQ(list.CountedLevels(), 9);
}

TEST(AutoList, KindAndLevelQueriesOfSingleLevelListsUseLevelZero) {
  TAutoList list;
  // Level 3 is made Arabic below, yet it must answer as a bullet, since a single-level list takes
  // level 0 for every level asked about.
  list.Type = ltSingleLevel | 0x80;  // the flag bit does not change the type
  list.Levels[0].NumberFormat = 23;
  list.Levels[3].NumberFormat = nfArabic;
  EXPECT_EQ(list.ListKind(), 0);
  EXPECT_TRUE(list.IsBulletLevel(3));
  EXPECT_TRUE(list.HasNoNumberedLevel());
  list.Levels[0].NumberFormat = nfLowerRoman;
  EXPECT_EQ(list.ListKind(), 1);
  list.Type = ltMultiLevel;
  EXPECT_EQ(list.ListKind(), 2);
  EXPECT_FALSE(list.IsBulletLevel(99));  // clamped to level 8
}

TEST(AutoList, SameAsComparesCountedLevelsAndMayIgnoreStartValues) {
  TAutoList a, b;
  a.Levels[4].LevelText = b.Levels[4].LevelText = u"\x04)";
  EXPECT_TRUE(a.SameAs(b, false));
  // Differences pile up from here: the start value can be ignored, the Follow value on the last
  // level cannot.
  b.Levels[2].StartValue = 5;
  EXPECT_FALSE(a.SameAs(b, false));
  EXPECT_TRUE(a.SameAs(b, true));
  b.Levels[8].Follow = lfSpace;
  EXPECT_FALSE(a.SameAs(b, true));
  // Levels 2 and 8 still differ, but they no longer take part.
  a.Type = b.Type = ltSingleLevel;  // only level 0 counts now
  EXPECT_TRUE(a.SameAs(b, false));
  b.Levels[0].CharFormat[csBold] = 1;
  EXPECT_FALSE(a.SameAs(b, false));
}

TEST(AutoList, AssignCopiesTypeAndLevels) {
  TAutoList a, b;
  a.Type = ltSingleLevel;
  a.Levels[0].LevelText = u"\x00.";
  a.Levels[1].Legal = 1;
  b.Assign(a);
  EXPECT_TRUE(b.SameAs(a, false));
  // Needs its own check: for a single-level list SameAs looks at level 0 alone and would miss an
  // uncopied level 1.
  EXPECT_EQ(b.Levels[1].Legal, 1);
}

}  // namespace
