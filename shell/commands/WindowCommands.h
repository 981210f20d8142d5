#pragma once
// The window family (90000-92999): arranging the document windows of the main window's document
// area (cascade, tiling one above the other or side by side), minimising all and undoing it,
// activating a document by its place in the tab order or from the window list, the state of the
// active window, and two documents side by side with synchronised scrolling.
#include <cstdint>
#include <map>
#include <vector>

#include "platform/Geometry.h"
#include "shell/CommandDispatcher.h"

class TDoc;
class TDocDispatcher;

// Window states of document windows.
enum TDocWindowState : int32_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// The document area as the window commands arrange it; the main window implements it over its
// MDI area.
class IDocWindowArea {
public:
  virtual ~IDocWindowArea() = default;
  // The area's client rectangle, where tiled windows go.
  virtual TRect AreaRect() const = 0;
  virtual void Cascade() = 0;
  virtual int32_t WindowState(const TDoc& doc) const = 0;
  virtual void SetWindowState(TDoc& doc, int32_t state) = 0;
  // Places a normal window at a rectangle of the area.
  virtual void SetWindowRect(TDoc& doc, const TRect& rect) = 0;
  // Where the window stands when it is in normal state.
  virtual TRect WindowRect(const TDoc& doc) const = 0;
  // The window list dialog with a caption, every open document but the excluded one, and a help
  // topic (0 none); the chosen document, or nullptr when cancelled.
  virtual TDoc* ChooseDocWindow(const char* caption, const TDoc* excluded, int32_t helpTopic) = 0;
};

// count rectangles that cover the area without overlapping: horizontal tiling stacks them one
// above the other (several columns from four windows on), vertical tiling puts them side by side
// (several rows from four on).
std::vector<TRect> TileRects(const TRect& area, int count, bool horizontal);

class TWindowCommandExecutor final : public ICommandRangeExecutor {
public:
  TWindowCommandExecutor(TCommandDispatcher& commands, TDocDispatcher& documents, IDocWindowArea& area);
  ~TWindowCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

  // Some window that "Minimize all" minimised has not got its state back yet.
  bool CanUndoMinimizeAll() const;

  // Shows two documents side by side, halves of the area one above the other or left and right
  // ("SideBySide_Orientation"), both at the side-by-side zoom; the windows' places and zooms
  // from before come back when side by side ends. With nullptrs side by side ends.
  void SideBySide(TDoc* first, TDoc* second);
  bool SideBySideActive() const;
  // Asks the idle pass to show the pair side by side again (once the main window has its new
  // size); RestoreSideBySide does so when asked and both are still open.
  void RequestSideBySide(TDoc* first, TDoc* second);
  void RestoreSideBySide();

private:
  // A window's place and zoom from before side by side.
  struct TSavedWindow {
    int32_t State = wsNormal;
    TRect Rect;
    int32_t ZoomPercent = 100;
    int32_t ZoomMode = 0;
  };
  void Tile(bool horizontal);
  void MinimizeAll();
  void UndoMinimizeAll();
  void SideBySideCommand(int32_t command);
  void LeaveSideBySide();
  void Zoom(TDoc& doc, int32_t percent, int32_t mode);
  TSavedWindow SavedWindowOf(TDoc& doc, int32_t state) const;
  bool IsOpen(const TDoc* doc) const;

  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  IDocWindowArea& FArea;
  // The state each window had before "Minimize all" minimised it.
  std::map<const TDoc*, int32_t> FStatesBeforeMinimize;
  // The side-by-side pair's windows from before side by side began (first, second).
  bool FSideBySideSaved = false;
  TSavedWindow FSaved[2];
  // The pair to show side by side again at the next idle pass.
  TDoc* FRequested[2] = {nullptr, nullptr};
};
