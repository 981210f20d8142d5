#pragma once
// The record the "Page Settings" dialog edits and its rules: the paper size from the list of
// predefined pages, turning the page, the largest margins the page allows, OK's margin check, the
// run's page-settings clipboard and last tab page, the "Apply to" list, and the question about
// sections joined by continuous breaks.
#include <optional>
#include <string>

#include "document/Doc.h"
#include "document/Positions.h"
#include "document/Section.h"
#include "document/paint/PrinterMargins.h"

class TPageSettingsModel {
public:
  explicit TPageSettingsModel(const TPageParams& page) : Page(page) {}

  TPageParams Page;

  // The paper list's entry for the page's size: 0 to 34, or kCustomPage when none matches.
  int PaperIndex() const;
  // A listed entry sets the size, turned for a landscape page; the custom entry changes nothing.
  void ChoosePaper(int index);
  // Turning the page swaps width and height when they stand the other way round (a square page
  // never swaps).
  void ChooseOrientation(bool landscape);
  // The largest top or bottom margin or distance, and the largest left or right margin, in twips.
  int32_t MaxVerticalMargin() const { return Page.Height - kMarginRoom; }
  int32_t MaxHorizontalMargin() const { return Page.Width - kMarginRoom; }
  // Why OK cannot take the margins (the left and right ones first); empty when they fit.
  std::string MarginsProblem() const;

  // OK's printer check against the default printer's minimum margins (zeros: no printer, no
  // check): a margin below its minimum, or, when some page has a header or a footer, the header
  // distance below the top minimum or the footer distance below the bottom one.
  bool OutsidePrintableArea(const TUnprintableMargins& minimum, bool headersOrFooters) const;
  // "Yes" to the printer question: each margin (and with headers or footers both distances)
  // raised to at least its minimum.
  void RaiseToPrintableArea(const TUnprintableMargins& minimum, bool headersOrFooters);

  // The page-settings clipboard of the run.
  void Copy() const;
  static bool CanPaste();
  void Paste();
  // The tab page shown last in this run.
  static int& LastPage();

  static constexpr int32_t kMarginRoom = 180;  // twips the text keeps at least between the margins
};

// The "Apply to" list: opened from a single section only "This section", fixed; otherwise the
// document's choices with the default selected ("Selected text" as default becomes "Whole
// document"; a default not offered selects the first item).
struct TPageApplyToList {
  TApplyToChoices Choices;
  int32_t Selected = 0;  // index into Choices
  bool Enabled = true;
};
TPageApplyToList PageApplyToList(const TDoc& doc, bool singleSection);

// Whether any page of the document (paginated to its end first) shows a header or a footer.
bool AnyPageHasHeaderOrFooter(TDoc& doc);

// For "This section" and "Selected sections": the chosen sections (the caret's, or those from the
// selection's first range's start to its end) widened over continuous breaks. When the widened
// range is larger the user is asked: returns it; nullopt when there is nothing to ask.
std::optional<TDocRange> ContinuousSectionsRange(const TDoc& doc, int32_t applyTo);
