/*
 * Lays a header or footer out again on one page, and sets paragraph layouts aside while the same
 * paragraphs are laid out elsewhere. After pagination, a registered service decides what happens
 * to the edited container; without one, it is laid out again on its page. That relayout empties
 * the box, rewrites the page fields, and only then flows the container's range into the box.
 * TKeptParLayouts works separately: Keep saves the layouts, and PutBack or the destructor returns
 * them.
 */
#include "document/layout/HeaderFooterLayout.h"

#include <algorithm>

#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/layout/Boxes.h"
#include "document/layout/FlowLayout.h"
#include "document/layout/PageFields.h"
#include "document/layout/ViewGeometry.h"

namespace {

// The range of a header or footer container, its markers found again first.
TDocRange ContainerRange(TDoc& doc, const TField& container) {
  FieldIndex().RefreshRange(doc, container.Start.Par, container.End.Par);
  return FieldIndex().GetFieldRange(doc, container);
}

const TEditedHeaderFooterPagination* gAfterPagination = nullptr;

}  // namespace

TEditedHeaderFooterPagination::~TEditedHeaderFooterPagination() = default;

void RegisterEditedHeaderFooterPagination(const TEditedHeaderFooterPagination* service) { gAfterPagination = service; }

void EditedHeaderFooterAfterPagination(TDoc& doc) {
  if (!doc.EditedHeaderFooter) return;
  if (gAfterPagination) {
    gAfterPagination->AfterPagination(doc);
    return;
  }
  if (TPage* page = doc.PageAt(doc.EditedHeaderFooterPage)) RelayoutEditedHeaderFooter(*page, doc.EditedHeaderFooter->Start.Par);
}

void ClearEditedHeaderFooterLines(TPage& page) {
  const TDoc* doc = page.Doc();
  if (!doc || !doc->EditedHeaderFooter) return;
  const int32_t par = doc->EditedHeaderFooter->Start.Par;
  if (page.HeaderBox && page.HeaderPar == par) page.HeaderBox->FreeChildren();
  if (page.FooterBox && page.FooterPar == par) page.FooterBox->FreeChildren();
}

bool RelayoutEditedHeaderFooter(TPage& page, int32_t par) {
  if (!page.Doc()) return false;
  TDoc& doc = *page.Doc();
  const bool header = page.HeaderBox && page.HeaderContainer && page.HeaderPar == par;
  // The header is matched first, so the footer is considered only when the header does not start
  // at this paragraph.
  const bool footer = !header && page.FooterBox && page.FooterContainer && page.FooterPar == par;
  if (!header && !footer) return false;
  TBox* box = header ? page.HeaderBox : page.FooterBox;
  const TField& container = header ? *page.HeaderContainer : *page.FooterContainer;
  box->FreeChildren();
  UpdatePageFields(doc, ContainerRange(doc, container), page.Index);
  // The page number written may have moved the container's end.
  TDocRange range = FieldIndex().GetFieldRange(doc, container);
  LayoutBox(box, range);
  if (header)
    box->StackTop();
  else
    box->StackBottom();
  return true;
}

TKeptParLayouts::TKeptParLayouts() = default;

TKeptParLayouts::~TKeptParLayouts() { Restore(); }

void TKeptParLayouts::Keep(TDoc& doc, int32_t first, int32_t last) {
  PutBack();
  first = std::max(first, 0);
  last = std::min(last, doc.ParCount() - 1);
  if (first > last) return;
  // Set before the loop, so that if saving fails partway the destructor still puts back the
  // layouts already stored.
  FDoc = &doc;
  FFirst = first;
  for (int32_t i = first; i <= last; ++i) {
    auto layout = std::make_unique<TParLayout>();
    SaveParLayout(*doc.ParAt(i), *layout);
    FLayouts.push_back(std::move(layout));
  }
}

std::pair<int32_t, int32_t> TKeptParLayouts::RestoreLayouts() noexcept {
  if (!FDoc) return {-1, -1};
  TDoc& doc = *FDoc;
  // Cleared first, so a second call, such as the destructor's after PutBack, returns at once.
  FDoc = nullptr;
  const int32_t count = static_cast<int32_t>(FLayouts.size());
  for (int32_t i = 0; i < count; ++i)
    if (TPar* par = doc.ParAt(FFirst + i)) RestoreParLayout(*par, *FLayouts[static_cast<size_t>(i)]);
  FLayouts.clear();
  return {FFirst, FFirst + count - 1};
}

void TKeptParLayouts::PutBack() {
  TDoc* doc = FDoc;
  const auto [first, last] = RestoreLayouts();
  // With nothing kept, (-1, -1) would pass the range test, so the document pointer, copied before
  // RestoreLayouts clears it, rules that case out. The range test covers a Keep that stored no
  // layout: FFirst 5 with a count of 0 gives (5, 4).
  if (doc && first <= last) FieldIndex().RefreshRange(*doc, first, last);
}

void TKeptParLayouts::Restore() noexcept {
  TDoc* doc = FDoc;
  RestoreLayouts();
  // The flag defers the index refresh, which the noexcept path must not run here.
  if (doc) doc->SetFlag(dfFieldIndexStale, true);
}
