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
  TShellFullScreenHost(TMainForm& form, TShellViewCommandHost& view, TToolbarManager& toolbars, TDocDispatcher& documents)
      : FForm(form), FView(view), FToolbars(toolbars), FDocuments(documents) {}
  void SetMainWindowFullScreen(bool on) override;
  void FurnitureChanged() override;

private:
  TMainForm& FForm;
  TShellViewCommandHost& FView;
  TToolbarManager& FToolbars;
  TDocDispatcher& FDocuments;
  Qt::WindowStates FSavedState;
  QRect FSavedGeometry;
};
