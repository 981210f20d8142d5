#pragma once
// The main window as the tools commands see it, scripted by a test: the factory settings question
// and the main window's close answer as told (both refuse unless told otherwise); the dialogs and
// spelling commands asked for, and the refreshes, are recorded.
#include <cstdint>
#include <vector>

#include "shell/commands/ToolCommands.h"

namespace testsupport {

class TScriptedToolCommandHost final : public IToolCommandHost {
public:
  void ShowDialog(int32_t command) override { Dialogs.push_back(command); }
  bool ConfirmFactorySettings() override { return Confirm; }
  bool CloseMainWindow() override { return Closes; }
  void RunSpellingCommand(int32_t command) override { SpellingCommands.push_back(command); }
  void InvalidateSpellingResults() override { ++SpellingInvalidations; }
  void UpdateDocWindows() override { ++Relayouts; }
  void RefreshMouseCursor() override { ++CursorRefreshes; }
  void RepaintToolbars() override { ++ToolbarRepaints; }
  bool PortableMode() override { return Portable; }

  bool Confirm = false, Closes = false, Portable = false;
  std::vector<int32_t> Dialogs, SpellingCommands;
  int SpellingInvalidations = 0, Relayouts = 0, CursorRefreshes = 0, ToolbarRepaints = 0;
};

}  // namespace testsupport
