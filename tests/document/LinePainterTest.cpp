// Line painting on a recording canvas, with the fixed-advance font "Fixed": at 12 points and
// zoom 100 its em is 16 pixels (ascent 12, descent 3) and every character 8 pixels wide.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <vector>

#include "LayoutFakes.h"
#include "core/Colors.h"
#include "core/Drawing.h"
#include "core/TabTables.h"
#include "document/CharFormat.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PaintContext.h"
#include "document/paint/PaintGeometry.h"
#include "platform/RecordingCanvas.h"
#include "platform/Region.h"
#include "support/FailingCanvas.h"
#include "support/ScriptedLinePaintHost.h"

using docfakes::Stream;
using namespace layoutfakes;

namespace {

using TOp = TRecordingCanvas::TOp;
using TKind = TRecordingCanvas::TKind;

// Checks line painting by formatting small paragraphs, painting one line and comparing the
// recorded drawing operations with positions, colours and fonts worked out by hand or by the
// measuring functions. A test builds a character stream, Format makes a line of it, Paint hands
// this to PaintLine with the shared Context, and OpsOf picks one kind of operation out of Canvas.
// Canvas gathers operations until ClearOps, and Context keeps its settings from one Paint to the
// next, so a test with several paints must manage both. Derived fixtures add hyphenation or more
// fonts, and SchemeScope swaps the global colour manager for a test's duration.
class LinePainterTest : public LayoutTest {
protected:
  // Formats a paragraph 40 characters wide and paints its first line at (x, y).
  TLine& Format(const Stream& body, int32_t chars = 40) {
    TPar& par = MakePar(body);
    FormatLines(par, CharsWide(chars));
    return *par.Lines[0];
  }
  // Sets only the canvas and the zoom anew on each call. Other settings, such as Printing, ScrollX
  // or Host, stay as the test left them.
  void Paint(TLine& line, int32_t x = 0, int32_t y = 0) {
    Context.Canvas = &Canvas;
    Context.Zoom = Doc.Zoom;
    // The second value is the inset, zero here; the keep square's test calls PaintLine itself
    // because it needs another one.
    PaintLine(line, Context, {x, 0, 400, y});
  }
  // Gives the paragraph a list label of these characters (formatted before the paragraph).
  TPar& AttachLabel(TPar& par, const Stream& text, int32_t scaleX = 100, int32_t scaleY = 100) {
    auto label = std::make_unique<TPar>(&Doc);
    label->Flags |= pfListLabel;
    label->Format = DefaultParFormat;
    label->Index = par.Index;
    label->SetPictureBulletScale(scaleX, scaleY);
    EXPECT_TRUE(label->AssignStream(text.Data(), text.Size()));
    // A width far beyond the short labels used here, so that a label stays on one line; the tests
    // read only its Lines[0].
    FormatLines(*label, 30000);
    // The paragraph takes ownership, which leaves the local pointer empty, so the result has to
    // come from ListLabel().
    par.SetListLabel(std::move(label));
    return *par.ListLabel();
  }
  // Returns copies in painting order, so a result taken before ClearOps can still be compared with
  // a later paint.
  std::vector<TOp> OpsOf(TKind kind) const {
    std::vector<TOp> ops;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == kind) ops.push_back(op);
    return ops;
  }
  // The baselines of the painted label "1." and text "x..." (-1 for one not painted).
  void LabelAndTextBaselines(int32_t& labelBaseline, int32_t& textBaseline) const {
    labelBaseline = textBaseline = -1;
    // A run is recognised by its first glyph alone, and the last match wins. Test texts must
    // therefore start no other run with "1" or "x".
    for (const TOp& op : OpsOf(TKind::GlyphRun)) {
      if (op.Glyphs.front() == '1') labelBaseline = op.Points[0].Y;
      if (op.Glyphs.front() == 'x') textBaseline = op.Points[0].Y;
    }
  }

  TRecordingCanvas Canvas;
  TPaintContext Context;
};

// Painted at (10, 20): the baseline is 20 + 12 = 32, and the glyphs stand 8 pixels apart at 10, 18
// and 26.
TEST_F(LinePainterTest, PlainTextIsOneRunAtTheMeasuredPositionsOnTheBaseline) {
  TLine& line = Format(Stream().Text("abc").ParMark());
  Paint(line, 10, 20);
  const std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
  ASSERT_EQ(runs.size(), 1u);  // the paragraph mark draws nothing outside the special-symbols mode
  EXPECT_EQ(runs[0].Glyphs, (std::vector<uint32_t>{'a', 'b', 'c'}));
  // Baseline at the line's top plus the ascent.
  EXPECT_EQ(runs[0].Points, (std::vector<TPoint>{{10, 32}, {18, 32}, {26, 32}}));
  EXPECT_EQ(runs[0].Color, Context.AutoText);
  // Ascent 12 plus descent 3.
  EXPECT_EQ(runs[0].FontHeight, 15);
}

TEST_F(LinePainterTest, SmallCapitalsArePaintedAsPiecesOfEqualCase) {
  TLine& line = Format(Stream().Rec(csSmallCaps, 1).Text("aBc").ParMark());
  Paint(line);
  const std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
  ASSERT_EQ(runs.size(), 3u);
  // Upper-cased a and c in the reduced font (80 %: em 13, height 12), B in the full font.
  const struct {
    uint32_t glyph;
    int32_t height;
  } expected[] = {{'A', 12}, {'B', 15}, {'C', 12}};
  // Each piece holds one character here, so i serves both as the run's index and as the
  // character's index for the measured position.
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(runs[i].Glyphs, std::vector<uint32_t>{expected[i].glyph}) << i;
    EXPECT_EQ(runs[i].FontHeight, expected[i].height) << i;
    EXPECT_EQ(runs[i].Points[0].X, LineCharViewX(line, static_cast<int32_t>(i), 100)) << i;
    EXPECT_EQ(runs[i].Points[0].Y, runs[0].Points[0].Y) << i;  // one baseline
  }
}

// Unlike small capitals, all three letters keep the same font, so nothing splits the run.
TEST_F(LinePainterTest, AllCapitalsUpperCaseTheRunInOnePiece) {
  TLine& line = Format(Stream().Rec(csAllCaps, 1).Text("aBc").ParMark());
  Paint(line);
  const std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].Glyphs, (std::vector<uint32_t>{'A', 'B', 'C'}));
}

class HyphenPaintTest : public LinePainterTest {
protected:
  void SetUp() override {
    LinePainterTest::SetUp();
    Doc.Hyphenation.AutoHyphenation = true;
    // Allows breaks after 2 and 6 letters: hy-phen-ation.
    Hyph.Words["hyphenation"] = {2, 6};
  }
};

// Ten characters fit on the line. "aaa hyphen" and a hyphen would take 11, so the break falls at
// the earlier place, where "aaa hy" and the hyphen take 7.
TEST_F(HyphenPaintTest, ATrailingHyphenEndsAtTheLinesLastPosition) {
  TLine& line = Format(Stream().Text("aaa hyphenation").ParMark(), 10);
  ASSERT_TRUE(line.Hyphenated);
  Paint(line, 100, 0);
  const std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
  // The hyphen comes as a run of its own after the text, which is why the last run is taken for
  // it.
  ASSERT_GE(runs.size(), 2u);
  const TOp& hyphen = runs.back();
  EXPECT_EQ(hyphen.Glyphs, std::vector<uint32_t>{'-'});
  // The hyphen's 8 pixels end where the line ends: "aaa hy" and the hyphen are 7 characters.
  EXPECT_EQ(hyphen.Points[0].X + 8, 100 + LineCharViewX(line, line.CharCount, 100));
  // Six characters of 8 pixels stand before it: 100 + 48 = 148, and the hyphen ends at 156.
  EXPECT_EQ(hyphen.Points[0].X, 100 + 6 * 8);
}

// The line is painted at y 100, so it ends at 100 + height. An update rectangle that starts 4
// pixels below this end still makes it paint, one that starts 5 pixels below does not.
TEST_F(LinePainterTest, ALineOutsideTheUpdateRegionPaintsNothing) {
  TLine& line = Format(Stream().Rec(csUnderline, usSingle).Text("abc").ParMark());
  const int32_t height = line.ViewHeight();
  struct Case {
    const char* name;
    TRect update;
    bool paints;
  };
  const Case cases[] = {
      {"far below", {0, 500, 400, 600}, false},
      {"just beyond the five-pixel margin", {0, 100 + height + 5, 400, 600}, false},
      {"within the margin below", {0, 100 + height + 4, 400, 600}, true},
      {"over the line", {0, 100, 10, 101}, true},
  };
  for (const Case& c : cases) {
    Canvas.ClearOps();
    // Context keeps only the region's address, so the region has to live through both paints of
    // the case.
    TRegion region(c.update);
    Context.UpdateRegion = &region;
    Paint(line, 0, 100);
    EXPECT_EQ(!Canvas.Ops().empty(), c.paints) << c.name;
    // Printing ignores the update region.
    Canvas.ClearOps();
    // The region stays set on purpose: the line must be painted in all four cases although two of
    // the rectangles miss it.
    Context.Printing = true;
    Paint(line, 0, 100);
    EXPECT_FALSE(Canvas.Ops().empty()) << c.name;
    // Put back so that the next case starts as a screen paint again.
    Context.Printing = false;
  }
}

// The document x of every pixel the underline covers.
std::set<int32_t> DocumentColumns(const std::vector<TOp>& fills, int32_t scrollX) {
  // Right is exclusive. Collecting single columns in a set makes the comparison independent of how
  // the underline is cut into pieces: a column at view x 3 with a scroll of 1 counts as document
  // column 4, the same as view x 4 without a scroll.
  std::set<int32_t> columns;
  for (const TOp& op : fills)
    for (int32_t x = op.Rect.Left; x < op.Rect.Right; ++x) columns.insert(x + scrollX);
  return columns;
}

TEST_F(LinePainterTest, DottedUnderlineKeepsItsPhaseWhenTheViewScrollsByOnePixel) {
  TLine& line = Format(Stream().Rec(csUnderline, usDotted).Text("abcdefgh").ParMark());
  Context.ScrollX = 0;
  Paint(line, 0, 0);
  const std::vector<TOp> before = OpsOf(TKind::FillRect);
  ASSERT_GT(before.size(), 3u);
  // The dots alternate with gaps of their own length: T = max(2, 4 % of 12) = 2.
  EXPECT_EQ(before[0].Rect.Width(), 2);
  // Dot and gap together make a period of 4 pixels.
  EXPECT_EQ(before[1].Rect.Left - before[0].Rect.Left, 4);
  Canvas.ClearOps();
  // One pixel further right in the document: everything moves one pixel left in the view.
  Context.ScrollX = 1;
  // The line's x and ScrollX have to change together. Moving the line by -1 while the scroll
  // position grows by 1 leaves each document position where it was.
  Paint(line, -1, 0);
  const std::vector<TOp> after = OpsOf(TKind::FillRect);
  // Columns are compared instead of rectangles because the piece at either end may be cut
  // differently once the phase has moved against the view.
  std::set<int32_t> a = DocumentColumns(before, 0), b = DocumentColumns(after, 1);
  EXPECT_EQ(a, b);
  // Every piece stays inside the underlined characters.
  for (const TOp& op : after) {
    EXPECT_GE(op.Rect.Left, -1);
    // Eight characters of 8 pixels, painted from -1, end at 63.
    EXPECT_LE(op.Rect.Right, -1 + 8 * 8);
  }
}

TEST_F(LinePainterTest, WavyUnderlinesStayOnTheirDocumentPositionsWhileScrolling) {
  // The wave painted after a scroll continues the one painted before: every corner lies on the
  // same document point.
  const auto documentPath = [](const std::vector<TOp>& lines, int32_t scrollX) {
    // The points stay grouped by polyline and in order, so the comparison also fails when a wave
    // is split differently or has another number of corners.
    std::vector<std::vector<TPoint>> paths;
    for (const TOp& op : lines) {
      std::vector<TPoint> path = op.Points;
      for (TPoint& p : path) p.X += scrollX;
      paths.push_back(path);
    }
    return paths;
  };
  for (const int32_t style : {usWave, usHeavyWave, usDoubleWave}) {
    for (const int32_t scroll : {1, 2, 5}) {
      TLine& line = Format(Stream().Rec(csSize, 48).Rec(csUnderline, style).Text("abcdefgh").ParMark());
      Canvas.ClearOps();
      Context.ScrollX = 0;
      Paint(line, 0, 0);
      const auto before = documentPath(OpsOf(TKind::Polyline), 0);
      // Without this check two paints that draw no wave at all would count as equal.
      ASSERT_FALSE(before.empty()) << style;
      Canvas.ClearOps();
      Context.ScrollX = scroll;
      // The line goes left by as much as the view scrolls right; documentPath adds the same amount
      // back to each point.
      Paint(line, -scroll, 0);
      EXPECT_EQ(documentPath(OpsOf(TKind::Polyline), scroll), before) << style << " scrolled by " << scroll;
    }
  }
}

// For the single underline, 12 % of 12 is 1.44, which puts its top one pixel below the baseline at
// 13; the thickness of 7 % is under a pixel and is raised to 1, giving 13 to 14. The thick one has
// max(2, 1.44) = 2 pixels, giving 13 to 15. Bars under neighbouring characters are expected as one
// rectangle, 24 pixels for three characters.
TEST_F(LinePainterTest, UnderlineStylesTable) {
  // At 12 points the ascent A is 12; the baseline is at 12.
  struct Case {
    int32_t style;
    std::vector<TRect> bars;
  };
  const Case cases[] = {
      {usSingle, {{0, 13, 24, 14}}},                  // 12 % A down, 7 % A thick (at least 1)
      {usThick, {{0, 13, 24, 15}}},                   // 7 % A down, max(2, 12 % A)
      {usDouble, {{0, 13, 24, 14}, {0, 15, 24, 16}}},  // second bar max(2, 15.5 % A) lower
      {usWords, {{0, 13, 8, 14}, {16, 13, 24, 14}}},  // "a c": the space is left out
  };
  for (const Case& c : cases) {
    Canvas.ClearOps();
    // Only the words style needs a space in the text, to show the gap from 8 to 16.
    TLine& line = Format(Stream().Rec(csUnderline, c.style).Text(c.style == usWords ? "a c" : "abc").ParMark());
    Paint(line);
    std::vector<TRect> bars;
    for (const TOp& op : OpsOf(TKind::FillRect)) bars.push_back(op.Rect);
    EXPECT_EQ(bars, c.bars) << c.style;
  }
}

TEST_F(LinePainterTest, DoubleWaveDrawsTwoWavesTheSecondLower) {
  TLine& line = Format(Stream().Rec(csUnderline, usDoubleWave).Text("abcd").ParMark());
  Paint(line);
  const std::vector<TOp> waves = OpsOf(TKind::Polyline);
  ASSERT_EQ(waves.size(), 2u);
  // The highest point of a wave; the distance between the two highest points is how much lower the
  // second wave lies.
  auto minY = [](const TOp& op) {
    int32_t y = INT32_MAX;
    for (const TPoint& p : op.Points) y = std::min(y, p.Y);
    return y;
  };
  // 10 % of 12 is only 1.2, so the minimum of 2 decides.
  EXPECT_EQ(minY(waves[1]) - minY(waves[0]), 2);  // max(2, 10 % A)
}

TEST_F(LinePainterTest, BarTabsAreInvertedOnScreenAndSolidOnPaper) {
  TTabTable table;
  table.AddTab(PackTabStop(720, tkBar, tlNone));
  table.Sort();
  TParFormat format = DefaultParFormat;
  // The paragraph format does not hold the tabs themselves but what the tab manager returns for
  // the finished table, so the table is filled and sorted first.
  format[psTabs] = TabManager->FindOrAdd(table);
  TPar& par = MakePar(Stream().Text("abc").ParMark());
  par.Format = format;
  FormatLines(par, CharsWide(40));
  TLine& line = *par.Lines[0];
  Paint(line, 5, 0);
  std::vector<TOp> fills = OpsOf(TKind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Op, TRasterOp::Not);
  // 720 twips = 48 pixels from the content's left edge; 20 twips give at least one pixel.
  EXPECT_EQ(fills[0].Rect, (TRect{53, 0, 54, line.ViewHeight()}));

  Canvas.ClearOps();
  // The paper case changes the canvas's ability and the Printing flag together; the solid bar in
  // the automatic text colour is expected for the two combined.
  Canvas.SetSupportsRasterOps(false);
  Context.Printing = true;
  Paint(line, 5, 0);
  fills = OpsOf(TKind::FillRect);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(fills[0].Op, TRasterOp::Copy);
  EXPECT_EQ(fills[0].Color, Context.AutoText);
}

// The integer divisions matter. Superscript: 8 * 100 / 65 = 12, so the baseline is 12 - 12 + 8 =
// 8. Subscript: 2 * 100 / 65 = 3, so it is 12 + 3 - 10 + 8 = 13. Normal text stays at 12.
TEST_F(LinePainterTest, SuperscriptAndSubscriptTextTops) {
  // The reduced font (65 %: em 10, ascent 8, descent 2) meets the full font's top or bottom.
  struct Case {
    int32_t vertPos;
    int32_t baseline;
  };
  const Case cases[] = {
      {0, 12},
      {1, 12 - 8 * 100 / 65 + 8},      // text top at 12 - 12 = 0
      {2, 12 + 2 * 100 / 65 - 10 + 8},  // the reduced bottom at the full descent below
  };
  for (const Case& c : cases) {
    Canvas.ClearOps();
    TLine& line = Format(Stream().Rec(csVertPos, c.vertPos).Text("x").ParMark());
    Paint(line);
    const std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].Points[0].Y, c.baseline) << c.vertPos;
  }
}

TEST_F(LinePainterTest, SelectedCharactersGoToTheSelectionRegion) {
  testsupport::TScriptedLinePaintHost host;
  // The end is exclusive: characters 1 and 2 are selected, which is 10 + 8 = 18 to 10 + 24 = 34 in
  // the view.
  host.Selection = {{1, 3}};
  TLine& line = Format(Stream().Text("abcd").ParMark());
  TRegion selection;
  Context.Host = &host;
  // The painter reports the selection through this pointer, so the region is an output of Paint
  // and must outlive it.
  Context.SelectionRegion = &selection;
  Paint(line, 10, 20);
  EXPECT_TRUE(selection.SameAs(TRegion({18, 20, 34, 20 + line.ViewHeight()})));
  // The text keeps its own colours: the selection is not drawn with it.
  for (const TOp& op : Canvas.Ops()) EXPECT_NE(op.Kind, TKind::FillRect);
  // Not when printing.
  selection.Clear();
  // The host still reports the same selection and the region has just been emptied, so its staying
  // empty shows that printing skips the step.
  Context.Printing = true;
  Paint(line, 10, 20);
  EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(LinePainterTest, SpellingMarksAreAZigZagAnchoredToTheDocument) {
  testsupport::TScriptedLinePaintHost host;
  // The end is exclusive here too: only the "a" is marked, which gives the 8 pixels expected
  // below. The third value is the mark's colour.
  host.Misspelt = {{0, 1, 0xFF}};
  TLine& line = Format(Stream().Text("ab").ParMark());
  Context.Host = &host;
  // Only the scroll position changes, while the line stays at view x 0. The zig-zag therefore
  // starts in phase 3 instead of 0: offset 0 at x 0, then -1, 0 and +1 at x 1, 2 and 3.
  Context.ScrollX = 3;
  Paint(line);
  const std::vector<TPoint> pixels = Canvas.PixelsSet();
  ASSERT_EQ(pixels.size(), 8u);
  // Phase p = (x + scroll x) mod 4 gives -1, 0, +1, 0 around baseline + 2.
  const int32_t expected[] = {14, 13, 14, 15, 14, 13, 14, 15};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(pixels[i].X, static_cast<int32_t>(i));
    EXPECT_EQ(pixels[i].Y, expected[i]) << i;
  }
}

TEST_F(LinePainterTest, SpecialCharactersOutsideTheMarksModeAndMarksInIt) {
  TLine& line = Format(Stream().Text("a").Special(ccNonBreakingHyphen).Text("b").ParMark());
  Paint(line);
  std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
  // The hyphen is painted apart from the letters on either side of it, so the text comes in three
  // runs.
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].Glyphs, std::vector<uint32_t>{'-'});
  // With the marks shown the paragraph mark shows as its glyph in "Special Symbol".
  Canvas.ClearOps();
  Context.SpecialSymbols = true;
  Context.SchemeSpecialSymbol = true;
  Paint(line);
  runs = OpsOf(TKind::GlyphRun);
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().Glyphs, std::vector<uint32_t>{0xB6});
  EXPECT_EQ(runs.back().Color, Context.SpecialSymbol);
  // Never on paper.
  Canvas.ClearOps();
  // SpecialSymbols is still on from the step before, so this shows that printing overrides the
  // marks mode.
  Context.Printing = true;
  Paint(line);
  for (const TOp& op : OpsOf(TKind::GlyphRun)) EXPECT_NE(op.Glyphs, std::vector<uint32_t>{0xB6});
}

// The special character is the second one on the line and starts at x 8, behind the "a". Each kind
// is painted with the marks off and on, and the glyphs found at that place are compared.
TEST_F(LinePainterTest, MarksShowTheirDisplayGlyphs) {
  struct Case {
    uint8_t kind;
    // Zero stands for no glyph at all, as for the paragraph mark with the marks off.
    uint32_t plain;  // outside the marks mode
    uint32_t mark;
  };
  const Case cases[] = {
      {ccNonBreakingSpace, ' ', 0xB0}, {ccNonBreakingHyphen, '-', 0x96}, {ccEmDash, 0x97, 0x97},
      {ccEnDash, 0x96, 0x96},          {ccParMark, 0, 0xB6},
  };
  for (const Case& c : cases) {
    Stream body;
    body.Text("a").Special(c.kind);
    // When the tested character is the paragraph mark itself, the stream already ends with one and
    // must not get a second.
    if (c.kind != ccParMark) body.ParMark();
    TLine& line = Format(body);
    for (const bool marks : {false, true}) {
      Canvas.ClearOps();
      Context.SpecialSymbols = marks;
      Context.SpecialSymbolTypes = sstParagraphMarks;
      Paint(line);
      // Gathers the glyphs of runs that begin exactly at x 8. A special character painted in one
      // run with the "a" would begin at 0 and be missed, so the test also requires a separate run.
      std::vector<uint32_t> at1;
      for (const TOp& op : OpsOf(TKind::GlyphRun))
        if (op.Points[0].X == 8) at1.insert(at1.end(), op.Glyphs.begin(), op.Glyphs.end());
      const uint32_t expected = marks ? c.mark : c.plain;
      EXPECT_EQ(at1, expected ? std::vector<uint32_t>{expected} : std::vector<uint32_t>{})
          << int(c.kind) << (marks ? " as a mark" : " plain");
    }
  }
}

// The colour manager of one test, with a scheme of its own.
class SchemeScope {
public:
  // Builds the manager from the scope's own copy of the scheme, not from the argument, and notes
  // the current global pointer before the body replaces it.
  explicit SchemeScope(const TColorScheme& scheme) : FScheme(scheme), FManager(FScheme), FSaved(ColorManager) {
    ColorManager = &FManager;
  }
  // Runs at the end of the test, also when a failed ASSERT returns early. The old pointer is back
  // before FManager is destroyed, since members go only after the destructor's body.
  ~SchemeScope() { ColorManager = FSaved; }
  TColorManager& Manager() { return FManager; }

private:
  // Must stay declared before FManager: members are initialised in the order of declaration, and
  // the manager is constructed from this one.
  TColorScheme FScheme;
  TColorManager FManager;
  TColorManager* FSaved;
};

TEST_F(LinePainterTest, TheSpecialSymbolColourIsTheSchemesOnlyWhenTheScreenSchemeSetsIt) {
  constexpr TColor kGreen = RgbColor(0, 128, 0);
  struct Case {
    const char* name;
    bool defined;
    bool printing;  // the built-in palette is active
    bool expected;
  };
  const Case cases[] = {
      {"set by the scheme", true, false, true},
      {"left to its fallback", false, false, false},
      {"while the built-in palette paints", true, true, false},
  };
  for (const Case& c : cases) {
    TColorScheme scheme;
    if (c.defined) scheme.Colors[ceSpecialSymbol] = static_cast<int32_t>(kGreen);
    SchemeScope scope(scheme);
    // Has to come before the context loads its colours, because loading takes over what is active
    // at that moment.
    if (c.printing) scope.Manager().UseDefaultPalette();
    // A new context for each case instead of the fixture's, so that no flag or colour loaded in an
    // earlier case remains.
    TPaintContext context;
    context.LoadActiveColorsAndOptions();
    EXPECT_EQ(context.SchemeSpecialSymbol, c.expected) << c.name;
    // Without a colour from the scheme only the flag is checked; which colour the fallback gives
    // is left open.
    if (c.expected) {
      EXPECT_EQ(context.SpecialSymbol, kGreen) << c.name;
    }
  }
}

TEST_F(LinePainterTest, ASpaceInTheSchemesSymbolColourKeepsTheTextsUnderlineAndStrike) {
  TColorScheme scheme;
  scheme.Colors[ceSpecialSymbol] = static_cast<int32_t>(RgbColor(0, 128, 0));
  SchemeScope scope(scheme);
  // The scope has to be in place by now: the symbol colour and the flag that lets it apply are
  // both loaded from the active manager.
  Context.LoadActiveColorsAndOptions();
  ASSERT_TRUE(Context.SchemeSpecialSymbol);
  TLine& line = Format(Stream().Rec(csUnderline, usSingle).Rec(csStrike, 1).Text("a b").ParMark());
  Paint(line);
  const std::vector<TOp> runs = OpsOf(TKind::GlyphRun);
  // The space has a colour of its own, so it splits the text into "a", the space and "b".
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].Glyphs, std::vector<uint32_t>{' '});
  EXPECT_EQ(runs[1].Color, Context.SpecialSymbol);
  EXPECT_EQ(runs[0].Color, Context.AutoText);
  EXPECT_EQ(runs[2].Color, Context.AutoText);
  // The strike goes through the space and the underline runs on under it as one bar, both in
  // the text colour.
  std::set<int32_t> struck;
  std::vector<TRect> underlines;
  for (const TOp& op : OpsOf(TKind::FillRect)) {
    EXPECT_EQ(op.Color, Context.AutoText);
    // The baseline is at 12 and the underline starts at 13, so a bar that starts above 12 belongs
    // to the strike.
    if (op.Rect.Top < 12) {
      for (int32_t x = op.Rect.Left; x < op.Rect.Right; ++x) struck.insert(x);
    } else {
      underlines.push_back(op.Rect);
    }
  }
  // Three characters of 8 pixels with no column left out. The strike may come in several pieces,
  // as only the covered columns are counted, whereas the underline must be one rectangle.
  EXPECT_EQ(struck.size(), 24u);
  EXPECT_EQ(underlines, (std::vector<TRect>{{0, 13, 24, 14}}));
}

// Two more faces: "Other" stands for the first style's font, "Sym" is a symbol font.
class LinePainterFontsTest : public LinePainterTest {
protected:
  void SetUpFonts() override {
    Fonts.AddFace("Other");
    // The symbol charset is what sets this face apart: a space in it is expected in "Other", while
    // the letters beside it stay in "Sym".
    Fonts.AddFace("Sym").Charset = kSymbolCharset;
  }
};

TEST_F(LinePainterFontsTest, SpacesAndMarksTheFontCannotShowAreDrawnInTheFirstStylesFont) {
  testsupport::TScriptedLinePaintHost host;
  // The host's font is the replacement the painter falls back on, so the cases where the line's
  // own font cannot serve expect "Other".
  host.Font = FontManager->GetFontIndex("Other", static_cast<int32_t>(kUndefined), false);
  const int32_t sym = FontManager->GetFontIndex("Sym", static_cast<int32_t>(kUndefined), false);
  Context.Host = &host;
  struct Case {
    const char* name;
    int32_t font;
    Stream body;
    bool marks;
    uint32_t glyph;
    const char* face;
  };
  const Case cases[] = {
      {"a space in a symbol font", sym, Stream().Text("a b"), false, ' ', "Other"},
      {"a paragraph mark the font covers", FixedFont, Stream(), true, 0xB6, "Fixed"},
      {"an em dash mark the font lacks", FixedFont, Stream().Special(ccEmDash), true, 0x97, "Other"},
      {"a non-breaking hyphen's mark the font lacks", FixedFont, Stream().Special(ccNonBreakingHyphen), true, 0x96,
       "Other"},
  };
  for (const Case& c : cases) {
    Stream body;
    // The font record comes first, so it holds for the case's characters and for the paragraph
    // mark after them.
    body.Rec(csFont, c.font).Raw(c.body.Bytes()).ParMark();
    TLine& line = Format(body);
    Canvas.ClearOps();
    Context.SpecialSymbols = c.marks;
    Context.SpecialSymbolTypes = sstParagraphMarks;
    Paint(line);
    bool found = false;
    for (const TOp& op : OpsOf(TKind::GlyphRun)) {
      // Only a run made of this one glyph counts, so a replaced character has to be painted apart
      // from its neighbours.
      if (op.Glyphs != std::vector<uint32_t>{c.glyph}) continue;
      found = true;
      EXPECT_EQ(op.FaceName, c.face) << c.name;
    }
    // Needed because the face is checked only on a match; without it a glyph that was never
    // painted would pass.
    EXPECT_TRUE(found) << c.name;
    // The text around keeps its own font.
    for (const TOp& op : OpsOf(TKind::GlyphRun))
      if (op.Glyphs == std::vector<uint32_t>{'a'}) {
        // Takes effect in the first case only, as the other streams contain no "a".
        EXPECT_EQ(op.FaceName, c.font == sym ? "Sym" : "Fixed") << c.name;
      }
  }
}

// The field's instruction names "Other". That font is expected for the character inside the field
// even where a font record stands before it, while the text after the field follows the records:
// "Sym" after such a record, "Fixed" otherwise.
TEST_F(LinePainterFontsTest, ASymbolFieldsFontHoldsForItsOneCharacter) {
  docfakes::ScopedField symbol(rtField, fkSymbol);
  symbol.Field.Text = "SYMBOL 65 \\f \"Other\"";
  const int32_t sym = FontManager->GetFontIndex("Sym", static_cast<int32_t>(kUndefined), false);
  struct Case {
    const char* name;
    Stream inside;  // between the field's start and its end
    const char* x;  // the face of "x", "" when there is none
    const char* y;  // the face of the text after the field
  };
  const Case cases[] = {
      {"the character alone", Stream().Text("x"), "Other", "Fixed"},
      {"an attribute before the character", Stream().Rec(csColor, RgbColor(255, 0, 0)).Text("x"), "Other", "Fixed"},
      {"a font record before the character", Stream().Rec(csFont, sym).Text("x"), "Other", "Sym"},
      {"no character", Stream(), "", "Fixed"},
  };
  for (const Case& c : cases) {
    // The letters around the field show that its font neither reaches back to "a" nor runs on to
    // "y".
    TLine& line = Format(Stream().Text("a").Rec(rcRangeStart, symbol.H()).Raw(c.inside.Bytes())
                             .Rec(rcRangeEnd, symbol.H()).Text("y").ParMark());
    Canvas.ClearOps();
    Paint(line);
    std::string x, y, a;
    for (const TOp& op : OpsOf(TKind::GlyphRun)) {
      // Each letter is looked for as a run of its own, so the field's limits must split the text
      // even in the last case, where "a" and "y" have the same font and nothing stands between
      // them.
      if (op.Glyphs == std::vector<uint32_t>{'x'}) x = op.FaceName;
      if (op.Glyphs == std::vector<uint32_t>{'y'}) y = op.FaceName;
      if (op.Glyphs == std::vector<uint32_t>{'a'}) a = op.FaceName;
    }
    EXPECT_EQ(a, "Fixed") << c.name;
    EXPECT_EQ(x, c.x) << c.name;
    EXPECT_EQ(y, c.y) << c.name;
  }
}

TEST_F(LinePainterTest, ANoteMarkInSymbolNumberingSharesItsCellOutOneUnitAtATime) {
  testsupport::TScriptedLinePaintHost host;
  docfakes::ScopedField reference(rtNoteRef);
  reference.Field.Mark = "**";
  // Expanded by 60 twips, the cell is 20 pixels for two 8-pixel asterisks.
  TLine& line = Format(Stream().Text("a").Rec(csSpacing, 60).Rec(rcRangeStart, reference.H()).Special(ccNoteRef)
                           .Rec(rcRangeEnd, reference.H()).Rec(csSpacing, 0).ParMark());
  // Two asterisks take 16 pixels and 60 twips add 4. The positions expected below rest on this
  // width, so the test stops here if it differs.
  ASSERT_EQ(LineCharViewX(line, 2, 100) - LineCharViewX(line, 1, 100), 20);
  Context.Host = &host;
  struct Case {
    bool symbols;
    int32_t second;  // the second asterisk's x
  };
  // The cell starts at 8, behind the "a". With symbol numbering each asterisk gets half of the 20
  // pixels, so the second stands at 18. Otherwise it follows the first directly at 16, and the 4
  // extra pixels remain behind it.
  for (const Case c : {Case{true, 8 + 10}, Case{false, 8 + 8}}) {
    host.Symbols = c.symbols;
    Canvas.ClearOps();
    Paint(line);
    std::vector<int32_t> xs;
    for (const TOp& op : OpsOf(TKind::GlyphRun))
      if (op.Glyphs == std::vector<uint32_t>{'*'}) xs.push_back(op.Points[0].X);
    EXPECT_EQ(xs, (std::vector<int32_t>{8, c.second})) << c.symbols;
  }
}

// Each case gives the line other metrics than its label has, through larger text, a picture 64
// pixels high or another line spacing. The label must follow the line's baseline and not the one
// it got when it was formatted by itself.
TEST_F(LinePainterTest, AListLabelStandsOnItsLinesBaseline) {
  Doc.Objects[3] = TLayoutObject{480, 960, 100, 100, false, 0};
  struct Case {
    const char* name;
    Stream text;
    int32_t spacing, multiple;
  };
  const Case cases[] = {
      {"larger text", Stream().Rec(csSize, 48).Text("x"), 240, 1},
      {"a picture", Stream().Text("x").Rec(rcPicture, 3), 240, 1},
      {"exact spacing", Stream().Text("x"), -480, 0},
      {"reduced spacing", Stream().Text("x"), 180, 1},
  };
  for (const Case& c : cases) {
    TPar& par = MakePar(Stream().Raw(c.text.Bytes()).ParMark());
    par.Format.Set(psLineSpacing, c.spacing);
    par.Format.Set(psLineMultiple, c.multiple);
    // The label is attached before the paragraph is formatted, so that the line is laid out with
    // it; the ASSERT below confirms that the line carries it.
    TPar& labelPar = AttachLabel(par, Stream().Text("1."));
    FormatLines(par, CharsWide(40));
    TLine& line = *par.Lines[0];
    ASSERT_TRUE(line.HasListLabel()) << c.name;
    const TLine& labelLine = *labelPar.Lines[0];
    // Copies, because labelPar and labelLine are references and would show any change made during
    // the paint on both sides of the comparison.
    const TParFormat labelFormat = labelPar.Format;
    const int32_t labelTop = labelLine.Top, labelAscent = labelLine.Ascent;
    Canvas.ClearOps();
    Paint(line, 0, 30);
    int32_t labelBaseline = -1, textBaseline = -1;
    LabelAndTextBaselines(labelBaseline, textBaseline);
    // Also rules out -1 for a text that was not painted; without this check two missing runs would
    // have equal baselines.
    EXPECT_GT(textBaseline, 30) << c.name;
    EXPECT_EQ(labelBaseline, textBaseline) << c.name;
    // The label's own line and format are left alone.
    EXPECT_TRUE(labelPar.Format == labelFormat) << c.name;
    EXPECT_EQ(labelLine.Top, labelTop) << c.name;
    EXPECT_EQ(labelLine.Ascent, labelAscent) << c.name;
  }
}

// Fails on the first glyph run that starts with the character.
// A list paragraph that starts with a lone page break shows its label on its first line of
// text, which takes the paragraph's space before: the label stands on that line's baseline too.
TEST_F(LinePainterTest, AListLabelBehindALonePageBreakStandsOnItsLinesBaseline) {
  // The page break fills Lines[0] alone, so the text and the label are on Lines[1].
  TPar& par = MakePar(Stream().Special(ccPageBreak).Text("x").ParMark());
  TPar& labelPar = AttachLabel(par, Stream().Text("1."));
  FormatLines(par, CharsWide(40));
  par.SpaceBefore = 240;
  ASSERT_GE(par.LineCount(), 2);
  TLine& line = *par.Lines[1];
  ASSERT_TRUE(line.HasListLabel());
  // The space before is what could move the label off the baseline, so the test makes sure that
  // this line has some although it is not the paragraph's first.
  ASSERT_GT(line.SpaceBefore(), 0);
  Canvas.ClearOps();
  Paint(line, 0, 30);
  int32_t labelBaseline = -1, textBaseline = -1;
  LabelAndTextBaselines(labelBaseline, textBaseline);
  EXPECT_GT(textBaseline, 30);
  EXPECT_EQ(labelBaseline, textBaseline);
  // The space belongs to the text's line only; the label's own line must still report none after
  // the paint.
  EXPECT_EQ(labelPar.Lines[0]->SpaceBefore(), 0);
}

// Painting a label changes nothing of its line or paragraph, also when the paint fails.
TEST_F(LinePainterTest, AListLabelKeepsItsOwnPlaceAndFormatWhenItsPaintFails) {
  TPar& par = MakePar(Stream().Rec(csSize, 48).Text("x").ParMark());
  par.Format.Set(psKeepNext, 1);  // a format the label's own differs from
  TPar& labelPar = AttachLabel(par, Stream().Text("1."));
  FormatLines(par, CharsWide(40));
  TLine& line = *par.Lines[0];
  ASSERT_TRUE(line.HasListLabel());
  // A place the label's line does not have by itself, so a value left behind from the text's line
  // would show up in the comparison of Top.
  line.Top = 75;
  const TLine& labelLine = *labelPar.Lines[0];
  const TParFormat labelFormat = labelPar.Format;
  const int32_t labelTop = labelLine.Top, labelHeight = labelLine.Height, labelAscent = labelLine.Ascent;
  ASSERT_NE(labelAscent, line.Ascent);  // the line's metrics, which the label is painted with, differ
  testsupport::TFailingCanvas failing('1');
  // The fixture's Paint would put the recording canvas back, so the canvas and the zoom are set
  // here and PaintLine is called directly.
  Context.Canvas = &failing;
  Context.Zoom = Doc.Zoom;
  // The failure comes at the label's run, the one starting with "1", while the label is being
  // painted. Its format and metrics therefore have to be right again after the exception has left
  // PaintLine.
  EXPECT_THROW(PaintLine(line, Context, {0, 0, 400, 30}), std::runtime_error);
  EXPECT_TRUE(labelPar.Format == labelFormat);
  EXPECT_EQ(labelLine.Top, labelTop);
  EXPECT_EQ(labelLine.Height, labelHeight);
  EXPECT_EQ(labelLine.Ascent, labelAscent);
}

TEST_F(LinePainterTest, TheKeepSquareStandsLeftOfAListLabelThatHangsLeft) {
  Context.SpecialSymbols = true;
  // The side of the square: 60 twips are 4 pixels at 15 twips to a pixel, and it is at least 1.
  const int32_t d = std::max(1, Doc.TwipsToDev(60));
  struct Case {
    const char* name;
    const char* label;  // nullptr: no label
    int32_t left, first;  // indents, twips
  };
  const Case cases[] = {
      {"no label", nullptr, 0, 0},
      {"a label inside the indent", "1.", 1440, -360},
      {"a label hanging into the margin", "1.", 0, -720},
  };
  for (const Case& c : cases) {
    TPar& par = MakePar(Stream().Text("x").ParMark());
    // Keeping with the next paragraph, together with the marks mode, is what makes the square
    // appear.
    par.Format.Set(psKeepNext, 1);
    par.Format.Set(psLeftIndent, c.left);
    par.Format.Set(psFirstIndent, c.first);
    if (c.label) AttachLabel(par, Stream().Text(c.label));
    FormatLines(par, CharsWide(40));
    TLine& line = *par.Lines[0];
    // Where the leftmost thing on the line starts, relative to the box content.
    int32_t start = LineCharViewX(line, 0, Context.Zoom);
    if (c.label) {
      TLine& labelLine = *par.ListLabel()->Lines[0];
      // The label stands before the text, so its width is taken off the text's start to find the
      // label's left edge.
      start -= LineCharViewX(labelLine, labelLine.CharCount, Context.Zoom) - LineCharViewX(labelLine, 0, Context.Zoom);
    }
    Canvas.ClearOps();
    Context.Canvas = &Canvas;
    Context.Zoom = Doc.Zoom;
    // Wide enough to keep the lower limit out of play. With no inset, 2 * d to the left of the
    // content would be negative, and the limit would hide where the square wants to stand.
    const int32_t inset = 200;
    PaintLine(line, Context, {10, inset, 400, 0});
    const TOp* square = nullptr;
    for (const TOp& op : Canvas.Ops())
      if (op.Kind == TKind::FillRect && op.Color == Context.SpecialSymbol && op.Rect.Width() == d && op.Rect.Height() == d)
        square = &op;
    // The square is known only by its colour and size, and the pointer is used in the next check,
    // so the test must stop when nothing matched.
    ASSERT_NE(square, nullptr) << c.name;
    // With d = 4 and a start at or right of the content's edge, the square is at 10 + max(2, 0 +
    // 200 - 8) = 202. A start of -48 would move it to 10 + 144 = 154.
    EXPECT_EQ(square->Rect.Left, 10 + std::max(std::max(2, d / 3), std::min(0, start) + inset - 2 * d)) << c.name;
    if (std::string(c.name) == "a label hanging into the margin") {
      // Makes sure that this case really hangs to the left; otherwise it would only repeat the
      // result of the other two.
      EXPECT_LT(start, 0);
    }
  }
}

TEST_F(LinePainterTest, HighlightIsAdaptedPerRunAndStartsAtTheTextUnderATallExactHeight) {
  constexpr TColor kYellow = RgbColor(255, 255, 0);
  constexpr TColor kRed = RgbColor(255, 0, 0);
  // On a dark page the highlight under text of automatic colour is adapted, under red it is not.
  Context.PageBackground = 0x000000;
  const TColor adapted = AdjustColorToBackgroundIn(Context, kYellow, kAutoColor);
  // If the adapted colour were yellow too, the order of colours checked below could not tell the
  // runs apart.
  ASSERT_NE(adapted, kYellow);
  struct Case {
    const char* name;
    int32_t spacing, multiple;
    bool atText;  // the fill starts at the line's text top instead of its top
  };
  const Case cases[] = {
      {"single spacing", 240, 1, false},
      {"an exact height the text fills", -240, 0, false},
      {"a tall exact height", -960, 0, true},
  };
  for (const Case& c : cases) {
    // Automatic colour for "ab", red for "cd" and automatic again for "e", all under one
    // highlight. The changes of text colour cut the fill at 16 and 32; it ends at 40, so the
    // paragraph mark gets none.
    TPar& par = MakePar(Stream().Rec(csHighlight, static_cast<int32_t>(kYellow)).Text("ab").Rec(csColor, static_cast<int32_t>(kRed))
                            .Text("cd").Rec(csColor, static_cast<int32_t>(kAutoColor)).Text("e").ParMark());
    par.Format.Set(psLineSpacing, c.spacing);
    par.Format.Set(psLineMultiple, c.multiple);
    FormatLines(par, CharsWide(40));
    TLine& line = *par.Lines[0];
    Canvas.ClearOps();
    Paint(line, 0, 0);
    std::vector<TOp> fills;
    for (const TOp& op : OpsOf(TKind::FillRect))
      if (op.Color == adapted || op.Color == kYellow) fills.push_back(op);
    ASSERT_EQ(fills.size(), 3u) << c.name;
    const TColor colors[] = {adapted, kYellow, adapted};
    const int32_t edges[] = {0, 16, 32, 40};
    const int32_t bottom = std::min(line.Height, line.ViewHeight());
    // 48 points: the baseline at 80 % of 64 pixels, the line's ascent above it.
    const int32_t top = c.atText ? 51 - line.Ascent : 0;
    if (c.atText) {
      EXPECT_GT(top, 30);
    }
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(fills[i].Color, colors[i]) << c.name << " " << i;
      EXPECT_EQ(fills[i].Rect, (TRect{edges[i], top, edges[i + 1], bottom})) << c.name << " " << i;
    }
  }
}

TEST_F(LinePainterTest, BookmarkBracketsTakeTheTextColourUnlessTheSchemeSetsTheSymbolColour) {
  constexpr TColor kRed = RgbColor(255, 0, 0);
  testsupport::TScriptedLinePaintHost host;
  docfakes::ScopedField bookmark(rtBookmark);
  // The red set for "x" stays in force through the bookmark, so red is the text colour its
  // brackets take.
  TLine& line = Format(Stream().Rec(csColor, static_cast<int32_t>(kRed)).Text("x").Rec(rcRangeStart, bookmark.H()).Text("ab")
                           .Rec(rcRangeEnd, bookmark.H()).ParMark());
  Context.Host = &host;
  Context.SpecialSymbols = true;
  Context.SpecialSymbolTypes = sstBookmarks;
  struct Case {
    const char* name;
    bool scheme, inactive;
    TColor expected;
  };
  const Case cases[] = {
      {"the scheme sets the symbol colour", true, false, Context.SpecialSymbol},
      {"the scheme leaves it", false, false, AdjustColorToBackgroundIn(Context, kRed, kAutoColor)},
      {"an inactive paragraph", true, true, RgbColor(192, 192, 192)},
  };
  for (const Case& c : cases) {
    // The flag is on in the first and the last case. The grey of the last one therefore shows that
    // an inactive paragraph outranks the scheme's colour.
    Context.SchemeSpecialSymbol = c.scheme;
    host.Inactive = c.inactive;
    Canvas.ClearOps();
    Paint(line);
    const std::vector<TOp> strokes = OpsOf(TKind::FillRect);
    // The line has no highlight, underline or strike, so the fills found are the brackets'
    // strokes: two brackets of three.
    ASSERT_EQ(strokes.size(), 6u) << c.name;  // three strokes for each bracket
    for (const TOp& op : strokes) EXPECT_EQ(op.Color, c.expected) << c.name;
  }
}

TEST_F(LinePainterTest, SpellingMarksAreAdaptedToTheHighlightBehindThem) {
  constexpr TColor kRed = RgbColor(255, 0, 0);
  constexpr TColor kBlack = RgbColor(0, 0, 0);
  testsupport::TScriptedLinePaintHost host;
  // One marked range over both characters, so the change of colour at x 8 can come only from the
  // highlight behind the "a".
  host.Misspelt = {{0, 2, kRed}};
  TLine& line = Format(Stream().Rec(csHighlight, static_cast<int32_t>(kBlack)).Text("a")
                           .Rec(csHighlight, static_cast<int32_t>(kAutoColor)).Text("b").ParMark());
  Context.Host = &host;
  Paint(line);
  const TColor onBlack = AdaptColorToBackground(kRed, kBlack);
  ASSERT_NE(onBlack, kRed);
  const TColor onPage = AdjustColorToBackgroundIn(Context, kRed, kAutoColor);
  std::vector<TOp> pixels = OpsOf(TKind::SetPixel);
  // Two characters of 8 pixels, one pixel set in each column.
  ASSERT_EQ(pixels.size(), 16u);
  for (const TOp& op : pixels) EXPECT_EQ(op.Color, op.Points[0].X < 8 ? onBlack : onPage) << op.Points[0].X;
}

TEST_F(LinePainterTest, APictureBulletIsSizedByItsLabelsScale) {
  testsupport::TScriptedLinePaintHost host;
  Context.Host = &host;
  // 480 twips square: 32 pixels at its own scale.
  Doc.Objects[3] = TLayoutObject{480, 480, 100, 100, false, 0};
  struct Case {
    int32_t scaleX, scaleY;
    int32_t width, height;
  };
  for (const Case c : {Case{100, 100, 32, 32}, Case{50, 25, 16, 8}}) {
    TPar& par = MakePar(Stream().Text("x").ParMark());
    // The label holds the picture and a space after it, so the picture is character 0 and its cell
    // ends where character 1 starts.
    TPar& label = AttachLabel(par, Stream().Rec(rcPicture, 3).Text(" "), c.scaleX, c.scaleY);
    FormatLines(par, CharsWide(40));
    TLine& line = *par.Lines[0];
    // The host adds a rectangle for each object painted, so the list is emptied to leave only this
    // case's.
    host.Rects.clear();
    Paint(line, 0, 0);
    ASSERT_EQ(host.Rects.size(), 1u) << c.scaleX;
    // The two scales act separately, in per cent: 32 pixels at 50 and 25 give 16 wide and 8 high.
    EXPECT_EQ(host.Rects[0].Width(), c.width) << c.scaleX;
    EXPECT_EQ(host.Rects[0].Height(), c.height) << c.scaleX;
    // Measured at the same scale: the picture's cell in the label is as wide.
    EXPECT_EQ(LineCharViewX(*label.Lines[0], 1, 100) - LineCharViewX(*label.Lines[0], 0, 100), c.width) << c.scaleX;
  }
}

TEST_F(LinePainterTest, AnObjectIsToldWhenItIsPaintedForAPrinter) {
  testsupport::TScriptedLinePaintHost host;
  Context.Host = &host;
  Doc.Objects[3] = TLayoutObject{480, 480, 100, 100, false, 0};
  TLine& line = Format(Stream().Text("a").Rec(rcPicture, 3).Text("b").ParMark());
  for (const bool printing : {false, true}) {
    Context.Printing = printing;
    host.Flags.clear();
    Paint(line, 0, 0);
    ASSERT_EQ(host.Flags.size(), 1u) << printing;
    // The host gets 4 for a printer and 0 for the screen; the flag must follow Printing on each
    // paint of the same line.
    EXPECT_EQ(host.Flags[0], printing ? 4 : 0);
  }
}

TEST_F(LinePainterTest, HighlightAndFieldShadingAreFilledBehindTheText) {
  testsupport::TScriptedLinePaintHost host;
  // Characters 3 and 4, "d" and "e", count as a field: 24 to 40. The highlight covers "b" and "c",
  // 8 to 24, so the two fills meet without overlapping.
  host.Fields = {{3, 5}};
  TLine& line = Format(Stream().Text("a").Rec(csHighlight, RgbColor(255, 255, 0)).Text("bc").Rec(csHighlight, static_cast<int32_t>(kAutoColor))
                           .Text("de").ParMark());
  Context.Host = &host;
  Paint(line, 0, 0);
  const std::vector<TOp>& ops = Canvas.Ops();
  ASSERT_GE(ops.size(), 3u);
  // Field shading first, then the highlight, then the text over them.
  EXPECT_EQ(ops[0].Kind, TKind::FillRect);
  // The bottom is taken from the operation itself, so only the left, top and right edges are
  // checked.
  EXPECT_EQ(ops[0].Rect, (TRect{24, 0, 40, ops[0].Rect.Bottom}));
  EXPECT_EQ(ops[0].Color, RgbColor(192, 192, 192));
  EXPECT_EQ(ops[1].Kind, TKind::FillRect);
  EXPECT_EQ(ops[1].Rect.Left, 8);
  EXPECT_EQ(ops[1].Rect.Right, 24);
  EXPECT_EQ(ops[1].Color, RgbColor(255, 255, 0));
  EXPECT_EQ(ops.back().Kind, TKind::GlyphRun);
  // Field shading follows the option: never, or only with the marks shown.
  Canvas.ClearOps();
  Context.FieldShading = 0;
  Paint(line, 0, 0);
  // With the shading turned off, the first operation has to be something else than the grey fill.
  EXPECT_NE(Canvas.Ops()[0].Color, RgbColor(192, 192, 192));
}

}  // namespace
