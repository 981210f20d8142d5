#pragma once
// Full screen: the main window covers the screen without its frame and shows only the furniture
// "FS_GUI" keeps; the active document window is maximised. The document windows' places from
// before come back when full screen ends, and a side-by-side pair is shown side by side again
// on both changes.
#include <cstdint>
#include <map>

#include "platform/Geometry.h"

class TCommandDispatcher;
class TDoc;
class TDocDispatcher;
class IDocWindowArea;
class TWindowCommandExecutor;

// What full screen asks of the main window.
class IFullScreenHost {
public:
  virtual ~IFullScreenHost() = default;
  // Entering: the main window remembers its placement and covers the screen without a frame.
  // Leaving: its frame and placement come back.
  virtual void SetMainWindowFullScreen(bool on) = 0;
  // Toolbars, status bar, document bar and side panel follow the full-screen state.
  virtual void FurnitureChanged() = 0;
};

class TFullScreen {
public:
  TFullScreen(TCommandDispatcher& commands, TDocDispatcher& documents, IDocWindowArea& area,
              TWindowCommandExecutor& windows, IFullScreenHost& host);
  bool Active() const { return FActive; }
  // Command 7000.
  void Toggle();

private:
  struct TPlacement {
    int32_t State = 0;
    TRect Rect;
  };
  TCommandDispatcher& FCommands;
  TDocDispatcher& FDocuments;
  IDocWindowArea& FArea;
  TWindowCommandExecutor& FWindows;
  IFullScreenHost& FHost;
  bool FActive = false;
  // The document windows' places when full screen began.
  std::map<const TDoc*, TPlacement> FPlacements;
};
