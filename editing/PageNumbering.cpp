#include "editing/PageNumbering.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/Field.h"
#include "document/PostActions.h"
#include "document/Section.h"
#include "editing/CaretMoves.h"
#include "editing/Deleting.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldCommands.h"
#include "editing/FieldMarks.h"
#include "editing/PostEditWork.h"
#include "editing/Formatting.h"
#include "editing/EditingHost.h"
#include "editing/SectionCommands.h"
#include "editing/TextToStream.h"
#include "editing/SectionOperations.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"

TPageNumberDialog::~TPageNumberDialog() = default;

namespace {

TPageNumberDialog* RegisteredPageNumberDialog = nullptr;

TPageNumberDialog& PageNumberDialog() {
  if (!RegisteredPageNumberDialog) throw std::logic_error("no page-number dialog is registered");
  return *RegisteredPageNumberDialog;
}

constexpr uint8_t kPageNumbersOperation = 53;  // "Page Numbers"

constexpr const char* kNonemptyHeadersMessage =
    "This document contains one or more nonempty headers or footers. Page numbers cannot be inserted "
    "automatically in the existing headers/footers because this might affect the current contents of these "
    "headers or footers badly.\r\rTo insert a page number, please\r\r a) activate the \"View | Header and "
    "Footer\" mode,\r b) place the caret within the target header or footer,\r c) use the \"Insert Page "
    "Number\" button from the \"Header/Footer\" toolbar.";

// The odd, even and first-page slots of headers or footers.
constexpr int kHeaderSlots[3] = {hfOddHeader, hfEvenHeader, hfFirstHeader};
constexpr int kFooterSlots[3] = {hfOddFooter, hfEvenFooter, hfFirstFooter};

// Every paragraph of the container holds only its mark or one PAGE field from its first
// character to its end.
bool HoldsOnlyPageNumbers(const TDoc& doc, const TField& container) {
  for (int32_t p = container.Start.Par; p <= container.End.Par; ++p) {
    const TPar* par = doc.ParAt(p);
    if (!par) return false;
    const int32_t end = par->CharCount() - 1;  // before the mark
    if (end <= 0) continue;
    bool spanned = false;
    for (int32_t i = 0; i < doc.FieldCount() && !spanned; ++i) {
      const TField* field = doc.FieldAt(i);
      spanned = field->Type == rtField && field->Kind == fkPage && field->Start.Par == p && field->Start.Char == 0 &&
                field->End.Par == p && field->End.Char >= end;
    }
    if (!spanned) return false;
  }
  return true;
}

// Records what fn does as one operation of the kind, with the caret and selection it leaves;
// what was applied is taken back when fn fails. False when nothing was recorded.
template <class Fn>
bool RecordOperation(TDoc& doc, uint8_t kind, Fn&& fn) {
  auto operation = std::make_unique<TOperation>(doc, kind);
  BeginOperation(doc, operation.get());
  try {
    fn();
  } catch (...) {
    EndOperation(doc);
    for (auto it = operation->SubOperations.rbegin(); it != operation->SubOperations.rend(); ++it) (*it)->Undo();
    throw;
  }
  EndOperation(doc);
  if (operation->IsEmpty() || doc.IsWindowless()) {
    doc.Edit.PostActions.Reset();
    return false;
  }
  RunPostActions(doc);
  CommitOperation(doc, std::move(operation));
  return true;
}

// Leaves the container one empty paragraph: everything from its first character to its last
// paragraph's mark goes.
void EmptyContainer(TDoc& doc, TField& container) {
  RefreshFieldPositions(doc);
  const int32_t first = container.Start.Par, last = container.End.Par;
  const TPar* lastPar = doc.ParAt(last);
  if (!lastPar) return;
  const TDocPos start{first, 0, 0, 0}, end{last, std::max(lastPar->CharCount() - 1, 0), 0, 0};
  if (ComparePositions(start, end) < 0) DeleteRange(doc, nullptr, start, end, idExactEnd | idKeepNoteTexts);
  RefreshFieldPositions(doc);
}

// A PAGE field alone in the emptied container, its paragraph aligned (0 left, 1 centre, 2 right).
void FillWithPageNumber(TDoc& doc, TField& container, int32_t alignment) {
  EmptyContainer(doc, container);
  const int32_t par = container.Start.Par;
  if (!doc.ParAt(par)) return;
  SetParagraphSlot(doc, par, par, psAlignment, alignment);
  // The caret moves there, so that the number takes the attributes of the paragraph.
  doc.Edit.Selection.SetRange(par, 0, par, 0);
  SetCaretPos(doc, TDocPos{par, 0, 0, 0}, cmDeselect);
  InsertNewField(doc, fkPage, AnsiString());
  RefreshFieldPositions(doc);
}

int SlotOf(const TSection& section, const TField* container) {
  for (int slot = 0; slot < kHeaderFooterSlots; ++slot)
    if (section.HeaderFooter[slot] == container) return slot;
  return -1;
}

// The paragraphs whose sections a page-number change concerns.
TDocRange ConcernedRange(const TDoc& doc) {
  if (doc.EditedHeaderFooter) {
    // The sections of the page being edited: the section whose headers hold the container.
    for (int32_t s = 0; s < doc.SectionCount(); ++s) {
      const TSection& section = *doc.SectionAt(s);
      if (std::find(std::begin(section.HeaderFooter), std::end(section.HeaderFooter), doc.EditedHeaderFooter) !=
          std::end(section.HeaderFooter))
        return TDocRange{TDocPos{section.FirstPar, 0, 0, 0}, TDocPos{section.FirstPar, 0, 0, 0}};
    }
  }
  if (HasSelection(doc)) {
    TDocRange bounds;
    doc.Edit.Selection.GetBounds(bounds);
    return bounds;
  }
  return TDocRange{doc.Edit.Caret, doc.Edit.Caret};
}

}  // namespace

void SetPageNumbering(TDoc& doc, const TPageNumbering& numbering) {
  const TDocRange range = ConcernedRange(doc);
  const std::vector<TSection*> sections = doc.SectionsInRange(range);
  bool changes = false;
  std::vector<TFormatPageNumberOperation::TSaved> values;
  for (const TSection* section : sections) {
    values.push_back({numbering.Format, numbering.Start});
    if (section->PageNumberFormat != numbering.Format || section->PageNumberRestart != numbering.Start) changes = true;
  }
  if (!changes) return;
  auto record = std::make_unique<TFormatPageNumberOperation>(doc, range, std::move(values));
  record->Undo();
  AddSubOperation(doc, std::move(record));
  TPostActions& post = GetPostActions(doc);
  post.Caret = doc.Edit.Caret;
  post.Selection.Assign(doc.Edit.Selection);
}

void RegisterPageNumberDialog(TPageNumberDialog* dialog) { RegisteredPageNumberDialog = dialog; }

bool EditPageNumbering(TDoc& doc) {
  const TSection* section = doc.IsEditingHeaderFooter() ? doc.SectionOfPage(doc.EditedHeaderFooterPage)
                                                        : doc.SectionOfPar(doc.Edit.Caret.Par);
  if (!section) return false;
  const TPageNumbering before{section->PageNumberFormat, section->PageNumberRestart};
  TPageNumbering numbering = before;
  if (!PageNumberDialog().EditPageNumberFormat(doc, numbering)) return false;
  if (numbering.Format == before.Format && numbering.Start == before.Start) return false;
  TSetPageNumberingArgs args;
  args.Numbering = &numbering;
  ExecuteCommand(doc, args);
  return true;
}

bool InsertPageNumbers(TDoc& doc, TPageNumOptions& options) {
  if (!PageNumberDialog().EditPageNumbers(doc, options)) return false;
  return InsertPageNumbersAs(doc, options);
}

bool InsertPageNumbersAs(TDoc& doc, const TPageNumOptions& options) {
  const bool headers = options.PageNumPos == 0;
  const int* slots = headers ? kHeaderSlots : kFooterSlots;
  const int32_t alignment = std::clamp(options.PageNumAlign, 0, 4);
  RefreshFieldPositions(doc);
  for (int32_t s = 0; s < doc.SectionCount(); ++s)
    for (int k = 0; k < 3; ++k)
      if (const TField* container = doc.SectionAt(s)->HeaderFooter[slots[k]];
          container && !HoldsOnlyPageNumbers(doc, *container)) {
        ShowInfoMsg(kNonemptyHeadersMessage);
        return false;
      }
  if (doc.SectionCount() == 0) return false;

  const int32_t first = doc.Edit.LastDoneIndex + 1;
  if (!doc.IsEditingHeaderFooter()) EditingHost().RunModeCommand(doc, kModeHeaderFooter);

  // Odd and even pages differ for inside and outside numbers; the first page differs when it
  // shows none. Each section keeps the rest of its own page settings.
  RecordOperation(doc, kPageNumbersOperation, [&] {
    for (int32_t s = 0; s < doc.SectionCount(); ++s) {
      const TSection& section = *doc.SectionAt(s);
      TPageParams page = section.Page;
      page.DiffOddEven = alignment >= 3 ? 1 : 0;
      page.DiffFirstPage = options.FirstPage ? 0 : 1;
      TDocRange range;
      MakeDocRange(section.FirstPar, 0, section.FirstPar, 0, range);
      ChangePageParams(doc, page, range);
    }
  });
  // The edited container becomes one of the kind that gets the numbers.
  if (doc.IsEditingHeaderFooter()) {
    const TSection* section = doc.SectionOfPage(doc.EditedHeaderFooterPage);
    if (!section) section = doc.SectionAt(0);
    const int slot = SlotOf(*section, doc.EditedHeaderFooter);
    const bool editingHeader = slot >= 0 && IsHeaderSlot(slot);
    if (editingHeader != headers)
      if (TField* target = section->HeaderFooter[headers ? hfOddHeader : hfOddFooter])
        EnterHeaderFooter(doc, target, doc.EditedHeaderFooterPage);
  }
  const TDocPos caret = doc.Edit.Caret;
  RecordOperation(doc, kPageNumbersOperation, [&] {
    // Inside: odd pages left, even pages right; outside the reverse.
    const int32_t odd = alignment == 3 ? 0 : alignment == 4 ? 2 : alignment;
    const int32_t even = alignment == 3 ? 2 : alignment == 4 ? 0 : alignment;
    for (int32_t s = 0; s < doc.SectionCount(); ++s) {
      for (int k = 0; k < 3; ++k) {
        TField* container = doc.SectionAt(s)->HeaderFooter[slots[k]];
        if (!container) continue;
        if (k == 2 && !options.FirstPage)
          EmptyContainer(doc, *container);  // the first page shows no number
        else
          FillWithPageNumber(doc, *container, k == 1 ? even : odd);
      }
    }
    doc.Edit.Caret = caret;
    doc.Edit.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
    TPostActions& post = GetPostActions(doc);
    post.Caret = caret;
    post.Selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);
  });
  LinkOperationsFrom(doc, first);
  // The page shows the edited header or footer with its number.
  if (doc.IsEditingHeaderFooter()) RelayoutEditedHeaderFooter(doc);
  doc.RepaintViews();
  return true;
}

void RegisterPageNumberingActions() {
  RegisterEditAction<TSetPageNumberingArgs>(
      [](TDoc& doc, TSetPageNumberingArgs& a) {
        if (a.Numbering) SetPageNumbering(doc, *a.Numbering);
      },
      [](TDoc& doc, TSetPageNumberingArgs&) {
        // The page numbers and page references of the text of those sections show the new
        // numbering at once, undone with it in one step.
        const std::vector<TSection*> sections = doc.SectionsInRange(ConcernedRange(doc));
        if (sections.empty() || !EditAction(TUpdateFieldsArgs::Action)->Routine) return;
        const int32_t last = std::min(sections.back()->LastPar, doc.ParCount() - 1);
        const TPar* end = doc.ParAt(last);
        TUpdateFieldsArgs update;
        update.Range = TDocRange{TDocPos{sections.front()->FirstPar, 0, 0, 0}, TDocPos{last, end ? end->CharCount() : 0, 0, 0}};
        update.FieldTypes = {fkPage, fkPageRef};
        ExecuteLinkedCommand(doc, 53, update);
      });
}
