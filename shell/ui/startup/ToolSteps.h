#pragma once
// The start-up step of the tools and the command families made last: tools, navigation, clip
// library, fields, objects, help and sending.
#include <memory>
#include <optional>

#include "language/ui/AutocorrectForm.h"
#include "shell/commands/BookmarkPanel.h"
#include "shell/commands/ClipCommands.h"
#include "shell/commands/HelpCommands.h"
#include "shell/commands/NavigationCommands.h"
#include "shell/commands/ObjectCommands.h"
#include "shell/commands/SendDocuments.h"
#include "shell/commands/ToolCommands.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/FieldDialogCommands.h"
#include "shell/ui/FieldListCommands.h"
#include "shell/ui/MailLauncher.h"
#include "shell/ui/OverusedWordsLink.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/OptionsEditorHost.h"
#include "shell/ui/hosts/ToolCommandHost.h"
#include "shell/ui/hosts/ToolbarCustomizeHost.h"
#include "shell/ui/startup/Teardown.h"

class TClipLibraryBoardPage;
class TCommandDispatcher;
class TDocDispatcher;
class TFindReplaceSubsystem;
class TGoToSubsystem;
class TIdleWork;
class TMainForm;
class TMainFormToolbarHost;
class TMainWindowSubsystem;
class TOverusedWordsStore;
class TShellClipLibraryHost;
class TShellCommandEnvironment;
class TShellCommandStateSource;
class TShellEditingHost;
class TShellHelpCommandHost;
class TShellOptionsHost;
class TSpellingLink;
class TToolbarManager;
class TToolbarSubsystem;
class TViewSubsystem;

// What the tool step links itself to: the command environment and state source and the editing
// host, which ask the tools; the clip library's host and page, which the clip commands show.
struct TToolStepLinks {
  TShellCommandEnvironment& Environment;
  TShellCommandStateSource& States;
  TShellEditingHost& Editing;
  TShellClipLibraryHost& ClipLibrary;
  TClipLibraryBoardPage& ClipPage;
};

// The tools (mouse tools, Format Brush, options, toolbars dialog), navigation with the Bookmarks
// page's list, the clip library's commands, fields, objects, help and sending. Made after the
// view step, the background work and spelling, each of which it registers with or links to.
class TToolSubsystem final : private IAutocorrectOptionsOpener {
public:
  TToolSubsystem(TMainWindowSubsystem& mainWindow, TDocDispatcher& documents, TCommandDispatcher& commands,
                 TToolbarSubsystem& toolbars, TShellOptionsHost& optionsHost, TOverusedWordsStore& wordUsage,
                 TViewSubsystem& view,
                 TSpellingLink& spelling, TShellSymbolHost& symbols, TFindReplaceSubsystem& find, TGoToSubsystem& goTo,
                 TShellHelpCommandHost& helpHost, TIdleWork& idle, const TToolStepLinks& links);
  ~TToolSubsystem();
  TToolSubsystem(const TToolSubsystem&) = delete;
  TToolSubsystem& operator=(const TToolSubsystem&) = delete;

  THelpCommandExecutor& HelpCommands() { return *FHelpCommands; }
  TOverusedWordsLink& OverusedWords() { return *FOverusedWords; }

private:
  // What the AutoCorrect pop-up's options button opens.
  void ShowAutocorrectOptions(int32_t language, const AnsiString& word) override;

  TMainForm& FForm;
  std::unique_ptr<TOverusedWordsLink> FOverusedWords;
  std::unique_ptr<TShellOptionsEditorHost> FOptionsEditorHost;
  std::unique_ptr<TShellToolCommandHost> FToolHost;
  // Command 6220, the "Toolbars" dialog.
  std::unique_ptr<TToolbarCustomizeHost> FToolbarCustomizeHost;
  std::unique_ptr<TToolCommandExecutor> FToolCommands;
  // The Bookmarks page's list and its commands (4530, 4532, 4533, 4536).
  std::unique_ptr<TBookmarkPanel> FBookmarks;
  std::unique_ptr<TShellNavigationCommandDialogs> FNavigationHost;
  std::unique_ptr<TNavigationCommandExecutor> FNavigationCommands;
  std::unique_ptr<TClipCommandExecutor> FClipCommands;
  std::unique_ptr<TFieldListCommands> FFieldLists;
  std::unique_ptr<TFieldDialogCommands> FFieldDialogs;
  std::unique_ptr<TShellObjectCommandDialogs> FObjectHost;
  std::unique_ptr<TObjectCommandExecutor> FObjectCommands;
  std::unique_ptr<THelpCommandExecutor> FHelpCommands;
  TXdgMailLauncher FMail;
  std::optional<TZipArchiveWriter> FZipWriter;
  TShellSendCommandDialogs FSendHost;
  // What the clip library's host reaches of the program's windows.
  std::optional<TClipLibraryWindows> FClipWindows;
  std::unique_ptr<TSendCommandExecutor> FSendCommands;
  // What it made, linked and registered, undone in the reverse order before the members go.
  TTeardown FMade;
};
