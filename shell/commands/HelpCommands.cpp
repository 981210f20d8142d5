#include "shell/commands/HelpCommands.h"

#include "core/MessageServices.h"

const char* const kSupportPage = "https://www.quillora.org/support";
const char* const kHomePage = "https://www.quillora.org/";

namespace {

constexpr int32_t kSoundAbout = 9000;

}  // namespace

THelpCommandExecutor::THelpCommandExecutor(TCommandDispatcher& commands, IHelpCommandHost& host)
    : FCommands(commands), FHost(host) {}

THelpCommandExecutor::~THelpCommandExecutor() { FCommands.UnregisterExecutor(this); }

void THelpCommandExecutor::Register() { FCommands.RegisterExecutor(100000, 102999, this); }

void THelpCommandExecutor::ExecuteCommand(int32_t command) {
  ICommandEnvironment& environment = FCommands.Environment();
  switch (command) {
    case 100000: FHost.ShowHelp(0); break;
    case 100070: FHost.ShowHelp(command); break;
    case 100090: environment.FollowHyperlink(kSupportPage); break;
    case 101100:
      TipsAtStartUp = false;
      if (environment.MainWindowEnabled()) FHost.ShowTips();
      break;
    case 101120: environment.FollowHyperlink(kHomePage); break;
    case 101210: FHost.CheckForUpdates(); break;
    case 101220:
      MessageShell().PlayEventSound(kSoundAbout);
      FHost.ShowAbout();
      break;
    default: break;
  }
}
