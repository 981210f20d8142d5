#pragma once
#include "shell/commands/HelpCommands.h"

// The help family's windows. The help viewer, the tips window and the About box are not built
// yet: their commands are greyed as not built, so nothing reaches these but a census that looks
// behind the table, and they show nothing. The program looks for no updates over the network,
// so the update check is never enabled.
class TShellHelpCommandHost final : public IHelpCommandHost {
public:
  void ShowHelp(int32_t) override {}
  void ShowTips() override {}
  void CheckForUpdates() override {}
  void ShowAbout() override {}
};
