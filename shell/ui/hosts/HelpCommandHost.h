#pragma once
#include "shell/commands/HelpCommands.h"

// The update check's dialog (shell/ui/CheckUpdateForm).
void CheckForUpdates();

// The help family's windows. The help viewer, the tips window and the About box are not built
// yet: their commands are greyed as not built, so nothing reaches these but a census that looks
// behind the table, and they show nothing. The update check asks the update server when the
// transfer library is there.
class TShellHelpCommandHost final : public IHelpCommandHost {
public:
  void ShowHelp(int32_t) override {}
  void ShowTips() override {}
  void CheckForUpdates() override { ::CheckForUpdates(); }
  void ShowAbout() override {}
};
