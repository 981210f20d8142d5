#pragma once
// Start-up steps of the main window: the window with its menus, its toolbars, what it hands to
// the documents, and its showing once everything stands.
class TDesktopSubsystem;
struct TShell;

// The main window, the message facility's view of it, its menus and pop-up menus.
void MakeMainWindow(TShell& shell);
// The toolbars, with the settings stored beside the options.
void MakeToolbars(TShell& shell);
// The floating toolbars: the side-by-side bar follows the dispatcher at every state refresh.
void MakeFloatingToolbars(TShell& shell);
// What the main window opens, drops and follows goes to the documents; the tip at start-up
// waits for a run that names no documents.
void ConnectMainWindow(TShell& shell, const TDesktopSubsystem& desktop);
// The window shows and the start-up documents open; at shut-down the options are saved here,
// while everything still stands.
void OpenStartupDocuments(TShell& shell, const TDesktopSubsystem& desktop);
