#pragma once
#include <QRect>

#include "shell/commands/FullScreen.h"

class TDocDispatcher;
class TMainForm;
class TShellViewCommandHost;
class TToolbarManager;

// The main window covering the screen without its frame, and the furniture full screen keeps.
class TShellFullScreenHost final : public IFullScreenHost {
public:
  void SetMainWindowFullScreen(bool on) override;
  void FurnitureChanged() override;
  TMainForm* FForm = nullptr;
  TShellViewCommandHost* View = nullptr;
  TToolbarManager* Toolbars = nullptr;
  TDocDispatcher* Documents = nullptr;

private:
  Qt::WindowStates FSavedState;
  QRect FSavedGeometry;
};
