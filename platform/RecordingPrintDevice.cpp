/*
 * Stands in for a printer by keeping in memory what a job sends: documents hold sides, and sides
 * hold placed pages with their drawing operations. Begin and end calls made out of order throw
 * logic_error, while false is kept for a refusal that was set up beforehand. All placements share
 * one page canvas, whose operations are copied into the side when the placement ends.
 */
#include "platform/RecordingPrintDevice.h"

#include <stdexcept>

TRecordingPrintDevice::TRecordingPrintDevice(std::string name, int32_t resolution)
    : FName(std::move(name)), FResolution(resolution) {
  FPageCanvas.SetSupportsRasterOps(false);
  FSideCanvas.SetSupportsRasterOps(true);
}

void TRecordingPrintDevice::SetPaper(int32_t width, int32_t height, bool landscape) {
  if (SideOpen) throw std::logic_error("the paper changed on an open side");
  ++PaperChanges;
  FPaperWidth = width;
  FPaperHeight = height;
  FLandscape = landscape;
}

int32_t TRecordingPrintDevice::PhysicalWidth() const {
  // There are 1440 twips to an inch: 12240 twips at 600 dots per inch give 5100 units, with
  // fractions dropped. The product is taken in 64 bits so that it cannot overflow before the
  // division.
  return static_cast<int32_t>(static_cast<int64_t>(FPaperWidth) * FResolution / 1440);
}

int32_t TRecordingPrintDevice::PhysicalHeight() const {
  return static_cast<int32_t>(static_cast<int64_t>(FPaperHeight) * FResolution / 1440);
}

std::optional<TPrintMargins> TRecordingPrintDevice::MinimumMargins() {
  ++MarginQueries;
  return Margins;
}

bool TRecordingPrintDevice::BeginDocument(const std::string& title) {
  if (DocumentOpen) throw std::logic_error("a document began inside another");
  // RefuseDocument counts from 1. A refused document is not stored, so without the reset the next
  // attempt would have the same number and be refused too.
  if (RefuseDocument == static_cast<int32_t>(Documents.size()) + 1) {
    RefuseDocument = 0;
    return false;
  }
  Documents.push_back({title, {}, false});
  DocumentOpen = true;
  return true;
}

bool TRecordingPrintDevice::BeginSide() {
  if (!DocumentOpen || SideOpen) throw std::logic_error("a side began outside a document or inside a side");
  // The count rises for a refused side as well, so another attempt no longer matches an unchanged
  // RefuseSide.
  if (RefuseSide == ++FSidesBegun) return false;
  TSide side;
  side.PaperWidth = FPaperWidth;
  side.PaperHeight = FPaperHeight;
  side.Landscape = FLandscape;
  side.Duplex = FDuplex;
  Documents.back().Sides.push_back(std::move(side));
  SideOpen = true;
  FSideCanvas.ClearOps();
  return true;
}

TCanvas& TRecordingPrintDevice::BeginPlacement(const TPagePlacement& placement) {
  if (!SideOpen || FPlacing) throw std::logic_error("a page was placed outside a side");
  FPlacing = placement;
  FPageCanvas.ClearOps();
  return FPageCanvas;
}

void TRecordingPrintDevice::EndPlacement() {
  if (!FPlacing) throw std::logic_error("no page is being placed");
  // The operations are copied because the next BeginPlacement clears the shared canvas.
  Documents.back().Sides.back().Pages.push_back({*FPlacing, FPageCanvas.Ops()});
  FPlacing.reset();
}

bool TRecordingPrintDevice::EndSide() {
  if (!SideOpen || FPlacing) throw std::logic_error("no side to end");
  Documents.back().Sides.back().SideOps = FSideCanvas.Ops();
  SideOpen = false;
  return true;
}

bool TRecordingPrintDevice::EndDocument() {
  if (!DocumentOpen || SideOpen) throw std::logic_error("no document to end, or a side is open");
  Documents.back().Ended = true;
  DocumentOpen = false;
  return true;
}

// Without an open document this does nothing. Otherwise the document stays in the list with its
// sides so far, not marked as ended, and a page still being placed is lost.
void TRecordingPrintDevice::AbortDocument() {
  if (!DocumentOpen) return;
  ++Aborted;
  FPlacing.reset();
  SideOpen = false;
  DocumentOpen = false;
}

std::vector<int32_t> TRecordingPrintDevice::PrintedPages() const {
  std::vector<int32_t> pages;
  for (const TDocument& document : Documents)
    for (const TSide& side : document.Sides)
      for (const TPlaced& placed : side.Pages) pages.push_back(placed.Placement.PageIndex);
  return pages;
}

std::vector<std::vector<int32_t>> TRecordingPrintDevice::SidesOf(size_t document) const {
  std::vector<std::vector<int32_t>> sides;
  if (document >= Documents.size()) return sides;
  for (const TSide& side : Documents[document].Sides) {
    std::vector<int32_t> pages;
    for (const TPlaced& placed : side.Pages) pages.push_back(placed.Placement.PageIndex);
    // A side without pages shows as -1: pages 0 and 1 on one side and a blank one after it give
    // {{0, 1}, {-1}}.
    if (pages.empty()) pages.push_back(-1);
    sides.push_back(std::move(pages));
  }
  return sides;
}
