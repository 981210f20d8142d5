#pragma once
// Start-up steps that meet the desktop: the services every window uses, the runs that end before
// the main window (file types, uninstalling, handing documents to a running instance) and the
// channel through which later instances hand theirs over.
struct TShell;

// Messages, sounds, common dialogs, the desktop's state and hints.
void MakeDesktopServices(TShell& shell);
// True when this run only registers the file types or removes the program's traces.
bool RunDesktopTaskOnly(TShell& shell);
// What an installed update left for every user is copied into this user's folders (not in
// portable mode).
void ApplyPendingUpdates(TShell& shell);
// True when a running instance took every document of the command line.
bool HandOffToRunningInstance(TShell& shell);
// Other instances hand their documents over from now on.
void ServeOtherInstances(TShell& shell);
