#pragma once
#include "shell/commands/ToolCommands.h"

class TDocDispatcher;
class TMainForm;
class TSpellingLink;
class TToolbarManager;

// What the tools commands ask of the main window.
class TShellToolCommandHost final : public IToolCommandHost {
public:
  bool CloseMainWindow() override;
  void UpdateDocWindows() override;
  void RepaintToolbars() override;
  bool PortableMode() override;
  // Status Bar: the panels change while the dialog is open.
  void ShowDialog(int32_t command) override;
  void RunSpellingCommand(int32_t command) override;
  TMainForm* FForm = nullptr;
  TDocDispatcher* Documents = nullptr;
  TToolbarManager* Toolbars = nullptr;
  TSpellingLink* Spelling = nullptr;
};
