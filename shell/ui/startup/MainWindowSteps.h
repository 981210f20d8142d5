#pragma once
// Start-up steps of the main window: the window with its menus, its toolbars, what it hands to
// the documents, and its showing once everything stands.
#include "shell/ui/startup/Teardown.h"

class TCommandDispatcher;
class TDesktopSubsystem;
class TDocDispatcher;
class THelpCommandExecutor;
class TMainForm;
class TShellCommandEnvironment;
class TToolbarManager;
struct TShell;

// The main window, the message facility's view of it, its menus and pop-up menus.
void MakeMainWindow(TShell& shell);
// The toolbars, with the settings stored beside the options.
void MakeToolbars(TShell& shell);
// The floating toolbars: the side-by-side bar follows the dispatcher at every state refresh.
void MakeFloatingToolbars(TShell& shell);
// What the main window opens, drops and follows goes to the documents; links in the text open in
// the program; after start-up the new commands are shown (with the toolbars' pictures) and a tip
// waits for a run that names no documents.
class TMainWindowConnection {
public:
  TMainWindowConnection(TMainForm& form, TDocDispatcher& documents, TShellCommandEnvironment& environment,
                        TToolbarManager& toolbars, THelpCommandExecutor& help, const TDesktopSubsystem& desktop);
  TMainWindowConnection(const TMainWindowConnection&) = delete;
  TMainWindowConnection& operator=(const TMainWindowConnection&) = delete;

private:
  TTeardown FMade;
};

// The window shows and the start-up documents open; at shut-down, first of all, the options are
// saved here while everything still stands, and the window hides.
class TStartupDocuments {
public:
  TStartupDocuments(TMainForm& form, TDocDispatcher& documents, TCommandDispatcher& commands,
                    const TDesktopSubsystem& desktop);
  TStartupDocuments(const TStartupDocuments&) = delete;
  TStartupDocuments& operator=(const TStartupDocuments&) = delete;

private:
  TTeardown FMade;
};
