#include "shell/ui/hosts/HelpCommandHost.h"

#include "core/Messages.h"

void TShellHelpCommandHost::ShowHelp(int32_t) { ShowInfoMsg("Help is not available yet."); }

void TShellHelpCommandHost::ShowTips() { ShowInfoMsg("The tips are not available yet."); }

void TShellHelpCommandHost::CheckForUpdates() { ShowInfoMsg("Quillora does not look for updates over the network."); }

void TShellHelpCommandHost::ShowAbout() { ShowInfoMsg("The About window is not available yet."); }
