/*
 * Prints a document's pages through an IPrintDevice. PrintDocument puts the document into page
 * layout, runs the dialog, turns the chosen range into a page list and hands it to TPrintJob::Run,
 * which settles layout and scale in CheckPrintMargins and then picks a path for plain, duplex,
 * hand-turned or booklet output. The paths differ in the order in which they feed list entries to
 * PrintSheetEntry; from there a page goes through PlacePageOnSheet and PlacePage to PaintPage.
 * FSheetCounter counts cells and so decides where the next page lands and when a side is full,
 * while FPaper, FSideOpen and FDocumentOpen mirror the device's state. Device failures travel as
 * TFailed and end in Run.
 */
#include "printing/PrintJob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/DateTime.h"
#include "core/Messages.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "core/PredefinedPages.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/DeviceUnits.h"
#include "document/DocViewLink.h"
#include "document/Section.h"
#include "document/layout/Boxes.h"
#include "document/layout/ViewGeometry.h"
#include "document/paint/BoxPainter.h"
#include "document/paint/DocPainter.h"
#include "document/paint/PaintContext.h"
#include "editing/Envelopes.h"
#include "printing/EnvelopePrinting.h"
#include "editing/FieldUpdate.h"
#include "platform/Canvas.h"
#include "window/VavuroRuze.h"

// The numbers 25 and 24 are given again to AskOptional as the message's index, so a text and its
// index have to change together.
const char* const kMarginsTooSmallForOptions = OptionalMessageText(25);
const char* const kSectionMarginsOutside = OptionalMessageText(24);

namespace {


// An optional message with the buttons it is asked with.
int AskOptional(const std::string& text, uint8_t type, uint8_t index, uint16_t buttons) {
  // The index travels through shared dialog state, so it is put back to kNoIndex afterwards;
  // otherwise the next plain message would still carry it.
  MessageDlgInfo.OptionalMsgIndex = index;
  const int result = ShowMessageDlg(text, type, buttons);
  MessageDlgInfo.OptionalMsgIndex = kNoIndex;
  return result;
}

// While a job paints, the document's first view is the printer: line formatting measures the
// lines' character widths at the zoom the pages are painted at. The document's own views follow
// it, in their order, and are first again afterwards.
class TPrintViewLink final : public TDocViewLink {
public:
  // FViews is a copy, so detaching does not disturb the loops. Taking all views off and attaching
  // this one before them is what makes it the first.
  TPrintViewLink(TDoc& doc, int32_t zoom) : FDoc(doc), FZoom(zoom), FViews(doc.Views()) {
    for (TDocViewLink* view : FViews) FDoc.DetachView(*view);
    FDoc.AttachView(*this);
    for (TDocViewLink* view : FViews) FDoc.AttachView(*view);
  }
  ~TPrintViewLink() override { FDoc.DetachView(*this); }
  TPrintViewLink(const TPrintViewLink&) = delete;
  TPrintViewLink& operator=(const TPrintViewLink&) = delete;

  void PagesChanged(int32_t, const TViewFollow&) override {}
  int32_t LastVisiblePage() const override { return 0; }
  void Repaint() override {}
  void TableBoxFreed(const TTableBox*) override {}
  void TableRowDeleted(const TTableRow*) override {}
  int32_t ViewZoomPercent() const override { return FZoom; }
  int32_t DeviceScalePercent() const override { return FZoom; }
  bool WindowWrapWidth(int32_t&) const override { return false; }
  void DocumentFreed() override {}

private:
  TDoc& FDoc;
  int32_t FZoom;
  std::vector<TDocViewLink*> FViews;
};

std::string FileTitle(const TDoc& doc) {
  const std::string name = doc.FileName.filename().string();
  return name.empty() ? std::string("Untitled") : name;
}

}  // namespace

TPrintJob::TPrintJob(TDoc& doc, IPrintDevice& device, const TPrintJobSettings& settings, IPrintJobHost& host)
    : FDoc(doc), FDevice(device), FSettings(settings), FHost(host),
      FTitle(settings.JobTitle.empty() ? FileTitle(doc) : settings.JobTitle) {
  FP = PagesPerSheet(FSettings.PagesPerSheetIndex);
  // An envelope feed of 0 or more overrides the dialog's choices: one page a side, no booklet, no
  // second side, and the envelope's own paper. FP has to follow the index, as it was computed from
  // the old one.
  if (FSettings.EnvelopeFeed >= 0) {
    FSettings.PagesPerSheetIndex = 0, FP = 1;
    FSettings.Booklet = FSettings.TwoSided = false;
    FSettings.ActualPaperSize = 0;
  }
  // Booklets put pages side by side: at least two a side.
  if (FSettings.Booklet && FP == 1) FP = 2;
  // Copies drives the print loops, CopiesTyped the sheet counts shown in the prompts. Both are
  // held at 1 or more, so a zero or negative count still prints one copy.
  FSettings.Copies = std::max(1, FSettings.Copies);
  FSettings.CopiesTyped = std::max(1, FSettings.CopiesTyped);
}

TPrintJob::~TPrintJob() {
  // Run handles TFailed itself; when another exception leaves it with the document open, the
  // half-sent document is dropped here.
  if (FDocumentOpen) FDevice.AbortDocument();
}

// ---- pages and paper

TPrintPageSize TPrintJob::PageSize(int32_t pageIndex) const {
  // A page index the document does not have takes the first section's size, and a document without
  // sections counts as portrait Letter, 12240 by 15840 twips (8.5 by 11 inches).
  const TPage* page = FDoc.PageAt(pageIndex);
  const TSection* section = page ? page->GetSection() : FDoc.SectionAt(0);
  if (!section) return {12240, 15840, false};
  return {section->Page.Width, section->Page.Height, section->Page.Landscape != 0};
}

bool TPrintJob::Turned(const TPrintPageSize& page) const {
  // On a shared sheet a landscape page is turned to fit among portrait ones, unless the layout was
  // chosen for landscape pages throughout.
  return FP > 1 && page.Landscape && !FLayout.AllLandscape;
}

TPrintPageSize TPrintJob::PaperFor(const TPrintPageSize& page) const {
  // The order of the cases is the order of precedence: envelope, the paper picked in the dialog,
  // the shared sheet's layout, and last the page's own size.
  if (FSettings.EnvelopeFeed >= 0)
    return ChooseEnvelopePaper(page.Width, page.Height, FSettings.EnvelopeFeed, FDevice.PaperSizes()).Paper;
  const int32_t k = FSettings.ActualPaperSize;
  // The choice is 1-based, 0 meaning the document's size, so k = 1 reads PredefinedPages[0]. The
  // orientation comes from the layout or the page; SetUpPrinterPaper orders the two sides to match
  // it.
  if (k >= 1 && k <= kCustomPage) {
    const TPredefinedPageInfo& info = PredefinedPages[static_cast<size_t>(k - 1)];
    return {info.Width, info.Height, FP > 1 ? FLayout.Landscape : page.Landscape};
  }
  if (FP > 1) return {FLayout.Width, FLayout.Height, FLayout.Landscape};
  return page;
}

TDuplexMode TPrintJob::DuplexMode(bool landscape) const {
  const bool duplexPrinter = FSettings.Profile.Duplex != 0;
  // Landscape flips the binding edge: with Binding 0 a portrait paper gives LongEdge and a
  // landscape one ShortEdge, and any other Binding gives the reverse.
  if (duplexPrinter && FSettings.TwoSided)
    return ((FSettings.Profile.Binding != 0) != landscape) ? TDuplexMode::ShortEdge : TDuplexMode::LongEdge;
  // Simplex also covers two-sided jobs turned by hand, where the printer must not put two sides on
  // a sheet by itself. A one-sided job on a printer without duplex leaves the setting alone.
  if (duplexPrinter || FSettings.TwoSided) return TDuplexMode::Simplex;
  return TDuplexMode::AsSetUp;
}

void TPrintJob::SetUpPrinterPaper(TPrintPageSize paper) {
  // Picked papers and shared sheets may come with their sides in either order, so they are ordered
  // by the flag: 12240 by 15840 marked landscape becomes 15840 by 12240. A single page on its own
  // size keeps its width and height as they are.
  if (FSettings.ActualPaperSize > 0 || FP > 1) {
    const int32_t small = std::min(paper.Width, paper.Height), large = std::max(paper.Width, paper.Height);
    paper.Width = paper.Landscape ? large : small;
    paper.Height = paper.Landscape ? small : large;
  }
  // Pages of one size leave the device alone. Clearing FPaper is therefore the way to force paper
  // and duplex to be set again.
  if (FPaper && *FPaper == paper) return;
  // A side in progress keeps its paper; the next side takes the new one.
  if (FSideOpen) EndSheetSide();
  FDevice.SetDuplex(DuplexMode(paper.Landscape));
  const int32_t shortSide = std::min(paper.Width, paper.Height), longSide = std::max(paper.Width, paper.Height);
  std::vector<TPaperSize> papers = FDevice.PaperSizes();
  // The paper choice works in tenths of a millimetre: 12240 twips become 2159.
  for (TPaperSize& size : papers) size = {TwipsToTenthMm(size.Width), TwipsToTenthMm(size.Height)};
  const TChosenPaper chosen = ChoosePrinterPaper(TwipsToTenthMm(shortSide), TwipsToTenthMm(longSide), papers);
  // The exact size first; a device that did not take it gets the printer's paper that holds it.
  FDevice.SetPaper(paper.Width, paper.Height, paper.Landscape);
  if (!chosen.NoneFits) {
    const int32_t dpi = std::max(1, FDevice.Resolution());
    const int32_t physW = MulDiv(FDevice.PhysicalWidth(), 1440, dpi);
    const int32_t physH = MulDiv(FDevice.PhysicalHeight(), 1440, dpi);
    // The device's size is read back in twips after the request. A difference of up to 5 twips,
    // under a tenth of a millimetre, counts as rounding and not as a refused size.
    if (std::abs(physW - paper.Width) > 5 || std::abs(physH - paper.Height) > 5) {
      // Back from tenths of a millimetre to twips, for example 2159 * 144000 / 25400 = 12240.
      // Width is the short side here, so landscape swaps the two.
      const int32_t w = MulDiv(chosen.Width, 144000, 25400), h = MulDiv(chosen.Length, 144000, 25400);
      FDevice.SetPaper(paper.Landscape ? h : w, paper.Landscape ? w : h, paper.Landscape);
    }
  }
  // The size asked for is remembered, not the fallback. The comparison at the top needs it to
  // recognise the next page of the same size, and the scales are worked out from it.
  FPaper = paper;
}

double TPrintJob::CellScale(const TPrintPageSize& page) const {
  const bool turned = Turned(page);
  const double w = std::max(1, turned ? page.Height : page.Width);
  const double h = std::max(1, turned ? page.Width : page.Height);
  const double paperW = FPaper ? FPaper->Width : w, paperH = FPaper ? FPaper->Height : h;
  // The tighter direction decides, so the page keeps its proportions. Two portrait Letter pages
  // side by side on landscape Letter: 15840 / 2 / 12240 = 0.647 across, 12240 / 15840 = 0.773
  // down, so 0.647.
  return std::min(paperW / FLayout.Columns / w, paperH / FLayout.Rows / h);
}

// ---- the margin check

bool TPrintJob::CheckPrintMargins() {
  if (FSettings.EnvelopeFeed >= 0) {
    // An envelope's addresses stand where its options put them; nothing is shrunk.
    FLayout = TSheetLayout{};
    FExtraScale = 1.0;
    FPaper.reset();
    return true;
  }
  if (FP > 1) {
    std::vector<TPrintPageSize> sizes;
    for (int32_t index : FList) sizes.push_back(PageSize(index));
    TPrintPageSize base = sizes.empty() ? PageSize(0) : PageSize(FList.front());
    const int32_t k = FSettings.ActualPaperSize;
    // A picked paper replaces the first listed page as the size the layout is based on.
    if (k >= 1 && k <= kCustomPage) base = {PredefinedPages[k - 1].Width, PredefinedPages[k - 1].Height, false};
    FLayout = ChooseSheetLayout(FP, sizes, base.Width, base.Height);
  } else {
    FLayout = TSheetLayout{};
  }
  FExtraScale = 1.0;
  FPaper.reset();
  const int32_t dpi = std::max(1, FDevice.Resolution());
  const auto dev = [dpi](double twips) { return static_cast<int32_t>(std::lround(twips * dpi / 1440.0)); };
  int32_t section = -1;
  // Going backwards leaves in section the offending page nearest the front of the list, which is
  // the one the message names.
  for (auto it = FList.rbegin(); it != FList.rend(); ++it) {
    const int32_t index = *it;
    const TPage* page = FDoc.PageAt(index);
    if (!page || !page->GetSection()) continue;
    const TPrintPageSize size = PageSize(index);
    // The minimum margins are read with this page's paper set. No side is open during the check,
    // so a change of paper ends nothing.
    SetUpPrinterPaper(PaperFor(size));
    const TPrintMargins minimum = FDevice.MinimumMargins().value_or(TPrintMargins{});
    const bool turned = Turned(size);
    const double s = CellScale(size);
    const double pageW = turned ? size.Height : size.Width, pageH = turned ? size.Width : size.Height;
    // Spare room on each side of the page within its cell, in twips at the page's full size; it
    // lowers the margin the page itself must bring. In the two-up Letter case above, the height is
    // 12240 / 0.647 = about 18916, so slackY is (18916 - 15840) / 2 = 1538 and slackX is 0.
    const double slackX = (FPaper->Width / s / FLayout.Columns - pageW) / 2;
    const double slackY = (FPaper->Height / s / FLayout.Rows - pageH) / 2;
    const int32_t minLeft = dev(minimum.Left - slackX), minRight = dev(minimum.Right - slackX);
    const int32_t minTop = dev(minimum.Top - slackY), minBottom = dev(minimum.Bottom - slackY);
    const int32_t extentX = dev(FPaper->Width / s), extentY = dev(FPaper->Height / s);
    const TPageParams& params = page->GetSection()->Page;
    // With a header or footer the printed matter starts at its distance from the edge, so that
    // distance is measured in place of the text margin.
    const int32_t top = page->HeaderBox ? params.HeaderDistance : params.Top;
    const int32_t bottom = page->FooterBox ? params.FooterDistance : params.Bottom;
    double needed = 1.0;
    if (turned) {
      // A page turned left has its top at the paper's left edge and its left side at the bottom,
      // so each margin is held against the edge it ends up on.
      LimitScaleForMargin(dev(top), minLeft, extentX, needed);
      LimitScaleForMargin(dev(bottom), minRight, extentX, needed);
      LimitScaleForMargin(dev(params.Left), minBottom, extentY, needed);
      LimitScaleForMargin(dev(params.Right), minTop, extentY, needed);
    } else {
      LimitScaleForMargin(dev(params.Left), minLeft, extentX, needed);
      LimitScaleForMargin(dev(params.Right), minRight, extentX, needed);
      LimitScaleForMargin(dev(top), minTop, extentY, needed);
      LimitScaleForMargin(dev(bottom), minBottom, extentY, needed);
    }
    if (needed < 1.0) {
      section = page->GetSection()->Number;
      // One scale serves the whole job, so the most demanding page sets it.
      FExtraScale = std::min(FExtraScale, needed);
    }
  }
  if (FExtraScale < 1.0) {
    int answer;
    if (FSettings.ActualPaperSize > 0 || FP > 1) {
      answer = AskOptional(kMarginsTooSmallForOptions, mtConfirmation, 25, mbYesNoCancel);
    } else {
      char text[1400];
      // The table's text serves as the format, so it must keep a single integer placeholder.
      // Section numbers are shown one higher than they are stored.
      std::snprintf(text, sizeof text, kSectionMarginsOutside, static_cast<int>(section + 1));
      answer = AskOptional(text, mtConfirmation, 24, mbYesNoCancel);
    }
    // Yes keeps the reduced scale, No prints at full size, and closing the question counts as
    // Cancel.
    if (answer == mrCancel || answer == mrNone) return false;
    if (answer == mrNo) FExtraScale = 1.0;
  }
  return true;
}

// ---- documents, sides and cells

void TPrintJob::StartPrintDoc() {
  if (!FDevice.BeginDocument(FTitle)) throw TFailed{};
  FDocumentOpen = true;
}

void TPrintJob::EndPrintDoc() {
  // Doing nothing without an open document lets Run call this after every path, including those
  // that stopped at a declined prompt.
  if (!FDocumentOpen) return;
  if (FSideOpen) EndSheetSide();
  // Cleared before the call, so a failing EndDocument is not followed by an AbortDocument in Run
  // or the destructor.
  FDocumentOpen = false;
  if (!FDevice.EndDocument()) throw TFailed{};
}

void TPrintJob::OpenSide() {
  // Each page placed calls this, but only the first on a side begins it.
  if (FSideOpen) return;
  if (!FDevice.BeginSide()) throw TFailed{};
  FSideOpen = true;
}

void TPrintJob::EndSheetSide() {
  // A side of empty cells only still takes its place on the paper (the passes count on it).
  OpenSide();
  // FCutLinesDue is raised by the booklet path alone and lowered below after each side, so it must
  // be raised again for each side that wants lines. Two pages a side get none.
  if (FSettings.CutLines && FCutLinesDue && FP > 2) {
    TCanvas& canvas = FDevice.SideCanvas();
    const bool edges = FSettings.ActualPaperSize > 0 || FExtraScale < 1.0;
    for (const TCutLine& line : CutLines(FSheet, FLayout.Columns, FLayout.Rows, edges)) {
      // Dotted: every third unit along the line.
      if (line.X1 == line.X2) {
        for (int32_t y = line.Y1; y <= line.Y2; ++y)
          if (y % 3 == 0) canvas.SetPixel(line.X1, y, 0);
      } else {
        for (int32_t x = line.X1; x <= line.X2; ++x)
          if (x % 3 == 0) canvas.SetPixel(x, line.Y1, 0);
      }
    }
  }
  FCutLinesDue = false;
  FSideOpen = false;
  if (!FDevice.EndSide()) throw TFailed{};
}

// A blank side for the manual passes. Unlike EndSheetSide it draws no cut lines, and it leaves
// FSheetCounter alone.
void TPrintJob::EmptySide() {
  OpenSide();
  FSideOpen = false;
  if (!FDevice.EndSide()) throw TFailed{};
}

void TPrintJob::PrintSheetEntry(int32_t entry) {
  const int32_t n = static_cast<int32_t>(FList.size());
  if (FP == 1 || (entry >= 0 && entry < n)) {
    if (entry >= 0 && entry < n) PlacePageOnSheet(FList[static_cast<size_t>(entry)]);
  } else {
    // An entry outside the list is an empty cell: it takes its place in the count and can complete
    // the side, so the pages after it keep their cells. With one page a side such an entry prints
    // nothing.
    ++FSheetCounter;
    if (FSheetCounter % FP == 0) EndSheetSide();
  }
  FHost.SetProgress(FSheetCounter);
}

void TPrintJob::PlacePageOnSheet(int32_t pageIndex) {
  TPage* page = FDoc.PageAt(pageIndex);
  if (!page) return;
  const TPrintPageSize size = PageSize(pageIndex);
  // This comes before the scale and the open side: it may end the side in progress, and it sets
  // the FPaper that CellScale and the lines below use.
  SetUpPrinterPaper(PaperFor(size));
  const double dpi = std::max(1, FDevice.Resolution());
  const double k = dpi / 1440.0;  // device units per twip at full size
  const bool turned = Turned(size);
  const double s = CellScale(size);
  const double f = s * FExtraScale;
  const double paperW = FPaper->Width * k, paperH = FPaper->Height * k;
  if (FSettings.EnvelopeFeed >= 0) {
    PlaceEnvelopePage(*page, pageIndex, size);
    return;
  }
  double x = 0, y = 0;
  if (FSettings.ActualPaperSize == 0 && FP == 1 && FPaper->Landscape) {
    // A sheet taller than the landscape paper asked for (envelopes fed short edge first) takes
    // the page at its bottom.
    const double shown = paperH * FExtraScale;
    if (shown < FDevice.PhysicalHeight()) y += FDevice.PhysicalHeight() - shown;
  }
  FSheet.Left = static_cast<int32_t>(x);
  FSheet.Top = static_cast<int32_t>(y);
  const double w = paperW * FExtraScale, h = paperH * FExtraScale;  // the sheet at the job's scale
  const double pageW = (turned ? size.Height : size.Width) * k * f;
  const double pageH = (turned ? size.Width : size.Height) * k * f;
  // Cells fill row by row. With four a side in two columns, counter 5 gives slot 1, column 1, row
  // 0, and counter 6 gives slot 2, column 0, row 1.
  const int64_t slot = FSheetCounter % FP;
  const int64_t column = slot % FLayout.Columns, row = slot / FLayout.Columns;
  // The cell's corner, plus half of what the page leaves free in the cell.
  x += std::round(column * w / FLayout.Columns) + std::round((w / FLayout.Columns - pageW) * 0.5);
  y += std::round(row * h / FLayout.Rows) + std::round((h / FLayout.Rows - pageH) * 0.5);
  // A reduced sheet is centred on the paper: at scale 0.9 a width of 5100 units moves right by
  // 5100 * 0.1 / 2 = 255.
  const double centreX = paperW * (1 - FExtraScale) * 0.5, centreY = paperH * (1 - FExtraScale) * 0.5;
  x += centreX;
  y += centreY;
  FSheet.Left += static_cast<int32_t>(std::lround(centreX));
  FSheet.Top += static_cast<int32_t>(std::lround(centreY));
  FSheet.Right = FSheet.Left + static_cast<int32_t>(std::lround(w));
  FSheet.Bottom = FSheet.Top + static_cast<int32_t>(std::lround(h));
  OpenSide();
  PlacePage(*page, pageIndex, size, x, y, f, turned);
  ++FSheetCounter;
  if (FSheetCounter % FP == 0) EndSheetSide();
}

void TPrintJob::PlacePage(TPage& page, int32_t pageIndex, const TPrintPageSize& size, double x, double y, double scale,
                          bool turned) {
  const double dpi = std::max(1, FDevice.Resolution());
  const int32_t docResolution = std::max(1, FDoc.Metrics.Resolution);
  const int32_t zoom = PaintZoom();
  TDeviceMetrics metrics;
  metrics.Prepare(zoom, docResolution);
  TPagePlacement placement;
  placement.PageIndex = pageIndex;
  placement.X = x;
  placement.Y = y;
  // PaintZoom is a whole percentage, and this factor makes up the rounding. At 300 dpi and a
  // document resolution of 96 the zoom is 313, not 312.5, so the factor is 30000 / 30048 = 0.998
  // times the wanted scale.
  placement.Scale = scale * dpi * 100.0 / (static_cast<double>(docResolution) * zoom);
  placement.TurnedLeft = turned;
  placement.PageWidth = metrics.TwipsToDevX(size.Width);
  placement.PageHeight = metrics.TwipsToDevY(size.Height);
  PaintPage(page, placement, metrics);
}

void TPrintJob::PlaceEnvelopePage(TPage& page, int32_t pageIndex, const TPrintPageSize& size) {
  const double dpi = std::max(1, FDevice.Resolution());
  const int32_t pageW = static_cast<int32_t>(std::lround(size.Width * dpi / 1440.0));
  const int32_t pageH = static_cast<int32_t>(std::lround(size.Height * dpi / 1440.0));
  const TEnvelopeOffset at = EnvelopePagePosition(FSettings.EnvelopeFeed, FSettings.EnvelopeFaceUp,
                                                  FDevice.PhysicalWidth(), FDevice.PhysicalHeight(), pageW, pageH);
  OpenSide();
  PlacePage(page, pageIndex, size, at.X, at.Y, 1.0, false);
  ++FSheetCounter;
  // An envelope has a sheet to itself, so its side ends at once, whatever the counter says.
  EndSheetSide();
}

void TPrintJob::PaintPage(TPage& page, const TPagePlacement& placement, const TDeviceMetrics& metrics) {
  TCanvas& canvas = FDevice.BeginPlacement(placement);
  try {
    PaintPageOnPaper(FDoc, page, canvas, metrics);
  } catch (...) {
    // BeginPlacement must be matched by EndPlacement even when painting throws; the exception then
    // goes on to the caller.
    FDevice.EndPlacement();
    throw;
  }
  FDevice.EndPlacement();
}

void TPrintJob::PrintSide(int32_t side) {
  // Entries past the end of the list are passed on purpose. With 5 pages, four a side, side 1
  // covers entries 4 to 7, and the empty 5 to 7 fill it up so that it ends.
  for (int32_t e = side * FP; e < side * FP + FP; ++e) PrintSheetEntry(e);
}

// ---- the four ways

void TPrintJob::PlainPath(bool duplex) {
  const int32_t n = static_cast<int32_t>(FList.size());
  StartPrintDoc();
  // Collated, three pages in two copies come out as 1 2 3 1 2 3, otherwise as 1 1 2 2 3 3. The
  // last document stays open for Run to end.
  if (FSettings.Collate) {
    for (int32_t copy = 0; copy < FSettings.Copies; ++copy) {
      // Each copy of a two-sided job starts on a sheet of its own.
      if (duplex && copy > 0) {
        EndPrintDoc();
        StartPrintDoc();
      }
      for (int32_t e = 0; e < n; ++e) PrintSheetEntry(e);
    }
  } else {
    for (int32_t e = 0; e < n; ++e)
      for (int32_t copy = 0; copy < FSettings.Copies; ++copy) PrintSheetEntry(e);
  }
}

bool TPrintJob::Prompt(int32_t sheets, int32_t pass) {
  return FHost.ShowTurnStackPrompt(FDevice.Name(), sheets, pass, FSettings.Profile);
}

void TPrintJob::ManualPath() {
  const int32_t n = static_cast<int32_t>(FList.size());
  const uint8_t f = FSettings.Profile.TrayFlags & 3;
  // A single page needs no second pass, so the user is not asked to turn anything.
  if (n == 1) {
    StartPrintDoc();
    for (int32_t copy = 0; copy < FSettings.Copies; ++copy) PrintSheetEntry(0);
    return;
  }
  // Halves are rounded up because an odd last page still takes a sheet: 5 pages in 2 copies need 6
  // sheets.
  const int32_t sheets = (n + 1) / 2 * FSettings.CopiesTyped;
  const auto run = [this](const std::vector<int32_t>& pass) {
    if (FSettings.Collate) {
      for (int32_t copy = 0; copy < FSettings.Copies; ++copy)
        for (int32_t item : pass) item == kEmptyEntry ? EmptySide() : PrintSheetEntry(item);
    } else {
      for (int32_t item : pass)
        for (int32_t copy = 0; copy < FSettings.Copies; ++copy)
          item == kEmptyEntry ? EmptySide() : PrintSheetEntry(item);
    }
  };
  if (!Prompt(sheets, 0)) return;
  StartPrintDoc();
  run(ManualFirstPass(n, f));
  // The first pass is a document of its own, ended before the second prompt, so it is handed to
  // the printer before the user is asked to turn the stack. Declining that prompt leaves the backs
  // unprinted.
  EndPrintDoc();
  if (!Prompt(sheets, 1)) return;
  StartPrintDoc();
  run(ManualSecondPass(n, f));
}

void TPrintJob::ManualSidesPath() {
  const int32_t n = static_cast<int32_t>(FList.size());
  const uint8_t f = FSettings.Profile.TrayFlags & 3;
  if (n <= FP) {
    StartPrintDoc();
    for (int32_t copy = 0; copy < FSettings.Copies; ++copy)
      for (int32_t e = 0; e < n; ++e) PrintSheetEntry(e);
    return;
  }
  // With 9 pages, four a side: 3 sides, 16 / 8 = 2 sheets per copy, and rest 1, so the last sheet
  // has a front only. With 13 pages the rest is 5 and both sides of the last sheet are used.
  const int32_t sides = (n + FP - 1) / FP;
  const int32_t sheets = (n + 2 * FP - 1) / (2 * FP) * FSettings.CopiesTyped;
  const int32_t rest = n % (2 * FP);
  const bool oddLastSheet = rest >= 1 && rest <= FP;
  // Copies repeat the whole pass here; FSettings.Collate is not consulted.
  const auto run = [this](const std::vector<int32_t>& pass) {
    for (int32_t copy = 0; copy < FSettings.Copies; ++copy)
      for (int32_t side : pass) side == kEmptyEntry ? EmptySide() : PrintSide(side);
  };
  if (!Prompt(sheets, 0)) return;
  StartPrintDoc();
  run(ManualFirstPassSides(sides, oddLastSheet, f));
  EndPrintDoc();
  if (!Prompt(sheets, 1)) return;
  StartPrintDoc();
  run(ManualSecondPassSides(sides, f));
}

bool TPrintJob::BookletPath() {
  // The fold runs down the middle of the sheet, so an odd number of columns cannot make a booklet.
  // Returning false makes Run report the job as cancelled.
  if (FLayout.Columns % 2 == 1) {
    ShowMessageDlg(kBookletNeedsPortrait, mtInformation, mbOK);
    return false;
  }
  const int32_t n = static_cast<int32_t>(FList.size());
  FSequence = BookletEntrySequence(n, FP, FLayout.Columns, FSettings.BookletSize);
  // The sequence is padded to whole sheets; places without a page become empty cells.
  for (int32_t& entry : FSequence)
    if (entry >= n) entry = kEmptyEntry;
  // Progress starts again with a larger total, as the empty cells are counted too.
  FHost.StartProgress(static_cast<int64_t>(FSettings.Copies) * static_cast<int64_t>(FSequence.size()), "Printing...");
  const int32_t sides = static_cast<int32_t>(FSequence.size()) / FP;
  const auto printSide = [this](int32_t side) {
    for (int32_t e = side * FP; e < side * FP + FP; ++e) PrintSheetEntry(FSequence[static_cast<size_t>(e)]);
  };
  if (FSettings.Profile.Duplex && FSettings.TwoSided) {
    StartPrintDoc();
    for (int32_t copy = 0; copy < FSettings.Copies; ++copy)
      for (size_t j = 0; j < FSequence.size(); ++j) {
        PrintSheetEntry(FSequence[j]);
        // Set after each entry, so when a side's last cell ends it, the value comes from that
        // side's earlier cells. Sides 0, 2, 4 get cut lines and their backs do not, which marks
        // each sheet once.
        FCutLinesDue = (static_cast<int32_t>(j) / FP) % 2 == 0;
      }
    return true;
  }
  if (n == 1) {
    StartPrintDoc();
    for (int32_t copy = 0; copy < FSettings.Copies; ++copy) {
      // Skips the first cell: with two a side the lone page lands in the right half and completes
      // the side.
      ++FSheetCounter;
      PrintSheetEntry(0);
    }
    return true;
  }
  const uint8_t f = FSettings.Profile.TrayFlags & 3;
  const int32_t sheets = static_cast<int32_t>(FSequence.size()) / (2 * FP) * FSettings.CopiesTyped;
  if (!Prompt(sheets, 0)) return true;
  StartPrintDoc();
  for (int32_t copy = 0; copy < FSettings.Copies; ++copy) {
    // The tray flags choose which sides go first and in what order. With 8 sides: 0 gives 6 4 2 0,
    // 1 gives 0 2 4 6, 2 gives 1 3 5 7, and 3 gives 7 5 3 1.
    if (f == 0 || f == 3) {
      for (int32_t s = sides - 1; s >= 0; --s)
        if ((s % 2 == 1) == (f == 3)) printSide(s);
    } else {
      for (int32_t s = 0; s < sides; ++s)
        if ((s % 2 == 1) == (f == 2)) printSide(s);
    }
  }
  EndPrintDoc();
  if (!Prompt(sheets, 1)) return true;
  StartPrintDoc();
  for (int32_t copy = 0; copy < FSettings.Copies; ++copy)
    for (int32_t s = sides - 1; s >= 0; --s)
      if ((s % 2 == 1) == (f <= 1)) {
        // Raised before each side because EndSheetSide lowers it. Only this pass does so, so each
        // sheet is marked on one side.
        FCutLinesDue = true;
        printSide(s);
      }
  return true;
}

int32_t TPrintJob::PaintZoom() const {
  // The painter draws at the document's resolution and a zoom; the zoom nearest the device's
  // resolution keeps the glyphs sharp and the placement's scale takes the rest.
  const double dpi = std::max(1, FDevice.Resolution());
  return std::max(1, static_cast<int32_t>(std::lround(dpi * 100.0 / std::max(1, FDoc.Metrics.Resolution))));
}

TPrintOutcome TPrintJob::Run(const std::vector<int32_t>& pageList) {
  const TPrintViewLink printView(FDoc, PaintZoom());
  FList = pageList;
  FSheetCounter = 0;
  if (!CheckPrintMargins()) return TPrintOutcome::Cancelled;
  if (FList.empty()) return TPrintOutcome::Printed;
  // The check has left the device on some page's paper. Forgetting it makes the first page printed
  // set up paper and duplex afresh.
  FPaper.reset();
  FHost.StartProgress(static_cast<int64_t>(FSettings.Copies) * static_cast<int64_t>(FList.size()), "Printing...");
  const bool duplex = FSettings.TwoSided && FSettings.Profile.Duplex != 0;
  TPrintOutcome outcome = TPrintOutcome::Printed;
  try {
    // The order of the tests matters. A printer that duplexes takes the plain path unless it is a
    // booklet, and a booklet reaches BookletPath only with TwoSided set.
    if (duplex && !FSettings.Booklet) {
      PlainPath(true);
    } else if (!FSettings.TwoSided) {
      PlainPath(false);
    } else if (!FSettings.Booklet && FP == 1) {
      ManualPath();
    } else if (!FSettings.Booklet) {
      ManualSidesPath();
    } else if (!BookletPath()) {
      outcome = TPrintOutcome::Cancelled;
    }
    EndPrintDoc();
  } catch (const TFailed&) {
    // Both flags are lowered so that the destructor does not abort the document a second time.
    FSideOpen = false;
    if (FDocumentOpen) FDevice.AbortDocument();
    FDocumentOpen = false;
    FHost.EndProgress();
    ShowErrorMsg(kCannotInitializePrinter);
    return TPrintOutcome::Failed;
  }
  FHost.EndProgress();
  return outcome;
}

// ---- the command

int32_t CaretPageIndex(const TDoc& doc) {
  const TPar* par = doc.ParAt(doc.Edit.Caret.Par);
  // Without valid lines the caret's page is unknown and the first page stands in for it; the same
  // holds for each lookup below that finds nothing.
  if (!par || !(par->Flags & pfLinesValid)) return 0;
  const int32_t line = par->FindLine(doc.Edit.Caret.Char, 0, false);
  if (line < 0 || line >= static_cast<int32_t>(par->Lines.size())) return 0;
  const TBox* box = par->Lines[static_cast<size_t>(line)]->Box;
  return box && box->Page ? box->Page->Index : 0;
}

namespace {

// Pages print as the page layout shows them, whatever view the document is in: a draft view has
// neither headers nor the page's own line widths, and with white space hidden the pages on
// screen lose their headers and footers. The view comes back at the end of the run.
class TPageLayoutForPrinting {
public:
  explicit TPageLayoutForPrinting(TDoc& doc)
      : FDoc(doc), FSavedMode(doc.ViewMode()), FSavedHidden(Options().View.HideWhiteSpace) {
    if (FSavedMode != vmPageLayout || FSavedHidden) Switch(vmPageLayout, false);
  }
  ~TPageLayoutForPrinting() {
    if (FSavedMode != vmPageLayout || FSavedHidden) Switch(FSavedMode, FSavedHidden);
  }
  TPageLayoutForPrinting(const TPageLayoutForPrinting&) = delete;
  TPageLayoutForPrinting& operator=(const TPageLayoutForPrinting&) = delete;

private:
  void Switch(int32_t mode, bool hideWhiteSpace) {
    // The option and the mode must be in place before the paragraphs are reformatted, as the line
    // widths and pages are worked out anew from them.
    Options().View.HideWhiteSpace = hideWhiteSpace;
    FDoc.StoreViewMode(mode);
    FDoc.ReformatAllParagraphs();
    FDoc.InvalidatePages();
    FDoc.PaginateRest();
  }
  TDoc& FDoc;
  int32_t FSavedMode;
  bool FSavedHidden;
};

}  // namespace

TPrintOutcome PrintDocument(TDoc& doc, IPrintUi& ui) {
  const TOptions& options = Options();
  // Held in an optional so that the view can be restored before the UI is told that printing is
  // over; the early returns restore it through the destructor.
  std::optional<TPageLayoutForPrinting> pageLayout(std::in_place, doc);
  if (options.General.UpdFlds) UpdateFieldsForPreview(doc);
  // Updated fields can move page breaks, so the pages are completed first and the pagination
  // fields refreshed from them.
  doc.PaginateRest();
  RefreshPaginationFields(doc);
  const int32_t envelopes = CountEnvelopePages(doc);

  TPrintJobSettings settings;
  settings.Collate = options.Print.Collate;
  settings.TwoSided = options.Print.TwoSided;
  settings.BookletSize = options.Print.BookletSize;
  settings.CutLines = options.Print.CutGrid;
  std::unique_ptr<IPrintDevice> device;
  if (!ui.RunPrintDialog(doc, settings, device)) return TPrintOutcome::Cancelled;
  if (!device) {
    ShowErrorMsg(kCannotInitializePrinter);
    return TPrintOutcome::Failed;
  }

  // The selection prints from a scratch copy; the document itself records when it was printed.
  std::unique_ptr<TVavuroRuze> scratch;
  TDoc* printed = &doc;
  if (settings.RangeKind == TPrintRange::Selection) {
    scratch = std::make_unique<TVavuroRuze>(&doc);
    scratch->AddSelection(doc);
    printed = &scratch->Document();
    printed->PaginateRest();
    if (options.General.UpdFlds) UpdateFieldsForPreview(*printed);
    RefreshPaginationFields(*printed);
  } else {
    // Set before the fields are updated, so an update that reads the property finds this run's
    // time.
    doc.Properties.Printed = Now();
    if (options.General.UpdFlds) UpdateFieldsForPreview(doc);
    doc.PaginateRest();
    RefreshPaginationFields(doc);
  }

  std::vector<TPagePair> pairs;
  const int32_t pageCount = printed->PageCount();
  if (settings.RangeKind != TPrintRange::Selection)
    ParsePageRanges(settings.RangeKind, settings.PageListText, pageCount, envelopes,
                    std::clamp(CaretPageIndex(doc), 0, std::max(0, pageCount - 1)), pairs);
  const std::vector<int32_t> list =
      BuildPageList(pairs, settings.OddEven, settings.Reverse, pageCount, scratch ? 0 : envelopes);

  ui.SetPrinting(doc, true);
  TPrintOutcome outcome = TPrintOutcome::Failed;
  try {
    // The job refers to the device and the printed document, so it lives in this block and is gone
    // before device.reset() below.
    TPrintJob job(*printed, *device, settings, ui);
    outcome = job.Run(list);
  } catch (...) {
    pageLayout.reset();
    ui.SetPrinting(doc, false);
    throw;
  }
  device.reset();
  pageLayout.reset();
  ui.SetPrinting(doc, false);
  // Only a job that got past the margin check and the booklet check asks about the envelopes.
  if (outcome == TPrintOutcome::Printed && envelopes > 0 && !scratch &&
      AskOptional(OptionalMessageText(18), mtConfirmation, 18, mbYesNo) == mrYes)
    ui.PrintAttachedEnvelopes(doc);
  return outcome;
}
