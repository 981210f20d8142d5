// The tracking a mouse press starts in a document window: extending the selection from its
// anchor (by whole words when asked) and the rectangular (Alt) block selection.
#include <algorithm>
#include <vector>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/layout/ParLines.h"
#include "editing/EditingState.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "window/DocForm.h"

namespace {

bool TrackedBefore(const TDocPos& a, const TDocPos& b) { return ComparePositions(a, b) < 0; }

// The word around the position as a range of its paragraph (empty at the position when none).
TDocRange WordRangeAt(TDoc& doc, const TDocPos& pos) {
  TDocSpan span;
  GetWordAt(doc, pos, span);
  if (span.Count <= 0) return {pos, pos};
  TDocRange range{span.Pos, span.Pos};
  range.Start.Par = range.End.Par = pos.Par;
  range.End.Char = span.Pos.Char + span.Count;
  return range;
}

bool StrictlyInside(const TDocPos& pos, const TDocRange& range) {
  return TrackedBefore(range.Start, pos) && TrackedBefore(pos, range.End);
}

}  // namespace

// By characters the selection runs straight from anchor to target. By words it is the union of the
// anchor's word and the target's word, corrected when both are the same word or the pointer turns
// back inside one.
void TDocForm::ExtendSelectionTo(TDocPos target, bool addToBase) {
  TDoc& doc = *FDoc;
  TEditState& edit = doc.Edit;
  const TDocPos anchor = EditingStateOf(doc).Anchor;
  uint32_t flags = 0;
  if (addToBase) {
    // The base is kept on the first call only; later moves of the same drag find it filled and
    // leave it alone.
    if (edit.SelectionBase.IsEmpty()) KeepSelectionBase(doc);
    flags = ssAddToBase;
  }
  if (!Options().Edit.SelWholeWords && FMouse.Unit != suWord) {
    SetSelection(doc, anchor.Par, anchor.Char, flags, target.Char, target.Par);
    // The anchor is written back after SetSelection so that the next move still extends from the
    // pressed point.
    EditingStateOf(doc).Anchor = anchor;
    PlaceCaretAt(edit.HasSelection() ? target : anchor);
    return;
  }
  const bool forward = !TrackedBefore(target, anchor);
  // The anchor's word, left out when the anchor stands at its edge facing the target.
  TDocRange w1 = FMouse.Unit == suWord ? FMouse.AnchorWord : WordRangeAt(doc, anchor);
  if (FMouse.Unit != suWord &&
      ((!forward && !TrackedBefore(w1.Start, anchor)) || (forward && !TrackedBefore(anchor, w1.End))))
    w1 = {anchor, anchor};
  // The target's word, left out when the target stands at its edge facing away from the anchor.
  TDocRange w2 = WordRangeAt(doc, target);
  // With words at 0..3 and 4..7, an anchor at 1 and a target at 4, the second word is left out and
  // the range becomes 0..4. At target 5 it is taken whole and the range becomes 0..7.
  if ((forward && !TrackedBefore(w2.Start, target)) || (!forward && !TrackedBefore(target, w2.End))) w2 = {target, target};
  TDocRange range;
  range.Start = TrackedBefore(w1.Start, w2.Start) ? w1.Start : w2.Start;
  range.End = TrackedBefore(w1.End, w2.End) ? w2.End : w1.End;
  if (FMouse.Unit != suWord) {
    // Inside a single word the selection goes by characters: in a word at 0..5, anchor 1 and
    // target 3 select 1..3.
    if (SameRange(w1, w2) && ComparePositions(w1.Start, w1.End) != 0) {
      range = forward ? TDocRange{anchor, target} : TDocRange{target, anchor};
    } else if (edit.HasSelection() && ComparePositions(w2.Start, w2.End) != 0 && FMouse.LastWordPointer.Par == target.Par &&
               SamePosition(WordRangeAt(doc, FMouse.LastWordPointer).Start, w2.Start)) {
      // A word the pointer entered is taken whole; moving back inside it shrinks the selection
      // character by character.
      const TDocPos last = FMouse.LastWordPointer;
      // The selected range that holds the previous pointer position shows whether the word was
      // taken whole or is already being cut by characters.
      TDocRange held{last, last};
      for (int32_t i = 0; i < edit.Selection.Count(); ++i) {
        const TDocRange& r = *edit.Selection.GetRange(i);
        if (PosInClosedRange(last, r)) held = r;
      }
      if (forward) {
        const TDocPos c = held.End;
        // In a word at 4..9, entering at 5 takes it up to 9, and going on to 7 keeps 9. Moving
        // back to 6 cuts the end to 6; going forward again to 8 gives 8, because the held end now
        // lies strictly inside the word.
        if (TrackedBefore(target, last) || (TrackedBefore(last, target) && StrictlyInside(c, w2)) ||
            (SamePosition(target, last) && SamePosition(c, last)))
          range.End = target;
      } else {
        const TDocPos d = held.Start;
        if (TrackedBefore(last, target) || (TrackedBefore(target, last) && StrictlyInside(d, w2)) ||
            (SamePosition(target, last) && SamePosition(d, last)))
          range.Start = target;
      }
    }
    FMouse.LastWordPointer = target;
  }
  const TDocRange* current = edit.Selection.GetRange(0);
  const bool differs = !current || !SamePosition(current->Start, range.Start) || !SamePosition(current->End, range.End);
  // An unchanged single range is not set again. With ssAddToBase or several ranges the first range
  // alone does not tell whether the selection is current, so it is always set.
  if (edit.Selection.Count() > 1 || flags || differs) {
    const TDocPos& from = forward ? range.Start : range.End;
    const TDocPos& to = forward ? range.End : range.Start;
    SetSelection(doc, from.Par, from.Char, flags, to.Char, to.Par);
    EditingStateOf(doc).Anchor = anchor;
    PlaceCaretAt(edit.HasSelection() ? to : anchor);
  }
}

// On false the two outputs are left untouched.
bool TDocForm::ColumnBlockRange(int32_t& left, int32_t& right) const {
  if (!FDoc || !FDoc->Edit.Selection.ColumnBlock) return false;
  left = std::min(FMouse.Block.AnchorX, FMouse.Block.EndX);
  right = std::max(FMouse.Block.AnchorX, FMouse.Block.EndX);
  return true;
}

// Two paragraphs outside tables match; one inside and one outside never do; two inside tables must
// share the same cell range.
bool TDocForm::SameCellForBlock(int32_t par) const {
  const int32_t anchor = FMouse.Block.Anchor.Par;
  const bool inTable = FDoc->IsTablePar(par), anchorInTable = FDoc->IsTablePar(anchor);
  if (!inTable && !anchorInTable) return true;
  return inTable && anchorInTable && SameRange(FDoc->GetCellRange(par), FDoc->GetCellRange(anchor));
}

// Rebuilds the whole block on each move: one range for each line that has characters between the
// two x limits, from the line of the earlier position to the line of the later one.
void TDocForm::UpdateBlockSelection(const TBlockSelection& block) {
  TDoc& doc = *FDoc;
  TMouseState& mouse = FMouse;
  if (SamePosition(block.End, mouse.Block.End) && block.EndX == mouse.Block.EndX && !doc.Edit.Selection.IsEmpty())
    return;
  // The old extent must be read before Block is overwritten, as the repaint below covers the old
  // and the new paragraphs together.
  const int32_t oldFirst = std::min(mouse.Block.Anchor.Par, mouse.Block.End.Par);
  const int32_t oldLast = std::max(mouse.Block.Anchor.Par, mouse.Block.End.Par);
  mouse.Block = block;
  const bool anchorFirst = !TrackedBefore(block.End, block.Anchor);
  const TDocPos& first = anchorFirst ? block.Anchor : block.End;
  const TDocPos& last = anchorFirst ? block.End : block.Anchor;
  // The x limits are ordered apart from the positions, since a block dragged down and to the left
  // has its anchor first but its smaller x at the end.
  const int32_t left = std::min(block.AnchorX, block.EndX), right = std::max(block.AnchorX, block.EndX);

  TCompoundFragment fragment;
  // Each entry is the index of the last text range before an empty line. After two text lines the
  // fragment counts three ranges, so 1 is stored; before any text line it is -1.
  std::vector<int32_t> emptyLines;
  for (int32_t p = first.Par; p <= last.Par; ++p) {
    if (!SameCellForBlock(p)) continue;
    doc.EnsureParagraphLaidOut(p);
    TPar* par = doc.ParAt(p);
    if (!par || par->Lines.empty()) continue;
    const int32_t firstLine = p == first.Par ? par->FindLine(first.Char, 0, false) : 0;
    const int32_t lastLine = p == last.Par ? par->FindLine(last.Char, 0, false) : par->LineCount() - 1;
    for (int32_t l = firstLine; l <= lastLine && l < par->LineCount(); ++l) {
      TLine& line = *par->Lines[static_cast<size_t>(l)];
      int32_t a = 0, b = 0;
      GetBlockCharRange(line, left, right, a, b);
      if (b > a) {
        TDocRange range;
        MakeDocRange(p, line.FirstChar + a, p, line.FirstChar + b, range);
        fragment.Insert(fragment.Count(), range);
      } else {
        // Indexes in the final selection, whose first range (the initial one) goes.
        emptyLines.push_back(fragment.Count() - 2);
      }
    }
  }
  TEditState& edit = doc.Edit;
  // A count of one means that no line had text in the block. The selection is then cleared, and
  // the early return above does not apply on the next call.
  if (fragment.Count() > 1) {
    fragment.Delete(0);
    fragment.ColumnBlock = 1;
    edit.Selection.Assign(fragment);
  } else {
    edit.Selection.Clear();
  }
  edit.SelectionBase.Clear();
  EditingStateOf(doc).EmptyBlockLines = std::move(emptyLines);
  UpdateCurrentFormat(doc);
  ViewNotifications().InvalidateCommandStates();
  TDocRange span;
  MakeDocRange(std::min(first.Par, oldFirst), 0, std::max(last.Par, oldLast), 0, span);
  if (const TPar* end = doc.ParAt(span.End.Par)) span.End.Char = end->CharCount();
  RepaintFragment(doc, span);
}
