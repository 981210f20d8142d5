#pragma once
// Start-up steps of the numbered commands: the dispatcher every command runs through, the keys
// that start them and the families of executors behind them.
#include <functional>
#include <memory>
#include <string>

#include "files/PictureSaving.h"
#include "shell/CommandDispatcher.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/PrinterMinMargins.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/EditClipboard.h"
#include "shell/commands/FileCommandExecutor.h"
#include "shell/documents/ExFileDialogs.h"
#include "shell/ui/hosts/HelpBrowser.h"
#include "shell/ui/startup/Teardown.h"

class TClipboardManager;
class TDocDispatcher;
class TEditCommandExecutor;
class TEnvelopeFormDialog;
class TFindReplaceSubsystem;
class TFontCommandExecutor;
class TParagraphCommandExecutor;
class TFileFamilyExecutor;
class THelpManager;
class THotKeyFilter;
class THyperlinkServices;
class TMainWindowSubsystem;
class TMdiDocArea;
class TShellClipLibraryHost;
class TShellDispatcherHost;
class TShellFileCommandDesktop;
class TShellFileCommandDialogs;
class TShellHotKeyHost;
class TShellOptionsHost;
class TShellPrintHost;
class TShellSymbolHost;
class TToolbarManager;
class TToolbarSubsystem;
class TClipboardPasteState;
class TShellHelpCommandHost;
class TShellScanPolling;

// Commands run through the dispatcher, which answers in the command environment made here; the
// command manager asks the state source made here for their states from here on (the main window,
// the toolbars and the documents made next ask while they are built). Both answer pasting and the
// Vavuro Ruze from the clipboard; what is made later provides itself to them. Keys go through the
// hot-key manager, with the key tables stored with the options; F1 opens help in every form. The
// dispatcher is owned here and outlives every later step; an error escaping a command goes to the
// handler the background work provides (a command failing before or after it stands is a fault).
class TCommandSubsystem {
public:
  using TExceptionHandler = std::function<void(const std::string& message)>;

  TCommandSubsystem(const TClipboardManager& clipboard, TClipboardPasteState& pasteState);
  ~TCommandSubsystem();
  TCommandSubsystem(const TCommandSubsystem&) = delete;
  TCommandSubsystem& operator=(const TCommandSubsystem&) = delete;

  TCommandDispatcher& Dispatcher() { return FDispatcher; }
  // What reports an error escaping a command; an empty handler withdraws it.
  void ProvideExceptionHandler(TExceptionHandler handler) { FExceptionHandler = std::move(handler); }

  TShellCommandEnvironment& Environment() { return FEnvironment; }
  TShellCommandStateSource& States() { return FStates; }
  // The program's key filter, which every key passes first.
  THotKeyFilter& KeyFilter() { return *FKeyFilter; }
  THelpManager& Help() { return *FHelp; }
  // What the help commands open their pages through.
  TShellHelpCommandHost& HelpHost() { return *FHelpHost; }

private:
  // Declared first: everything below and every later step runs commands through it.
  TCommandDispatcher FDispatcher;
  TExceptionHandler FExceptionHandler;
  TShellCommandEnvironment FEnvironment;
  TShellCommandStateSource FStates;
  TShellHelpBrowser FHelpBrowser;
  std::unique_ptr<THotKeyFilter> FKeyFilter;
  std::unique_ptr<TShellScanPolling> FScanPolling;
  std::unique_ptr<THelpManager> FHelp;
  std::unique_ptr<TShellHelpCommandHost> FHelpHost;
  // Its registrations and what it made, undone before the members go.
  TTeardown FMade;
};
// The file commands and their family: saving, opening, printing, converting. Saves tell the clip
// library when they write into its folder; the documents' windows, the dispatcher's close
// questions and the edit commands' picture dialogs save through them. The symbol host made here
// takes the symbol keys, which reach the document area, the toolbars and the format palette
// through the key host registered here.
class TFileCommandSubsystem {
public:
  TFileCommandSubsystem(TDocDispatcher& documents, TCommandDispatcher& dispatcher, TCommandSubsystem& commands,
                        TMainWindowSubsystem& mainWindow, const TMdiDocArea& area, TToolbarSubsystem& toolbars,
                        TClipboardManager& clipboard, THyperlinkServices& hyperlinks,
                        TShellClipLibraryHost& clipLibrary, TShellDispatcherHost& dispatcherHost,
                        TShellOptionsHost& optionsHost);
  ~TFileCommandSubsystem();
  TFileCommandSubsystem(const TFileCommandSubsystem&) = delete;
  TFileCommandSubsystem& operator=(const TFileCommandSubsystem&) = delete;

  // The save commands.
  TFileCommandExecutor& Commands() { return *FCommands; }
  // Save Picture As and Add To Clip Library of the edit commands.
  TSavingEditDialogs& SavingDialogs() { return FSavingDialogs; }
  TShellSymbolHost& Symbols() { return *FSymbols; }
  TShellPrintHost& PrintHost() { return *FPrintHost; }
  TShellFileCommandDialogs& Dialogs() { return *FDialogs; }

private:
  TExSaveDocDialog FSaveDialog;
  TCommonPictureSaveDialog FPictureDialog;
  TSavingEditDialogs FSavingDialogs;
  std::unique_ptr<TFileCommandExecutor> FCommands;
  std::unique_ptr<TShellSymbolHost> FSymbols;
  std::unique_ptr<TShellHotKeyHost> FKeyHost;
  std::unique_ptr<TShellFileCommandDesktop> FDesktop;
  std::unique_ptr<TShellPrintHost> FPrintHost;
  std::unique_ptr<TShellFileCommandDialogs> FDialogs;
  std::unique_ptr<TFileFamilyExecutor> FFamily;
  TTeardown FMade;
};
// The edit, paragraph and font commands, with what they open: the edit dialogs save through the
// file commands, the paragraph and font dialogs open the Find/Replace window's patterns, and the
// envelope dialog prints through the print host. The printer's margins and the language lists'
// pictures are registered here too.
class TEditCommandSubsystem {
public:
  TEditCommandSubsystem(TDocDispatcher& documents, TCommandDispatcher& dispatcher, TFileCommandSubsystem& files,
                        TClipboardManager& clipboard, TToolbarManager& toolbars, TFindReplaceSubsystem& find);
  ~TEditCommandSubsystem();
  TEditCommandSubsystem(const TEditCommandSubsystem&) = delete;
  TEditCommandSubsystem& operator=(const TEditCommandSubsystem&) = delete;

  // The side panel's Styles and Lists pages answer the paragraph dialogs through it.
  TShellParagraphCommandDialogs& ParagraphDialogs() { return *FParagraphDialogs; }

private:
  TShellEditClipboard FEditClipboard;
  TShellPrinterMinMargins FPrinterMargins;
  std::unique_ptr<TShellEditCommandDialogs> FEditDialogs;
  std::unique_ptr<TEditCommandExecutor> FEditCommands;
  std::unique_ptr<TShellParagraphCommandDialogs> FParagraphDialogs;
  std::unique_ptr<TParagraphCommandExecutor> FParagraphCommands;
  std::unique_ptr<TEnvelopeFormDialog> FEnvelopeDialog;
  std::unique_ptr<TShellLangItemSources> FLangItems;
  std::unique_ptr<TShellFontCommandDialogs> FFontDialogs;
  std::unique_ptr<TFontCommandExecutor> FFontCommands;
  TTeardown FMade;
};
