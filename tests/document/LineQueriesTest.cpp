// What painting, the caret code and pagination ask of finished lines: heights at the zoom, the
// selected object, column blocks, the notes referenced on a line and the line information that
// pagination keeps. Fixed-advance fonts: every character is 8 pixels wide at 12 points.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "LayoutFakes.h"
#include "document/CompoundFragment.h"
#include "document/ContentStream.h"
#include "document/Field.h"
#include "document/Positions.h"

using docfakes::Stream;
using namespace layoutfakes;
using Lines = std::vector<std::string>;

namespace {

class LineQueriesTest : public LayoutTest {
protected:
  TPar& Formatted(const Stream& body, int32_t chars) {
    TPar& par = MakePar(body);
    FormatLines(par, CharsWide(chars));
    return par;
  }
  TLine& Line(TPar& par, int32_t i) { return *par.Lines[static_cast<size_t>(i)]; }
};

// Never dereferenced: lines only compare their boxes.
alignas(8) char BoxStorage[2][8];
TBox* FakeBox(int i) { return reinterpret_cast<TBox*>(BoxStorage[i]); }

TEST_F(LineQueriesTest, ViewHeightReachesDownToTheNextLineInTheBox) {
  TPar& par = Formatted(Stream().Text("aaaa bbbb cccc").ParMark(), 6);
  ASSERT_EQ(par.LineCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    Line(par, i).Top = 300 * i;  // twips: 20 pixels, 4 more than each line's height of 16
    Line(par, i).Box = FakeBox(0);
  }
  Line(par, 2).Box = FakeBox(1);
  struct TCase {
    int32_t Zoom, Line, Expected;
  } cases[] = {
      {100, 0, 20},  // down to the next line's top
      {110, 0, 22},  // 16 x 1.1 = 17.6 -> 18, raised to the tops 0 and 22
      {100, 1, 16},  // the next line lies in another box
      {110, 1, 18},
      {150, 2, 24},  // the paragraph's last line: its own height
      {5, 2, 1},     // 0.8 -> 1, and never less than 1
  };
  for (const TCase& c : cases) {
    Doc.Zoom = c.Zoom;
    EXPECT_EQ(Line(par, c.Line).ViewHeight(), c.Expected) << "zoom " << c.Zoom << " line " << c.Line;
  }
  // Without a box there is no next line to reach.
  Line(par, 0).Box = nullptr;
  Doc.Zoom = 100;
  EXPECT_EQ(Line(par, 0).ViewHeight(), 16);
}

TEST_F(LineQueriesTest, TheSelectedObjectIsOnTheLineThatHoldsItsCharacter) {
  Doc.Objects[5] = TLayoutObject{240, 240, 100, 100, false, 0};
  MakePar(Stream().Text("x").ParMark());
  TPar& par = Formatted(Stream().Text("aaaa ").Rec(rcPicture, 5).Text(" bbbb").ParMark(), 6);
  ASSERT_EQ(LineTexts(par), (Lines{"aaaa ", "<obj> ", "bbbb¶"}));
  EXPECT_FALSE(Line(par, 1).HoldsSelectedObject());  // nothing selected
  Doc.SelectedPar = 1;
  Doc.SelectedChar = 5;
  EXPECT_FALSE(Line(par, 0).HoldsSelectedObject());
  EXPECT_TRUE(Line(par, 1).HoldsSelectedObject());
  EXPECT_FALSE(Line(par, 2).HoldsSelectedObject());
  Doc.SelectedPar = 0;  // the same character of another paragraph
  EXPECT_FALSE(Line(par, 1).HoldsSelectedObject());
}

TEST_F(LineQueriesTest, ColumnBlocksTakeTheCharactersOfTheirRangeByTheNearerEdge) {
  TPar& par = Formatted(Stream().Text("abcdefgh").ParMark(), 20);
  TLine& line = Line(par, 0);  // character edges 0, 8, 16, ... 64, 72 (the mark)
  struct TCase {
    int32_t Zoom, A, B, First, Last;
  } cases[] = {
      {100, 11, 35, 1, 4},   // A nearer 8, B nearer 32
      {100, 13, 37, 2, 5},   // A nearer 16, B nearer 40
      {100, 35, 11, 1, 4},   // the ends in either order
      {100, 0, 8, 0, 1},
      {100, 8, 9, 1, 1},     // both ends snap to 8: nothing
      {100, 30, 500, 4, 8},  // never the paragraph mark
      {100, -50, 3, 0, 0},
      {200, 22, 70, 1, 4},   // view x at the zoom: edges 0, 16, 32, ...
      {100, 20, 20, 0, 0},   // an empty range
  };
  for (const TCase& c : cases) {
    Doc.Zoom = Doc.Scale = c.Zoom;  // on screen the device scale is the zoom
    Doc.Block = true;
    Doc.BlockLeft = c.A;
    Doc.BlockRight = c.B;
    int32_t first = -1, last = -1;
    GetColumnBlockChars(line, first, last);
    EXPECT_EQ(first, c.First) << c.Zoom << ": " << c.A << ".." << c.B;
    EXPECT_EQ(last, c.Last) << c.Zoom << ": " << c.A << ".." << c.B;
  }
  Doc.Zoom = Doc.Scale = 100;
  Doc.Block = false;
  int32_t first = -1, last = -1;
  GetColumnBlockChars(line, first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

TEST_F(LineQueriesTest, NoteRangesOfALineJoinWhenTheyFollowEachOther) {
  docfakes::ScopedField foot1(rtNoteText), foot2(rtNoteText), foot3(rtNoteText), end1(rtNoteText);
  docfakes::ScopedField ref1(rtNoteRef), ref2(rtNoteRef), ref3(rtNoteRef), ref4(rtNoteRef);
  foot1.Field.Start = {0, 0};
  foot1.Field.End = {0, 10};
  foot2.Field.Start = {0, 10};  // directly after the first
  foot2.Field.End = {1, 4};
  foot3.Field.Start = {3, 0};
  foot3.Field.End = {3, 7};
  end1.Field.Endnote = 1;
  end1.Field.Start = {0, 0};
  end1.Field.End = {0, 5};
  const std::pair<docfakes::ScopedField*, docfakes::ScopedField*> refs[] = {
      {&ref1, &foot1}, {&ref2, &foot2}, {&ref3, &end1}, {&ref4, &foot3}};
  for (const auto& [ref, note] : refs) {
    ref->Field.NoteText = &note->Field;
    ref->Field.Mark = "1";
  }
  Stream body;
  body.Text("a");
  for (const auto& [ref, note] : refs) body.Rec(rcRangeStart, ref->H()).Special(ccNoteRef).Rec(rcRangeEnd, ref->H()).Text(" b");
  TPar& par = Formatted(body.ParMark(), 40);
  ASSERT_EQ(par.LineCount(), 1);

  TCompoundFragment footnotes;
  footnotes.SetCount(0);
  Line(par, 0).CollectNoteRanges(false, footnotes);
  ASSERT_EQ(footnotes.Count(), 2);
  EXPECT_TRUE(SamePosition(footnotes.GetRange(0)->Start, TDocPos{0, 0}));
  EXPECT_TRUE(SamePosition(footnotes.GetRange(0)->End, TDocPos{1, 4}));
  EXPECT_TRUE(SamePosition(footnotes.GetRange(1)->Start, TDocPos{3, 0}));
  EXPECT_TRUE(SamePosition(footnotes.GetRange(1)->End, TDocPos{3, 7}));

  TCompoundFragment endnotes;
  endnotes.SetCount(0);
  Line(par, 0).CollectNoteRanges(true, endnotes);
  ASSERT_EQ(endnotes.Count(), 1);
  EXPECT_TRUE(SamePosition(endnotes.GetRange(0)->End, TDocPos{0, 5}));

  // A line without references adds nothing.
  TPar& plain = Formatted(Stream().Text("no notes").ParMark(), 40);
  Line(plain, 0).CollectNoteRanges(false, footnotes);
  EXPECT_EQ(footnotes.Count(), 2);
}

TEST_F(LineQueriesTest, PaginationKeepsAndRestoresWhereALineWasPlaced) {
  TPar& par = Formatted(Stream().Text("aaaa bbbb").ParMark(), 6);
  TLine& line = Line(par, 0);
  line.Box = FakeBox(0);
  line.IndexInBox = 3;
  line.Top = 40;
  const TPaginatedLineInfo info(line);
  EXPECT_EQ(info.Height, line.Height);
  EXPECT_EQ(info.CharCount, 5);
  EXPECT_FALSE(info.HasFittedObject);
  line.Box = FakeBox(1);
  line.IndexInBox = 0;
  line.Top = 0;
  info.RestoreTo(line);
  EXPECT_EQ(line.Box, FakeBox(0));
  EXPECT_EQ(line.IndexInBox, 3);
  EXPECT_EQ(line.Top, 40);
  line.Box = nullptr;  // the fake box is not a real one
}

// The box index shares its word with the line's flags (two public, one telling that the line
// has a rare record): every index a box can be given is kept whole beside any flags, and an
// index past the range is refused rather than cut.
TEST(LineBoxIndexTest, TheIndexKeepsItsWholeRangeBesideTheFlagsAndBeyondItIsRefused) {
  TLine line(nullptr);
  const uint8_t tabCode = 3;
  for (const int32_t index : {0, 1, 4096, (1 << 27) + 5, TLine::kMaxIndexInBox})
    for (const int flags : {0, 1, 2, 3, 4, 7}) {
      line.Hyphenated = (flags & 1) != 0;
      line.HasFittedObject = (flags & 2) != 0;
      line.SetTabCodes(&tabCode, (flags & 4) ? 1 : 0);
      line.SetIndexInBox(index);
      EXPECT_EQ(line.IndexInBox, index) << "flags " << flags;
      EXPECT_EQ(line.Hyphenated, (flags & 1) != 0) << "index " << index;
      EXPECT_EQ(line.HasFittedObject, (flags & 2) != 0) << "index " << index;
      EXPECT_EQ(line.TabCodes() != nullptr, (flags & 4) != 0) << "index " << index;
    }
  line.SetIndexInBox(7);
  EXPECT_THROW(line.SetIndexInBox(TLine::kMaxIndexInBox + 1), std::length_error);
  EXPECT_THROW(line.SetIndexInBox(-1), std::length_error);
  EXPECT_EQ(line.IndexInBox, 7);
  EXPECT_TRUE(line.Hyphenated);
  EXPECT_TRUE(line.HasFittedObject);
  ASSERT_NE(line.TabCodes(), nullptr);
  EXPECT_EQ(line.TabCodes()[0], tabCode);
}

// The paragraph index shares its word with the rest of the fine ascent: both keep their whole
// ranges side by side, and an index past the range is refused rather than cut.
TEST(LineIndexTest, TheIndexKeepsItsWholeRangeBesideTheFineAscentAndBeyondItIsRefused) {
  TLine line(nullptr);
  line.Ascent = 13;
  for (const int32_t index : {0, 1, 4096, (1 << 26) + 5, TLine::kMaxIndex})
    for (const int32_t rest : {-7, -4, -1, 0, 3, 7}) {
      line.SetFineAscent(13 * 8 + rest);
      line.SetIndex(index);
      EXPECT_EQ(line.Index, index) << "rest " << rest;
      EXPECT_EQ(line.FineAscent(), 13 * 8 + rest) << "index " << index;
    }
  line.SetIndex(7);
  EXPECT_THROW(line.SetIndex(TLine::kMaxIndex + 1), std::length_error);
  EXPECT_THROW(line.SetIndex(-1), std::length_error);
  EXPECT_EQ(line.Index, 7);
  EXPECT_EQ(line.FineAscent(), 13 * 8 + 7);
}

// Most lines keep only how far the fine ascent is from Ascent x 8, and the text ascent is
// Ascent's; a line whose values lie further off (a zoomed finish, a picture, raised text) keeps
// them whole in its rare record, beside the record's other members and after they go, and near
// values set again replace them.
TEST(LineAscentTest, FarValuesAreKeptWholeAndNearOnesNeedNoRecord) {
  struct TCase {
    int32_t Ascent;
    int32_t FineAscent;
    int32_t TextAscent;
  };
  const TCase cases[] = {
      {13, 13 * 8 - 4, 13},
      {13, 13 * 8 + 7, 13},
      {13, 13 * 8 - 8, 13},  // the first value past the kept rest
      {13, 13 * 8 + 8, 13},
      {0, -9, 0},
      {96, 768, 13},  // a picture an inch high beside 12-point text
      {1 << 24, INT32_MAX, 1 << 24},
      {-(1 << 24), INT32_MIN + 1, -(1 << 24)},
  };
  for (const TCase& c : cases) {
    TLine line(nullptr);
    line.Ascent = c.Ascent;
    line.SetTextAscent(c.TextAscent);
    line.SetFineAscent(c.FineAscent);
    line.SetIndex(5);
    EXPECT_EQ(line.FineAscent(), c.FineAscent) << c.Ascent << " " << c.FineAscent;
    EXPECT_EQ(line.TextAscent(), c.TextAscent) << c.Ascent << " " << c.TextAscent;
    EXPECT_EQ(line.Index, 5);
    // A tab code needs a record; dropping it leaves a record only where a value needs one.
    const uint8_t code = 1;
    line.SetTabCodes(&code, 1);
    line.SetTabCodes(nullptr, 0);
    line.SetLastNoteRefs(nullptr, nullptr);
    EXPECT_EQ(line.FineAscent(), c.FineAscent);
    EXPECT_EQ(line.TextAscent(), c.TextAscent);
    // Back in range: the near values, not the kept ones.
    line.SetTextAscent(c.Ascent);
    line.SetFineAscent(c.Ascent * 8 + 2);
    EXPECT_EQ(line.FineAscent(), c.Ascent * 8 + 2);
    EXPECT_EQ(line.TextAscent(), c.Ascent);
  }
}

// A line's rare record is its own: another line has none, and a line made where a freed one
// stood (the pool reuses the slot) starts without the old line's tab codes or note references.
TEST(LineRareRecordTest, ARecordBelongsToItsLineAndGoesWithIt) {
  alignas(8) char fieldStorage[2][8];
  TField* const footnote = reinterpret_cast<TField*>(fieldStorage[0]);  // compared, never read
  TField* const endnote = reinterpret_cast<TField*>(fieldStorage[1]);
  const uint8_t codes[2] = {1, 2};
  auto first = std::make_unique<TLine>(nullptr);
  TLine other(nullptr);
  first->SetTabCodes(codes, 2);
  first->SetLastNoteRefs(footnote, endnote);
  other.SetLastNoteRefs(endnote, nullptr);
  EXPECT_EQ(first->TabCodes()[1], 2);
  EXPECT_EQ(first->LastFootnoteRef(), footnote);
  EXPECT_EQ(first->LastEndnoteRef(), endnote);
  EXPECT_EQ(other.TabCodes(), nullptr);
  EXPECT_EQ(other.LastFootnoteRef(), endnote);
  EXPECT_EQ(other.LastEndnoteRef(), nullptr);

  // Emptying one member keeps the others; emptying all leaves nothing behind.
  first->SetTabCodes(nullptr, 0);
  EXPECT_EQ(first->TabCodes(), nullptr);
  EXPECT_EQ(first->LastFootnoteRef(), footnote);
  first->SetTabCodes(codes, 1);
  first->SetLastNoteRefs(nullptr, nullptr);
  EXPECT_EQ(first->TabCodes()[0], 1);
  EXPECT_EQ(first->LastEndnoteRef(), nullptr);

  const TLine* const freed = first.get();
  first.reset();
  auto second = std::make_unique<TLine>(nullptr);
  EXPECT_EQ(second.get(), freed);  // the freed slot is the next one handed out
  EXPECT_EQ(second->TabCodes(), nullptr);
  EXPECT_EQ(second->LastFootnoteRef(), nullptr);
  second->SetLastNoteRefs(nullptr, endnote);
  EXPECT_EQ(second->TabCodes(), nullptr);
  EXPECT_EQ(second->LastFootnoteRef(), nullptr);
  EXPECT_EQ(second->LastEndnoteRef(), endnote);
  EXPECT_EQ(other.LastFootnoteRef(), endnote);
}

}  // namespace
