#pragma once
// The start-up step of the view and window commands: the furniture they switch, full screen, and
// the side panel with the program's pages of it.
#include <memory>

#include "shell/commands/FullScreen.h"
#include "shell/commands/ViewCommands.h"
#include "shell/commands/WindowCommands.h"
#include "shell/ui/MdiWindowArea.h"
#include "shell/ui/hosts/BookmarkPanelHost.h"
#include "shell/ui/hosts/ControlBoardPages.h"
#include "shell/ui/hosts/FullScreenHost.h"
#include "shell/ui/hosts/SectionsBoardPage.h"
#include "shell/ui/hosts/StyleHotKeyOwners.h"
#include "shell/ui/hosts/ViewCommandHost.h"
#include "shell/ui/startup/Teardown.h"

class TBookmarkPanel;
class TClipLibraryBoardPage;
class TControlBoard;
class TCommandDispatcher;
class TDocBarLink;
class TDocDispatcher;
class TMainForm;
class TMainFormToolbarHost;
class TMainWindowSubsystem;
class TMdiDocArea;
class TShellCommandEnvironment;
class TShellCommandStateSource;
class TShellFileCommandDialogs;
class TShellNavigationCommandDialogs;
class TShellParagraphCommandDialogs;
class TShellSymbolHost;
class TToolCommandExecutor;
class TToolbarManager;
class TToolbarSubsystem;

// What the view step links itself to: the command families made before it, whose dialogs and
// environment ask the side panel's pages.
struct TViewStepLinks {
  TShellCommandEnvironment& Environment;
  TShellCommandStateSource& States;
  TShellParagraphCommandDialogs& ParagraphDialogs;
  TShellSymbolHost& Symbols;
  TShellFileCommandDialogs& FileDialogs;
};

// The view and window commands, full screen (7000) and the side panel: made with the main window,
// the documents, the document bar and the toolbars; the clip library's page is the clip step's.
// The side panel is made on first need and freed with this step, before its pages go.
class TViewSubsystem {
public:
  TViewSubsystem(TMainWindowSubsystem& mainWindow, TDocDispatcher& documents, TCommandDispatcher& commands,
                 TToolbarSubsystem& toolbars, TDocBarLink& docBar, TMdiDocArea& docArea, TClipLibraryBoardPage& clipPage,
                 const TViewStepLinks& links);
  ~TViewSubsystem();
  TViewSubsystem(const TViewSubsystem&) = delete;
  TViewSubsystem& operator=(const TViewSubsystem&) = delete;

  TShellViewCommandHost& Host() { return FHost; }
  TFullScreen& FullScreen() { return FFullScreen; }
  TWindowCommandExecutor& WindowCommands() { return FWindowCommands; }
  const TSectionsBoardPage& SectionsPage() const { return FSectionsPage; }
  TShellBookmarkPanelHost& BookmarkHost() { return FBookmarkHost; }
  // The side panel's command hints follow the toolbar options (nothing before it is made).
  void UpdateCommandHints();

  // Made later, each registers here once it stands and withdraws (nullptr) before it goes: the
  // tool commands (the mouse tool the side panel asks about), the bookmark list of the Bookmarks
  // page and the note options the Sections page opens.
  void Provide(const TToolCommandExecutor* tools) { FBoardHost.ProvideTools(tools); }
  void Provide(TBookmarkPanel* bookmarks) { FBookmarksPage.Panel = bookmarks; }
  void Provide(TShellNavigationCommandDialogs* navigation) { FNavigation = navigation; }

private:
  TControlBoard* MakeBoard();

  TMainForm& FForm;
  TCommandDispatcher& FCommands;
  TToolbarManager& FToolbars;
  TMainFormToolbarHost& FToolbarHost;
  TClipLibraryBoardPage& FClipPage;
  TShellNavigationCommandDialogs* FNavigation = nullptr;
  // The style dialogs settle hot keys with their other holders.
  TShellStyleHotKeyOwners FStyleKeys;
  TShellViewCommandHost FHost;
  TShellControlBoardHost FBoardHost;
  TDocumentMapBoardPage FMapPage;
  TShellBookmarkPanelHost FBookmarkHost;
  TBookmarksBoardPage FBookmarksPage;
  TStylesBoardPage FStylesPage;
  TListsBoardPage FListsPage;
  TFormatPaletteBoardPage FPalettePage;
  TSectionsBoardPage FSectionsPage;
  TViewCommandExecutor FViewCommands;
  TMdiWindowArea FWindowArea;
  TWindowCommandExecutor FWindowCommands;
  TShellFullScreenHost FFullScreenHost;
  TFullScreen FFullScreen;
  // Its links and registrations, undone before what they name goes.
  TTeardown FMade;
};
