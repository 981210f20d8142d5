/*
 * Runs the window commands 90000-92999: it arranges, minimizes, restores and activates document
 * windows. ExecuteCommand chooses the action, the document list says which windows exist, and the
 * window area reads and sets their states and rectangles. TileRects is plain arithmetic that Tile
 * applies to the windows that are not minimized. MinimizeAll and UndoMinimizeAll work as a pair
 * through FStatesBeforeMinimize, which CanUndoMinimizeAll also reads.
 */
#include "shell/WindowCommands.h"

#include <cmath>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/view/DocView.h"
#include "shell/DocDispatcher.h"

std::vector<TRect> TileRects(const TRect& area, int count, bool horizontal) {
  std::vector<TRect> rects;
  if (count <= 0 || area.IsEmpty()) return rects;
  // Lanes run across the tiling direction: columns for horizontal tiling, rows for vertical.
  const int lanes = count < 4 ? 1 : static_cast<int>(std::sqrt(static_cast<double>(count)));
  // From here on the code knows only "across" (split among lanes) and "along" (split within a
  // lane); the two directions differ again only when the rectangle is put together.
  const int32_t across = horizontal ? area.Width() : area.Height();
  const int32_t along = horizontal ? area.Height() : area.Width();
  const int32_t acrossStart = horizontal ? area.Left : area.Top;
  const int32_t alongStart = horizontal ? area.Top : area.Left;
  int placed = 0;
  for (int lane = 0; lane < lanes; ++lane) {
    // The later lanes take the windows that do not divide evenly.
    const int inLane = count / lanes + (lane >= lanes - count % lanes ? 1 : 0);
    // Each edge is computed from the whole extent, so neighbours share an edge and rounding leaves
    // no gap: 100 pixels for three gives 0, 33, 66, 100. The 64-bit product cannot overflow before
    // the division.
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

void TWindowCommandExecutor::Register() { FCommands.RegisterExecutor(90000, 92999, this); }

// One document that is still listed and whose window has left its remembered state is enough.
bool TWindowCommandExecutor::CanUndoMinimizeAll() const {
  for (const auto& [doc, state] : FStatesBeforeMinimize)
    if (FDocuments.Entry(*doc) && FArea.WindowState(*doc) != state) return true;
  return false;
}

void TWindowCommandExecutor::Tile(bool horizontal) {
  std::vector<TDoc*> shown;
  for (const auto& entry : FDocuments.Docs())
    if (FArea.WindowState(*entry->Doc) != wsMinimized) shown.push_back(entry->Doc.get());
  const std::vector<TRect> rects = TileRects(FArea.AreaRect(), static_cast<int>(shown.size()), horizontal);
  // Bounded by the rectangles, not the windows: an empty area gives none, and the windows then
  // stay as they are.
  for (size_t i = 0; i < rects.size(); ++i) {
    FArea.SetWindowState(*shown[i], wsNormal);
    FArea.SetWindowRect(*shown[i], rects[i]);
  }
}

void TWindowCommandExecutor::MinimizeAll() {
  bool any = false;
  for (const auto& entry : FDocuments.Docs()) {
    TDoc& doc = *entry->Doc;
    const int32_t state = FArea.WindowState(doc);
    // Skipping these keeps the state remembered earlier, so a second run does not replace it with
    // wsMinimized.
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
  // The states serve one undo only, including those of windows that were skipped above.
  FStatesBeforeMinimize.clear();
  if (any) FCommands.Environment().UpdateCommandStates();
}

void TWindowCommandExecutor::ExecuteCommand(int32_t command) {
  TDoc* doc = CommandManager().CommandDoc();
  switch (command) {
    case 90000: FArea.Cascade(); return;
    case 90020: Tile(true); return;
    case 90040: Tile(false); return;
    case 90060: MinimizeAll(); return;
    case 90080: UndoMinimizeAll(); return;
    case 90100:
      if (TDoc* chosen = FArea.ChooseDocWindow("Activate Window", nullptr)) FDocuments.ActivateDoc(*chosen);
      return;
    case 90401: {
      Options().Internal.SideBySide_SyncScroll = !Options().Internal.SideBySide_SyncScroll;
      FCommands.Environment().UpdateCommandStates();
      return;
    }
    default: break;
  }
  // The offset is a position in the document list: 90107 activates the third document, and a
  // position past the end does nothing.
  if (command >= 90105 && command <= 90113) {
    const size_t index = static_cast<size_t>(command - 90105);
    if (index < FDocuments.Docs().size()) FDocuments.ActivateDoc(*FDocuments.Docs()[index]->Doc);
    return;
  }
  // The offset itself is the window state to set, 0 to 2.
  if (command >= 90160 && command <= 90162 && doc) {
    FArea.SetWindowState(*doc, command - 90160);
    return;
  }
}
