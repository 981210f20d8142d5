#include "shell/ui/startup/CommandSteps.h"

#include <QApplication>

#include <stdexcept>

#include "core/OptionsHolder.h"
#include "core/SettingsStorage.h"
#include "core/ui/LangItems.h"
#include "editing/WordFrequencies.h"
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
#include "dialogs/ui/ListManager.h"
#include "dialogs/ui/StylePanel.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/PrintHost.h"
#include "shell/ui/hosts/FileCommandDesktop.h"
#include "shell/ui/hosts/HotKeyHost.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/ScanPolling.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/HelpCommandHost.h"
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

TCommandSubsystem::TCommandSubsystem(TCommandDispatcher& dispatcher, const TClipboardManager& clipboard,
                                     TClipboardPasteState& pasteState)
    : FEnvironment(clipboard, pasteState), FStates(clipboard) {
  FMade.Register([](ICommandExecutor* executor) { CommandManager().SetExecutor(executor); }, &dispatcher);
  FMade.Register([](ICommandStateSource* source) { CommandManager().SetStateSource(source); }, &FStates);
  FMade.Register([&dispatcher](ICommandEnvironment* environment) { dispatcher.SetEnvironment(environment); },
                 &FEnvironment);
  RegisterHotKeyTexts();
  THotKeyFilter& filter = FMade.Make(FKeyFilter, HotKeyManager());
  qApp->installEventFilter(&filter);
  FMade.Register(RegisterScanPolling, &FMade.Make(FScanPolling, filter));
  TSettingsStorage& storage = OptionsHolder().GetStorage();
  storage.OpenKey("General");
  HotKeyManager().LoadFromSettings(storage);
  FMade.Make(FHelpHost, FMade.Make(FHelp, FHelpBrowser));
}

TCommandSubsystem::~TCommandSubsystem() = default;

TFileCommandSubsystem::TFileCommandSubsystem(TDocDispatcher& documents, TCommandDispatcher& dispatcher,
                                             TCommandSubsystem& commands, TMainWindowSubsystem& mainWindow,
                                             const TMdiDocArea& area, TToolbarSubsystem& toolbars,
                                             TClipboardManager& clipboard, THyperlinkServices& hyperlinks,
                                             TShellClipLibraryHost& clipLibrary, TShellDispatcherHost& dispatcherHost,
                                             TShellOptionsHost& optionsHost) {
  TMainForm& form = mainWindow.Form();
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  FMade.Link(optionsHost.Documents, &documents);
  FSaveDialog.Folders = &OptionsHolder().SaveDocAs_Files;
  TFileCommandExecutor& files = FMade.Make(FCommands, documents, FSaveDialog);
  files.ClipLibrary = &clipLibrary;
  files.Register(dispatcher);
  FMade.Then([&dispatcher, &files] { dispatcher.UnregisterExecutor(&files); });
  FMade.Link(FSavingDialogs.Files, &files);
  FMade.Register([&windowShell](TFileCommandExecutor* provided) { windowShell.ProvideFileCommands(provided); }, &files);
  dispatcherHost.ProvideSaving([&files](TDoc& doc) { return files.Save(doc) == srSaved; }, FMade);
  FSavingDialogs.PictureDialog = &FPictureDialog;
  TShellSymbolHost& symbols = FMade.Make(FSymbols, documents, clipLibrary);
  // Keys reach the documents, the toolbars, the format palette and the symbols from here on.
  FMade.Register([](IHotKeyHost* host) { HotKeyManager().SetHost(host); },
                 &FMade.Make(FKeyHost, commands.KeyFilter(), area, toolbars.Manager(), toolbars.Host(), symbols));
  FMade.Register([&windowShell](IInsertSymbolHost* provided) { windowShell.ProvideSymbols(provided); }, &symbols);
  TShellFileCommandDesktop& desktop = FMade.Make(FDesktop, form, clipboard);
  TShellPrintHost& printHost = FMade.Make(FPrintHost, form);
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
  FMade.Register(RegisterPrinterMinMargins, &FPrinterMargins);
  FMade.Register(RegisterEnvelopeDialog, &FMade.Make(FEnvelopeDialog, files.PrintHost()));
  FMade.Register(SetLangItemSources, &FMade.Make(FLangItems, toolbars));
  TShellFontCommandDialogs& fontDialogs = FMade.Make(FFontDialogs, documents, toolbars, find.Host());
  TFontCommandExecutor& fonts = FMade.Make(FFontCommands, fontDialogs);
  fonts.Register(dispatcher);
  FMade.Then([&dispatcher, &fonts] { dispatcher.UnregisterExecutor(&fonts); });
}

TEditCommandSubsystem::~TEditCommandSubsystem() = default;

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
  // What the paragraph dialogs ask of the side panel, provided once the Lists page's part is here.
  TParagraphSidePanel paragraphPanel;
  paragraphPanel.StyleKeys = &styleKeys;
  paragraphPanel.StylePageCommand = [&shell](TDoc& doc, int32_t command) {
    if (TStylePanel* panel = shell.StylesPage.ShownPanel()) {
      panel->RunCommand(doc, command);
      return;
    }
    // Without the page a new style and an import still reach the document.
    int32_t highlighted = -1;
    RunStyleSheetCommand(doc, command, highlighted, StyleDialogEnvironment(doc, shell.StyleKeys.get(), &shell.Files->Symbols()),
                         [&shell](TStyleSheetEdit& sheet, int32_t& chosen) { return ImportStylesInto(shell.Documents->Dispatcher(), sheet, chosen); });
  };
  // What the side panel's pages answer for the commands, provided to the command environment
  // once the document map's answers are here too.
  TSidePanelAnswers sidePanel;
  sidePanel.StylePageHighlight = [&shell](TDoc& doc) {
    TStylePanel* panel = shell.StylesPage.ShownPanel();
    return panel && panel->Model().Doc() == &doc ? panel->HighlightedStyle() : -1;
  };
  // The Lists page: its highlighted list is the one the list commands act on; 9330 selects its
  // paragraphs.
  sidePanel.ListPageShowing = [&shell] { return shell.ListsPage.ShownPage() != nullptr; };
  sidePanel.ListPageHighlight = [&shell](TDoc& doc) -> TAutoList* {
    TListManager* page = shell.ListsPage.ShownPage();
    return page && page->Model().Doc() == &doc ? page->HighlightedList() : nullptr;
  };
  paragraphPanel.ListPageCommand = [&shell](TDoc& doc, int32_t command) {
    TListManager* page = shell.ListsPage.ShownPage();
    if (command == 9330 && page) page->SelectListParagraphs(doc);
  };
  paragraphPanel.ListHighlightCleared = [&shell](TDoc& doc) {
    shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpLists).Highlighted = -1;
  };
  TShellParagraphCommandDialogs& paragraphDialogs = shell.Edit->ParagraphDialogs();
  paragraphDialogs.ProvideSidePanel(std::move(paragraphPanel));
  made.Then([&paragraphDialogs] { paragraphDialogs.ProvideSidePanel({}); });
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
    panel.StyleEnvironment = [&shell](TDoc& doc) { return StyleDialogEnvironment(doc, shell.StyleKeys.get(), &shell.Files->Symbols()); };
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
  sidePanel.SectionPageHighlight = [&shell](TDoc& doc) { return shell.SectionsPage.HighlightedSection(doc); };
  made.Link(shell.SectionsPage.Place, [&shell](TDoc& doc) -> TControlBoardModel::TPlace& {
    return shell.ViewHost.Board->Model().PlaceOf(doc.SerialNumber(), cbpSections);
  });
  made.Link(shell.SectionsPage.ExecuteCommand, [&shell](int32_t command) { shell.Dispatcher.ExecuteCommand(command); });
  made.Link(shell.SectionsPage.RefreshCommandStates, [&shell] { shell.MainWindow->Form().InvalidateCommandStates(); });
  made.Link(shell.SectionsPage.BreakMenu, [&shell] { return shell.MainWindow->Form().GetPopupMenu("SECTBREAK"); });
  made.Link(shell.SectionsPage.FingerCursor, [] { return DocCursor(20); });
  made.Link(shell.SectionsPage.EditPageSettings,
            [&shell](TDoc& doc, TPageParams& page, int32_t& applyTo, std::optional<TDocRange>& range) {
              return shell.Files->Dialogs().EditPageSettings(doc, page, applyTo, range);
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
  sidePanel.MapHasEntries = [&shell] { return shell.ViewHost.DocumentMapHasEntries(); };
  sidePanel.MapCanShift = [&shell](int32_t delta) {
    return shell.ViewHost.DocumentMap && shell.ViewHost.DocumentMap->CanShiftLevels(delta);
  };
  TShellCommandEnvironment& environment = shell.Commands->Environment();
  environment.ProvideSidePanel(std::move(sidePanel));
  made.Then([&environment] { environment.ProvideSidePanel({}); });
  made.Make(shell.ViewCommands, shell.Dispatcher, documents, shell.ViewHost).Register();
  TMdiWindowArea& area = made.Make(shell.WindowArea, form.MdiArea(), shell.Documents->Area(), documents);
  TWindowCommandExecutor& windows = made.Make(shell.WindowCommands, shell.Dispatcher, documents, area);
  windows.Register();
  made.Register([&environment](const TWindowCommandExecutor* provided) { environment.ProvideWindowCommands(provided); },
                &windows);
  TShellFullScreenHost& screenHost = made.Make(shell.FullScreenHost, form, shell.ViewHost, shell.Toolbars->Manager(), documents);
  TFullScreen& screen = made.Make(shell.FullScreen, shell.Dispatcher, documents, area, windows, screenHost);
  made.Link(shell.ViewHost.Screen, &screen);
  made.Register([&shell](const TFullScreen* provided) { shell.Commands->States().ProvideFullScreen(provided); }, &screen);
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
      made.Make(shell.ToolHost, form, documents, toolbars, shell.Editing->Spelling(), overused, optionsEditor, shell.Files->Symbols(),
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
  TCommandSubsystem& commands = *shell.Commands;
  made.Register([&commands](const TToolCommandExecutor* provided) { commands.States().ProvideTools(provided); }, &tools);
  made.Link(shell.Toolbars->Host().Brush, &tools.FormatBrush());
  made.Register([&commands](TFormatBrush* provided) { commands.Environment().ProvideFormatBrush(provided); },
                &tools.FormatBrush());
  made.Register([&shell](std::function<int32_t()> tool) { shell.Documents->EditingHost().ProvideMouseTool(std::move(tool)); },
                [&tools] { return tools.MouseTool(); });
  made.Link(shell.BookmarkHost.FocusDocumentWindow, [&shell] { shell.Toolbars->Host().FocusDocument(); });
  TBookmarkPanel& bookmarks = made.Make(shell.Bookmarks, shell.Dispatcher, shell.BookmarkHost);
  bookmarks.Register();
  made.Link(shell.BookmarksPage.Panel, &bookmarks);
  TShellNavigationCommandDialogs& navigationHost =
      made.Make(shell.NavigationHost, shell.Files->Symbols(), overused, shell.Find->Host(), shell.GoTo->Host(), bookmarks);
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
  commands.Environment().ProvideClipChoice([&shell] { return !shell.ClipLibrary.SelectedClip().empty(); });
  made.Then([&commands] { commands.Environment().ProvideClipChoice(nullptr); });
  made.Link(shell.ClipLibraryView.PageFolder, [&shell] {
    return shell.ClipPage.Panel ? shell.ClipPage.Panel->CurrentFolder() : std::string();
  });
  made.Link(shell.ClipLibraryView.PageVisible, [&shell] { return shell.ClipPage.ShownPanel() != nullptr; });
  made.Link(shell.ClipLibraryView.Rescanned, [&shell] { shell.ClipLibrary.ClipLibraryChanged(); });
  made.Make(shell.ClipCommands, shell.Dispatcher, shell.ClipLibrary).Register();
  made.Make(shell.FieldLists, shell.Dispatcher, commands.Environment().Hyperlinks);
  made.Make(shell.FieldDialogs, shell.Dispatcher, shell.Documents->Dispatcher());
  TShellObjectCommandDialogs& objectHost = made.Make(shell.ObjectHost, shell.Documents->Dispatcher(), shell.SectionsPage, shell.Toolbars->Host());
  made.Make(shell.ObjectCommands, shell.Dispatcher, objectHost, tools.FormatBrush()).Register();
  made.Make(shell.HelpCommands, shell.Dispatcher, shell.Commands->HelpHost()).Register();
  made.Register([&shell](THelpCommandExecutor* help) { shell.Background->Idle().SetHelpCommands(help); }, shell.HelpCommands.get());
  made.Make(shell.ZipWriter, shell.MainWindow->Form());
  made.Make(shell.SendCommands, shell.Dispatcher, shell.Documents->Dispatcher(), shell.Mail, *shell.ZipWriter, shell.SendHost).Register();
}
