#pragma once
// Start-up steps of the documents: the dispatcher that opens and closes them in the main window's
// area, the hosts editing calls, the options that name what to reopen and the document bar.
#include "shell/ui/startup/Teardown.h"

class TFindReplaceSubsystem;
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
// The tabs of the open documents.
void MakeDocumentBar(TShell& shell);
