#include "document/paint/BoxPainter.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/FontManager.h"
#include "core/Options.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/ParOwner.h"
#include "document/PictureServices.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "document/layout/Boxes.h"
#include "document/layout/FlowLayout.h"
#include "document/layout/HeaderFooterLayout.h"
#include "document/layout/PageFields.h"
#include "document/layout/ParLines.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/LinePainter.h"
#include "document/paint/PrinterMargins.h"
#include "document/paint/PaintContext.h"
#include "document/paint/PaintGeometry.h"
#include "document/paint/TableHandles.h"
#include "platform/Canvas.h"
#include "platform/Region.h"
#include "platform/ServiceBitmap.h"

namespace {

constexpr TColor kSilver = RgbColor(192, 192, 192);
constexpr TColor kGrey = RgbColor(128, 128, 128);
constexpr int32_t kMixedBorder = static_cast<int32_t>(0x80000000u);


// The first main-text, footnote or endnote paragraph of a box is dimmed while another story is
// edited (never on paper or in print preview).
bool IsParDimmed(const TDoc& doc, int32_t par, const TPaintContext& context) {
  return !context.Printing && !context.PrintPreview && doc.IsParInactive(par);
}

// The left and right margins of a page, exchanged on odd pages when margins are mirrored.
void PageMargins(const TDoc& doc, const TPageParams& page, int32_t pageIndex, int32_t& left, int32_t& right) {
  left = page.Left;
  right = page.Right;
  const TSection* first = doc.SectionCount() > 0 ? doc.SectionAt(0) : nullptr;
  if (first && first->Page.MirrorMargins && (pageIndex & 1)) std::swap(left, right);
}

// A line meets a range when they share a character; an empty range meets no line.
bool LineMeetsFragment(const TLine& line, const TCompoundFragment& fragment) {
  if (!line.Par) return false;
  const int32_t par = line.Par->Index;
  const TDocRange own{{par, line.FirstChar, 0, 0}, {par, line.FirstChar + line.CharCount, 0, 0}};
  for (int32_t i = 0; i < fragment.Count(); ++i) {
    const TDocRange* range = fragment.GetRange(i);
    if (range && IntersectRanges(nullptr, own, *range)) return true;
  }
  return false;
}

// The table box where a table began and that holds its header rows. A box of the table that a
// rolled-back layout left empty holds none, so it does not count.
TTableBox* HeaderRowOrigin(TDoc& doc, const TTableBox& table) {
  const auto holdsHeaderCells = [](const TTableBox& box) {
    if (box.HeaderRowCount <= 0) return false;
    for (const auto& child : box.Children)
      if (child->IsCellBox() && !(child->Flags & bfFiller) &&
          static_cast<const TCellBox&>(*child).RowEndPar <= box.HeaderEndPar)
        return true;
    return false;
  };
  const auto find = [&](const auto& self, TBox& box) -> TTableBox* {
    if (box.IsTableBox() && &box != &table) {
      auto& candidate = static_cast<TTableBox&>(box);
      if (candidate.StartsHere && candidate.FirstPar == table.FirstPar && holdsHeaderCells(candidate))
        return &candidate;
    }
    for (const auto& child : box.Children)
      if (TTableBox* found = self(self, *child)) return found;
    return nullptr;
  };
  for (int32_t i = 0; i < doc.PageCount(); ++i)
    if (TTableBox* found = find(find, *doc.PageAt(i))) return found;
  return nullptr;
}

// A table box that continues a table repeats the header rows of the box where the table began:
// while it paints, their cell boxes stand in front of its own children, moved by the difference
// of the two boxes' left insets, so that they are painted and get their borders like its own
// cells. Their view geometry is worked out here, in this box: the page they belong to may not
// have been painted since the last layout or zoom change.
class THeaderRowLoan {
public:
  THeaderRowLoan(TBox& box, const TDeviceMetrics& metrics) : FBox(box), FMetrics(metrics) {
    if (!box.IsTableBox()) return;
    const TTableBox& table = static_cast<const TTableBox&>(box);
    if (table.StartsHere || table.HeaderRowCount <= 0 || !box.Doc()) return;
    FOrigin = HeaderRowOrigin(*box.Doc(), table);
    if (!FOrigin) return;
    FShift = table.Insets.Left - FOrigin->Insets.Left;
    TBoxChildren& from = FOrigin->Children;
    std::vector<size_t> places;
    for (size_t i = 0; i < from.size(); ++i) {
      TBox& child = *from[i];
      if (!child.IsCellBox() || (child.Flags & bfFiller)) continue;
      if (static_cast<const TCellBox&>(child).RowEndPar > FOrigin->HeaderEndPar) continue;
      places.push_back(i);
    }
    if (places.empty()) return;
    // All room is made before the first cell leaves its box: from then on until the cells stand
    // in this box nothing may fail, or they would be lost with their lines still pointing at them.
    // The origin keeps its capacity, so giving them back needs no room either.
    FLent.reserve(places.size());
    box.Children.reserve(box.Children.size() + places.size());
    FPlaces = std::move(places);
    for (size_t i : FPlaces) FLent.push_back(std::move(from[i]));
    from.erase(std::remove(from.begin(), from.end(), nullptr), from.end());
    for (auto& cell : FLent) {
      cell->Parent = &box;
      cell->Rect.Left += FShift;
      cell->Rect.Right += FShift;
    }
    for (size_t k = 0; k < FLent.size(); ++k)
      box.Children.insert(box.Children.begin() + static_cast<std::ptrdiff_t>(k), std::move(FLent[k]));
    FLent.clear();
    for (size_t k = 0; k < FPlaces.size(); ++k) CalcViewRects(*box.Children[k], FMetrics);
  }
  ~THeaderRowLoan() { GiveBack(); }
  THeaderRowLoan(const THeaderRowLoan&) = delete;
  THeaderRowLoan& operator=(const THeaderRowLoan&) = delete;

private:
  // The lent cells, standing in front of this box's own children, go back to their places in
  // the origin. Nothing here can fail: the room was made before the loan and the geometry is
  // arithmetic.
  void GiveBack() noexcept {
    if (FPlaces.empty()) return;
    const auto end = FBox.Children.begin() + static_cast<std::ptrdiff_t>(FPlaces.size());
    for (auto it = FBox.Children.begin(); it != end; ++it) FLent.push_back(std::move(*it));
    FBox.Children.erase(FBox.Children.begin(), end);
    for (size_t k = 0; k < FLent.size(); ++k) {
      TBox& cell = *FLent[k];
      cell.Parent = FOrigin;
      cell.Rect.Left -= FShift;
      cell.Rect.Right -= FShift;
      const size_t at = std::min(FPlaces[k], FOrigin->Children.size());
      FOrigin->Children.insert(FOrigin->Children.begin() + static_cast<std::ptrdiff_t>(at), std::move(FLent[k]));
    }
    FLent.clear();
    const std::vector<size_t> places = std::move(FPlaces);
    FPlaces.clear();
    for (size_t i : places)
      if (i < FOrigin->Children.size()) CalcViewRects(*FOrigin->Children[i], FMetrics);
  }

  TBox& FBox;
  const TDeviceMetrics& FMetrics;
  TTableBox* FOrigin = nullptr;
  int32_t FShift = 0;
  std::vector<size_t> FPlaces;  // ascending places of the lent cell boxes among the origin's children
  std::vector<TBoxPtr> FLent;  // the cells in transit, with room for all of them
};

// A box of the cell (an ordinary cell box with the same cell record) somewhere on the page.
bool PageHoldsCell(const TBox& box, const TTableCell* cell) {
  if (box.IsOrdinaryCell() && static_cast<const TCellBox&>(box).Cell == cell) return true;
  for (const auto& child : box.Children)
    if (PageHoldsCell(*child, cell)) return true;
  return false;
}

// The smallest left and largest right of the ordinary cell boxes of a table box whose bottom (or
// top) is the lowest (highest) among them; false when it has none.
bool CellExtentAt(const TTableBox& table, bool bottom, int32_t& left, int32_t& right) {
  int32_t edge = 0;
  bool any = false;
  for (const auto& child : table.Children)
    if (child->IsOrdinaryCell()) {
      const int32_t y = bottom ? child->Rect.Bottom : child->Rect.Top;
      edge = !any ? y : bottom ? std::max(edge, y) : std::min(edge, y);
      any = true;
    }
  if (!any) return false;
  left = 0x7FFFFFFF;
  right = -0x7FFFFFFF;
  for (const auto& child : table.Children)
    if (child->IsOrdinaryCell() && (bottom ? child->Rect.Bottom : child->Rect.Top) == edge) {
      left = std::min(left, child->Rect.Left);
      right = std::max(right, child->Rect.Right);
    }
  return true;
}

const TTableBox* FindTableBox(const TBox& box, int32_t firstPar) {
  if (box.IsTableBox() && static_cast<const TTableBox&>(box).FirstPar == firstPar)
    return static_cast<const TTableBox*>(&box);
  for (const auto& child : box.Children)
    if (const TTableBox* found = FindTableBox(*child, firstPar)) return found;
  return nullptr;
}

// The page after the table box's page goes on with the cell, or with the same table in cells
// of the same horizontal extent as those that reach the bottom of this table box.
bool ContinuesBelow(const TTableBox& table, const TTableCell* cell) {
  const TPage* next = table.Doc()->PageAt(table.Page->Index + 1);
  if (!next) return false;
  if (PageHoldsCell(*next, cell)) return true;
  const TTableBox* after = FindTableBox(*next, table.FirstPar);
  int32_t left = 0, right = 0, nextLeft = 0, nextRight = 0;
  return after && !after->StartsHere && CellExtentAt(table, true, left, right) &&
         CellExtentAt(*after, false, nextLeft, nextRight) && left == nextLeft && right == nextRight;
}

// The page itself and the boxes of the header/footer story with everything inside them.
bool InHeaderFooterStory(const TBox& box) {
  if (!box.Parent) return true;
  for (const TBox* at = &box; at && at->Parent; at = at->Parent)
    if (at->Story == stHeadersFooters) return true;
  return false;
}

class TBoxPainter {
public:
  TBoxPainter(TBox& box, TPaintContext& context) : FBox(box), FContext(context), FDoc(*box.Doc()) {}
  void Paint(int32_t x, int32_t y);

private:
  // The page's rectangle less the printer's unprintable border.
  TRect PrintableArea(const TRect& rect) const;
  void PaintCellBackground(const TRect& rect);
  void PaintChildren(int32_t x, int32_t y);
  void PaintLines(int32_t x, int32_t y);
  void PaintParDecoration(const TLine& line, int32_t x, int32_t top, const TBoxRect& insets);
  void PaintNoteSeparator(int32_t x, int32_t y);
  void PaintColumnLines(int32_t x, int32_t y);
  void PaintMarginGuides(int32_t x, int32_t y);
  void PaintHeaderFooterFrames(int32_t x, int32_t y);
  TSharedFont* LabelFont() const;
  void DrawLabel(TSharedFont& font, const std::string& text, int32_t left, int32_t right, int32_t top, bool alignRight);
  void PaintCellBorders(int32_t x, int32_t y);
  bool PaintHeaderFooter(int32_t x, int32_t y);
  TColor Adjust(TColor color) const { return AdjustColorToBackgroundIn(FContext, color, kAutoColor); }

  TBox& FBox;
  TPaintContext& FContext;
  TDoc& FDoc;
};

TRect TBoxPainter::PrintableArea(const TRect& rect) const {
  IPrinterMinMargins* printer = RegisteredPrinterMinMargins();
  const TSection* section = FBox.Page->GetSection();
  if (!printer || !section) return rect;
  const TUnprintableMargins margins = printer->MinMargins(section->Page);
  return {rect.Left + FContext.Metrics.TwipsToDevX(margins.Left), rect.Top + FContext.Metrics.TwipsToDevY(margins.Top),
          rect.Right - FContext.Metrics.TwipsToDevX(margins.Right),
          rect.Bottom - FContext.Metrics.TwipsToDevY(margins.Bottom)};
}

void TBoxPainter::Paint(int32_t x, int32_t y) {
  const TRect rect{x, y, x + FBox.ViewRect.Width(), y + FBox.ViewRect.Height()};
  if (FBox.Flags & bfFiller) return;
  if (!FContext.Printing && FContext.UpdateRegion && !FContext.UpdateRegion->Intersects(rect)) return;
  if (!FContext.Canvas) return;
  // Repainting only what a header or footer edit changed.
  if (!FContext.Printing && FDoc.Flag(dfHeaderFooterBoxesOnly) && FDoc.IsEditingHeaderFooter() &&
      !InHeaderFooterStory(FBox))
    return;

  // Everything the box paints stays inside it; a page in print preview inside the area the
  // printer can print.
  TRect inside = rect;
  if (FContext.PrintPreview && FBox.Page == &FBox && !FBox.Parent) inside = PrintableArea(rect);
  TCanvasClipSaver saver(*FContext.Canvas);
  TRegion clip(inside);
  TRegion old;
  if (FContext.Canvas->GetClipRegion(old)) clip.Intersect(old);
  FContext.Canvas->SetClipRegion(&clip);
  TRect savedBitmapClip;
  if (FContext.Bitmap) {
    savedBitmapClip = FContext.Bitmap->Clip;
    FContext.Bitmap->Clip = IntersectRects(savedBitmapClip, inside);
  }

  if (!PaintHeaderFooter(x, y)) {
    if (!FBox.IsFlowBox()) {
      if (FBox.IsCellBox()) PaintCellBackground(rect);
      const THeaderRowLoan headerRows(FBox, FContext.Metrics);
      PaintChildren(x, y);
      if (FBox.IsTableBox()) PaintCellBorders(x, y);
    } else {
      PaintLines(x, y);
    }
    if ((FBox.Story == stFootnotes || FBox.Story == stEndnotes) && FBox.Insets.Top > 0 && FBox.Parent &&
        FBox.Parent->IsColumn())
      PaintNoteSeparator(x, y);
    if (FBox.IsSectionBlock() && static_cast<const TSectionBlockBox&>(FBox).ColumnLineHeight > 0)
      PaintColumnLines(x, y);
    if (!FBox.Parent && !FContext.Printing) {
      PaintMarginGuides(x, y);
      if (FBox.Page == &FBox) PaintTableHandles(*FBox.Page, FContext, x, y);
    }
  }

  if (FContext.Bitmap) FContext.Bitmap->Clip = savedBitmapClip;
}

// A header or footer box of a page is laid out for this page while it is painted, and emptied
// again afterwards: its lines can belong to one box at a time.
bool TBoxPainter::PaintHeaderFooter(int32_t x, int32_t y) {
  TPage* page = FBox.Page;
  if (!page || FBox.Parent != page || (&FBox != page->HeaderBox && &FBox != page->FooterBox)) return false;
  TField* container = &FBox == page->HeaderBox ? page->HeaderContainer : page->FooterContainer;
  if (!container) return false;
  // A partial paint copies only bands of changed text; laying the header out again for it would
  // refresh page fields that nobody sees.
  if (FContext.Fragment) return false;
  // The header or footer being edited on this very page keeps the layout the editing gave it.
  if (FDoc.EditedHeaderFooter == container && FDoc.EditedHeaderFooterPage == page->Index) return false;
  // Edited on another page: that page's lines and page numbers are kept aside meanwhile.
  TKeptParLayouts kept;
  if (FDoc.EditedHeaderFooter == container) kept.Keep(FDoc, container->Start.Par, container->End.Par);
  UpdatePageFields(FDoc, {container->Start, container->End}, page->Index);
  FBox.FreeChildren();
  // The page number written may have moved the container's end.
  TDocRange flow{container->Start, container->End};
  LayoutBox(&FBox, flow);
  if (&FBox == page->HeaderBox)
    FBox.StackTop();
  else
    FBox.StackBottom();
  const TBoxRect saved = FBox.ViewRect;
  CalcViewRects(FBox, FContext.Metrics);
  FBox.ViewRect = saved;  // the box itself stays where the page put it
  PaintChildren(x, y);
  FBox.FreeChildren();
  kept.PutBack();
  return true;
}

void TBoxPainter::PaintCellBackground(const TRect& rect) {
  const TCellBox& cell = static_cast<const TCellBox&>(FBox);
  if (!FContext.Printing && IsInSelectedCell(FBox) && SelectionShowsIn(FDoc, &FBox, cell.CellRange.Start.Par))
    FContext.HighlightRect(rect);
  if ((FBox.Flags & bfRowEnd) || !cell.Cell) return;
  const uint32_t background = static_cast<uint32_t>(cell.Cell->Background);
  if (background == kAutoColor || cell.Cell->Background == kUndefined) return;
  TColor color = background & 0xFFFFFF;
  if (IsParDimmed(FDoc, cell.CellRange.Start.Par, FContext)) color = PaleColor(color);
  FContext.Canvas->FillRect(rect, color);
}

void TBoxPainter::PaintChildren(int32_t x, int32_t y) {
  for (const auto& child : FBox.Children) PaintBox(*child, FContext, x + child->ViewRect.Left, y + child->ViewRect.Top);
}

void TBoxPainter::PaintLines(int32_t x, int32_t y) {
  const TBoxRect insets = ToView(FContext.Metrics, FBox.Insets);
  const int32_t top = y + insets.Top;
  const int32_t count = FBox.LineCount();
  // A partial paint: the lines that meet the fragment and three on each side of them, so that
  // what a changed line spills into its neighbours (italics, underlines, raised text) is drawn
  // again as well.
  std::vector<bool> wanted;
  if (FContext.Fragment) {
    wanted.assign(static_cast<size_t>(std::max(count, 0)), false);
    const auto lineTop = [&](const TLine& line) { return FContext.Metrics.TwipsToDevY(line.Top); };
    // The band copied for a meeting line may not reach below the box.
    const int32_t floor = FBox.ViewRect.Height() - insets.Top;
    for (int32_t i = 0; i < count; ++i) {
      const TLine* line = FBox.LineAt(i);
      if (!line || !LineMeetsFragment(*line, *FContext.Fragment)) continue;
      for (int32_t j = std::max(0, i - 3); j <= std::min(count - 1, i + 3); ++j) wanted[static_cast<size_t>(j)] = true;
      if (!FContext.FragmentRegion) continue;
      const TLine* previous = i > 0 ? FBox.LineAt(i - 1) : nullptr;
      const TLine* next = i + 1 < count ? FBox.LineAt(i + 1) : nullptr;
      const int32_t ownTop = lineTop(*line);
      const int32_t bandTop = previous ? lineTop(*previous) : ownTop;
      int32_t bandBottom = std::min(ownTop + line->ViewHeight() + 3, floor);
      if (next) bandBottom = std::max(bandBottom, lineTop(*next) + next->ViewHeight());
      const TRect band{x, top + bandTop, x + FBox.ViewRect.Width(), top + bandBottom};
      if (!band.IsEmpty()) FContext.FragmentRegion->Unite(band);
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    if (FContext.Fragment && !wanted[static_cast<size_t>(i)]) continue;
    TLine* line = FBox.LineAt(i);
    if (!line) continue;
    PaintParDecoration(*line, x, top + FContext.Metrics.TwipsToDevY(line->Top), insets);
    PaintLine(*line, FContext,
              {x, insets.Left, FBox.ViewRect.Width(), top + FContext.Metrics.TwipsToDevY(line->Top)});
  }
}

// A paragraph's shading and border, painted line by line behind its text. Neighbours with the
// same shading and border form one band: no line between them, and the space between them is
// filled too.
void TBoxPainter::PaintParDecoration(const TLine& line, int32_t x, int32_t top, const TBoxRect& insets) {
  const TPar* par = line.Par;
  if (par == nullptr || (par->Flags & pfListLabel) != 0) return;
  const TParDecoration decoration = ParDecoration(par->Format);
  if (!decoration.Shaded && decoration.Sides == 0) return;
  const auto sameAs = [&](int32_t index) {
    const TPar* other = par->Owner != nullptr && index >= 0 ? par->Owner->ParAt(index) : nullptr;
    return other != nullptr && ParDecoration(other->Format) == decoration;
  };
  const bool firstLine = line.Index == 0, lastLine = line.IsLastLine();
  const bool joinsAbove = firstLine && sameAs(par->Index - 1);
  const bool joinsBelow = lastLine && sameAs(par->Index + 1);
  const auto& m = FContext.Metrics;
  const TParFormat& f = par->Format;
  const auto slot = [&](int which) { return f[which] == kUndefined ? 0 : f[which]; };
  const int32_t leftIndent = slot(psLeftIndent) + std::min(slot(psFirstIndent), 0);
  const int32_t left = x + insets.Left + m.TwipsToDevX(std::max(leftIndent, 0));
  const int32_t right = x + FBox.ViewRect.Width() - insets.Right - m.TwipsToDevX(std::max(slot(psRightIndent), 0));
  int32_t bandTop = top, bandBottom = top + line.ViewHeight();
  if (firstLine && !joinsAbove) bandTop += m.TwipsToDevY(std::max(par->SpaceBefore, 0));
  if (lastLine && !joinsBelow) bandBottom -= m.TwipsToDevY(std::max(par->SpaceAfter, 0));
  if (right <= left || bandBottom <= bandTop) return;
  const bool dimmed = IsParDimmed(FDoc, par->Index, FContext);
  if (decoration.Shaded) {
    const TColor color = decoration.Shading & 0xFFFFFF;
    FContext.Canvas->FillRect({left, bandTop, right, bandBottom}, dimmed ? PaleColor(color) : color);
  }
  if (decoration.Sides == 0) return;
  TColor color = decoration.Color & 0xFFFFFF;
  if (dimmed) color = PaleColor(color);
  // A double border is two hairlines with a hairline's room between them.
  const bool twoLines = decoration.Style == 3;
  const int32_t weight = std::max(1, m.TwipsToDevX(decoration.Width));
  const auto fill = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    FContext.Canvas->FillRect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}, color);
  };
  const auto horizontal = [&](int32_t edge, int32_t inward) {
    fill(left, edge, right, edge + inward * weight);
    if (twoLines) fill(left, edge + inward * 2 * weight, right, edge + inward * 3 * weight);
  };
  const auto vertical = [&](int32_t edge, int32_t inward) {
    fill(edge, bandTop, edge + inward * weight, bandBottom);
    if (twoLines) fill(edge + inward * 2 * weight, bandTop, edge + inward * 3 * weight, bandBottom);
  };
  if ((decoration.Sides & pbTop) && firstLine && !joinsAbove) horizontal(bandTop, 1);
  if ((decoration.Sides & pbBottom) && lastLine && !joinsBelow) horizontal(bandBottom, -1);
  if (decoration.Sides & pbLeft) vertical(left, 1);
  if (decoration.Sides & pbRight) vertical(right, -1);
}

void TBoxPainter::PaintNoteSeparator(int32_t x, int32_t y) {
  const int32_t height = std::max(1, FContext.Metrics.TwipsToDevY(16));
  const TBoxRect insets = ToView(FContext.Metrics, FBox.Insets);
  const int32_t inner = FBox.ViewRect.Width() - insets.Left - insets.Right;
  const int32_t width = std::min(FContext.Metrics.TwipsToDevX(2880), inner);
  const int32_t left = x + insets.Left;
  const int32_t top = y + (insets.Top - height) / 2;
  const TColor color = FContext.Printing || FContext.PrintPreview ? FContext.AutoText : Adjust(kSilver);
  FContext.Canvas->FillRect({left, top, left + width, top + height}, color);
}

void TBoxPainter::PaintColumnLines(int32_t x, int32_t y) {
  const int32_t height = FContext.Metrics.TwipsToDevY(static_cast<const TSectionBlockBox&>(FBox).ColumnLineHeight);
  const TColor color = FDoc.IsEditingHeaderFooter() && !FContext.PrintPreview && !FContext.Printing ? Adjust(kSilver)
                                                                                                    : FContext.AutoText;
  for (int32_t i = 0; i + 1 < FBox.ChildCount(); ++i) {
    const TBox& column = *FBox.Child(i);
    if (FContext.Printing) {
      const int32_t edge = FContext.Metrics.TwipsToDevX(column.Rect.Right);
      const int32_t w = std::max(1, FContext.Metrics.TwipsToDevX(16));
      FContext.Canvas->FillRect({x + edge - w / 2, y, x + edge - w / 2 + w, y + height}, color);
    } else {
      const int32_t edge = x + column.ViewRect.Right;
      FContext.Canvas->FillRect({edge, y, edge + 1, y + height}, color);
    }
  }
}

void TBoxPainter::PaintMarginGuides(int32_t x, int32_t y) {
  if (FDoc.ViewMode() != vmPageLayout || FContext.PrintPreview || FBox.IsEmpty()) return;
  const TPage* page = FBox.Page;
  const TSection* section = page ? page->Section : nullptr;
  if (!section) return;
  if (FContext.MarginBorders) {
    const TPageParams& params = section->Page;
    const int32_t phase = FContext.ScrollX;
    const int32_t width = FBox.ViewRect.Width(), height = FBox.ViewRect.Height();
    if (!FContext.HideWhiteSpace && !FDoc.IsEditingHeaderFooter()) {
      const int32_t headerBottom =
          page->HeaderBox ? page->HeaderBox->ViewRect.Bottom : FContext.Metrics.TwipsToDevY(params.Top);
      const int32_t footerTop =
          page->FooterBox ? page->FooterBox->ViewRect.Top : height - FContext.Metrics.TwipsToDevY(params.Bottom);
      DrawDottedHorz(*FContext.Canvas, x, x + width - 1, y + headerBottom - 1, FContext.PageMarginBorder, 3, phase);
      DrawDottedHorz(*FContext.Canvas, x, x + width - 1, y + footerTop, FContext.PageMarginBorder, 3, phase);
    }
    int32_t left = 0, right = 0;
    PageMargins(FDoc, params, page->Index, left, right);
    const int32_t l = x + FContext.Metrics.TwipsToDevX(left) - 1;
    const int32_t r = x + width - FContext.Metrics.TwipsToDevX(right);
    DrawDottedVert(*FContext.Canvas, l, y, y + height - 1, FContext.PageMarginBorder, 3, FContext.ScrollY);
    DrawDottedVert(*FContext.Canvas, r, y, y + height - 1, FContext.PageMarginBorder, 3, FContext.ScrollY);
  }
  if (FDoc.IsEditingHeaderFooter()) PaintHeaderFooterFrames(x, y);
}

// While a header or footer is edited: dotted frames around the header and footer areas and
// their labels.
void TBoxPainter::PaintHeaderFooterFrames(int32_t x, int32_t y) {
  TPage& page = *FBox.Page;
  const TSection* section = page.GetSection();
  if (!section) return;
  const TSection* first = FDoc.SectionCount() > 0 ? FDoc.SectionAt(0) : nullptr;
  const int32_t width = FBox.ViewRect.Width();
  int32_t labelLeft = x + 10, labelRight = x + width - 10;
  if (FContext.MarginBorders) {
    int32_t left = 0, right = 0;
    PageMargins(FDoc, section->Page, page.Index, left, right);
    labelLeft = x + FContext.Metrics.TwipsToDevX(left) + 10;
    labelRight = x + width - FContext.Metrics.TwipsToDevX(right) - 10;
  }
  TSharedFont* font = LabelFont();
  const TLine* firstLine = page.FirstLine(0x07);
  const bool firstPage = section->Page.DiffFirstPage && firstLine && firstLine->Par &&
                         firstLine->Par->Index == section->FirstPar && firstLine->Index == 0;
  for (const bool header : {true, false}) {
    TBox* box = header ? page.HeaderBox : page.FooterBox;
    if (!box) continue;
    const int32_t top = y + box->ViewRect.Top, bottom = y + box->ViewRect.Bottom;
    DrawDottedHorz(*FContext.Canvas, x, x + width - 1, top - 1, FContext.SpecialSymbol, 3, FContext.ScrollX);
    DrawDottedHorz(*FContext.Canvas, x, x + width - 1, bottom, FContext.SpecialSymbol, 3, FContext.ScrollX);
    std::string text;
    if (firstPage)
      text = header ? "First Page Header" : "First Page Footer";
    else if (first && first->Page.DiffOddEven)
      text = std::string((page.Index + 1) % 2 ? "Odd Page " : "Even Page ") + (header ? "Header" : "Footer");
    else
      text = header ? "Header" : "Footer";
    if (FDoc.SectionCount() > 1) text = "Section " + std::to_string(section->Number + 1) + " " + text;
    if (!font) continue;
    // The label stands above the header and below the footer.
    const int32_t labelHeight = font->Metrics().Height;
    const int32_t labelTop = header ? top - 2 - labelHeight : bottom + 2;
    DrawLabel(*font, text, labelLeft, labelRight, labelTop, false);
    const TField* container = header ? page.HeaderContainer : page.FooterContainer;
    bool own = false;
    for (const TField* slot : section->HeaderFooter) own = own || (slot && slot == container);
    if (!own) DrawLabel(*font, "Same as Previous", labelLeft, labelRight, labelTop, true);
  }
}

// Labels are 8-point Arial (7 points at half size or less) at the screen's resolution, whatever
// the zoom.
TSharedFont* TBoxPainter::LabelFont() const {
  if (!FontManager || FontManager->FontCount() == 0) return nullptr;
  const int32_t points = FContext.Zoom <= 50 ? MulDiv(8, 85, 100) : 8;
  const int32_t resolution = FContext.Metrics.Resolution;
  const int32_t height = -MulDiv(points, resolution, 72);
  int32_t slots[kCharSlotCount] = {};
  slots[csFont] = FontManager->GetFontIndex("Arial", 0, false);
  slots[csScale] = 100;
  return &FontManager->SelectFont(TFontFormat::FromSlots(slots, height), height);
}

void TBoxPainter::DrawLabel(TSharedFont& font, const std::string& text, int32_t left, int32_t right, int32_t top,
                            bool alignRight) {
  int32_t width = 0;
  for (const char c : text) width += font.Widths()[static_cast<uint8_t>(c)];
  int32_t x = alignRight ? right - width : left;
  std::vector<uint32_t> glyphs;
  std::vector<TPoint> positions;
  for (const char c : text) {
    glyphs.push_back(font.Font().GlyphOfByte(static_cast<uint8_t>(c)));
    positions.push_back({x, top + font.Metrics().Ascent});
    x += font.Widths()[static_cast<uint8_t>(c)];
  }
  TGlyphRun run;
  run.Font = &font.Font();
  run.Glyphs = glyphs.data();
  run.Positions = positions.data();
  run.Count = static_cast<int32_t>(glyphs.size());
  run.Color = FContext.AutoText;
  FContext.Canvas->DrawGlyphRun(run);
}

// The four borders of every ordinary cell, each a bar centred on the cell's edge.
void TBoxPainter::PaintCellBorders(int32_t x, int32_t y) {
  const TTableBox& table = static_cast<const TTableBox&>(FBox);
  const bool dimmed = IsParDimmed(FDoc, table.FirstPar, FContext);
  const TColor color = FContext.Printing || FContext.PrintPreview || !dimmed ? FContext.AutoText : Adjust(kSilver);
  const bool gridlines =
      (FContext.TableGridLines && !FContext.Printing && !FContext.PrintPreview) || FDoc.Flag(dfTableGridlines);
  const TColor gridColor = Adjust(kGrey);
  const int32_t gridThickness = std::max(1, FContext.Metrics.TwipsToDevX(10));
  const int32_t gridHalf = FContext.Metrics.TwipsToDevX(5);
  const int32_t tableWidth = FBox.ViewRect.Width(), tableHeight = FBox.ViewRect.Height();
  int32_t horizontalRoom = tableHeight;
  // The draft views' strips join without gaps: a bar stays inside the strip, and where a table
  // runs on over the join only one strip draws the bar there.
  const bool draft = FDoc.ViewMode() != vmPageLayout;
  const bool joined = draft && !FContext.Printing && FBox.Page;
  int32_t pageX = 0, pageY = 0, pageHeight = 0;
  bool continuesAbove = false, continuesBelow = false;
  if (draft && FBox.Page) {
    FBox.OffsetToRoot(pageX, pageY);
    pageHeight = FBox.Page->ViewRect.Height();
    horizontalRoom -= std::max(0, pageY + tableHeight - pageHeight);
  }
  if (joined) {
    continuesAbove = FDoc.PageAt(FBox.Page->Index - 1) != nullptr;
    continuesBelow = FDoc.PageAt(FBox.Page->Index + 1) != nullptr;
  }
  TCanvas& canvas = *FContext.Canvas;
  const auto drawBar = [&](TRect bar, bool vertical, bool grid, int32_t style) {
    if (bar.IsEmpty()) return;
    bar = {bar.Left + x, bar.Top + y, bar.Right + x, bar.Bottom + y};
    if (grid) {
      if (vertical) {
        const int32_t mid = (bar.Left + bar.Right - 1) / 2;
        DrawDottedVert(canvas, mid, bar.Top, bar.Bottom - 1, gridColor, 2, FContext.Printing ? 0 : FContext.ScrollY);
      } else {
        const int32_t mid = (bar.Top + bar.Bottom - 1) / 2;
        DrawDottedHorz(canvas, bar.Left, bar.Right - 1, mid, gridColor, 2, FContext.Printing ? 0 : FContext.ScrollX);
      }
      return;
    }
    if (style == kMixedBorder) {
      // The table-properties preview shows a border that differs across the selection as a
      // grey band.
      for (int i = -4; i <= 4; ++i) {
        const uint8_t v = static_cast<uint8_t>(228 + 6 * std::abs(i));
        const TColor grey = Adjust(RgbColor(v, v, v));
        if (vertical)
          canvas.FillRect({bar.Left + i, bar.Top + 1, bar.Left + i + 1, bar.Bottom - 1}, grey);
        else
          canvas.FillRect({bar.Left + 1, bar.Top + i, bar.Right - 1, bar.Top + i + 1}, grey);
      }
      return;
    }
    canvas.FillRect(bar, color);
  };
  for (const auto& child : FBox.Children) {
    if (!child->IsOrdinaryCell()) continue;
    const TCellBox& cell = static_cast<const TCellBox&>(*child);
    if (!cell.Cell) continue;
    const TBoxRect v = ToView(FContext.Metrics, cell.Rect);
    int32_t own[4];
    for (int i = 0; i < 4; ++i) own[i] = cell.Cell->Borders[i].OwnSpaceView;
    for (int side = 0; side < 4; ++side) {
      const TTableBorder& border = cell.Cell->Borders[side];
      const bool grid = own[side] == 0;
      if (grid && !gridlines) continue;
      const int32_t thickness = grid ? gridThickness : own[side];
      const int32_t half = grid ? gridHalf : own[side] / 2;
      const bool vertical = side == 0 || side == 2;
      if (vertical) {
        const int32_t edge = side == 0 ? v.Left : v.Right;
        int32_t left = edge - half;
        const int32_t top = std::max(0, v.Top - own[1] / 2);
        const int32_t bottom = std::min(tableHeight, v.Bottom - own[3] / 2 + own[3]);
        if (left < 0) left = 0;
        if (left + thickness > tableWidth) left = tableWidth - thickness;
        drawBar({left, top, left + thickness, bottom}, true, grid, border.Style);
      } else {
        const int32_t edge = side == 1 ? v.Top : v.Bottom;
        int32_t top = edge - half;
        const int32_t left = std::max(0, v.Left - own[0] / 2);
        const int32_t right = std::min(tableWidth, v.Right - own[2] / 2 + own[2]);
        if (top < 0) top = 0;
        if (top + thickness > horizontalRoom) top = horizontalRoom - thickness;
        if (continuesAbove && pageY + top <= 0 && PageHoldsCell(*FDoc.PageAt(FBox.Page->Index - 1), cell.Cell))
          continue;
        if (continuesBelow && pageY + top + thickness >= pageHeight && ContinuesBelow(table, cell.Cell)) continue;
        drawBar({left, top, right, top + thickness}, false, grid, border.Style);
      }
    }
  }
}

}  // namespace

void PaintBox(TBox& box, TPaintContext& context, int32_t x, int32_t y) {
  if (!box.Doc()) return;
  TBoxPainter painter(box, context);
  painter.Paint(x, y);
}

bool IsInSelectedCell(const TBox& box) {
  const TDoc* doc = box.Doc();
  if (!doc || !doc->Edit.HasSelection() || doc->Flag(dfNoSelectionHighlight)) return false;
  const TBox* at = &box;
  while (at && !at->IsCellBox()) at = at->Parent;
  if (!at) return false;
  const TCellBox& cell = static_cast<const TCellBox&>(*at);
  for (int32_t i = 0; i < doc->Edit.Selection.Count(); ++i) {
    const TDocRange* range = doc->Edit.Selection.GetRange(i);
    if (range && ComparePositions(range->Start, cell.CellRange.End) <= 0 &&
        ComparePositions(cell.CellRange.End, range->End) <= 0)
      return true;
  }
  return false;
}

bool SelectionShowsIn(const TDoc& doc, const TBox* box, int32_t par) {
  if (doc.Flag(dfNoSelectionHighlight)) return false;
  if (doc.StoryOfPar(par) != stHeadersFooters) return true;
  const TField* edited = doc.EditedHeaderFooter;
  return edited && box && box->Page && doc.EditedHeaderFooterPage == box->Page->Index && edited->Start.Par <= par &&
         par <= edited->End.Par;
}
