// The repagination mark that sub-operations leave and the post-edit work that follows every
// edit, undo and redo.
#include <algorithm>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/Boxes.h"
#include "document/layout/HeaderFooterLayout.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditingHost.h"
#include "editing/PostEditWork.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"

namespace {

constexpr TStorySet kTextStories = 0x07;  // main text, footnotes and endnotes

// The page that holds the paragraph's first line; -1 when it is not laid out.
int32_t PageOfFirstLine(const TPar& par) {
  if (par.LineCount() == 0) return -1;
  const TLine& line = *par.Lines[0];
  return line.Box && line.Box->Page ? line.Box->Page->Index : -1;
}

// The innermost header/footer container holding the paragraph's start.
TField* ContainerOfPar(const TDoc& doc, int32_t par) {
  TField* found = nullptr;
  const TDocPos pos{par, 0, 0, 0};
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    TField* field = doc.FieldAt(i);
    if (field->Type != rtHeaderFooter) continue;
    if (ComparePositions(field->Start, pos) > 0 || ComparePositions(pos, field->End) > 0) continue;
    if (!found || ComparePositions(field->Start, found->Start) >= 0) found = field;
  }
  return found;
}

TDocPos ClampPos(const TDoc& doc, TDocPos pos) {
  pos.Par = std::clamp(pos.Par, 0, std::max(0, doc.ParCount() - 1));
  const TPar* par = doc.ParAt(pos.Par);
  pos.Char = std::clamp(pos.Char, 0, par ? std::max(0, par->CharCount() - 1) : 0);
  return pos;
}

}  // namespace

void MarkRepaginateFrom(TDoc& doc, int32_t par) {
  TPostActions& post = GetPostActions(doc);
  int32_t page = 0;
  const bool headerFooter = par != kDocumentStart && doc.StoryOfPar(par) == stHeadersFooters;
  if (par != kDocumentStart) {
    if (!doc.ParAt(par)) return;
    if (headerFooter) {
      TField* container = ContainerOfPar(doc, par);
      page = -1;
      for (int32_t i = 0; container && i < doc.PageCount() && page < 0; ++i) {
        const TPage* p = doc.PageAt(i);
        if (p->HeaderContainer == container || p->FooterContainer == container) page = i;
      }
      if (page < 0) return;
    } else {
      const int32_t story = doc.StoryOfPar(par);
      while (par > doc.StoryStart(story) && doc.ParAt(par - 1)->Format[psKeepNext] > 0 &&
             doc.ParAt(par - 1)->Format[psKeepNext] != kUndefined)
        --par;
      if (doc.IsTablePar(par)) {
        par = doc.GetRowRange(par).End.Par;
        const TDocRange row = doc.GetRowRange(par);
        if (row.Start.Par > 0 && doc.IsTablePar(row.Start.Par - 1)) par = row.Start.Par - 1;
      }
      page = PageOfFirstLine(*doc.ParAt(par));
      if (page < 0) return;
    }
  }
  if (page > 0) --page;
  if (post.FirstPageToRepaginate == kUndefined || page < post.FirstPageToRepaginate) {
    while (page > 0 && doc.PageAt(page - 1) && doc.PageAt(page - 1)->NotesPending()) --page;
    post.FirstPageToRepaginate = page;
  }
  post.RepaintRange = TDocRange{};
  TUndoHistory& history = UndoHistory(doc);
  if (history.Current) {
    history.ChangeRecorded = true;
    if (headerFooter) history.HeaderFooterChanged = true;
  }
}

void RelayoutEditedHeaderFooter(TDoc& doc) {
  if (!doc.EditedHeaderFooter) return;
  doc.EditedHeaderFooterPage = std::clamp(doc.EditedHeaderFooterPage, 0, std::max(0, doc.PageCount() - 1));
  TPage* page = doc.PageAt(doc.EditedHeaderFooterPage);
  if (!page) return;
  const TField& container = *doc.EditedHeaderFooter;
  if (ComparePositions(doc.Edit.Caret, container.Start) < 0 || ComparePositions(container.End, doc.Edit.Caret) < 0)
    doc.Edit.Caret = ClampPos(doc, container.Start);
  RelayoutEditedHeaderFooter(*page, container.Start.Par);
  EditingHost().RestartSpellChecking(doc);
}

void RunPostActions(TDoc& doc) {
  TEditState& edit = doc.Edit;
  TPostActions& post = edit.PostActions;
  TUndoHistory& history = UndoHistory(doc);
  const int32_t depth = doc.FlagStackDepth();
  // 1. The caret takes its shape from the text at it unless typing attributes are pending.
  doc.PushFlagOn(dfCaretFollowsSelection);
  doc.PushFlagOn(dfKeepCurrentAttrs);
  if (!doc.Flag(dfTypingAttrsPending)) doc.SetFlag(dfKeepCurrentAttrs, false);
  doc.PushFlagOn(dfPostEditRunning);
  // The caret is placed at the end: until then the views' carets stay, and until the caret is
  // rebuilt the views neither repaint nor scroll their pixels nor arrange their bars.
  TViewFollow quiet;
  quiet.Caret = false;
  quiet.Repaint = false;
  quiet.Bars = false;
  TViewFollow scrolling;
  scrolling.Caret = false;

  // 2. Repagination.
  const bool repaginated = post.FirstPageToRepaginate != kUndefined;
  if (repaginated) {
    const TDocPos kept = edit.Caret;
    edit.Caret = ClampPos(doc, post.Caret);
    doc.RepaginateFrom(post.FirstPageToRepaginate, quiet);
    edit.Caret = kept;
  }

  // 3. Caret placement.
  TDocPos caret = ClampPos(doc, post.Caret);
  TCompoundFragment selection;
  selection.Assign(post.Selection);
  bool repaintAll = IsEmptyRange(post.RepaintRange);
  if (!doc.IsEditingHeaderFooter()) {
    if (doc.StoryOfPar(caret.Par) == stHeadersFooters) {
      const TPage* page = doc.PageAt(std::clamp(caret.Page, 0, std::max(0, doc.PageCount() - 1)));
      const TLine* line = page ? page->FirstLine(kTextStories) : nullptr;
      caret = line && line->Par ? TDocPos{line->Par->Index, line->FirstChar, caret.Page, 0} : TDocPos{};
      selection.Clear();
    }
  } else {
    const TField& container = *doc.EditedHeaderFooter;
    if (ComparePositions(caret, container.Start) < 0 || ComparePositions(container.End, caret) < 0) {
      doc.EditedHeaderFooter = nullptr;
      if (doc.StoryOfPar(caret.Par) == stHeadersFooters) caret = TDocPos{};
      selection.Clear();
      EditingHost().RestartSpellChecking(doc);
      repaintAll = true;
    }
  }
  if (selection.Count() == 0) selection.SetRange(caret.Par, caret.Char, caret.Par, caret.Char);

  // 4. A changed selection repaints the whole window.
  if (!edit.Selection.SameAs(selection)) repaintAll = true;

  // 5. Scrolling.
  TDocView* view = FirstView(doc);
  bool scroll = view && !doc.Flag(dfHoldView);
  if (scroll && !selection.IsEmpty()) {
    scroll = !view->IsRangeVisible(*selection.FirstRange(), quiet);
    if (scroll && !history.KeepCaret) {
      caret = selection.FirstRange()->Start;
      caret.Line = -1;
    }
  }

  // 6. The edited header or footer follows repagination.
  edit.Caret = caret;
  if (doc.IsEditingHeaderFooter() && repaginated) RelayoutEditedHeaderFooter(doc);

  // 7. A caret in a cell covered by a vertical merge goes to the merge's top cell.
  if (const TPar* par = doc.ParAt(edit.Caret.Par); par && par->MergeTop() && par->MergeTop() != par)
    edit.Caret = TDocPos{par->MergeTop()->Index, 0, edit.Caret.Page, 0};

  // 8. Locate the caret; the selection becomes the document's.
  doc.LocatePosition(edit.Caret, false, quiet);
  edit.Selection.Assign(selection);

  // 9. Rebuild the caret.
  if (view) {
    if (view->Window()) view->Window()->DestroyCaret();
    view->UpdateCaretShape();
    view->CalcCaretPoint();
    view->CreateCaret();
  }

  // 10. Scroll.
  const int32_t scrollX = view ? view->ScrollX : 0, scrollY = view ? view->ScrollY : 0;
  doc.PopFlagsTo(depth + 2);
  // A table whose rows were moved or resized shows the corner that was dragged rather than
  // the caret.
  bool targeted = false;
  if (view && history.HeldCaretOffset != kUndefined && !doc.Flag(dfHoldView)) {
    // A command that asked for it keeps the caret at its place in the window.
    view->ScrollToY(view->CaretY - history.HeldCaretOffset, scrolling);
    targeted = true;
  } else if (scroll && post.ScrollTarget.X != kUndefined)
    targeted = view->ScrollPointIntoView(post.ScrollTarget.Line, post.ScrollTarget.X, post.ScrollTarget.Y, scrolling);
  if (scroll && !targeted) view->ScrollCaretIntoView(doc.Flag(dfKeyboardStep) ? 3 : 0, scrolling);

  // 11. Paint: the caret's view, scrolled, wholly; every other view wholly when the selection
  // changed, or else the changed range.
  TCompoundFragment changed;
  changed.SetRange(post.RepaintRange.Start.Par, post.RepaintRange.Start.Char, post.RepaintRange.End.Par,
                   post.RepaintRange.End.Char);
  for (TDocView* each : DocViews(doc)) {
    const bool scrolled = each == view && (view->ScrollX != scrollX || view->ScrollY != scrollY);
    each->Paint(repaintAll || scrolled ? nullptr : &changed, scrolling);
  }
  post.Reset();

  // 12. The caret's place, the interface.
  doc.PopFlagsTo(depth);
  TViewFollow placing;
  placing.ScrollCaret = scroll && !targeted;
  SetCaretPos(doc, edit.Caret, 0, placing);
  // The caret takes the format at it above; a selection's common format changed with the text
  // (an undone language or font shows as it now is).
  if (edit.HasSelection()) UpdateCurrentFormat(doc);
  doc.SetFlag(dfTypingAttrsPending, false);
  if (!doc.Flag(dfFindMoving)) edit.ResetSearchStart();
  ViewNotifications().InvalidateCommandStates();
  history.KeepCaret = false;
  history.HeldCaretOffset = kUndefined;
}
