#pragma once
#include "shell/commands/HelpCommands.h"

// The help family's windows: the help viewer, the tips window and the About box are not built
// yet (their commands are greyed as not built), and the program looks for no updates over the
// network; each says so if it is reached all the same (F1 in a dialog reaches help).
class TShellHelpCommandHost final : public IHelpCommandHost {
public:
  void ShowHelp(int32_t topic) override;
  void ShowTips() override;
  void CheckForUpdates() override;
  void ShowAbout() override;
};
