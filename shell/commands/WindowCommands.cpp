/*
 * Carries out the window commands: cascading, tiling, minimising and restoring the document
 * windows, activating one, and pairing two. ExecuteCommand picks the action, FArea moves the
 * windows and FDocuments supplies the open documents. SideBySide both starts a pair and lays out a
 * running one again, with FSideBySideSaved telling the two cases apart; LeaveSideBySide puts back
 * what FSaved holds. The pair and its flag live in FDocuments but the saved places live here, so
 * both sides must change together.
 */
#include "shell/commands/WindowCommands.h"

#include <cmath>
#include <utility>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/view/DocView.h"
#include "shell/CommandManager.h"
#include "shell/documents/DocDispatcher.h"

namespace {

constexpr int32_t kActivateWindowHelp = 35000;

}  // namespace

// Gives an empty list for an empty area or a count of zero or less, so callers go by the size of
// the result, not by count.
std::vector<TRect> TileRects(const TRect& area, int count, bool horizontal) {
  std::vector<TRect> rects;
  if (count <= 0 || area.IsEmpty()) return rects;
  // Lanes run across the tiling direction: columns for horizontal tiling, rows for vertical.
  const int lanes = count < 4 ? 1 : static_cast<int>(std::sqrt(static_cast<double>(count)));
  const int32_t across = horizontal ? area.Width() : area.Height();
  const int32_t along = horizontal ? area.Height() : area.Width();
  const int32_t acrossStart = horizontal ? area.Left : area.Top;
  const int32_t alongStart = horizontal ? area.Top : area.Left;
  int placed = 0;
  // For 5 windows there are 2 lanes: 5 / 2 gives each 2 and the remainder of 1 goes to lane 1, so
  // they hold 2 and 3.
  for (int lane = 0; lane < lanes; ++lane) {
    // The later lanes take the windows that do not divide evenly.
    const int inLane = count / lanes + (lane >= lanes - count % lanes ? 1 : 0);
    // Each edge comes from the full length, not from adding rounded sizes, so neighbours share an
    // edge and the last ends on the border: 100 units in 3 parts give edges 0, 33, 66, 100. The
    // 64-bit product keeps the multiplication from overflowing.
    const int32_t laneFrom = acrossStart + static_cast<int32_t>(static_cast<int64_t>(across) * lane / lanes);
    const int32_t laneTo = acrossStart + static_cast<int32_t>(static_cast<int64_t>(across) * (lane + 1) / lanes);
    for (int i = 0; i < inLane; ++i, ++placed) {
      const int32_t from = alongStart + static_cast<int32_t>(static_cast<int64_t>(along) * i / inLane);
      const int32_t to = alongStart + static_cast<int32_t>(static_cast<int64_t>(along) * (i + 1) / inLane);
      rects.push_back(horizontal ? TRect{laneFrom, from, laneTo, to} : TRect{from, laneFrom, to, laneTo});
    }
  }
  return rects;
}

TWindowCommandExecutor::TWindowCommandExecutor(TCommandDispatcher& commands, TDocDispatcher& documents,
                                               IDocWindowArea& area)
    : FCommands(commands), FDocuments(documents), FArea(area) {}

TWindowCommandExecutor::~TWindowCommandExecutor() { FCommands.UnregisterExecutor(this); }

// The dispatcher gets a pointer to this executor, which the destructor withdraws, so the
// dispatcher has to outlive it.
void TWindowCommandExecutor::Register() { FCommands.RegisterExecutor(90000, 92999, this); }

bool TWindowCommandExecutor::CanUndoMinimizeAll() const {
  for (const auto& [doc, state] : FStatesBeforeMinimize)
    if (FDocuments.Entry(*doc) && FArea.WindowState(*doc) != state) return true;
  return false;
}

// Minimised windows stay as they are and take no share of the area.
void TWindowCommandExecutor::Tile(bool horizontal) {
  std::vector<TDoc*> shown;
  for (const auto& entry : FDocuments.Docs())
    if (FArea.WindowState(*entry->Doc) != wsMinimized) shown.push_back(entry->Doc.get());
  const std::vector<TRect> rects = TileRects(FArea.AreaRect(), static_cast<int>(shown.size()), horizontal);
  for (size_t i = 0; i < rects.size(); ++i) {
    // The state comes first because SetWindowRect places a window that is in normal state.
    FArea.SetWindowState(*shown[i], wsNormal);
    FArea.SetWindowRect(*shown[i], rects[i]);
  }
}

void TWindowCommandExecutor::MinimizeAll() {
  bool any = false;
  for (const auto& entry : FDocuments.Docs()) {
    TDoc& doc = *entry->Doc;
    const int32_t state = FArea.WindowState(doc);
    // Skipping minimised windows also protects their record: a second run does not overwrite the
    // state from before the first with wsMinimized.
    if (state == wsMinimized) continue;
    FStatesBeforeMinimize[&doc] = state;
    FArea.SetWindowState(doc, wsMinimized);
    any = true;
  }
  if (any) FCommands.Environment().UpdateCommandStates();
}

void TWindowCommandExecutor::UndoMinimizeAll() {
  bool any = false;
  for (const auto& [doc, state] : FStatesBeforeMinimize) {
    TOpenDoc* entry = FDocuments.Entry(*doc);
    // A window the user restored by hand keeps what it has now.
    if (!entry || FArea.WindowState(*doc) != wsMinimized || state == wsMinimized) continue;
    FArea.SetWindowState(*entry->Doc, state);
    any = true;
  }
  // The records serve one undo; windows skipped above lose theirs too.
  FStatesBeforeMinimize.clear();
  if (any) FCommands.Environment().UpdateCommandStates();
}

void TWindowCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  switch (command) {
    // Arranging the windows another way ends side by side: the pair gets back its windows' zoom
    // (a fitted zoom of the halves would follow the new window sizes) before the arrangement.
    case 90000:
      if (SideBySideActive()) LeaveSideBySide();
      FArea.Cascade();
      return;
    case 90020:
    case 90040:
      if (SideBySideActive()) LeaveSideBySide();
      Tile(command == 90020);
      return;
    case 90060: MinimizeAll(); return;
    case 90080: UndoMinimizeAll(); return;
    case 90100:
      if (TDoc* chosen = FArea.ChooseDocWindow("Activate Window", nullptr, kActivateWindowHelp)) FDocuments.ActivateDoc(*chosen);
      return;
    case 90400:
    case 90401:
    case 90402:
    case 90403:
    case 90405:
    case 90406: SideBySideCommand(command); return;
    default: break;
  }
  if (command >= 90105 && command <= 90113) {
    // 90105 is the first document in tab order and 90113 the ninth; a place past the last open
    // document does nothing.
    const size_t index = static_cast<size_t>(command - 90105);
    if (index < FDocuments.Docs().size()) FDocuments.ActivateDoc(*FDocuments.Docs()[index]->Doc);
    return;
  }
  if (command >= 90160 && command <= 90162 && doc) {
    // The offset is the TDocWindowState value itself: 90160 normal, 90161 minimised, 90162
    // maximised. Renumbering either breaks this.
    FArea.SetWindowState(*doc, command - 90160);
    return;
  }
}

// ---- side by side

bool TWindowCommandExecutor::SideBySideActive() const { return FDocuments.Flags & dfSideBySide; }

void TWindowCommandExecutor::SideBySideCommand(int32_t command) {
  TDoc* first = FDocuments.SideBySideFirst;
  TDoc* second = FDocuments.SideBySideSecond;
  switch (command) {
    case 90400: {
      if (SideBySideActive()) return LeaveSideBySide();
      TDoc* active = FDocuments.ActiveDoc();
      if (!active) return;
      TDoc* other = nullptr;
      // With exactly two documents open the partner is clear, so no dialog is shown.
      if (FDocuments.DocCount() == 2)
        other = FDocuments.Docs()[0]->Doc.get() == active ? FDocuments.Docs()[1]->Doc.get() : FDocuments.Docs()[0]->Doc.get();
      else
        other = FArea.ChooseDocWindow("View Side by Side With ...", active, 0);
      if (other && other != active) SideBySide(active, other);
      return;
    }
    case 90401: {
      Options().Internal.SideBySide_SyncScroll = !Options().Internal.SideBySide_SyncScroll;
      // Synchronised scrolling keeps the distance the two stand apart now.
      TDocView* firstView = first ? FirstView(*first) : nullptr;
      TDocView* secondView = second ? FirstView(*second) : nullptr;
      if (SideBySideActive() && firstView && secondView) {
        // With the first view at 100 and the second at 250 the offsets become 150 and -150; they
        // must stay opposite so that either view can lead.
        firstView->SyncScrollOffset = secondView->ScrollY - firstView->ScrollY;
        secondView->SyncScrollOffset = -firstView->SyncScrollOffset;
      }
      FCommands.Environment().UpdateCommandStates();
      return;
    }
    case 90402:
    case 90403:
      // The choice is stored even when no pair is shown, and a running pair is laid out again at
      // once. 90405 does only the latter, which also resets both zooms.
      Options().Internal.SideBySide_Orientation = command == 90403;
      [[fallthrough]];
    case 90405:
      if (SideBySideActive() && first && second) SideBySide(first, second);
      return;
    case 90406: {
      if (!SideBySideActive() || !first || !second) return;
      // The windows change places; each document keeps its own view and what it had before.
      const TRect firstRect = FArea.WindowRect(*first);
      FArea.SetWindowRect(*first, FArea.WindowRect(*second));
      FArea.SetWindowRect(*second, firstRect);
      // LeaveSideBySide matches FSaved to the pair by index, so both swap together; otherwise each
      // document would get the other's place and zoom back.
      std::swap(FSaved[0], FSaved[1]);
      std::swap(FDocuments.SideBySideFirst, FDocuments.SideBySideSecond);
      FCommands.Environment().UpdateCommandStates();
      return;
    }
    default: return;
  }
}

// The state is passed in because SideBySide may record another one than the window reports.
// Without a view the zoom stays at the defaults, 100 percent and mode 0.
TWindowCommandExecutor::TSavedWindow TWindowCommandExecutor::SavedWindowOf(TDoc& doc, int32_t state) const {
  TSavedWindow saved;
  saved.State = state;
  saved.Rect = FArea.WindowRect(doc);
  if (const TDocView* view = FirstView(doc)) {
    saved.ZoomPercent = view->ZoomPercent;
    saved.ZoomMode = view->ZoomMode;
  }
  return saved;
}

// Goes through command 206100 under a document scope, since the document to zoom need not be the
// active one. The percent must fit 16 bits and the mode 8.
void TWindowCommandExecutor::Zoom(TDoc& doc, int32_t percent, int32_t mode) {
  TZoomRecord zoom;
  zoom.Percent = static_cast<int16_t>(percent);
  zoom.Mode = static_cast<uint8_t>(mode);
  TCommandDocScope commandDoc(doc);
  FCommands.ExecuteCommandWithData(206100, TCommandData(zoom));
}

void TWindowCommandExecutor::SideBySide(TDoc* first, TDoc* second) {
  if (!first || !second || first == second || !FDocuments.Entry(*first) || !FDocuments.Entry(*second))
    return LeaveSideBySide();
  TDocView* firstView = FirstView(*first);
  TDocView* secondView = FirstView(*second);
  if (firstView && secondView && second->ViewMode() != first->ViewMode()) secondView->SetViewMode(first->ViewMode());
  FDocuments.SideBySideFirst = first;
  FDocuments.SideBySideSecond = second;
  FDocuments.Flags |= dfSideBySide;
  // Only the start of a pair records places. Laying it out again would otherwise save the halves
  // as the windows' original places.
  const bool firstEntry = !FSideBySideSaved;
  if (firstEntry) {
    const int32_t firstState = FArea.WindowState(*first);
    FSaved[0] = SavedWindowOf(*first, firstState);
    // A maximised first window makes the second count as maximised too, whatever state it reports,
    // so both come back maximised.
    FSaved[1] = SavedWindowOf(*second, firstState == wsMaximized ? wsMaximized : FArea.WindowState(*second));
    if (firstView) firstView->SyncScrollOffset = 0;
    if (secondView) secondView->SyncScrollOffset = 0;
  }
  if (TDoc* active = FDocuments.ActiveDoc()) FArea.SetWindowState(*active, wsNormal);
  FArea.SetWindowState(*first, wsNormal);
  FArea.SetWindowState(*second, wsNormal);
  TRect area = FArea.AreaRect();
  area.Right -= 4;
  area.Bottom -= 4;
  // Orientation false stacks the pair, true puts it left and right. An area of 1000 by 800 at the
  // origin gives halves with tops at 0 and 400, or lefts at 0 and 500.
  const std::vector<TRect> halves = TileRects(area, 2, !Options().Internal.SideBySide_Orientation);
  if (halves.size() == 2) {
    FArea.SetWindowRect(*first, halves[0]);
    FArea.SetWindowRect(*second, halves[1]);
  }
  const TInternalOptions& options = Options().Internal;
  // The zoom follows the placing so that a fitted zoom is worked out for the new window size.
  Zoom(*first, options.SideBySide_Zoom, options.SideBySide_ZoomKind);
  Zoom(*second, options.SideBySide_Zoom, options.SideBySide_ZoomKind);
  // The order leaves the first document active, with the second activated just before it.
  FDocuments.ActivateDoc(*second);
  FDocuments.ActivateDoc(*first);
  // Only a new pair is aligned, matching the zero offsets set above; a later layout keeps the
  // distance the user has chosen.
  if (firstEntry && Options().Internal.SideBySide_SyncScroll && firstView && secondView)
    secondView->ScrollTo(firstView->ScrollX, firstView->ScrollY);
  FSideBySideSaved = true;
  FCommands.Environment().UpdateCommandStates();
}

void TWindowCommandExecutor::LeaveSideBySide() {
  FDocuments.Flags &= static_cast<uint16_t>(~dfSideBySide);
  TDoc* pair[2] = {FDocuments.SideBySideFirst, FDocuments.SideBySideSecond};
  for (int side = 1; side >= 0; --side) {
    TDoc* doc = pair[side];
    if (!doc || !FDocuments.Entry(*doc) || !FSideBySideSaved) continue;
    const TSavedWindow& saved = FSaved[side];
    // The window must be normal to take its rectangle; the saved state comes after, so a maximised
    // window still has its old place to return to. The zoom goes last, when the size is final.
    FArea.SetWindowState(*doc, wsNormal);
    FArea.SetWindowRect(*doc, saved.Rect);
    FArea.SetWindowState(*doc, saved.State);
    Zoom(*doc, saved.ZoomPercent, saved.ZoomMode);
  }
  FDocuments.SideBySideFirst = FDocuments.SideBySideSecond = nullptr;
  // Marks FSaved as stale, so the next pair records its windows afresh.
  FSideBySideSaved = false;
  FCommands.Environment().UpdateCommandStates();
  if (TDoc* active = FDocuments.ActiveDoc()) FDocuments.ActivateDoc(*active);
}

bool TWindowCommandExecutor::IsOpen(const TDoc* doc) const {
  // The remembered pair may name a document closed since: only addresses are compared.
  for (const auto& entry : FDocuments.Docs())
    if (entry->Doc.get() == doc) return true;
  return false;
}

void TWindowCommandExecutor::RequestSideBySide(TDoc* first, TDoc* second) {
  FRequested[0] = first;
  FRequested[1] = second;
}

// A request is used up by one call, even when a document has closed meanwhile. If a pair is
// already shown, that pair is laid out again and the requested one is ignored.
void TWindowCommandExecutor::RestoreSideBySide() {
  TDoc* first = FRequested[0];
  TDoc* second = FRequested[1];
  if (!first || !second) return;
  FRequested[0] = FRequested[1] = nullptr;
  TDoc* active = FDocuments.ActiveDoc();
  if (SideBySideActive())
    SideBySide(FDocuments.SideBySideFirst, FDocuments.SideBySideSecond);
  else if (IsOpen(first) && IsOpen(second))
    SideBySide(first, second);
  else
    return;
  // The second window stays the active one when it was.
  if (active == FDocuments.SideBySideSecond) FDocuments.ActivateDoc(*active);
}
