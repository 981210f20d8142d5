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
#include "shell/ui/startup/Shell.h"
#include "window/DocForm.h"
#include "window/ui/DocFormCursorImages.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// Every open document window's view and step buttons take their hints afresh.
void UpdateButtonHints(TDocDispatcher& documents) {
  for (const auto& entry : documents.Docs())
    if (entry && entry->Doc)
      if (TDocFormWidget* window = DocFormWidgetOf(*entry->Doc)) window->UpdateButtonHints();
}

}  // namespace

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

void MakeViewCommands(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TDocDispatcher& documents = shell.Documents->Dispatcher();
  TMainForm& form = shell.MainWindow->Form();
  made.Link(shell.ViewHost.FForm, &form);
  made.Link(shell.ViewHost.Documents, &documents);
  made.Link(shell.ViewHost.DocBar, &shell.DocBar->Bar());
  made.Link(shell.ViewHost.Toolbars, &shell.Toolbars->Manager());
  // The side panel is the main window's, made on first need with its pages: the document map,
  // the styles and the format palette.
  made.Then([&shell] {
    shell.ViewHost.DocumentMap = nullptr;
    shell.ViewHost.Board = nullptr;
    shell.StylesPage.Panel = nullptr;
    shell.ListsPage.Page = nullptr;
    shell.BookmarksPage.List = nullptr;
    shell.BookmarkHost.List = nullptr;
  });
  shell.BoardHost.Dispatcher = &shell.Dispatcher;
  made.Link(shell.BoardHost.Tool, [&shell] { return shell.ToolCommands ? shell.ToolCommands->MouseTool() : 0; });
  shell.MapPage.Map = &shell.ViewHost.DocumentMap;
  made.Link(shell.MapPage.PopupMenu, [&shell] { return shell.MainWindow->Form().GetPopupMenu("DOCMAP"); });
  made.Link(shell.MapPage.LeaveHeaderFooter, [&shell](TDoc& doc) {
    CommandManager().PushCommandDoc(&doc);
    try {
      shell.Dispatcher.ExecuteCommand(7200);
    } catch (...) {
      CommandManager().PopCommandDoc();
      throw;
    }
    CommandManager().PopCommandDoc();
  });
  made.Link(shell.PaletteBoardPage.Page, [] () -> TFormatPalManager& { return FormatPalettePageWidget(); });
  // The style dialogs settle hot keys with their other holders.
  TShellStyleHotKeyOwners& styleKeys = made.Make(shell.StyleKeys, HotKeyManager());
  styleKeys.KeysChanged = [&shell, &form] {
    form.RebuildMenus();
    shell.Toolbars->Manager().RefreshToolbars();
  };
  made.Link(shell.ParagraphDialogs.StyleKeys, &styleKeys);
  made.Link(shell.ParagraphDialogs.StylePageCommand, [&shell](TDoc& doc, int32_t command) {
    if (TStylePanel* panel = shell.StylesPage.ShownPanel()) {
      panel->RunCommand(doc, command);
      return;
    }
    // Without the page a new style and an import still reach the document.
    int32_t highlighted = -1;
    RunStyleSheetCommand(doc, command, highlighted, StyleDialogEnvironment(doc, shell.StyleKeys.get(), shell.SymbolHost.get()),
                         [&shell](TStyleSheetEdit& sheet, int32_t& chosen) { return ImportStylesInto(shell.Documents->Dispatcher(), sheet, chosen); });
  });
  made.Link(shell.Environment.StylePageHighlight, [&shell](TDoc& doc) {
    TStylePanel* panel = shell.StylesPage.ShownPanel();
    return panel && panel->Model().Doc() == &doc ? panel->HighlightedStyle() : -1;
  });
  // The Lists page: its highlighted list is the one the list commands act on; 9330 selects its
  // paragraphs.
  made.Link(shell.Environment.ListPageShowing, [&shell] { return shell.ListsPage.ShownPage() != nullptr; });
  made.Link(shell.Environment.ListPageHighlight, [&shell](TDoc& doc) -> TAutoList* {
    TListManager* page = shell.ListsPage.ShownPage();
    return page && page->Model().Doc() == &doc ? page->HighlightedList() : nullptr;
  });
  made.Link(shell.ParagraphDialogs.ListPageCommand, [&shell](TDoc& doc, int32_t command) {
    TListManager* page = shell.ListsPage.ShownPage();
    if (command == 9330 && page) page->SelectListParagraphs(doc);
  });
  made.Link(shell.ParagraphDialogs.ListHighlightCleared, [&shell](TDoc& doc) {
    shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpLists).Highlighted = -1;
  });
  made.Link(shell.ListsPage.Prepare, [&shell](TListManager& page) {
    page.RememberedList = [&shell](TDoc& doc) -> int32_t& {
      return shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpLists).Highlighted;
    };
    page.RememberedTop = [&shell](TDoc& doc) -> int32_t& {
      return shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpLists).Top;
    };
    page.TopIndexFor = [](int32_t item, int32_t top, int32_t rows, int32_t columns) {
      return columns > 1 ? TControlBoardModel::TopIndexInColumns(item, top, rows, columns)
                         : TControlBoardModel::TopIndexFor(item, top, rows);
    };
    page.ExecuteCommand = [&shell](int32_t command) { shell.Dispatcher.ExecuteCommand(command); };
    page.RefreshCommandStates = [&shell] { shell.MainWindow->Form().InvalidateCommandStates(); };
    page.FocusDocument = [&shell] { shell.Toolbars->Host().FocusDocument(); };
  });
  made.Link(shell.StylesPage.Prepare, [&shell](TStylePanel& panel) {
    panel.StyleEnvironment = [&shell](TDoc& doc) { return StyleDialogEnvironment(doc, shell.StyleKeys.get(), shell.SymbolHost.get()); };
    panel.RememberedStyle = [&shell](TDoc& doc) -> int32_t& {
      return shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpStyles).Highlighted;
    };
    panel.RememberedTop = [&shell](TDoc& doc) -> int32_t& {
      return shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpStyles).Top;
    };
    panel.ExecuteCommand = [&shell](int32_t command) { shell.Dispatcher.ExecuteCommand(command); };
    panel.RefreshCommandStates = [&shell] { shell.MainWindow->Form().InvalidateCommandStates(); };
    panel.ImportStyles = [&shell](TStyleSheetEdit& sheet, int32_t& highlighted) {
      return ImportStylesInto(shell.Documents->Dispatcher(), sheet, highlighted);
    };
  });
  // The Sections page: the section it highlights is the one the section commands act on.
  made.Link(shell.Environment.SectionPageHighlight, [&shell](TDoc& doc) { return shell.SectionsPage.HighlightedSection(doc); });
  made.Link(shell.SectionsPage.Place, [&shell](TDoc& doc) -> TControlBoardModel::TPlace& {
    return shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpSections);
  });
  made.Link(shell.SectionsPage.ExecuteCommand, [&shell](int32_t command) { shell.Dispatcher.ExecuteCommand(command); });
  made.Link(shell.SectionsPage.RefreshCommandStates, [&shell] { shell.MainWindow->Form().InvalidateCommandStates(); });
  made.Link(shell.SectionsPage.BreakMenu, [&shell] { return shell.MainWindow->Form().GetPopupMenu("SECTBREAK"); });
  made.Link(shell.SectionsPage.FingerCursor, [] { return DocCursor(20); });
  made.Link(shell.SectionsPage.EditPageSettings,
            [&shell](TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range) {
              return shell.FileDialogs->EditPageSettings(doc, page, applyTo, range);
            });
  made.Link(shell.SectionsPage.EditNoteOptions, [&shell](TDoc& doc, TSectionChange& change, int32_t kind) {
    if (!shell.NavigationHost) throw std::logic_error("the note options are not made");
    return shell.NavigationHost->EditSectionNoteOptions(doc, change, kind);
  });
  made.Link(shell.ViewHost.MakeBoard, [&shell, &form] {
    auto* board = new TControlBoard(shell.Dispatcher, shell.Toolbars->Manager().GetButtonImages(), shell.BoardHost, &form);
    board->FocusDocument = [&shell] { shell.Toolbars->Host().FocusDocument(); };
    board->HasDropDown = [&shell](int32_t command) { return shell.Toolbars->Manager().HasDropDown(command); };
    board->FillDropDown = [&shell](QMenu& menu, int32_t command, QWidget* opener) {
      shell.Toolbars->Manager().DropDownPopup(menu, command, opener);
    };
    board->RegisterPage(cbpHeadings, shell.MapPage);
    board->RegisterPage(cbpBookmarks, shell.BookmarksPage);
    board->RegisterPage(cbpSections, shell.SectionsPage);
    board->RegisterPage(cbpStyles, shell.StylesPage);
    board->RegisterPage(cbpLists, shell.ListsPage);
    board->RegisterPage(cbpFormatPalette, shell.PaletteBoardPage);
    board->RegisterPage(cbpClipLibrary, shell.ClipPage);
    return board;
  });
  made.Link(shell.Environment.MapHasEntries, [&shell] { return shell.ViewHost.DocumentMapHasEntries(); });
  made.Link(shell.Environment.MapCanShift, [&shell](int32_t delta) {
    return shell.ViewHost.DocumentMap && shell.ViewHost.DocumentMap->CanShiftLevels(delta);
  });
  made.Make(shell.ViewCommands, shell.Dispatcher, documents, shell.ViewHost).Register();
  TMdiWindowArea& area = made.Make(shell.WindowArea, form.MdiArea(), shell.Documents->Area(), documents);
  TWindowCommandExecutor& windows = made.Make(shell.WindowCommands, shell.Dispatcher, documents, area);
  windows.Register();
  made.Link(shell.Environment.WindowCommands, &windows);
  TShellFullScreenHost& screenHost = made.Make(shell.FullScreenHost, form, shell.ViewHost, shell.Toolbars->Manager(), documents);
  TFullScreen& screen = made.Make(shell.FullScreen, shell.Dispatcher, documents, area, windows, screenHost);
  made.Link(shell.ViewHost.Screen, &screen);
  made.Link(shell.StateSource.Screen, &screen);
  made.Register([&shell](const TFullScreen* provided) { shell.MainWindow->WindowShell().ProvideFullScreen(provided); },
                &screen);
  // The program closes in its normal placement: the one that is remembered.
  made.Link(form.OnCloseAccepted, [&shell, &screen] {
    if (screen.Active()) shell.Dispatcher.ExecuteCommand(7000);
  });
  // Document windows take their rulers and scroll bars from the options of their mode, and in
  // full screen only those "FS_GUI" keeps.
  made.Register(SetBarOptionsSource, [&shell](const TDoc& doc) {
    return DocBarOptions(doc, shell.FullScreen && shell.FullScreen->Active());
  });
}

void MakeToolCommands(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TMainForm& form = shell.MainWindow->Form();
  TDocDispatcher& documents = shell.Documents->Dispatcher();
  TToolbarManager& toolbars = shell.Toolbars->Manager();
  TOverusedWordsLink& overused =
      made.Make(shell.OverusedWords, *shell.OptionsHost.WordUsage, documents, form, &toolbars);
  TShellOptionsEditorHost& optionsEditor = made.Make(shell.OptionsEditorHost, form, toolbars, shell.OptionsHost,
                                                     shell.Dispatcher, *shell.FullScreen, documents);
  TShellToolCommandHost& toolHost =
      made.Make(shell.ToolHost, form, documents, toolbars, shell.Editing->Spelling(), overused, optionsEditor, *shell.SymbolHost,
                [&shell, &form, &toolbars, &documents] {
                  form.RebuildMenus();
                  toolbars.RefreshToolbars();
                  if (shell.ViewHost.Board) shell.ViewHost.Board->UpdateCommandHints();
                  UpdateButtonHints(documents);
                });
  made.Link(shell.Editing->Spelling().AutocorrectPopup().OnOptions,
            std::function<void(int32_t, const AnsiString&)>([&form, &toolHost](int32_t language, const AnsiString& word) {
              // The run's progress message comes back after the options, whatever they showed.
              form.SaveStatus();
              try {
                toolHost.ShowAutocorrectOptions(language, word);
              } catch (...) {
                form.RestoreStatus();
                throw;
              }
              form.RestoreStatus();
            }));
  // Command 6220, the "Toolbars" dialog.
  TToolbarCustomizeHost& customize = shell.ToolbarCustomizeHost;
  made.Link(customize.Toolbars, &shell.Toolbars->Manager());
  made.Link(customize.SettingsApplied, std::function<void()>([&shell] {
    if (shell.ViewHost.Board) shell.ViewHost.Board->UpdateCommandHints();
    UpdateButtonHints(shell.Documents->Dispatcher());
  }));
  shell.Dispatcher.RegisterExecutor(6220, 6220, &customize);
  made.Then([&shell, &customize] { shell.Dispatcher.UnregisterExecutor(&customize); });
  TToolCommandExecutor& tools = made.Make(shell.ToolCommands, shell.Dispatcher, toolHost);
  tools.Register();
  made.Register([&shell](const TToolCommandExecutor* provided) { shell.MainWindow->WindowShell().ProvideTools(provided); },
                &tools);
  made.Link(shell.StateSource.Tools, &tools);
  TMainFormToolbarHost& toolbarHost = shell.Toolbars->Host();
  made.Register([&toolbarHost](TFormatBrush* provided) { toolbarHost.ProvideBrush(provided); }, &tools.FormatBrush());
  made.Link(shell.Environment.Brush, &tools.FormatBrush());
  made.Register([&shell](std::function<int32_t()> tool) { shell.Documents->EditingHost().ProvideMouseTool(std::move(tool)); },
                [&tools] { return tools.MouseTool(); });
  made.Link(shell.BookmarkHost.FocusDocumentWindow, [&shell] { shell.Toolbars->Host().FocusDocument(); });
  TBookmarkPanel& bookmarks = made.Make(shell.Bookmarks, shell.Dispatcher, shell.BookmarkHost);
  bookmarks.Register();
  made.Link(shell.BookmarksPage.Panel, &bookmarks);
  TShellNavigationCommandDialogs& navigationHost =
      made.Make(shell.NavigationHost, *shell.SymbolHost, overused, shell.Find->Host(), shell.GoTo->Host(), bookmarks);
  made.Make(shell.NavigationCommands, shell.Dispatcher, navigationHost).Register();
  made.Link(shell.BookmarksPage.Host, &shell.BookmarkHost);
  // The clip library page and the clip commands: the page's current clip is the chosen one.
  made.Link(shell.ClipPage.Dispatcher, &shell.Dispatcher);
  made.Link(shell.ClipPage.RefreshCommandStates, [&shell] { shell.MainWindow->Form().UpdateCommandStates(); });
  made.Link(shell.ClipPage.Picture, [&shell](int32_t id) {
    TToolbarButtonImages& images = shell.Toolbars->Manager().GetButtonImages();
    const int32_t index = images.ImageIndexOf(id);
    return index < 0 ? QPixmap() : images.Picture(index, false, false, 1);
  });
  made.Link(shell.ClipLibrary.Page, &shell.ClipPage);
  made.Link(shell.ClipLibrary.Editing, &shell.Documents->EditingHost());
  made.Link(shell.ClipLibrary.Documents, &shell.Documents->Dispatcher());
  made.Link(shell.ClipLibrary.InvalidateCommandStates, [&shell] { shell.MainWindow->Form().InvalidateCommandStates(); });
  made.Link(shell.ClipLibrary.FocusDocumentWindow, [&shell] { shell.Toolbars->Host().FocusDocument(); });
  made.Link(shell.Environment.ClipChosen, [&shell] { return !shell.ClipLibrary.SelectedClip().empty(); });
  made.Link(shell.ClipLibraryView.PageFolder, [&shell] {
    return shell.ClipPage.Panel ? shell.ClipPage.Panel->CurrentFolder() : std::string();
  });
  made.Link(shell.ClipLibraryView.PageVisible, [&shell] { return shell.ClipPage.ShownPanel() != nullptr; });
  made.Link(shell.ClipLibraryView.Rescanned, [&shell] { shell.ClipLibrary.ClipLibraryChanged(); });
  made.Make(shell.ClipCommands, shell.Dispatcher, shell.ClipLibrary).Register();
  made.Make(shell.FieldLists, shell.Dispatcher, shell.Environment.Hyperlinks);
  made.Make(shell.FieldDialogs, shell.Dispatcher, shell.Documents->Dispatcher());
  TShellObjectCommandDialogs& objectHost = made.Make(shell.ObjectHost, shell.Documents->Dispatcher(), shell.SectionsPage, shell.Toolbars->Host());
  made.Make(shell.ObjectCommands, shell.Dispatcher, objectHost, tools.FormatBrush()).Register();
  made.Make(shell.HelpCommands, shell.Dispatcher, *shell.HelpHost).Register();
  made.Register([&shell](THelpCommandExecutor* help) { shell.Background->Idle().SetHelpCommands(help); }, shell.HelpCommands.get());
  made.Make(shell.ZipWriter, shell.MainWindow->Form());
  made.Make(shell.SendCommands, shell.Dispatcher, shell.Documents->Dispatcher(), shell.Mail, *shell.ZipWriter, shell.SendHost).Register();
}
