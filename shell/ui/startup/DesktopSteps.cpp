#include "shell/ui/startup/DesktopSteps.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/FileDialogs.h"
#include "core/MeasureUnits.h"
#include "core/SystemRoutines.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/desktop/InstallToModel.h"
#include "shell/desktop/InstanceHandOff.h"
#include "shell/desktop/Uninstall.h"
#include "shell/desktop/UpdateCheck.h"
#include "shell/ui/HelperRunner.h"
#include "shell/ui/startup/Shell.h"

void MakeDesktopServices(TShell& shell) {
  TTeardown& made = shell.Teardown;
  shell.InstanceFolder = InstanceFolder();
  shell.Documents = CommandLine().Files();
  made.Register(SetMessagePresenter, &shell.MessagePresenter);
  made.Register(SetSystemSounds, &shell.SystemSounds);
  made.Register(SetCommonDialogProvider, &shell.CommonDialogs);
  made.Register(SetDesktopState, &shell.DesktopState);
  made.Register(SetSystemColorSource, &shell.SystemColors);
  // Sizes designed for 96 dots per inch are scaled to the screen's logical resolution, read once
  // here (layout keeps measuring at 96).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    ScreenLogPixelsY = std::max(1, qRound(screen->logicalDotsPerInchY()));
    made.Then([] { ScreenLogPixelsY = 96; });
  }
  made.Register(SetInstallHost, &shell.InstallHost);
  qApp->installEventFilter(&shell.Hints);
  qApp->installEventFilter(&shell.WindowPlacement);
  qApp->installEventFilter(&shell.LabelAccelerators);
  made.Register(SetMessageOptions, &shell.MessageOptions);
}

// Not in portable mode, which registers nothing.
bool RunDesktopTaskOnly(TShell& shell) {
  if (ProgramLocation().PortableMode || (!HasSwitch(swAssociate) && !HasSwitch(swUninstall))) return false;
  TQtHelperRunner helpers;
  TFileAssociations associations = TFileAssociations::ForCurrentUser(helpers);
  if (HasSwitch(swAssociate)) {
    associations.AssociateFileTypes(GetSwitchValue(swAssociate, ""));
  } else {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Uninstall Quillora"));
    const bool anotherRuns = shell.InstanceFolder && !RunningInstances(*shell.InstanceFolder).empty();
    UninstallProgram(associations, anotherRuns);
  }
  return true;
}

void ApplyPendingUpdates(TShell&) {
  if (!ProgramLocation().PortableMode) ApplyPendingUpdate(ProgramPendingUpdateFolders());
}

bool HandOffToRunningInstance(TShell& shell) {
  if (!shell.InstanceFolder) return false;
  int mode = CommandLine().StartMode();
  if (mode == 2 && (HasSwitch(swPrintTo) || HasSwitch(swNoPrintDialog))) mode = 0;
  THandOffResult handOff = PassToRunningInstance(shell.Documents, mode, *shell.InstanceFolder);
  if (handOff.Ended) return true;
  shell.Documents = std::move(handOff.Remaining);
  return false;
}

void ServeOtherInstances(TShell& shell) {
  if (!shell.InstanceFolder) return;
  TTeardown& made = shell.Teardown;
  TInstanceServer& server = made.Make(shell.InstanceServer, *shell.InstanceFolder);
  if (!server.Listening()) return;
  made.Make(shell.InstanceNotifier, server.Fd(), QSocketNotifier::Read);
  TMainForm& form = *shell.Form;
  QObject::connect(shell.InstanceNotifier.get(), &QSocketNotifier::activated, &form, [&server, &form] {
    server.ServeOne(
        [&form](const TInstanceRequest& request) { return form.HandleInstanceRequest(request.Code, request.Path); });
  });
}
