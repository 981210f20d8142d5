/*
 * Applies the page-size and margin rules to one TPageParams record, and answers the document
 * questions that the dialog asks around it. The model's methods work on Page in place, while the
 * copied settings and the last tab live in function statics shared by every model. The free
 * functions read the document: one builds the list of targets, one looks for headers and footers,
 * and one widens the chosen sections.
 */
#include "dialogs/PageSettingsModel.h"

#include <algorithm>
#include <utility>

#include "core/PredefinedPages.h"
#include "document/layout/Boxes.h"

namespace {

// Empty until the first Copy; being a static, it outlives the model that filled it.
std::optional<TPageParams>& PageClipboard() {
  static std::optional<TPageParams> clipboard;
  return clipboard;
}

}  // namespace

int TPageSettingsModel::PaperIndex() const { return FindPredefinedPage(Page.Width, Page.Height); }

void TPageSettingsModel::ChoosePaper(int index) {
  if (index < 0 || index >= kCustomPage) return;
  const TPredefinedPageInfo& paper = PredefinedPages[static_cast<size_t>(index)];
  Page.Width = paper.Width;
  Page.Height = paper.Height;
  // The listed size is swapped whenever the page is landscape, so the orientation must be set
  // before this call or changed through ChooseOrientation.
  if (Page.Landscape) std::swap(Page.Width, Page.Height);
}

void TPageSettingsModel::ChooseOrientation(bool landscape) {
  if ((Page.Landscape != 0) == landscape) return;
  // The sides are swapped only if they contradict the new orientation: 12240 x 15840 turned to
  // landscape becomes 15840 x 12240, while a page already wider than high changes its flag alone.
  if (landscape ? Page.Width < Page.Height : Page.Height < Page.Width) std::swap(Page.Width, Page.Height);
  Page.Landscape = landscape ? 1 : 0;
}

std::string TPageSettingsModel::MarginsProblem() const {
  // Exactly kMarginRoom left over still passes: on a width of 12240, margins of 6000 and 6060
  // leave 180 and fit, 6000 and 6061 do not.
  if (Page.Width < Page.Left + Page.Right + kMarginRoom) return "The left/right margins are too large for the page width.";
  if (Page.Height < Page.Top + Page.Bottom + kMarginRoom) return "The top/bottom margins are too large for the page height.";
  return {};
}

bool TPageSettingsModel::OutsidePrintableArea(const TUnprintableMargins& minimum, bool headersOrFooters) const {
  if (Page.Left < minimum.Left || Page.Top < minimum.Top || Page.Right < minimum.Right || Page.Bottom < minimum.Bottom)
    return true;
  return headersOrFooters && (Page.HeaderDistance < minimum.Top || Page.FooterDistance < minimum.Bottom);
}

// Values only grow, so afterwards OutsidePrintableArea returns false for the same arguments.
void TPageSettingsModel::RaiseToPrintableArea(const TUnprintableMargins& minimum, bool headersOrFooters) {
  Page.Left = std::max(Page.Left, minimum.Left);
  Page.Top = std::max(Page.Top, minimum.Top);
  Page.Right = std::max(Page.Right, minimum.Right);
  Page.Bottom = std::max(Page.Bottom, minimum.Bottom);
  if (!headersOrFooters) return;
  Page.HeaderDistance = std::max(Page.HeaderDistance, minimum.Top);
  Page.FooterDistance = std::max(Page.FooterDistance, minimum.Bottom);
}

void TPageSettingsModel::Copy() const { PageClipboard() = Page; }

bool TPageSettingsModel::CanPaste() { return PageClipboard().has_value(); }

void TPageSettingsModel::Paste() {
  if (PageClipboard()) Page = *PageClipboard();
}

int& TPageSettingsModel::LastPage() {
  static int page = 0;
  return page;
}

TPageApplyToList PageApplyToList(const TDoc& doc, bool singleSection) {
  TPageApplyToList list;
  int32_t code = atThisSection;
  if (singleSection) {
    list.Choices.emplace_back("This section", atThisSection);
    list.Enabled = false;
  } else {
    code = 255;
    doc.GetApplyToChoices(0, list.Choices, code);
    if (code == atSelectedText) code = atWholeDocument;
  }
  list.Selected = 0;
  for (size_t k = 0; k < list.Choices.size(); ++k)
    if (list.Choices[k].second == code) list.Selected = static_cast<int32_t>(k);
  return list;
}

bool AnyPageHasHeaderOrFooter(TDoc& doc) {
  // Pagination has to finish before PageCount is read, or a header that first appears on a late
  // page would be missed.
  doc.PaginateRest();
  for (int32_t index = 0; index < doc.PageCount(); ++index) {
    const TPage* page = doc.PageAt(index);
    if (page && (page->HeaderContainer || page->FooterContainer)) return true;
  }
  return false;
}

std::optional<TDocRange> ContinuousSectionsRange(const TDoc& doc, int32_t applyTo) {
  if (applyTo != atThisSection && applyTo != atSelectedSections) return std::nullopt;
  int32_t from = doc.Edit.Caret.Par, to = doc.Edit.Caret.Par;
  // Without a selection the caret's section is used, as for "This section".
  if (applyTo == atSelectedSections && doc.Edit.HasSelection()) {
    const TDocRange* first = doc.Edit.Selection.GetRange(0);
    from = first->Start.Par;
    to = first->End.Par;
  }
  const TSection* start = doc.SectionOfPar(from);
  const TSection* end = doc.SectionOfPar(to);
  if (!start || !end) return std::nullopt;
  TDocRange chosen;
  MakeDocRange(start->FirstPar, 0, end->LastPar, 0, chosen);
  TDocRange widened;
  doc.ExtendRangeToSections(chosen, widened);
  // Only paragraph numbers are compared, since both ends of the chosen range were made with offset
  // 0. Equal ends mean that widening added no section.
  if (widened.Start.Par == chosen.Start.Par && widened.End.Par == chosen.End.Par) return std::nullopt;
  return widened;
}
