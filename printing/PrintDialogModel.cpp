/*
 * Holds the state of the print dialog and the rules that tie its choices together, apart from any
 * controls. The constructor fills it from the saved options, the Clicked, Chosen and Edited
 * methods change it, and Store turns it into job settings and writes back the options worth
 * keeping. Booklet forces two-sided printing and limits the pages per sheet, and several pages per
 * sheet force Collate; the values pushed aside are kept so that they can return.
 */
#include "printing/PrintDialogModel.h"

#include <algorithm>

#include "core/Options.h"
#include "core/PredefinedPages.h"
#include "platform/PrintDevice.h"

const char* const kTwoSidedPaperQuestion =
    "Quillora has detected potential problems regarding the page size specified for this document. In order to print "
    "documents properly in two-sided mode, Quillora needs to know the size of the paper sheets actually loaded in "
    "your printer tray.\r\rIf the format of the paper sheets in your printer tray and the document page size match, "
    "please click \"Ignore\".\r\rIf the format of the paper sheets in your printer tray and the document page size do "
    "not match, please click \"No\" to specify the size of the paper sheets actually loaded in your printer tray.";
const char* const kTwoSidedProfileMissing =
    "The Two-Sided Printing options are printer-dependent. These have not been defined for \"%s\" yet.\rPlease click "
    "on OK to specify adequate settings for your printer.\rQuillora will memorize them once and for all.";

namespace {

// The most copies one run makes: a slip of the keyboard must not start a week of printing.
constexpr int32_t kMostCopies = 9999;

// The same indexes that PagesPerSheetItems lists for a booklet. The two must agree, or
// BookletClicked could select an entry the box does not offer.
bool BookletAllows(int32_t pagesPerSheetIndex) {
  return pagesPerSheetIndex == 1 || pagesPerSheetIndex == 2 || pagesPerSheetIndex == 4 || pagesPerSheetIndex == 5;
}

}  // namespace

TPrintDialogModel::TPrintDialogModel(int32_t pageCount, int32_t envelopePages, int32_t currentPage, bool hasSelection,
                                     const TPrintOptions& options, std::vector<std::string> printers)
    : Printers(std::move(printers)),
      FPageCount(pageCount),
      FEnvelopePages(envelopePages),
      FCurrentPage(currentPage),
      FHasSelection(hasSelection),
      FProfiles(options.PrnDuplexInfoEx) {
  Printers.push_back(kPrintToFileName);
  TwoSided = options.TwoSided;
  // The inverse of BookletSizeText: 16 gives item (16 - 4) / 4 = 3, which reads "16" again. Sizes
  // between steps round down, so 18 also gives item 3, and the clamp keeps numbered sizes within 4
  // to 64.
  BookletSizeIndex =
      options.BookletSize == kWholeBooklet ? kBookletSizeItems - 1 : std::clamp((options.BookletSize - 4) / 4, 0, 15);
  CutLines = options.CutGrid;
  Collate = options.Collate;
  FCollateBeforePagesPerSheet = Collate;
  // The options as they stood when the dialog opened; Store writes these back where a booklet or
  // several pages per sheet has overridden the box.
  FOptionTwoSided = options.TwoSided;
  FOptionCollate = options.Collate;
}

std::string TPrintDialogModel::AllPagesCaption() const {
  return "&All pages (" + std::to_string(FPageCount - FEnvelopePages) + ")";
}

std::string TPrintDialogModel::CurrentPageCaption() const {
  return "Curr&ent page (" + std::to_string(FCurrentPage + 1) + ")";
}

bool TPrintDialogModel::CollateEnabled() const {
  // Collate is the user's to set only with one page per sheet and more than one page besides the
  // envelopes.
  return PagesPerSheetIndex == 0 && FPageCount - FEnvelopePages > 1;
}

std::string TPrintDialogModel::PagesPerSheetLabel() const {
  return TwoSided ? "Pages per s&heet side:" : "Pages per s&heet:";
}

std::vector<int32_t> TPrintDialogModel::PagesPerSheetItems() const {
  if (Booklet) return {1, 2, 4, 5};
  return {0, 1, 2, 3, 4, 5};
}

std::string TPrintDialogModel::PagesPerSheetText(int32_t index) {
  const int32_t count = PagesPerSheet(index);
  return std::to_string(count) + (count == 1 ? " page" : " pages");
}

std::string TPrintDialogModel::BookletSizeText(int32_t item) {
  return item >= kBookletSizeItems - 1 ? std::string("Max") : std::to_string(item * 4 + 4);
}

bool TPrintDialogModel::PrintsToFile() const { return PrinterName() == kPrintToFileName; }

void TPrintDialogModel::BookletClicked(bool checked) {
  // A repeated call with the same state must stop here, or the forced values would be saved over
  // the user's own.
  if (checked == Booklet) return;
  Booklet = checked;
  if (checked) {
    FPagesPerSheetBeforeBooklet = PagesPerSheetIndex;
    FTwoSidedBeforeBooklet = TwoSided;
    TwoSided = true;
    // An index a booklet cannot use falls back to 1. From index 0 with Collate off, this gives
    // index 1 with Collate on; unticking Booklet goes back to index 0, and PagesPerSheetChosen
    // then turns Collate off again.
    PagesPerSheetChosen(BookletAllows(PagesPerSheetIndex) ? PagesPerSheetIndex : 1);
  } else {
    TwoSided = FTwoSidedBeforeBooklet;
    PagesPerSheetChosen(FPagesPerSheetBeforeBooklet);
  }
}

void TPrintDialogModel::PagesPerSheetChosen(int32_t index) {
  const bool wasSingle = PagesPerSheetIndex == 0;
  PagesPerSheetIndex = std::clamp(index, 0, 5);
  if (PagesPerSheetIndex > 0) {
    // The user's own choice is kept from the moment the box is taken over.
    if (wasSingle) FCollateBeforePagesPerSheet = Collate;
    Collate = true;
  } else if (!wasSingle) {
    // Only a move from several pages back to one restores the box; choosing index 0 twice leaves a
    // later click on Collate alone.
    Collate = FCollateBeforePagesPerSheet;
  }
}

void TPrintDialogModel::CollateClicked(bool checked) {
  // Clicks are ignored while the box is disabled, which keeps the forced Collate on.
  if (CollateEnabled()) Collate = checked;
}

void TPrintDialogModel::PageListEdited(const std::string& text) {
  PageListText = text;
  // Typing a list also selects it as the range, so the text is not left unused beside another
  // choice.
  Range = TPrintRange::PageList;
}

TTwoSidedProfile TPrintDialogModel::ProfileOf(const std::string& printer) const {
  // A printer without a stored profile gets a default one, so callers that must tell the two apart
  // use HasProfile.
  return FProfiles.Find(printer).value_or(TTwoSidedProfile{});
}

bool TPrintDialogModel::HasProfile(const std::string& printer) const { return FProfiles.Find(printer).has_value(); }

void TPrintDialogModel::StoreProfile(const std::string& printer, const TTwoSidedProfile& profile) {
  FProfiles.Store(printer, profile);
}

bool TPrintDialogModel::PageRangesValid() const {
  // The parsed pairs are thrown away; only whether the text parses against this document's pages
  // matters here.
  std::vector<TPagePair> pairs;
  return ParsePageRanges(Range, PageListText, FPageCount, FEnvelopePages, FCurrentPage, pairs);
}

bool TPrintDialogModel::PaperQuestionDue(int32_t firstPageWidth, int32_t firstPageHeight) const {
  // Once an actual paper size has been given, or for one-sided printing, there is nothing to ask.
  // Otherwise the question is due when the first page is neither Letter (code 1) nor A4 (code 9).
  if (!TwoSided || ActualPaperSize != 0) return false;
  const int32_t code = GetPaperSizeCode(firstPageWidth, firstPageHeight);
  return code != 1 && code != 9;
}

void TPrintDialogModel::Store(TPrintJobSettings& settings, TPrintOptions& options) const {
  settings.RangeKind = Range;
  settings.PageListText = PageListText;
  settings.OddEven = OddEven;
  settings.Reverse = Reverse;
  settings.TwoSided = TwoSided;
  settings.Profile = ProfileOf(PrinterName());
  settings.Booklet = Booklet;
  // Item 3 becomes 3 * 4 + 4 = 16 pages, and the last item, "Max", becomes kWholeBooklet.
  settings.BookletSize = BookletSizeIndex >= kBookletSizeItems - 1 ? kWholeBooklet : BookletSizeIndex * 4 + 4;
  settings.CutLines = CutLines;
  // Seven characters at most are read, and the result is held between 1 and kMostCopies.
  settings.CopiesTyped = std::clamp(ReadPrintInteger(CopiesText.substr(0, 7), 1), 1, kMostCopies);
  settings.Copies = settings.CopiesTyped;
  settings.Collate = Collate;
  settings.PagesPerSheetIndex = static_cast<uint8_t>(PagesPerSheetIndex);
  settings.ActualPaperSize = ActualPaperSize;

  // A booklet run leaves the two-sided choice as it was; the Collate box taken over by several
  // pages a side leaves the user's.
  options.TwoSided = Booklet ? FOptionTwoSided : TwoSided;
  options.Collate = PagesPerSheetIndex > 0 ? FOptionCollate : Collate;
  // The whole set of profiles goes back, including those StoreProfile added for printers other
  // than the selected one.
  options.PrnDuplexInfoEx = FProfiles.ToOption();
  options.BookletSize = settings.BookletSize;
  options.CutGrid = CutLines;
}
