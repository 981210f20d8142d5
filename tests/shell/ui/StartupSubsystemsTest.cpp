// The start-up subsystems take the steps they build on in their constructors, so that a step
// made without one of its links does not compile; and the links are the ones used.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/MessageServices.h"
#include "document/Doc.h"
#include "platform/Clipboard.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/MdiWindowArea.h"
#include "shell/ui/PrintHost.h"
#include "printing/ui/EnvelopeFormDialog.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/FileCommandDesktop.h"
#include "shell/ui/hosts/FindReplaceHost.h"
#include "shell/ui/hosts/HotKeyHost.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/DocArea.h"
#include "core/Hyperlinks.h"
#include "core/FileList.h"
#include "shell/ui/hosts/GoToHost.h"
#include "shell/ui/hosts/SectionsBoardPage.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/OverusedWordsLink.h"
#include "shell/ui/hosts/HelpCommandHost.h"
#include "shell/ui/hosts/EmergencyHost.h"
#include "shell/ui/hosts/IdleHost.h"
#include "shell/ui/hosts/OptionsEditorHost.h"
#include "shell/ui/hosts/ToolCommandHost.h"
#include "shell/ui/hosts/SoundManagerHost.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/ViewCommandHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/ClipboardPasteState.h"
#include "window/ClipboardManager.h"
#include "shell/ui/ClipboardPasteState.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/ui/SpellingLink.h"
#include "shell/ui/startup/BackgroundSteps.h"
#include "shell/ui/startup/CommandSteps.h"
#include "shell/ui/startup/DesktopSteps.h"
#include "shell/ui/startup/DocumentSteps.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/commands/HelpCommands.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/startup/ServiceSteps.h"
#include "shell/ui/hosts/StyleHotKeyOwners.h"
#include "shell/ui/hosts/BookmarkPanelHost.h"
#include "shell/ui/hosts/ToolbarCustomizeHost.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/ClipLibraryView.h"
#include "shell/ui/HyperlinkServices.h"
#include "shell/ui/startup/ClipLibrarySteps.h"
#include "shell/ui/startup/ToolSteps.h"
#include "shell/ui/startup/ViewSteps.h"
#include "support/ScriptedToolCommandHost.h"

namespace {

// The sounds beep through the desktop and load the settings the option step reads.
static_assert(std::is_constructible_v<TSoundSubsystem, TDesktopSubsystem&, const TOptionSubsystem&>);
static_assert(!std::is_constructible_v<TSoundSubsystem, const TOptionSubsystem&>, "made without the desktop");
static_assert(!std::is_constructible_v<TSoundSubsystem, TDesktopSubsystem&>, "made without the option step");
static_assert(!std::is_default_constructible_v<TSoundSubsystem>);
// The language services keep their AutoCorrect lists in the option step's storage.
static_assert(std::is_constructible_v<TLanguageSubsystem, const TOptionSubsystem&>);
static_assert(!std::is_default_constructible_v<TLanguageSubsystem>);
// The option step is the host's, which outlives it.
static_assert(!std::is_default_constructible_v<TOptionSubsystem>);
// A subsystem is handed on by reference, never copied.
static_assert(!std::is_copy_constructible_v<TDesktopSubsystem>);
static_assert(!std::is_copy_constructible_v<TOptionSubsystem>);
static_assert(!std::is_copy_constructible_v<TSoundSubsystem>);
static_assert(!std::is_copy_constructible_v<TLanguageSubsystem>);
// The program's closing asks the documents through the dispatcher's host, the clipboard about
// text of encrypted documents, and the idle work for the Safe Copies.
static_assert(std::is_constructible_v<TClosingSubsystem, TMainForm&, TDocDispatcher&, TShellDispatcherHost&,
                                      TClipboardManager&, TIdleWork&>);
static_assert(!std::is_constructible_v<TClosingSubsystem, TMainForm&, TDocDispatcher&, TShellDispatcherHost&,
                                       TClipboardManager&>,
              "made without the idle work");
static_assert(!std::is_constructible_v<TClosingSubsystem, TMainForm&, TDocDispatcher&>, "made without its hosts");
static_assert(!std::is_copy_constructible_v<TClosingSubsystem>);
// The background work's hosts are made with the main window, the documents and what else they
// answer from; none is left to be set afterwards.
static_assert(std::is_constructible_v<TShellIdleHost, TMainForm&, TClipboardManager&, TDocDispatcher&, TDocBarLink&,
                                      const TFullScreen&>);
static_assert(!std::is_constructible_v<TShellIdleHost, TMainForm&, TClipboardManager&, TDocDispatcher&, TDocBarLink&>,
              "made without the full screen");
static_assert(!std::is_default_constructible_v<TShellIdleHost>);
static_assert(std::is_constructible_v<TShellEmergencyHost, TMainForm&, TDocDispatcher&, TFileCommandExecutor&,
                                      TClipboardManager&>);
static_assert(!std::is_constructible_v<TShellEmergencyHost, TMainForm&, TDocDispatcher&, TClipboardManager&>,
              "made without the save commands");
static_assert(!std::is_default_constructible_v<TShellEmergencyHost>);
// The window list of the window commands lists the dispatcher's documents.
static_assert(!std::is_constructible_v<TMdiWindowArea, QMdiArea&, TMdiDocArea&>, "made without the dispatcher");
static_assert(std::is_constructible_v<TMdiWindowArea, QMdiArea&, TMdiDocArea&, TDocDispatcher&>);
// The tools' commands reach the Options dialog, the Overused Words window and the symbol picker
// through the hosts they are made with.
static_assert(std::is_constructible_v<TShellToolCommandHost, TMainForm&, TDocDispatcher&, TToolbarManager&,
                                      TSpellingLink&, TOverusedWordsLink&, IOptionsEditorHost&, IInsertSymbolHost&,
                                      std::function<void()>>);
static_assert(!std::is_constructible_v<TShellToolCommandHost, TMainForm&, TDocDispatcher&, TToolbarManager&,
                                       TSpellingLink&, IOptionsEditorHost&, IInsertSymbolHost&, std::function<void()>>,
              "made without the Overused Words window");
static_assert(!std::is_default_constructible_v<TShellToolCommandHost>);
static_assert(!std::is_constructible_v<TShellOptionsEditorHost, TMainForm&, TToolbarManager&, TShellOptionsHost&,
                                       TCommandDispatcher&, TDocDispatcher&>,
              "made without full screen");
static_assert(!std::is_default_constructible_v<TShellOptionsEditorHost>);
// The file commands close the main window and clear the clipboard's history they are made with;
// the language lists take their pictures from the toolbars.
static_assert(!std::is_constructible_v<TShellFileCommandDesktop, TMainForm&>, "made without the clipboard");
static_assert(!std::is_default_constructible_v<TShellFileCommandDesktop>);
static_assert(!std::is_default_constructible_v<TShellLangItemSources>);
// The help commands open their pages through the help manager they are made with.
static_assert(!std::is_default_constructible_v<TShellHelpCommandHost>);
static_assert(std::is_constructible_v<TShellHelpCommandHost, THelpManager&>);
// The command families' dialogs reach the windows they open through the hosts they are made with:
// the find window is made with the documents, before any family that opens it.
static_assert(std::is_constructible_v<TShellEditCommandDialogs, TClipboardManager&, TSavingEditDialogs&,
                                      IInsertSymbolHost&, TFindReplaceHost&>);
static_assert(!std::is_constructible_v<TShellEditCommandDialogs, TClipboardManager&, TSavingEditDialogs&,
                                       IInsertSymbolHost&>,
              "made without the find window");
static_assert(!std::is_default_constructible_v<TShellEditCommandDialogs>);
static_assert(std::is_constructible_v<TShellFontCommandDialogs, TDocDispatcher&, TToolbarManager&, TFindReplaceHost&>);
static_assert(!std::is_constructible_v<TShellFontCommandDialogs, TDocDispatcher&, TToolbarManager&>,
              "made without the find window");
static_assert(!std::is_default_constructible_v<TShellFontCommandDialogs>);
static_assert(std::is_constructible_v<TShellNavigationCommandDialogs, TShellSymbolHost&, TOverusedWordsLink&,
                                      TFindReplaceHost&, TShellGoToHost&, TBookmarkPanel&>);
static_assert(!std::is_constructible_v<TShellNavigationCommandDialogs, TShellSymbolHost&, TOverusedWordsLink&,
                                       TFindReplaceHost&, TShellGoToHost&>,
              "made without the side panel's bookmark list");
static_assert(!std::is_default_constructible_v<TShellNavigationCommandDialogs>);
// The section commands act on the Sections page's highlight.
static_assert(std::is_constructible_v<TShellObjectCommandDialogs, TDocDispatcher&, const TSectionsBoardPage&,
                                      TMainFormToolbarHost&>);
static_assert(!std::is_constructible_v<TShellObjectCommandDialogs, TDocDispatcher&, TMainFormToolbarHost&>,
              "made without the Sections page");
static_assert(!std::is_default_constructible_v<TShellObjectCommandDialogs>);
// An exported symbol lands in the clip library the symbol host is made with; printing shows its
// progress in the main window, and the envelope dialog prints through that print run.
static_assert(std::is_constructible_v<TShellSymbolHost, TDocDispatcher&, TShellClipLibraryHost&>);
static_assert(!std::is_constructible_v<TShellSymbolHost, TDocDispatcher&>, "made without the clip library");
static_assert(!std::is_default_constructible_v<TShellSymbolHost>);
static_assert(std::is_constructible_v<TShellPrintHost, TMainForm&>);
static_assert(!std::is_default_constructible_v<TShellPrintHost>);
static_assert(std::is_constructible_v<TEnvelopeFormDialog, IPrintUi&>);
static_assert(!std::is_default_constructible_v<TEnvelopeFormDialog>, "made without a print run");
// Other instances are served through the desktop's instance folder, and the main window answers.
static_assert(std::is_constructible_v<TInstanceSubsystem, const TDesktopSubsystem&, TMainForm&>);
static_assert(!std::is_constructible_v<TInstanceSubsystem, const TDesktopSubsystem&>, "made without the main window");
static_assert(!std::is_copy_constructible_v<TInstanceSubsystem>);
// Keys reach the document area, the toolbars, the format palette and the symbol host the key host
// is made with; it is registered once all of them stand.
static_assert(std::is_constructible_v<TShellHotKeyHost, THotKeyFilter&, const TMdiDocArea&, TToolbarManager&,
                                      IFormatPaletteHost&, TShellSymbolHost&>);
static_assert(!std::is_constructible_v<TShellHotKeyHost, THotKeyFilter&>, "made without what keys reach");
static_assert(!std::is_constructible_v<TShellHotKeyHost, THotKeyFilter&, const TMdiDocArea&, TToolbarManager&,
                                       IFormatPaletteHost&>,
              "made without the symbol host");
// The file family's dialogs convert, print and preview through what they are made with.
static_assert(std::is_constructible_v<TShellFileCommandDialogs, TDocDispatcher&, TFileCommandExecutor&, TMainForm&,
                                      IPrintUi&, THyperlinkServices&, TFileList&>);
static_assert(!std::is_constructible_v<TShellFileCommandDialogs, TDocDispatcher&, TFileCommandExecutor&, TMainForm&,
                                       THyperlinkServices&, TFileList&>,
              "made without the print run");
static_assert(!std::is_default_constructible_v<TShellFileCommandDialogs>);
static_assert(!std::is_default_constructible_v<TShellWebPageDialogs>);
static_assert(!std::is_default_constructible_v<TShellEbookDialogs>);
// The find windows' steps: the Find / Replace window is made with the documents and the main
// window; Go To is opened through the command environment it is made with.
static_assert(std::is_constructible_v<TFindReplaceSubsystem, TDocDispatcher&, TMainForm&>);
static_assert(!std::is_constructible_v<TFindReplaceSubsystem, TDocDispatcher&>, "made without the main window");
static_assert(!std::is_copy_constructible_v<TFindReplaceSubsystem>);
static_assert(std::is_constructible_v<TGoToSubsystem, TDocDispatcher&, TCommandDispatcher&, TMainForm&,
                                      TShellCommandEnvironment&>);
static_assert(!std::is_constructible_v<TGoToSubsystem, TDocDispatcher&, TCommandDispatcher&, TMainForm&>,
              "made without the command environment");
static_assert(!std::is_copy_constructible_v<TGoToSubsystem>);
// The main window's last steps: what it opens goes to the documents, the new commands show the
// toolbars' pictures and the tip goes through the help commands; the start-up documents open
// through the dispatcher, full screen through the commands.
static_assert(std::is_constructible_v<TMainWindowConnection, TMainForm&, TDocDispatcher&, TShellCommandEnvironment&,
                                      TToolbarManager&, THelpCommandExecutor&, const TDesktopSubsystem&>);
static_assert(!std::is_constructible_v<TMainWindowConnection, TMainForm&, TDocDispatcher&, TShellCommandEnvironment&,
                                       TToolbarManager&, const TDesktopSubsystem&>,
              "made without the help commands");
static_assert(std::is_constructible_v<TStartupDocuments, TMainForm&, TDocDispatcher&, TCommandDispatcher&,
                                      const TDesktopSubsystem&>);
static_assert(!std::is_constructible_v<TStartupDocuments, TMainForm&, TDocDispatcher&, const TDesktopSubsystem&>,
              "made without the commands");
static_assert(!std::is_copy_constructible_v<TStartupDocuments>);
// The options are loaded once the find window stands, which takes its history from them.
static_assert(std::is_constructible_v<TLoadedOptions, TShellOptionsHost&, TMainForm&, TFindReplaceSubsystem&>);
static_assert(!std::is_constructible_v<TLoadedOptions, TShellOptionsHost&, TMainForm&>, "made without the find window");
// The command step owns the dispatcher, registers it with the command manager and makes the command
// environment and the state source, which answer pasting and the Vavuro Ruze from the clipboard
// and its paste state: it is made with both.
static_assert(std::is_constructible_v<TCommandSubsystem, const TClipboardManager&, TClipboardPasteState&>);
static_assert(!std::is_constructible_v<TCommandSubsystem, const TClipboardManager&>, "made without the paste state");
static_assert(!std::is_constructible_v<TCommandSubsystem, TClipboardPasteState&>, "made without the clipboard");
static_assert(!std::is_default_constructible_v<TCommandSubsystem>);
static_assert(std::is_constructible_v<TShellCommandEnvironment, const TClipboardManager&, TClipboardPasteState&>);
static_assert(!std::is_constructible_v<TShellCommandEnvironment, const TClipboardManager&>,
              "made without the paste state");
static_assert(!std::is_default_constructible_v<TShellCommandEnvironment>);
static_assert(!std::is_copy_constructible_v<TShellCommandEnvironment>);
static_assert(std::is_constructible_v<TShellCommandStateSource, const TClipboardManager&>);
static_assert(!std::is_default_constructible_v<TShellCommandStateSource>, "made without the clipboard");
static_assert(!std::is_copy_constructible_v<TCommandSubsystem>);
// The file commands' step: saves are asked for by the document windows and the dispatcher's close
// questions, tell the clip library about its folder, and the keys it registers reach the document
// area, the toolbars and the format palette.
static_assert(std::is_constructible_v<TFileCommandSubsystem, TDocDispatcher&, TCommandDispatcher&, TCommandSubsystem&,
                                      TMainWindowSubsystem&, const TMdiDocArea&, TToolbarSubsystem&, TClipboardManager&,
                                      THyperlinkServices&, TShellClipLibraryHost&, TShellDispatcherHost&,
                                      TShellOptionsHost&>);
static_assert(!std::is_constructible_v<TFileCommandSubsystem, TDocDispatcher&, TCommandDispatcher&,
                                       TCommandSubsystem&, TMainWindowSubsystem&, const TMdiDocArea&,
                                       TToolbarSubsystem&, TClipboardManager&, THyperlinkServices&,
                                       TShellClipLibraryHost&, TShellOptionsHost&>,
              "made without the dispatcher's host, whose close questions save through it");
static_assert(!std::is_constructible_v<TFileCommandSubsystem, TDocDispatcher&, TCommandDispatcher&,
                                       TMainWindowSubsystem&, const TMdiDocArea&, TToolbarSubsystem&,
                                       TClipboardManager&, THyperlinkServices&, TShellClipLibraryHost&,
                                       TShellDispatcherHost&, TShellOptionsHost&>,
              "made without the command step's key filter");
static_assert(!std::is_copy_constructible_v<TFileCommandSubsystem>);
// The edit commands' step saves through the file commands' step and opens the Find/Replace
// window's patterns; its paragraph dialogs are made with every window they open.
static_assert(std::is_constructible_v<TEditCommandSubsystem, TDocDispatcher&, TCommandDispatcher&,
                                      TFileCommandSubsystem&, TClipboardManager&, TToolbarManager&,
                                      TFindReplaceSubsystem&>);
static_assert(!std::is_constructible_v<TEditCommandSubsystem, TDocDispatcher&, TCommandDispatcher&,
                                       TClipboardManager&, TToolbarManager&, TFindReplaceSubsystem&>,
              "made without the file commands");
static_assert(!std::is_constructible_v<TEditCommandSubsystem, TDocDispatcher&, TCommandDispatcher&,
                                       TFileCommandSubsystem&, TClipboardManager&, TToolbarManager&>,
              "made without the find window");
static_assert(!std::is_copy_constructible_v<TEditCommandSubsystem>);
static_assert(std::is_constructible_v<TShellParagraphCommandDialogs, TDocDispatcher&, TToolbarManager&,
                                      TFindReplaceHost&, IInsertSymbolHost&>);
static_assert(!std::is_constructible_v<TShellParagraphCommandDialogs, TDocDispatcher&, TToolbarManager&,
                                       IInsertSymbolHost&>,
              "made without the find window");
static_assert(!std::is_default_constructible_v<TShellParagraphCommandDialogs>);
// The main window asks the dispatcher for its menus' states and the environment for the commands'
// data; the toolbars stand in it and lend it their pictures, and the floating bars and the
// document bar follow the documents, the toolbars and the Go To window they are made with.
static_assert(std::is_constructible_v<TMainWindowSubsystem, TCommandDispatcher&, TShellCommandEnvironment&,
                                      const TClipboardManager&>);
static_assert(!std::is_constructible_v<TMainWindowSubsystem, TCommandDispatcher&, const TClipboardManager&>,
              "made without the environment");
static_assert(!std::is_copy_constructible_v<TMainWindowSubsystem>);
static_assert(std::is_constructible_v<TToolbarSubsystem, TMainForm&, TCommandDispatcher&, THelpManager&,
                                      TClipboardManager&, TShellClipLibraryHost&, TShellCommandEnvironment&,
                                      TShellCommandStateSource&, TShellOptionsHost&>);
static_assert(!std::is_constructible_v<TToolbarSubsystem, TMainForm&, TCommandDispatcher&, TClipboardManager&,
                                       TShellClipLibraryHost&, TShellCommandEnvironment&, TShellCommandStateSource&,
                                       TShellOptionsHost&>,
              "made without the help manager");
// The toolbars' clipboard history is the clipboard's the toolbar host is made with.
static_assert(std::is_constructible_v<TMainFormToolbarHost, TMainForm&, TClipboardManager&>);
static_assert(!std::is_constructible_v<TMainFormToolbarHost, TMainForm&>, "made without the clipboard");
static_assert(!std::is_copy_constructible_v<TToolbarSubsystem>);
static_assert(std::is_constructible_v<TFloatingToolbarSubsystem, TMainWindowSubsystem&, TCommandDispatcher&,
                                      TToolbarSubsystem&, TDocDispatcher&, TGoToSubsystem&>);
static_assert(!std::is_constructible_v<TFloatingToolbarSubsystem, TMainWindowSubsystem&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TDocDispatcher&>,
              "made without the Go To window");
static_assert(!std::is_copy_constructible_v<TFloatingToolbarSubsystem>);
static_assert(std::is_constructible_v<TDocumentBarSubsystem, TMainWindowSubsystem&, TDocumentSubsystem&,
                                      TCommandDispatcher&, TToolbarSubsystem&, TSpellingLink&, TGoToSubsystem&>);
static_assert(!std::is_constructible_v<TDocumentBarSubsystem, TMainWindowSubsystem&, TDocumentSubsystem&,
                                       TCommandDispatcher&, TToolbarSubsystem&, TGoToSubsystem&>,
              "made without spelling as you type");
static_assert(!std::is_copy_constructible_v<TDocumentBarSubsystem>);
// The shell the document windows see answers through the dispatcher, the hyperlinks, the clipboard
// and the main window it is made with; the rest is provided by the subsystems that make it.
static_assert(std::is_constructible_v<TShellWindowShell, TCommandDispatcher&, THyperlinkServices&,
                                      const TClipboardManager&, TMainForm&>);
static_assert(!std::is_constructible_v<TShellWindowShell, TCommandDispatcher&, THyperlinkServices&,
                                       const TClipboardManager&>,
              "made without the main window");
static_assert(!std::is_default_constructible_v<TShellWindowShell>);
// Document windows are made with the one clipboard (the command step's environment and state
// source take it in their own constructors).
static_assert(std::is_constructible_v<TDocumentWindowSubsystem, TClipboardManager&>);
static_assert(!std::is_default_constructible_v<TDocumentWindowSubsystem>, "made without the clipboard");
static_assert(!std::is_copy_constructible_v<TDocumentWindowSubsystem>);
// The one clipboard manager stands over the system clipboard its subsystem owns; handed on by reference.
static_assert(!std::is_copy_constructible_v<TClipboardSubsystem>);
// The windows that hide without a document (or in header/footer editing) are the ones it is made
// with; they follow the documents of the subsystem they are made with.
static_assert(std::is_constructible_v<TDocumentlessWindows, TDocumentSubsystem&, TFindReplaceSubsystem&,
                                      TGoToSubsystem&, TOverusedWordsLink&>);
static_assert(!std::is_constructible_v<TDocumentlessWindows, TDocumentSubsystem&, TFindReplaceSubsystem&,
                                       TGoToSubsystem&>,
              "made without the overused-words window");
// The documents stand in the main window's area with the commands and the clipboard's Vavuro Ruze
// their hosts answer from (the picture downloader and the editing dialogs are their own); the
// toolbars are built once they stand.
static_assert(std::is_constructible_v<TDocumentSubsystem, TMainWindowSubsystem&, TCommandDispatcher&,
                                      TShellCommandEnvironment&, TClipboardManager&, TShellCommandStateSource&,
                                      TToolbarSubsystem&>);
static_assert(!std::is_constructible_v<TDocumentSubsystem, TMainWindowSubsystem&, TCommandDispatcher&,
                                       TShellCommandEnvironment&, TShellCommandStateSource&, TToolbarSubsystem&>,
              "made without the clipboard");
static_assert(!std::is_copy_constructible_v<TDocumentSubsystem>);
// Spelling as you type follows the documents it is made with, its chooser searches the clip
// library through the view it is made with, and its pictures are the toolbars'.
static_assert(std::is_constructible_v<TEditingSubsystem, TDocumentSubsystem&, TMainForm&, TCommandDispatcher&,
                                      TToolbarSubsystem&, TClipboardManager&, TShellClipLibraryView&>);
static_assert(!std::is_constructible_v<TEditingSubsystem, TDocumentSubsystem&, TMainForm&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TClipboardManager&>,
              "made without the clip library's view");
static_assert(!std::is_constructible_v<TEditingSubsystem, TDocDispatcher&, TMainForm&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TClipboardManager&, TShellClipLibraryView&>,
              "made with the dispatcher alone, it could not follow the documents");
static_assert(!std::is_copy_constructible_v<TEditingSubsystem>);
// Spelling's clip chooser shows the toolbars' pictures it is made with.
static_assert(std::is_constructible_v<TSpellingLink, TDocDispatcher&, std::function<QPixmap(int32_t)>>);
static_assert(!std::is_constructible_v<TSpellingLink, TDocDispatcher&>, "made without the toolbars' pictures");
// The background work closes documents through the save commands it is made with, shows its state
// in the document bar and full screen it is made with, and registers with editing.
static_assert(std::is_constructible_v<TBackgroundWorkSubsystem, TMainForm&, TCommandSubsystem&, TDocumentSubsystem&,
                                      TEditingSubsystem&, TFileCommandExecutor&, TClipboardManager&, TDocBarLink&,
                                      const TFullScreen&, TWindowCommandExecutor&, TShellOptionsHost&>);
static_assert(!std::is_constructible_v<TBackgroundWorkSubsystem, TMainForm&, TCommandSubsystem&, TDocumentSubsystem&,
                                       TFileCommandExecutor&, TClipboardManager&, TDocBarLink&, const TFullScreen&,
                                       TWindowCommandExecutor&, TShellOptionsHost&>,
              "made without editing, which shows the idle work's state");
static_assert(!std::is_constructible_v<TBackgroundWorkSubsystem, TMainForm&, TCommandSubsystem&, TDocumentSubsystem&,
                                       TEditingSubsystem&, TFileCommandExecutor&, TClipboardManager&, TDocBarLink&,
                                       const TFullScreen&, TShellOptionsHost&>,
              "made without the window commands");
static_assert(!std::is_copy_constructible_v<TBackgroundWorkSubsystem>);
// The dispatcher's host answers from the main window, the commands, the dispatcher and the
// clipboard it is made with; followers and saving register, nothing is set on it from outside.
static_assert(std::is_constructible_v<TShellDispatcherHost, TMainForm&, TCommandDispatcher&, TDocDispatcher&,
                                      TClipboardManager&>);
static_assert(!std::is_constructible_v<TShellDispatcherHost, TMainForm&, TCommandDispatcher&, TDocDispatcher&>,
              "made without the clipboard's Vavuro Ruze");
static_assert(!std::is_constructible_v<TShellDispatcherHost, TMainForm&, TCommandDispatcher&>,
              "made without the dispatcher");
// The document area answers to its owner, which it is made with.
static_assert(std::is_constructible_v<TMdiDocArea, QMdiArea&, IDocAreaOwner&>);
static_assert(!std::is_constructible_v<TMdiDocArea, QMdiArea&>, "made without its owner");
// The view step: the furniture the view commands switch belongs to the main window, the documents,
// the document bar and the toolbars the host is made with, and the side panel is made by what it is
// handed; full screen registers with it from the same step. The side panel runs its commands
// through the dispatcher it is made with.
static_assert(std::is_constructible_v<TShellViewCommandHost, TMainForm&, TDocDispatcher&, TDocBarLink&, TToolbarManager&,
                                      std::function<TControlBoard*()>>);
static_assert(!std::is_constructible_v<TShellViewCommandHost, TMainForm&, TDocDispatcher&, TToolbarManager&,
                                       std::function<TControlBoard*()>>,
              "made without the document bar");
static_assert(!std::is_default_constructible_v<TShellViewCommandHost>);
static_assert(!std::is_default_constructible_v<TShellControlBoardHost>, "made without the dispatcher");
static_assert(std::is_constructible_v<TViewSubsystem, TMainWindowSubsystem&, TDocDispatcher&, TCommandDispatcher&,
                                      TToolbarSubsystem&, TDocBarLink&, TMdiDocArea&, TClipLibraryBoardPage&,
                                      const TViewStepLinks&>);
static_assert(!std::is_constructible_v<TViewSubsystem, TMainWindowSubsystem&, TDocDispatcher&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TMdiDocArea&, TClipLibraryBoardPage&, const TViewStepLinks&>,
              "made without the document bar");
static_assert(!std::is_constructible_v<TViewSubsystem, TMainWindowSubsystem&, TDocDispatcher&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TDocBarLink&, TMdiDocArea&, TClipLibraryBoardPage&>,
              "made without the command families it links itself to");
static_assert(!std::is_copy_constructible_v<TViewSubsystem>);
// Each of the links the view step takes is needed to make them.
static_assert(std::is_constructible_v<TViewStepLinks, TShellCommandEnvironment&, TShellCommandStateSource&,
                                      TShellParagraphCommandDialogs&, TShellSymbolHost&, TShellFileCommandDialogs&>);
static_assert(!std::is_constructible_v<TViewStepLinks, TShellCommandEnvironment&, TShellCommandStateSource&,
                                       TShellParagraphCommandDialogs&, TShellSymbolHost&>,
              "made without the file dialogs");
// The tool step registers its tools, bookmark list and note options with the view step it is made
// with, and its help commands with the idle work (the tip of the day).
static_assert(std::is_constructible_v<TToolSubsystem, TMainWindowSubsystem&, TDocDispatcher&, TCommandDispatcher&,
                                      TToolbarSubsystem&, TShellOptionsHost&, TOverusedWordsStore&, TViewSubsystem&,
                                      TSpellingLink&, TShellSymbolHost&, TFindReplaceSubsystem&, TGoToSubsystem&,
                                      TShellHelpCommandHost&, TIdleWork&, const TToolStepLinks&>);
static_assert(!std::is_constructible_v<TToolSubsystem, TMainWindowSubsystem&, TDocDispatcher&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TShellOptionsHost&, TOverusedWordsStore&, TSpellingLink&,
                                       TShellSymbolHost&, TFindReplaceSubsystem&, TGoToSubsystem&, TShellHelpCommandHost&,
                                       TIdleWork&, const TToolStepLinks&>,
              "made without the view step");
static_assert(!std::is_constructible_v<TToolSubsystem, TMainWindowSubsystem&, TDocDispatcher&, TCommandDispatcher&,
                                       TToolbarSubsystem&, TShellOptionsHost&, TOverusedWordsStore&, TViewSubsystem&,
                                       TSpellingLink&, TShellSymbolHost&, TFindReplaceSubsystem&, TGoToSubsystem&,
                                       TShellHelpCommandHost&, const TToolStepLinks&>,
              "made without the idle work");
static_assert(!std::is_copy_constructible_v<TToolSubsystem>);
static_assert(!std::is_constructible_v<TToolStepLinks, TShellCommandEnvironment&, TShellCommandStateSource&,
                                       TShellEditingHost&, TShellClipLibraryHost&>,
              "made without the clip page");
// The clip library's host marks the clip page it is made with; the clip chooser's view shows the
// library through the same page and host.
static_assert(!std::is_default_constructible_v<TShellClipLibraryHost>, "made without the clip page");
static_assert(std::is_constructible_v<TClipLibraryBoardPage, TCommandDispatcher&>);
// The clip library's step makes the page, the host and the view with the dispatcher the page runs
// its commands through.
static_assert(std::is_constructible_v<TClipLibrarySubsystem, TCommandDispatcher&>);
static_assert(!std::is_default_constructible_v<TClipLibrarySubsystem>, "made without the dispatcher");
static_assert(!std::is_copy_constructible_v<TClipLibrarySubsystem>);
static_assert(!std::is_default_constructible_v<TClipLibraryBoardPage>, "made without the dispatcher");
static_assert(std::is_constructible_v<TShellClipLibraryView, TShellClipLibraryHost&, TClipLibraryBoardPage&>);
static_assert(!std::is_constructible_v<TShellClipLibraryView, TClipLibraryBoardPage&>, "made without the library");
// The Toolbars dialog applies its settings to the toolbars it is made with and tells what else
// shows them; the bookmark list gives the focus back through the toolbars' host.
static_assert(std::is_constructible_v<TToolbarCustomizeHost, TToolbarManager&, std::function<void()>>);
static_assert(!std::is_default_constructible_v<TToolbarCustomizeHost>, "made without the toolbars");
static_assert(std::is_constructible_v<TShellBookmarkPanelHost, TMainFormToolbarHost&>);
static_assert(!std::is_default_constructible_v<TShellBookmarkPanelHost>, "made without the document focus");
// A style that takes a command's key has the menus and toolbars rebuilt through what the owners
// are made with.
static_assert(std::is_constructible_v<TShellStyleHotKeyOwners, THotKeyManager&, std::function<void()>>);
static_assert(!std::is_constructible_v<TShellStyleHotKeyOwners, THotKeyManager&>, "made without the menus' rebuild");
// The sound manager's host has no beep of its own.
static_assert(!std::is_default_constructible_v<TShellSoundManagerHost>);

class TRecordingSystemSounds final : public ISystemSounds {
public:
  bool SchemeHasSound(const std::string&) override { return false; }
  void MessageBeep(int iconType) override { Beeps.push_back(iconType); }
  std::vector<int> Beeps;
};

TEST(StartupSubsystemsTest, TheSoundManagersBeepIsTheSystemSoundsItWasMadeWith) {
  TRecordingSystemSounds systemSounds;
  TShellSoundManagerHost host(systemSounds);
  host.MessageBeep(0x30);
  host.MessageBeep(0x10);
  EXPECT_EQ(systemSounds.Beeps, (std::vector<int>{0x30, 0x10}));
}

// The side panel asks the mouse tool of the tool commands only once they registered: asked
// before, or after they withdrew, it says what is missing rather than answering "no tool".
TEST(StartupSubsystemsTest, TheSidePanelsMouseToolNeedsRegisteredToolCommands) {
  TCommandDispatcher commands;
  TShellControlBoardHost host(commands);
  const auto expectMissing = [&host](const char* when) {
    try {
      host.MouseTool();
      ADD_FAILURE() << "the side panel answered a mouse tool without tool commands " << when;
    } catch (const std::logic_error& error) {
      EXPECT_NE(std::string(error.what()).find("tool commands"), std::string::npos) << error.what();
    }
  };
  expectMissing("before they registered");
  testsupport::TScriptedToolCommandHost toolHost;
  TToolCommandExecutor tools(commands, toolHost);
  host.ProvideTools(&tools);
  EXPECT_EQ(host.MouseTool(), tools.MouseTool());
  host.ProvideTools(nullptr);
  expectMissing("after they withdrew");
}

// Before the tool step provides the windows, what opens a clip or gives back the focus says what is
// missing; a change of the library only marks the page, as no command state shows it yet. The
// clip chooser sees no page folder until the side panel makes the page.
TEST(StartupSubsystemsTest, TheClipLibraryHostNeedsItsWindowsForWhatOpensAClip) {
  TCommandDispatcher commands;
  TClipLibraryBoardPage page(commands);
  TShellClipLibraryHost host(page);
  EXPECT_NO_THROW(host.ClipLibraryChanged());
  EXPECT_THROW(host.FocusDocument(), std::logic_error);
  EXPECT_THROW(host.OpenClipDocument("clip.rtf"), std::logic_error);
  EXPECT_THROW(host.ActivateOpenClip("clip.rtf"), std::logic_error);
  EXPECT_THROW(page.UpdateCommandStates(), std::logic_error) << "the page's command states need the main window";
  TShellClipLibraryView view(host, page);
  EXPECT_EQ(view.ShownFolder(), "");
  EXPECT_FALSE(view.PageShown());
  EXPECT_NO_THROW(view.LibraryRescanned());
}

// A followed link reaches the documents only through what registered for them: before that, and
// after they withdrew, opening or activating one says what is missing instead of doing nothing
// (or answering that the document is not open, which would open it a second time).
class TRecordingHyperlinkDocuments final : public IHyperlinkDocuments {
public:
  bool OpenInProgram(const std::filesystem::path& file) override {
    Opened.push_back(file);
    return true;
  }
  bool ActivateInProgram(const std::filesystem::path& file) override {
    Activated.push_back(file);
    return file == OpenOne;
  }
  std::filesystem::path OpenOne;
  std::vector<std::filesystem::path> Opened, Activated;
};

TEST(StartupSubsystemsTest, AFollowedLinkReachesOnlyRegisteredDocuments) {
  TShellHyperlinkServices links;
  const auto expectMissing = [&links](const char* when) {
    for (const bool activate : {false, true}) {
      try {
        if (activate)
          links.ActivateOpenDocument("open.rtf");
        else
          links.OpenPath("closed.rtf");
        ADD_FAILURE() << (activate ? "activated" : "opened") << " a linked document " << when;
      } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("documents"), std::string::npos) << error.what();
      }
    }
  };
  expectMissing("before the documents registered");
  TRecordingHyperlinkDocuments documents;
  documents.OpenOne = "open.rtf";
  links.ProvideDocuments(&documents);
  EXPECT_TRUE(links.ActivateOpenDocument("open.rtf"));
  EXPECT_FALSE(links.ActivateOpenDocument("closed.rtf"));
  links.OpenPath("closed.rtf");
  EXPECT_EQ(documents.Activated, (std::vector<std::filesystem::path>{"open.rtf", "closed.rtf"}));
  EXPECT_EQ(documents.Opened, (std::vector<std::filesystem::path>{"closed.rtf"}));
  links.ProvideDocuments(nullptr);
  expectMissing("after the documents withdrew");
}

// The options save the word usage the run provided; asked while none is there, they would
// store nothing in place of the user's data, so the question is refused.
TEST(StartupSubsystemsTest, TheOptionsSaveTheWordUsageTheRunProvided) {
  TShellOptionsHost host;
  EXPECT_THROW(host.LangCustomData(), std::logic_error) << "before the run provided its word usage";
  TOverusedWordsOptions options;
  options.RawCustomData = {7, 1, 2};
  options.HaveRawCustomData = true;
  TOverusedWordsStore store(options);
  host.ProvideWordUsage(&store);
  EXPECT_EQ(host.LangCustomData(), std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{7, 1, 2}));
  host.ProvideWordUsage(nullptr);
  EXPECT_THROW(host.LangCustomData(), std::logic_error) << "after the run withdrew it";
}

// What the commands ask of the side panel is answered by the pages the view step provides: asked
// before, or after the view step withdrew them, each says what is missing instead of answering
// "nothing highlighted" (a style or section command would then act on the wrong one).
TEST(StartupSubsystemsTest, TheSidePanelsAnswersToTheCommandsNeedTheViewStep) {
  TMemoryClipboard system;
  TClipboardManager clipboard(system);
  TClipboardPasteState pasteState(clipboard);
  TShellCommandEnvironment environment(clipboard, pasteState);
  TDoc doc(true);
  const std::vector<std::pair<const char*, std::function<int32_t()>>> answers = {
      {"document map", [&] { return static_cast<int32_t>(environment.DocumentMapHasEntries()); }},
      {"document map", [&] { return static_cast<int32_t>(environment.DocumentMapCanShiftLevels(-1)); }},
      {"Lists page", [&] { return static_cast<int32_t>(environment.ListPageShown()); }},
      {"Styles page", [&] { return environment.HighlightedStyle(doc); }},
      {"Sections page", [&] { return environment.HighlightedSection(doc); }},
  };
  const auto expectMissing = [&answers](const char* when) {
    for (const auto& [page, ask] : answers) {
      try {
        ask();
        ADD_FAILURE() << "the " << page << " answered " << when;
      } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find(page), std::string::npos) << error.what();
      }
    }
  };
  expectMissing("before the view step provided it");
  TSidePanelAnswers provided;
  provided.MapHasEntries = [] { return true; };
  provided.MapCanShift = [](int32_t delta) { return delta < 0; };
  provided.ListPageShowing = [] { return true; };
  provided.StylePageHighlight = [](TDoc&) { return 4; };
  provided.SectionPageHighlight = [](TDoc&) { return 2; };
  environment.ProvideSidePanel(std::move(provided));
  std::vector<int32_t> given;
  for (const auto& answer : answers) given.push_back(answer.second());
  EXPECT_EQ(given, (std::vector<int32_t>{1, 1, 1, 4, 2}));
  environment.ProvideSidePanel({});
  expectMissing("after the view step withdrew it");
}

}  // namespace
