#pragma once
// Start-up steps of the documents: the dispatcher that opens and closes them in the main window's
// area, the hosts editing calls, the options that name what to reopen and the document bar.
#include <memory>
#include <optional>

#include <QTimer>
#include "core/Colors.h"
#include "core/FontManager.h"

#include "files/InsertedFileReading.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/documents/ShellDocHost.h"
#include "shell/documents/ShellEditingHost.h"
#include "shell/documents/WebPictureDownloader.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/StatusBarValues.h"
#include "shell/ui/DocArea.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/SpellingLink.h"
#include "window/ClipLibrarySearch.h"
#include "shell/ui/startup/Teardown.h"

class TClipboardManager;
class TCommandDispatcher;
class TDocBarLink;
class TFindReplaceSubsystem;
class TGoToSubsystem;
class TMainWindowSubsystem;
class TOverusedWordsLink;
class TIdleWork;
class TShellClipLibraryView;
class TShellCommandEnvironment;
class TShellCommandStateSource;
class TSpellingLink;
class TToolbarSubsystem;
class TShellOptionsHost;
struct TShell;

// The document dispatcher in the main window's document area, its host, and the hosts documents
// and editing call. Those hosts are registered here and freed after the documents, whose windows
// call them as they close; what they need of later parts (the idle work, spelling, the tools,
// the emergency close) is provided by those parts as they are made. The toolbars are built once
// the documents stand.
class TDocumentSubsystem final : private IDocAreaOwner {
public:
  TDocumentSubsystem(TMainWindowSubsystem& mainWindow, TCommandDispatcher& commands,
                     TShellCommandEnvironment& environment, TClipboardManager& clipboard,
                     TShellCommandStateSource& stateSource, TToolbarSubsystem& toolbars);
  TDocumentSubsystem(const TDocumentSubsystem&) = delete;
  TDocumentSubsystem& operator=(const TDocumentSubsystem&) = delete;

  TDocDispatcher& Dispatcher() { return FDocuments; }
  TMdiDocArea& Area() { return FArea; }
  // Followers of the documents subscribe here; the file commands provide saving.
  TShellDispatcherHost& Host() { return FHost; }
  TShellDocHost& DocHost() { return *FDocHost; }
  TShellEditingHost& EditingHost() { return *FEditingHost; }

private:
  QMdiSubWindow* PlaceWindow(QMdiArea& area, TDoc& doc, bool maximise) override;
  void Activated(TDoc& doc) override;
  void CloseRequested(TDoc& doc) override;

  // In the order they are freed last to first: the hosts outlive the documents.
  // What fetches the web pictures documents link to, and the dialogs editing opens.
  TWebPictureDownloader FDownloader;
  TShellEditingDialogs FEditingDialogs;
  TMdiDocArea FArea;
  TShellDispatcherHost FHost;
  std::optional<TShellDocHost> FDocHost;
  std::optional<TShellEditingHost> FEditingHost;
  // The hosts' registrations, undone once the documents are gone.
  TTeardown FHostsMade;
  TDocDispatcher FDocuments;
  // Made once the dispatcher's loading services are complete (its picture downloader set).
  std::optional<TLoadingFileReader> FInsertedFiles;
  // Registrations and links, undone first, while the documents stand.
  TTeardown FMade;
};
// Spelling as you type, with the clip chooser's search of the clip library and the wrong-language
// check on the commands' clock; the status bar's values of the active document; scheme and font
// changes reaching every document. The idle work registers itself while it stands: the status bar
// then shows its spelling animation and takes the counts it keeps, and a suspected wrong language
// is offered through it (before it, none is).
class TEditingSubsystem final : private IMainFormStatusValues,
                                private IColorSchemeFollower,
                                private IFontListFollower {
public:
  TEditingSubsystem(TDocumentSubsystem& documents, TMainForm& form, TCommandDispatcher& commands,
                    TToolbarSubsystem& toolbars, TClipboardManager& clipboard, TShellClipLibraryView& clipLibraryView);
  TEditingSubsystem(const TEditingSubsystem&) = delete;
  TEditingSubsystem& operator=(const TEditingSubsystem&) = delete;

  TSpellingLink& Spelling() { return FSpelling; }
  // nullptr: the idle work is gone.
  void ProvideIdleWork(TIdleWork* idle) { FIdle = idle; }

private:
  // What the status bar shows for the active document.
  TStatusValues StatusValues() override;
  // A changed colour scheme repaints every document window; a changed font list lays every
  // document out again.
  void ColorSchemeChanged() override;
  void FontListChanged() override;

  TDocDispatcher& FDocuments;
  TClipboardManager& FClipboard;
  TSpellingLink FSpelling;
  TClipLibrarySearch FClipSearch;
  TStatusBarValues FStatusBar;
  QTimer FCountsTimer;  // a refresh for the counts held back
  TIdleWork* FIdle = nullptr;
  // Registrations and links, undone before what they name goes.
  TTeardown FMade;
};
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
  TDocumentBarSubsystem(TMainWindowSubsystem& mainWindow, TDocumentSubsystem& documents, TCommandDispatcher& commands,
                        TToolbarSubsystem& toolbars, TSpellingLink& spelling, TGoToSubsystem& goTo);
  ~TDocumentBarSubsystem();
  TDocumentBarSubsystem(const TDocumentBarSubsystem&) = delete;
  TDocumentBarSubsystem& operator=(const TDocumentBarSubsystem&) = delete;

  TDocBarLink& Bar() { return *FBar; }

private:
  std::unique_ptr<TDocBarLink> FBar;
  TTeardown FMade;
};
// Without a document the find, symbol, Go To and overused-words windows have nothing to work on:
// they hide when the last document closes. The Go To and overused-words windows work on the main
// text: they hide when header/footer editing begins.
class TDocumentlessWindows {
public:
  TDocumentlessWindows(TDocumentSubsystem& documents, TFindReplaceSubsystem& find, TGoToSubsystem& goTo,
                       TOverusedWordsLink& overusedWords);
  TDocumentlessWindows(const TDocumentlessWindows&) = delete;
  TDocumentlessWindows& operator=(const TDocumentlessWindows&) = delete;

private:
  TTeardown FMade;
};
