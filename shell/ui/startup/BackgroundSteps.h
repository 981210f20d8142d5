#pragma once
// Start-up steps of the work that runs beside the commands: the idle passes, the emergency close
// of a document whose sensitive operation failed, and the program's closing.
#include <memory>

#include "core/OverusedWordsData.h"
#include "shell/desktop/EmergencyClose.h"
#include "shell/desktop/IdleWork.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/IdleDriver.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ProgramClosing.h"
#include "shell/ui/WordUsageLink.h"
#include "shell/ui/hosts/EmergencyHost.h"
#include "shell/ui/hosts/IdleHost.h"
#include "shell/ui/startup/Teardown.h"

class TClipboardManager;
class TCommandSubsystem;
class TCommandDispatcher;
class TDocBarLink;
class TDocDispatcher;
class TDocumentSubsystem;
class TEditingSubsystem;
class TFileCommandExecutor;
class TFullScreen;
class TShellDispatcherHost;
class TShellOptionsHost;
class TWindowCommandExecutor;

// The emergency close of a document whose sensitive operation failed (the documents' host, the
// main window, the commands and an error escaping an event reach it), the idle work and its
// driver, and word usage. The idle work registers with editing (the status bar and the
// wrong-language question) and the editing host (activation after a linked undo); the help
// commands, made later, register with it (Idle()).
class TBackgroundWorkSubsystem final : private ISensitiveOperationGuard {
public:
  TBackgroundWorkSubsystem(TMainForm& form, TCommandSubsystem& commands, TDocumentSubsystem& documents,
                           TEditingSubsystem& editing, TFileCommandExecutor& files, TClipboardManager& clipboard,
                           TDocBarLink& docBar, const TFullScreen& fullScreen, TWindowCommandExecutor& windowCommands,
                           TShellOptionsHost& optionsHost);
  TBackgroundWorkSubsystem(const TBackgroundWorkSubsystem&) = delete;
  TBackgroundWorkSubsystem& operator=(const TBackgroundWorkSubsystem&) = delete;

  TIdleWork& Idle() { return *FIdle; }
  // The languages' word usage (the Overused Words window's data).
  TOverusedWordsStore& WordUsage() { return *FWordUsageStore; }

private:
  // An error escaping an event handler while a sensitive operation runs closes its document.
  bool SensitiveOperationFailed(const std::string& message) override;

  TDocDispatcher& FDocuments;
  // The word counts' words and phrases and the languages' unwanted words.
  TLanguageWordLists FWordLists;
  // What is made, in its order; the teardown frees it in the reverse order.
  std::unique_ptr<TShellEmergencyHost> FEmergencyHost;
  std::unique_ptr<TEmergencyClose> FEmergency;
  std::unique_ptr<TOverusedWordsStore> FWordUsageStore;
  std::unique_ptr<TShellIdleHost> FIdleHost;
  std::unique_ptr<TIdleWork> FIdle;
  std::unique_ptr<TStoredWordUsage> FWordUsage;
  std::unique_ptr<TIdleDriver> FIdleDriver;
  TTeardown FMade;
};

// How the program ends: the close questions, the session's end, SIGTERM. The clipboard may hold
// plain text copied from an encrypted document: asked before closing (not when told to shut down
// at once). Every modified document is asked before that, from the last to the first (through
// the dispatcher's host), and the open project is saved; the idle work writes the Safe Copies
// when the session ends.
class TClosingSubsystem final : private IMainFormClosing {
public:
  TClosingSubsystem(TMainForm& form, TDocDispatcher& documents, TShellDispatcherHost& documentHost,
                    TClipboardManager& clipboard, TIdleWork& idle);
  TClosingSubsystem(const TClosingSubsystem&) = delete;
  TClosingSubsystem& operator=(const TClosingSubsystem&) = delete;

  TProgramClosing& Closing() { return FClosing; }

private:
  // The main window's close question.
  bool QueryClose() override;

  TProgramClosing FClosing;
  // The main window's close question, cleared before the closing goes.
  TTeardown FMade;
};
