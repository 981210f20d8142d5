/*
 * Draws the horizontal and vertical rulers and turns mouse work on them into document edits.
 * TakeRulerSnapshot copies what a ruler needs from the document and view; painting, hit testing
 * and dragging then work from that snapshot through the same geometry. LButtonDown either acts at
 * once or starts a drag, MouseMove changes the snapshot or the drag's own values, and LButtonUp
 * applies the outcome. FDragKind tells the drag: 0 none, 1 margin, 2 indent, 3 tab stop, 4 column
 * spacing, 5 column widths. CancelDrag clears the snapshot, so whatever an edit needs is copied
 * out before it.
 */
#include "window/Ruler.h"

#include <algorithm>
#include <iterator>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Colors.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/Resources.h"
#include "core/TabTables.h"
#include "document/CompoundFragment.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/paint/PaintGeometry.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/SectionCommands.h"
#include "editing/Selection.h"
#include "pictures/PngImage.h"
#include "platform/Canvas.h"
#include "platform/FontSystem.h"
#include "platform/Region.h"
#include "window/DocFormCursors.h"

// The kind of stop that a click in the core adds. It is one value for all rulers; clicking the tab
// selector moves it on, and after tkBar it returns to tkLeft.
int32_t RulerTabKind = tkLeft;

namespace {

// Per measurement unit: base step (hundredths of the unit), least label distance (pixels),
// subdivisions, least subdivision size (pixels).
struct TScaleRow {
  int32_t Step, LabelDistance, Subdivisions, SubdivisionSize;
};
// The rows stand in the order of the unit numbers, as ScaleRow uses the unit as the index. The
// point row's step of 3600 hundredths is 36 points, half an inch.
constexpr TScaleRow kScaleRows[] = {
    {100, 16, 4, 6},    // cm
    {100, 16, 8, 6},    // inch
    {3600, 20, 6, 6},   // point
    {600, 16, 6, 6},    // pica
    {2000, 16, 10, 6},  // mm
};

// A unit outside the table is measured as millimetres, the last row.
const TScaleRow& ScaleRow(int32_t unit) { return kScaleRows[unit >= 0 && unit <= 4 ? unit : 4]; }

// Converts between twips and ruler pixels at 96 to the inch and the snapshot's zoom: at 100 % an
// inch of 1440 twips is 96 pixels. A zoom of zero or less counts as 100, so the metrics stay
// usable without a real view behind the snapshot.
TDeviceMetrics MetricsOf(const TRulerSnapshot& snapshot) {
  TDeviceMetrics metrics;
  metrics.Prepare(snapshot.Zoom > 0 ? snapshot.Zoom : 100, 96);
  return metrics;
}

bool SameRect(const TRect& a, const TRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// The records of all kMaxColumns columns are compared, also those past ColumnCount, so a
// difference there makes the sections unequal too.
bool SameSection(const TSectFormat& a, const TSectFormat& b) {
  if (a.BreakKind != b.BreakKind || a.ColumnCount != b.ColumnCount || a.EqualWidths != b.EqualWidths ||
      a.Spacing != b.Spacing || a.LineBetween != b.LineBetween)
    return false;
  for (int i = 0; i < kMaxColumns; ++i) {
    const TColumnRecord& x = a.Columns[i];
    const TColumnRecord& y = b.Columns[i];
    if (x.Left != y.Left || x.Width != y.Width || x.SpaceAfter != y.SpaceAfter || x.ZoneLeft != y.ZoneLeft ||
        x.ZoneRight != y.ZoneRight)
      return false;
  }
  return true;
}

// The fonts and marker pictures of the rulers: made on first use, freed by
// ReleaseRulerResources.
struct TMarker {
  // A marker picture ready for drawing: its pixels row by row in the canvas's colour order. Pixels
  // equal to Transparent are skipped when drawing unless Opaque is set.
  int32_t Width = 0, Height = 0;
  std::vector<TColor> Pixels;
  bool Opaque = false;
  TColor Transparent = 0;
};

// The first three marker slots hold the normal pictures, the last three the greyed ones, in the
// order of kMarkerNames.
struct TRulerResources {
  std::unique_ptr<TPlatformFont> Font;
  std::unique_ptr<TMarker> Markers[6];
};
std::unique_ptr<TRulerResources> gResources;

// Made again on the next use after a release. References handed out by RulerFont and Marker point
// into this object and end with it, so they must not be kept across ReleaseRulerResources.
TRulerResources& Resources() {
  if (!gResources) gResources = std::make_unique<TRulerResources>();
  return *gResources;
}

const TPlatformFont& RulerFont() {
  TRulerResources& resources = Resources();
  if (!resources.Font) {
    TFontRequest request;
    request.FaceName = "Arial";
    // Seven points at 96 pixels to the inch are 9.33, rounded to 9. The negative sign asks for the
    // character height without the internal leading.
    request.Height = -MulDiv(7, 96, 72);
    request.Weight = 400;
    request.Charset = kAnsiCharset;
    resources.Font = ProcessFontSystem().CreateFont(request);
    if (!resources.Font) throw std::runtime_error("the ruler font could not be made");
  }
  return *resources.Font;
}

enum TMarkerIndex { miFirst = 0, miTriangle = 1, miBox = 2 };
constexpr const char* kMarkerNames[6] = {"RLR1", "RLR2", "RLR3", "RLR1G", "RLR2G", "RLR3G"};

const TMarker& Marker(int index, bool greyed) {
  // The greyed pictures lie three slots further on: the greyed box is 2 + 3 = 5, named RLR3G.
  const int slot = index + (greyed ? 3 : 0);
  std::unique_ptr<TMarker>& marker = Resources().Markers[slot];
  if (!marker) {
    const auto data = FindResourceData("PNG", kMarkerNames[slot]);
    if (!data) throw std::logic_error(std::string("the ruler picture ") + kMarkerNames[slot] + " is not built in");
    TPNGImage image;
    image.LoadFromStream(std::span<const uint8_t>(data->Data, data->Size));
    auto made = std::make_unique<TMarker>();
    made->Width = image.Width();
    made->Height = image.Height();
    for (int32_t y = 0; y < made->Height; ++y)
      for (int32_t x = 0; x < made->Width; ++x) {
        // 0xRRGGBB to the canvas's 0x00BBGGRR.
        const uint32_t rgb = image.PixelColor(x, y);
        made->Pixels.push_back(static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16)));
      }
    // The box is drawn whole; the other two have a transparent colour, read from a corner of the
    // picture itself.
    made->Opaque = index == miBox;
    // The first-line marker's transparent colour is its bottom-left pixel, the triangle's its
    // top-left one.
    if (!made->Pixels.empty())
      made->Transparent = index == miFirst ? made->Pixels[static_cast<size_t>((made->Height - 1) * made->Width)]
                                           : made->Pixels[0];
    // Stored once it is complete, so if loading throws, the slot stays empty and the next call
    // tries again.
    marker = std::move(made);
  }
  return *marker;
}

void DrawMarker(TCanvas& canvas, int index, bool greyed, int32_t x, int32_t y) {
  const TMarker& marker = Marker(index, greyed);
  for (int32_t row = 0; row < marker.Height; ++row)
    for (int32_t col = 0; col < marker.Width; ++col) {
      const TColor color = marker.Pixels[static_cast<size_t>(row * marker.Width + col)];
      if (!marker.Opaque && color == marker.Transparent) continue;
      canvas.SetPixel(x + col, y + row, color);
    }
}

TColor PaletteColor(int element) {
  if (!ColorManager) throw std::logic_error("the rulers have no colour manager");
  return static_cast<TColor>(ColorManager->ActivePalette()[element]);
}

// The text of a label and its width in the ruler font.
struct TLabelRun {
  std::vector<uint32_t> Glyphs;
  std::vector<int32_t> Advances;
  int32_t Width = 0;
};

// Turns a text into glyphs and adds up their widths, so that PaintScale can centre a label before
// it is drawn. It takes one glyph for each byte, which suits the digits that the scale passes.
TLabelRun LabelRun(const TPlatformFont& font, const std::string& text) {
  TLabelRun run;
  for (char ch : text) {
    run.Glyphs.push_back(font.GlyphOfChar(static_cast<unsigned char>(ch)));
    const int32_t advance = font.CharWidth(static_cast<unsigned char>(ch));
    run.Advances.push_back(advance);
    run.Width += advance;
  }
  return run;
}

// A label whose glyph tops stand at the top (left) edge; upwards, it starts at the bottom edge
// and reads up the ruler.
void DrawLabel(TCanvas& canvas, const TPlatformFont& font, const TLabelRun& run, int32_t left, int32_t top,
               TColor color, bool upwards = false) {
  std::vector<TPoint> positions;
  int32_t along = 0;
  for (int32_t advance : run.Advances) {
    // A glyph's position is a point on its baseline, so the ascent is added to get there from the
    // edge where the glyph tops stand. For text reading upwards that step goes to the right, and
    // the glyphs advance towards smaller y.
    positions.push_back(upwards ? TPoint{left + font.Metrics().Ascent, top - along}
                                : TPoint{left + along, top + font.Metrics().Ascent});
    along += advance;
  }
  TGlyphRun glyphs;
  glyphs.Font = &font;
  glyphs.Glyphs = run.Glyphs.data();
  glyphs.Positions = positions.data();
  glyphs.Count = static_cast<int32_t>(run.Glyphs.size());
  glyphs.Color = color;
  // The angle is in tenths of a degree: 900 is a quarter turn to the left.
  glyphs.Escapement = upwards ? 900 : 0;
  canvas.DrawGlyphRun(glyphs);
}

// Empty or inverted rectangles are skipped, so callers can pass a margin or gap that has shrunk to
// nothing.
void Fill(TCanvas& canvas, const TRect& rect, TColor color) {
  if (rect.Right > rect.Left && rect.Bottom > rect.Top) canvas.FillRect(rect, color);
}

// The right and bottom edges lie outside, so that of two zones which touch, one alone takes a
// point on their common edge.
bool Inside(const TRect& rect, TPoint point) {
  return point.X >= rect.Left && point.X < rect.Right && point.Y >= rect.Top && point.Y < rect.Bottom;
}

TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return TRect{left, top, left + width, top + height};
}

}  // namespace

// ---- snapshots

bool RulerSnapshotEquals(const TRulerSnapshot& a, const TRulerSnapshot& b, bool vertical) {
  // Whether two snapshots look the same on one ruler. After these common values, each direction
  // compares its own: scrolling sideways leaves the vertical ruler equal, and the caret's
  // paragraph does not touch it. A value that painting or hit testing starts to use has to be
  // compared here too, or Update will keep the old snapshot when it changes.
  const bool common = a.Zoom == b.Zoom && a.PageIndex == b.PageIndex && SameRect(a.PageRect, b.PageRect) &&
                      SameRect(a.TextArea, b.TextArea) && a.Unit == b.Unit && a.Preview == b.Preview &&
                      a.ViewMode == b.ViewMode;
  if (!common) return false;
  if (vertical)
    return a.Page.Height == b.Page.Height && a.Page.Top == b.Page.Top && a.Page.Bottom == b.Page.Bottom &&
           a.Page.HeaderDistance == b.Page.HeaderDistance && a.Page.FooterDistance == b.Page.FooterDistance &&
           a.ScrollY == b.ScrollY && a.HideWhiteSpace == b.HideWhiteSpace && a.Edited == b.Edited &&
           a.EditingHeader == b.EditingHeader && a.EditingFooter == b.EditingFooter && a.ZoneHeight == b.ZoneHeight;
  // The caret's format counts beside the common one, because the greyed markers of a mixed
  // selection stand at the caret paragraph's values.
  if (a.Current != b.Current || a.Caret != b.Caret) return false;
  if (a.Page.Width != b.Page.Width || a.Page.Left != b.Page.Left || a.Page.Right != b.Page.Right ||
      a.Page.MirrorMargins != b.Page.MirrorMargins)
    return false;
  if (a.ScrollX != b.ScrollX || a.DefaultTabWidth != b.DefaultTabWidth || a.DraftOffset != b.DraftOffset ||
      a.DraftWidth != b.DraftWidth || a.Column != b.Column || a.MarkersHidden != b.MarkersHidden ||
      a.CellLeft != b.CellLeft || a.CellRight != b.CellRight)
    return false;
  if (!SameSection(a.Section, b.Section)) return false;
  for (int i = 0; i < kRulerGapSlots; ++i)
    if (a.Gaps[static_cast<size_t>(i)].Start != b.Gaps[static_cast<size_t>(i)].Start ||
        a.Gaps[static_cast<size_t>(i)].End != b.Gaps[static_cast<size_t>(i)].End)
      return false;
  // The tab table shown can change under the same table number only through the manager, which
  // never changes a table it handed out: comparing the formats' numbers is enough.
  return true;
}

namespace {

// The gaps of the caret's table row and the caret cell's offsets, in twips from the column's
// left edge.
// How far the layout placed the caret's row from where its boundaries put it (a centred or
// right-aligned row, a row inside another table's cell): the caret line's cell box stands at its
// offsets from the page's left edge, the boundaries count from the caret column's left edge
// (columnLeft, twips from the page's edge); for the row-end box the last cell's right boundary
// stands for the cell's left one. 0 when the caret's line is not laid out in a cell of that row.
int32_t LaidOutRowShift(const TLine* line, const TTableRow* row, int32_t columnLeft) {
  if (!line || !row) return 0;
  const TCellBox* cell = nullptr;
  int32_t x = 0;
  // Climbs from the line to its page. Offsets are added from the cell box upwards, the cell's own
  // included and the page's left out; boxes inside the cell do not count.
  for (const TBox* box = line->Box; box && box->Class != bcPage; box = box->Parent) {
    if (!cell && box->Class == bcCell) cell = static_cast<const TCellBox*>(box);
    if (cell) x += box->Rect.Left;
  }
  if (!cell || cell->Row != row) return 0;
  // From here x counts from the column, as the boundaries do. A cell standing 1700 twips from the
  // page's edge in a column at 1440 has x = 260; if its boundary says 0, the row was moved by 260.
  x -= columnLeft;
  const int32_t cells = row->UsedCells();
  if (cell->CellIndex >= 0 && cell->CellIndex < cells) return x - row->CellLeft(cell->CellIndex);
  if (cells > 0 && row->Cells[cells - 1].RightBoundary != kUndefined) return x - row->Cells[cells - 1].RightBoundary;
  return 0;
}

// Fills in the snapshot's cell gaps and the caret cell's text edges. Outside a table, or when a
// boundary is undefined, it returns before writing anything, and the snapshot keeps the values it
// was made with.
void ReadTableRow(const TDoc& doc, const TLine* caretLine, int32_t columnLeft, int32_t par, TRulerSnapshot& snapshot,
                  int32_t columnWidth) {
  if (!doc.IsTablePar(par)) return;
  const TTableRow* row = doc.GetTableRow(par);
  if (!row) return;
  const int32_t cells = row->UsedCells();
  // A cell's own margin goes before the row's. Side 0 is used for the left and side 2 for the
  // right.
  const auto padding = [row](int32_t cell, int side) {
    const int32_t own = row->Cells[cell].Margins[side];
    return own != kUndefined ? own : row->CellMargins[side];
  };
  for (int32_t k = 0; k < cells; ++k)
    if (row->Cells[k].RightBoundary == kUndefined) return;  // boundaries the layout spreads: not shown
  // The boundaries where the layout put the row.
  const int32_t shift = LaidOutRowShift(caretLine, row, columnLeft);
  const auto right = [row, shift](int32_t cell) { return row->Cells[cell].RightBoundary + shift; };
  // One pair before each cell and one after the last; a row never writes past the slots.
  const int32_t pairs = std::min<int32_t>(cells + 1, kRulerGapSlots);
  // A gap runs from the end of one cell's text to the start of the next one's. For a row from 0
  // with right boundaries 2000 and 4000, padding 100 and no shift, the pairs are 0 to 100, 1900 to
  // 2100 and 3900 to 4000.
  for (int32_t k = 0; k < pairs; ++k) {
    TRulerGap& gap = snapshot.Gaps[static_cast<size_t>(k)];
    if (k == 0) {
      gap.Start = row->LeftEdge + shift;
      gap.End = gap.Start + (cells > 0 ? padding(0, 0) : 0);
    } else if (k < cells) {
      gap.Start = right(k - 1) - padding(k - 1, 2);
      gap.End = right(k - 1) + padding(k, 0);
    } else {
      gap.Start = right(cells - 1) - padding(cells - 1, 2);
      gap.End = right(cells - 1);
    }
  }
  if (snapshot.MarkersHidden || cells == 0) return;
  // The index is held within the row, so a paragraph whose cell index lies past the end uses the
  // last cell.
  const int32_t cell = std::clamp(doc.GetCellIndex(par), 0, cells - 1);
  snapshot.CellLeft = row->CellLeft(cell) + shift + padding(cell, 0);
  // Both edges are distances inwards from the column's edges. In a column 9000 wide, a cell from
  // 2000 to 4000 with padding 100 gets CellLeft 2100 and CellRight 9000 - 3900 = 5100. Indents and
  // tab stops are placed relative to these.
  snapshot.CellRight = columnWidth - (right(cell) - padding(cell, 2));
}

}  // namespace

// Collects the state for both rulers from the document and the view. The order matters in places:
// the edited header or footer replaces the page and section before the margins are read, and the
// column and MarkersHidden are known before the table row is.
TRulerSnapshot TakeRulerSnapshot(TDoc& doc, const TDocView& view, const TRect& textArea) {
  TRulerSnapshot s;
  int32_t par = doc.Edit.Caret.Par;
  // With something selected, the start of the first range decides which paragraph is shown, not
  // the caret.
  if (const TDocRange* first = doc.Edit.Selection.GetRange(0); first && !IsEmptyRange(*first)) par = first->Start.Par;
  if (const TPar* paragraph = doc.ParAt(par)) s.Caret = paragraph->Format;
  // The format common to the selection (undefined slots where its paragraphs differ).
  if (doc.Edit.HasSelection()) GetCommonParFormat(doc, doc.Edit.Selection, s.Current);
  else s.Current = s.Caret;
  s.PageIndex = std::max(0, doc.Edit.Caret.Page);
  // A header or footer being edited shows the page and section it is edited on.
  const TSection* pageSection = doc.PageSectionOfPar(par);
  const TSection* section = doc.SectionOfPar(par);
  if (doc.EditedHeaderFooter && doc.PageAt(doc.EditedHeaderFooterPage)) {
    s.PageIndex = doc.EditedHeaderFooterPage;
    pageSection = section = doc.SectionOfPage(doc.EditedHeaderFooterPage);
  }
  s.Page = pageSection ? pageSection->Page : TPageParams{};
  // On pages with an odd index the mirrored margins change places, so that Left is the margin at
  // the left edge as seen. ApplyMargin turns this back before it changes the section.
  if (s.Page.MirrorMargins && (s.PageIndex & 1)) std::swap(s.Page.Left, s.Page.Right);
  view.GetPageRect(s.PageIndex, s.PageRect.Left, s.PageRect.Top, s.PageRect.Right, s.PageRect.Bottom);
  s.Zoom = view.ZoomPercent;
  s.ScrollX = view.ScrollX;
  s.ScrollY = view.ScrollY;
  s.TextArea = textArea;
  s.Unit = MeasurementUnit();
  s.DefaultTabWidth = doc.DefaultTabWidth;
  s.Preview = doc.PrintPreview != 0;
  s.HideWhiteSpace = Options().View.HideWhiteSpace;
  // Page layout is 0, vmDraft1 is 1 and any other view is 2; the geometry, the scale and the
  // column extent choose by these numbers.
  s.ViewMode = doc.ViewMode() == vmPageLayout ? 0 : doc.ViewMode() == vmDraft1 ? 1 : 2;
  if (s.ViewMode != 0) doc.GetDraftLineArea(s.DraftOffset, s.DraftWidth);
  if (section) s.Section = section->Format;
  s.Edited = doc.EditedHeaderFooter;
  if (s.Edited) {
    // A header or footer has no text columns: -1 makes GetColumnExtent use the full width between
    // the margins, and the count of 1 keeps column gaps from being shown.
    s.Column = -1;
    s.Section.ColumnCount = 1;
    // Which zone of its page is edited, and how tall its text stands.
    if (const TPage* page = doc.PageAt(doc.EditedHeaderFooterPage)) {
      s.EditingHeader = page->HeaderContainer == s.Edited;
      s.EditingFooter = !s.EditingHeader && page->FooterContainer == s.Edited;
      const TBox* zone = s.EditingHeader ? page->HeaderBox : s.EditingFooter ? page->FooterBox : nullptr;
      if (zone) s.ZoneHeight = zone->Rect.Height();
    }
  } else if (const TLine* line = view.CaretLine()) {
    // The nearest column box above the caret's line gives its column; if there is none, Column
    // keeps its value.
    for (const TBox* box = line->Box; box; box = box->Parent)
      if (box->Class == bcColumn) {
        s.Column = static_cast<const TColumnBox*>(box)->ColumnIndex;
        break;
      }
  }
  s.MarkersHidden = AtRowEndMark(doc);
  TColumnRecord column;
  GetColumnGeometry(s.Section, s.Page, std::max(s.Column, 0), column);
  // In page layout the boxes stand where the page shows them: a row the layout moved shows there.
  const TLine* caretLine = s.Edited || s.ViewMode != 0 ? nullptr : view.CaretLine();
  // The row is measured from the caret column's left edge on the page, or from the left margin
  // when there is no column. Its right side is measured against the column's width or the full
  // text width in the same way.
  ReadTableRow(doc, caretLine, s.Page.Left + (s.Column < 0 ? 0 : column.Left), par, s,
               s.Column < 0 ? s.Page.Width - s.Page.Left - s.Page.Right : column.Width);
  return s;
}

int32_t RulerPixels(const TRulerSnapshot& snapshot, int32_t twips) { return MetricsOf(snapshot).TwipsToDevX(twips); }

int32_t RulerTwips(const TRulerSnapshot& snapshot, int32_t pixels) { return MetricsOf(snapshot).DevXToTwips(pixels); }

// ---- scale and geometry

TRulerScale ComputeRulerScale(int32_t unit, const TRulerSnapshot& snapshot) {
  // Chooses how far apart labels and ticks stand at the snapshot's zoom. In centimetres at 100 % a
  // step is about 38 pixels and stays; at 25 % it is about 9, under the 16 that labels need, so it
  // doubles to 2 cm and about 19 pixels.
  const TScaleRow& row = ScaleRow(unit);
  TRulerScale scale;
  scale.LabelStep = row.Step;
  const auto pixels = [&](int32_t hundredths) { return RulerPixels(snapshot, MeasurementToTwips(hundredths, unit)); };
  scale.LabelPixels = pixels(scale.LabelStep);
  // Doubling stops once labels stand apart or the step grows absurd (a zoom of nothing).
  while (scale.LabelPixels < row.LabelDistance && scale.LabelStep < (1 << 24)) {
    scale.LabelStep *= 2;
    scale.LabelPixels = pixels(scale.LabelStep);
  }
  scale.Subdivisions = row.Subdivisions;
  // Thins the ticks while they stand too close, measured on the unit's own step and not on the
  // doubled one. Eight parts go to 4, then 2; six go to 2; ten go to 5, then 2. Below 2 the
  // painter draws no ticks.
  while (scale.Subdivisions >= 2 && pixels(row.Step / scale.Subdivisions) < row.SubdivisionSize)
    scale.Subdivisions = scale.Subdivisions == 4 || scale.Subdivisions == 6 ? 2
                         : scale.Subdivisions == 8                         ? 4
                                                                           : scale.Subdivisions / 2;
  scale.SubdivisionPixels = scale.Subdivisions > 0 ? pixels(row.Step / scale.Subdivisions) : 0;
  return scale;
}

// Places the parts of a ruler in pixels: the band for the page, a margin at each end, and the core
// for the text between them. Painting, HitTest and the drags use the same result, so a change here
// moves what is drawn and what can be grabbed together.
TRulerGeometry ComputeRulerGeometry(const TRulerSnapshot& s, bool vertical, int32_t thickness) {
  TRulerGeometry g;
  const TDeviceMetrics metrics = MetricsOf(s);
  if (!vertical) {
    g.Band.Left = s.TextArea.Left + s.PageRect.Left - s.ScrollX;
    g.Band.Top = 5;
    g.Band.Right = g.Band.Left + (s.PageRect.Right - s.PageRect.Left);
    g.Band.Bottom = g.Band.Top + 13;
    // In this view the band is the text width with the draft offset at both sides, not the page's
    // width.
    if (s.ViewMode == 1)
      g.Band.Right = g.Band.Left + metrics.TwipsToDevY(2 * s.DraftOffset + s.Page.Width - s.Page.Left - s.Page.Right);
    const bool page = s.ViewMode == 0;
    g.FirstMargin = g.Band;
    // The core is taken from the full margin edges first; both margins are then cut back by 3
    // pixels. That leaves a strip of background between margin and core, and HitTest offers the
    // margin grips there. Cutting first would move the core's edges.
    g.FirstMargin.Right = std::max(g.Band.Left, g.Band.Left + metrics.TwipsToDevX(page ? s.Page.Left : s.DraftOffset));
    g.SecondMargin = g.Band;
    g.SecondMargin.Left = std::min(g.Band.Right, g.Band.Right - metrics.TwipsToDevX(page ? s.Page.Right : s.DraftOffset));
    g.Core = TRect{g.FirstMargin.Right, g.Band.Top, g.SecondMargin.Left, g.Band.Bottom};
    g.FirstMargin.Right = std::max(g.FirstMargin.Left, g.FirstMargin.Right - 3);
    g.SecondMargin.Left = std::min(g.SecondMargin.Right, g.SecondMargin.Left + 3);
    // The strip takes in the ruler's whole thickness above and below the core. TabDrop also
    // reaches over the right margin, so a tab stop may be dragged there without counting as taken
    // off the ruler.
    g.CoreStrip = TRect{g.Core.Left, 0, g.Core.Right, thickness};
    g.TabDrop = TRect{g.Core.Left, 0, g.SecondMargin.Right, thickness};
    return g;
  }
  const bool hidden = s.HideWhiteSpace && !s.Preview;
  g.Band.Left = 5;
  g.Band.Right = 5 + 14;
  if (hidden) {
    // With white space hidden, 100 twips are left off at the top and at the bottom, and both
    // margins collapse to nothing further down, so the core fills the band.
    g.Band.Top = s.PageRect.Top + metrics.TwipsToDevY(100) - s.ScrollY;
    g.Band.Bottom = g.Band.Top + (s.PageRect.Bottom - s.PageRect.Top) - metrics.TwipsToDevY(200);
  } else {
    g.Band.Top = s.PageRect.Top - s.ScrollY;
    g.Band.Bottom = g.Band.Top + metrics.TwipsToDevY(s.Page.Height);
  }
  g.FirstMargin = g.Band;
  g.SecondMargin = g.Band;
  if (hidden) {
    g.FirstMargin.Bottom = g.FirstMargin.Top;
    g.SecondMargin.Top = g.SecondMargin.Bottom;
  } else {
    // While a header or footer is edited the text zone is the edited zone.
    const TPageParams& p = s.Page;
    // The edge above the text zone. For a page 15840 high with bottom margin 1440, footer distance
    // 720 and a footer 1200 tall, an edited footer starts at the lesser of 13920 and 14400.
    // PaintScale computes its vertical zero from the same values, and the two must agree.
    g.FirstMargin.Bottom =
        g.Band.Top + metrics.TwipsToDevY(s.EditingHeader   ? p.HeaderDistance
                                         : s.EditingFooter ? std::min(p.Height - p.FooterDistance - s.ZoneHeight,
                                                                      p.Height - p.Bottom)
                                                           : p.Top);
    g.SecondMargin.Top =
        g.Band.Top + metrics.TwipsToDevY(s.EditingHeader   ? std::max(p.HeaderDistance + s.ZoneHeight, p.Top)
                                         : s.EditingFooter ? p.Height - p.FooterDistance
                                                           : p.Height - p.Bottom);
  }
  // Neither margin may turn inside out when its distance is negative or reaches past the band.
  g.FirstMargin.Bottom = std::max(g.FirstMargin.Bottom, g.FirstMargin.Top);
  g.SecondMargin.Top = std::min(g.SecondMargin.Top, g.SecondMargin.Bottom);
  g.Core = TRect{g.Band.Left, g.FirstMargin.Bottom, g.Band.Right, g.SecondMargin.Top};
  // As on the horizontal ruler, the 3-pixel strip is cut after the core is fixed, and here it is
  // cut from a margin that has some height.
  if (g.FirstMargin.Bottom > g.Band.Top) g.FirstMargin.Bottom = std::max(g.FirstMargin.Top, g.FirstMargin.Bottom - 3);
  if (g.SecondMargin.Top < g.Band.Bottom) g.SecondMargin.Top = std::min(g.SecondMargin.Bottom, g.SecondMargin.Top + 3);
  g.CoreStrip = g.Core;
  g.TabDrop = g.Core;
  return g;
}

// ---- the ruler

bool TRuler::Update(const TRulerSnapshot& fresh) {
  // A drag shows its own values until it ends.
  if (FDragKind != 0) return false;
  // Until the ruler has been painted, any snapshot is taken, even an equal one. True tells the
  // caller that the stored snapshot was replaced.
  if (FPainted && RulerSnapshotEquals(FSnapshot, fresh, FVertical)) return false;
  FSnapshot = fresh;
  return true;
}

// Forgets the shown state. With FPainted off, the next Update takes whatever snapshot it is given.
void TRuler::Clear() {
  FSnapshot = TRulerSnapshot{};
  FPainted = false;
}

// Tells where the caret's column lies within the core: the pixels before it, the pixels after it,
// and its width in twips. Indents, tab stops and labels count from the core's left edge plus
// leftPx.
void TRuler::GetColumnExtent(int32_t& leftPx, int32_t& rightGapPx, int32_t& widthTwips) const {
  const TRulerSnapshot& s = FSnapshot;
  if (s.Column < 0 || s.ViewMode != 0) {
    leftPx = 0;
    rightGapPx = 0;
    widthTwips = s.ViewMode == 0 ? s.Page.Width - s.Page.Left - s.Page.Right
                 : s.ViewMode == 1 ? s.Page.Width - s.Page.Left - s.Page.Right
                                   : s.DraftWidth;
    return;
  }
  TColumnRecord column;
  GetColumnGeometry(s.Section, s.Page, s.Column, column);
  const int32_t textWidth = s.Page.Width - s.Page.Left - s.Page.Right;
  leftPx = RulerPixels(s, column.Left);
  // The gap is the difference of two converted positions, so it follows the pixels at which those
  // edges are drawn. With 9000 twips of text and a column from 0 to 4500 it is 600 - 300 = 300 at
  // 100 %.
  rightGapPx = RulerPixels(s, textWidth) - RulerPixels(s, column.Left + column.Width);
  widthTwips = column.Width;
}

// The indent a marker stands at: the selection's common value, or the caret paragraph's when the
// paragraphs differ. First-line and left indent are judged together, because the first-line marker
// stands at the sum of both, and values from two sources would put it at a place no paragraph has.
int32_t TRuler::ShownIndent(int slot) const {
  const bool mixed = slot == psRightIndent ? FSnapshot.Current[psRightIndent] == kUndefined : IndentsMixed();
  return mixed ? FSnapshot.Caret[slot] : FSnapshot.Current[slot];
}

bool TRuler::IndentsMixed() const {
  return FSnapshot.Current[psFirstIndent] == kUndefined || FSnapshot.Current[psLeftIndent] == kUndefined;
}

// Width, height and anchor of a tab mark. The anchor is the distance from the mark's left edge to
// the point that stands on the tab position: 4 for a right tab, whose stem is at its right, and 0
// for a left one.
TTabMarkShape TabMarkShape(int32_t kind) {
  switch (kind) {
    case tkCenter: return {8, 6, 3};
    case tkRight: return {6, 6, 4};
    case tkDecimal: return {8, 6, 3};
    case tkBar: return {2, 6, 0};
    default: return {6, 6, 0};
  }
}

// Draws a mark with its top left at (x, y), so callers subtract the anchor from the tab position
// first. The shapes must stay within TabMarkShape's size, since HitTest uses that size to catch
// the mouse.
void DrawTabMark(TCanvas& canvas, int32_t kind, int32_t x, int32_t y, TColor color) {
  const TTabMarkShape shape = TabMarkShape(kind);
  const int32_t w = shape.Width, h = shape.Height;
  const auto fill = [&](int32_t l, int32_t t, int32_t r, int32_t b) { canvas.FillRect(TRect{x + l, y + t, x + r, y + b}, color); };
  switch (kind) {
    case tkCenter:
      fill(3, 0, 5, h - 2);
      fill(0, h - 2, w, h);
      break;
    case tkRight:
      fill(4, 0, w, h);
      fill(0, h - 2, w - 2, h);
      break;
    case tkDecimal:
      fill(3, 0, 5, h - 2);
      fill(0, h - 2, w, h);
      fill(6, 1, 8, 3);
      break;
    case tkBar:
      fill(0, 0, 2, h);
      break;
    default:
      fill(0, 0, 2, h);
      fill(2, h - 2, w, h);
      break;
  }
}

void TRuler::Paint(TCanvas& canvas, int32_t width, int32_t height) {
  // Kept for later: the horizontal ruler's clip and the place of the value hint during a drag
  // depend on it.
  FThickness = FVertical ? width : height;
  const TRulerGeometry g = Geometry();
  TCanvasClipSaver saver(canvas);
  canvas.FillRect(TRect{0, 0, width, height}, PaletteColor(ceRulerBackground));
  if (FVertical) PaintVertical(canvas, g);
  else PaintHorizontal(canvas, g);
  // Set after the painting is done; from now on Update turns down snapshots that would look the
  // same.
  FPainted = true;
}

void TRuler::PaintVertical(TCanvas& canvas, const TRulerGeometry& g) {
  const TColor margin = PaletteColor(ceRulerMargin);
  Fill(canvas, g.FirstMargin, margin);
  Fill(canvas, g.SecondMargin, margin);
  Fill(canvas, g.Core, PaletteColor(ceRulerCore));
  PaintScale(canvas, g);
}

// Paints from back to front: tab selector, margins, core, scale, cell gaps, column gaps, indent
// markers, tab marks. HitTest looks for the markers and tab marks last and lets them win, so that
// what lies on top is what gets grabbed.
void TRuler::PaintHorizontal(TCanvas& canvas, const TRulerGeometry& g) {
  const TRulerSnapshot& s = FSnapshot;
  const TColor margin = PaletteColor(ceRulerMargin);
  const TColor core = PaletteColor(ceRulerCore);
  // The tab selector: a framed square with the kind a click adds.
  const int32_t left = 3, top = 7 / 2, side = 17;
  canvas.FillRect(TRect{left, top, left + side, top + 1}, margin);
  canvas.FillRect(TRect{left, top, left + 1, top + side - 1}, margin);
  canvas.FillRect(TRect{left + side - 1, top, left + side, top + side - 1}, margin);
  canvas.FillRect(TRect{left + 1, top + 1, left + side - 1, top + 2}, core);
  canvas.FillRect(TRect{left + 1, top + 1, left + 2, top + side - 1}, core);
  canvas.FillRect(TRect{left, top + side - 1, left + side, top + side}, core);
  const TTabMarkShape selected = TabMarkShape(RulerTabKind);
  DrawTabMark(canvas, RulerTabKind, (kRulerSize - selected.Width) / 2, (kRulerSize - selected.Height) / 2,
              PaletteColor(ceRulerTabPosition));
  // Nothing further reaches into the selector's square.
  const TRegion clip(TRect{kRulerSize, 0, 1 << 24, FThickness});
  canvas.SetClipRegion(&clip);
  if (s.ViewMode == 0) {
    Fill(canvas, g.FirstMargin, margin);
    Fill(canvas, g.SecondMargin, margin);
  }
  Fill(canvas, g.Core, core);
  PaintScale(canvas, g);

  int32_t leftPx = 0, rightGapPx = 0, columnWidth = 0;
  GetColumnExtent(leftPx, rightGapPx, columnWidth);
  const int32_t zero = g.Core.Left + leftPx;
  // The gaps between the caret row's cells.
  FGapRects.fill(TRect{});
  // The first undefined start ends the list. The rectangles are kept because HitTest reads the
  // cell gaps from them, so those gaps can be hit once the ruler has been painted; the old ones
  // were cleared just before.
  for (int i = 0; i < kRulerGapSlots; ++i) {
    const TRulerGap& gap = s.Gaps[static_cast<size_t>(i)];
    if (gap.Start == kUndefined) break;
    TRect rect{zero + RulerPixels(s, gap.Start), g.Core.Top, zero + RulerPixels(s, gap.End), g.Core.Bottom};
    // A gap narrower than a pixel still shows as one.
    rect.Right = std::max(rect.Right, rect.Left + 1);
    FGapRects[static_cast<size_t>(i)] = rect;
    canvas.FillRect(rect, margin);
  }
  // The gaps between text columns.
  const int32_t columns = std::clamp(s.Section.ColumnCount, 1, kMaxColumns);
  if (s.ViewMode == 0 && columns >= 2 && s.Column >= 0) {
    const TColor background = PaletteColor(ceRulerBackground);
    for (int32_t i = 0; i + 1 < columns; ++i) {
      TColumnRecord a, b;
      GetColumnGeometry(s.Section, s.Page, i, a);
      GetColumnGeometry(s.Section, s.Page, i + 1, b);
      const TRect gap{g.Core.Left + RulerPixels(s, a.Left + a.Width), g.Core.Top, g.Core.Left + RulerPixels(s, b.Left),
                      g.Core.Bottom};
      Fill(canvas, gap, margin);
      // Two pixels of background at each end set the gap off from the columns beside it.
      Fill(canvas, TRect{gap.Left, gap.Top, std::min(gap.Right, gap.Left + 2), gap.Bottom}, background);
      Fill(canvas, TRect{std::max(gap.Left, gap.Right - 2), gap.Top, gap.Right, gap.Bottom}, background);
      // Columns of unequal widths show a grip of 4 x 4 dots, two pixels apart, in the middle of a
      // gap wider than 7 pixels. HitTest offers rhColumnGrip for unequal widths as well.
      if (!s.Section.EqualWidths && gap.Right - gap.Left > 7) {
        const int32_t cx = (gap.Left + gap.Right) / 2, cy = (gap.Top + gap.Bottom) / 2;
        for (int32_t dy = 0; dy < 7; dy += 2)
          for (int32_t dx = 0; dx < 7; dx += 2) {
            const int32_t px = cx - 4 + dx, py = cy - 4 + dy;
            if (px > gap.Left && px < gap.Right - 1 && py > gap.Top && py < gap.Bottom - 1) canvas.SetPixel(px, py, core);
          }
      }
    }
  }
  if (s.MarkersHidden) {
    // The clip is taken off on this way out too; it was set for everything right of the tab
    // selector.
    canvas.ClearClipRegion();
    return;
  }
  // Indent markers: greyed at the caret paragraph's values when the selection's differ.
  const bool mixed = IndentsMixed();
  const int32_t leftIndent = ShownIndent(psLeftIndent);
  const int32_t firstIndent = ShownIndent(psFirstIndent);
  const int32_t rightIndent = ShownIndent(psRightIndent);
  // A marker is treated as 9 pixels wide in HitTest, so drawing it 4 to the left puts its middle
  // pixel on the indent.
  const int32_t leftX = zero + RulerPixels(s, s.CellLeft + leftIndent) - 4;
  if (FDragKind == 2) {
    // The markers being dragged stay greyed where they were at the press.
    const int32_t pressLeft = FPressFormat[psLeftIndent], pressFirst = FPressFormat[psFirstIndent];
    const int32_t pressX = zero + RulerPixels(s, s.CellLeft + pressLeft) - 4;
    if (FIndentKind == 0 || FIndentKind == 2)
      DrawMarker(canvas, miFirst, true, zero + RulerPixels(s, s.CellLeft + pressLeft + pressFirst) - 4, 2);
    if (FIndentKind == 1 || FIndentKind == 2) {
      DrawMarker(canvas, miTriangle, true, pressX, g.Band.Bottom - 8);
      DrawMarker(canvas, miBox, true, pressX, g.Band.Bottom);
    }
    if (FIndentKind == 3)
      DrawMarker(canvas, miTriangle, true,
                 g.Core.Right - rightGapPx - RulerPixels(s, s.CellRight + FPressFormat[psRightIndent]) - 4,
                 g.Band.Bottom - 8);
  }
  // The first-line indent counts from the left indent: left 720 and first -360 put this marker at
  // 360, left of the triangle.
  DrawMarker(canvas, miFirst, mixed, zero + RulerPixels(s, s.CellLeft + leftIndent + firstIndent) - 4, 2);
  DrawMarker(canvas, miTriangle, mixed, leftX, g.Band.Bottom - 8);
  DrawMarker(canvas, miBox, mixed, leftX, g.Band.Bottom);
  DrawMarker(canvas, miTriangle, s.Current[psRightIndent] == kUndefined,
             g.Core.Right - rightGapPx - RulerPixels(s, s.CellRight + rightIndent) - 4, g.Band.Bottom - 8);
  // Tab marks, then the default positions after the last stop.
  const int32_t tabIndex = s.Current[psTabs];
  // When the selected paragraphs have different tabs there is no common table, and neither marks
  // nor default positions are drawn.
  const TTabTable* table = TabManager && tabIndex != kUndefined ? TabManager->GetTable(tabIndex) : nullptr;
  const TColor tabColor = PaletteColor(ceRulerTabPosition);
  int32_t last = 0;
  if (table)
    for (int i = 0; i < table->Count(); ++i) {
      const TTabStop stop = table->Stops[static_cast<size_t>(i)];
      const TTabMarkShape shape = TabMarkShape(TabKind(stop));
      const bool dragged = FDragKind == 3 && i == FTabIndex;
      // The stop being dragged is drawn at its current place, while the table itself stays
      // unchanged until the button is released.
      const int32_t position = dragged ? FTabCurrent : TabPosition(stop);
      // A dragged stop stays greyed where it was at the press.
      if (dragged)
        DrawTabMark(canvas, TabKind(stop), zero + RulerPixels(s, s.CellLeft + TabPosition(stop)) - shape.Anchor,
                    g.Core.Bottom - shape.Height, PaletteColor(ceRulerGrayedTabPosition));
      if (!(dragged && FTabRemoved))
        DrawTabMark(canvas, TabKind(stop), zero + RulerPixels(s, s.CellLeft + position) - shape.Anchor,
                    g.Core.Bottom - shape.Height, tabColor);
      last = std::max(last, position);
    }
  if (FPreviewShown) {
    // Where a click would add a stop of the selector's kind.
    const TTabMarkShape shape = TabMarkShape(RulerTabKind);
    DrawTabMark(canvas, RulerTabKind, zero + RulerPixels(s, s.CellLeft + FPreview) - shape.Anchor,
                g.Core.Bottom - shape.Height, PaletteColor(ceRulerNewTabPosition));
  }
  if (tabIndex != kUndefined && s.DefaultTabWidth > 0 && RulerPixels(s, s.DefaultTabWidth) >= 10) {
    const TColor text = PaletteColor(ceRulerText);
    // Starts at the first multiple of the default width past the last stop: with 720 and a last
    // stop at 1000, that is (1 + 1) * 720 = 1440. The marks are left out when they would stand
    // less than 10 pixels apart.
    for (int32_t position = (last / s.DefaultTabWidth + 1) * s.DefaultTabWidth; position <= columnWidth - s.CellLeft;
         position += s.DefaultTabWidth) {
      const int32_t x = zero + RulerPixels(s, s.CellLeft + position);
      canvas.FillRect(TRect{x, g.Core.Bottom, x + 1, g.Core.Bottom + 3}, text);
    }
  }
  canvas.ClearClipRegion();
}

// Draws the numbers and ticks both ways from zero, which is the caret column's left edge or, on
// the vertical ruler, the top of the core. Positions are computed in twips and then converted one
// by one, so rounding does not add up along the ruler.
void TRuler::PaintScale(TCanvas& canvas, const TRulerGeometry& g) {
  const TRulerSnapshot& s = FSnapshot;
  const TRulerScale scale = ComputeRulerScale(s.Unit, s);
  const TPlatformFont& font = RulerFont();
  const TColor text = PaletteColor(ceRulerText);
  const bool halfMarks = s.Unit == muCentimetres || s.Unit == muInches || s.Unit == muMillimetres;
  const auto tickLength = [&](int32_t k) {
    // The tick halfway between two labels is longer where the unit has half marks: with 8 parts,
    // the ones where k leaves a remainder of 4.
    return halfMarks && scale.Subdivisions > 0 && k % scale.Subdivisions == scale.Subdivisions / 2 ? 5 : 2;
  };
  const auto twipsOf = [&](int64_t hundredths) { return MeasurementToTwips(static_cast<int32_t>(hundredths), s.Unit); };
  const int32_t textHeight = font.Metrics().Height;
  if (!FVertical) {
    int32_t leftPx = 0, rightGapPx = 0, columnWidth = 0;
    GetColumnExtent(leftPx, rightGapPx, columnWidth);
    const int32_t zero = g.Core.Left + leftPx;
    // How far the scale runs to the right of zero: to the page's right edge in page layout, to the
    // end of the text in the other views.
    const int32_t extent = s.ViewMode == 1   ? s.Page.Width - s.Page.Left - s.Page.Right
                           : s.ViewMode == 2 ? s.DraftWidth
                                             : s.Page.Width - s.Page.Left - RulerTwips(s, leftPx);
    // How far it runs to the left: over the columns before this one and the left margin in page
    // layout, and not at all otherwise.
    const int32_t before = s.ViewMode == 0 ? RulerTwips(s, leftPx) + s.Page.Left : 0;
    const int32_t labelTop = (g.Core.Bottom - g.Core.Top - textHeight) / 2 + g.Core.Top + 1;
    const auto label = [&](int64_t k, int32_t x) {
      // The step is in hundredths of the unit, so the number shown is divided by 100: the second
      // label at a step of 3600 points reads 72.
      const TLabelRun run = LabelRun(font, std::to_string(k * scale.LabelStep / 100));
      DrawLabel(canvas, font, run, x - run.Width / 2, labelTop, text);
    };
    // The bound on k ends the loop even if the step converts to no length.
    for (int64_t k = 1; k < 100000 && twipsOf(k * scale.LabelStep) <= extent; ++k)
      label(k, zero + RulerPixels(s, twipsOf(k * scale.LabelStep)));
    for (int64_t k = 1; k < 100000 && twipsOf(k * scale.LabelStep) < before; ++k)
      label(k, zero - RulerPixels(s, twipsOf(k * scale.LabelStep)));
    if (scale.Subdivisions >= 2) {
      const int32_t middle = (g.Core.Top + g.Core.Bottom) / 2;
      const auto tick = [&](int32_t x, int32_t k) {
        const int32_t length = tickLength(k);
        canvas.FillRect(TRect{x, middle - length / 2, x + 1, middle - length / 2 + length}, text);
      };
      for (int64_t k = 1; k < 400000; ++k) {
        // Multiplied before dividing, so a step that does not divide evenly is cut anew for each
        // tick: a step of 100 in 8 parts puts the third tick at 37, not at three times 12.
        const int32_t at = twipsOf(k * scale.LabelStep / scale.Subdivisions);
        if (at >= extent) break;
        // Where k is a multiple of the subdivisions a label stands already, so no tick is drawn.
        if (k % scale.Subdivisions) tick(zero + RulerPixels(s, at), static_cast<int32_t>(k));
      }
      for (int64_t k = 1; k < 400000; ++k) {
        const int32_t at = twipsOf(k * scale.LabelStep / scale.Subdivisions);
        if (at >= before) break;
        if (k % scale.Subdivisions) tick(zero - RulerPixels(s, at), static_cast<int32_t>(k));
      }
    }
    return;
  }
  // Vertical: zero at the top of the core.
  const bool hidden = s.HideWhiteSpace && !s.Preview;
  // The distance from the page's top to the scale's zero. It has to match the top of the core in
  // ComputeRulerGeometry, or the labels above zero would miss the page's edge.
  const int32_t reference = s.EditingHeader   ? s.Page.HeaderDistance
                            : s.EditingFooter ? s.Page.Height - std::max(s.Page.Bottom, s.ZoneHeight + s.Page.FooterDistance)
                                              : s.Page.Top;
  // With white space hidden, the 200 twips are the two strips of 100 that the geometry leaves off.
  const int32_t extent = hidden ? RulerTwips(s, s.PageRect.Bottom - s.PageRect.Top) - 200 : s.Page.Height - reference;
  const int32_t zero = g.Core.Top;
  // Turned a quarter to the left, centred across the core by its height and along it on its
  // position.
  const auto label = [&](int64_t k, int32_t y) {
    const TLabelRun run = LabelRun(font, std::to_string(k * scale.LabelStep / 100));
    // The text starts at the bottom and reads upwards, so half its width is added to y to centre
    // it on the position.
    DrawLabel(canvas, font, run, g.Core.Left + (g.Core.Right - g.Core.Left - textHeight) / 2, y + run.Width / 2, text,
              true);
  };
  for (int64_t k = 1; k < 100000 && twipsOf(k * scale.LabelStep) <= extent; ++k)
    label(k, zero + RulerPixels(s, twipsOf(k * scale.LabelStep)));
  if (!hidden)
    for (int64_t k = 1; k < 100000 && twipsOf(k * scale.LabelStep) < reference; ++k)
      label(k, zero - RulerPixels(s, twipsOf(k * scale.LabelStep)));
  if (scale.Subdivisions >= 2) {
    const int32_t middle = (g.Core.Left + g.Core.Right) / 2;
    const auto tick = [&](int32_t y, int32_t k) {
      const int32_t length = tickLength(k);
      canvas.FillRect(TRect{middle - length / 2, y, middle - length / 2 + length, y + 1}, text);
    };
    for (int64_t k = 1; k < 400000; ++k) {
      const int32_t at = twipsOf(k * scale.LabelStep / scale.Subdivisions);
      if (at >= extent) break;
      if (k % scale.Subdivisions) tick(zero + RulerPixels(s, at), static_cast<int32_t>(k));
    }
    if (!hidden)
      for (int64_t k = 1; k < 400000; ++k) {
        const int32_t at = twipsOf(k * scale.LabelStep / scale.Subdivisions);
        if (at >= reference) break;
        if (k % scale.Subdivisions) tick(zero - RulerPixels(s, at), static_cast<int32_t>(k));
      }
  }
}

// ---- hit testing

TRulerHit TRuler::HitTest(TPoint p) const {
  // Finds what lies under a point. Later tests overrule earlier ones: zones first, then cell gaps,
  // then column gaps, and last the indent markers and tab marks, which return at once. Grab
  // records how far the pointer is from the edge or mark it took, so that a drag does not jump by
  // that distance at its start.
  TRulerHit hit;
  const TRulerSnapshot& s = FSnapshot;
  const TRulerGeometry g = Geometry();
  if (FVertical) {
    // With the white space hidden there are no margins to drag, and nothing on the vertical ruler
    // responds.
    if (s.HideWhiteSpace && !s.Preview) return hit;
    if (Inside(g.FirstMargin, p)) hit.Kind = rhTopMargin;
    else if (Inside(g.SecondMargin, p)) hit.Kind = rhBottomMargin;
    else if (Inside(g.Core, p)) hit.Kind = rhCore;
    else if (Inside(TRect{g.Core.Left, g.Core.Top - 3, g.Core.Right, g.Core.Top}, p)) {
      hit.Kind = rhTopMarginGrip;
      hit.Grab = p.Y - g.Core.Top;
    } else if (Inside(TRect{g.Core.Left, g.Core.Bottom, g.Core.Right, g.Core.Bottom + 3}, p)) {
      hit.Kind = rhBottomMarginGrip;
      hit.Grab = p.Y - g.Core.Bottom;
    }
    return hit;
  }
  const bool page = s.ViewMode == 0;
  if (Inside(TRect{0, 0, kRulerSize, kRulerSize}, p)) {
    hit.Kind = rhTabSelector;
    return hit;
  }
  if (Inside(g.FirstMargin, p)) hit.Kind = page ? rhLeftMargin : rhNone;
  else if (Inside(g.SecondMargin, p)) hit.Kind = page ? rhRightMargin : rhNone;
  else {
    // The core lies within the strip, so it is tested second and replaces the strip's result.
    if (Inside(g.CoreStrip, p)) hit.Kind = rhCoreStrip;
    if (Inside(g.Core, p)) hit.Kind = rhCore;
    if (Inside(TRect{g.Core.Left - 3, g.Band.Top, g.Core.Left, g.Band.Bottom}, p)) {
      hit.Kind = page ? rhLeftMarginGrip : rhNone;
      hit.Grab = p.X - g.Core.Left;
    } else if (Inside(TRect{g.Core.Right, g.Band.Top, g.Core.Right + 3, g.Band.Bottom}, p)) {
      hit.Kind = page ? rhRightMarginGrip : rhNone;
      hit.Grab = p.X - g.Core.Right;
    }
  }
  for (const TRect& rect : FGapRects)
    if (rect.Right > rect.Left && Inside(rect, p)) hit.Kind = rhCellGap;
  const int32_t columns = std::clamp(s.Section.ColumnCount, 1, kMaxColumns);
  if (page && columns >= 2 && s.Column >= 0)
    for (int32_t i = 0; i + 1 < columns; ++i) {
      TColumnRecord a, b;
      GetColumnGeometry(s.Section, s.Page, i, a);
      GetColumnGeometry(s.Section, s.Page, i + 1, b);
      // The gap widened by 2 pixels on each side. Those outer pixels are the edges that change the
      // spacing, and what lies between them is the gap itself.
      const TRect zone = Bounds(g.Core.Left + RulerPixels(s, a.Left + a.Width) - 2, g.Core.Top,
                                RulerPixels(s, b.Left - a.Left - a.Width) + 4, g.Core.Bottom - g.Core.Top);
      if (!Inside(zone, p)) continue;
      hit.Column = i;
      const int32_t centre = (zone.Left + zone.Right) / 2;
      if (p.X < zone.Left + 2) {
        hit.Kind = rhColumnLeftEdge;
        // Measured from the gap's true left edge, which is 2 pixels inside the zone; the right
        // edge below does the same from its side.
        hit.Grab = p.X - zone.Left - 2;
      } else if (p.X < zone.Right - 2) {
        hit.Kind = rhColumnGap;
        if (!s.Section.EqualWidths && Inside(TRect{centre - 4, zone.Top + 2, centre + 4, zone.Bottom - 2}, p)) {
          hit.Kind = rhColumnGrip;
          hit.Grab = p.X - centre;
        }
      } else {
        hit.Kind = rhColumnRightEdge;
        hit.Grab = p.X - zone.Right + 2;
      }
      break;
    }
  // At a row-end mark the markers and tab marks are not painted, so they cannot be hit either.
  if (s.MarkersHidden) return hit;
  int32_t leftPx = 0, rightGapPx = 0, columnWidth = 0;
  GetColumnExtent(leftPx, rightGapPx, columnWidth);
  const int32_t zero = g.Core.Left + leftPx;
  const int32_t leftX = zero + RulerPixels(s, s.CellLeft + ShownIndent(psLeftIndent)) - 4;
  const int32_t firstX =
      zero + RulerPixels(s, s.CellLeft + ShownIndent(psLeftIndent) + ShownIndent(psFirstIndent)) - 4;
  const int32_t rightX = g.Core.Right - rightGapPx - RulerPixels(s, s.CellRight + ShownIndent(psRightIndent)) - 4;
  const struct {
    TRect Rect;
    int32_t Kind;
  } markers[] = {
      {TRect{firstX, 2, firstX + 9, 2 + 6}, rhFirstIndent},
      {TRect{leftX, g.Band.Bottom - 8 + 2, leftX + 9, g.Band.Bottom}, rhLeftIndent},
      {TRect{leftX, g.Band.Bottom, leftX + 9, g.Band.Bottom + 6}, rhLeftIndentBox},
      {TRect{rightX, g.Band.Bottom - 8 + 2, rightX + 9, g.Band.Bottom}, rhRightIndent},
  };
  // Where markers overlap, the first in the list wins: first line, left triangle, box, then right
  // indent.
  for (const auto& marker : markers)
    if (Inside(marker.Rect, p)) {
      hit.Kind = marker.Kind;
      hit.Grab = p.X - (marker.Rect.Left + marker.Rect.Right) / 2;
      return hit;
    }
  const int32_t tabIndex = s.Current[psTabs];
  if (const TTabTable* table = TabManager && tabIndex != kUndefined ? TabManager->GetTable(tabIndex) : nullptr)
    for (int i = 0; i < table->Count(); ++i) {
      const TTabStop stop = table->Stops[static_cast<size_t>(i)];
      const TTabMarkShape shape = TabMarkShape(TabKind(stop));
      const TRect mark = Bounds(zero + RulerPixels(s, s.CellLeft + TabPosition(stop)) - shape.Anchor,
                                g.Core.Bottom - shape.Height, shape.Width, shape.Height);
      if (Inside(mark, p)) {
        hit.Kind = rhTab;
        hit.Tab = i;
        // Measured from the mark's left edge and not from the tab position, so MouseMove adds the
        // anchor back.
        hit.Grab = p.X - mark.Left;
        return hit;
      }
    }
  return hit;
}

// ---- the mouse

bool TRuler::LButtonDown(TDoc& doc, TPoint point) {
  // Returns true when the press was used. The tab selector and a new stop act at once; margins,
  // column edges, indents and tab marks start a drag that MouseMove and LButtonUp carry on.
  FPreviewShown = false;
  const TRulerHit hit = HitTest(point);
  switch (hit.Kind) {
    case rhTabSelector:
      RulerTabKind = RulerTabKind >= tkBar ? tkLeft : RulerTabKind + 1;
      FFeedback->PlaySound(kSoundRulerSelector);
      return true;
    case rhLeftMarginGrip:
    case rhRightMarginGrip:
    case rhTopMarginGrip:
    case rhBottomMarginGrip: StartMarginDrag(hit); return true;
    case rhColumnLeftEdge:
    case rhColumnGrip:
    case rhColumnRightEdge: StartColumnDrag(hit); return true;
    default: break;
  }
  if (hit.Kind >= rhFirstIndent && hit.Kind <= rhRightIndent && !FVertical) {
    FDragKind = 2;
    // Numbers the indent drags: 0 first line, 1 left triangle, 2 box, 3 right. This relies on the
    // four hit kinds following each other in that order.
    FIndentKind = hit.Kind - rhFirstIndent;
    FGrab = hit.Grab;
    const bool caretFormat = FIndentKind == 3 ? FSnapshot.Current[psRightIndent] == kUndefined : IndentsMixed();
    // A mixed selection is dragged from the caret paragraph's values, the ones its greyed markers
    // show.
    FPressFormat = caretFormat ? FSnapshot.Caret : FSnapshot.Current;
    FDragged = FPressFormat;
    ShowDragFeedback(DragFeedbackPosition());
    return true;
  }
  if (hit.Kind == rhTab && !FVertical) {
    const TTabTable* shared = TabManager ? TabManager->GetTable(FSnapshot.Current[psTabs]) : nullptr;
    if (!shared || hit.Tab < 0 || hit.Tab >= shared->Count()) return false;
    FDragKind = 3;
    FGrab = hit.Grab;
    FTabIndex = hit.Tab;
    // Starts at the stop's own position, so a press without movement leaves it unchanged on
    // release.
    FTabCurrent = TabPosition(shared->Stops[static_cast<size_t>(hit.Tab)]);
    FTabRemoved = false;
    ShowDragFeedback(DragFeedbackPosition());
    return true;
  }
  if (hit.Kind != rhCore || FVertical || FSnapshot.MarkersHidden) return false;
  const TRulerSnapshot& s = FSnapshot;
  const int32_t tabIndex = s.Current[psTabs];
  if (tabIndex == kUndefined && !TabManager) return false;
  if (!TabManager) throw std::logic_error("the ruler has no tab manager");
  const TTabTable* shared = TabManager->GetTable(tabIndex);
  // A full table is answered with a message, and the press still counts as used.
  if (shared && shared->Count() >= kMaxTabStops) {
    ShowWarningMsg(TabTableFullMessage());
    return true;
  }
  int32_t leftPx = 0, rightGapPx = 0, columnWidth = 0;
  GetColumnExtent(leftPx, rightGapPx, columnWidth);
  const TRulerGeometry g = Geometry();
  // A click snaps even with Alt held.
  const int32_t position =
      SnapToRulerGrid(RulerTwips(s, point.X - leftPx - g.Core.Left) - s.CellLeft, kUndefined, nullptr, false, false, s.Unit);
  // A new stop must lie right of the cell's or column's left edge, within the column's width, and
  // not on an existing stop.
  if (position <= 0 || position > columnWidth || (shared && shared->HasTabAt(position))) return false;
  TTabTable table;
  // The manager's table is copied, changed and handed back, since other formats may use the shared
  // one. FindOrAdd gives the number that goes into the command.
  if (shared) table.Assign(*shared);
  table.AddTab(PackTabStop(position, RulerTabKind, tlNone));
  table.Sort();
  TFormatTabsArgs args;
  args.DefaultInterval = s.DefaultTabWidth;
  args.TabTable = TabManager->FindOrAdd(table);
  ExecuteCommand(doc, args);
  // The current format, which dialogs start from, follows the edit.
  UpdateCurrentFormat(doc);
  FFeedback->PlaySound(kSoundRulerPlaceTab);
  return true;
}

// Shows where a click would place a new stop. It snaps and refuses positions in the same way as
// LButtonDown, and the two must stay alike or the preview would promise another place. The result
// tells whether the preview appeared, vanished or moved.
bool TRuler::Hover(TPoint point) {
  const bool shown = FPreviewShown;
  const int32_t was = FPreview;
  FPreviewShown = false;
  const TRulerSnapshot& s = FSnapshot;
  if (!FVertical && FDragKind == 0 && !s.MarkersHidden && HitTest(point).Kind == rhCore) {
    int32_t leftPx = 0, rightGapPx = 0, columnWidth = 0;
    GetColumnExtent(leftPx, rightGapPx, columnWidth);
    const int32_t position = SnapToRulerGrid(RulerTwips(s, point.X - leftPx - Geometry().Core.Left) - s.CellLeft,
                                             kUndefined, nullptr, false, false, s.Unit);
    const TTabTable* table = TabManager ? TabManager->GetTable(s.Current[psTabs]) : nullptr;
    if (position > 0 && position <= columnWidth && !(table && table->HasTabAt(position))) {
      FPreviewShown = true;
      FPreview = position;
    }
  }
  return shown != FPreviewShown || (FPreviewShown && was != FPreview);
}

// True when there was a preview to take away, so the caller knows whether the picture changed.
bool TRuler::HoverEnd() {
  const bool shown = FPreviewShown;
  FPreviewShown = false;
  return shown;
}

int32_t TRuler::CursorAt(TPoint point) const {
  switch (HitTest(point).Kind) {
    case rhLeftMarginGrip:
    case rhRightMarginGrip:
    case rhColumnLeftEdge:
    case rhColumnGrip:
    case rhColumnRightEdge: return crSizeWE;
    case rhTopMarginGrip:
    case rhBottomMarginGrip: return crSizeNS;
    default: return crArrow;
  }
}

std::string TRuler::HintText(TPoint point) const {
  const TRulerSnapshot& s = FSnapshot;
  const TRulerHit hit = HitTest(point);
  // With mirrored margins, the snapshot's left margin on an odd page index is the outside one. Its
  // value was swapped when the snapshot was taken, so name and number belong together.
  const bool mirrored = s.Page.MirrorMargins != 0;
  const bool odd = (s.PageIndex & 1) != 0;
  // Left, then the mirrored names on odd and even pages.
  const auto side = [&](const char* plain, const char* oddName, const char* evenName) {
    return std::string(!mirrored ? plain : odd ? oddName : evenName);
  };
  const auto value = [](int32_t twips) { return TwipsToMeasurementText(twips); };
  const auto differs = [](const char* what) {
    return std::string(" (selected paragraphs have not the same value of ") + what + " each)";
  };
  switch (hit.Kind) {
    case rhTabSelector: return "Tab selector switch";
    case rhCore:
      // The core has a hint while the preview of a new stop is shown, so Hover has to have run for
      // this point first.
      if (!FPreviewShown || s.MarkersHidden) return {};
      return "Add new tab position: " + value(FPreview);
    case rhLeftMargin:
      return side("Page left margin (", "Page outside margin (", "Page inside margin (") + value(s.Page.Left) + ")";
    case rhLeftMarginGrip: return side("Change page left margin", "Change page outside margin", "Change page inside margin");
    case rhRightMarginGrip:
      return side("Change page right margin", "Change page inside margin", "Change page outside margin");
    case rhRightMargin:
      return side("Page right margin (", "Page inside margin (", "Page outside margin (") + value(s.Page.Right) + ")";
    case rhFirstIndent: {
      const int32_t first = ShownIndent(psFirstIndent);
      // A negative first-line indent is called an outdent and shown without its sign: -360 appears
      // as an outdent of 360 twips in the user's unit.
      std::string text = std::string(first < 0 ? "First line outdent (" : "First line indent (") +
                         value(first < 0 ? -first : first) + ")";
      if (IndentsMixed()) text += differs("first line indent/outdent");
      return text;
    }
    case rhLeftIndent:
    case rhLeftIndentBox: {
      std::string text = "Left indent (" + value(ShownIndent(psLeftIndent)) + ")";
      if (IndentsMixed()) text += differs("left indent");
      return text;
    }
    case rhRightIndent: {
      std::string text = "Right indent (" + value(ShownIndent(psRightIndent)) + ")";
      if (s.Current[psRightIndent] == kUndefined) text += differs("right indent");
      return text;
    }
    case rhTab: {
      const TTabTable* table = TabManager ? TabManager->GetTable(s.Current[psTabs]) : nullptr;
      if (!table || hit.Tab < 0 || hit.Tab >= table->Count()) return {};
      return "Tab position (" + value(TabPosition(table->Stops[static_cast<size_t>(hit.Tab)])) + ")";
    }
    case rhTopMargin:
      if (s.EditingFooter) return {};
      return "Top margin (" + value(s.EditingHeader ? s.Page.HeaderDistance : s.Page.Top) + ")";
    case rhTopMarginGrip: return "Change top margin";
    case rhBottomMargin:
      if (s.EditingHeader) return {};
      return "Bottom margin (" + value(s.EditingFooter ? s.Page.FooterDistance : s.Page.Bottom) + ")";
    case rhBottomMarginGrip: return "Change bottom margin";
    case rhColumnGap: {
      TColumnRecord column;
      GetColumnGeometry(s.Section, s.Page, hit.Column, column);
      return "Column spacing: " + value(column.SpaceAfter);
    }
    case rhColumnLeftEdge:
    case rhColumnRightEdge: return "Change column spacing";
    case rhColumnGrip: return "Resize columns";
    default: return {};
  }
}

// Gives the number of the command for a double click. The tab selector returns 0, and a point that
// hits nothing gets 260 like the margins.
int32_t TRuler::DoubleClickCommand(TPoint point) const {
  const TRulerHit hit = HitTest(point);
  switch (hit.Kind) {
    case rhTabSelector: return 0;
    case rhFirstIndent:
    case rhLeftIndent:
    case rhLeftIndentBox:
    case rhRightIndent: return 9000;
    case rhColumnGap:
    case rhColumnLeftEdge:
    case rhColumnGrip:
    case rhColumnRightEdge: return 15600;
    case rhCellGap: return 16000;
    case rhCore:
    case rhTab:
    case rhCoreStrip:
      if (!FVertical) return kRulerTabsCommand;
      return 260;
    default: return 260;
  }
}

// ---- drags

namespace {

// The page parameter a margin drag sets.
enum TMarginField { mfLeft, mfRight, mfTop, mfBottom, mfHeader, mfFooter };

// Margin kinds are 0 left, 1 right, 2 top and 3 bottom of the text zone; the field they set
// depends on what is being edited. The top edge of an edited footer sets the bottom margin, for
// example, because the body text ends there.
TMarginField MarginFieldOf(int32_t marginKind, const TRulerSnapshot& s) {
  switch (marginKind) {
    case 0: return mfLeft;
    case 1: return mfRight;
    // The edges of an edited header or footer set its distance from the page's edge, or the
    // margin on its other side.
    case 2: return s.EditingHeader ? mfHeader : s.EditingFooter ? mfBottom : mfTop;
    default: return s.EditingHeader ? mfTop : s.EditingFooter ? mfFooter : mfBottom;
  }
}

// Returns a reference, so the same choice of field serves for reading and for writing.
int32_t& FieldOf(TPageParams& page, TMarginField field) {
  switch (field) {
    case mfLeft: return page.Left;
    case mfRight: return page.Right;
    case mfTop: return page.Top;
    case mfBottom: return page.Bottom;
    case mfHeader: return page.HeaderDistance;
    default: return page.FooterDistance;
  }
}

}  // namespace

// Refers into the snapshot, so writing through it moves the margin that the ruler shows while the
// document stays unchanged.
int32_t& TRuler::MarginSlot() { return FieldOf(FSnapshot.Page, MarginFieldOf(FMarginKind, FSnapshot)); }

int32_t TRuler::MarginLimit() const {
  const TPageParams& p = FSnapshot.Page;
  // 180 twips of text stay between opposite margins; the header and footer keep to 40 % of
  // the page's height.
  switch (MarginFieldOf(FMarginKind, FSnapshot)) {
    // A page 12240 wide with a right margin of 1440 allows a left margin of up to 12240 - 1440 -
    // 180 = 10620 twips.
    case mfLeft: return p.Width - p.Right - 180;
    case mfRight: return p.Width - p.Left - 180;
    case mfTop: return p.Height - p.Bottom - 180;
    case mfBottom: return p.Height - p.Top - 180;
    default: return static_cast<int32_t>(int64_t{p.Height} * 40 / 100);
  }
}

void TRuler::StartMarginDrag(const TRulerHit& hit) {
  const TRulerSnapshot& s = FSnapshot;
  const TRulerGeometry g = Geometry();
  FDragKind = 1;
  FGrab = hit.Grab;
  FMarginKind = hit.Kind == rhLeftMarginGrip ? 0 : hit.Kind == rhRightMarginGrip ? 1 : hit.Kind == rhTopMarginGrip ? 2 : 3;
  // The value at the press, in twips. MarginStep adds the pointer's movement to it, and
  // ApplyMargin compares with it to see whether anything changed.
  FMarginStart = MarginSlot();
  // The margin moves by the pointer's displacement from the edge it had at the press.
  switch (FMarginKind) {
    case 0: FMarginOffset = g.Core.Left - g.Band.Left; break;
    case 1: FMarginOffset = g.Band.Right - g.Core.Right; break;
    // FMarginOffset is the margin's distance in pixels from the page edge it counts from. An
    // edited footer's top edge sets the bottom margin, so that distance is taken from the margin
    // itself, not from the band's top.
    case 2: FMarginOffset = s.EditingFooter ? RulerPixels(s, s.Page.Bottom) : g.Core.Top - g.Band.Top; break;
    default: FMarginOffset = s.EditingHeader ? RulerPixels(s, s.Page.Top) : g.Band.Bottom - g.Core.Bottom; break;
  }
  ShowDragFeedback(DragFeedbackPosition());
}

void TRuler::MarginStep(TPoint point, bool altDown) {
  const TRulerSnapshot& s = FSnapshot;
  const TRulerGeometry g = Geometry();
  // The pointer's distance in pixels from the page edge that the margin counts from.
  int32_t d = 0;
  if (FVertical) {
    const int32_t y = point.Y - FGrab;
    if (FMarginKind == 2) d = s.EditingFooter ? g.Band.Bottom - y : y - g.Band.Top;
    else d = s.EditingHeader ? y - g.Band.Top : g.Band.Bottom - y;
  } else {
    const int32_t x = point.X - FGrab;
    d = FMarginKind == 0 ? x - g.Band.Left : g.Band.Right - x;
  }
  // The movement since the press is added to the old value: a margin of 1440 twips at 96 pixels,
  // dragged to 111, gives 15 pixels or 225 twips more, 1665 before snapping. Converting the whole
  // distance would let pixel rounding shift a margin that was barely touched. A pointer beyond the
  // page's edge gives 0.
  int32_t value = 0;
  if (d >= 0)
    value = SnapToRulerGrid(FMarginOffset ? RulerTwips(s, d - FMarginOffset) + FMarginStart : RulerTwips(s, d),
                            FMarginStart, nullptr, true, altDown, s.Unit);
  // The inner max keeps the bounds in order when the page has no room for 180 twips of text.
  value = std::clamp(value, 0, std::max(0, MarginLimit()));
  // The footer's top edge sets a bottom margin only where the footer's text still fits.
  if (MarginFieldOf(FMarginKind, s) == mfBottom && s.EditingFooter && value < s.ZoneHeight + s.Page.FooterDistance)
    return;
  int32_t& slot = MarginSlot();
  // Without a change there is neither a sound nor new feedback.
  if (slot == value) return;
  slot = value;
  FFeedback->PlaySound(kSoundRulerResize);
  TPageParams& page = FSnapshot.Page;
  // The text width and the columns follow the margin at once, so the ruler shows the page as it
  // would be after the drag.
  page.TextWidth = page.Width - page.Left - page.Right;
  FitColumnWidths(FSnapshot.Section, page);
  ShowDragFeedback(DragFeedbackPosition());
}

void TRuler::ApplyMargin(TDoc& doc) {
  // A copy, because CancelDrag clears FSnapshot while the values are still needed below.
  const TRulerSnapshot s = FSnapshot;
  const TMarginField field = MarginFieldOf(FMarginKind, s);
  int32_t value = FieldOf(FSnapshot.Page, field);
  // A margin set through the edited header's or footer's edge leaves room for its text.
  if ((s.EditingHeader && field == mfTop) || (s.EditingFooter && field == mfBottom)) {
    const int32_t least = s.ZoneHeight + (s.EditingHeader ? s.Page.HeaderDistance : s.Page.FooterDistance);
    // Back to the old margin when the new one would not clear the header's or footer's text. With
    // 1000 needed, going from 800 up to 900 is undone, and so is going from 1500 down to 900.
    if (value > FMarginStart ? value <= least : value < least) value = FMarginStart;
  }
  const int32_t start = FMarginStart;
  CancelDrag();
  if (value == start) return;
  const int32_t par = doc.Edit.Caret.Par;
  const TSection* section = doc.EditedHeaderFooter && doc.PageAt(doc.EditedHeaderFooterPage)
                                ? doc.SectionOfPage(doc.EditedHeaderFooterPage)
                                : doc.SectionOfPar(par);
  if (!section) return;
  TSectionChange change;
  change.Mode = scPageParams;
  change.Page = section->Page;
  TPageParams& page = change.Page;
  // Everything but the dragged field is marked undefined, so that the change carries a single new
  // value.
  page.Width = page.Height = page.Landscape = page.Left = page.Right = page.Top = page.Bottom = kUndefined;
  page.HeaderDistance = page.FooterDistance = page.TextWidth = kUndefined;
  // On an odd page with mirror margins the left edge bounds the section's right margin.
  TMarginField target = field;
  if (s.Page.MirrorMargins && (s.PageIndex & 1) && (field == mfLeft || field == mfRight))
    target = field == mfLeft ? mfRight : mfLeft;
  FieldOf(page, target) = value;
  TDocRange range;
  // The range runs from the section's first paragraph to its last, so the whole section takes the
  // margin.
  doc.ExtendRangeToSections(TDocRange{TDocPos{section->FirstPar, 0, 0, 0}, TDocPos{section->LastPar, 0, 0, 0}}, range);
  ApplyToSections(doc, atThisSection, &range, change);
}

// Remembers the widths and spacing at the press. ColumnStep computes each step from these and not
// from the step before, so rounding and snapping do not add up. The hit's column is the one left
// of the gap, and HitTest makes sure that another follows it.
void TRuler::StartColumnDrag(const TRulerHit& hit) {
  const TRulerSnapshot& s = FSnapshot;
  TColumnRecord column, next;
  GetColumnGeometry(s.Section, s.Page, hit.Column, column);
  GetColumnGeometry(s.Section, s.Page, hit.Column + 1, next);
  FDragKind = hit.Kind == rhColumnGrip ? 5 : 4;
  FGapRightEdge = hit.Kind == rhColumnRightEdge;
  FGapColumn = hit.Column;
  FGrab = hit.Grab;
  FPressWidth = FWidth = column.Width;
  FPressSpacing = FSpacing = column.SpaceAfter;
  FPressNextWidth = FNextWidth = next.Width;
  ShowDragFeedback(DragFeedbackPosition());
}

void TRuler::ColumnStep(TPoint point, bool altDown) {
  const TRulerSnapshot& s = FSnapshot;
  const TRulerGeometry g = Geometry();
  const int32_t i = FGapColumn;
  // The pointer's place in twips from the left edge of the text, the same origin as the columns'
  // Left.
  const int32_t x = RulerTwips(s, point.X - FGrab - g.Core.Left);
  TSectFormat& format = FSnapshot.Section;
  TColumnRecord column;
  GetColumnGeometry(format, s.Page, i, column);
  const auto snap = [&](int32_t position, int32_t candidate) {
    return SnapToRulerGrid(position, candidate, nullptr, true, altDown, s.Unit);
  };
  if (FDragKind == 5) {
    // Each column keeps 720 twips unless it was narrower at the press.
    int32_t width = snap(std::max(std::min(720, FPressWidth), x - FSpacing / 2 - column.Left), FPressWidth);
    // The second column gets what the first gives up, so their sum stays: with 4000 and 5000 at
    // the press, the first may grow to 8280 and leave 720. The max with the width at the press
    // covers a neighbour that was narrower than 720 already.
    width = std::min(width, std::max(FPressWidth + FPressNextWidth - 720, FPressWidth));
    if (width == FWidth) return;
    FWidth = width;
    FNextWidth = FPressWidth + FPressNextWidth - width;
    format.Columns[i].Width = FWidth;
    format.Columns[i + 1].Width = FNextWidth;
    FFeedback->PlaySound(kSoundRulerResize);
    ShowDragFeedback(DragFeedbackPosition());
    return;
  }
  if (format.EqualWidths) {
    // The common spacing on half the unit's subdivision whose edge lies nearest the pointer;
    // a tie keeps the spacing at the press, then the larger one.
    const TScaleRow& row = ScaleRow(s.Unit);
    // In centimetres a step of about 567 twips in 4 parts gives 567 / 8, rounded to 71 twips.
    const int32_t step = std::max(1, MulDiv(MeasurementToTwips(row.Step, s.Unit), 1, 2 * row.Subdivisions));
    const int32_t textWidth = s.Page.Width - s.Page.Left - s.Page.Right;
    // With equal widths, a new spacing changes all column widths and moves the gap, so the edge is
    // found by laying out the columns with a trial spacing.
    const auto edgeWith = [&](int32_t spacing) {
      TSectFormat trial = format;
      trial.Spacing = spacing;
      TColumnRecord a;
      GetColumnGeometry(trial, s.Page, FGapRightEdge ? i + 1 : i, a);
      return FGapRightEdge ? a.Left : a.Left + a.Width;
    };
    int32_t best = FPressSpacing;
    int64_t bestDistance = std::abs(int64_t{edgeWith(best)} - x);
    for (int32_t n = std::max(0, textWidth) / step; n >= 0; --n) {
      const int64_t distance = std::abs(int64_t{edgeWith(n * step)} - x);
      if (distance < bestDistance) {
        best = n * step;
        bestDistance = distance;
      }
    }
    format.Spacing = best;
  } else if (FGapRightEdge) {
    // The next column's right edge stays.
    const int32_t spacing =
        snap(std::clamp(x - column.Left - FPressWidth, 0, std::max(0, (FPressSpacing + FPressNextWidth) * 4 / 5)),
             FPressSpacing);
    // What the spacing gains, the next column loses: spacing 700 and width 4000 become 1000 and
    // 3700. The spacing may take at most four fifths of both together, here 3760.
    format.Columns[i].SpaceAfter = spacing;
    format.Columns[i + 1].Width = FPressNextWidth + FPressSpacing - spacing;
  } else {
    // The gap's right edge stays.
    const int32_t spacing = snap(std::clamp(column.Left + FPressWidth + FPressSpacing - x, 0,
                                            std::max(0, (FPressWidth + FPressSpacing) * 4 / 5)),
                                 FPressSpacing);
    // The same exchange with the column left of the gap, whose left edge stays where it is.
    format.Columns[i].SpaceAfter = spacing;
    format.Columns[i].Width = FPressWidth + FPressSpacing - spacing;
  }
  GetColumnGeometry(format, s.Page, i, column);
  // Compared with the spacing last shown, not with the one at the press, so a sound and new
  // feedback come with each real change.
  if (column.SpaceAfter == FSpacing) return;
  FSpacing = column.SpaceAfter;
  FWidth = column.Width;
  FFeedback->PlaySound(kSoundRulerResize);
  ShowDragFeedback(DragFeedbackPosition());
}

void TRuler::ApplyColumns(TDoc& doc) {
  // Format and change are read here because CancelDrag clears the snapshot and the drag kind.
  TSectFormat format = FSnapshot.Section;
  const bool changed = FDragKind == 4 ? FSpacing != FPressSpacing : FWidth != FPressWidth;
  CancelDrag();
  if (!changed) return;
  format.BreakKind = 255;
  // The selected sections take it when they all have the same columns and the caret lies in
  // the selection of the main text; else the caret's section.
  int32_t choice = atThisSection;
  const TDocRange* first = doc.Edit.Selection.GetRange(0);
  if (doc.Edit.HasSelection() && first && !doc.EditedHeaderFooter) {
    const TDocRange& last = *doc.Edit.Selection.GetRange(doc.Edit.Selection.Count() - 1);
    const std::vector<TSection*> sections = doc.SectionsInRange(TDocRange{first->Start, last.End});
    const TDocPos caret = doc.Edit.Caret;
    const auto before = [](const TDocPos& a, const TDocPos& b) { return a.Par != b.Par ? a.Par < b.Par : a.Char < b.Char; };
    const bool caretInside = !before(caret, first->Start) && !before(last.End, caret);
    // The sections are compared by their number of columns; their widths and spacing may differ.
    // An empty list does not count as the same.
    bool same = !sections.empty();
    for (const TSection* section : sections)
      same = same && ColumnCountOf(section->Format) == ColumnCountOf(sections.front()->Format);
    if (same && caretInside) choice = atSelectedSections;
  }
  TSectionChange change;
  change.Mode = scSectionFormat;
  change.Format = format;
  ApplyToSections(doc, choice, nullptr, change);
}

// ---- what a drag shows beyond the ruler

int32_t TRuler::DragFeedbackPosition() const {
  // Gives the pixel along the ruler, x or y by its direction, where the guide line of the current
  // drag belongs. It reads the values that the drag has just set, so ShowDragFeedback is called
  // after them.
  const TRulerSnapshot& s = FSnapshot;
  const TRulerGeometry g = Geometry();
  int32_t leftPx = 0, rightGapPx = 0, width = 0;
  GetColumnExtent(leftPx, rightGapPx, width);
  const int32_t zero = g.Core.Left + leftPx;
  switch (FDragKind) {
    case 1:
      // The edge of the text zone that the margin bounds.
      switch (FMarginKind) {
        case 0: return g.Core.Left;
        case 1: return g.Core.Right;
        case 2: return g.Core.Top;
        default: return g.Core.Bottom;
      }
    case 2:
      switch (FIndentKind) {
        case 0: return zero + RulerPixels(s, FDragged[psLeftIndent] + FDragged[psFirstIndent] + s.CellLeft) - 1;
        case 1:
        case 2: return zero + RulerPixels(s, FDragged[psLeftIndent] + s.CellLeft) - 1;
        default: return g.Core.Right - rightGapPx - RulerPixels(s, FDragged[psRightIndent] + s.CellRight);
      }
    case 3: return zero + RulerPixels(s, FTabCurrent + s.CellLeft);
    case 4: {
      TColumnRecord column;
      GetColumnGeometry(s.Section, s.Page, FGapColumn, column);
      return FGapRightEdge ? g.Core.Left + RulerPixels(s, column.Left + column.Width + column.SpaceAfter)
                           : g.Core.Left + RulerPixels(s, column.Left + column.Width) - 1;
    }
    default: {
      TColumnRecord column;
      GetColumnGeometry(s.Section, s.Page, FGapColumn, column);
      // The middle of the gap, where the grip is; ShowDragFeedback adds a line on both sides for
      // the gap's edges.
      return g.Core.Left + RulerPixels(s, FWidth + column.Left + FSpacing / 2);
    }
  }
}

// The text of the value hint. A first-line drag shows the first-line indent itself, not its sum
// with the left indent, and a width drag shows the widths of both columns.
std::string TRuler::DragValueText() const {
  switch (FDragKind) {
    case 1: return TwipsToMeasurementText(FieldOf(const_cast<TPageParams&>(FSnapshot.Page), MarginFieldOf(FMarginKind, FSnapshot)));
    case 2:
      return TwipsToMeasurementText(FIndentKind == 0   ? FDragged[psFirstIndent]
                                    : FIndentKind == 3 ? FDragged[psRightIndent]
                                                       : FDragged[psLeftIndent]);
    case 3: return TwipsToMeasurementText(FTabCurrent);
    case 4: return TwipsToMeasurementText(FSpacing);
    default: return TwipsToMeasurementText(FWidth) + "     " + TwipsToMeasurementText(FNextWidth);
  }
}

// Shows the guide line and the value hint for the current step. Lines are drawn by inverting, so
// the old one has to be inverted away at its own position before the new one is drawn.
void TRuler::ShowDragFeedback(int32_t position) {
  const std::string text = DragValueText();
  // An unchanged place and text are left alone, which spares the line from flickering.
  if (FGuideShown && FGuide == position && text == FShownText) return;
  HideGuideLines();
  FFeedback->HideValueHint();
  // The hint stands 20 pixels beyond the ruler's thickness, beside the guide line.
  FFeedback->ShowValueHint(text, FVertical ? TPoint{FThickness + 20, position + 1} : TPoint{position + 1, FThickness + 20});
  FGuide = position;
  FFeedback->InvertGuideLine(position, false);
  if (FDragKind == 5) {
    // The gap's edges, when it is wide enough to tell them apart.
    const int32_t half = RulerPixels(FSnapshot, FSpacing / 2);
    if (half > 3) {
      FGuideExtra[0] = position - half;
      FGuideExtra[1] = position + half;
      for (int32_t extra : FGuideExtra) FFeedback->InvertGuideLine(extra, true);
    }
  }
  FGuideShown = true;
  FShownText = text;
}

// Inverts each shown line once more at its recorded position, which restores what was under it.
// FGuideShown guards against doing so twice, which would draw the line again.
void TRuler::HideGuideLines() {
  if (!FGuideShown) return;
  FFeedback->InvertGuideLine(FGuide, false);
  // An undefined extra line was not drawn; the entries are reset so that the next drag starts
  // without them.
  for (int32_t& extra : FGuideExtra) {
    if (extra != kUndefined) FFeedback->InvertGuideLine(extra, true);
    extra = kUndefined;
  }
  FGuideShown = false;
  FGuide = kUndefined;
}

// Must run before the view moves its picture: afterwards the inverted pixels would lie elsewhere
// and could not be restored. ViewScrolled draws the lines again.
void TRuler::BeforeViewScroll() { HideGuideLines(); }

void TRuler::ViewScrolled(int32_t scrollX, int32_t scrollY) {
  // Written into the snapshot directly, because Update turns down new snapshots during a drag.
  FSnapshot.ScrollX = scrollX;
  FSnapshot.ScrollY = scrollY;
  // A stop dragged off the ruler shows nothing.
  if (FDragKind != 0 && !(FDragKind == 3 && FTabRemoved)) ShowDragFeedback(DragFeedbackPosition());
}

void TRuler::CoreEdges(int32_t& first, int32_t& last) const {
  const TRulerGeometry g = Geometry();
  first = FVertical ? g.Core.Top : g.Core.Left;
  last = FVertical ? g.Core.Bottom : g.Core.Right;
}

// Carries out one step of the current drag. For indents the new values go into the snapshot's
// common and caret formats alike, since ShownIndent may read either of them.
void TRuler::MouseMove(TPoint point, bool altDown) {
  if (FDragKind == 0) return;
  if (FDragKind == 1) {
    MarginStep(point, altDown);
    return;
  }
  if (FDragKind == 4 || FDragKind == 5) {
    ColumnStep(point, altDown);
    return;
  }
  const TRulerSnapshot& s = FSnapshot;
  const TRulerGeometry g = Geometry();
  int32_t leftPx = 0, rightGapPx = 0, width = 0;
  GetColumnExtent(leftPx, rightGapPx, width);
  if (FDragKind == 3) {
    const TTabTable* shared = TabManager ? TabManager->GetTable(s.Current[psTabs]) : nullptr;
    if (!shared || FTabIndex >= shared->Count()) return;
    const int32_t pressed = TabPosition(shared->Stops[static_cast<size_t>(FTabIndex)]);
    const TRect strip{g.TabDrop.Left + leftPx, g.TabDrop.Top, g.TabDrop.Right, g.TabDrop.Bottom};
    // Grab was taken from the mark's left edge; adding the anchor leads from there to the tab
    // position itself.
    const int32_t x = point.X - FGrab + TabMarkShape(TabKind(shared->Stops[static_cast<size_t>(FTabIndex)])).Anchor;
    const int32_t position =
        SnapToRulerGrid(RulerTwips(s, x - g.Core.Left - leftPx) - s.CellLeft, pressed, nullptr, true, altDown, s.Unit);
    // Outside the strip, or at zero and below, the stop is marked for removal. Coming back before
    // the release clears the mark.
    if (!Inside(strip, point) || position <= 0) {
      // Off the ruler: to be deleted, nothing to show.
      FTabRemoved = true;
      HideGuideLines();
      FFeedback->HideValueHint();
      FShownText.clear();
      return;
    }
    FTabRemoved = false;
    // Onto another stop it does not go: it stays at its last free place.
    const int at = shared->IndexOfPos(position);
    // A place is free when no stop stands there or when it is the dragged stop's own place in the
    // table.
    if ((at < 0 || at == FTabIndex) && FTabCurrent != position) {
      FTabCurrent = position;
      FFeedback->PlaySound(kSoundRulerDragTab);
    }
    ShowDragFeedback(DragFeedbackPosition());
    return;
  }
  const int32_t x = point.X - FGrab;
  const int32_t along = RulerTwips(s, x - g.Core.Left - leftPx);
  const int32_t left = FPressFormat[psLeftIndent], first = FPressFormat[psFirstIndent];
  const auto snap = [&](int32_t position, int32_t candidate) {
    return SnapToRulerGrid(position, candidate, nullptr, true, altDown, s.Unit);
  };
  // Kept so that the sound comes with a step that changed an indent.
  const TParFormat before = FDragged;
  switch (FIndentKind) {
    case 0: {
      // The stored value counts from the left indent: with left 720, a marker dragged to 1080
      // gives 360.
      int32_t moved = snap(along - s.CellLeft, left + first) - left;
      // The first line may reach into the margin as far as the page's edge, not past the column.
      if (left + moved > width) moved = width - left;
      // With no left indent and a page margin of 1440, the first line can go out to -1440.
      if (left + s.Page.Left + moved < 0) moved = -(left + s.Page.Left);
      FDragged[psFirstIndent] = moved;
      break;
    }
    case 1:
    case 2: {
      // A left indent may reach into the margin up to the page's edge. The inner max keeps the
      // bounds in order for a very narrow column.
      const int32_t moved = std::clamp(snap(along - s.CellLeft, left), -s.Page.Left, std::max(-s.Page.Left, width));
      FDragged[psLeftIndent] = moved;
      // The triangle keeps the first line where it was; the box moves both.
      FDragged[psFirstIndent] = FIndentKind == 1 ? left + first - moved : first;
      break;
    }
    default: {
      // The right indent counts leftwards from the right edge of the column, or of the cell's
      // text.
      const int32_t fromRight = width - RulerTwips(s, x - g.Core.Left - leftPx) - s.CellRight;
      FDragged[psRightIndent] =
          std::clamp(snap(fromRight, FPressFormat[psRightIndent]), -s.Page.Right, std::max(-s.Page.Right, width));
      break;
    }
  }
  // The ruler shows the dragged markers.
  for (TParFormat* format : {&FSnapshot.Current, &FSnapshot.Caret})
    for (int slot : {psFirstIndent, psLeftIndent, psRightIndent}) (*format)[slot] = FDragged[slot];
  if (!(before == FDragged)) FFeedback->PlaySound(kSoundRulerIndent);
  ShowDragFeedback(DragFeedbackPosition());
}

// Ends the drag and turns its outcome into an edit. In each branch the results are copied and the
// drag is cancelled before the document changes, so the ruler is ready to take a new snapshot.
void TRuler::LButtonUp(TDoc& doc) {
  if (FDragKind == 1) {
    ApplyMargin(doc);
    return;
  }
  if (FDragKind == 4 || FDragKind == 5) {
    ApplyColumns(doc);
    return;
  }
  if (FDragKind == 3) {
    const TTabTable* shared = TabManager ? TabManager->GetTable(FSnapshot.Current[psTabs]) : nullptr;
    if (!shared || FTabIndex >= shared->Count()) {
      CancelDrag();
      return;
    }
    const int index = FTabIndex;
    const TTabStop stop = shared->Stops[static_cast<size_t>(index)];
    const bool removed = FTabRemoved;
    const int32_t position = FTabCurrent;
    const int32_t defaultWidth = FSnapshot.DefaultTabWidth;
    TTabTable table;
    table.Assign(*shared);
    CancelDrag();
    // A stop put back where it was makes no edit.
    if (!removed && position == TabPosition(stop)) return;
    table.Stops.erase(table.Stops.begin() + index);
    // In the freed place, so that a table read with more stops than the limit keeps them all.
    if (!removed) table.Stops.push_back(PackTabStop(position, TabKind(stop), TabLeader(stop)));
    table.Sort();
    TFormatTabsArgs args;
    args.DefaultInterval = defaultWidth;
    args.TabTable = TabManager->FindOrAdd(table);
    ExecuteCommand(doc, args);
    UpdateCurrentFormat(doc);
    FFeedback->PlaySound(kSoundRulerPlaceTab);
    return;
  }
  if (FDragKind != 2) return;
  TParFormat format;
  // Undefined slots carry no value, so the command gets the dragged indents and no other part of
  // the format.
  std::fill(std::begin(format.Slots), std::end(format.Slots), kUndefined);
  if (FIndentKind == 3) {
    format[psRightIndent] = FDragged[psRightIndent];
  } else {
    // First-line and left indent go together, since dragging the triangle changes both.
    format[psFirstIndent] = FDragged[psFirstIndent];
    format[psLeftIndent] = FDragged[psLeftIndent];
  }
  CancelDrag();
  TCompoundFragment fragment;
  SelectionFragment(doc, fragment);
  TFormatParagraphsArgs args;
  args.Fragment = &fragment;
  args.Format = format;
  ExecuteCommand(doc, args);
  // The current format, which dialogs start from, follows the edit.
  UpdateCurrentFormat(doc);
}

// Ends a drag without editing the document. The lines and the hint go first, while their recorded
// positions still hold; resetting FDragKind lets Update take snapshots again.
void TRuler::CancelDrag() {
  if (FDragKind == 0) return;
  HideGuideLines();
  FFeedback->HideValueHint();
  FShownText.clear();
  FDragKind = 0;
  // The next update reads the document again.
  Clear();
}

// Frees the font and the marker pictures; the next painting makes them again.
void ReleaseRulerResources() { gResources.reset(); }
