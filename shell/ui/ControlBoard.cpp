/*
 * Builds and runs a side panel of exclusive page buttons over a stack of sheets, one sheet for
 * each page. Providers registered with RegisterPage supply a page's content and command row, which
 * are made once, on first use, and then kept. SetPage and UpdateButtons are the two ways in: the
 * first changes the page in the model and ends in the second, which refreshes the page and copies
 * the command states onto its toolbar buttons. The arrays for providers, buttons, sheets, contents
 * and toolbars share the page number as their index. Clicks on toolbar buttons go to the
 * dispatcher or open a drop-down filled through the owner's callbacks.
 */
#include "shell/ui/ControlBoard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/ui/ControlBoardPage.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

constexpr int kBoardButtonSize = 22;

}  // namespace

// The dispatcher and the pictures are held by reference and must outlive the board. Only the
// buttons and empty sheets are made here; contents and toolbars wait for a provider.
TControlBoard::TControlBoard(TCommandDispatcher& dispatcher, const TToolbarButtonImages& images,
                             IControlBoardHost& host, QWidget* parent)
    : QWidget(parent), FDispatcher(dispatcher), FImages(images), FModel(host) {
  setObjectName(QStringLiteral("ControlBoard"));
  setProperty("Tag", 6500);
  setMinimumWidth(TControlBoardModel::kMinWidth);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 4, 0, 0);
  layout->setSpacing(1);
  // The page buttons: one group, exactly one down; the Format Palette and Clip Library buttons
  // stand a little apart.
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(4, 0, 4, 0);
  buttons->setSpacing(0);
  FButtonGroup = new QButtonGroup(this);
  FButtonGroup->setExclusive(true);
  FStack = new QStackedWidget(this);
  // Sheets join the stack in page order, so a page number is also its stack index, and SetPage can
  // hand it straight to setCurrentIndex.
  for (int32_t page = 0; page < TControlBoardModel::kPageCount; ++page) {
    if (page == cbpFormatPalette) buttons->addSpacing(12);
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("ControlBoardPage%1").arg(page));
    button->setProperty("Tag", page);
    button->setCheckable(true);
    button->setAutoRaise(true);
    // A page button must not take the keyboard focus, which a click hands to the document instead.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(kBoardButtonSize, kBoardButtonSize);
    SetButtonPicture(*button, TControlBoardModel::ButtonImageCommand(page));
    QString hint = QString::fromUtf8(TControlBoardModel::PageName(page));
    // Such a page starts disabled with a suffix on its hint; RegisterPage enables the button and
    // sets the hint again without the suffix.
    if (TControlBoardModel::PageIssue(page) != 0) {
      button->setEnabled(false);
      hint += QString::fromUtf8(kNotBuiltHintSuffix);
    }
    button->setToolTip(hint);
    FButtonGroup->addButton(button, page);
    buttons->addWidget(button);
    FPageButtons[page] = button;
    connect(button, &QToolButton::clicked, this, [this, page] {
      SetPage(page);
      if (FocusDocument) FocusDocument();
    });
    auto* sheet = new QWidget(FStack);
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    FSheets[page] = sheet;
    FStack->addWidget(sheet);
  }
  buttons->addStretch(1);
  layout->addLayout(buttons);
  layout->addWidget(FStack, 1);
}

TControlBoard::~TControlBoard() = default;

// The provider is not owned and must stay alive as long as the board may call it. Registering does
// not build anything yet; that happens when the page is next selected or updated.
void TControlBoard::RegisterPage(int32_t page, IControlBoardPage& provider) {
  if (page < 0 || page >= TControlBoardModel::kPageCount) return;
  FProviders[page] = &provider;
  FPageButtons[page]->setEnabled(true);
  FPageButtons[page]->setToolTip(QString::fromUtf8(TControlBoardModel::PageName(page)));
}

void TControlBoard::SetPage(int32_t page) {
  // A page nobody provides (a stored choice from a later build) shows the headings.
  if (page < 0 || page >= TControlBoardModel::kPageCount || !FProviders[page]) page = cbpHeadings;
  FModel.SetPage(page);
  // Made before the content, which UpdateButtons adds, so that the content is first laid out at
  // the height the toolbar leaves it.
  MakeToolbar(FModel.Page());
  FStack->setCurrentIndex(FModel.Page());
  UpdateButtons(FDoc);
}

// Does nothing once the content exists. If the provider returns null, nothing is recorded and the
// next update asks again.
void TControlBoard::MakeContent(int32_t page) {
  if (FContents[page] || !FProviders[page]) return;
  QWidget& sheet = *FSheets[page];
  QWidget* content = FProviders[page]->CreatePageContent(sheet);
  if (!content) return;
  content->setParent(&sheet);
  // Position 0 keeps the content above a toolbar that is already in the layout, and stretch 1
  // gives it all the spare height.
  static_cast<QVBoxLayout*>(sheet.layout())->insertWidget(0, content, 1);
  content->show();
  // Keys typed on the page go to the hot-key manager, Enter and Delete excepted.
  THotKeyFilter::SetRoutesHotKeys(*content, true);
  FContents[page] = content;
}

// Made once for each page, so HasDropDown must be set before the page's first toolbar is built; a
// later change does not reach existing buttons. An empty command row leaves the page without a
// bar.
void TControlBoard::MakeToolbar(int32_t page) {
  if (FToolbars[page] || !FProviders[page]) return;
  const std::vector<int32_t> row = FProviders[page]->CommandRow();
  if (row.empty()) return;
  auto* bar = new QToolBar(FSheets[page]);
  bar->setObjectName(QStringLiteral("ControlBoardToolbar%1").arg(page));
  bar->setIconSize(QSize(16, 16));
  bar->setMovable(false);
  for (const int32_t command : row) {
    if (command == TControlBoardModel::kSeparator) {
      bar->addSeparator();
      continue;
    }
    auto* button = new TToolbarButton(command, bar);
    SetButtonPicture(*button, command);
    button->setFixedSize(kBoardButtonSize + 1, kBoardButtonSize);
    if ((HasDropDown && HasDropDown(command)) || TControlBoardModel::HasOwnDropDown(command)) {
      auto* menu = new QMenu(button);
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
      // Widened by the arrow's part, so the main part of the button keeps its 22 pixels.
      button->setFixedSize(kBoardButtonSize + button->ArrowWidth(), kBoardButtonSize);
      // The menu is filled each time it opens, so FillDropDown is looked up then and may be set
      // after the toolbar is made.
      connect(menu, &QMenu::aboutToShow, this, [this, menu, command, button] {
        if (FillDropDown) FillDropDown(*menu, command, button);
      });
    }
    // A button whose command stands only for its drop-down's items opens the drop-down.
    if (TControlBoardModel::HasOwnDropDown(command))
      connect(button, &QToolButton::clicked, button, &QToolButton::showMenu);
    else
      connect(button, &QToolButton::clicked, this, [this, command] { FDispatcher.ExecuteCommand(command); });
    bar->addWidget(button);
  }
  static_cast<QVBoxLayout*>(FSheets[page]->layout())->addWidget(bar);
  // Shown and laid out now rather than by the layout's deferred show: the page's content gets its
  // final height before it first lays itself out, and does not shrink under the bar a moment later.
  bar->show();
  if (FSheets[page]->isVisible()) FSheets[page]->layout()->activate();
  FToolbars[page] = bar;
  // The new buttons have no hints yet; this sets them, going over the bars already made as well.
  UpdateCommandHints();
}

void TControlBoard::SetButtonPicture(QToolButton& button, int32_t command) const {
  const int32_t image = FImages.ImageIndexOf(command);
  if (image > 0) {
    button.setIcon(FImages.Icon(image, false));
    button.setIconSize(QSize(16, 16));
  } else {
    // A command without a picture shows its caption's first letter.
    const QString caption = ToolbarText(CommandManager().GetMenuCaption(command, false)).remove(QLatin1Char('&'));
    button.setText(caption.left(1));
  }
}

QToolButton* TControlBoard::ToolbarButton(int32_t page, int32_t command) const {
  if (page < 0 || page >= TControlBoardModel::kPageCount || !FToolbars[page]) return nullptr;
  // A command that stands twice in the row yields the first button found.
  for (auto* button : FToolbars[page]->findChildren<TToolbarButton*>())
    if (button->Tag() == command) return button;
  return nullptr;
}

void TControlBoard::UpdateButtons(TDoc* doc) {
  // Kept without ownership and passed on again by SetPage, so the caller has to pass another
  // document or nullptr before this one is destroyed.
  FDoc = doc;
  const int32_t page = FModel.Page();
  if (!FProviders[page]) return;
  // The page can also be changed through Model(), without SetPage; the stack is brought into line
  // here.
  if (FStack->currentIndex() != page) FStack->setCurrentIndex(page);
  // The group is exclusive, so this releases the button that was down. setChecked does not emit
  // clicked, so SetPage is not entered again.
  FPageButtons[page]->setChecked(true);
  MakeContent(page);
  MakeToolbar(page);
  FProviders[page]->RefreshPage(doc);
  if (!FToolbars[page]) return;
  TCommandManager& manager = CommandManager();
  for (auto* button : FToolbars[page]->findChildren<TToolbarButton*>()) {
    const int32_t command = button->Tag();
    const int state = manager.GetCommandState(command);
    // State 0 shows the button pressed and state 2 shows it mixed; any other state clears both.
    button->SetPressed(state == 0);
    button->SetMixed(state == 2);
    const bool enabled = FDispatcher.IsCommandEnabled(command);
    if (button->isEnabled() != enabled) button->setEnabled(enabled);
  }
}

void TControlBoard::UpdateCommandHints() {
  for (QToolBar* bar : FToolbars) {
    if (!bar) continue;
    for (auto* button : bar->findChildren<TToolbarButton*>())
      button->setToolTip(ToolbarHint(CommandManager().GetCommandHint(button->Tag(), true, false, false)));
  }
}

int TControlBoard::ScreenWidth() const {
  const QScreen* shown = screen();
  // Without a screen, twice the minimum width is returned, so the half taken in resizeEvent is
  // exactly the minimum.
  return shown ? shown->geometry().width() : 2 * TControlBoardModel::kMinWidth;
}

void TControlBoard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // On a screen 1920 pixels wide the limit is 960. It is set again on each resize because the
  // board may have moved to another screen, and it never falls below the minimum width.
  setMaximumWidth(std::max(TControlBoardModel::kMinWidth, ScreenWidth() / 2));
  // The width the user leaves the board at is the width of the next start.
  if (isVisible() && width() > 0) FModel.SetWidth(width(), ScreenWidth());
}

void TControlBoard::keyReleaseEvent(QKeyEvent* event) {
  // A Delete key nobody on the board handled gives the focus back to the document; a page that
  // took the focus itself (its list emptied by that key) keeps it.
  if (event->key() == Qt::Key_Delete) {
    QWidget* focus = QApplication::focusWidget();
    // Only focus on a sheet itself counts as kept by the page; focus on a widget inside a sheet
    // does not.
    const bool pageKeptFocus = focus && std::find(FSheets.begin(), FSheets.end(), focus) != FSheets.end();
    if (!pageKeptFocus && FocusDocument) FocusDocument();
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}
