/*
 * Makes the contents of side panel pages, refreshes them for a document and names the commands of
 * their rows. What a page needs must be set before CreatePageContent(), which throws
 * std::logic_error when it is missing. RefreshPage() may come earlier: it does nothing until there
 * is content or, for the format palette, a registered page function.
 */
#include "shell/ui/hosts/ControlBoardPages.h"

#include <stdexcept>

#include "dialogs/ui/ListManager.h"
#include "dialogs/ui/StylePanel.h"
#include "shell/CommandDispatcher.h"
#include "shell/commands/ToolCommands.h"
#include "shell/ui/BookmarkListBox.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/hosts/BookmarkPanelHost.h"
#include "shell/ui/FormatPalManager.h"

int32_t TShellControlBoardHost::MouseTool() {
  if (!FTools) throw std::logic_error("no tool commands are registered for the side panel's mouse tool");
  return FTools->MouseTool();
}

void TShellControlBoardHost::ExecuteCommand(int32_t command) { FCommands.ExecuteCommand(command); }

QWidget* TDocumentMapBoardPage::CreatePageContent(QWidget& sheet) {
  // Map points to a pointer kept elsewhere. Filling that one lets others reach the panel.
  if (!Map) throw std::logic_error("no place for the side panel's document map");
  if (!PopupMenu || !LeaveHeaderFooter) throw std::logic_error("the side panel's document map is not wired");
  *Map = new TDocumentMapPanel(&sheet);
  (*Map)->PopupMenu = PopupMenu;
  (*Map)->LeaveHeaderFooterEditing = LeaveHeaderFooter;
  return *Map;
}

void TDocumentMapBoardPage::RefreshPage(TDoc* doc) {
  // Two tests: whether a place for the panel was given, and whether the panel has been made in it.
  if (Map && *Map) (*Map)->Refresh(doc);
}

std::vector<int32_t> TDocumentMapBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpHeadings); }

QWidget* TBookmarksBoardPage::CreatePageContent(QWidget& sheet) {
  if (!Panel || !Host) throw std::logic_error("the side panel's Bookmarks page is not wired");
  List = new TBookmarkListBox(&sheet, *Panel);
  // The host must work on the same list box the page shows, so it is handed over as soon as it
  // exists.
  Host->List = List;
  return List;
}

void TBookmarksBoardPage::RefreshPage(TDoc* doc) {
  if (List) List->Refresh(doc);
}

std::vector<int32_t> TBookmarksBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpBookmarks); }

QWidget* TStylesBoardPage::CreatePageContent(QWidget& sheet) {
  Panel = new TStylePanel(&sheet);
  if (!Prepare) throw std::logic_error("the side panel's Styles page is not wired");
  Prepare(*Panel);
  return Panel;
}

void TStylesBoardPage::RefreshPage(TDoc* doc) {
  if (Panel) Panel->Refresh(doc);
}

std::vector<int32_t> TStylesBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpStyles); }

// Qt reports a widget as not visible while a parent is hidden, so a page on a hidden sheet gives
// nullptr too.
TStylePanel* TStylesBoardPage::ShownPanel() const { return Panel && Panel->isVisible() ? Panel : nullptr; }

QWidget* TListsBoardPage::CreatePageContent(QWidget& sheet) {
  if (!Prepare) throw std::logic_error("the side panel's Lists page is not wired");
  Page = new TListManager(&sheet);
  Prepare(*Page);
  return Page;
}

void TListsBoardPage::RefreshPage(TDoc* doc) {
  if (Page) Page->Refresh(doc);
}

std::vector<int32_t> TListsBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpLists); }

TListManager* TListsBoardPage::ShownPage() const { return Page && Page->isVisible() ? Page : nullptr; }

// The sheet isn't used, because the page belongs to the program and is fetched, not made here.
QWidget* TFormatPaletteBoardPage::CreatePageContent(QWidget&) {
  if (!Page) throw std::logic_error("no format palette page is registered for the side panel");
  return &Page();
}

void TFormatPaletteBoardPage::RefreshPage(TDoc*) {
  // The list is refreshed without regard to the document.
  if (Page) Page().RefreshList();
}

std::vector<int32_t> TFormatPaletteBoardPage::CommandRow() { return TControlBoardModel::PageCommands(cbpFormatPalette); }
