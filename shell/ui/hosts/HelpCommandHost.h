#pragma once
#include <memory>

#include "shell/commands/HelpCommands.h"

class THelpManager;
class TTipManager;

// The help family's windows: help pages through the help manager, the tips window and the About
// box. The program looks for no updates over the network, so the update check is never enabled.
class TShellHelpCommandHost final : public IHelpCommandHost {
public:
  TShellHelpCommandHost();
  ~TShellHelpCommandHost() override;
  // Topic 0 opens the help's first page.
  void ShowHelp(int32_t topic) override;
  // The tips window, modal; its check box becomes the tips-at-start-up option. The tip manager
  // is made for the first showing and keeps its history to the program's end.
  void ShowTips() override;
  void CheckForUpdates() override {}
  void ShowAbout() override;

  THelpManager* Help = nullptr;

private:
  THelpManager& HelpManager();

  std::unique_ptr<TTipManager> FTips;
};
