#pragma once
// Everything the program makes at start-up, as one object: the objects whose life is the whole run
// are made with it; the rest are made by the start-up steps (StartupSteps.h) in their order and
// freed by its teardown in the reverse order, before the members themselves go.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QSocketNotifier>
#include <QTimer>

#include "core/Options.h"
#include "printing/ui/EnvelopeFormDialog.h"
#include "dialogs/ListGallery.h"
#include "files/InsertedFileReading.h"
#include "files/PictureSaving.h"
#include "platform/InstanceChannel.h"
#include "platform/ui/QtClipboard.h"
#include "shell/commands/ClipCommands.h"
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/commands/EditCommandExecutor.h"
#include "shell/desktop/EmergencyClose.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/FullScreen.h"
#include "shell/commands/HelpCommands.h"
#include "shell/desktop/IdleWork.h"
#include "shell/commands/BookmarkPanel.h"
#include "shell/commands/NavigationCommands.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/commands/ParagraphCommandExecutor.h"
#include "shell/commands/SendDocuments.h"
#include "shell/documents/ShellDocHost.h"
#include "shell/documents/ShellEditingHost.h"
#include "shell/StatusBarValues.h"
#include "shell/commands/ToolCommands.h"
#include "shell/commands/ViewCommands.h"
#include "shell/documents/WebPictureDownloader.h"
#include "shell/commands/WindowCommands.h"
#include "shell/ui/ClipboardPasteState.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/ui/DocArea.h"
#include "shell/ui/FieldDialogCommands.h"
#include "shell/ui/FieldListCommands.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/IdleDriver.h"
#include "shell/ui/MailLauncher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MdiWindowArea.h"
#include "shell/ui/PrintHost.h"
#include "shell/ui/PrinterMinMargins.h"
#include "shell/ui/ProgramClosing.h"
#include "shell/ui/ScanPolling.h"
#include "shell/ui/OverusedWordsLink.h"
#include "shell/ui/SpellingLink.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/WordUsageLink.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/ClipLibraryView.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/EditClipboard.h"
#include "shell/ui/hosts/EmergencyHost.h"
#include "shell/ui/hosts/FileCommandDesktop.h"
#include "shell/ui/hosts/FullScreenHost.h"
#include "shell/ui/hosts/FindReplaceHost.h"
#include "shell/ui/hosts/GoToHost.h"
#include "shell/ui/hosts/HelpBrowser.h"
#include "shell/ui/hosts/HelpCommandHost.h"
#include "shell/ui/hosts/HotKeyHost.h"
#include "shell/ui/hosts/IdleHost.h"
#include "shell/ui/hosts/OptionsEditorHost.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/ToolCommandHost.h"
#include "shell/ui/hosts/ToolbarCustomizeHost.h"
#include "shell/ui/hosts/ViewCommandHost.h"
#include "shell/ui/hosts/BookmarkPanelHost.h"
#include "shell/ui/hosts/ControlBoardPages.h"
#include "shell/ui/hosts/SectionsBoardPage.h"
#include "shell/ui/hosts/StyleHotKeyOwners.h"
#include "shell/ui/startup/BackgroundSteps.h"
#include "shell/ui/startup/ClipLibrarySteps.h"
#include "shell/ui/startup/CommandSteps.h"
#include "shell/ui/startup/DesktopSteps.h"
#include "shell/ui/startup/DocumentSteps.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/ui/startup/ServiceSteps.h"
#include "shell/ui/startup/Teardown.h"
#include "shell/ui/startup/ToolSteps.h"
#include "shell/ui/startup/ViewSteps.h"
#include "window/ClipboardManager.h"

struct TShell {
  TShell(const std::vector<std::string>& args, TShellOptionsHost& optionsHost);
  // The process-wide option store's host, which outlives every shell.
  TShellOptionsHost& OptionsHost;
  // The subsystems, each made by its step and freed by the teardown at its place in the order.
  std::unique_ptr<TDesktopSubsystem> Desktop;
  std::unique_ptr<TOptionSubsystem> OptionServices;
  std::unique_ptr<TSoundSubsystem> Sound;
  std::unique_ptr<TDocumentServiceSubsystem> DocumentServices;
  std::unique_ptr<TLanguageSubsystem> Language;
  std::unique_ptr<TClipboardSubsystem> Clipboard;
  std::unique_ptr<TDocumentWindowSubsystem> DocumentWindows;
  std::unique_ptr<TCommandSubsystem> Commands;
  std::unique_ptr<TMainWindowSubsystem> MainWindow;
  std::unique_ptr<TClipLibrarySubsystem> ClipLibrary;
  std::unique_ptr<TToolbarSubsystem> Toolbars;
  std::unique_ptr<TFloatingToolbarSubsystem> FloatingBars;
  std::unique_ptr<TDocumentSubsystem> Documents;
  std::unique_ptr<TEditingSubsystem> Editing;
  std::unique_ptr<TFileCommandSubsystem> Files;
  // The edit, paragraph and font commands.
  std::unique_ptr<TEditCommandSubsystem> Edit;
  std::unique_ptr<TDocumentBarSubsystem> DocBar;
  std::unique_ptr<TViewSubsystem> View;
  std::unique_ptr<TBackgroundWorkSubsystem> Background;
  std::unique_ptr<TClosingSubsystem> Closing;
  std::unique_ptr<TFindReplaceSubsystem> Find;
  std::unique_ptr<TGoToSubsystem> GoTo;
  std::unique_ptr<TToolSubsystem> Tools;
  std::unique_ptr<TDocumentlessWindows> DocumentlessWindows;
  std::unique_ptr<TLoadedOptions> LoadedOptions;
  std::unique_ptr<TMainWindowConnection> MainWindowLinks;
  std::unique_ptr<TStartupDocuments> StartupDocuments;
  std::unique_ptr<TInstanceSubsystem> Instances;
  // What the start-up steps made and wired; undone first, the last step first.
  TTeardown Teardown;
};
