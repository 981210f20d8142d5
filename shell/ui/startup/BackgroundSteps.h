#pragma once
// Start-up steps of the work that runs beside the commands: the idle passes, the emergency close
// of a document whose sensitive operation failed, and the program's closing.
#include "shell/ui/ProgramClosing.h"
#include "shell/ui/startup/Teardown.h"

class TClipboardManager;
class TDocDispatcher;
class TIdleWork;
class TMainForm;
class TShellDispatcherHost;
struct TShell;

// The emergency close, the idle work and its driver, word usage and the wrong-language check.
void MakeBackgroundWork(TShell& shell);

// How the program ends: the close questions, the session's end, SIGTERM. The clipboard may hold
// plain text copied from an encrypted document: asked before closing (not when told to shut down
// at once). Every modified document is asked before that, from the last to the first (through
// the dispatcher's host), and the open project is saved; the idle work writes the Safe Copies
// when the session ends.
class TClosingSubsystem {
public:
  TClosingSubsystem(TMainForm& form, TDocDispatcher& documents, TShellDispatcherHost& documentHost,
                    TClipboardManager& clipboard, TIdleWork& idle);
  TClosingSubsystem(const TClosingSubsystem&) = delete;
  TClosingSubsystem& operator=(const TClosingSubsystem&) = delete;

  TProgramClosing& Closing() { return FClosing; }

private:
  TProgramClosing FClosing;
  // The main window's close question, cleared before the closing goes.
  TTeardown FMade;
};
