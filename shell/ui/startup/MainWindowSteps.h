#pragma once
// Start-up steps of the main window: the window with its menus, its toolbars, what it hands to
// the documents, and its showing once everything stands.
#include <memory>

#include "shell/ui/HyperlinkServices.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/hosts/BulletPictureDialog.h"
#include "shell/ui/startup/Teardown.h"

class TClipboardManager;
class TCommandDispatcher;
class TDesktopSubsystem;
class TDocDispatcher;
class THelpCommandExecutor;
class TMainForm;
class TShellCommandEnvironment;
class TShellBulletPictureFolders;
class TShellClipLibraryHost;
class TShellCommandStateSource;
class TShellMessageShell;
class TShellOptionsHost;
class TShellUiKitServices;
class TFloatingToolbars;
class TFormatPalManager;
class TGoToSubsystem;
class THelpManager;
class TShellWindowShell;
class TMainFormToolbarHost;
class TToolbarManager;
struct TShell;

// The main window, the message facility's view of it, its menus and pop-up menus, and the shell
// the document windows see. The window asks the command dispatcher for its menus' states and the
// environment for the commands' data; the document windows follow links through the environment's
// hyperlinks and ask the clipboard which document is the Vavuro Ruze.
class TMainWindowSubsystem {
public:
  TMainWindowSubsystem(TCommandDispatcher& commands, TShellCommandEnvironment& environment,
                       const TClipboardManager& clipboard);
  ~TMainWindowSubsystem();
  TMainWindowSubsystem(const TMainWindowSubsystem&) = delete;
  TMainWindowSubsystem& operator=(const TMainWindowSubsystem&) = delete;

  TMainForm& Form() { return *FForm; }
  // Later subsystems provide what the document windows ask of them here.
  TShellWindowShell& WindowShell() { return *FWindowShell; }

private:
  std::unique_ptr<TMainForm> FForm;
  std::unique_ptr<TShellMessageShell> FMessageShell;
  std::unique_ptr<TShellWindowShell> FWindowShell;
  // Made and registered in its order; undone first, before the window goes.
  TTeardown FMade;
};
// The toolbars, with the settings stored beside the options, and what they lend the main window:
// the menus' pictures and the status bar's language menu. The bullet pictures are the clip
// library's; the toolbars' help goes through the help manager.
class TToolbarSubsystem final : public IMainFormToolbarServices {
public:
  TToolbarSubsystem(TMainForm& form, TCommandDispatcher& commands, THelpManager& help, TClipboardManager& clipboard,
                    TShellClipLibraryHost& clipLibrary, TShellCommandEnvironment& environment,
                    TShellCommandStateSource& states, TShellOptionsHost& optionsHost);
  ~TToolbarSubsystem();
  TToolbarSubsystem(const TToolbarSubsystem&) = delete;
  TToolbarSubsystem& operator=(const TToolbarSubsystem&) = delete;

  TToolbarManager& Manager() { return *FToolbars; }
  // The toolbars' and the format palette's view of the main window.
  TMainFormToolbarHost& Host() { return *FHost; }

  QIcon MenuPicture(int32_t command) override;
  QMenu* LanguageMenu() override;

  // The Format Palette page, made with the toolbar host when first asked for.
  TFormatPalManager& PalettePage();
  // Freed first of all at shut-down, while the side panel it may stand in is still there.
  void FreePalettePage();

private:
  TMainForm& FForm;
  std::unique_ptr<TMainFormToolbarHost> FHost;
  // The clip library's folders the list gallery and the bullet picture chooser take pictures from.
  std::unique_ptr<TShellBulletPictureFolders> FBulletPictures;
  TShellBulletPictureDialog FBulletPictureDialog;
  std::unique_ptr<TToolbarManager> FToolbars;
  std::unique_ptr<TShellUiKitServices> FUiKit;
  std::unique_ptr<TFormatPalManager> FPalettePage;
  TTeardown FMade;
};
// The floating toolbars: the side-by-side bar follows the dispatcher at every state refresh, after
// the toolbars, and the Go To window follows with it (the side panel follows after them);
// the bullets bar works on the active document's window, which the document windows open it from.
class TFloatingToolbarSubsystem {
public:
  TFloatingToolbarSubsystem(TMainWindowSubsystem& mainWindow, TCommandDispatcher& commands, TToolbarSubsystem& toolbars,
                            TDocDispatcher& documents, TGoToSubsystem& goTo);
  ~TFloatingToolbarSubsystem();
  TFloatingToolbarSubsystem(const TFloatingToolbarSubsystem&) = delete;
  TFloatingToolbarSubsystem& operator=(const TFloatingToolbarSubsystem&) = delete;

  TFloatingToolbars& Bars() { return *FBars; }

private:
  std::unique_ptr<TFloatingToolbars> FBars;
  TTeardown FMade;
};
// What the main window opens, drops and follows goes to the documents; links in the text open in
// the program; after start-up the new commands are shown (with the toolbars' pictures) and a tip
// waits for a run that names no documents.
class TMainWindowConnection final : private IMainFormDocuments,
                                    private IMainFormStartUpWork,
                                    private IHyperlinkDocuments {
public:
  TMainWindowConnection(TMainForm& form, TDocDispatcher& documents, TShellCommandEnvironment& environment,
                        TToolbarManager& toolbars, THelpCommandExecutor& help, const TDesktopSubsystem& desktop);
  TMainWindowConnection(const TMainWindowConnection&) = delete;
  TMainWindowConnection& operator=(const TMainWindowConnection&) = delete;

private:
  // What the main window asks of the documents.
  bool OpenPath(const std::string& path) override;
  void DropFiles(const std::vector<std::string>& files, int mode) override;
  void OpenRecent(int index) override;
  int OpenDocumentCount() override;
  bool ActiveDocumentTracksMouse() override;
  // The work after start-up.
  void AfterStartUp() override;
  // What a followed link opens or brings to the front.
  bool OpenInProgram(const std::filesystem::path& file) override;
  bool ActivateInProgram(const std::filesystem::path& file) override;

  TMainForm& FForm;
  TDocDispatcher& FDocuments;
  TToolbarManager& FToolbars;
  THelpCommandExecutor& FHelp;
  const TDesktopSubsystem& FDesktop;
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
