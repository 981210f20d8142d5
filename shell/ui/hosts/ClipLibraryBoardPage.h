#pragma once
// Page 6 of the side panel: the clip library page, made on its sheet over the process's clip
// library and thumbnails. The page follows the library at the next refresh of the command states
// once something marked the library changed (the clip commands, a save into the library, the
// clip chooser's rescan, the options); what the page asks of the program comes through this
// object too.
#include <functional>

#include "shell/toolbars/ControlBoardModel.h"
#include "shell/ui/ControlBoardPage.h"
#include "window/ui/ClipLibPanel.h"

class TCommandDispatcher;

class TClipLibraryBoardPage final : public IControlBoardPage, public IClipLibPanelHost {
public:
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

  TCommandDispatcher* Dispatcher = nullptr;
  // The command states brought up to date now; the toolbar pictures by image id.
  std::function<void()> RefreshCommandStates;
  std::function<QPixmap(int32_t id)> Picture;
  TClipLibPanel* Panel = nullptr;

private:
  bool FChanged = true;
  bool FReset = true;
};
