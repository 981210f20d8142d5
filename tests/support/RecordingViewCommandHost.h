#pragma once
// The main window's furniture as the view commands see it: each change and document map command
// asked for is counted or kept; nothing is shown.
#include <cstdint>
#include <vector>

#include "shell/commands/ViewCommands.h"

namespace testsupport {

class TRecordingViewCommandHost final : public IViewCommandHost {
public:
  void DocBarChanged() override { ++DocBarChanges; }
  void StatusBarChanged() override { ++StatusBarChanges; }
  void SidePanelChanged() override { ++SidePanelChanges; }
  void ToggleFullScreen() override { ++FullScreenToggles; }
  void ToggleVavuroRuze() override { ++VavuroRuzeToggles; }
  void DropDownZoomBox() override { ++ZoomBoxDrops; }
  void DocumentMapChanged() override { ++DocumentMapChanges; }
  void RunDocumentMapCommand(int32_t command) override { MapCommands.push_back(command); }

  int DocBarChanges = 0, StatusBarChanges = 0, SidePanelChanges = 0, FullScreenToggles = 0, VavuroRuzeToggles = 0,
      ZoomBoxDrops = 0, DocumentMapChanges = 0;
  std::vector<int32_t> MapCommands;
};

}  // namespace testsupport
