#pragma once
// Page 6 of the side panel: the clip library page, made on its sheet over the process's clip
// library and thumbnails. The page follows the library at the next refresh of the command states
// once something marked the library changed (the clip commands, a save into the library, the
// clip chooser's rescan, the options); what the page asks of the program comes through this
// object too.
#include <functional>

#include <QPointer>

#include "shell/toolbars/ControlBoardModel.h"
#include "shell/ui/ControlBoardPage.h"
#include "window/ui/ClipLibPanel.h"

class TCommandDispatcher;
struct TClipLibraryWindows;

class TClipLibraryBoardPage final : public IControlBoardPage, public IClipLibPanelHost {
public:
  // The page runs its commands through the dispatcher.
  explicit TClipLibraryBoardPage(TCommandDispatcher& commands) : FCommands(commands) {}
  TClipLibraryBoardPage(const TClipLibraryBoardPage&) = delete;
  TClipLibraryBoardPage& operator=(const TClipLibraryBoardPage&) = delete;
  // The step that makes the clip commands provides the windows (the command states, the toolbar
  // pictures) once they stand, and withdraws them (nullptr); the page is not made before.
  void ProvideWindows(const TClipLibraryWindows* windows) { FWindows = windows; }
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;

  // The library changed: the page rescans at its next refresh (a reset builds its tree again).
  void MarkChanged(bool reset = false);
  // The page when it is made and shown, else nullptr.
  TClipLibPanel* ShownPanel() const;

  // ---- IClipLibPanelHost
  void ExecuteCommand(int32_t command) override;
  void UpdateCommandStates() override;
  void PlayEventSound(int32_t event) override;
  QPixmap ToolbarPicture(int32_t id) override;
  QImage RenderDocumentPage(const std::string& clip) override;
  void ShowLargePreview(const QImage& picture, const std::string& fileName, bool zoomed) override;

  // The page's panel while it stands: it goes with the side panel that holds it.
  QPointer<TClipLibPanel> Panel;

private:
  const TClipLibraryWindows& Windows() const;

  TCommandDispatcher& FCommands;
  const TClipLibraryWindows* FWindows = nullptr;
  bool FChanged = true;
  bool FReset = true;
};
