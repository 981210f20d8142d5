/*
 * Builds the addresses of the maker's pages and carries out the help commands by passing them to
 * the host's windows or the environment's hyperlink opening. Register must be called before
 * commands arrive; the destructor withdraws the executor again, so the dispatcher has to outlive
 * it.
 */
#include "shell/commands/HelpCommands.h"

#include "core/MessageServices.h"
#include "core/Vocabulary.h"

AnsiString MakersHomePage() { return AnsiString(WebSiteAddress); }
AnsiString MakersSupportPage() { return MakersPage("support"); }

AnsiString MakersPage(std::string_view path) {
  std::string_view site = WebSiteAddress;
  while (!site.empty() && site.back() == '/') site.remove_suffix(1);
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  // Both sides were stripped of slashes at the joint, so a path of "support" and one of
  // "//support" give the same address.
  return AnsiString(site) + "/" + AnsiString(path);
}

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
    case 100090: environment.FollowHyperlink(MakersSupportPage()); break;
    case 101100:
      // The offer is withdrawn even when the main window is disabled and no tips are shown.
      FTipsAtStartUp = false;
      if (environment.MainWindowEnabled()) FHost.ShowTips();
      break;
    case 101120: environment.FollowHyperlink(MakersHomePage()); break;
    case 101210: FHost.CheckForUpdates(); break;
    case 101220:
      MessageShell().PlayEventSound(kSoundAbout);
      FHost.ShowAbout();
      break;
    default: break;
  }
}
