#pragma once
// The print dialog's rules, kept apart from its form: the printers, the range and its captions,
// odd and even pages, reverse order, two-sided printing, booklets and the pages per sheet they
// allow, cut lines, copies and the Collate box (checked and locked while several pages share a
// side), the actual paper size; what OK checks, and what it stores.
#include <cstdint>
#include <string>
#include <vector>

#include "printing/PrintSettings.h"
#include "printing/TwoSidedProfile.h"

struct TPrintOptions;

// Booklet sizes: "4", "8", ..., "64", "Max".
inline constexpr int32_t kBookletSizeItems = 17;
inline constexpr const char* kPageRangeInvalid = "Page range is invalid.";
extern const char* const kTwoSidedPaperQuestion;  // optional message 8
extern const char* const kTwoSidedProfileMissing;  // with the printer's name

class TPrintDialogModel {
public:
  // pageCount counts every page, envelopePages those at the end; currentPage is 0-based.
  TPrintDialogModel(int32_t pageCount, int32_t envelopePages, int32_t currentPage, bool hasSelection,
                    const TPrintOptions& options, std::vector<std::string> printers);

  // ---- what the controls show

  std::vector<std::string> Printers;  // the printer queues, then "Print to file (PDF)"
  int32_t PrinterIndex = 0;
  TPrintRange Range = TPrintRange::All;
  std::string PageListText;
  uint8_t OddEven = 0;
  bool Reverse = false;
  bool TwoSided = false;
  bool Booklet = false;
  int32_t BookletSizeIndex = kBookletSizeItems - 1;
  bool CutLines = true;
  std::string CopiesText = "1";
  bool Collate = true;
  int32_t PagesPerSheetIndex = 0;  // 0..5
  int32_t ActualPaperSize = 0;     // 0 the document's, k predefined page k - 1

  std::string AllPagesCaption() const;
  std::string CurrentPageCaption() const;
  bool CurrentPageEnabled() const { return FCurrentPage < FPageCount - FEnvelopePages; }
  bool SelectionEnabled() const { return FHasSelection; }
  bool TwoSidedEnabled() const { return !Booklet; }
  bool BookletControlsEnabled() const { return Booklet; }
  bool CollateEnabled() const;
  std::string PagesPerSheetLabel() const;
  // The pages-per-sheet indexes the list offers (booklets: 2, 4, 8 and 16 pages).
  std::vector<int32_t> PagesPerSheetItems() const;
  static std::string PagesPerSheetText(int32_t index);
  static std::string BookletSizeText(int32_t item);
  const std::string& PrinterName() const { return Printers.at(static_cast<size_t>(PrinterIndex)); }
  bool PrintsToFile() const;

  // ---- what the user does

  void BookletClicked(bool checked);
  void PagesPerSheetChosen(int32_t index);
  void CollateClicked(bool checked);
  // Typing into the page list chooses the typed list.
  void PageListEdited(const std::string& text);

  // ---- OK

  // The printer's two-sided profile as the list holds it (for the wizard: "000" when none).
  TTwoSidedProfile ProfileOf(const std::string& printer) const;
  bool HasProfile(const std::string& printer) const;
  void StoreProfile(const std::string& printer, const TTwoSidedProfile& profile);
  // The typed list is valid for the document.
  bool PageRangesValid() const;
  // Two-sided printing of a document whose first page is not Letter or A4 with the document's
  // size as paper: the paper size question is due (firstPageWidth/Height: the first section's).
  bool PaperQuestionDue(int32_t firstPageWidth, int32_t firstPageHeight) const;
  // The choices into the run's settings, and those that outlive the run into the options.
  void Store(TPrintJobSettings& settings, TPrintOptions& options) const;

  const TTwoSidedProfileList& Profiles() const { return FProfiles; }

private:
  int32_t FPageCount;
  int32_t FEnvelopePages;
  int32_t FCurrentPage;
  bool FHasSelection;
  TTwoSidedProfileList FProfiles;
  // Remembered while booklets are checked, and while several pages share a side.
  bool FTwoSidedBeforeBooklet = false;
  int32_t FPagesPerSheetBeforeBooklet = 0;
  bool FCollateBeforePagesPerSheet = true;
  bool FOptionTwoSided = false;
  bool FOptionCollate = true;
};
