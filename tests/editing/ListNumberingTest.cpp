// List numbering: every list paragraph is numbered in document order and gets its label (the
// number text with its follow character, indents and alignment), which layout lays out before
// the paragraph's first line.
#include <gtest/gtest.h>

#include <climits>

#include "EditingTestSupport.h"
#include "core/NumberWords.h"
#include "document/ContentStream.h"
#include "document/DeviceUnits.h"
#include "document/Line.h"
#include "document/layout/ParLines.h"
#include "editing/ListNumbering.h"
#include "platform/CodePage.h"

namespace {

using edittest::MakeDoc;

std::string Utf8(const WideString& text) {
  std::string out;
  for (char16_t ch : text) {
    if (ch < 0x80) {
      out += static_cast<char>(ch);
    } else {
      out += "<U+" + std::to_string(static_cast<int>(ch)) + ">";
    }
  }
  return out;
}

// The label of a paragraph as text, without its follow character ("" without a label).
std::string LabelOf(TDoc& doc, int32_t par) {
  TPar* p = doc.ParAt(par);
  if (!p || !p->ListLabel()) return "";
  TPar& label = *p->ListLabel();
  label.BuildUnicodeText();
  WideString text(label.UnicodeChars(), static_cast<size_t>(label.CharCount()));
  // At most one trailing tab or space goes, which is the level's follow character: "1.\t" gives
  // "1.". The emptiness check has to come first, because back() on an empty string is undefined.
  if (!text.empty() && (text.back() == u'\t' || text.back() == u' ')) text.pop_back();
  return Utf8(text);
}

// A multi-level list whose level k shows the numbers of levels 1 to k + 1 ("1.2.").
TAutoList& OutlineList(TDoc& doc) {
  TAutoList& list = *doc.NewList();
  for (int k = 0; k < kListLevels; ++k) {
    TListLevel& level = list.Levels[k];
    level.LevelText.clear();
    for (int up = 0; up <= k; ++up) {
      // A level number in the level text is a placeholder character whose code is the zero-based
      // level index. For k = 1 the text is the four characters 0, '.', 1, '.', which the second
      // item under the first heading shows as "1.2.".
      level.LevelText += static_cast<char16_t>(up);
      level.LevelText += u'.';
    }
    level.NumberFormat = nfArabic;
    level.StartValue = 1;
    level.Follow = lfTab;
  }
  return list;
}

// One paragraph per level (1-based as in the tests' tables), all in the list.
std::unique_ptr<TDoc> ListDoc(const std::vector<int>& levels, std::function<void(TDoc&, TAutoList&)> define) {
  std::vector<std::string> texts(levels.size(), "item");
  auto doc = MakeDoc(texts, true);
  TAutoList& list = OutlineList(*doc);
  // The callback runs after the defaults are set and before any paragraph joins the list, so its
  // changes override the defaults and are already in force for the first numbering pass.
  if (define) define(*doc, list);
  for (size_t i = 0; i < levels.size(); ++i) {
    TPar* par = doc->ParAt(static_cast<int32_t>(i));
    // Paragraphs refer to their list by handle, and the value 0 means that the paragraph is in no
    // list.
    par->Format.Set(psList, static_cast<int32_t>(list.Handle));
    par->Format.Set(psListLevel, levels[i] - 1);
  }
  // Labels come into being in this pass and not when the formatting is set, so a test that alters
  // list or indent properties afterwards has to renumber again before it reads labels.
  RenumberLists(*doc);
  return doc;
}

std::vector<std::string> Labels(TDoc& doc) {
  std::vector<std::string> labels;
  // StoryEnd is the index of the last paragraph, not one past it, hence the inclusive comparison.
  for (int32_t i = doc.StoryStart(stMain); i <= doc.StoryEnd(stMain); ++i) labels.push_back(LabelOf(doc, i));
  return labels;
}

using Strings = std::vector<std::string>;

TEST(ListNumbering, LevelsAreNumberedInDocumentOrderWithTheNumbersOfTheLevelsAbove) {
  auto doc = ListDoc({1, 2, 2, 1}, nullptr);
  EXPECT_EQ(Labels(*doc), (Strings{"1.", "1.1.", "1.2.", "2."}));
}

// In the first document the second "2." sets the deeper counter back, giving "2.1.". With
// NoRestart on the deeper level its count runs on from 1.1 and 1.2, so the same item becomes
// "2.3.".
TEST(ListNumbering, ADeeperLevelRestartsAfterAHigherOneUnlessItContinues) {
  auto restarts = ListDoc({1, 2, 2, 1, 2}, nullptr);
  EXPECT_EQ(Labels(*restarts), (Strings{"1.", "1.1.", "1.2.", "2.", "2.1."}));
  auto continues = ListDoc({1, 2, 2, 1, 2}, [](TDoc&, TAutoList& list) { list.Levels[1].NoRestart = 1; });
  EXPECT_EQ(Labels(*continues), (Strings{"1.", "1.1.", "1.2.", "2.", "2.3."}));
}

// The opening level 2 item has no level 1 item above it, yet its label needs a number there. It
// shows the start value 1, and that number then counts as used, so the first real level 1 item
// gets 2.
TEST(ListNumbering, AHigherLevelAfterOnlyDeeperItemsCountsThemAsItsFirst) {
  auto doc = ListDoc({2, 1, 1}, nullptr);
  EXPECT_EQ(Labels(*doc), (Strings{"1.1.", "2.", "3."}));
}

TEST(ListNumbering, LegalNumberingShowsTheHigherLevelsInDecimal) {
  auto doc = ListDoc({1, 1, 2}, [](TDoc&, TAutoList& list) {
    list.Levels[0].NumberFormat = nfLowerRoman;
    // The flag belongs to the level whose label is being built, not to the level shown in decimal:
    // the level 1 items keep "i." and "ii.", and only the level 2 label turns "ii" into "2".
    list.Levels[1].Legal = 1;
  });
  EXPECT_EQ(Labels(*doc), (Strings{"i.", "ii.", "2.1."}));
  // Without the flag the higher level keeps its own format.
  auto plain = ListDoc({1, 1, 2}, [](TDoc&, TAutoList& list) { list.Levels[0].NumberFormat = nfLowerRoman; });
  EXPECT_EQ(Labels(*plain), (Strings{"i.", "ii.", "ii.1."}));
}

TEST(ListNumbering, NumberFormats) {
  struct TCase {
    int32_t Format;
    int32_t Start;
    Strings Expected;
  };
  // Three items are numbered from each start value so that the run crosses a point where the
  // format changes shape: the leading zero disappears at 10, and the letters go from z to aa. With
  // nfNone the number is empty but the level text's full stop stays.
  const TCase cases[] = {
      {nfArabicLeadingZero, 8, {"08.", "09.", "10."}},
      {nfUpperRoman, 3, {"III.", "IV.", "V."}},
      {nfLowerLetter, 25, {"y.", "z.", "aa."}},
      {6, 21, {"Twenty-one.", "Twenty-two.", "Twenty-three."}},
      {7, 1, {"First.", "Second.", "Third."}},
      {5, 1, {"1st.", "2nd.", "3rd."}},
      {nfNone, 1, {".", ".", "."}},
  };
  for (const TCase& c : cases) {
    auto doc = ListDoc({1, 1, 1}, [&](TDoc&, TAutoList& list) {
      list.Levels[0].NumberFormat = c.Format;
      list.Levels[0].StartValue = c.Start;
    });
    EXPECT_EQ(Labels(*doc), c.Expected) << "format " << c.Format;
  }
}

TEST(ListNumbering, StartValuesAtTheLimitsStayWithinThirtyTwoBits) {
  // The second item would be INT32_MAX + 1, so the counter has to stay at the limit instead of
  // wrapping to a negative number.
  auto high = ListDoc({1, 1}, [](TDoc&, TAutoList& list) { list.Levels[0].StartValue = INT32_MAX; });
  EXPECT_EQ(Labels(*high), (Strings{"2147483647.", "2147483647."}));
  auto low = ListDoc({1}, [](TDoc&, TAutoList& list) {
    list.Levels[0].StartValue = INT32_MIN;
    list.Levels[0].NumberFormat = 6;
  });
  // The magnitude of INT32_MIN is 2147483648, one more than an int32_t can hold, so the words
  // expected are those for INT32_MAX. The decimal format below needs no such limit and keeps the
  // sign and the exact value.
  const AnsiString words = IntToCardText(INT32_MAX, PrimaryLang::English);
  EXPECT_EQ(Labels(*low), (Strings{words + "."}));
  EXPECT_EQ(Utf8(FormatListNumber(INT32_MIN, 0, 1033)), "-2147483648");
}

TEST(ListNumbering, ASingleLevelListNumbersEveryLevelAsItsFirst) {
  auto doc = ListDoc({1, 3, 2}, [](TDoc&, TAutoList& list) { list.Type = ltSingleLevel; });
  EXPECT_EQ(Labels(*doc), (Strings{"1.", "2.", "3."}));
}

TEST(ListNumbering, AParagraphThatLeavesItsListLosesItsLabel) {
  auto doc = ListDoc({1, 1, 1}, nullptr);
  doc->ParAt(1)->Format.Set(psList, 0);
  RenumberLists(*doc);
  EXPECT_EQ(Labels(*doc), (Strings{"1.", "", "2."}));
  // LabelOf returns "" both for a missing label and for one without text, so the pointer is
  // checked as well.
  EXPECT_EQ(doc->ParAt(1)->ListLabel(), nullptr);
}

TEST(ListNumbering, TheLabelCarriesTheFollowCharacterAndTheLevelsFormatting) {
  auto doc = ListDoc({1}, [](TDoc&, TAutoList& list) {
    list.Levels[0].CharFormat[csBold] = 1;
    list.Levels[0].Follow = lfSpace;
    list.Levels[0].Alignment = 2;
  });
  TPar& label = *doc->ParAt(0)->ListLabel();
  EXPECT_TRUE(label.Flags & pfListLabel);
  EXPECT_EQ(label.Format[psAlignment], paRight);
  TCharFormat at;
  label.CharAttrsAt(0, at);
  EXPECT_EQ(at[csBold], 1);
  label.CharAttrsAt(2, at);  // the space after "1." is in the paragraph's own attributes
  EXPECT_EQ(at[csBold], 0);
  EXPECT_EQ(label.CharCount(), 3);
  EXPECT_EQ(label.CharCodes().Data()[2], ' ');
}

TEST(ListNumbering, ALabelUnchangedByAPassIsNotRebuilt) {
  auto doc = ListDoc({1, 1, 1}, nullptr);
  std::vector<const uint8_t*> streams;
  for (int32_t i = 0; i < 3; ++i) {
    FormatLines(*doc->ParAt(i), 9000);
    // Addresses are kept rather than bytes, because a label rebuilt with the same content would
    // compare equal byte for byte and the rebuild would go unnoticed.
    streams.push_back(doc->ParAt(i)->ListLabel()->Stream.Data());
  }
  // A fourth item: the three earlier labels keep their streams and their paragraphs' lines.
  TPar* added = doc->AppendPar(stMain, doc->ParAt(0)->Format);
  added->AppendText("more");
  added->AppendRecord(rcSpecialChar, ccParMark);
  RenumberLists(*doc);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(doc->ParAt(i)->ListLabel()->Stream.Data(), streams[static_cast<size_t>(i)]) << i;
    EXPECT_TRUE(doc->ParAt(i)->Flags & pfLinesValid) << i;
  }
  // The result equals a full pass over a document built the same way.
  auto fresh = ListDoc({1, 1, 1, 1}, nullptr);
  EXPECT_EQ(Labels(*doc), Labels(*fresh));
  for (int32_t i = 0; i < 4; ++i) {
    const TMemory& a = doc->ParAt(i)->ListLabel()->Stream;
    const TMemory& b = fresh->ParAt(i)->ListLabel()->Stream;
    // The sizes must match before the comparison below, which would otherwise read past the end of
    // the shorter stream.
    ASSERT_EQ(a.Size(), b.Size()) << i;
    EXPECT_EQ(std::memcmp(a.Data(), b.Data(), static_cast<size_t>(a.Size())), 0) << i;
  }
}

TEST(ListNumbering, AChangeWithinOneItemRenewsOnlyItsLabelAsAWholePassWould) {
  auto doc = ListDoc({1, 2, 2, 1}, [](TDoc&, TAutoList& list) { list.Levels[1].NoRestart = 1; });
  for (int32_t i = 0; i < 4; ++i) FormatLines(*doc->ParAt(i), 9000);
  // Item 3 ends in bold now: its label turns bold, the others stay as they are.
  TPar& third = *doc->ParAt(2);
  // The bold record goes in just before the paragraph's last character. CharToOffset is needed
  // because the insertion point is a position in the stream, where records such as this one take
  // up room without being characters.
  ASSERT_TRUE(third.InsertRecord(third.CharToOffset(third.CharCount() - 1), csBold, 1));
  RenumberListParagraph(*doc, 2);
  EXPECT_FALSE(third.Flags & pfLinesValid);
  for (const int32_t other : {0, 1, 3}) EXPECT_TRUE(doc->ParAt(other)->Flags & pfLinesValid) << other;
  EXPECT_EQ(Labels(*doc), (Strings{"1.", "1.1.", "1.2.", "2."}));
  std::vector<std::string> streams;
  for (int32_t i = 0; i < 4; ++i) {
    const TMemory& stream = doc->ParAt(i)->ListLabel()->Stream;
    // The bytes are copied, since the full pass below may replace the streams. That pass must then
    // arrive at the same bytes as the single-paragraph call did.
    streams.emplace_back(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size()));
  }
  TCharFormat attrs;
  third.ListLabel()->CharAttrsAt(0, attrs);
  EXPECT_EQ(attrs[csBold], 1);
  RenumberLists(*doc);
  for (int32_t i = 0; i < 4; ++i) {
    const TMemory& stream = doc->ParAt(i)->ListLabel()->Stream;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Data()), static_cast<size_t>(stream.Size())),
              streams[static_cast<size_t>(i)]) << i;
  }
}

// The x (layout units) where the text after a label starts: the end of the label's tab.
int32_t TabEnd(TDoc& doc, int32_t par) {
  // Laying out the paragraph also lays out its label, so this call must come before the label's
  // Lines are read.
  FormatLines(*doc.ParAt(par), 9000);
  const TPar& label = *doc.ParAt(par)->ListLabel();
  const TLine& line = *label.Lines[0];
  // Positions are character boundaries, one more than there are characters. For "12." and its tab,
  // index 3 is where the tab starts and index 4 where it ends.
  return LinePositions(line)[static_cast<size_t>(line.CharCount)];
}

TEST(ListNumbering, ARightAlignedNumberEndsItsTabWhereALeftAlignedOneWould) {
  for (const int32_t alignment : {1, 2}) {
    auto doc = ListDoc({1, 1}, [&](TDoc&, TAutoList& list) { list.Levels[0].StartValue = 11; });
    auto aligned = ListDoc({1, 1}, [&](TDoc&, TAutoList& list) {
      list.Levels[0].StartValue = 11;
      list.Levels[0].Alignment = static_cast<uint8_t>(alignment);
    });
    for (TDoc* d : {doc.get(), aligned.get()}) {
      for (int32_t i = 0; i < 2; ++i) {
        d->ParAt(i)->Format.Set(psFirstIndent, -720);
        d->ParAt(i)->Format.Set(psLeftIndent, 1440);
      }
      // The label carries the paragraph's indents, so it has to be renewed after they change. The
      // first line now starts at 1440 - 720 = 720, which leaves the number room to move left.
      RenumberLists(*d);
    }
    EXPECT_EQ(LabelOf(*aligned, 1), "12.");
    EXPECT_EQ(TabEnd(*aligned, 1), TabEnd(*doc, 1)) << "alignment " << alignment;
    // The number itself stands left of (right) or around (centred) its place.
    const TLine& left = *doc->ParAt(1)->ListLabel()->Lines[0];
    const TLine& moved = *aligned->ParAt(1)->ListLabel()->Lines[0];
    const std::vector<int32_t> leftX = LinePositions(left), movedX = LinePositions(moved);
    // Boundaries 0 to 3 enclose the three characters of "12.", so the tab is not part of the
    // width.
    const int32_t width = leftX[3] - leftX[0];
    EXPECT_GT(width, 0);
    EXPECT_EQ(movedX[0], leftX[0] - (alignment == 2 ? width : width / 2));
  }
}

TEST(ListNumbering, APictureBulletIsScaledToTheFontAndAnEmptyPictureStaysAtFullSize) {
  for (const int32_t height : {240, 250, 333, 317, 0}) {
    auto doc = ListDoc({1}, [&](TDoc& d, TAutoList& list) {
      TDocPicture* picture = d.NewPicture();
      picture->Width = 240;
      picture->Height = height;
      list.Levels[0].BulletPicture = picture;
      list.Levels[0].NumberFormat = nfBullet;
      list.Levels[0].CharFormat[csSize] = 24;
    });
    const TPar& label = *doc->ParAt(0)->ListLabel();
    int32_t expected = 100;
    // The scale is the font height as a percentage of the picture height, then 85 percent of that,
    // rounded at each step. Merging the steps can change the result: 21 over 29 gives 72 and then
    // 61, while a single rounding gives 62. A height of 0 would divide by zero and keeps 100.
    if (height > 0)
      expected = MulDiv(MulDiv(-doc->FontHeight(24), 100, doc->TwipsToDev(height)), 85, 100);
    EXPECT_EQ(label.PictureBulletScaleX(), expected) << height;
    EXPECT_EQ(label.PictureBulletScaleY(), expected) << height;
    EXPECT_EQ(label.CharCodes().Data()[0], ccPicture);
  }
}

TEST(ListNumbering, LevelTextPreviewsShowEachLevelsStart) {
  auto doc = MakeDoc({"x"}, true);
  TAutoList& list = OutlineList(*doc);
  list.Levels[0].NumberFormat = nfUpperRoman;
  list.Levels[0].StartValue = 4;
  list.Levels[2].StartValue = 7;
  list.Levels[2].Legal = 1;
  std::vector<std::pair<int32_t, WideString>> parts;
  EXPECT_EQ(Utf8(FormatListLevelText(*doc, list, 2, &parts)), "4.1.7.");
  ASSERT_EQ(parts.size(), 3u);
  // The parts run from the previewed level upwards: the first has level index 2, and the last
  // holds the "4" of the top level.
  EXPECT_EQ(parts[0].first, 2);
  EXPECT_EQ(Utf8(parts[2].second), "4");
  EXPECT_EQ(Utf8(FormatListLevelText(*doc, list, 1)), "IV.1.");
}

// Number words in a preview take the language of the selection's start, wherever the caret of a
// selection stands.
TEST(ListNumbering, LevelTextPreviewsSpellNumbersInTheSelectionStartsLanguage) {
  auto doc = MakeDoc({"premier", "second"}, true);
  for (const auto& [par, language] : std::vector<std::pair<int32_t, int32_t>>{{0, 1036}, {1, 1033}}) {
    TMemory record;
    AppendControlRecord(record, csLanguage, language);
    ASSERT_TRUE(doc->ParAt(par)->InsertStream(0, record.Data(), static_cast<int32_t>(record.Size())));
  }
  TAutoList& list = OutlineList(*doc);
  list.Levels[0].NumberFormat = 6;
  list.Levels[0].StartValue = 3;
  const std::string french = IntToCardText(3, PrimaryLang::French) + ".";
  const std::string english = IntToCardText(3, PrimaryLang::English) + ".";
  // If both languages spelled 3 alike, the cases below could not tell which one was used.
  ASSERT_NE(french, english);
  struct TCase {
    TDocRange Selection;
    TDocPos Caret;
    std::string Expected;
  };
  const TCase cases[] = {
      {{{0, 2, 0, 0}, {1, 3, 0, 0}}, {1, 3, 0, 0}, french},   // the caret at the end, in English text
      {{{0, 2, 0, 0}, {1, 3, 0, 0}}, {0, 2, 0, 0}, french},
      {{{1, 1, 0, 0}, {1, 1, 0, 0}}, {1, 1, 0, 0}, english},  // no selection: the caret's paragraph
  };
  for (const TCase& c : cases) {
    doc->Edit.Selection.SetRange(c.Selection.Start.Par, c.Selection.Start.Char, c.Selection.End.Par, c.Selection.End.Char);
    // The caret is set apart from the selection so that it can stand at either end. In the first
    // case it is in the English paragraph while the selection starts in the French one.
    doc->Edit.Caret = c.Caret;
    EXPECT_EQ(Utf8(FormatListLevelText(*doc, list, 0)), c.Expected) << c.Caret.Par;
  }
}

}  // namespace
