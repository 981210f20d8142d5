/*
 * Chooses the sheet for an envelope page, places the page on it and runs the envelope job. Both
 * ways of printing meet in PrintEnvelopePages: new envelopes are first laid out in a scratch
 * document, while selected ones come as the page numbers that SelectedEnvelopePages finds. Page
 * numbers count from 0. The dialog model supplies copies and Collate; feed method and face come
 * from the saved options.
 */
#include "printing/EnvelopePrinting.h"

#include <algorithm>
#include <memory>

#include "core/Options.h"
#include "core/PredefinedPages.h"
#include "document/Doc.h"
#include "document/Line.h"
#include "document/layout/Boxes.h"
#include "editing/Envelopes.h"

bool EnvelopeFeedLandscape(int32_t feedMethod) { return feedMethod >= 3; }

std::string EnvelopeFormName(int32_t w, int32_t h) {
  return "_qul_" + std::to_string(w) + " x " + std::to_string(h);
}

TEnvelopePaper ChooseEnvelopePaper(int32_t pageWidth, int32_t pageHeight, int32_t feedMethod,
                                   const std::vector<TPaperSize>& printerPapers) {
  const int32_t shortSide = std::min(pageWidth, pageHeight), longSide = std::max(pageWidth, pageHeight);
  // Sizes are matched in tenths of a millimetre, but entry i here stays entry i of printerPapers,
  // so the loop below can return the printer's exact twips instead of a rounded size converted
  // back.
  std::vector<TPaperSize> tenths;
  for (const TPaperSize& paper : printerPapers) tenths.push_back({TwipsToTenthMm(paper.Width), TwipsToTenthMm(paper.Height)});
  const TChosenPaper chosen = ChoosePrinterPaper(TwipsToTenthMm(shortSide), TwipsToTenthMm(longSide), tenths);
  // The paper in twips: the printer's own entry, or the envelope's size when none holds it.
  int32_t paperShort = shortSide, paperLong = longSide;
  if (!chosen.NoneFits)
    for (size_t i = 0; i < tenths.size(); ++i)
      if (tenths[i].Width == chosen.Width && tenths[i].Height == chosen.Length) {
        paperShort = std::min(printerPapers[i].Width, printerPapers[i].Height);
        paperLong = std::max(printerPapers[i].Width, printerPapers[i].Height);
        break;
      }
  TEnvelopePaper result;
  const bool landscape = EnvelopeFeedLandscape(feedMethod);
  result.Paper = {landscape ? paperLong : paperShort, landscape ? paperShort : paperLong, landscape};
  const int32_t code = GetPaperSizeCode(paperShort, paperLong);
  // Codes 1 and 9 are Letter and A4, which need no form. Tenths times 100 are thousandths: chosen
  // sides of 1100 and 2200 give "_qul_110000 x 220000".
  if (code != 1 && code != 9) result.FormName = EnvelopeFormName(chosen.Width * 100, chosen.Length * 100);
  return result;
}

// Methods 3 and 5 mirror each other by face. With physH 5100 and pageH 2500, method 3 gives Y 2600
// face up and 0 face down, and method 5 the reverse.
TEnvelopeOffset EnvelopePagePosition(int32_t feedMethod, bool faceUp, int32_t physW, int32_t physH, int32_t pageW,
                                     int32_t pageH) {
  switch (feedMethod) {
    case 1:
      return {(physW - pageW) / 2, 0};
    case 2:
      return {physW - pageW, 0};
    case 3:
      return {0, faceUp ? physH - pageH : 0};
    case 4:
      return {0, (physH - pageH) / 2};
    case 5:
      return {0, faceUp ? 0 : physH - pageH};
    default:
      return {0, 0};
  }
}

TEnvelopePrintDialogModel::TEnvelopePrintDialogModel(std::vector<std::string> printers) : Printers(std::move(printers)) {
  // The file entry goes in before the search, so it can be the remembered choice too, and the list
  // is never empty: index 0 is valid even with no printers or when the remembered one is gone.
  Printers.push_back(kPrintToFileName);
  const auto last = std::find(Printers.begin(), Printers.end(), LastPrinter());
  PrinterIndex = last != Printers.end() ? static_cast<int32_t>(last - Printers.begin()) : 0;
}

bool TEnvelopePrintDialogModel::PrintsToFile() const { return PrinterName() == kPrintToFileName; }

TEnvelopePrintRun TEnvelopePrintDialogModel::Store() const {
  LastPrinter() = PrinterName();
  TEnvelopePrintRun run;
  // Only the first seven characters are read; a number of 0 becomes 1 and 12000 becomes 9999.
  run.Copies = std::clamp(ReadPrintInteger(CopiesText.substr(0, 7), 1), 1, 9999);
  run.Collate = Collate;
  return run;
}

// One string for the whole process, handed out by reference: Store writes through it, and the next
// model built starts from it.
std::string& TEnvelopePrintDialogModel::LastPrinter() {
  static std::string printer;
  return printer;
}

TPrintOutcome PrintEnvelopePages(TDoc& doc, int32_t first, int32_t last, IPrintDevice& device,
                                 const TEnvelopePrintRun& run, IPrintJobHost& host) {
  // The page count is final only after this, and the clamping of last relies on it.
  doc.PaginateRest();
  first = std::max(first, 0);
  last = std::min(last, doc.PageCount() - 1);
  std::vector<int32_t> list;
  // With last below first the list stays empty, as it does when SelectedEnvelopePages found no
  // page and left both at -1.
  for (int32_t page = first; page <= last; ++page) list.push_back(page);
  const TEnvelopeOptions& options = Options().Internal.Envelopes;
  TPrintJobSettings settings;
  settings.EnvelopeFeed = std::clamp(options.FeedMethod, 0, kEnvelopeFeedMethods - 1);
  settings.EnvelopeFaceUp = options.FeedFace;
  settings.Copies = settings.CopiesTyped = std::max(1, run.Copies);
  settings.Collate = run.Collate;
  settings.JobTitle = kEnvelopeJobTitle;
  TPrintJob job(doc, device, settings, host);
  return job.Run(list);
}

TPrintOutcome PrintNewEnvelopes(const std::vector<TEnvelopeAddresses>& envelopes, IPrintDevice& device,
                                const TEnvelopePrintRun& run, IPrintJobHost& host) {
  TDoc scratch(true);
  scratch.InitNew();
  AddEnvelopesToDocument(scratch, envelopes, true);
  // The page count in the call below is read before PrintEnvelopePages does its own pagination, so
  // the pages must exist by now.
  scratch.PaginateRest();
  return PrintEnvelopePages(scratch, 0, scratch.PageCount() - 1, device, run, host);
}

void SelectedEnvelopePages(TDoc& doc, int32_t& first, int32_t& last) {
  doc.PaginateRest();
  // The first page with a line of the paragraph, so a paragraph running over several pages counts
  // for the one it starts on; -1 when no page has it.
  const auto pageOf = [&doc](int32_t par) {
    for (int32_t page = 0; page < doc.PageCount(); ++page) {
      const TPage* box = doc.PageAt(page);
      if (!box) continue;
      for (const TLine* line : box->CollectLines(0))
        if (line->Par == doc.ParAt(par)) return page;
    }
    return -1;
  };
  if (doc.Edit.HasSelection() && doc.Edit.Selection.Count() == 1) {
    const TDocRange& range = *doc.Edit.Selection.GetRange(0);
    first = pageOf(range.Start.Par);
    last = pageOf(range.End.Par);
  } else {
    first = last = pageOf(doc.Edit.Caret.Par);
  }
  // One end not found takes the other's page: -1 and 3 become 3 and 3, while 2 and -1 become 2 and
  // 2.
  if (first < 0) first = last;
  if (last < first) last = first;
}
