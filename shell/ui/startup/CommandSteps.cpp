#include "shell/ui/startup/CommandSteps.h"

#include <QApplication>

#include <stdexcept>

#include "core/OptionsHolder.h"
#include "core/SettingsStorage.h"
#include "core/ui/LangItems.h"
#include "editing/WordFrequencies.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "dialogs/ui/ListManager.h"
#include "dialogs/ui/StylePanel.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/Startup.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/startup/Shell.h"
#include "window/DocForm.h"
#include "window/ui/DocFormCursorImages.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

void MakeCommands(TShell& shell) {
  TTeardown& made = shell.Teardown;
  // The command manager answers through these two from here on: the main window, the toolbars and
  // the documents made after this ask it for states as they are built.
  made.Register([](ICommandExecutor* executor) { CommandManager().SetExecutor(executor); }, &shell.Dispatcher);
  made.Register([](ICommandStateSource* source) { CommandManager().SetStateSource(source); }, &shell.StateSource);
  shell.Dispatcher.SetEnvironment(&shell.Environment);
  RegisterHotKeyTexts();
  THotKeyFilter& filter = made.Make(shell.KeyFilter, HotKeyManager());
  qApp->installEventFilter(&filter);
  made.Register(RegisterScanPolling, &made.Make(shell.ScanPolling, filter));
  TSettingsStorage& storage = OptionsHolder().GetStorage();
  storage.OpenKey("General");
  HotKeyManager().LoadFromSettings(storage);
  // Help for the commands and for F1 in every form.
  made.Make(shell.HelpHost, made.Make(shell.Help, shell.HelpBrowser));
}

void MakeFileCommands(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TDocDispatcher& documents = shell.Documents->Dispatcher();
  made.Register([&shell](const TDocDispatcher* provided) { shell.OptionsHost.ProvideDocuments(provided); }, &documents);
  shell.SaveDialog.Folders = &OptionsHolder().SaveDocAs_Files;
  TFileCommandExecutor& files = made.Make(shell.FileCommands, documents, shell.SaveDialog);
  files.ClipLibrary = &shell.ClipLibrary;
  files.Register(shell.Dispatcher);
  made.Then([&shell, &files] { shell.Dispatcher.UnregisterExecutor(&files); });
  made.Link(shell.SavingDialogs.Files, &files);
  TShellWindowShell& windowShell = shell.MainWindow->WindowShell();
  made.Register([&windowShell](TFileCommandExecutor* provided) { windowShell.ProvideFileCommands(provided); }, &files);
  shell.Documents->Host().ProvideSaving([&files](TDoc& doc) { return files.Save(doc) == srSaved; }, made);
  shell.SavingDialogs.PictureDialog = &shell.PictureDialog;
  TShellSymbolHost& symbols = made.Make(shell.SymbolHost, documents, shell.ClipLibrary);
  // Keys reach the documents, the toolbars, the format palette and the symbols from here on.
  made.Register([](IHotKeyHost* host) { HotKeyManager().SetHost(host); },
                &made.Make(shell.KeyHost, *shell.KeyFilter, shell.Documents->Area(), shell.Toolbars->Manager(), shell.Toolbars->Host(), symbols));
  made.Register([&windowShell](IInsertSymbolHost* provided) { windowShell.ProvideSymbols(provided); }, &symbols);
  TShellFileCommandDesktop& desktop = made.Make(shell.FileDesktop, shell.MainWindow->Form(), shell.Clipboard);
  TShellPrintHost& printHost = made.Make(shell.PrintHost, shell.MainWindow->Form());
  TShellFileCommandDialogs& fileDialogs = made.Make(shell.FileDialogs, documents, files, shell.MainWindow->Form(), printHost,
                                                    shell.Environment.Hyperlinks, OptionsHolder().SaveDocAs_Files);
  made.Make(shell.FileFamily, documents, files, fileDialogs, desktop).Register(shell.Dispatcher);
  made.Then([&shell] { shell.Dispatcher.UnregisterExecutor(shell.FileFamily.get()); });
}

void MakeEditCommands(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TDocDispatcher& documents = shell.Documents->Dispatcher();
  TShellEditCommandDialogs& editDialogs =
      made.Make(shell.EditDialogs, shell.Clipboard, shell.SavingDialogs, *shell.SymbolHost, shell.Find->Host());
  made.Make(shell.EditCommands, shell.EditClipboard, editDialogs).Register(shell.Dispatcher);
  made.Then([&shell] { shell.Dispatcher.UnregisterExecutor(shell.EditCommands.get()); });
  made.Make(shell.ParagraphCommands, shell.ParagraphDialogs).Register(shell.Dispatcher);
  made.Then([&shell] { shell.Dispatcher.UnregisterExecutor(shell.ParagraphCommands.get()); });
  shell.ParagraphDialogs.Documents = &documents;
  shell.ParagraphDialogs.Toolbars = &shell.Toolbars->Manager();
  shell.ParagraphDialogs.Symbols = shell.SymbolHost.get();
  made.Register(RegisterPrinterMinMargins, &shell.PrinterMargins);
  made.Register(RegisterEnvelopeDialog, &made.Make(shell.EnvelopeDialog, *shell.PrintHost));
  made.Register(SetLangItemSources, &made.Make(shell.LangItems, shell.Toolbars->Manager()));
  TShellFontCommandDialogs& fontDialogs = made.Make(shell.FontDialogs, documents, shell.Toolbars->Manager(), shell.Find->Host());
  made.Make(shell.FontCommands, fontDialogs).Register(shell.Dispatcher);
  made.Then([&shell] { shell.Dispatcher.UnregisterExecutor(shell.FontCommands.get()); });
}
