#pragma once
// Start-up steps of the documents: the dispatcher that opens and closes them in the main window's
// area, the hosts editing calls, the options that name what to reopen and the document bar.
#include <memory>

#include "shell/ui/startup/Teardown.h"

class TCommandDispatcher;
class TDocBarLink;
class TDocDispatcher;
class TFindReplaceSubsystem;
class TGoToSubsystem;
class TMainWindowSubsystem;
class TOverusedWordsLink;
class TShellDispatcherHost;
class TSpellingLink;
class TToolbarSubsystem;
class TMainForm;
class TShellOptionsHost;
struct TShell;

// The document dispatcher, with the main window's document area.
void MakeDocuments(TShell& shell);
// The hosts documents and editing call, spelling as you type and the status bar's values.
void MakeEditing(TShell& shell);
// All options are loaded; the option store's host reaches the main window while it stands, the
// find window takes its history and choices and the main window its status-bar panels.
class TLoadedOptions {
public:
  TLoadedOptions(TShellOptionsHost& optionsHost, TMainForm& form, TFindReplaceSubsystem& find);
  TLoadedOptions(const TLoadedOptions&) = delete;
  TLoadedOptions& operator=(const TLoadedOptions&) = delete;

private:
  TTeardown FMade;
};
// The tabs of the open documents, with the toolbars' pictures; when the document list changes the
// tabs follow, and so do spelling as you type and the Go To window. The document windows' pointer
// hovering over the tabs reaches them through the main window's shell.
class TDocumentBarSubsystem {
public:
  TDocumentBarSubsystem(TMainWindowSubsystem& mainWindow, TDocDispatcher& documents, TCommandDispatcher& commands,
                        TToolbarSubsystem& toolbars, TShellDispatcherHost& documentHost, TSpellingLink& spelling,
                        TGoToSubsystem& goTo);
  ~TDocumentBarSubsystem();
  TDocumentBarSubsystem(const TDocumentBarSubsystem&) = delete;
  TDocumentBarSubsystem& operator=(const TDocumentBarSubsystem&) = delete;

  TDocBarLink& Bar() { return *FBar; }

private:
  std::unique_ptr<TDocBarLink> FBar;
  TTeardown FMade;
};
// Without a document the find, symbol, Go To and overused-words windows have nothing to work on:
// they hide when the last document closes.
class TDocumentlessWindows {
public:
  TDocumentlessWindows(TShellDispatcherHost& documentHost, TFindReplaceSubsystem& find, TGoToSubsystem& goTo,
                       TOverusedWordsLink& overusedWords);
  TDocumentlessWindows(const TDocumentlessWindows&) = delete;
  TDocumentlessWindows& operator=(const TDocumentlessWindows&) = delete;

private:
  TTeardown FMade;
};
