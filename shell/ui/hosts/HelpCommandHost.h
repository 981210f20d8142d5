#pragma once
#include <memory>

#include "shell/commands/HelpCommands.h"

class THelpManager;
class TTipManager;

// The update check's dialog (shell/ui/CheckUpdateForm).
void CheckForUpdates();

// The help family's windows: help pages through the help manager, the tips window, the update
// check (it asks the update server when the transfer library is there) and the About box.
class TShellHelpCommandHost final : public IHelpCommandHost {
public:
  explicit TShellHelpCommandHost(THelpManager& help);
  ~TShellHelpCommandHost() override;
  // Topic 0 opens the help's first page.
  void ShowHelp(int32_t topic) override;
  // The tips window, modal; its check box becomes the tips-at-start-up option. The tip manager
  // is made for the first showing and keeps its history to the program's end.
  void ShowTips() override;
  void CheckForUpdates() override { ::CheckForUpdates(); }
  void ShowAbout() override;

private:
  THelpManager& HelpManager() { return FHelp; }

  THelpManager& FHelp;

  std::unique_ptr<TTipManager> FTips;
};
