// The rulers without a display: the scale per unit and zoom, the fields each orientation compares,
// the geometry of page and draft views, what lies under each point, and what is painted on a
// recording canvas (labels, markers greyed for mixed paragraphs, tab marks, default positions,
// cell and column gaps).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Colors.h"
#include "core/MeasureUnits.h"
#include "core/TabTables.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "platform/FontSystem.h"
#include "platform/RecordingCanvas.h"
#include "support/MessageScript.h"
#include "support/RecordingRulerFeedback.h"
#include "window/DocFormCursors.h"
#include "window/Ruler.h"

namespace {

// Carries hand-built TRulerSnapshot values through the ruler's working cycle: Update takes a
// snapshot in, Paint draws it on a recording canvas, and hit tests, hints, cursors and drags are
// then asked about that same picture. Expected pixels come mostly from ComputeRulerGeometry and
// RulerPixels, so the ruler is compared with its own geometry functions. The fixture replaces the
// global colour and tab managers for the length of a test and puts the former ones back. Drags are
// only moved or cancelled here, so the checks look at the ruler's snapshot and the recorded
// sounds, hints and guide lines, not at an edited document.
constexpr int32_t kBackground = RgbColor(10, 10, 10);
constexpr int32_t kMargin = RgbColor(20, 20, 20);
constexpr int32_t kCore = RgbColor(250, 250, 240);
constexpr int32_t kText = RgbColor(1, 2, 3);
constexpr int32_t kTab = RgbColor(200, 0, 0);

// The five ruler colours differ from one another, so a fill on the recording canvas can be traced
// to its part of the ruler by colour alone. At 100 % the pixel sums in these tests come to 15
// twips a pixel: a margin of 1800 is 120 pixels and an indent of 720 is 48.
class RulerTest : public ::testing::Test {
protected:
  // The former managers are saved in the initializer list, before the body redirects the globals.
  // The scheme is filled first and the manager built from it afterwards, so the manager is created
  // with the test colours. RulerTabKind is global too and starts from tkLeft, which some
  // expectations below depend on.
  RulerTest() : FSavedColors(ColorManager), FSavedTabs(TabManager) {
    FScheme.Colors[ceRulerBackground] = kBackground;
    FScheme.Colors[ceRulerMargin] = kMargin;
    FScheme.Colors[ceRulerCore] = kCore;
    FScheme.Colors[ceRulerText] = kText;
    FScheme.Colors[ceRulerTabPosition] = kTab;
    FColors = std::make_unique<TColorManager>(FScheme);
    ColorManager = FColors.get();
    TabManager = &FTabs;
    RulerTabKind = tkLeft;
  }
  // The globals must be put back here, because FColors and FTabs are destroyed as soon as this
  // body ends and the pointers would otherwise dangle into the next test. RulerTabKind is reset
  // because a click on the tab selector goes through the ruler's real code.
  ~RulerTest() override {
    ColorManager = FSavedColors;
    TabManager = FSavedTabs;
    RulerTabKind = tkLeft;
    ReleaseRulerResources();
  }

  // A letter page (1800 margins) shown at the zoom, its view rectangle from x = 40, unscrolled;
  // the caret paragraph indented 720 left, 360 first line, 0 right.
  static TRulerSnapshot Letter(int32_t zoom, int32_t unit = muCentimetres) {
    // Page keeps its default values, which the tests take as 12240 x 15840 twips with 1800 left
    // and right and 1440 top and bottom.
    TRulerSnapshot s;
    s.Zoom = zoom;
    s.Unit = unit;
    s.DefaultTabWidth = 720;
    // Zoom has to be set before this line, since RulerPixels works from the snapshot it is given.
    // At 100 % the width of 12240 twips becomes 816 pixels, so the page runs from 40 to 856; at 25
    // % it is only 204 pixels wide.
    s.PageRect = TRect{40, 10, 40 + RulerPixels(s, s.Page.Width), 10 + RulerPixels(s, s.Page.Height)};
    s.TextArea = TRect{0, 0, 1200, 800};
    // Current holds the values common to the selected paragraphs and Caret those of the caret's
    // paragraph. Filling both alike describes an unmixed selection; a test makes it mixed by
    // setting a field of Current to kUndefined. A test that wants tab stops replaces the -1 in
    // both with an id from Tabs().
    for (TParFormat* format : {&s.Current, &s.Caret}) {
      (*format)[psLeftIndent] = 720;
      (*format)[psFirstIndent] = 360;
      (*format)[psRightIndent] = 0;
      (*format)[psTabs] = -1;
    }
    // Tests that paint several columns replace this with the 0-based index of the caret's column.
    s.Column = -1;
    return s;
  }
  // The returned id goes into psTabs of a snapshot. It has a meaning only together with FTabs,
  // which the constructor made the global TabManager, so the ruler finds the same table under it.
  int32_t Tabs(std::initializer_list<TTabStop> stops) {
    TTabTable table;
    table.Stops = stops;
    return FTabs.FindOrAdd(table);
  }

  // The colour must match exactly. The operations stay in painting order, which the default tab
  // test relies on when it compares positions as a list.
  static std::vector<TRecordingCanvas::TOp> Fills(const TRecordingCanvas& canvas, int32_t color) {
    std::vector<TRecordingCanvas::TOp> out;
    for (const auto& op : canvas.Ops())
      if (op.Kind == TRecordingCanvas::TKind::FillRect && op.Color == static_cast<TColor>(color)) out.push_back(op);
    return out;
  }
  // The texts of the labels painted, left to right (top to bottom), read back through the font.
  static std::vector<std::string> Labels(const TRecordingCanvas& canvas) {
    TFontRequest request;
    request.FaceName = "Arial";
    request.Height = -9;
    const std::unique_ptr<TPlatformFont> font = ProcessFontSystem().CreateFont(request);
    std::map<uint32_t, char> digits;
    for (char d = '0'; d <= '9'; ++d) digits[font->GlyphOfChar(static_cast<unsigned char>(d))] = d;
    std::vector<std::pair<TPoint, std::string>> runs;
    for (const auto& op : canvas.Ops()) {
      if (op.Kind != TRecordingCanvas::TKind::GlyphRun) continue;
      std::string text;
      // A glyph that is no digit becomes '?' instead of being dropped, so an unexpected label
      // shows up as a wrong text in the comparison.
      for (uint32_t glyph : op.Glyphs) text += digits.count(glyph) ? digits[glyph] : '?';
      runs.push_back({op.Points.front(), text});
    }
    // Ordering by X first suits the horizontal ruler. On the vertical ruler the labels stand on
    // one common baseline X, so Y decides and the order is top to bottom.
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
      return a.first.X != b.first.X ? a.first.X < b.first.X : a.first.Y < b.first.Y;
    });
    std::vector<std::string> out;
    for (const auto& run : runs) out.push_back(run.second);
    return out;
  }
  // The pixels set in a colour within a rectangle.
  static int CountPixels(const TRecordingCanvas& canvas, const TRect& area, TColor color) {
    int count = 0;
    for (const auto& op : canvas.Ops())
      if (op.Kind == TRecordingCanvas::TKind::SetPixel && op.Color == color && op.Points[0].X >= area.Left &&
          op.Points[0].X < area.Right && op.Points[0].Y >= area.Top && op.Points[0].Y < area.Bottom)
        ++count;
    return count;
  }

  TColorScheme FScheme;
  std::unique_ptr<TColorManager> FColors;
  TTabManager FTabs;
  // Records the sounds, the hint and the guide lines of the rulers made in a test. It is shared by
  // them, so a test that runs several cases assigns {} before each one to start from an empty
  // record.
  testsupport::TRecordingRulerFeedback FFeedback;
  // These two are borrowed pointers, kept only to be restored; the fixture does not own or free
  // what they point to.
  TColorManager* FSavedColors;
  TTabManager* FSavedTabs;
};

TEST_F(RulerTest, TheScaleDoublesItsLabelStepAndThinsItsTicksAsTheZoomShrinks) {
  struct TCase {
    int32_t Unit, Zoom;
    // For centimetres and inches LabelStep counts hundredths of the unit, so 100 is a label at
    // each whole one and 200 at every second one.
    int32_t LabelStep, Subdivisions;
  };
  const TCase cases[] = {
      {muCentimetres, 100, 100, 4},   // 1 cm = 38 px, quarters 9 px
      {muCentimetres, 50, 100, 2},    // quarters of 4.7 px collapse to halves of 9.4 px
      {muCentimetres, 25, 200, 1},    // labels every 2 cm; half centimetres too close for ticks
      {muInches, 100, 100, 8},
      {muInches, 50, 100, 8},         // eighths of exactly 6 px stay
      {muInches, 25, 100, 4},         // eighths of 3 px become quarters of 6
      {muPoints, 100, 3600, 6},
      {muMillimetres, 100, 2000, 10},
      {muMillimetres, 50, 2000, 5},
  };
  for (const TCase& c : cases) {
    const TRulerSnapshot s = Letter(c.Zoom, c.Unit);
    const TRulerScale scale = ComputeRulerScale(c.Unit, s);
    EXPECT_EQ(scale.LabelStep, c.LabelStep) << c.Unit << " at " << c.Zoom;
    EXPECT_EQ(scale.Subdivisions, c.Subdivisions) << c.Unit << " at " << c.Zoom;
    // Labels need at least 16 pixels each. At 25 % a centimetre is about 9.4 pixels, which is too
    // little, so the step doubles to 2 cm and 18.9 pixels; at 50 % it is 18.9 pixels already and
    // the step stays at 1 cm.
    EXPECT_GE(scale.LabelPixels, 16) << c.Unit << " at " << c.Zoom;
  }
}

TEST_F(RulerTest, AtASmallZoomTheCentimetreLabelsRead2_4_6) {
  // The first argument chooses the orientation: false is the horizontal ruler, true the vertical
  // one. Paint takes width and height, so kRulerSize is the second size for a horizontal ruler and
  // the first for a vertical one.
  TRuler ruler(false, FFeedback);
  ruler.Update(Letter(25));
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 600, kRulerSize);
  const std::vector<std::string> labels = Labels(canvas);
  // ASSERT is used where later lines dereference the iterators, so that a missing label ends the
  // test instead of reading past the vector.
  ASSERT_GE(labels.size(), 4u);
  // Left of zero the margin's label, then 2, 4, 6 ... over the text.
  const auto four = std::find(labels.begin(), labels.end(), "4");
  // The left margin of 1800 twips is about 3.2 cm wide, so counting outwards from zero no 4 fits
  // into it. The first "4" from the left is therefore the one over the text, and its neighbours
  // are the ones to compare.
  ASSERT_NE(four, labels.end());
  ASSERT_NE(four, labels.begin());
  ASSERT_NE(four + 1, labels.end());
  EXPECT_EQ(*(four - 1), "2");
  EXPECT_EQ(*(four + 1), "6");
  EXPECT_EQ(std::count(labels.begin(), labels.end(), "1"), 0) << "odd centimetres carry no label";
  // At 100 % every centimetre has its label.
  TRuler near(false, FFeedback);
  near.Update(Letter(100));
  TRecordingCanvas full;
  near.Paint(full, 1200, kRulerSize);
  const std::vector<std::string> all = Labels(full);
  const auto four100 = std::find(all.begin(), all.end(), "4");
  ASSERT_NE(four100, all.end());
  ASSERT_NE(four100, all.begin());
  EXPECT_EQ(*(four100 - 1), "3");
  EXPECT_EQ(*(four100 + 1), "5");
}

TEST_F(RulerTest, EachOrientationComparesItsOwnFields) {
  struct TCase {
    const char* Name;
    // Each change touches one field of a fresh copy, so a failing line names exactly the field
    // that an orientation compares wrongly or forgets.
    std::function<void(TRulerSnapshot&)> Change;
    bool Horizontal, Vertical;
  };
  const TCase cases[] = {
      {"left indent", [](TRulerSnapshot& s) { s.Current[psLeftIndent] = 1440; }, true, false},
      {"caret paragraph", [](TRulerSnapshot& s) { s.Caret[psRightIndent] = 100; }, true, false},
      {"left margin", [](TRulerSnapshot& s) { s.Page.Left = 1000; }, true, false},
      {"top margin", [](TRulerSnapshot& s) { s.Page.Top = 1000; }, false, true},
      {"footer distance", [](TRulerSnapshot& s) { s.Page.FooterDistance = 500; }, false, true},
      {"zoom", [](TRulerSnapshot& s) { s.Zoom = 150; }, true, true},
      {"scroll x", [](TRulerSnapshot& s) { s.ScrollX = 30; }, true, false},
      {"scroll y", [](TRulerSnapshot& s) { s.ScrollY = 30; }, false, true},
      {"unit", [](TRulerSnapshot& s) { s.Unit = muInches; }, true, true},
      {"default tab width", [](TRulerSnapshot& s) { s.DefaultTabWidth = 567; }, true, false},
      {"hide white space", [](TRulerSnapshot& s) { s.HideWhiteSpace = true; }, false, true},
      {"columns", [](TRulerSnapshot& s) { s.Section.ColumnCount = 2; }, true, false},
      {"caret column", [](TRulerSnapshot& s) { s.Column = 1; }, true, false},
      {"row-end mark", [](TRulerSnapshot& s) { s.MarkersHidden = true; }, true, false},
      {"a cell gap", [](TRulerSnapshot& s) { s.Gaps[63].Start = 5; }, true, false},
      {"cell offset", [](TRulerSnapshot& s) { s.CellRight = 108; }, true, false},
      {"page index", [](TRulerSnapshot& s) { s.PageIndex = 1; }, true, true},
      {"print preview", [](TRulerSnapshot& s) { s.Preview = true; }, true, true},
  };
  const TRulerSnapshot base = Letter(100);
  // The last argument selects the orientation whose fields are compared, true for vertical. The
  // equal case is checked first, since a comparison that always reported a difference would
  // otherwise satisfy the rows that expect one.
  EXPECT_TRUE(RulerSnapshotEquals(base, base, false));
  EXPECT_TRUE(RulerSnapshotEquals(base, base, true));
  for (const TCase& c : cases) {
    TRulerSnapshot changed = base;
    c.Change(changed);
    // The flags say whether a difference must be seen, hence the negation. A field wrongly left
    // out would leave an outdated ruler on screen, and one wrongly included would repaint it
    // without need.
    EXPECT_EQ(!RulerSnapshotEquals(base, changed, false), c.Horizontal) << c.Name;
    EXPECT_EQ(!RulerSnapshotEquals(base, changed, true), c.Vertical) << c.Name;
  }
  // An update paints only what changed.
  TRuler ruler(false, FFeedback);
  // Update returns true when the ruler has to be painted again, and a ruler that has never been
  // painted needs that whatever the snapshot holds.
  EXPECT_TRUE(ruler.Update(base)) << "nothing painted yet";
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 900, kRulerSize);
  EXPECT_FALSE(ruler.Update(base));
  TRulerSnapshot scrolledDown = base;
  scrolledDown.ScrollY = 200;
  EXPECT_FALSE(ruler.Update(scrolledDown)) << "the horizontal ruler does not follow a vertical scroll";
  // Clear makes the ruler forget what it last showed, so even an identical snapshot asks for
  // painting again.
  ruler.Clear();
  EXPECT_TRUE(ruler.Update(base)) << "a cleared ruler paints again";
}

TEST_F(RulerTest, PageLayoutShowsTheMarginsAndDraftViewsTheDraftOffset) {
  const TRulerSnapshot page = Letter(100);
  // With the page at x = 40 and 816 pixels wide the band is 40 to 856. Taking 120 pixels of margin
  // off both ends gives a core from 160 to 736.
  const TRulerGeometry g = ComputeRulerGeometry(page, false, kRulerSize);
  EXPECT_EQ(g.Band.Left, 40);
  EXPECT_EQ(g.Core.Left, 40 + RulerPixels(page, 1800));
  EXPECT_EQ(g.Core.Right, g.Band.Right - RulerPixels(page, 1800));
  // The grips lie between margin and core, so the margin rectangles end at 157 and start again at
  // 739, leaving 157 to 160 and 736 to 739 free for dragging.
  EXPECT_EQ(g.FirstMargin.Right, g.Core.Left - 3) << "the 3 pixels of the margin grip";
  EXPECT_EQ(g.SecondMargin.Left, g.Core.Right + 3);
  TRulerSnapshot draft = page;
  draft.ViewMode = 1;
  // Outside page layout this offset takes the place of the margins: 144 twips are 10 pixels, so
  // the core starts 10 pixels into the band. The band covers the text width and an offset at both
  // ends, 288 + 8640 = 8928 twips or 595 pixels.
  draft.DraftOffset = 144;
  const TRulerGeometry d = ComputeRulerGeometry(draft, false, kRulerSize);
  EXPECT_EQ(d.Core.Left, d.Band.Left + RulerPixels(draft, 144));
  EXPECT_EQ(d.Band.Right - d.Band.Left, RulerPixels(draft, 2 * 144 + 12240 - 3600));
  // The margin areas are not the user's to drag outside page layout.
  TRuler ruler(false, FFeedback);
  ruler.Update(draft);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 900, kRulerSize);
  // In page layout such points next to the band's start and just before the core report the left
  // margin and its grip, as the hit test cases further down show; in a draft view they must report
  // nothing.
  EXPECT_EQ(ruler.HitTest({d.Band.Left + 1, 10}).Kind, rhNone);
  EXPECT_EQ(ruler.HitTest({d.Core.Left - 2, 10}).Kind, rhNone);
  // Scrolled 100 pixels right, the band moves left by as much.
  TRulerSnapshot scrolled = page;
  scrolled.ScrollX = 100;
  EXPECT_EQ(ComputeRulerGeometry(scrolled, false, kRulerSize).Band.Left, 40 - 100);
}

TEST_F(RulerTest, EveryHitKindLiesWhereItIsPainted) {
  TRulerSnapshot s = Letter(100);
  // Current and Caret get the same table id, so the stop counts as common to the selected
  // paragraphs.
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(2880, tkCenter, tlNone)});
  s.Section.ColumnCount = 2;
  // With EqualWidths at 0 the column records are used instead of the shared Spacing. The records
  // have to add up: 0 + 3600 + 1440 = 5040 is where the second column starts, and 5040 + 3600 =
  // 8640 is the text width.
  s.Section.EqualWidths = 0;
  s.Section.Columns[0] = {0, 3600, 1440, 0, 0};
  s.Section.Columns[1] = {5040, 3600, 0, 0, 0};
  s.Column = 0;
  s.Gaps[0] = {2000, 2100};
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  // Turns twips measured from the text's left edge into a ruler pixel. At 100 % the stop at 2880
  // gives 160 + 192 = 352.
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  // The column gap runs from pixel 400 to 496. Widened by 2 pixels on each side its middle is (398
  // + 498) / 2 = 448, where the grip for moving both widths is expected.
  const int32_t gapLeft = x(3600), gapRight = x(5040), centre = (gapLeft - 2 + gapRight + 2) / 2;
  struct TCase {
    TPoint Point;
    int32_t Kind;
  };
  const TCase cases[] = {
      {{5, 5}, rhTabSelector},
      {{g.Band.Left + 2, 10}, rhLeftMargin},
      {{g.Core.Left - 2, 10}, rhLeftMarginGrip},
      {{x(200), 10}, rhCore},
      {{g.Core.Right + 1, 10}, rhRightMarginGrip},
      {{g.Band.Right - 2, 10}, rhRightMargin},
      {{x(720 + 360), 4}, rhFirstIndent},
      {{x(720), g.Band.Bottom - 3}, rhLeftIndent},
      {{x(720), g.Band.Bottom + 3}, rhLeftIndentBox},
      {{x(3600) - 1, g.Band.Bottom - 3}, rhRightIndent},
      {{x(2880), g.Core.Bottom - 2}, rhTab},
      {{x(200), 1}, rhCoreStrip},
      {{gapLeft - 1, 10}, rhColumnLeftEdge},
      {{gapLeft + 3, g.Core.Top + 1}, rhColumnGap},
      {{centre, 11}, rhColumnGrip},
      {{gapRight + 1, 10}, rhColumnRightEdge},
      {{x(2050), 10}, rhCellGap},
  };
  // Only the Kind is compared in the loop. The cases include places where parts lie close
  // together, such as the indent triangle 3 pixels above the band's bottom and its box 3 pixels
  // below, so they also fix which part wins at a point.
  for (const TCase& c : cases) EXPECT_EQ(ruler.HitTest(c.Point).Kind, c.Kind) << c.Point.X << "," << c.Point.Y;
  // Tab is the index of the stop in its table, and Column below is the index of the column in
  // front of the gap, both counted from 0.
  EXPECT_EQ(ruler.HitTest({x(2880), g.Core.Bottom - 2}).Tab, 0);
  EXPECT_EQ(ruler.HitTest({gapLeft + 3, g.Core.Top + 1}).Column, 0);

  TRulerSnapshot v = Letter(100);
  TRuler vertical(true, FFeedback);
  vertical.Update(v);
  TRecordingCanvas upright;
  vertical.Paint(upright, kRulerSize, 1200);
  // On the vertical ruler the default margins of 1440 twips are 96 pixels, so the core runs from
  // 106 to 970 on a page from 10 to 1066. The last case lies beside the core at x = 1 and so hits
  // nothing, although its y is within the text.
  const TRulerGeometry vg = ComputeRulerGeometry(v, true, kRulerSize);
  const TCase verticalCases[] = {
      {{10, vg.Band.Top + 2}, rhTopMargin},
      {{10, vg.Core.Top - 2}, rhTopMarginGrip},
      {{10, vg.Core.Top + 50}, rhCore},
      {{10, vg.Core.Bottom + 1}, rhBottomMarginGrip},
      {{10, vg.Band.Bottom - 2}, rhBottomMargin},
      {{1, vg.Core.Top + 50}, rhNone},
  };
  for (const TCase& c : verticalCases)
    EXPECT_EQ(vertical.HitTest(c.Point).Kind, c.Kind) << "vertical " << c.Point.X << "," << c.Point.Y;
}

TEST_F(RulerTest, TheCaretsColumnMovesZeroMarkersAndTabs) {
  TRulerSnapshot s = Letter(100);
  s.Section.ColumnCount = 2;
  s.Section.Spacing = 720;
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(1440, tkLeft, tlNone)});
  // The geometry is computed once, before the caret's column is set, and serves both passes: the
  // core spans the whole text width, and only the zero point within it moves with the column.
  TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  for (const int32_t column : {0, 1}) {
    s.Column = column;
    TRuler ruler(false, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    int32_t leftPx = 0, rightGap = 0, width = 0;
    ruler.GetColumnExtent(leftPx, rightGap, width);
    // Equal columns share what the spacing leaves over: (8640 - 720) / 2 = 3960 twips. The second
    // column then starts at 3960 + 720 = 4680 twips, 312 pixels into the core.
    EXPECT_EQ(width, (8640 - 720) / 2);
    const int32_t zero = g.Core.Left + leftPx;
    EXPECT_EQ(leftPx, column == 0 ? 0 : RulerPixels(s, width + 720));
    // The stop and the indent are looked for relative to the moved zero. For the second column
    // that is pixel 160 + 312 = 472, so the stop is at 568 and the left indent box at 520.
    EXPECT_EQ(ruler.HitTest({zero + RulerPixels(s, 1440), g.Core.Bottom - 2}).Kind, rhTab) << column;
    EXPECT_EQ(ruler.HitTest({zero + RulerPixels(s, 720), g.Band.Bottom + 3}).Kind, rhLeftIndentBox) << column;
  }
}

TEST_F(RulerTest, ARowEndMarkHidesMarkersAndACellPlacesThemAtItsTextEdges) {
  TRulerSnapshot s = Letter(100);
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(1440, tkRight, tlNone)});
  s.Gaps[0] = {0, 108};
  s.Gaps[1] = {2772, 2988};
  s.Gaps[2] = {5652, 5760};
  // CellLeft is counted from the left edge of the text area and CellRight from its right edge. The
  // caret's cell therefore has its text between 2988 and 8640 - 2988 = 5652, which are exactly the
  // end of the second gap and the start of the third.
  s.CellLeft = 2988;
  s.CellRight = 8640 - 5652;
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  TRuler inCell(false, FFeedback);
  inCell.Update(s);
  TRecordingCanvas canvas;
  inCell.Paint(canvas, 1000, kRulerSize);
  EXPECT_EQ(inCell.HitTest({x(2988 + 720), g.Band.Bottom + 3}).Kind, rhLeftIndentBox);
  // The mark of a right tab extends to the left of its position, so the point is taken 2 pixels
  // before it.
  EXPECT_EQ(inCell.HitTest({x(2988 + 1440) - 2, g.Core.Bottom - 2}).Kind, rhTab);
  EXPECT_EQ(inCell.HitTest({x(5652) - 1, g.Band.Bottom - 3}).Kind, rhRightIndent) << "relative to the cell's right text edge";
  EXPECT_EQ(inCell.HitTest({x(2800), 10}).Kind, rhCellGap);
  // Each gap is filled in the margin colour over the core's height.
  for (const TRulerGap& gap : {s.Gaps[0], s.Gaps[1], s.Gaps[2]}) {
    bool filled = false;
    for (const auto& op : Fills(canvas, kMargin))
      filled |= op.Rect.Left == x(gap.Start) && op.Rect.Right == x(gap.End) && op.Rect.Top == g.Core.Top &&
                op.Rect.Bottom == g.Core.Bottom;
    EXPECT_TRUE(filled) << gap.Start;
  }

  s.MarkersHidden = true;
  TRuler atRowEnd(false, FFeedback);
  atRowEnd.Update(s);
  TRecordingCanvas hidden;
  atRowEnd.Paint(hidden, 1000, kRulerSize);
  // These points still lie on the ruler and may hit something else, so the check is only that the
  // markers are gone and not that nothing is found.
  EXPECT_NE(atRowEnd.HitTest({x(2988 + 720), g.Band.Bottom + 3}).Kind, rhLeftIndentBox);
  EXPECT_NE(atRowEnd.HitTest({x(2988 + 1440) - 2, g.Core.Bottom - 2}).Kind, rhTab);
  // The indent markers are drawn pixel by pixel, so an empty list of set pixels shows that none
  // was painted.
  EXPECT_TRUE(hidden.PixelsSet().empty()) << "no marker is drawn";
  // RulerTabKind is tkLeft here, and that mark consists of two filled rectangles. A painted tab
  // stop would add its own fills in the same colour and raise the count.
  EXPECT_EQ(Fills(hidden, kTab).size(), 2u) << "only the selector's mark, no tab mark";
}

TEST_F(RulerTest, MixedIndentsAreDrawnGreyedAtTheCaretParagraphsValues) {
  const TColor black = RgbColor(0, 0, 0), grey = RgbColor(128, 128, 128);
  for (const bool mixed : {false, true}) {
    TRulerSnapshot s = Letter(100);
    // kUndefined in Current says that the selected paragraphs differ in this indent. The marker
    // then has to take its place from Caret, which still holds 720.
    if (mixed) s.Current[psLeftIndent] = kUndefined;
    TRuler ruler(false, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
    const int32_t leftX = g.Core.Left + RulerPixels(s, 720) - 4;
    // The area is 9 pixels wide around the marker, from 8 pixels above the band's bottom to 6
    // below, and so takes in both the triangle and the box under it. For an indent of 720 it
    // covers x from 204 up to 213.
    const TRect triangle{leftX, g.Band.Bottom - 8, leftX + 9, g.Band.Bottom + 6};
    EXPECT_EQ(CountPixels(canvas, triangle, mixed ? grey : black) > 0, true) << mixed;
    // The other colour must be absent as well, so a marker drawn partly in black and partly in
    // grey fails.
    EXPECT_EQ(CountPixels(canvas, triangle, mixed ? black : grey), 0) << mixed;
    // The right indent is common: its triangle stays black either way.
    const int32_t rightX = g.Core.Right - 4;
    EXPECT_GT(CountPixels(canvas, TRect{rightX, g.Band.Bottom - 8, rightX + 9, g.Band.Bottom}, black), 0);
  }
}

TEST_F(RulerTest, DefaultTabPositionsFollowTheLastStopUnlessCloserThanTenPixels) {
  // At 100 % default positions are 720 / 15 = 48 pixels apart and are shown. At 10 % the same
  // distance is about 5 pixels, under the limit of ten, so none may appear.
  for (const int32_t zoom : {100, 10}) {
    TRulerSnapshot s = Letter(zoom);
    s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(2000, tkLeft, tlNone)});
    TRuler ruler(false, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
    std::vector<int32_t> marks;
    // The text colour is used for other parts of the ruler too. The default positions are told
    // apart by their shape, fills 3 pixels high that begin directly at the core's bottom.
    for (const auto& op : Fills(canvas, kText))
      if (op.Rect.Top == g.Core.Bottom && op.Rect.Bottom == g.Core.Bottom + 3) marks.push_back(op.Rect.Left);
    if (zoom == 10) {
      EXPECT_TRUE(marks.empty()) << "720 twips are 5 pixels at 10 %";
      continue;
    }
    // 2160, 2880 ... 8640: after the stop at 2000, up to the column's width.
    std::vector<int32_t> wanted;
    // Default positions are multiples of 720 beyond the last stop: 2 x 720 = 1440 lies before
    // 2000, so 3 x 720 = 2160 is the first. The one at 8640, exactly on the column's right edge,
    // is included, which makes ten marks.
    for (int32_t p = 2160; p <= 8640; p += 720) wanted.push_back(g.Core.Left + RulerPixels(s, p));
    EXPECT_EQ(marks, wanted);
  }
}

TEST_F(RulerTest, WithWhiteSpaceHiddenTheVerticalRulerShowsNoMarginsAndNoLabelsAboveTheText) {
  for (const bool hide : {false, true}) {
    TRulerSnapshot s = Letter(100);
    s.HideWhiteSpace = hide;
    TRuler ruler(true, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, kRulerSize, 1200);
    const TRulerGeometry g = ComputeRulerGeometry(s, true, kRulerSize);
    // Each check compares a condition with the flag, so one body covers both passes: with hide
    // false there must be margins and labels above the text, with hide true there must be none.
    EXPECT_EQ(g.FirstMargin.Bottom == g.FirstMargin.Top, hide);
    EXPECT_EQ(Fills(canvas, kMargin).empty(), hide);
    int above = 0;
    for (const auto& op : canvas.Ops())
      if (op.Kind == TRecordingCanvas::TKind::GlyphRun && op.Points.front().Y < g.Core.Top) ++above;
    EXPECT_EQ(above > 0, !hide) << "labels above the text's top";
    // With white space hidden even a point beside the text reports nothing, so the vertical ruler
    // offers no hit there at all.
    EXPECT_EQ(ruler.HitTest({10, g.Core.Top + 40}).Kind, hide ? rhNone : rhCore);
  }
}

TEST_F(RulerTest, TheVerticalRulersLabelsReadUpwardsCentredOnTheirPositions) {
  const TRulerSnapshot s = Letter(100);
  TRuler ruler(true, FFeedback);
  ruler.Update(s);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, kRulerSize, 1200);
  const TRulerGeometry g = ComputeRulerGeometry(s, true, kRulerSize);
  TFontRequest request;
  // The same request as in Labels(), so that the width, height and ascent used below are those of
  // the labels' font.
  request.FaceName = "Arial";
  request.Height = -9;
  const std::unique_ptr<TPlatformFont> font = ProcessFontSystem().CreateFont(request);
  const std::vector<std::string> labels = Labels(canvas);
  int below = 0;
  for (const auto& op : canvas.Ops()) {
    if (op.Kind != TRecordingCanvas::TKind::GlyphRun) continue;
    EXPECT_EQ(op.Escapement, 900) << "turned a quarter to the left";
    int32_t width = 0;
    for (size_t i = 0; i < op.Glyphs.size(); ++i) {
      // Each next glyph stands above the one before, on one vertical baseline.
      if (i > 0) {
        EXPECT_EQ(op.Points[i].X, op.Points[0].X);
        EXPECT_LT(op.Points[i].Y, op.Points[i - 1].Y);
      }
      // Ends as the distance from the first glyph's origin up to the last one's. It lacks the last
      // glyph's own advance, which is added after the loop; for a single digit it stays 0 and the
      // advance is the whole width.
      width = op.Points[0].Y - op.Points[i].Y;
    }
    width += font->CharWidth('0');  // digits share one advance in Arial
    // Turned to the left, a glyph's ascent points to smaller X. The font's height is centred
    // across the core, and the baseline therefore lies one ascent to the right of that strip's
    // left side.
    EXPECT_EQ(op.Points[0].X, g.Core.Left + (g.Core.Right - g.Core.Left - font->Metrics().Height) / 2 + font->Metrics().Ascent);
    // The run starts at its lowest point and grows upwards, so its middle is half a width above
    // the first origin, which means subtracting from Y.
    const int32_t centre = op.Points[0].Y - width / 2;
    // Labels of the top margin, and one centred on the text's top itself, are skipped because they
    // count in the other direction.
    if (centre <= g.Core.Top) continue;
    // Below the text's top: 1 cm, 2 cm ... from it.
    ++below;
    // The counter rather than the label's text gives the expected place, so the runs must come in
    // order from the top without a missing centimetre. The third label belongs at 3 cm, about 1701
    // twips or 113 pixels below the text's top.
    const int32_t position = g.Core.Top + RulerPixels(s, MeasurementToTwips(100 * below, muCentimetres));
    EXPECT_NEAR(centre, position, 1) << below;
  }
  // From the text's top to the page's lower edge are 15840 - 1440 = 14400 twips, about 25 cm, so
  // at least 20 labels have room. Without this check an empty ruler would pass the loop unnoticed.
  EXPECT_GE(below, 20) << "the page's height in centimetres";
  EXPECT_FALSE(labels.empty());
}

TEST_F(RulerTest, EachTabKindHasItsMarkWithinItsShape) {
  for (const int32_t kind : {tkLeft, tkCenter, tkRight, tkDecimal, tkBar}) {
    TRecordingCanvas canvas;
    // The mark is drawn at 0, 0 so that the recorded rectangles can be compared with the shape's
    // width and height directly.
    DrawTabMark(canvas, kind, 0, 0, kTab);
    const TTabMarkShape shape = TabMarkShape(kind);
    for (const auto& op : canvas.Ops()) {
      EXPECT_GE(op.Rect.Left, 0);
      EXPECT_LE(op.Rect.Right, shape.Width) << kind;
      EXPECT_LE(op.Rect.Bottom, shape.Height) << kind;
    }
    // The number of rectangles tells the kinds apart: a bar is one, a decimal tab has one more
    // than the two of the left, centre and right marks.
    EXPECT_EQ(canvas.Ops().size(), kind == tkBar ? 1u : kind == tkDecimal ? 3u : 2u);
  }
  EXPECT_EQ(TabMarkShape(tkCenter).Anchor, 3);
  EXPECT_EQ(TabMarkShape(tkRight).Anchor, 4);
}

TEST_F(RulerTest, DraggingTheIndentMarkersKeepsOrMovesTheFirstLineWithinTheirLimits) {
  // LButtonDown wants a document. The indents compared below come from the snapshot, so an
  // otherwise untouched document is enough.
  TDoc doc(true);
  const TRulerSnapshot s = Letter(100);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  struct TCase {
    const char* Name;
    TPoint Press;
    int32_t ToTwips;  // where the marker is moved (page edge and beyond are negative)
    // First is relative to Left, as in the paragraph format. With the left indent at 720 and the
    // first line at 360 the upper marker stands at 1080; moving only the left indent to 1440 must
    // turn First into 1080 - 1440 = -360 for that marker to stay in place.
    int32_t First, Left, Right;
  };
  const TCase cases[] = {
      // The triangle keeps the first line at 1080; the box moves both.
      {"triangle", {x(720), g.Band.Bottom - 3}, 1440, 1080 - 1440, 1440, 0},
      {"box", {x(720), g.Band.Bottom + 3}, 1440, 360, 1440, 0},
      // The first line reaches into the margin down to the page's edge, no further.
      {"first line to the page edge", {x(1080), 4}, -4000, -(720 + 1800), 720, 0},
      {"first line past the column", {x(1080), 4}, 12000, 8640 - 720, 720, 0},
      // The right indent is measured from the right; dragged across the column it stops at it.
      {"right triangle", {x(8640), g.Band.Bottom - 3}, -3000, 360, 720, 8640},
  };
  for (const TCase& c : cases) {
    TRuler ruler(false, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    // Grab is how far the press lies from the marker's exact position. Adding it to the target
    // pixel puts the marker itself on the target, not the pointer.
    const int32_t grab = ruler.HitTest(c.Press).Grab;
    ASSERT_TRUE(ruler.LButtonDown(doc, c.Press)) << c.Name;
    ASSERT_TRUE(ruler.Dragging()) << c.Name;
    // The last argument true stands for the Alt key and switches the grid off, so the result
    // depends on the limits alone.
    ruler.MouseMove({x(c.ToTwips) + grab, c.Press.Y}, true);
    // The tolerance is one pixel, 15 twips at 100 %, because a drag can place a marker only on
    // whole pixels.
    EXPECT_NEAR(ruler.Snapshot().Current[psFirstIndent], c.First, 15) << c.Name;
    EXPECT_NEAR(ruler.Snapshot().Current[psLeftIndent], c.Left, 15) << c.Name;
    EXPECT_NEAR(ruler.Snapshot().Current[psRightIndent], c.Right, 15) << c.Name;
    // While a drag runs, Update refuses the incoming snapshot. Otherwise a refresh from the still
    // unchanged document would throw the marker back to its old place under the user's hand.
    EXPECT_FALSE(ruler.Update(s)) << "a drag keeps its picture while the document is read again";
    ruler.CancelDrag();
    EXPECT_FALSE(ruler.Dragging());
    EXPECT_TRUE(ruler.Update(s)) << "a cancelled drag reads the document again";
    EXPECT_EQ(ruler.Snapshot().Current[psLeftIndent], 720);
  }
  // Alt places the marker where the pointer is; without it the grid takes it.
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  const TPoint box{x(720), g.Band.Bottom + 3};
  const int32_t grab = ruler.HitTest(box).Grab;
  ASSERT_TRUE(ruler.LButtonDown(doc, box));
  const int32_t offGrid = x(1440) + 2;  // 1470 twips, between grid points
  ruler.MouseMove({offGrid + grab, box.Y}, true);
  const int32_t free = ruler.Snapshot().Current[psLeftIndent];
  // The pointer's distance from zero is 96 + 2 = 98 pixels, and 98 x 15 = 1470 twips has to arrive
  // unrounded.
  EXPECT_EQ(free, RulerTwips(s, offGrid - g.Core.Left));
  // The same pointer position without Alt, so a different result can only come from the grid.
  ruler.MouseMove({offGrid + grab, box.Y}, false);
  EXPECT_NE(ruler.Snapshot().Current[psLeftIndent], free) << "snapped to the grid";
}

TEST_F(RulerTest, ADraggedStopNeverLandsOnAnotherAndOffTheRulerIsToBeDeleted) {
  TDoc doc(true);
  TRulerSnapshot s = Letter(100);
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(1440, tkLeft, tlNone), PackTabStop(2880, tkRight, tlDots)});
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas first;
  ruler.Paint(first, 1000, kRulerSize);
  const TPoint press{x(1440) + 1, g.Core.Bottom - 2};
  ASSERT_EQ(ruler.HitTest(press).Kind, rhTab);
  ASSERT_TRUE(ruler.LButtonDown(doc, press));
  ASSERT_TRUE(ruler.Dragging());
  // The marks painted: the dragged stop's foot at its new place.
  const auto leftMarkAt = [&](int32_t twips) {
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    for (const auto& op : Fills(canvas, kTab))
      if (op.Rect.Left == x(twips) && op.Rect.Right == x(twips) + 2) return true;
    return false;
  };
  ruler.MouseMove({x(2160) + 1, g.Core.Bottom - 2}, true);
  EXPECT_TRUE(leftMarkAt(2160));
  EXPECT_FALSE(leftMarkAt(1440));
  // Onto the other stop: it stays at its last free place.
  ruler.MouseMove({x(2880) + 1, g.Core.Bottom - 2}, true);
  EXPECT_TRUE(leftMarkAt(2160));
  // Below the ruler: not painted, to be deleted; back on it, painted again.
  ruler.MouseMove({x(2000), kRulerSize + 30}, true);
  EXPECT_FALSE(leftMarkAt(2160));
  EXPECT_FALSE(leftMarkAt(2000));
  ruler.MouseMove({x(2000) + 1, g.Core.Bottom - 2}, true);
  EXPECT_TRUE(leftMarkAt(2000));
  ruler.CancelDrag();
  // Cancelling only ends the drag; it takes this Update with the unchanged snapshot to bring the
  // stop at 1440 back into the picture.
  ruler.Update(s);
  EXPECT_TRUE(leftMarkAt(1440)) << "a cancelled drag shows the stop where it is";
}

TEST_F(RulerTest, TooltipsNameWhatLiesUnderThePointerAndTheMirroredMarginsByPage) {
  TRulerSnapshot s = Letter(100);
  // The two margins differ so that the value in the hint shows which one was read; with the same
  // width a mix-up would go unnoticed.
  s.Page.Left = 1440;
  s.Page.Right = 2160;
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(2880, tkLeft, tlNone)});
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  // The expected texts use the ruler's own conversion, so they hold for whichever measurement unit
  // is set.
  const auto text = [](int32_t twips) { return TwipsToMeasurementText(twips); };
  struct TCase {
    // With mirrored margins the meaning changes with the page. On index 0 the left margin is the
    // inside one and the right margin the outside one; on index 1 they are exchanged.
    uint8_t Mirror;
    int32_t Page;
    TPoint Point;
    std::string Text;
  };
  const TCase cases[] = {
      {0, 0, {5, 5}, "Tab selector switch"},
      {0, 0, {g.Band.Left + 2, 10}, "Page left margin (" + text(1440) + ")"},
      {1, 1, {g.Band.Left + 2, 10}, "Page outside margin (" + text(1440) + ")"},
      {1, 0, {g.Band.Left + 2, 10}, "Page inside margin (" + text(1440) + ")"},
      {0, 0, {g.Core.Left - 2, 10}, "Change page left margin"},
      {1, 1, {g.Core.Right + 1, 10}, "Change page inside margin"},
      {1, 0, {g.Band.Right - 2, 10}, "Page outside margin (" + text(2160) + ")"},
      {0, 0, {x(1080), 4}, "First line indent (" + text(360) + ")"},
      {0, 0, {x(720), g.Band.Bottom + 3}, "Left indent (" + text(720) + ")"},
      {0, 0, {x(2880) + 1, g.Core.Bottom - 2}, "Tab position (" + text(2880) + ")"},
      {0, 0, {x(200), 10}, ""},
  };
  for (const TCase& c : cases) {
    TRulerSnapshot shown = s;
    shown.Page.MirrorMargins = c.Mirror;
    shown.PageIndex = c.Page;
    TRuler ruler(false, FFeedback);
    ruler.Update(shown);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    EXPECT_EQ(ruler.HintText(c.Point), c.Text) << c.Point.X << "," << c.Point.Y << " mirror " << int(c.Mirror);
  }
  // A hanging first line is an outdent; differing paragraphs say so.
  TRulerSnapshot mixed = s;
  mixed.Current[psLeftIndent] = kUndefined;
  // Only the left indent is undefined and Current still holds 360 for the first line, yet the hint
  // has to follow the caret's paragraph: its -360 puts the marker at 720 - 360 = 360 and is named
  // an outdent of 360, without the sign.
  mixed.Caret[psFirstIndent] = -360;
  TRuler ruler(false, FFeedback);
  ruler.Update(mixed);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  EXPECT_EQ(ruler.HintText({x(360), 4}),
            "First line outdent (" + text(360) +
                ") (selected paragraphs have not the same value of first line indent/outdent each)");
}

TEST_F(RulerTest, AMarginDraggedStopsShortOfTheOtherAndHeaderAndFooterDistancesAtFortyPercent) {
  // A letter page: 12240 x 15840, margins 1800 left and right, 1440 top and bottom, header and
  // footer 720 from the edges.
  struct TCase {
    const char* Name;
    bool Vertical, Header, Footer;
    int32_t Grip;
    int32_t To;                       // pointer coordinate along the ruler after the move
    bool FromPress;                   // To is pixels from the press
    // A pointer to member lets one loop read whichever margin or distance the case changes, from
    // the ruler's snapshot as well as from the original one.
    int32_t TPageParams::*Field;
    int32_t Value;
  };
  const TRulerSnapshot plain = Letter(100);
  // Half an inch in pixels at this zoom, 720 / 15 = 48. The first case moves by it and so expects
  // 1800 + 720 = 2520.
  const int32_t ninety = RulerPixels(plain, 720);
  const TCase cases[] = {
      {"left by half an inch", false, false, false, rhLeftMarginGrip, ninety, true, &TPageParams::Left, 2520},
      {"left across the page", false, false, false, rhLeftMarginGrip, 5000, false, &TPageParams::Left, 12240 - 1800 - 180},
      {"left beyond the page's edge", false, false, false, rhLeftMarginGrip, -100, false, &TPageParams::Left, 0},
      {"right across the page", false, false, false, rhRightMarginGrip, -100, false, &TPageParams::Right, 12240 - 1800 - 180},
      {"top down the page", true, false, false, rhTopMarginGrip, 3000, false, &TPageParams::Top, 15840 - 1440 - 180},
      {"bottom up the page", true, false, false, rhBottomMarginGrip, -500, false, &TPageParams::Bottom, 15840 - 1440 - 180},
      {"header's distance", true, true, false, rhTopMarginGrip, 3000, false, &TPageParams::HeaderDistance, 15840 * 40 / 100},
      {"header's bottom sets the top margin", true, true, false, rhBottomMarginGrip, 3000, false, &TPageParams::Top,
       15840 - 1440 - 180},
      {"footer's distance", true, false, true, rhBottomMarginGrip, -500, false, &TPageParams::FooterDistance,
       15840 * 40 / 100},
      {"footer's top sets the bottom margin", true, false, true, rhTopMarginGrip, -500, false, &TPageParams::Bottom,
       15840 - 1440 - 180},
      // Not below the footer's text: it stays.
      {"footer's top onto its text", true, false, true, rhTopMarginGrip, 3000, false, &TPageParams::Bottom, 1440},
  };
  for (const TCase& c : cases) {
    // The limits in the cases leave 180 twips of text between opposite margins: 12240 - 1800 - 180
    // = 10260 across and 15840 - 1440 - 180 = 14220 down. Header and footer distances end at 40 %
    // of the page's height, 6336.
    TRulerSnapshot s = plain;
    // While a header or footer is edited the core is that zone, and the grips change their
    // meaning. For the header the upper grip sets its distance and the lower one the top margin;
    // for the footer the lower grip sets its distance and the upper one the bottom margin.
    s.EditingHeader = c.Header;
    s.EditingFooter = c.Footer;
    s.ZoneHeight = c.Header || c.Footer ? 300 : 0;
    FFeedback = {};
    TRuler ruler(c.Vertical, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    if (c.Vertical) ruler.Paint(canvas, kRulerSize, 1200);
    else ruler.Paint(canvas, 1000, kRulerSize);
    const TRulerGeometry g = ComputeRulerGeometry(s, c.Vertical, kRulerSize);
    // The press is aimed inside the 3 pixel grips: 2 pixels before the core's first edge or 1
    // pixel after its second one.
    const int32_t along = c.Grip == rhLeftMarginGrip ? g.Core.Left - 2
                          : c.Grip == rhRightMarginGrip ? g.Core.Right + 1
                          : c.Grip == rhTopMarginGrip   ? g.Core.Top - 2
                                                        : g.Core.Bottom + 1;
    const TPoint press = c.Vertical ? TPoint{10, along} : TPoint{along, 10};
    ASSERT_EQ(ruler.HitTest(press).Kind, c.Grip) << c.Name;
    TDoc doc(true);
    ASSERT_TRUE(ruler.LButtonDown(doc, press)) << c.Name;
    // Kind 1 is the drag of a page margin; the column drags further down report 4 and 5.
    ASSERT_EQ(ruler.DragKind(), 1) << c.Name;
    EXPECT_EQ(ruler.CursorAt(press), c.Vertical ? crSizeNS : crSizeWE) << c.Name;
    const int32_t to = c.FromPress ? along + c.To : c.To;
    ruler.MouseMove(c.Vertical ? TPoint{10, to} : TPoint{to, 10}, true);
    const int32_t value = ruler.Snapshot().Page.*c.Field;
    EXPECT_NEAR(value, c.Value, 15) << c.Name;
    // The guide line stands at the text zone's edge that the margin bounds, the hint shows the value.
    const TRulerGeometry now = ComputeRulerGeometry(ruler.Snapshot(), c.Vertical, kRulerSize);
    const int32_t edge = c.Grip == rhLeftMarginGrip ? now.Core.Left
                         : c.Grip == rhRightMarginGrip ? now.Core.Right
                         : c.Grip == rhTopMarginGrip   ? now.Core.Top
                                                       : now.Core.Bottom;
    EXPECT_EQ(FFeedback.Lines(false), std::vector<int32_t>{edge}) << c.Name;
    EXPECT_EQ(FFeedback.Hint, std::string(TwipsToMeasurementText(value))) << c.Name;
    EXPECT_EQ(c.Vertical ? FFeedback.HintAt.Y : FFeedback.HintAt.X, edge + 1) << c.Name;
    // The resize sound goes with a change of the value, not with the mouse movement. The last case
    // keeps its margin of 1440 and must therefore stay silent.
    const bool moved = value != (s.Page.*c.Field);
    EXPECT_EQ(std::count(FFeedback.Sounds.begin(), FFeedback.Sounds.end(), kSoundRulerResize), moved ? 1 : 0) << c.Name;
    ruler.CancelDrag();
    EXPECT_TRUE(FFeedback.Lines(false).empty()) << c.Name << ": the guide line is erased";
    EXPECT_EQ(FFeedback.Hint, "") << c.Name;
    EXPECT_TRUE(ruler.Update(s));
    EXPECT_EQ(ruler.Snapshot().Page.*c.Field, s.Page.*c.Field) << c.Name << ": a cancelled drag changes nothing";
  }
  // Alt places the margin where the pointer is; without it the grid takes it.
  TRuler ruler(false, FFeedback);
  ruler.Update(plain);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  const TRulerGeometry g = ComputeRulerGeometry(plain, false, kRulerSize);
  TDoc doc(true);
  ASSERT_TRUE(ruler.LButtonDown(doc, {g.Core.Left - 1, 10}));
  ruler.MouseMove({g.Core.Left - 1 + ninety + 2, 10}, true);
  const int32_t free = ruler.Snapshot().Page.Left;
  // The press is one pixel left of the edge and the pointer moves 50 pixels, so the margin grows
  // by 50 x 15 = 750 to 2550. The offset of the press must not enter the result.
  EXPECT_EQ(free, 1800 + RulerTwips(plain, ninety + 2));
  ruler.MouseMove({g.Core.Left - 1 + ninety + 2, 10}, false);
  EXPECT_NE(ruler.Snapshot().Page.Left, free) << "snapped to the grid";
}

TEST_F(RulerTest, ColumnsKeep720TwipsAndAGapNoMoreThanFourFifthsOfItsNeighbour) {
  TRulerSnapshot s = Letter(100);
  s.Section.ColumnCount = 2;
  s.Section.EqualWidths = 0;
  // The columns and their gap fill the text width: 3000 + 720 + 4920 = 8640. The gap lies between
  // pixels 360 and 408, with its grip centred at 384.
  s.Section.Columns[0] = {0, 3000, 720, 0, 0};
  s.Section.Columns[1] = {3720, 4920, 0, 0, 0};
  s.Column = 0;
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  const int32_t gapLeft = x(3000), gapRight = x(3720), centre = (gapLeft - 2 + gapRight + 2) / 2;
  struct TCase {
    const char* Name;
    TPoint Press;
    int32_t Kind, DragKind;
    int32_t ToX;
    // The middle grip (drag 5) keeps the spacing and divides the remaining 7920 twips, at least
    // 720 for each column, so at most 7200 for one. An edge (drag 4) trades spacing against the
    // column beside it: from the right edge at most (720 + 4920) * 4 / 5 = 4512, which leaves that
    // column 1128.
    int32_t Width0, Spacing, Width1;
  };
  const TCase cases[] = {
      {"widths to the right", {centre, 11}, rhColumnGrip, 5, x(9000), 3000 + 4920 - 720, 720, 720},
      {"widths to the left", {centre, 11}, rhColumnGrip, 5, x(-500), 720, 720, 3000 + 4920 - 720},
      {"widths by an inch", {centre, 11}, rhColumnGrip, 5, centre + RulerPixels(s, 1440), 4440, 720, 3480},
      // The right edge: the next column's right edge stays.
      {"spacing to the right", {gapRight + 1, 10}, rhColumnRightEdge, 4, x(9000), 3000, (720 + 4920) * 4 / 5,
       4920 + 720 - (720 + 4920) * 4 / 5},
      {"right edge to the left", {gapRight + 1, 10}, rhColumnRightEdge, 4, x(0), 3000, 0, 4920 + 720},
      // The left edge: the gap's right edge stays.
      {"spacing to the left", {gapLeft - 1, 10}, rhColumnLeftEdge, 4, x(-500), 3000 + 720 - (3000 + 720) * 4 / 5,
       (3000 + 720) * 4 / 5, 4920},
  };
  for (const TCase& c : cases) {
    FFeedback = {};
    TRuler ruler(false, FFeedback);
    ruler.Update(s);
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    ASSERT_EQ(ruler.HitTest(c.Press).Kind, c.Kind) << c.Name;
    EXPECT_EQ(ruler.CursorAt(c.Press), crSizeWE) << c.Name;
    TDoc doc(true);
    ASSERT_TRUE(ruler.LButtonDown(doc, c.Press)) << c.Name;
    ASSERT_EQ(ruler.DragKind(), c.DragKind) << c.Name;
    const int32_t grab = ruler.HitTest(c.Press).Grab;
    ruler.MouseMove({c.ToX + grab, 10}, true);
    TColumnRecord first, second;
    // The column records are read back from the ruler's snapshot with the original page, so the
    // figures are those of the drag in progress.
    GetColumnGeometry(ruler.Snapshot().Section, s.Page, 0, first);
    GetColumnGeometry(ruler.Snapshot().Section, s.Page, 1, second);
    EXPECT_NEAR(first.Width, c.Width0, 15) << c.Name;
    EXPECT_NEAR(first.SpaceAfter, c.Spacing, 15) << c.Name;
    EXPECT_NEAR(second.Width, c.Width1, 15) << c.Name;
    // This sum is compared exactly, unlike the single values: what rounding to pixels adds to one
    // part has to be taken from another, or the columns would drift from the text width with each
    // drag.
    EXPECT_EQ(first.Width + first.SpaceAfter + second.Width, 8640) << c.Name << ": the text width stays";
    EXPECT_EQ(FFeedback.Sounds, std::vector<int32_t>{kSoundRulerResize}) << c.Name;
    ASSERT_EQ(FFeedback.Lines(false).size(), 1u) << c.Name;
    if (c.DragKind == 5) {
      // The gap's centre, and its two edges in the sparse form.
      const int32_t middle = x(first.Width + first.SpaceAfter / 2);
      EXPECT_EQ(FFeedback.Lines(false).front(), middle) << c.Name;
      const int32_t half = RulerPixels(s, first.SpaceAfter / 2);
      EXPECT_EQ(FFeedback.Lines(true), (std::vector<int32_t>{middle - half, middle + half})) << c.Name;
      EXPECT_EQ(FFeedback.Hint, std::string(TwipsToMeasurementText(first.Width)) + "     " +
                                    std::string(TwipsToMeasurementText(second.Width)))
          << c.Name;
    } else {
      EXPECT_EQ(FFeedback.Hint, std::string(TwipsToMeasurementText(first.SpaceAfter))) << c.Name;
    }
    ruler.CancelDrag();
    EXPECT_TRUE(FFeedback.Inverted.empty()) << c.Name << ": every guide line is erased";
  }
  // Equal columns share one spacing on half the grid's subdivision, its edge nearest the pointer.
  TRulerSnapshot equal = Letter(100);
  equal.Section.ColumnCount = 2;
  equal.Section.EqualWidths = 1;
  equal.Section.Spacing = 720;
  equal.Column = 0;
  TRuler ruler(false, FFeedback);
  ruler.Update(equal);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  TColumnRecord before;
  GetColumnGeometry(equal.Section, equal.Page, 0, before);
  const TPoint edge{x(before.Left + before.Width + before.SpaceAfter) + 1, 10};
  ASSERT_EQ(ruler.HitTest(edge).Kind, rhColumnRightEdge);
  TDoc doc(true);
  ASSERT_TRUE(ruler.LButtonDown(doc, edge));
  // An edge at 4920 asks for a spacing of 2 x 600 = 1200, which is no multiple of the grid step,
  // so the ruler has to choose a neighbouring one.
  const int32_t target = 4320 + 600;  // the second column's left edge wanted there
  ruler.MouseMove({x(target) + ruler.HitTest(edge).Grab, 10}, false);
  const int32_t spacing = ruler.Snapshot().Section.Spacing;
  // An eighth of a centimetre, about 71 twips. One step of spacing shifts the edge by half of
  // that, so a correctly chosen spacing lies well within the tolerance of one step.
  const int32_t step = MulDiv(MeasurementToTwips(100, muCentimetres), 1, 8);
  EXPECT_EQ(spacing % step, 0) << spacing;
  TColumnRecord after;
  GetColumnGeometry(ruler.Snapshot().Section, equal.Page, 1, after);
  EXPECT_LE(std::abs(after.Left - target), step) << "the nearest spacing on the grid: " << spacing;
  EXPECT_GT(spacing, 720);
  ruler.CancelDrag();
}

TEST_F(RulerTest, ADoubleClickOpensTheDialogOfWhatLiesUnderThePointerAndGripsShowSizingCursors) {
  TRulerSnapshot s = Letter(100);
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(2880, tkCenter, tlNone)});
  s.Section.ColumnCount = 2;
  s.Section.EqualWidths = 0;
  s.Section.Columns[0] = {0, 3600, 1440, 0, 0};
  s.Section.Columns[1] = {5040, 3600, 0, 0, 0};
  s.Column = 0;
  s.Gaps[0] = {2000, 2100};
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  struct TCase {
    TPoint Point;
    // A command of 0 means that a double click opens no dialog. The sizing cursor belongs to the
    // margin grips and the column edges; a tab stop or an indent marker keeps the arrow although
    // it can be dragged.
    int32_t Command, Cursor;
  };
  const TCase cases[] = {
      {{5, 5}, 0, crArrow},                                  // the selector switches again
      {{g.Band.Left + 2, 10}, 260, crArrow},                 // margin: Page settings
      {{g.Core.Left - 2, 10}, 260, crSizeWE},
      {{x(200), 10}, kRulerTabsCommand, crArrow},            // the text zone and its stops: Tabs
      {{x(2880), g.Core.Bottom - 2}, kRulerTabsCommand, crArrow},
      {{x(200), 1}, kRulerTabsCommand, crArrow},
      {{x(720 + 360), 4}, 9000, crArrow},                    // indents: Paragraph format
      {{x(720), g.Band.Bottom + 3}, 9000, crArrow},
      {{x(3600) + 3, g.Core.Top + 1}, 15600, crArrow},      // column gaps: Columns
      {{x(5040) + 1, 10}, 15600, crSizeWE},
      {{x(2050), 10}, 16000, crArrow},                       // a cell gap: Table properties
      {{g.Band.Right + 30, 10}, 260, crArrow},               // nothing
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ruler.DoubleClickCommand(c.Point), c.Command) << c.Point.X << "," << c.Point.Y;
    EXPECT_EQ(ruler.CursorAt(c.Point), c.Cursor) << c.Point.X << "," << c.Point.Y;
  }
  // The vertical ruler opens Page settings everywhere.
  TRuler vertical(true, FFeedback);
  const TRulerSnapshot v = Letter(100);
  vertical.Update(v);
  TRecordingCanvas upright;
  vertical.Paint(upright, kRulerSize, 1200);
  const TRulerGeometry vg = ComputeRulerGeometry(v, true, kRulerSize);
  // The points are in the text, in the top margin and outside the page, so the command does not
  // depend on a hit.
  for (const TPoint point : {TPoint{10, vg.Core.Top + 50}, TPoint{10, vg.Band.Top + 2}, TPoint{1, 1}})
    EXPECT_EQ(vertical.DoubleClickCommand(point), 260) << point.Y;
  EXPECT_EQ(vertical.CursorAt({10, vg.Core.Bottom + 1}), crSizeNS);
}

TEST_F(RulerTest, DragsPlayTheirSoundsAndTheGuideFollowsTheMarker) {
  TRulerSnapshot s = Letter(100);
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(1440, tkLeft, tlNone)});
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  TDoc doc(true);
  // The selector.
  ASSERT_TRUE(ruler.LButtonDown(doc, {5, 5}));
  EXPECT_EQ(FFeedback.Sounds, std::vector<int32_t>{kSoundRulerSelector});
  // The left indent box: a guide at the marker from the press on, a sound each time it moves.
  FFeedback = {};
  const TPoint box{x(720), g.Band.Bottom + 3};
  const int32_t grab = ruler.HitTest(box).Grab;
  ASSERT_TRUE(ruler.LButtonDown(doc, box));
  // The guide of an indent stands one pixel left of the marker's position, whereas that of a tab
  // stop further down stands on the position itself.
  EXPECT_EQ(FFeedback.Lines(false), std::vector<int32_t>{x(720) - 1});
  EXPECT_EQ(FFeedback.Hint, std::string(TwipsToMeasurementText(720)));
  ruler.MouseMove({x(1440) + grab, box.Y}, true);
  // The repeated move is intended: the marker is already there, so neither a second sound nor a
  // second guide line may follow.
  ruler.MouseMove({x(1440) + grab, box.Y}, true);
  EXPECT_EQ(FFeedback.Sounds, std::vector<int32_t>{kSoundRulerIndent}) << "one sound: it moved once";
  EXPECT_EQ(FFeedback.Lines(false), std::vector<int32_t>{x(1440) - 1});
  EXPECT_EQ(FFeedback.Hint, std::string(TwipsToMeasurementText(1440)));
  ruler.CancelDrag();
  EXPECT_TRUE(FFeedback.Inverted.empty());
  // Brings the left indent back to 720 and clears the way for the next drag, which starts from the
  // stop at 1440 in the same snapshot.
  ruler.Update(s);
  // A tab stop: off the ruler the guide and the hint go.
  FFeedback = {};
  const TPoint stop{x(1440) + 1, g.Core.Bottom - 2};
  ASSERT_TRUE(ruler.LButtonDown(doc, stop));
  ruler.MouseMove({x(2160) + 1, stop.Y}, true);
  EXPECT_EQ(FFeedback.Sounds, std::vector<int32_t>{kSoundRulerDragTab});
  EXPECT_EQ(FFeedback.Lines(false), std::vector<int32_t>{x(2160)});
  // Off the ruler there is no position to mark, so the guide line and the hint must go even though
  // the button is still down.
  ruler.MouseMove({x(2160), kRulerSize + 40}, true);
  EXPECT_TRUE(FFeedback.Inverted.empty());
  EXPECT_EQ(FFeedback.Hint, "");
  ruler.CancelDrag();
}

TEST_F(RulerTest, TheNewTabPreviewShowsWhereAClickWouldAddAStopAndADraggedStopStaysGreyedWhereItWas) {
  constexpr int32_t kNew = RgbColor(0, 0, 250), kGrey = RgbColor(120, 120, 120);
  FScheme.Colors[ceRulerNewTabPosition] = kNew;
  FScheme.Colors[ceRulerGrayedTabPosition] = kGrey;
  // Assigning the new manager destroys the one that ColorManager points to, so the global has to
  // be redirected at once, before anything paints.
  FColors = std::make_unique<TColorManager>(FScheme);
  ColorManager = FColors.get();
  // A stop on the centimetre grid, where a click would snap.
  const int32_t stop = MeasurementToTwips(500, muCentimetres);
  TRulerSnapshot s = Letter(100);
  s.Current[psTabs] = s.Caret[psTabs] = Tabs({PackTabStop(stop, tkLeft, tlNone)});
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  const auto x = [&](int32_t twips) { return g.Core.Left + RulerPixels(s, twips); };
  // Half-way down the core, above the part where the marks of existing stops are hit, so a point
  // here is judged by where a click would snap.
  const int32_t middle = (g.Core.Top + g.Core.Bottom) / 2;
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas first;
  ruler.Paint(first, 1000, kRulerSize);
  // A mark of the colour whose left edge stands at the position.
  const auto markAt = [&](int32_t color, int32_t twips) {
    TRecordingCanvas canvas;
    ruler.Paint(canvas, 1000, kRulerSize);
    for (const auto& op : Fills(canvas, color))
      if (op.Rect.Left == x(twips) && op.Rect.Right == x(twips) + 2) return true;
    return false;
  };
  RulerTabKind = tkLeft;
  // Hover returns true when the preview changed and the ruler needs painting. The same point again
  // therefore returns false further down, which keeps small mouse movements from repainting it.
  EXPECT_TRUE(ruler.Hover({x(1440) + 1, middle}));
  ASSERT_TRUE(ruler.PreviewShown());
  const int32_t preview = ruler.PreviewPosition();
  EXPECT_NEAR(preview, 1440, 60) << "snapped as a click snaps";
  EXPECT_TRUE(markAt(kNew, preview));
  EXPECT_EQ(ruler.HintText({x(1440) + 1, middle}), "Add new tab position: " + std::string(TwipsToMeasurementText(preview)));
  EXPECT_FALSE(ruler.Hover({x(1440) + 1, middle})) << "unchanged";
  // Over a stop, beyond the column or off the ruler there is none.
  for (const TPoint point : {TPoint{x(stop), middle}, TPoint{g.Band.Right - 2, middle}, TPoint{5, 5}}) {
    // Each round starts with the preview shown again. Without it Hover over the second and third
    // point would have nothing to remove and would return false.
    ruler.Hover({x(1440) + 1, middle});
    EXPECT_TRUE(ruler.Hover(point)) << point.X;
    EXPECT_FALSE(ruler.PreviewShown()) << point.X;
    EXPECT_FALSE(markAt(kNew, preview)) << point.X;
  }
  EXPECT_EQ(ruler.HintText({x(stop), middle}), "");
  ruler.Hover({x(1440) + 1, middle});
  // HoverEnd likewise reports whether something has to be painted away, and the line before made
  // sure that a preview is there.
  EXPECT_TRUE(ruler.HoverEnd());
  EXPECT_FALSE(ruler.PreviewShown());
  // A stop dragged along: greyed where it was, in its colour where it goes.
  TDoc doc(true);
  ASSERT_TRUE(ruler.LButtonDown(doc, {x(stop) + 1, g.Core.Bottom - 2}));
  ruler.MouseMove({x(3600) + 1, g.Core.Bottom - 2}, true);
  // During the drag the stop appears twice, grey at its old place and in the tab colour at the new
  // one. The check after next rules out that the old mark keeps its normal colour.
  EXPECT_TRUE(markAt(kGrey, stop));
  EXPECT_TRUE(markAt(kTab, 3600));
  EXPECT_FALSE(markAt(kTab, stop));
  EXPECT_FALSE(ruler.Hover({x(1440) + 1, middle})) << "no preview while a drag runs";
  ruler.CancelDrag();
}

TEST_F(RulerTest, AClickOnAFullTableWarnsAndAddsNothing) {
  // Has to exist before the click, since it takes up the message that the ruler shows.
  testsupport::TMessageScript messages;
  std::vector<TTabStop> stops;
  // Fills the table to its limit. At 144 twips apart the last of the 50 stops is at 7200, well
  // inside the column of 8640.
  for (int32_t k = 1; k <= kMaxTabStops; ++k) stops.push_back(PackTabStop(k * 144, tkLeft, tlNone));
  TTabTable full;
  full.Stops = stops;
  TRulerSnapshot s = Letter(100);
  s.Current[psTabs] = s.Caret[psTabs] = FTabs.FindOrAdd(full);
  TRuler ruler(false, FFeedback);
  ruler.Update(s);
  TRecordingCanvas canvas;
  ruler.Paint(canvas, 1000, kRulerSize);
  const TRulerGeometry g = ComputeRulerGeometry(s, false, kRulerSize);
  TDoc doc(true);
  // 8000 lies past the last stop but still within the column, so the click is an ordinary request
  // for a new stop and only the full table stands against it.
  const TPoint beyond{g.Core.Left + RulerPixels(s, 8000), (g.Core.Top + g.Core.Bottom) / 2};
  ASSERT_EQ(ruler.HitTest(beyond).Kind, rhCore);
  // The click counts as handled although it was refused, so true here does not mean that a stop
  // was added.
  EXPECT_TRUE(ruler.LButtonDown(doc, beyond));
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(messages.Presenter.Shown[0].Text, "The Number of Tab Positions in a Tab Table cannot exceed 50.");
  // The full table must be left as it was under its id, since the snapshot still refers to it.
  EXPECT_EQ(FTabs.GetTable(s.Current[psTabs])->Count(), kMaxTabStops);
  EXPECT_TRUE(FFeedback.Sounds.empty()) << "no stop placed";
}

}  // namespace
