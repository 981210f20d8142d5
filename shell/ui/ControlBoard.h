#pragma once
// The Diruvid Ozovi: the side panel at the left of the main window. A row of seven exclusive
// page buttons above the pages; each page's content and its command toolbar below it. The board
// is made the first time it is shown, each page's content the first time its page is; after
// every refresh of the command states the current page follows the active document and its
// toolbar buttons take their commands' states. The right edge is the main window's splitter
// handle, held to 172 pixels .. half the screen.
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/toolbars/ControlBoardModel.h"

class QButtonGroup;
class QMenu;
class QStackedWidget;
class QToolBar;
class QToolButton;
class TCommandDispatcher;
class TDoc;
class TToolbarButtonImages;
class IControlBoardPage;

class TControlBoard final : public QWidget {
  Q_OBJECT

public:
  TControlBoard(TCommandDispatcher& dispatcher, const TToolbarButtonImages& images, IControlBoardHost& host,
                QWidget* parent);
  ~TControlBoard() override;

  TControlBoardModel& Model() { return FModel; }
  // The provider of a page; a page without one keeps its button disabled.
  void RegisterPage(int32_t page, IControlBoardPage& provider);
  // Another page: its toolbar and content made when needed, then brought up to date.
  void SetPage(int32_t page);
  int32_t Page() const { return FModel.Page(); }
  // The current page follows the document (nullptr: none) and its buttons take their states.
  void UpdateButtons(TDoc* doc);
  // Every toolbar button's hint with its hot key.
  void UpdateCommandHints();

  QToolButton* PageButton(int32_t page) const { return FPageButtons[page]; }
  // The page's toolbar and content, nullptr until they are made.
  QToolBar* PageToolbar(int32_t page) const { return FToolbars[page]; }
  QWidget* PageContent(int32_t page) const { return FContents[page]; }
  QToolButton* ToolbarButton(int32_t page, int32_t command) const;

  // Gives the keyboard focus to the active document window.
  std::function<void()> FocusDocument;
  // Whether a command drops down a menu (the toolbar manager's list) and how the menu is filled.
  std::function<bool(int32_t command)> HasDropDown;
  std::function<void(QMenu& menu, int32_t command, QWidget* opener)> FillDropDown;

protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void MakeToolbar(int32_t page);
  void MakeContent(int32_t page);
  int ScreenWidth() const;
  void SetButtonPicture(QToolButton& button, int32_t command) const;

  TCommandDispatcher& FDispatcher;
  const TToolbarButtonImages& FImages;
  TControlBoardModel FModel;
  TDoc* FDoc = nullptr;
  std::array<IControlBoardPage*, TControlBoardModel::kPageCount> FProviders{};
  std::array<QToolButton*, TControlBoardModel::kPageCount> FPageButtons{};
  std::array<QWidget*, TControlBoardModel::kPageCount> FSheets{};
  std::array<QWidget*, TControlBoardModel::kPageCount> FContents{};
  std::array<QToolBar*, TControlBoardModel::kPageCount> FToolbars{};
  QButtonGroup* FButtonGroup = nullptr;
  QStackedWidget* FStack = nullptr;
};
