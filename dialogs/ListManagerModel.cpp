/*
 * Works out what a list manager shows for a document: the layout of its tiles, the lists in use
 * with their usage marks, the tile titles and the tile to highlight. Follow collects the lists and
 * compares them with the last snapshot, which is pointers in FShown and copied formatting in
 * FCopies, to tell whether anything changed. ListAt, ItemOf, HighlightFor and TileTitle answer
 * from that snapshot, so Follow has to run after the document changes. Selecting a list's
 * paragraphs and lending a list its indents work on the document itself.
 */
#include "dialogs/ListManagerModel.h"

#include <algorithm>

#include "core/Messages.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ListPreview.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/ListCommands.h"
#include "editing/Selection.h"

namespace {

// Zero means no list and an undefined slot names none, so both are sorted out before the cast to
// unsigned could make a handle of them.
TAutoList* ListOfHandleSlot(const TDoc& doc, int32_t handle) {
  return handle != 0 && IsDefined(handle) ? doc.ListOfHandle(static_cast<uint32_t>(handle)) : nullptr;
}

bool Accepted(const TAutoList& list, int32_t filter) { return filter == lmfAllKinds || list.ListKind() == filter; }

}  // namespace

TListManagerModel::TListManagerModel() = default;
TListManagerModel::~TListManagerModel() = default;

TListManagerLayout TListManagerModel::Arrange(int32_t width, int32_t height, int32_t labelWidth, int32_t filterHeight,
                                              int32_t scrollBarHeight) {
  TListManagerLayout layout;
  layout.Label = TRect{2, 7, 2 + labelWidth, 7 + std::max(filterHeight - 8, 1)};
  const int32_t filterLeft = layout.Label.Right;
  layout.Filter = TRect{filterLeft, 3, std::max(filterLeft, width - 2), 3 + filterHeight};
  const int32_t room = std::max(0, height - (layout.Filter.Bottom + 6));
  layout.Rows = std::max(1, room / kRowHeight);
  // The height left over is shared among the rows. If kRowHeight were 100, a room of 250 would
  // give 2 rows of 125.
  layout.ItemHeight = std::max(1, room / layout.Rows);
  if (width >= kOneColumnBelow) {
    layout.Columns = std::max(1, width / kColumnWidth);
    // A wide panel gives up height for the horizontal scroll bar, so the items are made lower
    // while the number of rows stays.
    layout.ItemHeight = std::max(1, (room - scrollBarHeight - 2) / layout.Rows);
  }
  // Below kOneColumnBelow, Columns still has its initial value from the struct, which must not be
  // 0 for this division.
  layout.ColumnWidth = width / layout.Columns;
  const int32_t boxHeight = layout.Rows * layout.ItemHeight + 4 + (layout.Columns > 1 ? scrollBarHeight : 0);
  layout.ListBox = TRect{0, layout.Filter.Bottom + 2, width, layout.Filter.Bottom + 2 + boxHeight};
  return layout;
}

// Lists come in the order in which paragraphs first use them, followed by those that only a style
// refers to, which keep Usage 0. Usage gets 4 from a paragraph whose style has a list and 2 from
// one whose style has none, so a list used both ways has 6. Style is the first such list style
// met, or -1.
std::vector<TShownList> TListManagerModel::CollectLists(TDoc& doc, int32_t filter) {
  std::vector<TShownList> shown;
  const auto entry = [&shown](const TAutoList* list) -> TShownList* {
    for (TShownList& item : shown)
      if (item.List == list) return &item;
    return nullptr;
  };
  // Each mark is fresh for this pass.
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TPar* par = doc.ParAt(p);
    TAutoList* list = par ? ListOfHandleSlot(doc, par->Format[psList]) : nullptr;
    if (!list || !Accepted(*list, filter)) continue;
    TShownList* item = entry(list);
    // The pointer goes into the vector, and a later emplace_back may move the entries, so it is
    // looked up anew for each paragraph.
    if (!item) item = &shown.emplace_back(TShownList{list, 0, -1});
    const TStyle* style = doc.Styles().At(par->Format[psStyle]);
    if (style && style->HasList()) {
      item->Usage |= 4;
      if (item->Style < 0) item->Style = par->Format[psStyle];
    } else {
      item->Usage |= 2;
    }
  }
  const TStyleList& styles = doc.Styles();
  for (int32_t s = 0; s < styles.Count(); ++s) {
    const TStyle* style = styles.At(s);
    if (!style || !style->HasList()) continue;
    TAutoList* list = ListOfHandleSlot(doc, style->ParFormat[psList]);
    // Lists already found through paragraphs are skipped, which keeps their usage marks.
    if (list && Accepted(*list, filter) && !entry(list)) shown.push_back(TShownList{list, 0, -1});
  }
  return shown;
}

bool TListManagerModel::Follow(TDoc* doc, int32_t filter) {
  std::vector<TShownList> shown;
  if (doc) shown = CollectLists(*doc, filter);
  bool same = doc == FDoc && filter == FFilter && shown.size() == FShown.size();
  // The size check above makes the indexes valid in FShown and FCopies, which run in parallel. The
  // old list pointers are only compared, never followed, as their lists may be gone. The copy
  // reveals a list edited in place, whose pointer has not changed.
  for (size_t i = 0; same && i < shown.size(); ++i)
    same = shown[i].List == FShown[i].List && shown[i].Usage == FShown[i].Usage &&
           shown[i].Style == FShown[i].Style && shown[i].List->SameAs(*FCopies[i], false);
  FDoc = doc;
  FFilter = filter;
  if (same) return false;
  FShown = std::move(shown);
  // The copies are replaced together with FShown, since the next comparison pairs them by index.
  FCopies.clear();
  for (const TShownList& item : FShown) {
    auto& copy = FCopies.emplace_back(std::make_unique<TAutoList>());
    copy->Assign(*item.List);
  }
  return true;
}

TAutoList* TListManagerModel::ListAt(int32_t item) const {
  return item >= 0 && item < Count() ? FShown[static_cast<size_t>(item)].List : nullptr;
}

// Reads the handle through the stored pointers, so once a list is deleted from the document,
// Follow must run before this.
int32_t TListManagerModel::ItemOf(uint32_t handle) const {
  if (handle == 0) return -1;
  for (size_t i = 0; i < FShown.size(); ++i)
    if (FShown[i].List->Handle == handle) return static_cast<int32_t>(i);
  return -1;
}

// The remembered list wins as long as it is shown. Otherwise the list of the current paragraph
// format is taken, and -1 comes back when there is none or the filter hides it.
int32_t TListManagerModel::HighlightFor(TDoc& doc, uint32_t rememberedHandle) const {
  const int32_t remembered = ItemOf(rememberedHandle);
  if (remembered >= 0) return remembered;
  const int32_t current = doc.Edit.CurrentParFormat[psList];
  return current != 0 && IsDefined(current) ? ItemOf(static_cast<uint32_t>(current)) : -1;
}

const char* TListManagerModel::KindName(int32_t kind) {
  return kind >= 0 && kind < kListGalleryKinds ? kListKindNames[kind] : "";
}

// Titles count from 1, and the kind is added only while all kinds are shown together: item 0
// holding an outline list reads "List 1 (outline)".
AnsiString TListManagerModel::TileTitle(int32_t item) const {
  AnsiString title = "List " + std::to_string(item + 1);
  if (FFilter == lmfAllKinds && ListAt(item)) title += std::string(" (") + KindName(ListAt(item)->ListKind()) + ")";
  return title;
}

void TListManagerModel::CollectStyleNames(TDoc& doc, const TAutoList& list, TGenerateListPreviewOptions& options) {
  const TStyleList& styles = doc.Styles();
  for (int32_t s = 0; s < styles.Count(); ++s) {
    const TStyle* style = styles.At(s);
    if (!style || !style->HasList() || static_cast<uint32_t>(style->ParFormat[psList]) != list.Handle) continue;
    // A single-level list or a style without a defined level uses level 0. Other values are
    // clamped, so the index stays within the list's levels.
    const int32_t level = list.IsSingleLevel() || !IsDefined(style->ParFormat[psListLevel])
                              ? 0
                              : std::clamp(style->ParFormat[psListLevel], 0, kListLevels - 1);
    options.AddStyleName(style->DisplayName, level);
  }
}

// Returns false with a message when no paragraph uses the list, and the selection is then left as
// it was.
bool TListManagerModel::SelectListParagraphs(TDoc& doc, const TAutoList& list) {
  std::vector<int32_t> pars;
  if (doc.IsEditingHeaderFooter()) {
    TDocRange edited;
    GetEditedHeaderFooterRange(doc, edited);
    // The query covers the paragraphs of all headers and footers, so only those within the one
    // being edited are kept.
    for (const int32_t p : ListParagraphs(doc, list, lsHeadersFooters))
      if (p >= edited.Start.Par && p <= edited.End.Par) pars.push_back(p);
  } else {
    pars = ListParagraphs(doc, list, lsBeforeHeadersFooters);
  }
  TCompoundFragment selection;
  selection.SetCount(0);
  for (const int32_t p : pars) {
    const TPar* par = doc.ParAt(p);
    if (!par) continue;
    const uint8_t end = par->LastCharCode();
    // A mark that ends a cell or row stays out of the selection: a cell paragraph of 6 characters
    // is selected from 0 to 5.
    const int32_t length = end == ccCellEnd || end == ccRowEnd ? par->CharCount() - 1 : par->CharCount();
    selection.Insert(selection.Count(), TDocRange{{p, 0, 0, 0}, {p, std::max(length, 0), 0, 0}});
  }
  if (selection.Count() == 0) {
    ShowInfoMsg(kNoListParagraphs);
    return false;
  }
  NormalizeFragment(doc, selection);
  doc.Edit.Selection.Assign(selection);
  // Taken after the normalizing, which may change the ranges, so that the caret agrees with the
  // selection just assigned.
  doc.Edit.Caret = selection.FirstRange()->Start;
  UpdateCurrentFormat(doc);
  return true;
}

// For the lifetime of this object the list carries the indents that GetListLevelFormats finds for
// its levels. The list is held by reference and must outlive the loan.
TSharedIndentsLoan::TSharedIndentsLoan(TDoc& doc, TAutoList& list) : FList(list), FSaved(std::make_unique<TAutoList>()) {
  // Saved before the first change, as the destructor restores from this copy.
  FSaved->Assign(list);
  TParFormat formats[kListLevels];
  TCharFormat attrs[kListLevels];
  GetListLevelFormats(doc, list, formats, attrs);
  for (int32_t level = 0; level < list.CountedLevels(); ++level)
    if (IsDefined(formats[level][psFirstIndent]) && IsDefined(formats[level][psLeftIndent]))
      for (const int32_t slot : {psFirstIndent, psLeftIndent}) list.Levels[level].ParFormat[slot] = formats[level][slot];
}

// Puts back the whole list, not just the indents, so any other change made to it during the loan
// is undone as well.
TSharedIndentsLoan::~TSharedIndentsLoan() { FList.Assign(*FSaved); }
