#pragma once
// The program's pages of the Diruvid Ozovi and what the board asks of the main window: page 0
// the document map, page 1 the bookmarks, page 3 the styles, page 4 the lists, page 5 the format palette; the mouse tool and the
// commands the board runs.
#include <functional>

#include "shell/toolbars/ControlBoardModel.h"
#include "shell/ui/ControlBoardPage.h"

class QMenu;
class TBookmarkListBox;
class TBookmarkPanel;
class TCommandDispatcher;
class TShellBookmarkPanelHost;
class TDocumentMapPanel;
class TFormatPalManager;
class TListManager;
class TStylePanel;
class TToolCommandExecutor;

class TShellControlBoardHost final : public IControlBoardHost {
public:
  explicit TShellControlBoardHost(TCommandDispatcher& commands) : FCommands(commands) {}
  // The tool commands' mouse tool, once they registered.
  int32_t MouseTool() override;
  void ExecuteCommand(int32_t command) override;
  // The tool commands register once they stand (nullptr withdraws them).
  void ProvideTools(const TToolCommandExecutor* tools) { FTools = tools; }

private:
  TCommandDispatcher& FCommands;
  const TToolCommandExecutor* FTools = nullptr;
};

// Page 0: the document map, made on its sheet; the view commands reach it through the pointer
// the page fills.
class TDocumentMapBoardPage final : public IControlBoardPage {
public:
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;
  TDocumentMapPanel** Map = nullptr;
  // The main window's DOCMAP menu, and header and footer editing ended (command 7200).
  std::function<QMenu*()> PopupMenu;
  std::function<void(TDoc& doc)> LeaveHeaderFooter;
};

// Page 1: the bookmark list, made on its sheet over the program's bookmark panel.
class TBookmarksBoardPage final : public IControlBoardPage {
public:
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;
  TBookmarkPanel* Panel = nullptr;
  TShellBookmarkPanelHost* Host = nullptr;
  TBookmarkListBox* List = nullptr;
};

// Page 3: the styles of the active document; made with what it needs of the program.
class TStylesBoardPage final : public IControlBoardPage {
public:
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;
  // The page when it is made and shown, else nullptr.
  TStylePanel* ShownPanel() const;
  std::function<void(TStylePanel& panel)> Prepare;
  TStylePanel* Panel = nullptr;
};

// Page 4: the lists of the active document; made with what it needs of the program.
class TListsBoardPage final : public IControlBoardPage {
public:
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;
  // The page when it is made and shown, else nullptr.
  TListManager* ShownPage() const;
  std::function<void(TListManager& page)> Prepare;
  TListManager* Page = nullptr;
};

// Page 5: the format palette page the program keeps (made on first need).
class TFormatPaletteBoardPage final : public IControlBoardPage {
public:
  QWidget* CreatePageContent(QWidget& sheet) override;
  void RefreshPage(TDoc* doc) override;
  std::vector<int32_t> CommandRow() override;
  std::function<TFormatPalManager&()> Page;
};
