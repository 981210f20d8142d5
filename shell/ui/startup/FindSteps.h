#pragma once
// Start-up steps of the find windows: the Find / Replace window, made with the documents so that
// the command families' dialogs are made with it, and the Go To window's host, which the Go To
// command and the status bar's panels open.
#include "shell/ui/hosts/FindReplaceHost.h"
#include "shell/ui/hosts/GoToHost.h"
#include "shell/ui/startup/Teardown.h"

class TCommandDispatcher;
class TDocDispatcher;
class TMainForm;
class TShellCommandEnvironment;

// The one Find / Replace window and its host; the command families' dialogs open its patterns.
class TFindReplaceSubsystem {
public:
  TFindReplaceSubsystem(TDocDispatcher& documents, TMainForm& form);
  TFindReplaceSubsystem(const TFindReplaceSubsystem&) = delete;
  TFindReplaceSubsystem& operator=(const TFindReplaceSubsystem&) = delete;

  TFindReplaceHost& Host() { return FHost; }
  // The window's history and choices, read once all options are loaded.
  void LoadOptions();

private:
  TFindReplaceHost FHost;
};

// The Go To window's host (the window itself is made on first use), wired to 4500 and 203600
// through the command environment and following the documents after every command.
class TGoToSubsystem {
public:
  TGoToSubsystem(TDocDispatcher& documents, TCommandDispatcher& commands, TMainForm& form,
                 TShellCommandEnvironment& environment);
  TGoToSubsystem(const TGoToSubsystem&) = delete;
  TGoToSubsystem& operator=(const TGoToSubsystem&) = delete;

  TShellGoToHost& Host() { return FHost; }

private:
  TShellGoToHost FHost;
  TTeardown FMade;
};
