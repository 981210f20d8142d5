#pragma once
// Start-up steps that meet the desktop: the services every window uses, the runs that end before
// the main window (file types, uninstalling, handing documents to a running instance) and the
// channel through which later instances hand theirs over.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/DesktopServices.h"
#include "core/ui/HintWindow.h"
#include "core/ui/LabelAccelerators.h"
#include "core/ui/QtMessagePresenter.h"
#include "core/ui/WindowPlacement.h"
#include "platform/ui/QtSystemColors.h"
#include "shell/ui/ExFileDialogProvider.h"
#include "shell/ui/hosts/InstallHost.h"
#include "shell/ui/hosts/MessageOptions.h"
#include "shell/ui/hosts/SystemSounds.h"
#include "shell/ui/startup/Teardown.h"

class QSocketNotifier;
class TInstanceServer;
class TMainForm;

// The first step: messages, system sounds, common dialogs, the desktop's state and colours,
// installing, hints, window placement and label keys, registered while it stands; and the
// documents the command line names, less those a running instance takes.
class TDesktopSubsystem {
public:
  explicit TDesktopSubsystem(std::vector<std::string> documents);
  TDesktopSubsystem(const TDesktopSubsystem&) = delete;
  TDesktopSubsystem& operator=(const TDesktopSubsystem&) = delete;

  // The message beep and the sound scheme's message sounds.
  ISystemSounds& SystemSounds() { return FSystemSounds; }
  // Where the running instances of this user meet, when they can.
  const std::optional<std::filesystem::path>& InstanceFolder() const { return FInstanceFolder; }
  // The documents this run opens itself.
  const std::vector<std::string>& Documents() const { return FDocuments; }
  // True when this run only registers the file types or removes the program's traces (never in
  // portable mode, which registers nothing).
  bool RunTaskOnly() const;
  // True when a running instance took every document of the command line; else this run keeps
  // what it left.
  bool HandOffToRunningInstance();

private:
  std::optional<std::filesystem::path> FInstanceFolder;
  std::vector<std::string> FDocuments;
  TQtMessagePresenter FMessagePresenter;
  TShellSystemSounds FSystemSounds;
  TExFileDialogProvider FCommonDialogs;
  TQtDesktopState FDesktopState;
  TQtSystemColors FSystemColors;
  // The mounts and program starts of installing a copy.
  TSystemInstallHost FInstallHost;
  THintFilter FHints;
  TWindowPlacementGuard FWindowPlacement;
  TLabelAccelerators FLabelAccelerators;
  TShellMessageOptions FMessageOptions;
  // Its registrations, undone before what they name goes.
  TTeardown FMade;
};

// What an installed update left for every user is copied into this user's folders (not in
// portable mode).
void ApplyPendingUpdates();
// The last step: other instances hand their documents over from now on, through the channel in
// the desktop's instance folder, and the main window answers each request. Without an instance
// folder, or when the channel cannot listen, nothing is served.
class TInstanceSubsystem {
public:
  TInstanceSubsystem(const TDesktopSubsystem& desktop, TMainForm& form);
  ~TInstanceSubsystem();
  TInstanceSubsystem(const TInstanceSubsystem&) = delete;
  TInstanceSubsystem& operator=(const TInstanceSubsystem&) = delete;

  bool Serving() const { return FNotifier != nullptr; }

private:
  std::unique_ptr<TInstanceServer> FServer;
  std::unique_ptr<QSocketNotifier> FNotifier;
};
