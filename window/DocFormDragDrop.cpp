/*
 * Moves or copies text by dragging, within a window, between windows and from other programs.
 * DragSelectionTo follows the pointer with a drop caret, which is the document's own caret, and
 * hands over to StartOleDrag once the pointer leaves the client area; DropDraggedSelection
 * finishes a drag that stayed inside. TDocDropTarget serves data dragged over a window: it feeds
 * the same pointer code through BeginDropOver and MouseMove, then pastes on Drop. The two sides of
 * a drag between documents meet in gDragState, through which the source learns which operation the
 * drop recorded.
 */
#include "window/DocFormDragDrop.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "core/Messages.h"
#include "document/ContentStream.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "editing/CaretMoves.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "editing/Operation.h"
#include "editing/Selection.h"
#include "editing/TableQueries.h"
#include "editing/TextQueries.h"
#include "editing/TextToStream.h"
#include "editing/UndoHistory.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"
#include "window/DocFormCursors.h"
#include "window/DocFormServices.h"

namespace {

// Holds values only while StartOleDrag waits in RunDrag: the source document goes in before, Drop
// adds the operation it recorded, and both are cleared afterwards, also when the runner throws.
TDragState gDragState;
IDragRunner* gRunner = nullptr;

constexpr int32_t kDropSound = 10020;
constexpr int32_t kInsertClipCommand = 5200;
constexpr const char* kNoteEndRefusal =
    "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.";
constexpr const char* kNoteStoryRefusal = "This operation is not possible on footnotes/endnotes.";
// Edit action 18's flags of a drop: the inserted text selected, the story's last mark may go.
constexpr uint16_t kDropFlags = idSelectInserted | idLastParMark;

// The operation the document recorded last; nullptr when none.
TOperation* LastOperation(TDoc& doc) {
  // LastDoneIndex can be negative or lie past the list, so it is checked before use. The pointer
  // returned still belongs to the history.
  TUndoHistory& history = UndoHistory(doc);
  const int32_t index = doc.Edit.LastDoneIndex;
  if (index < 0 || index >= static_cast<int32_t>(history.Operations.size())) return nullptr;
  return history.Operations[static_cast<size_t>(index)].get();
}

// A section, column or page break or a note reference is selected.
bool SelectionHasBreaks(TDoc& doc) {
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t i = 0; i < selection.Count(); ++i) {
    const TDocRange& range = *selection.GetRange(i);
    for (int32_t index = range.Start.Par; index <= range.End.Par; ++index) {
      const TPar* par = doc.ParAt(index);
      if (!par) break;
      // The end of a range is exclusive, and paragraphs between the first and last are scanned
      // whole. A range from paragraph 3, character 5 to paragraph 5, character 2 checks paragraph
      // 3 from 5 on, all of 4, and characters 0 and 1 of 5.
      const int32_t from = index == range.Start.Par ? range.Start.Char : 0;
      const int32_t to = index == range.End.Par ? range.End.Char : par->CharCount();
      const uint8_t* codes = par->CharCodes().Data();
      for (int32_t c = std::max(0, from); c < std::min(to, par->CharCount()); ++c)
        if (codes[c] == ccSectionBreak || codes[c] == ccColumnBreak || codes[c] == ccPageBreak) return true;
    }
  }
  std::vector<TField*> notes;
  GetFieldsInFragment(doc, selection, rtNoteRef, notes);
  return !notes.empty();
}

bool SelectionIsOneObject(TDoc& doc) {
  const TCompoundFragment& selection = doc.Edit.Selection;
  return selection.Count() == 1 && IsSingleObjectRange(doc, *selection.GetRange(0));
}

// Every range has to pass; a single one that cuts a word turns whole-word dropping off in
// DragSelectionTo.
bool SelectionOnWordBoundaries(TDoc& doc) {
  const TCompoundFragment& selection = doc.Edit.Selection;
  for (int32_t i = 0; i < selection.Count(); ++i)
    if (!RangeOnWordBoundaries(doc, *selection.GetRange(i))) return false;
  return true;
}

// Two documents side by side scroll together: the receiving document of a drop, which was not
// the active one while the drop scrolled it, takes its partner along.
void FollowSideBySide(TDoc& receiving) {
  if (!Options().Internal.SideBySide_SyncScroll) return;
  TDoc* partnerDoc = OpenDocList().SyncScrollPartner(receiving);
  TDocView* view = FirstView(receiving);
  TDocView* partner = partnerDoc ? FirstView(*partnerDoc) : nullptr;
  if (!view || !partner || partner == view) return;
  // The partner keeps its own horizontal position; only the vertical one follows, shifted by the
  // offset kept in the receiving view.
  partner->ScrollTo(partner->ScrollX, view->ScrollY + view->SyncScrollOffset);
}

// The dropped data stays attached to the clipboard manager while the drop reads it.
class TAttachedData {
public:
  TAttachedData(TClipboardManager& manager, TClipboard& data) : FManager(manager) { manager.AttachData(&data); }
  // Closing comes before detaching, so the manager is not left open on data that is gone. This
  // runs on every way out, including after a failed Open and after Drop has already closed the
  // manager itself.
  ~TAttachedData() {
    FManager.Close();
    FManager.AttachData(nullptr);
  }
  TAttachedData(const TAttachedData&) = delete;
  TAttachedData& operator=(const TAttachedData&) = delete;

private:
  TClipboardManager& FManager;
};

}  // namespace

// Ctrl without Shift asks for a copy, any other combination for a move. If the source does not
// allow the wish, the other effect is used: with only deCopy allowed and no key held, the result
// is deCopy. With neither allowed it is deNone.
uint8_t DropEffectFor(uint16_t keyState, uint8_t allowed) {
  const bool ctrlAlone = (keyState & (mkControl | mkShift)) == mkControl;
  const uint8_t wanted = ctrlAlone ? deCopy : deMove;
  if (allowed & wanted) return wanted;
  const uint8_t other = wanted == deCopy ? deMove : deCopy;
  return (allowed & other) ? other : deNone;
}

TDragState& DragState() { return gDragState; }

IDragRunner::~IDragRunner() = default;

// The runner is kept as a bare pointer and never deleted here, so it has to outlive its
// registration. Passing nullptr makes StartOleDrag throw.
void RegisterDragRunner(IDragRunner* runner) { gRunner = runner; }

// Splits a list of paths separated by NUL characters. Doubled or closing NULs yield empty pieces,
// which are skipped, and a last path without a NUL runs to the end of the bytes.
std::vector<std::string> DroppedFiles(const std::string& bytes) {
  std::vector<std::string> files;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\0', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string path = bytes.substr(start, end - start);
    // Only files that exist here are taken; folders, devices and anything else are not.
    std::error_code error;
    // The overload taking an error code reports a path that cannot be examined as no regular file
    // instead of throwing in the middle of a drop.
    if (!path.empty() && std::filesystem::path(path).is_absolute() && std::filesystem::is_regular_file(path, error))
      files.push_back(path);
    start = end + 1;
  }
  return files;
}

// ---- the window's side of a drag ----------------------------------------------------------------

void TDocForm::EraseDropCaret() {
  // Drawing and erasing are the same inverting call, so the flag must match what is on the screen:
  // one call too many would draw the mark again.
  if (!FDropCaretShown) return;
  FDropCaretShown = false;
  if (FDoc) ::InvertCaret(*FDoc);
}

// Does nothing while this window's own OLE drag runs, so a pointer move arriving then cannot start
// a second one.
void TDocForm::DragSelectionTo(const TMouseMessage& message) {
  if (!IsLive() || !FDraggingSelection || FOleDragRunning) return;
  TDoc& doc = *FDoc;
  if (!Options().Edit.DragDrop || SelectionOnRowEndsOnly(doc)) return;
  // A press that has moved by less than 2 pixels both ways is not yet a drag. Data dragged in from
  // outside skips this test and the one for leaving the client.
  if (!FOleDragOver && std::abs(message.Point.X - FMouse.PressPoint.X) < 2 &&
      std::abs(message.Point.Y - FMouse.PressPoint.Y) < 2)
    return;
  TRect client = FHost->ClientRect();
  // The margin of 3 pixels keeps a pointer that just grazes the edge from starting an OLE drag.
  client = {client.Left - 3, client.Top - 3, client.Right + 3, client.Bottom + 3};
  if (!FOleDragOver && !client.Contains(message.Point.X, message.Point.Y)) {
    StartOleDrag();
    return;
  }
  // The prompt's sound came with the prompt (ShowDragPrompt); a drop sounds after it.
  FDragPromptShown = true;
  TDocHitInfo hit;
  HitTest(message.Point.X, message.Point.Y, hit);
  // Over a place that takes no text, the drop caret stays at its last position.
  TDocPos drop = hit.HasPosition() && !doc.IsParInactive(hit.Position.Par) ? hit.Position : doc.Edit.Caret;
  if (!SamePosition(drop, doc.Edit.Caret) || !FDropCaretShown) {
    // With whole words, a drop inside a word goes before or after it (after from its middle on).
    TDocSpan word;
    if (Options().Edit.SelWholeWords && !SelectionIsOneObject(doc) && SelectionOnWordBoundaries(doc)) {
      GetWordAt(doc, drop, word);
      // For a word at 10 with 5 characters, a drop at 12 gives 4 against 5 and goes to 10, while a
      // drop at 13 gives 6 and goes to 15. Drops on either edge are left alone.
      if (word.Count > 0 && drop.Char > word.Pos.Char && drop.Char < word.Pos.Char + word.Count)
        drop.Char = (drop.Char - word.Pos.Char) * 2 >= word.Count ? word.Pos.Char + word.Count : word.Pos.Char;
    }
    // The old mark has to go before the caret moves, and the new one is drawn after scrolling,
    // because InvertCaret is given only the document and no position. SetCaretPos gets no
    // cmDeselect here, as the selection is what is being dragged.
    EraseDropCaret();
    SetCaretPos(doc, drop, 0);
    FView->ScrollCaretIntoView(0);
    ::InvertCaret(doc);
    FDropCaretShown = true;
    FGoalColumn = kUndefined;
    FPageKeyTarget = {};
  }
  SetCursor(FMouse.DragCopies ? crDupText : crDragText);
}

// Runs the whole OLE drag before returning, then settles the source side. The check for a runner
// comes before any state changes, so its exception leaves the drag as it was.
void TDocForm::StartOleDrag() {
  if (!gRunner) throw std::logic_error("no drag runner is registered to drag text out of the document window");
  StopAutoScroll();
  EraseDropCaret();
  FOleDragRunning = true;
  gDragState = {FDoc, nullptr};
  bool cameBack = false;
  uint8_t effect = deNone;
  try {
    effect = gRunner->RunDrag(*this, deCopy | deMove, cameBack);
  } catch (...) {
    gDragState = {};
    FOleDragRunning = false;
    throw;
  }
  // Taken out before the state is cleared, since linking the two operations below still needs it.
  TOperation* dropped = gDragState.DroppedOperation;
  gDragState = {};
  FOleDragRunning = false;
  // Only a reported move removes the text. Drop returns deNone when it recorded nothing, so a
  // failed drop leaves the source text in place.
  if (effect == deMove && IsLive() && FDoc->Edit.HasSelection()) {
    // The text went to another document: it leaves this one, and undoing either side undoes
    // both.
    TDoc& doc = *FDoc;
    const uint32_t serial = GetLastOperationSerial(doc);
    TCompoundFragment selection;
    selection.Assign(doc.Edit.Selection);
    SetKindOverride(doc, okDragDrop);
    TDeleteRangeArgs args;
    args.Fragment = &selection;
    ExecuteCommand(doc, args);
    // A changed serial shows that the deletion recorded an operation. Without that test,
    // LastOperation could return an older one, which would then be linked to the drop.
    TOperation* removed = GetLastOperationSerial(doc) != serial ? LastOperation(doc) : nullptr;
    if (removed && dropped) {
      removed->LinkWith(*dropped);
      dropped->Kind = okDragDrop;
    }
  }
  if (dropped) FollowSideBySide(dropped->Doc);
  // Asked again because the window may have stopped being live during the drag or the deletion.
  if (!IsLive()) return;
  // If the pointer came back, capture is taken again and the drag goes on inside the window, as
  // FDraggingSelection is still set.
  if (cameBack) {
    FHost->SetCapture();
  } else {
    CancelMode();
  }
}

// Drops the selection at the document's caret, which DragSelectionTo has moved there. True means
// the release has been dealt with, also when it ended in a refusal.
bool TDocForm::DropDraggedSelection(uint16_t keyState, bool dropCaretShown) {
  TDoc& doc = *FDoc;
  const TCompoundFragment& selection = doc.Edit.Selection;
  const bool copying = FMouse.DragCopies || (keyState & mkControl);
  const TDocPos target = doc.Edit.Caret;
  if (selection.Count() == 1) {
    const TDocRange& range = *selection.GetRange(0);
    // A move onto either end of the range changes nothing, so the ends count as inside; a copy
    // there is a real insertion beside the original. With characters 5 to 10 selected, a drop at
    // 10 deselects when moving and duplicates when copying.
    const bool inside = copying ? ComparePositions(range.Start, target) < 0 && ComparePositions(target, range.End) < 0
                                : PosInClosedRange(target, range);
    if (inside) {
      Deselect(doc, 0);
      return true;
    }
  }
  // With no drop caret there is no target to drop at, and nothing is edited.
  if (!dropCaretShown) return selection.Count() == 1;
  if (SelectionHasNoteEnd(doc)) {
    ShowInfoMsg(kNoteEndRefusal);
    return true;
  }
  const int32_t story = doc.StoryOfPar(target.Par);
  if ((story == stFootnotes || story == stEndnotes) && SelectionHasBreaks(doc)) {
    ShowInfoMsg(kNoteStoryRefusal);
    return true;
  }
  // The command works from a copy, because idSelectInserted replaces the document's selection
  // while args.Fragment is still in use.
  TCompoundFragment source;
  source.Assign(selection);
  uint16_t flags = kDropFlags;
  if (Options().Edit.WiseCutPaste) {
    if (source.Count() == 1 && RangeOnWordBoundaries(doc, *source.GetRange(0))) flags |= idSmartSpacing;
    if (source.Count() > 1) flags |= idSmartSpacingAtWords;
  }
  if (!copying) flags |= idMove;
  TMoveOrCopyRangeArgs args;
  args.Fragment = &source;
  args.Start = source.GetRange(0)->Start;
  args.End = source.LastRange()->End;
  args.Target = target;
  args.Flags = flags;
  ExecuteCommand(doc, args);
  if (FDragPromptShown) TypingHelpers().PlayEvent(kDropSound, false);
  return true;
}

// Puts the window into the state of a drag begun at this point. FOleDragOver is set before
// DragSelectionTo runs, so the first call already shows the drop caret, although the pointer has
// not moved from PressPoint.
void TDocForm::BeginDropOver(TPoint point, bool carriesClip, uint8_t effect) {
  if (!IsLive()) return;
  FOleDragIsClip = carriesClip;
  FOleDragEffect = effect;
  FHost->Activate();
  HideCaret();
  FDraggingSelection = true;
  FOleDragOver = true;
  FDragPromptShown = false;
  FMouse.PressPoint = point;
  DragSelectionTo({point, mkLButton, false, 0});
}

// ---- the drop target ----------------------------------------------------------------------------

uint8_t TDocDropTarget::DragEnter(TClipboard& data, uint16_t keyState, TPoint point, uint8_t allowed) {
  // The results of the previous drag are reset first, so a refusal leaves FAccept false for the
  // DragOver and Drop that follow.
  FAllowed = allowed;
  FAccept = false;
  FIsClip = false;
  if (Options().Edit.DragDrop && FForm.IsLive()) {
    TClipboardManager& manager = ClipboardManager();
    {
      // Attached only while the formats are queried, and released at the end of this block, before
      // the window reacts.
      TAttachedData attached(manager, data);
      if (manager.Open(0)) {
        FIsClip = manager.HasFormat(cfClipLibrary);
        FAccept = (manager.GetDataKind() != cdkNone || manager.HasFormat(cfHDrop) || FIsClip) &&
                  (allowed & (deCopy | deMove)) != 0;
      }
    }
  }
  FLastEffect = FAccept ? DropEffectFor(keyState, allowed) : deNone;
  if (FAccept) FForm.BeginDropOver(point, FIsClip, FLastEffect);
  return FLastEffect;
}

uint8_t TDocDropTarget::DragOver(uint16_t keyState, TPoint point) {
  // Worked out anew on each call, since Ctrl or Shift may change while the pointer rests.
  FLastEffect = FAccept ? DropEffectFor(keyState, FAllowed) : deNone;
  if (FAccept && FForm.IsLive()) {
    FForm.SetDropOverEffect(FLastEffect);
    // The window's own drag code moves the drop caret and scrolls. The drag machinery repeats
    // DragOver while the pointer rests: a repeat at the same point is no move, so the rest the
    // auto-scroll waits for goes on.
    const TPoint rested = FForm.AutoScrollPoint();
    // Read before MouseMove, which may restart the rest; the saved tick is put back if the point
    // is the same.
    const uint32_t restingSince = FForm.AutoScrollTick();
    FForm.MouseMove({point, static_cast<uint16_t>(keyState | mkLButton), false, 0});
    const TPoint now = FForm.AutoScrollPoint();
    if (now.X == rested.X && now.Y == rested.Y) FForm.KeepAutoScrollRest(restingSince);
  }
  return FLastEffect;
}

void TDocDropTarget::DragLeave() {
  if (FForm.IsLive()) FForm.CancelMode();
}

uint8_t TDocDropTarget::Drop(TClipboard& data, uint16_t keyState, TPoint point) {
  if (!FForm.IsLive()) return deNone;
  // Ends the drag-over state before anything is inserted.
  FForm.CancelMode();
  if (!FAccept) return deNone;
  TDoc& doc = *FForm.Document();
  TClipboardManager& manager = ClipboardManager();
  TAttachedData attached(manager, data);
  if (!manager.Open(0)) return deNone;
  const int32_t kind = manager.GetDataKind();
  const bool isClip = manager.HasFormat(cfClipLibrary);
  std::string fileList;
  // The file list is read here because the manager is closed before the branches below run. The
  // data itself stays attached until the method returns, so it is still there for the paste.
  if (kind == cdkFiles || (kind == cdkNone && manager.HasFormat(cfHDrop))) manager.GetData(cfHDrop, fileList);
  manager.Close();
  TDocHitInfo hit;
  FForm.HitTest(point.X, point.Y, hit);
  // If the point gives no active position, the caret stays where it is and the data goes in there.
  if (hit.HasPosition() && !doc.IsParInactive(hit.Position.Par)) SetCaretPos(doc, hit.Position, cmDeselect);
  const uint32_t serial = GetLastOperationSerial(doc);
  if (kind != cdkNone && kind != cdkFiles) {
    PasteFromClipboard(doc);
    // SourceDoc is set only when the drag began in a window of this program. The operation is then
    // left for StartOleDrag, which links it with the deletion so that both are undone together.
    if (DragState().SourceDoc && GetLastOperationSerial(doc) != serial) {
      TUndoHistory& history = UndoHistory(doc);
      const int32_t index = doc.Edit.LastDoneIndex;
      if (index >= 0 && index < static_cast<int32_t>(history.Operations.size()))
        DragState().DroppedOperation = history.Operations[static_cast<size_t>(index)].get();
    }
  } else if (isClip) {
    WindowShell().ExecuteCommand(kInsertClipCommand);
  } else {
    const std::vector<std::string> files = DroppedFiles(fileList);
    if (!files.empty()) WindowShell().DropFiles(doc, files, (keyState & mkControl) ? 2 : 1);
  }
  TypingHelpers().PlayEvent(kDropSound, false);
  // An unchanged serial means the document recorded nothing, for instance when the data held no
  // usable file. Answering deNone then keeps a moving source from deleting its text.
  if (GetLastOperationSerial(doc) == serial) return FLastEffect = deNone;
  return FLastEffect = DropEffectFor(keyState, FAllowed);
}
