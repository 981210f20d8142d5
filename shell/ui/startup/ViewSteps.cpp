#include "shell/ui/startup/ViewSteps.h"

#include <functional>
#include <stdexcept>
#include <utility>

#include "dialogs/ui/ListManager.h"
#include "dialogs/ui/StylePanel.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/ControlBoard.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/hosts/ClipLibraryBoardPage.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "window/DocForm.h"
#include "window/ui/DocFormCursorImages.h"
#include "window/ui/DocFormPlacement.h"

TViewSubsystem::TViewSubsystem(TMainWindowSubsystem& mainWindow, TDocDispatcher& documents, TCommandDispatcher& commands,
                               TToolbarSubsystem& toolbars, TDocBarLink& docBar, TMdiDocArea& docArea,
                               TClipLibraryBoardPage& clipPage, const TViewStepLinks& links)
    : FForm(mainWindow.Form()),
      FCommands(commands),
      FToolbars(toolbars.Manager()),
      FToolbarHost(toolbars.Host()),
      FClipPage(clipPage),
      FStyleKeys(HotKeyManager(),
                 [this] {
                   // The menus and toolbars show the keys a style took from a command.
                   FForm.RebuildMenus();
                   FToolbars.RefreshToolbars();
                 }),
      FHost(FForm, documents, docBar, FToolbars, [this] { return MakeBoard(); }),
      FBoardHost(commands),
      FBookmarkHost(FToolbarHost),
      FViewCommands(commands, documents, FHost),
      FWindowArea(FForm.MdiArea(), docArea, documents),
      FWindowCommands(commands, documents, FWindowArea),
      FFullScreenHost(FForm, FHost, FToolbars, documents),
      FFullScreen(commands, documents, FWindowArea, FWindowCommands, FFullScreenHost) {
  TMainForm& form = FForm;
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  FMade.Register([this](TFullScreen* screen) { FHost.ProvideFullScreen(screen); }, &FFullScreen);
  // The side panel follows the command states; a wheel turn over the shown document map scrolls it.
  TMainFormEvents stateFollower;
  stateFollower.CommandStatesUpdated = [this] { FHost.UpdateSidePanel(); };
  form.Follow(std::move(stateFollower), FMade);
  FMade.Register(
      [&windowShell](std::function<bool(QPoint, const TWheelMessage&)> wheel) {
        windowShell.ProvideSidePanelWheel(std::move(wheel));
      },
      [this](QPoint screenPoint, const TWheelMessage& message) {
        return FHost.DocumentMapTakesWheel(screenPoint, message);
      });
  TShellParagraphCommandDialogs& paragraphDialogs = links.ParagraphDialogs;
  TShellSymbolHost& symbols = links.Symbols;
  // What the paragraph dialogs ask of the side panel, provided once the Lists page's part is here.
  TParagraphSidePanel paragraphPanel;
  paragraphPanel.StyleKeys = &FStyleKeys;
  paragraphPanel.StylePageCommand = [this, &documents, &symbols](TDoc& doc, int32_t command) {
    if (TStylePanel* panel = FStylesPage.ShownPanel()) {
      panel->RunCommand(doc, command);
      return;
    }
    // Without the page a new style and an import still reach the document.
    int32_t highlighted = -1;
    RunStyleSheetCommand(doc, command, highlighted, StyleDialogEnvironment(doc, &FStyleKeys, &symbols),
                         [&documents](TStyleSheetEdit& sheet, int32_t& chosen) {
                           return ImportStylesInto(documents, sheet, chosen);
                         });
  };
  // What the side panel's pages answer for the commands, provided to the command environment once
  // the document map's answers are here too.
  TShellCommandEnvironment& environment = links.Environment;
  TSidePanelAnswers sidePanel;
  sidePanel.StylePageHighlight = [this](TDoc& doc) {
    TStylePanel* panel = FStylesPage.ShownPanel();
    return panel && panel->Model().Doc() == &doc ? panel->HighlightedStyle() : -1;
  };
  // The document map: its pop-up menu, and header and footer editing ended (7200) from it.
  FMapPage.Map = &FHost.DocumentMap;
  FMapPage.PopupMenu = [&form] { return form.GetPopupMenu("DOCMAP"); };
  FMapPage.LeaveHeaderFooter = [&commands](TDoc& doc) {
    TCommandDocScope commandDoc(doc);
    commands.ExecuteCommand(7200);
  };
  FPalettePage.Page = [&toolbars]() -> TFormatPalManager& { return toolbars.PalettePage(); };
  FBookmarksPage.Host = &FBookmarkHost;
  // The Lists page: its highlighted list is the one the list commands act on; 9330 selects its
  // paragraphs.
  sidePanel.ListPageShowing = [this] { return FListsPage.ShownPage() != nullptr; };
  sidePanel.ListPageHighlight = [this](TDoc& doc) -> TAutoList* {
    TListManager* page = FListsPage.ShownPage();
    return page && page->Model().Doc() == &doc ? page->HighlightedList() : nullptr;
  };
  paragraphPanel.ListPageCommand = [this](TDoc& doc, int32_t command) {
    TListManager* page = FListsPage.ShownPage();
    if (command == 9330 && page) page->SelectListParagraphs(doc);
  };
  // The places the pages keep per document are the side panel's; a page asks only once it is
  // made, on the panel.
  auto place = [this](TDoc& doc, int32_t page) -> TControlBoardModel::TPlace& {
    if (!FHost.Board()) throw std::logic_error("the side panel is not made");
    return FHost.Board()->Model().PlaceOf(doc.SerialNumber(), page);
  };
  paragraphPanel.ListHighlightCleared = [place](TDoc& doc) { place(doc, cbpLists).Highlighted = -1; };
  paragraphDialogs.ProvideSidePanel(std::move(paragraphPanel));
  FMade.Then([&paragraphDialogs] { paragraphDialogs.ProvideSidePanel({}); });
  FListsPage.Prepare = [this, place](TListManager& page) {
    page.RememberedList = [place](TDoc& doc) -> int32_t& { return place(doc, cbpLists).Highlighted; };
    page.RememberedTop = [place](TDoc& doc) -> int32_t& { return place(doc, cbpLists).Top; };
    page.TopIndexFor = [](int32_t item, int32_t top, int32_t rows, int32_t columns) {
      return columns > 1 ? TControlBoardModel::TopIndexInColumns(item, top, rows, columns)
                         : TControlBoardModel::TopIndexFor(item, top, rows);
    };
    page.ExecuteCommand = [this](int32_t command) { FCommands.ExecuteCommand(command); };
    page.RefreshCommandStates = [this] { FForm.InvalidateCommandStates(); };
    page.FocusDocument = [this] { FToolbarHost.FocusDocument(); };
  };
  FStylesPage.Prepare = [this, place, &documents, &symbols](TStylePanel& panel) {
    panel.StyleEnvironment = [this, &symbols](TDoc& doc) { return StyleDialogEnvironment(doc, &FStyleKeys, &symbols); };
    panel.RememberedStyle = [place](TDoc& doc) -> int32_t& { return place(doc, cbpStyles).Highlighted; };
    panel.RememberedTop = [place](TDoc& doc) -> int32_t& { return place(doc, cbpStyles).Top; };
    panel.ExecuteCommand = [this](int32_t command) { FCommands.ExecuteCommand(command); };
    panel.RefreshCommandStates = [this] { FForm.InvalidateCommandStates(); };
    panel.ImportStyles = [&documents](TStyleSheetEdit& sheet, int32_t& highlighted) {
      return ImportStylesInto(documents, sheet, highlighted);
    };
  };
  // The Sections page: the section it highlights is the one the section commands act on.
  sidePanel.SectionPageHighlight = [this](TDoc& doc) { return FSectionsPage.HighlightedSection(doc); };
  FSectionsPage.Place = [place](TDoc& doc) -> TControlBoardModel::TPlace& { return place(doc, cbpSections); };
  FSectionsPage.ExecuteCommand = [this](int32_t command) { FCommands.ExecuteCommand(command); };
  FSectionsPage.RefreshCommandStates = [this] { FForm.InvalidateCommandStates(); };
  FSectionsPage.BreakMenu = [this] { return FForm.GetPopupMenu("SECTBREAK"); };
  FSectionsPage.FingerCursor = [] { return DocCursor(20); };
  TShellFileCommandDialogs& fileDialogs = links.FileDialogs;
  FSectionsPage.EditPageSettings = [&fileDialogs](TDoc& doc, TPageParams& page, int32_t& applyTo,
                                                  std::optional<TDocRange>& range) {
    return fileDialogs.EditPageSettings(doc, page, applyTo, range);
  };
  FSectionsPage.EditNoteOptions = [this](TDoc& doc, TSectionChange& change, int32_t kind) {
    if (!FNavigation) throw std::logic_error("the note options are not made");
    return FNavigation->EditSectionNoteOptions(doc, change, kind);
  };
  sidePanel.MapHasEntries = [this] { return FHost.DocumentMapHasEntries(); };
  sidePanel.MapCanShift = [this](int32_t delta) { return FHost.DocumentMap && FHost.DocumentMap->CanShiftLevels(delta); };
  environment.ProvideSidePanel(std::move(sidePanel));
  FMade.Then([&environment] { environment.ProvideSidePanel({}); });
  FViewCommands.Register();
  FWindowCommands.Register();
  FMade.Register([&environment](const TWindowCommandExecutor* windows) { environment.ProvideWindowCommands(windows); },
                 &FWindowCommands);
  TShellCommandStateSource& states = links.States;
  FMade.Register([&states](const TFullScreen* screen) { states.ProvideFullScreen(screen); }, &FFullScreen);
  FMade.Register([&windowShell](const TFullScreen* screen) { windowShell.ProvideFullScreen(screen); }, &FFullScreen);
  // The program closes in its normal placement: the one that is remembered.
  TMainFormEvents closeFollower;
  closeFollower.CloseAccepted = [this] {
    if (FFullScreen.Active()) FCommands.ExecuteCommand(7000);
  };
  form.Follow(std::move(closeFollower), FMade);
  // Document windows take their rulers and scroll bars from the options of their mode, and in
  // full screen only those "FS_GUI" keeps.
  FMade.Register(SetBarOptionsSource, [this](const TDoc& doc) { return DocBarOptions(doc, FFullScreen.Active()); });
}

TViewSubsystem::~TViewSubsystem() {
  FMade.Unwind();
  // The side panel holds its pages and its host: it goes first, and with it the clip page's panel.
  FHost.FreeSidePanel();
}

void TViewSubsystem::UpdateCommandHints() {
  if (TControlBoard* board = FHost.Board()) board->UpdateCommandHints();
}

TControlBoard* TViewSubsystem::MakeBoard() {
  auto* board = new TControlBoard(FCommands, FToolbars.GetButtonImages(), FBoardHost, &FForm);
  board->FocusDocument = [this] { FToolbarHost.FocusDocument(); };
  board->HasDropDown = [this](int32_t command) { return FToolbars.HasDropDown(command); };
  board->FillDropDown = [this](QMenu& menu, int32_t command, QWidget* opener) {
    FToolbars.DropDownPopup(menu, command, opener);
  };
  board->RegisterPage(cbpHeadings, FMapPage);
  board->RegisterPage(cbpBookmarks, FBookmarksPage);
  board->RegisterPage(cbpSections, FSectionsPage);
  board->RegisterPage(cbpStyles, FStylesPage);
  board->RegisterPage(cbpLists, FListsPage);
  board->RegisterPage(cbpFormatPalette, FPalettePage);
  board->RegisterPage(cbpClipLibrary, FClipPage);
  return board;
}
