/*
 * Moves the caret of a document and brings everything that depends on it up to date. MoveCaret and
 * MoveCaretByKey first correct the wanted position, leaving covered table cells and having the
 * document locate it, and then hand it to SetCaretPos. That stores it in doc.Edit.Caret, drops the
 * selection if asked, refreshes the typing attributes and the view, and has a word left behind
 * checked for spelling. Extending a selection by key relies on the Anchor kept in the editing
 * state between calls.
 */
#include "editing/CaretMoves.h"

#include <algorithm>

#include "core/CharClasses.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/TableRow.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/EditingState.h"
#include "editing/ParCharCount.h"
#include "editing/Selection.h"

namespace {

// Virtual-key codes of End, Home and the four arrows.
constexpr int32_t kFirstNavigationKey = 35;
constexpr int32_t kLastNavigationKey = 40;

// A paragraph of a cell that a vertical merge from above covers: it cannot hold the caret.
bool IsCoveredCellPar(const TDoc& doc, int32_t index) {
  if (!doc.IsTablePar(index) || doc.IsRowEndPar(index)) return false;
  const TTableRow* row = doc.GetTableRow(index);
  if (!row) return false;
  const int32_t cell = doc.GetCellIndex(index);
  if (cell < 0 || cell >= row->UsedCells()) return false;
  return row->Cells[cell].Merged && !row->Cells[cell].MergeStart;
}

// Goes forward only, to the start of the first paragraph not covered, and stops at the last
// paragraph in any case. The line in pos is not updated, so callers locate the position
// afterwards.
void SkipCoveredCells(const TDoc& doc, TDocPos& pos) {
  while (pos.Par < doc.ParCount() - 1 && IsCoveredCellPar(doc, pos.Par)) {
    ++pos.Par;
    pos.Char = 0;
  }
}

const TLine* LineOf(const TDoc& doc, const TDocPos& pos) {
  const TPar* par = doc.ParAt(pos.Par);
  if (!par || pos.Line < 0 || pos.Line >= par->LineCount()) return nullptr;
  return par->Lines[static_cast<size_t>(pos.Line)];
}

// A caret behind a break or mark character inside its line moves back before it.
bool MoveBeforeBreaks(TDoc& doc, TDocPos& pos) {
  const TPar* par = doc.ParAt(pos.Par);
  const TLine* line = LineOf(doc, pos);
  if (!par || !line) return false;
  const uint8_t* codes = par->CharCodes().Data();
  bool moved = false;
  // Stopping at the line's first character keeps the caret on its line. With FirstChar 10 and
  // breaks at 14 and 15, a caret at 16 ends at 14.
  while (pos.Char > line->FirstChar && pos.Char <= par->CharCount() && IsBreakCode[codes[pos.Char - 1]]) {
    --pos.Char;
    moved = true;
  }
  return moved;
}

// The window's part of a caret move: the caret's shape, its point, scrolling it into view and
// placing it.
void ShowCaretInView(TDoc& doc, const TViewFollow& follow) {
  TDocView* view = FirstView(doc);
  TDocWindow* window = view ? view->Window() : nullptr;
  if (!window) return;
  const bool focused = window->HasFocus();
  if (focused) window->DestroyCaret();
  if (!doc.Flag(dfPostEditRunning)) view->UpdateCaretShape();
  if (focused) view->CreateCaret();
  // The point is worked out before scrolling and the caret placed after it, since its place in the
  // window depends on the scroll origin.
  view->CalcCaretPoint();
  view->ScrollCaretIntoView(doc.Flag(dfKeyboardStep) ? 3 : 0, follow);
  int32_t x = view->ScrollX;
  int32_t y = view->ScrollY;
  view->ClampScrollOrigin(x, y);
  if (x != view->ScrollX) view->ScrollToX(x, follow);
  if (focused) {
    view->PlaceCaret();
    window->ShowCaret(true);
  }
}

// The word being typed is checked for spelling once the caret has left it.
void CheckPendingTypedWord(TDoc& doc) {
  if (!doc.HasPendingTypedWord) return;
  const TDocPos& caret = doc.Edit.Caret;
  // Both ends count as inside: for a word at 5 with length 4, the caret positions 5 to 9 still
  // hold the check back. A selection releases it wherever the caret is.
  const bool inWord = caret.Par == doc.PendingTypedWordPar && caret.Char >= doc.PendingTypedWordStart &&
                      caret.Char <= doc.PendingTypedWordStart + doc.PendingTypedWordLength;
  if (!doc.Edit.HasSelection() && inWord) return;
  doc.HasPendingTypedWord = false;
  TPar* par = doc.ParAt(doc.PendingTypedWordPar);
  if (par)
    LanguageTools().CheckSpelling(doc, *par, doc.PendingTypedWordStart,
                                  doc.PendingTypedWordStart + doc.PendingTypedWordLength);
}

}  // namespace

// At the start of the document it answers false and leaves pos alone. Stepping into a previous
// paragraph of 8 characters gives Char 7, before its last character. Only Par and Char are
// changed.
bool StepBackPosition(const TDoc& doc, TDocPos& pos) {
  if (pos.Char > 0) {
    --pos.Char;
    return true;
  }
  if (pos.Par <= 0) return false;
  const TPar* previous = doc.ParAt(pos.Par - 1);
  if (!previous) return false;
  --pos.Par;
  pos.Char = previous->CharCount() > 0 ? previous->CharCount() - 1 : 0;
  return true;
}

void SetCaretPos(TDoc& doc, TDocPos pos, uint32_t flags, const TViewFollow& follow) {
  TEditState& edit = doc.Edit;
  TEditingState& state = EditingStateOf(doc);
  if (!doc.Flag(dfKeepHyperlinkState)) state.KeyboardTableRange = TDocRange{{-1, 0, 0, 0}, {-1, 0, 0, 0}};
  const TDocPos old = edit.Caret;
  edit.Caret = pos;
  // With nothing selected the flag is dropped, as it would otherwise rule out the quick return
  // below.
  if (!edit.HasSelection()) flags &= ~static_cast<uint32_t>(cmDeselect);
  if (flags & cmDeselect) {
    // The old ranges are copied before clearing, because the repaint needs to know what was
    // selected.
    TCompoundFragment previous;
    previous.Assign(edit.Selection);
    edit.Selection.Clear();
    edit.SelectionBase.Clear();
    if (follow.Repaint && !doc.Flag(dfNoSelectionRepaint)) RepaintFragment(doc, previous);
  }
  if (!(flags & cmKeepAfterBreak) && (!edit.HasSelection() || OpenDocList().IsActiveDoc(doc))) {
    if (MoveBeforeBreaks(doc, edit.Caret)) doc.LocatePosition(edit.Caret, false, follow);
  }
  const TDocPos& caret = edit.Caret;
  // When the caret stays where it was and is visible, the rest is skipped: attributes, view,
  // command states and the spelling check. The new position is already stored by then.
  if ((flags & cmSameLineQuick) && !(flags & cmDeselect) && !doc.Flag(dfTypingAttrsPending) &&
      SamePosition(old, caret) && old.Line == caret.Line && FirstView(doc) &&
      FirstView(doc)->IsCaretVisible())
    return;
  if (!edit.HasSelection() && !doc.Flag(dfKeepCurrentAttrs)) {
    GetCharAttrsAt(doc, caret, edit.CurrentCharAttrs);
    UpdateTypingAttrs(doc, caret, false);
    doc.SetFlag(dfTypingAttrsPending, false);
  }
  ShowCaretInView(doc, follow);
  ViewNotifications().InvalidateCommandStates();
  CheckPendingTypedWord(doc);
  doc.SetFlag(dfInputLanguageChanged, false);
  if (!doc.Flag(dfFindMoving)) edit.ResetSearchStart();
  TDocRange& cell = state.RememberedCellRange;
  if (cell.Start.Par >= 0 && !PosInClosedRange(caret, cell)) cell = TDocRange{{-1, 0, 0, 0}, {-1, 0, 0, 0}};
}

void MoveCaret(TDoc& doc, int32_t par, int32_t ch, uint32_t flags, int32_t lineHint) {
  TDocPos pos{std::clamp(par, 0, std::max(doc.ParCount() - 1, 0)), std::max(ch, 0), 0, lineHint};
  SkipCoveredCells(doc, pos);
  // Clamped only after covered cells are skipped, since the limit has to be that of the paragraph
  // finally reached.
  pos.Char = std::min(pos.Char, ParCharCount(doc, pos.Par));
  doc.LocatePosition(pos, false);
  SetCaretPos(doc, pos, flags);
}

void MoveCaretByKey(TDoc& doc, TDocPos pos, int32_t mode, int32_t key, const TViewFollow& follow) {
  SkipCoveredCells(doc, pos);
  // Noted before the push, so that the pop at the end restores the flags whether or not one was
  // pushed.
  const int32_t depth = doc.FlagStackDepth();
  if (Options().Edit.DiscrVerScroll && key >= kFirstNavigationKey && key <= kLastNavigationKey)
    doc.PushFlagOn(dfThirdScroll);
  doc.LocatePosition(pos, false, follow);
  if (mode == 1) {
    SetCaretPos(doc, pos, cmSameLineQuick | cmDeselect, follow);
  } else if (mode == 2) {
    SetCaretPos(doc, pos, cmSameLineQuick, follow);
  } else {
    TEditState& edit = doc.Edit;
    TDocPos& anchor = EditingStateOf(doc).Anchor;
    const bool hadSelection = edit.HasSelection();
    // The anchor is set only when a selection begins; later steps extend from the same place.
    if (!hadSelection) anchor = edit.Caret;
    SetSelection(doc, anchor.Par, anchor.Char, 0, pos.Char, pos.Par);
    // The step came back to the anchor and emptied the selection, so the caret goes to the anchor
    // itself.
    if (hadSelection && !edit.HasSelection()) {
      TDocPos at = anchor;
      doc.LocatePosition(at, false, follow);
      SetCaretPos(doc, at, 0, follow);
    } else {
      SetCaretPos(doc, pos, cmSameLineQuick, follow);
    }
    if (hadSelection != edit.HasSelection()) ViewNotifications().UpdateCommandStates();
  }
  doc.PopFlagsTo(depth);
}

void InvertCaret(TDoc& doc) {
  TDocView* view = FirstView(doc);
  TDocWindow* window = view ? view->Window() : nullptr;
  if (!window) return;
  const TRect area = window->TextArea();
  // Turns document coordinates into window ones: with the area at 20, CaretX 300 and ScrollX 100,
  // left is 220.
  const int32_t left = area.Left + view->CaretX - view->ScrollX;
  const int32_t top = area.Top + view->CaretY - view->ScrollY;
  const TCaretShape& shape = view->CaretShape;
  window->InvertCaret(TRect{left, top, left + shape.Width, top + shape.Height}, shape);
}
