/*
 * Handles the desktop side of starting up: services are registered for every window, then a run
 * may end early by doing only a file-type or uninstall task, or by giving its documents to a
 * running instance. A run that goes on keeps the documents left over and later listens in the same
 * instance folder for other runs. That folder is optional, and without it both handing off and
 * listening are skipped.
 */
#include "shell/ui/startup/DesktopSteps.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QScreen>
#include <QSocketNotifier>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/FileDialogs.h"
#include "core/MeasureUnits.h"
#include "core/Options.h"
#include "core/SystemRoutines.h"
#include "platform/InstanceChannel.h"
#include "shell/desktop/FileAssociations.h"
#include "shell/desktop/InstallToModel.h"
#include "shell/desktop/InstanceHandOff.h"
#include "shell/desktop/Uninstall.h"
#include "shell/desktop/UpdateCheck.h"
#include "shell/ui/HelperRunner.h"
#include "shell/ui/MainForm.h"

TDesktopSubsystem::TDesktopSubsystem(std::vector<std::string> documents)
    : FInstanceFolder(::InstanceFolder()), FDocuments(std::move(documents)),
      FCommonDialogs(Options().Internal.OpenDlgPreview) {
  FMade.Register(SetMessagePresenter, &FMessagePresenter);
  FMade.Register(SetSystemSounds, &FSystemSounds);
  FMade.Register(SetCommonDialogProvider, &FCommonDialogs);
  FMade.Register(SetDesktopState, &FDesktopState);
  FMade.Register(SetSystemColorSource, &FSystemColors);
  // Sizes designed for 96 dots per inch are scaled to the screen's logical resolution, read once
  // here (layout keeps measuring at 96).
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // Rounded and kept at 1 or more: 119.6 becomes 120, and a reported 0 becomes 1, so the scale
    // is never zero. Without a screen the value stays as it was.
    ScreenLogPixelsY = std::max(1, qRound(screen->logicalDotsPerInchY()));
    FMade.Then([] { ScreenLogPixelsY = 96; });
  }
  FMade.Register(SetInstallHost, &FInstallHost);
  qApp->installEventFilter(&FHints);
  qApp->installEventFilter(&FWindowPlacement);
  qApp->installEventFilter(&FLabelAccelerators);
  FMade.Register(SetMessageOptions, &FMessageOptions);
}

bool TDesktopSubsystem::RunTaskOnly() const {
  if (ProgramLocation().PortableMode || (!HasSwitch(swAssociate) && !HasSwitch(swUninstall))) return false;
  TQtHelperRunner helpers;
  TFileAssociations associations = TFileAssociations::ForCurrentUser(helpers);
  // Association wins when both switches are given; nothing is uninstalled then.
  if (HasSwitch(swAssociate)) {
    associations.AssociateFileTypes(GetSwitchValue(swAssociate, ""));
  } else {
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Uninstall Quillora"));
    // Without an instance folder this is false, since other runs cannot be looked up; the first
    // test also guards the dereference.
    const bool anotherRuns = FInstanceFolder && !RunningInstances(*FInstanceFolder).empty();
    UninstallProgram(associations, anotherRuns);
  }
  return true;
}

void ApplyPendingUpdates() {
  if (!ProgramLocation().PortableMode) ApplyPendingUpdate(ProgramPendingUpdateFolders());
}

bool TDesktopSubsystem::HandOffToRunningInstance() {
  if (!FInstanceFolder) return false;
  int mode = CommandLine().StartMode();
  // Either print switch turns mode 2 into 0 before the hand-off; other modes pass unchanged.
  if (mode == 2 && (HasSwitch(swPrintTo) || HasSwitch(swNoPrintDialog))) mode = 0;
  THandOffResult handOff = PassToRunningInstance(FDocuments, mode, *FInstanceFolder);
  // Returns before the assignment, so FDocuments is replaced only when this run goes on with the
  // rest.
  if (handOff.Ended) return true;
  FDocuments = std::move(handOff.Remaining);
  return false;
}

TInstanceSubsystem::TInstanceSubsystem(const TDesktopSubsystem& desktop, TMainForm& form) {
  if (!desktop.InstanceFolder()) return;
  FServer = std::make_unique<TInstanceServer>(*desktop.InstanceFolder());
  // A server that cannot listen is kept, but no notifier is made, so Serving() stays false.
  if (!FServer->Listening()) return;
  FNotifier = std::make_unique<QSocketNotifier>(FServer->Fd(), QSocketNotifier::Read);
  TInstanceServer& server = *FServer;
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, &form, [&server, &form] {
    server.ServeOne(
        [&form](const TInstanceRequest& request) { return form.HandleInstanceRequest(request.Code, request.Path); });
  });
}

// Members go in reverse order: the notifier first, then the server whose descriptor it watches and
// whose reference the handler holds.
TInstanceSubsystem::~TInstanceSubsystem() = default;
