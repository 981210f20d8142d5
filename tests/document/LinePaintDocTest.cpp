// Line painting of a whole document's paragraphs: what the document's line-paint host answers
// from the model, and marks that need the document's sections.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PaginationFixture.h"
#include "core/Options.h"
#include "document/StyleList.h"
#include "document/paint/DocPainter.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PaintContext.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"

namespace {

using pagination::PaginationTest;
using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

using LinePaintDocTest = PaginationTest;

TEST_F(LinePaintDocTest, NoteMarksShareTheirCellWhenTheirSectionNumbersNotesWithSymbols) {
  TPar* par = Par("text");
  TField* foot = Doc->NewField(rtNoteRef);
  TField* end = Doc->NewField(rtNoteRef);
  TField* endText = Doc->NewField(rtNoteText);
  endText->Endnote = 1;
  end->NoteText = endText;
  foot->Start = end->Start = TDocPos{par->Index, 0};
  TSection& section = *Doc->SectionAt(0);
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(*Doc);
  struct Case {
    int32_t footnotes, endnotes;
    bool foot, end;
  };
  const Case cases[] = {{9, 0, true, false}, {0, 9, false, true}, {0, 2, false, false}};
  for (const Case& c : cases) {
    section.Footnotes.NumberFormat = c.footnotes;
    section.Endnotes.NumberFormat = c.endnotes;
    EXPECT_EQ(host->NoteUsesSymbols(foot->Handle), c.foot) << c.footnotes << "/" << c.endnotes;
    EXPECT_EQ(host->NoteUsesSymbols(end->Handle), c.end) << c.footnotes << "/" << c.endnotes;
  }
  // A handle that names no note reference.
  section.Footnotes.NumberFormat = section.Endnotes.NumberFormat = 9;
  EXPECT_FALSE(host->NoteUsesSymbols(endText->Handle));
  EXPECT_FALSE(host->NoteUsesSymbols(0));
}

TEST_F(LinePaintDocTest, TheFirstStylesFontComesFromTheStyleSheet) {
  // Without styles the text's own default stands.
  Doc->Styles().Clear();
  EXPECT_EQ(MakeDocLinePaintHost(*Doc)->FirstStyleFont(), -1);
  TStyle* normal = Doc->Styles().AddNew();
  normal->CharFormat[csFont] = 3;
  Doc->Styles().AddNew()->CharFormat[csFont] = 4;
  EXPECT_EQ(MakeDocLinePaintHost(*Doc)->FirstStyleFont(), 3);
}

TEST_F(LinePaintDocTest, AnOddPageSectionBreakShowsItsLabelBetweenDoubleDottedLinesOnlyWithMarks) {
  TPar* par = Par("ab");
  BreakSection(par, sbOddPage);
  Par("next");
  PaginateAll();
  TLine& line = *par->Lines[0];
  ASSERT_EQ(line.CharCount, 3);
  const std::string label = "Section Break (Odd Page)";
  TRecordingCanvas canvas;
  TPaintContext context;
  context.Canvas = &canvas;
  for (const bool marks : {true, false}) {
    canvas.ClearOps();
    context.SpecialSymbols = marks;
    PaintLine(line, context, {0, 0, 2000, 0});
    const TOp* run = nullptr;
    for (const TOp& op : canvas.Ops())
      if (op.Kind == TKind::GlyphRun && op.Glyphs.size() == label.size()) run = &op;
    const std::vector<TPoint> pixels = canvas.PixelsSet();
    if (!marks) {
      EXPECT_EQ(run, nullptr);
      EXPECT_TRUE(pixels.empty());
      continue;
    }
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(std::string(run->Glyphs.begin(), run->Glyphs.end()), label);
    const int32_t labelLeft = run->Points.front().X;
    const int32_t labelRight = run->Points.back().X + (run->Points[1].X - run->Points[0].X);
    // Each side has dots on two rows, the second 2 pixels lower, and they keep clear of the label.
    std::map<bool, std::set<int32_t>> rows;
    for (const TPoint& p : pixels) {
      EXPECT_TRUE(p.X <= labelLeft - 2 || p.X >= labelRight + 2) << p.X;
      rows[p.X > labelLeft].insert(p.Y);
    }
    for (const bool right : {false, true}) {
      ASSERT_EQ(rows[right].size(), 2u) << right;
      EXPECT_EQ(*rows[right].rbegin() - *rows[right].begin(), 2) << right;
    }
    EXPECT_EQ(rows[false], rows[true]);
  }
}

TEST_F(LinePaintDocTest, ALineTakesTheSelectionRangesThatShareItsCharacters) {
  // Three one-line paragraphs of 8 letters and a mark.
  TPar* pars[3] = {Par("abcdefgh"), Par("ijklmnop"), Par("qrstuvwx")};
  PaginateAll();
  const int32_t a = pars[0]->Index, b = pars[1]->Index, c = pars[2]->Index;
  using Ranges = std::vector<TDocRange>;
  const auto range = [](int32_t p1, int32_t c1, int32_t p2, int32_t c2) { return TDocRange{{p1, c1}, {p2, c2}}; };
  // Every other letter of every paragraph: ranges 0-3 in the first, 4-7 in the second, 8-11 in the third.
  Ranges many;
  for (const int32_t p : {a, b, c})
    for (int32_t k = 0; k < 4; ++k) many.push_back(range(p, 2 * k, p, 2 * k + 1));
  struct Case {
    const char* name;
    Ranges ranges;
    int32_t first[3], last[3];  // per line; -1: none
  };
  const Case cases[] = {
      {"every other letter", many, {0, 4, 8}, {3, 7, 11}},
      {"one range over all three", {range(a, 3, c, 2)}, {0, 0, 0}, {0, 0, 0}},
      {"the first and last paragraphs", {range(a, 0, a, 2), range(c, 1, c, 9)}, {0, -1, 1}, {0, -1, 1}},
      {"ends where the second begins", {range(a, 5, b, 0), range(b, 9, c, 0)}, {0, -1, -1}, {0, -1, -1}},
      {"a caret", {range(b, 3, b, 3)}, {-1, -1, -1}, {-1, -1, -1}},
      {"a caret among ranges", {range(a, 1, a, 2), range(b, 3, b, 3), range(b, 5, c, 1)}, {0, 2, 2}, {0, 2, 2}},
  };
  for (const Case& test : cases) {
    Doc->Edit.Selection.SetRange(test.ranges[0].Start.Par, test.ranges[0].Start.Char, test.ranges[0].End.Par,
                            test.ranges[0].End.Char);
    for (size_t i = 1; i < test.ranges.size(); ++i) Doc->Edit.Selection.Insert(static_cast<int32_t>(i), test.ranges[i]);
    for (int32_t p = 0; p < 3; ++p) {
      const TLine& line = *pars[p]->Lines[0];
      int32_t first = 0, last = 0;
      EXPECT_EQ(line.GetSelectionRanges(first, last), test.first[p] >= 0) << test.name << ", line " << p;
      if (test.first[p] < 0) continue;
      EXPECT_EQ(first, test.first[p]) << test.name << ", line " << p;
      EXPECT_EQ(last, test.last[p]) << test.name << ", line " << p;
    }
  }
  // Painted, the second line of many ranges highlights exactly its four selected letters.
  Doc->Edit.Selection.SetRange(many[0].Start.Par, many[0].Start.Char, many[0].End.Par, many[0].End.Char);
  for (size_t i = 1; i < many.size(); ++i) Doc->Edit.Selection.Insert(static_cast<int32_t>(i), many[i]);
  const std::unique_ptr<TLinePaintHost> host = MakeDocLinePaintHost(*Doc);
  TRecordingCanvas canvas;
  TRegion selected;
  TPaintContext context;
  context.Canvas = &canvas;
  context.Host = host.get();
  context.SelectionRegion = &selected;
  TLine& line = *pars[1]->Lines[0];
  PaintLine(line, context, {0, 0, 2000, 0});
  for (int32_t i = 0; i < 8; ++i) {
    const int32_t middle = (LineCharViewX(line, i, context.Zoom) + LineCharViewX(line, i + 1, context.Zoom)) / 2;
    EXPECT_EQ(selected.Contains(middle, 1), i % 2 == 0) << i;
  }
}

// Misspellings of "abcd" over b and c, painted through the document's host with the language
// tools' fake; the spellcheck flags are put back afterwards.
class LineSpellingTest : public PaginationTest {
protected:
  void SetUp() override {
    PaginationTest::SetUp();
    SavedFlags = Options().SpellFlags2;
    Tools.Generation = 1;
    Tools.Marks = {{1, 3, 0x0000FF}};
    RegisterLanguageTools(&Tools);
    Host = MakeDocLinePaintHost(*Doc);
    Context.Canvas = &Canvas;
    Context.Host = Host.get();
  }
  void TearDown() override {
    RegisterLanguageTools(nullptr);
    Options().SpellFlags2 = SavedFlags;
    PaginationTest::TearDown();
  }
  std::vector<TPoint> PaintPixels(TLine& line) {
    Canvas.ClearOps();
    PaintLine(line, Context, {0, 0, 2000, 0});
    return Canvas.PixelsSet();
  }

  docfakes::FakeLanguageTools Tools;
  std::unique_ptr<TLinePaintHost> Host;
  TRecordingCanvas Canvas;
  TPaintContext Context;
  int32_t SavedFlags = 0;
};

TEST_F(LineSpellingTest, MisspellingsShowOnlyWhenTheSpellcheckOptionsAndTheBackgroundStateAllowThem) {
  TPar* par = Par("abcd");
  PaginateAll();
  TLine& line = *par->Lines[0];
  const int32_t from = LineCharViewX(line, 1, Context.Zoom), to = LineCharViewX(line, 3, Context.Zoom);
  ASSERT_LT(from, to);
  struct Case {
    int32_t flags;
    bool marking;
    uint8_t background;
    bool shown;
  };
  const Case cases[] = {
      {0x180, false, 2, true},   // underline misspellings, spelling as you type
      {0x100, true, 5, true},    // the checker's marking state stands in for spelling as you type
      {0x1F0, false, 3, true},   // the stored default
      {0x100, false, 2, false},  // neither as you type nor marking
      {0x080, true, 2, false},   // misspellings not underlined
      {0x180, true, 1, false},   // no background check has started yet
  };
  for (const Case& c : cases) {
    Options().SpellFlags2 = c.flags;
    Tools.Marking = c.marking;
    Doc->BackgroundSpelling = c.background;
    const std::vector<TPoint> pixels = PaintPixels(line);
    const std::string what = std::to_string(c.flags) + "/" + std::to_string(c.marking) + "/" +
                             std::to_string(c.background);
    if (!c.shown) {
      EXPECT_TRUE(pixels.empty()) << what;
      continue;
    }
    // One pixel per column, under exactly the marked characters.
    ASSERT_EQ(pixels.size(), static_cast<size_t>(to - from)) << what;
    EXPECT_EQ(pixels.front().X, from) << what;
    EXPECT_EQ(pixels.back().X, to - 1) << what;
  }
  // Print preview shows none.
  Options().SpellFlags2 = 0x180;
  Doc->BackgroundSpelling = 2;
  Context.PrintPreview = true;
  EXPECT_TRUE(PaintPixels(line).empty());
  // Nor does the body while a header is being edited, and no check is started for it.
  Context.PrintPreview = false;
  Doc->EditedHeaderFooter = Doc->NewField(rtHeaderFooter);
  Tools.Generation = 2;
  Tools.Checked.clear();
  EXPECT_TRUE(PaintPixels(line).empty());
  EXPECT_TRUE(Tools.Checked.empty());
  Doc->EditedHeaderFooter = nullptr;
  EXPECT_FALSE(PaintPixels(line).empty());
}

TEST_F(LineSpellingTest, ALineWhoseMarksAreNotCurrentIsCheckedBeforeItsMarksAreDrawn) {
  TPar* par = Par("abcd");
  PaginateAll();
  TLine& line = *par->Lines[0];
  const int32_t end = line.FirstChar + line.CharCount;
  Doc->BackgroundSpelling = 2;
  // Hidden marks need no check.
  Options().SpellFlags2 = 0x100;
  PaintPixels(line);
  EXPECT_TRUE(Tools.Checked.empty());
  Options().SpellFlags2 = 0x180;
  EXPECT_FALSE(PaintPixels(line).empty());
  ASSERT_EQ(Tools.Checked.size(), 1u);
  EXPECT_EQ(Tools.Checked[0].First, line.FirstChar);
  EXPECT_EQ(Tools.Checked[0].Last, end);
  // Current marks are drawn as they stand.
  EXPECT_FALSE(PaintPixels(line).empty());
  EXPECT_EQ(Tools.Checked.size(), 1u);
  // A new generation of the checker makes them stale again.
  Tools.Generation = 2;
  PaintPixels(line);
  EXPECT_EQ(Tools.Checked.size(), 2u);
}

}  // namespace
