/*
 * Carries out the commands that join, split, sort and move whole paragraphs, and the jump to the
 * last edit. The editing commands take paragraph indexes or a direction, check first whether the
 * change is possible, then alter the document through deletions, insertions or a record that is
 * applied and added to the operation. They finish by leaving the new selection or caret in the
 * post actions. Paragraph indexes shift while the loops run, so the direction of each loop and the
 * adjusted bounds matter. After a successful sort equal paragraphs stand side by side, which the
 * offer to select duplicates relies on.
 */
#include "editing/ParagraphCommands.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/Messages.h"
#include "core/Options.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "document/view/DocView.h"
#include "editing/AttributeQueries.h"
#include "editing/CaretMoves.h"
#include "editing/Deleting.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/FieldMarks.h"
#include "editing/ParCharCount.h"
#include "editing/Selection.h"
#include "editing/TextOperations.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "editing/UndoHistory.h"

namespace {

constexpr const char* kMultipleSelectionMessage =
    "The \"%s\" operation can only be applied to a multiple selection of paragraphs.\rMake a selection of "
    "paragraphs and try again.";

// Only spaces of the kinds a blank line may hold before the final character.
bool IsBlankPar(const TDoc& doc, int32_t index) {
  const TPar* par = doc.ParAt(index);
  // A missing paragraph counts as blank, so JoinParagraphs never tries to join with it.
  if (!par) return true;
  const uint8_t* codes = par->CharCodes().Data();
  for (int32_t k = 0; k + 1 < par->CharCount(); ++k) {
    const uint8_t code = codes[k];
    if (code != ' ' && code != ccNonBreakingSpace && code != ccEnSpace && code != ccEmSpace && code != ccQuarterEmSpace)
      return false;
  }
  return true;
}

bool HasBreakChars(const TDoc& doc, int32_t index) {
  const TPar* par = doc.ParAt(index);
  if (!par) return false;
  const uint8_t* codes = par->CharCodes().Data();
  for (int32_t k = 0; k < par->CharCount(); ++k)
    if (codes[k] == ccSectionBreak || codes[k] == ccColumnBreak || codes[k] == ccPageBreak) return true;
  return false;
}

// Every line break of the paragraph that has no line break beside it is deleted with smart
// spacing; true when something was deleted.
bool JoinLinesOf(TDoc& doc, int32_t index) {
  bool changed = false;
  // Runs from the end so that a deletion shifts just the characters already visited. In "a",
  // break, "b", break, break, "c" the two adjacent breaks protect each other and stay, while the
  // single one after "a" goes.
  for (int32_t k = ParCharCount(doc, index) - 1; k >= 0; --k) {
    // Fetched anew in each round, because the deletion below changes the paragraph and its
    // character codes.
    const TPar* par = doc.ParAt(index);
    const uint8_t* codes = par->CharCodes().Data();
    if (codes[k] != ccLineBreak) continue;
    if ((k > 0 && codes[k - 1] == ccLineBreak) || (k + 1 < par->CharCount() && codes[k + 1] == ccLineBreak)) continue;
    DeleteRange(doc, nullptr, TDocPos{index, k, 0, 0}, TDocPos{index, k + 1, 0, 0}, idSmartSpacing);
    changed = true;
  }
  return changed;
}

void SetPostSelection(TDoc& doc, int32_t first, int32_t last) {
  GetPostActions(doc).Selection.SetRange(first, 0, last, ParCharCount(doc, last));
}

}  // namespace

void JoinParagraphs(TDoc& doc, int32_t first, int32_t last) {
  const int32_t d = last - first;
  const bool progress = d > 50;
  TEditingHost& host = EditingHost();
  // The loop below takes exactly d rounds, and the bar starts a tenth ahead: for d = 60 the total
  // is 66, the count starts from 6 and ends at 66.
  if (progress) host.ShowProgress(FormatProgressText("Performing %s ...", OperationName(24)), d + d / 10);
  bool linesJoined = false;
  // Line breaks are joined just when there is a selection. JoinLinesOf stands first in the
  // condition so that it runs for each paragraph even after an earlier one has changed.
  if (HasSelection(doc))
    for (int32_t p = first; p <= last; ++p) linesJoined = JoinLinesOf(doc, p) || linesJoined;
  if (first == last) {
    if (!linesJoined) ShowInfoMsg(FormatProgressText(kMultipleSelectionMessage, OperationName(24)));
    if (linesJoined) SetPostSelection(doc, first, last);
    if (progress) host.EndProgress();
    return;
  }
  if (linesJoined) SetPostSelection(doc, first, last);
  // Counts the neighbouring pairs that stay apart because one of them is blank. For A, B, blank, C
  // the pair A and B joins and two pairs stay, so three paragraphs remain, first to first + 2.
  // Joining leaves a paragraph nonblank, so the count still holds after the loop.
  int32_t blankPairs = 0;
  for (int32_t p = first; p < last; ++p)
    if (IsBlankPar(doc, p) || IsBlankPar(doc, p + 1)) ++blankPairs;
  // When each pair has a blank member there is nothing to join, and the selection is not touched
  // here.
  if (blankPairs < d) {
    if (!linesJoined) {
      TScopedFlag noRepaint(doc, dfNoSelectionRepaint);
      Deselect(doc, 1);
    }
    int32_t p = first;
    int32_t step = d / 10;
    while (p < last) {
      if (!IsBlankPar(doc, p) && !IsBlankPar(doc, p + 1)) {
        const int32_t n = ParCharCount(doc, p);
        // Deletes just the final mark of p, which makes the next paragraph's text continue p.
        DeleteRange(doc, nullptr, TDocPos{p, n - 1, 0, 0}, TDocPos{p, n, 0, 0}, idSmartSpacing);
        // The words that met are parted by one space.
        FixSpacingAt(doc, TDocPos{p, n - 1, 0, 0});
        // The joined paragraph stays at p and is compared with its new neighbour in the next
        // round, while the range loses one paragraph.
        --last;
      } else {
        ++p;
      }
      if (progress) host.StepProgress(++step);
    }
    SetPostSelection(doc, first, first + blankPairs);
  }
  if (progress) host.EndProgress();
}

void SplitParagraphs(TDoc& doc, int32_t first, int32_t last) {
  if (first == last) {
    const TPar* par = doc.ParAt(first);
    // A single paragraph without valid lines has no known places to split at, so the command ends
    // before it touches the selection.
    if (!par || !(par->Flags & pfLinesValid) || par->LineCount() == 0) return;
  }
  // Kept for the case where no paragraph has a second line: the first range of the selection is
  // then put back.
  TDocRange saved{};
  const bool hadRange = doc.Edit.Selection.Count() > 0;
  if (hadRange) saved = *doc.Edit.Selection.FirstRange();
  {
    TScopedFlag noRepaint(doc, dfNoSelectionRepaint);
    Deselect(doc, 1);
  }
  // The splits fall on the starts of laid-out lines, so the layout must reach the last paragraph
  // before lines are counted.
  doc.EnsureParagraphLaidOut(last);
  const uint16_t flags = Options().Edit.WiseCutPaste ? idSmartSpacing : 0;
  int32_t added = 0;
  // Works from the last paragraph up, because each inserted mark raises the indexes of the
  // paragraphs after it and leaves those before it unchanged.
  for (int32_t p = last; p >= first; --p) {
    const TPar* par = doc.ParAt(p);
    if (!par || par->LineCount() < 2) continue;
    // The line starts are copied first, since inserting text changes the paragraph whose lines
    // they come from. They are then used from the back: for lines starting at 0, 40 and 80 the
    // marks go in at 80 and then at 40, and neither offset has moved.
    std::vector<int32_t> starts;
    for (int32_t line = 1; line < par->LineCount(); ++line) starts.push_back(par->Lines[static_cast<size_t>(line)]->FirstChar);
    for (auto it = starts.rbegin(); it != starts.rend(); ++it) {
      UpdateTypingAttrs(doc, TDocPos{p, *it, 0, 0}, true);
      InsertText(doc, TEditText("\r"), TDocPos{p, *it, 0, 0}, flags);
      ++added;
    }
  }
  if (added == 0) {
    if (hadRange) doc.Edit.Selection.SetRange(saved.Start.Par, saved.Start.Char, saved.End.Par, saved.End.Char);
    return;
  }
  // Each mark added one paragraph: splitting 2 to 3 with three marks leaves 2 to 6.
  const int32_t end = last + added;
  UndoHistory(doc).KeepCaret = true;
  TPostActions& post = GetPostActions(doc);
  post.Caret = TDocPos{end, std::max(0, ParCharCount(doc, end) - 1), 0, 0};
  post.Selection.SetRange(first, 0, end, ParCharCount(doc, end));
}

// Returns false, with a message and without sorting, when the range is one paragraph, contains
// table paragraphs or breaks, or cuts a field that spans paragraphs. All checks come before the
// record is made, so a refusal leaves the order as it was.
bool SortParagraphs(TDoc& doc, int32_t first, int32_t last, bool descending) {
  const char* name = OperationName(26);
  if (first == last) {
    ShowInfoMsg(FormatProgressText(kMultipleSelectionMessage, name));
    return false;
  }
  for (int32_t p = first; p <= last; ++p)
    if (doc.IsTablePar(p)) {
      ShowInfoMsg("This operation is not possible on tables.");
      return false;
    }
  // The check below compares paragraph indexes of fields, which must be up to date.
  RefreshFieldPositions(doc);
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (!field || field->Start.Par == field->End.Par) continue;
    const bool intersects = field->Start.Par <= last && field->End.Par >= first;
    // A field over several paragraphs must begin before the range and end after it, or sorting
    // could part its ends. For a range of 3 to 6 a field from 2 to 7 passes and one from 3 to 8 is
    // refused. Fields inside one paragraph were skipped above, as they travel with it.
    const bool encloses = field->Start.Par < first && field->End.Par > last;
    if (intersects && !encloses) {
      ShowInfoMsg(FormatProgressText(
          "The \"%s\" operation cannot be applied to a selection containing complex bookmarks and fields.", name));
      return false;
    }
  }
  for (int32_t p = first; p <= last; ++p)
    if (HasBreakChars(doc, p)) {
      ShowInfoMsg("The \"Sort paragraphs\" operation cannot be applied to paragraphs containing page, column or "
                  "section breaks.");
      return false;
    }
  auto record = std::make_unique<TSortParsOperation>(doc, first, last, descending ? 1 : 0);
  record->Undo();
  TPostActions& post = GetPostActions(doc);
  post.Caret = TDocPos{doc.Edit.Caret.Par, 0, 0, 0};
  SetPostSelection(doc, first, last);
  AddSubOperation(doc, std::move(record));
  return true;
}

// Compares each paragraph with the one before it, so equal paragraphs are found just when they are
// adjacent, as after a sort. The first of a group is not reported: for a, a, b, b at 4 to 7 the
// result is 5 and 7. Lengths and character codes decide; formatting plays no part.
std::vector<int32_t> DuplicateParagraphs(const TDoc& doc, int32_t first, int32_t last) {
  std::vector<int32_t> found;
  for (int32_t p = std::max(first, 0) + 1; p <= last && p < doc.ParCount(); ++p) {
    const TPar* a = doc.ParAt(p - 1);
    const TPar* b = doc.ParAt(p);
    if (!a || !b || a->CharCount() != b->CharCount()) continue;
    if (std::equal(a->CharCodes().Data(), a->CharCodes().Data() + a->CharCount(), b->CharCodes().Data()))
      found.push_back(p);
  }
  return found;
}

void OfferDuplicateSelection(TDoc& doc, int32_t first, int32_t last) {
  const std::vector<int32_t> duplicates = DuplicateParagraphs(doc, first, last);
  if (duplicates.empty()) return;
  if (ShowOptionalMessage("The current selection includes several paragraphs with identical text. Would you like "
                          "Quillora to select all the duplicate items?",
                          mtConfirmation, 43) != mrYes)
    return;
  // The old selection is copied before it is replaced, because both the ranges that lose the
  // highlight and those that gain it need repainting.
  TCompoundFragment old, selection;
  old.Assign(doc.Edit.Selection);
  WholeParagraphRanges(doc, duplicates, selection);
  doc.Edit.Selection.Assign(selection);
  SetCaretPos(doc, TDocPos{duplicates.front(), 0, 0, 0}, 0);
  RepaintFragment(doc, old);
  RepaintFragment(doc, selection);
}

namespace {

// The caret keeps its place in the window through the post-edit work, when it is in view now.
void HoldCaretInWindow(TDoc& doc) {
  TDocView* view = FirstView(doc);
  if (!view || !view->Window() || !view->IsCaretVisible()) return;
  // The distance of the caret from the top of the window: a caret at 500 with the view scrolled to
  // 420 gives 80. MoveParagraphs must call this before the move, while the view still shows the
  // old state.
  UndoHistory(doc).HeldCaretOffset = view->CaretY - view->ScrollY;
}

}  // namespace

// Moves the selected or caret paragraphs one step up (negative direction) or down, past one
// paragraph or one whole table row. Inside a table the block consists of rows. The command does
// nothing at the edges of the story, and refuses notes and separate fragments with a message.
void MoveParagraphs(TDoc& doc, int32_t direction) {
  TCompoundFragment block;
  const bool selected = HasSelection(doc);
  const bool tableCase = SelectionWithinOneTable(doc) && (selected || doc.IsTablePar(doc.Edit.Caret.Par));
  if (tableCase) {
    if (selected) {
      block.Assign(doc.Edit.Selection);
      for (int32_t r = 0; r < block.Count(); ++r) {
        TDocRange& range = *block.GetRange(r);
        const TTableRow* row = doc.GetTableRow(range.Start.Par);
        // A range that begins and ends in the same row grows to the whole row, so that a few
        // selected cells move as a row.
        if (row && row == doc.GetTableRow(range.End.Par)) range = doc.GetRowRange(range.Start.Par);
      }
    } else {
      const TDocRange row = doc.GetRowRange(doc.Edit.Caret.Par);
      block.SetRange(row.Start.Par, row.Start.Char, row.End.Par, row.End.Char);
    }
  } else {
    SelectionFragment(doc, block);
  }
  NormalizeFragment(doc, block);
  if (block.Count() == 0) return;
  const int32_t story = doc.StoryOfPar(block.FirstRange()->Start.Par);
  if (story == stFootnotes || story == stEndnotes) {
    ShowInfoMsg("This operation is not possible on footnotes/endnotes.");
    return;
  }
  if (block.Count() > 1) {
    ShowInfoMsg(tableCase ? "This operation is not possible on tables."
                          : "Currently, a number of non-contiguous fragments are selected in this document. This "
                            "operation cannot be applied to such a multiple selection.\r\rPlease, select a single "
                            "fragment and try again.");
    return;
  }
  const int32_t s = block.FirstRange()->Start.Par;
  // The block is c paragraphs from s on, so s + c is the first paragraph below it.
  const int32_t c = block.FirstRange()->End.Par - s + 1;
  TDocRange storyRange;
  GetCaretStoryRange(doc, storyRange);
  const int32_t storyFirst = storyRange.Start.Par, storyLast = storyRange.End.Par;
  auto endsWithSectionBreak = [&](int32_t par) {
    const TPar* p = doc.ParAt(par);
    return p && p->GetSectionBreak() != nullptr;
  };
  int32_t target = 0;
  if (direction < 0) {
    if (s <= storyFirst) return;
    // When the block ends the story, the paragraph above would become the last one; a table
    // paragraph or one with a section break may not take that place.
    if (s + c - 1 >= storyLast && (doc.IsTablePar(s - 1) || endsWithSectionBreak(s - 1))) return;
    target = s - 1;
    // Goes above the whole row, since the paragraph just above is the row's last one and the block
    // would land inside the row.
    if (doc.IsTablePar(s - 1)) target = doc.GetRowRange(s - 1).Start.Par;
  } else {
    const int32_t k = doc.IsTablePar(s + c - 1) ? 1 : 0;
    // The story's last paragraph keeps its place.
    if (s + c + k >= storyLast) return;
    if (endsWithSectionBreak(s + c - 1) && s + c >= storyLast) return;
    // Counted while the block is still in its old place, then lowered by c below. A block at 6 and
    // 7 gets target 9 and the new first index 7, and the paragraph from 8 ends up at 6.
    target = s + c + 1;
    if (doc.IsTablePar(s + c)) target = doc.GetRowRange(s + c).End.Par + 1;
  }
  const int32_t caretChar = doc.Edit.Caret.Char;
  HoldCaretInWindow(doc);
  // The record takes the block's first index after the move.
  const int32_t to = target > s ? target - c : target;
  auto record = std::make_unique<TMoveParsOperation>(doc, s, c, to, 0, static_cast<uint8_t>(story),
                                                     static_cast<uint8_t>(story));
  record->Undo();
  // The record now holds the reverse move: its source is where the block went.
  const int32_t moved = record->Source;
  // Where the passed paragraph or row now starts: right after the block when it went up, at the
  // block's old place when it went down. A block of two moved from 5 to 4 leaves the former
  // paragraph 4 at 6.
  const int32_t reverseTarget = direction < 0 ? moved + c : s;
  if (tableCase || selected) {
    const int32_t end = moved + c - 1;
    doc.Edit.Selection.SetRange(moved, 0, end, ParCharCount(doc, end));
    UndoHistory(doc).KeepCaret = true;
    // The caret goes to the leading edge of the block, its start when moving up and its end when
    // moving down.
    doc.Edit.Caret = direction < 0 ? TDocPos{moved, 0, 0, 0} : TDocPos{end, ParCharCount(doc, end), 0, 0};
  } else {
    // Without a selection the caret keeps its character, limited to the place before the final
    // mark.
    doc.Edit.Caret = TDocPos{moved, std::min(caretChar, std::max(0, ParCharCount(doc, moved) - 1)), 0, 0};
  }
  AddSubOperation(doc, std::move(record));
  TPostActions& post = GetPostActions(doc);
  post.Selection.Assign(doc.Edit.Selection);
  post.Caret = doc.Edit.Caret;
  // The move can change the tables at both ends of the block and at the passed neighbour, so each
  // of these places that lies in a table is normalized.
  for (int32_t par : {reverseTarget, moved + c - 1, moved})
    if (doc.ParAt(par) && doc.IsTablePar(par)) TableEditing().NormalizeTable(doc, par);
}

void GoToLastEdit(TDoc& doc) {
  TUndoHistory& history = UndoHistory(doc);
  if (history.Operations.empty()) {
    SetCaretPos(doc, doc.Edit.Caret, cmSameLineQuick | cmDeselect);
    return;
  }
  const int32_t index = doc.Edit.LastDoneIndex;
  // A negative index means that no operation is in effect, and the target is the caret from before
  // the first one. Otherwise it is the caret the last done operation left, with the index held
  // within the list.
  const TDocPos pos = index < 0 ? history.Operations.front()->CaretBefore
                                : history.Operations[static_cast<size_t>(std::min<int32_t>(index, static_cast<int32_t>(history.Operations.size()) - 1))]->CaretAfter;
  TDocRange story;
  GetCaretStoryRange(doc, story);
  // A place outside the caret's present story is not visited; the caret stays where it is.
  if (pos.Par < story.Start.Par || pos.Par > story.End.Par) return;
  MoveCaret(doc, pos.Par, pos.Char, cmSameLineQuick | cmDeselect, pos.Line);
}

void RegisterParagraphCommandActions() {
  RegisterEditAction<TJoinParagraphsArgs>([](TDoc& doc, TJoinParagraphsArgs& a) { JoinParagraphs(doc, a.First, a.Last); });
  RegisterEditAction<TSplitParagraphsArgs>([](TDoc& doc, TSplitParagraphsArgs& a) { SplitParagraphs(doc, a.First, a.Last); });
  // Sorted carries the outcome from the first routine to the last, so a refused sort brings no
  // question about duplicates.
  RegisterEditAction<TSortParagraphsArgs>(
      [](TDoc& doc, TSortParagraphsArgs& a) { a.Sorted = SortParagraphs(doc, a.First, a.Last, a.Descending != 0); },
      {},
      [](TDoc& doc, TSortParagraphsArgs& a) {
        if (a.Sorted) OfferDuplicateSelection(doc, a.First, a.Last);
      });
  RegisterEditAction<TMoveParagraphsArgs>([](TDoc& doc, TMoveParagraphsArgs& a) { MoveParagraphs(doc, a.Direction); });
}
