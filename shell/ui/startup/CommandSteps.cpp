/*
 * Builds the command layer in three steps: the dispatcher, keys and help first, then saving and
 * the other file commands, then the edit, paragraph and font executors. Each family of executors
 * is made, registered with the dispatcher and paired at once with an action that unregisters it.
 * Teardown rests on FMade, the last member of each class: it is destroyed first, so registrations
 * are undone while the objects they name still exist. The dispatcher is owned by the first step
 * and must outlive the other two.
 */
#include "shell/ui/startup/CommandSteps.h"

#include <stdexcept>

#include <QApplication>

#include "core/OptionsHolder.h"
#include "core/SettingsStorage.h"
#include "core/ui/LangItems.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/commands/EditCommandExecutor.h"
#include "shell/commands/FileFamilyExecutor.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/commands/ParagraphCommandExecutor.h"
#include "printing/ui/EnvelopeFormDialog.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/HelpManager.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/PrintHost.h"
#include "shell/ui/hosts/FileCommandDesktop.h"
#include "shell/ui/hosts/HotKeyHost.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/ScanPolling.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/HelpCommandHost.h"

TCommandSubsystem::TCommandSubsystem(const TClipboardManager& clipboard, TClipboardPasteState& pasteState)
    : FEnvironment(clipboard, pasteState), FStates(clipboard) {
  TCommandDispatcher& dispatcher = FDispatcher;
  // FExceptionHandler is read when an error arrives, not when this link is made, so a handler
  // provided later takes effect. With none set, the message is thrown on as a logic_error instead
  // of being lost.
  FMade.Link(dispatcher.OnException, [this](const std::string& message) {
    if (!FExceptionHandler)
      throw std::logic_error("an error escaped a command, but nothing reports it (the background work is not made): " +
                             message);
    FExceptionHandler(message);
  });
  FMade.Register([](ICommandExecutor* executor) { CommandManager().SetExecutor(executor); }, &dispatcher);
  FMade.Register([](ICommandStateSource* source) { CommandManager().SetStateSource(source); }, &FStates);
  FMade.Register([&dispatcher](ICommandEnvironment* environment) { dispatcher.SetEnvironment(environment); },
                 &FEnvironment);
  RegisterHotKeyTexts();
  // Made before scan polling, which takes the filter by reference. Qt calls the filter installed
  // last first, so this one sees events ahead of application filters installed earlier. Qt also
  // forgets a filter object that is destroyed, so no removal is recorded.
  THotKeyFilter& filter = FMade.Make(FKeyFilter, HotKeyManager());
  qApp->installEventFilter(&filter);
  FMade.Register(RegisterScanPolling, &FMade.Make(FScanPolling, filter));
  TSettingsStorage& storage = OptionsHolder().GetStorage();
  // Opened first because LoadFromSettings gets only the storage and is told no key name.
  storage.OpenKey("General");
  HotKeyManager().LoadFromSettings(storage);
  // The inner Make runs first: the help manager is built over the browser, then the help host over
  // the manager.
  FMade.Make(FHelpHost, FMade.Make(FHelp, FHelpBrowser));
}

// Defaulted here because deleting the unique_ptr members needs complete types, which the header
// only forward-declares.
TCommandSubsystem::~TCommandSubsystem() = default;

TFileCommandSubsystem::TFileCommandSubsystem(TDocDispatcher& documents, TCommandDispatcher& dispatcher,
                                             TCommandSubsystem& commands, TMainWindowSubsystem& mainWindow,
                                             const TMdiDocArea& area, TToolbarSubsystem& toolbars,
                                             TClipboardManager& clipboard, THyperlinkServices& hyperlinks,
                                             TShellClipLibraryHost& clipLibrary, TShellDispatcherHost& dispatcherHost,
                                             TShellOptionsHost& optionsHost) {
  TMainForm& form = mainWindow.Form();
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  FMade.Register([&optionsHost](const TDocDispatcher* provided) { optionsHost.ProvideDocuments(provided); },
                 &documents);
  // The dialog points at the options holder's own list instead of a copy, so it sees folders that
  // are loaded or changed later.
  FSaveDialog.Folders = &OptionsHolder().SaveDocAs_Files;
  TFileCommandExecutor& files = FMade.Make(FCommands, documents, FSaveDialog);
  // Set before Register, so that no save can be dispatched while the link is still unset.
  files.ClipLibrary = &clipLibrary;
  files.Register(dispatcher);
  // The dispatcher outlives this step, so it has to drop its pointer to the executor when the step
  // is undone.
  FMade.Then([&dispatcher, &files] { dispatcher.UnregisterExecutor(&files); });
  FMade.Link(FSavingDialogs.Files, &files);
  FMade.Register([&windowShell](TFileCommandExecutor* provided) { windowShell.ProvideFileCommands(provided); }, &files);
  // Only srSaved counts as success. Any other result reaches the host as false, so a document that
  // was not written is not taken for a saved one.
  dispatcherHost.ProvideSaving([&files](TDoc& doc) { return files.Save(doc) == srSaved; }, FMade);
  FSavingDialogs.PictureDialog = &FPictureDialog;
  TShellSymbolHost& symbols = FMade.Make(FSymbols, documents, clipLibrary);
  // Keys reach the documents, the toolbars, the format palette and the symbols from here on.
  FMade.Register([](IHotKeyHost* host) { HotKeyManager().SetHost(host); },
                 &FMade.Make(FKeyHost, commands.KeyFilter(), area, toolbars.Manager(), toolbars.Host(), symbols));
  FMade.Register([&windowShell](IInsertSymbolHost* provided) { windowShell.ProvideSymbols(provided); }, &symbols);
  TShellFileCommandDesktop& desktop = FMade.Make(FDesktop, form, clipboard);
  TShellPrintHost& printHost = FMade.Make(FPrintHost, form);
  // Needs the save executor and the print host, and is itself needed by the family below, which
  // fixes the order of these steps.
  TShellFileCommandDialogs& fileDialogs =
      FMade.Make(FDialogs, documents, files, form, printHost, hyperlinks, OptionsHolder().SaveDocAs_Files);
  TFileFamilyExecutor& family = FMade.Make(FFamily, documents, files, fileDialogs, desktop);
  family.Register(dispatcher);
  FMade.Then([&dispatcher, &family] { dispatcher.UnregisterExecutor(&family); });
}

TFileCommandSubsystem::~TFileCommandSubsystem() = default;

TEditCommandSubsystem::TEditCommandSubsystem(TDocDispatcher& documents, TCommandDispatcher& dispatcher,
                                             TFileCommandSubsystem& files, TClipboardManager& clipboard,
                                             TToolbarManager& toolbars, TFindReplaceSubsystem& find) {
  // The file step must be fully built by now: Symbols() dereferences a pointer filled in its
  // constructor, and the saving dialogs get their executor linked there.
  TShellEditCommandDialogs& editDialogs =
      FMade.Make(FEditDialogs, clipboard, files.SavingDialogs(), files.Symbols(), find.Host());
  TEditCommandExecutor& edits = FMade.Make(FEditCommands, FEditClipboard, editDialogs);
  edits.Register(dispatcher);
  FMade.Then([&dispatcher, &edits] { dispatcher.UnregisterExecutor(&edits); });
  TShellParagraphCommandDialogs& paragraphDialogs =
      FMade.Make(FParagraphDialogs, documents, toolbars, find.Host(), files.Symbols());
  TParagraphCommandExecutor& paragraphs = FMade.Make(FParagraphCommands, paragraphDialogs);
  paragraphs.Register(dispatcher);
  FMade.Then([&dispatcher, &paragraphs] { dispatcher.UnregisterExecutor(&paragraphs); });
  // The margins are a plain member and exist already. The envelope dialog and the language sources
  // below are made while Register's argument is evaluated, so each is complete before its pointer
  // is handed over.
  FMade.Register(RegisterPrinterMinMargins, &FPrinterMargins);
  FMade.Register(RegisterEnvelopeDialog, &FMade.Make(FEnvelopeDialog, files.PrintHost()));
  FMade.Register(SetLangItemSources, &FMade.Make(FLangItems, toolbars));
  TShellFontCommandDialogs& fontDialogs = FMade.Make(FFontDialogs, documents, toolbars, find.Host());
  TFontCommandExecutor& fonts = FMade.Make(FFontCommands, fontDialogs);
  fonts.Register(dispatcher);
  // The captured references name the dispatcher and the object FFontCommands owns, not locals of
  // this constructor, so the action still works after the constructor has returned.
  FMade.Then([&dispatcher, &fonts] { dispatcher.UnregisterExecutor(&fonts); });
}

TEditCommandSubsystem::~TEditCommandSubsystem() = default;
