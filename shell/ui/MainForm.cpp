#include "shell/ui/MainForm.h"

#include "core/Options.h"
#include "core/ui/ResourceImages.h"
#include "core/ui/StatusBarIcons.h"
#include "document/Doc.h"
#include "document/DocHost.h"

#include <QApplication>
#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMdiArea>
#include <QSplitter>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/ui/MenuBuilder.h"
#include "core/ui/PopupMenus.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/MenuUpdate.h"
#include "shell/desktop/EmergencyClose.h"
#include "shell/commands/CommandSounds.h"
#include "shell/commands/NotBuiltCommands.h"
#include "shell/ui/EncPswdForOpeningForm.h"
#include "shell/ui/BrowseStrListForm.h"
#include "shell/MenuEditorModel.h"
#include "editing/Bookmarks.h"
#include "editing/FieldRegistry.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// The caret-position panels of a document with bookmarks list the bookmarks instead of a menu
// (not while a header or footer is edited); choosing one goes to it. True when the list opened.
bool ShowBookmarkList(int kind, const QPoint& at) {
  if (kind != 0 && kind != 1) return false;
  ICommandStateSource& source = CommandManager().StateSource();
  TDoc* doc = source.ActiveDoc();
  if (!doc || source.EditingHeaderFooter(*doc)) return false;
  std::vector<AnsiString> names;
  for (const auto& [name, handle] : BookmarkNames(*doc)) names.push_back(name);
  if (names.empty()) return false;
  return ShowBrowseList(names, at, [names](int index) {
    TDoc* active = CommandManager().StateSource().ActiveDoc();
    if (!active || index < 0 || index >= static_cast<int>(names.size())) return;
    GoToBookmark(*active, names[static_cast<size_t>(index)], false);
    if (TDocFormWidget* window = DocFormWidgetOf(*active)) window->Surface().setFocus();
  }) != nullptr;
}

// Panel widths at 96 dpi, by kind.
constexpr int kPanelWidths[kStatusPanelCount] = {50, 50, 52, 30, 50, 100, 35, 60, 60, 60, 50, 50, 50};
constexpr int kStatusIconLeft = 2;  // from the panel's inner edge to its first status icon
constexpr int kListItemWidth = 300;  // the widest text of a recent-document or window-list item
constexpr int kShortPathWidth = 350;  // a path shortened for messages and the status bar
constexpr int kFavoritesPlaceholder = 1250, kFavoritesMarker = 1251, kRecentPlaceholder = 1300, kRecentMarker = 1301, kWindowPlaceholder = 90300, kWindowMarker = 90301;

QString ToQt(const AnsiString& text) { return QString::fromLatin1(text.data(), static_cast<int>(text.size())); }
// The generated items (recent documents, open windows, favourites) show file names, which are
// UTF-8 on this system; their fixed items are plain ASCII.
QString FileNameText(const AnsiString& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int32_t TagOf(const QAction& action) { return action.data().toInt(); }

AnsiString KeyText(int32_t command) { return HotKeyManager().FirstKeyText(command); }

// A path as menus show it, fitted to maxWidth pixels of the font: the file name or the whole
// path (the "FullPaths" option), middle folders given up for "..." when it is wider.
std::string FittedPath(const std::string& path, const QFontMetrics& metrics, int maxWidth) {
  return FitPathToWidth(
      path, [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
      maxWidth, Options().General.FullPaths);
}

}  // namespace

TMainForm::TMainForm(TCommandDispatcher& dispatcher, IMenuStateSource& menuStates)
    : FDispatcher(dispatcher), FMenuStates(menuStates) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Quillora Word Processor"));
  resize(592, 434);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FToolbarArea = new QWidget(central);
  FToolbarArea->setObjectName(QStringLiteral("ToolbarArea"));
  FToolbarArea->setFixedHeight(0);
  layout->addWidget(FToolbarArea);
  // The side panel at the left of the document area, when it is shown; the user drags the
  // splitter's handle to change its width.
  FBody = new QSplitter(Qt::Horizontal, central);
  FBody->setObjectName(QStringLiteral("MainBody"));
  FBody->setChildrenCollapsible(false);
  FBody->setHandleWidth(4);
  // The document area, and the document bar when it is docked beside it.
  FDocumentPane = new QWidget(FBody);
  FDocumentPane->setObjectName(QStringLiteral("DocumentPane"));
  auto* pane = new QBoxLayout(QBoxLayout::TopToBottom, FDocumentPane);
  pane->setContentsMargins(0, 0, 0, 0);
  pane->setSpacing(0);
  FMdiArea = new QMdiArea(FDocumentPane);
  FMdiArea->setObjectName(QStringLiteral("DocumentArea"));
  pane->addWidget(FMdiArea, 1);
  FBody->addWidget(FDocumentPane);
  FBody->setStretchFactor(0, 1);
  layout->addWidget(FBody, 1);
  setCentralWidget(central);
  setAcceptDrops(true);
  BuildStatusBar();
  // Back in the program: links may have been added to the Favorites folder meanwhile, and what
  // the other program did (its clipboard, say) changes what the commands may do.
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) return;
    FFavoritesStale = true;
    InvalidateCommandStates();
  });
}

TMainForm::~TMainForm() = default;

void TMainForm::DockDocBar(QWidget* bar, int side) {
  auto* layout = static_cast<QBoxLayout*>(FDocumentPane->layout());
  layout->removeWidget(bar);
  layout->removeWidget(FMdiArea);
  // 1 top, 2 bottom, 3 left, 4 right.
  const bool vertical = side == 1 || side == 2;
  const bool barFirst = side == 1 || side == 3;
  layout->setDirection(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  bar->setParent(FDocumentPane);
  layout->addWidget(barFirst ? bar : FMdiArea, barFirst ? 0 : 1);
  layout->addWidget(barFirst ? FMdiArea : bar, barFirst ? 1 : 0);
}

void TMainForm::SetSidePanel(QWidget* panel) {
  FBody->insertWidget(0, panel);
  FBody->setStretchFactor(0, 0);
  FBody->setStretchFactor(1, 1);
}

void TMainForm::SetSidePanelWidth(int width) {
  if (FBody->count() < 2) return;
  const int total = std::max(FBody->width(), width + 100);
  FBody->setSizes({width, total - width});
}

// ---------------------------------------------------------------------------- menus

void TMainForm::BuildMainMenu(std::vector<uint8_t>& storedLayout) {
  menuBar()->clear();
  FTopMenus.clear();
  std::vector<TMenuNode> items;
  TMenuBuildContext context;
  bool built = false;
  if (!storedLayout.empty()) {
    // A stored menu comes from a settings file: one that is damaged, too deep or too long gives
    // way to the default menu.
    const TMenuParseResult result = IsUsableMenuDescription(storedLayout)
                                        ? BuildMenuFromData(storedLayout.data(), storedLayout.size(), items, context)
                                        : TMenuParseResult{false, 0, false};
    if (result.Ok) {
      built = true;
      if (result.FreedInlineItems) storedLayout = SerializeMenu(items);
    } else {
      items.clear();
      storedLayout.clear();  // reported once: the default layout is used from now on
      ShowErrorMsg("The customised main menu is damaged and has been replaced by the default menu.");
    }
  }
  if (!built && !LoadMenuResource("MAIN", items, context).Ok)
    throw std::logic_error("the main menu layout \"MAIN\" is missing from the resources");
  for (const TMenuNode& node : items) {
    QMenu* menu = menuBar()->addMenu(MenuCaptionText(node.Caption));
    menu->menuAction()->setData(node.Tag);
    AppendMenuNodes(*menu, node.Items, {});
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(*menu, true); });
    FTopMenus.push_back(menu);
  }
  FFavoritesStale = FRecentStale = FWindowsStale = true;
  WireMainMenu();
}

void TMainForm::WireMainMenu() {
  for (QMenu* menu : FTopMenus) WireMenu(*menu);
}

void TMainForm::RebuildMenus() {
  WireMainMenu();
  for (auto& [name, menu] : FPopupMenus) WireMenu(*menu);
}

void TMainForm::WireMenu(QMenu& menu) {
  ForEachAction(menu, [this](QAction& action) {
    const int32_t tag = TagOf(action);
    if (tag == 0 || action.isSeparator()) return;
    if (!IsOrdinaryMenuTag(tag)) action.setVisible(false);
    if (FToolbarServices) action.setIcon(FToolbarServices->MenuPicture(tag));
    if (action.menu()) return;
    action.setText(MenuCaptionText(WiredCaption(MenuCaptionBytes(action.text()), tag, FShowHotKeys, KeyText)));
    if (!action.property("Wired").toBool()) {
      action.setProperty("Wired", true);
      connect(&action, &QAction::triggered, this, [this, &action] { CommandClick(action); });
    }
    // A command whose feature is not built yet says so where the pointer rests on it.
    if (IsCommandNotBuilt(tag)) {
      const QString hint = ToQt(CommandManager().GetCommandHint(tag, false, false, false));
      action.setToolTip(hint);
      action.setStatusTip(hint);
    }
  });
  menu.setToolTipsVisible(true);
  for (QMenu* submenu : menu.findChildren<QMenu*>()) submenu->setToolTipsVisible(true);
}

void TMainForm::CommandClick(QAction& action) {
  const int32_t tag = TagOf(action);
  if (tag <= 0 && action.property("Recent").toBool()) {
    OpenRecent(-tag);
    return;
  }
  if (tag <= 0 && action.property("Favorite").toBool()) {
    const size_t index = static_cast<size_t>(-static_cast<int64_t>(tag));
    if (index < FFavorites.size() && OpenPath(FFavorites[index].Target.string())) PlayCommandSound(kSoundOpened);
    return;
  }
  // Items of a context menu tell their command where they came from.
  QObject* owner = action.parent();
  while (owner && std::find(FTopMenus.begin(), FTopMenus.end(), owner) == FTopMenus.end()) owner = owner->parent();
  const bool popup = owner == nullptr;
  TCommandManager& manager = CommandManager();
  if (popup) manager.Flags |= 0x100;
  FDispatcher.ExecuteCommand(tag);
  manager.Flags &= ~0x100u;
}

void TMainForm::UpdateMenu(QMenu& menu, bool mainMenu) {
  ForEachAction(menu, [&](QAction& action) {
    const int32_t tag = TagOf(action);
    if (tag == 0 || action.isSeparator() || action.property("Recent").toBool() || action.property("Favorite").toBool())
      return;
    if (action.property("Generated").toBool()) return;
    const TMenuItemState state = MenuItemState(tag, mainMenu, FDispatcher, FMenuStates, FShowHotKeys, KeyText);
    action.setEnabled(state.Enabled);
    if (state.Checked) {
      action.setCheckable(true);
      action.setChecked(*state.Checked);
    }
    action.setVisible(state.Visible);
    if (state.Caption) action.setText(MenuCaptionText(*state.Caption));
    QFont font = action.font();
    if (font.bold() != state.Default) {
      font.setBold(state.Default);
      action.setFont(font);
    }
  });
}

void TMainForm::UpdateCommandStates() {
  if (FEnding || (FEmergency && FEmergency->Running())) return;
  FCommandStatesInvalid = false;
  for (QMenu* menu : FTopMenus) UpdateMenu(*menu, true);
  // Top-level access letters are made unique from the last menu to the second.
  std::vector<AnsiString> captions;
  for (QMenu* menu : FTopMenus) captions.push_back(MenuCaptionBytes(menu->menuAction()->text()));
  for (size_t i = captions.size(); i-- > 1;) FixMenuAccelerator(captions, i);
  for (size_t i = 0; i < captions.size(); ++i) FTopMenus[i]->menuAction()->setText(MenuCaptionText(captions[i]));
  TCommandManager& manager = CommandManager();
  if (FFavoritesStale || (manager.Flags & 0x20)) {
    const std::filesystem::path folder = FavoritesFolder();
    FFavorites = folder.empty() ? std::vector<TFavoriteLink>() : FindFavoriteLinks(folder);
    ReplaceGenerated(kFavoritesPlaceholder, kFavoritesMarker, FavoriteItems(FFavorites), {});
    FFavoritesStale = false;
    manager.Flags &= ~0x20u;
  }
  if (FRecentStale || (manager.Flags & 0x40)) {
    // Each fitted to 300 pixels of the menu's font.
    std::vector<AnsiString> fitted;
    const QFontMetrics metrics(menuBar()->font());
    for (const AnsiString& path : FRecent) fitted.push_back(FittedPath(path, metrics, kListItemWidth));
    ReplaceGenerated(kRecentPlaceholder, kRecentMarker, RecentDocumentItems(fitted), {});
    FRecentStale = false;
    manager.Flags &= ~0x40u;
  }
  if (FWindowsStale || (manager.Flags & 0x80)) {
    std::vector<TMenuNode> nodes;
    std::vector<bool> checked;
    // The windows' captions, each cut to 300 pixels of the menu's font.
    std::vector<AnsiString> captions;
    const QFontMetrics metrics(menuBar()->font());
    for (const AnsiString& caption : FWindows)
      captions.push_back(metrics.elidedText(FileNameText(caption), Qt::ElideMiddle, kListItemWidth).toStdString());
    for (TWindowListItem& item : WindowListItems(captions, FActiveWindow)) {
      nodes.push_back(std::move(item.Node));
      checked.push_back(item.Checked);
    }
    ReplaceGenerated(kWindowPlaceholder, kWindowMarker, nodes, checked);
    FWindowsStale = false;
    manager.Flags &= ~0x80u;
  }
  // The active window's rulers follow its caret and the formats there.
  if (TDoc* doc = manager.StateSource().ActiveDoc(); doc && doc->Window()) doc->Window()->RefreshRulers();
  RefreshStatusBar();
  FFollowers.Tell(&TMainFormEvents::CommandStatesUpdated);
}

void TMainForm::Follow(TMainFormEvents events, TTeardown& made) { FFollowers.Follow(std::move(events), made); }

std::filesystem::path TMainForm::FavoritesFolder() { return FDispatcher.Environment().FavoritesFolder(); }

void TMainForm::InvalidateCommandStates() {
  if (FCommandStatesInvalid) return;
  FCommandStatesInvalid = true;
  QTimer::singleShot(0, this, [this] {
    if (FCommandStatesInvalid && !FEnding) UpdateCommandStates();
  });
}

void TMainForm::SetRecentDocuments(std::vector<AnsiString> paths) {
  FRecent = std::move(paths);
  FRecentStale = true;
}

void TMainForm::SetOpenWindows(std::vector<AnsiString> captions, int activeIndex) {
  FWindows = std::move(captions);
  FActiveWindow = activeIndex;
  FWindowsStale = true;
}

QAction* TMainForm::FindMenuAction(int32_t tag) const {
  QAction* found = nullptr;
  for (QMenu* menu : FTopMenus) {
    if (TagOf(*menu->menuAction()) == tag) return menu->menuAction();
    ForEachAction(*menu, [&](QAction& action) {
      if (!found && TagOf(action) == tag && !action.isSeparator()) found = &action;
    });
  }
  return found;
}

void TMainForm::ReplaceGenerated(int32_t placeholder, int32_t marker, const std::vector<TMenuNode>& nodes,
                                 const std::vector<bool>& checked) {
  for (QMenu* top : FTopMenus) {
    std::vector<std::pair<QMenu*, QAction*>> places;
    ForEachAction(*top, [&](QAction& action) {
      if (TagOf(action) == placeholder && !action.isSeparator()) {
        for (QObject* parent = action.parent(); parent; parent = parent->parent())
          if (auto* menu = qobject_cast<QMenu*>(parent); menu && menu->actions().contains(&action)) {
            places.emplace_back(menu, &action);
            break;
          }
      }
    });
    for (auto [menu, holder] : places) {
      // Free what the last rebuild put between the placeholder and its marker.
      QList<QAction*> actions = menu->actions();
      const qsizetype start = actions.indexOf(holder);
      for (qsizetype i = start + 1; i < actions.size(); ++i) {
        QAction* generated = actions[i];
        if (!generated->property("Generated").toBool()) break;
        const bool end = TagOf(*generated) == marker;
        menu->removeAction(generated);
        generated->deleteLater();
        if (end) break;
      }
      QAction* before = nullptr;
      actions = menu->actions();
      if (start + 1 < actions.size()) before = actions[start + 1];
      for (size_t i = 0; i < nodes.size(); ++i) {
        QAction* action = MakeGeneratedAction(*menu, nodes[i], placeholder, marker);
        if (i < checked.size() && checked[i]) {
          action->setCheckable(true);
          action->setChecked(true);
        }
        menu->insertAction(before, action);
      }
      // Surplus separators: none may start, end or double up among the visible items.
      QAction* last = nullptr;
      bool previousSeparator = true;
      for (QAction* action : menu->actions()) {
        if (!action->isVisible() && !action->isSeparator()) continue;
        if (action->isSeparator()) {
          action->setVisible(!previousSeparator);
          if (!previousSeparator) last = action;
          previousSeparator = true;
        } else if (action->isVisible()) {
          previousSeparator = false;
          last = action;
        }
      }
      if (last && last->isSeparator()) last->setVisible(false);
    }
  }
}

QAction* TMainForm::MakeGeneratedAction(QMenu& menu, const TMenuNode& node, int32_t placeholder, int32_t marker) {
  QAction* action;
  if (!node.Items.empty()) {
    auto* submenu = new QMenu(FileNameText(node.Caption), &menu);
    for (const TMenuNode& child : node.Items) submenu->addAction(MakeGeneratedAction(*submenu, child, placeholder, marker));
    action = submenu->menuAction();
  } else {
    action = new QAction(node.Caption == "-" ? QString() : FileNameText(node.Caption), &menu);
    action->setSeparator(node.Caption == "-");
  }
  action->setData(node.Tag);
  action->setEnabled(node.Enabled);
  action->setProperty("Generated", true);
  if (node.Tag == marker) action->setVisible(false);
  const bool listItem = node.Tag <= 0 && node.Caption != "-" && node.Enabled && node.Items.empty();
  if (listItem && placeholder == kRecentPlaceholder) action->setProperty("Recent", true);
  if (listItem && placeholder == kFavoritesPlaceholder) action->setProperty("Favorite", true);
  if (node.Caption != "-" && node.Tag != marker && node.Items.empty() && node.Enabled)
    connect(action, &QAction::triggered, this, [this, action] { CommandClick(*action); });
  return action;
}

QMenu* TMainForm::GetPopupMenu(const char* name) {
  for (auto& [held, menu] : FPopupMenus)
    if (held == name) return menu;
  std::vector<TMenuNode> items;
  if (!LoadMenuResource(name, items, {}).Ok)
    throw std::logic_error(std::string("the menu layout \"") + name + "\" is missing from the resources");
  auto* menu = new QMenu(this);
  AppendMenuNodes(*menu, items, {});
  WireMenu(*menu);
  connect(menu, &QMenu::aboutToShow, this, [this, menu] { UpdateMenu(*menu, false); });
  FPopupMenus.emplace_back(name, menu);
  return menu;
}

// ---------------------------------------------------------------------------- status bar

void TMainForm::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setSizeGripEnabled(false);
  FMessage = new QLabel(bar);
  FMessage->setObjectName(QStringLiteral("StatusMessage"));
  bar->addWidget(FMessage, 1);
  FMessage->hide();
  // The panels stand side by side at their widths in a strip of their own; those that do not
  // fit in a narrow window are cut off on the right.
  FPanelStrip = new QWidget(bar);
  FPanelStrip->setObjectName(QStringLiteral("StatusPanels"));
  FPanelStrip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  FPanelStrip->setFixedHeight(fontMetrics().height() + 6);
  FPanelStrip->installEventFilter(this);
  bar->addWidget(FPanelStrip, 1);
  for (int kind = 0; kind < kStatusPanelCount; ++kind) {
    auto* panel = new QLabel(FPanelStrip);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(kind));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setToolTip(QString::fromLatin1(StatusPanelHint(kind)));
    panel->installEventFilter(this);
    FPanelWidths[kind] = kPanelWidths[kind];
    panel->hide();
    FPanels[kind] = panel;
  }
  FFiller = new QLabel(FPanelStrip);
  SetStatusPanelText(3, ToQt(StatusPanelText(3, TStatusValues())));
  FFiller->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  FFiller->hide();
  bar->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint& point) {
    int kind = -1;
    for (QWidget* child = bar->childAt(point); child && kind < 0; child = child->parentWidget())
      for (int k = 0; k < kStatusPanelCount; ++k)
        if (child == FPanels[k]) kind = k;
    if (ShowBookmarkList(kind, bar->mapToGlobal(point))) return;
    const QPoint at = bar->mapToGlobal(point);
    if (kind == 5 && CommandManager().StateSource().ActiveDoc()) {
      if (!FToolbarServices) throw std::logic_error("the language panel's menu is not registered");
      if (QMenu* menu = FToolbarServices->LanguageMenu()) {
        PopupMenuAt(*menu, at.x(), at.y(), bar);
        return;
      }
    }
    if (QMenu* menu = StatusBarMenu(kind)) {
      UpdateMenu(*menu, false);  // the items it shows decide its height, and so its place
      PopupMenuAt(*menu, at.x(), at.y(), bar);
    }
  });
  FProgress = new QProgressBar(bar);
  FProgress->setObjectName(QStringLiteral("Progress"));
  FProgress->setFixedSize(153, 11);
  FProgress->setTextVisible(false);
  FProgress->setRange(0, 49);
  bar->addPermanentWidget(FProgress);
  FProgress->hide();
}

void TMainForm::ToggleOverwriteMode() {
  FOverwriteMode = !FOverwriteMode;
  TStatusValues values;
  values.InsertMode = !FOverwriteMode;
  SetStatusPanelText(3, ToQt(StatusPanelText(3, values)));
  InvalidateCommandStates();
}

void TMainForm::SetStatusPanels(uint32_t mask) {
  FPanelMask = mask;
  if (FStatusMode != 0) return;
  for (int kind = 0; kind < kStatusPanelCount; ++kind) FPanels[kind]->setVisible(mask & (1u << kind));
  FFiller->setVisible(mask & ((1u << kStatusPanelCount) - 1));
  FPanelStrip->show();
  LayOutStatusPanels();
}

void TMainForm::LayOutStatusPanels() {
  const int height = FPanelStrip->height();
  int x = 0;
  for (int kind = 0; kind < kStatusPanelCount; ++kind) {
    if (FPanels[kind]->isHidden()) continue;
    FPanels[kind]->setGeometry(x, 0, FPanelWidths[kind], height);
    x += FPanelWidths[kind] + 2;
  }
  FFiller->setGeometry(x, 0, std::max(0, FPanelStrip->width() - x), height);
}

void TMainForm::SetStatusPanelText(int kind, const QString& text) {
  if (kind < 0 || kind >= kStatusPanelCount) return;
  QLabel* panel = FPanels[kind];
  // Text panels start with a blank; a panel keeps the widest width its text needed.
  const QString shown = text.isEmpty() || kind == 4 || kind == 6 ? text : QLatin1Char(' ') + text;
  panel->setText(shown);
  const int needed = panel->fontMetrics().horizontalAdvance(shown) + 8;
  if (needed > FPanelWidths[kind]) {
    FPanelWidths[kind] = needed;
    LayOutStatusPanels();
  }
}

void TMainForm::RefreshStatusBar() {
  if (FStatusMode != 0) return;
  TDoc* doc = CommandManager().StateSource().ActiveDoc();
  const TStatusValues values = doc ? StatusValues().StatusValues() : TStatusValues();
  FShownValues = values;
  // The caret panels' texts differ by view: a change of view gives them their first widths back.
  if (doc && values.PageLayout != FPanelsPageLayout) {
    FPanelsPageLayout = values.PageLayout;
    FPanelWidths[0] = kPanelWidths[0];
    FPanelWidths[1] = kPanelWidths[1];
    LayOutStatusPanels();
  }
  for (int kind = 0; kind < kStatusPanelCount; ++kind) {
    if (!(FPanelMask & (1u << kind))) continue;
    SetStatusPanelText(kind, doc ? ToQt(StatusPanelText(kind, values)) : QString());
    FPanels[kind]->setToolTip(ToQt(kind == 6 ? SpellcheckStateHint(values.SpellcheckState) : StatusPanelHint(kind)));
    if (kind == 4) ShowStatusIcons(doc ? values : TStatusValues());
    if (kind == 6)
      ShowSpellcheckIcon(doc && !doc->PrintPreview ? values.SpellcheckState : -1, values.SpellingAnimation);
  }
}

void TMainForm::ShowStatusIcons(const TStatusValues& values) {
  QLabel* panel = FPanels[4];
  const std::vector<int> icons = StatusIcons(values);
  if (icons.empty()) {
    panel->setPixmap(QPixmap());
    return;
  }
  int height = 0;
  for (int icon : icons) height = std::max(height, StatusBarIcons().GetIcon(icon).height());
  QImage strip(kStatusIconLeft + kStatusIconSpacing * static_cast<int>(icons.size()), height,
               QImage::Format_ARGB32_Premultiplied);
  strip.fill(Qt::transparent);
  QPainter painter(&strip);
  for (size_t k = 0; k < icons.size(); ++k) {
    const QImage& icon = StatusBarIcons().GetIcon(icons[k]);
    painter.drawImage(kStatusIconLeft + static_cast<int>(k) * kStatusIconSpacing, (height - icon.height()) / 2, TransparentByBottomLeft(icon));
  }
  painter.end();
  // The icons start at the panel's left edge, where the hints count from.
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panel->setPixmap(QPixmap::fromImage(strip));
}

void TMainForm::ShowSpellcheckIcon(int state, int animation) {
  // One frame of 21 pixels per state; state 0 while spelling as you type is off.
  static constexpr int kFrameWidth = 21;
  QLabel* panel = FPanels[6];
  if (state < 0) {
    panel->setPixmap(QPixmap());
    return;
  }
  if (!(Options().SpellFlags2 & 0x80)) state = 0;
  static const QImage frames = TransparentByBottomLeft(PngResource("SPLCHKSTAT"));
  const int frame = std::clamp(SpellcheckIconFrame(state, animation), 0, frames.width() / kFrameWidth - 1);
  panel->setAlignment(Qt::AlignCenter);
  panel->setPixmap(QPixmap::fromImage(frames.copy(frame * kFrameWidth, 0, kFrameWidth, frames.height())));
  if (FPanelWidths[6] < kFrameWidth + 8) {
    FPanelWidths[6] = kFrameWidth + 8;
    LayOutStatusPanels();
  }
}

void TMainForm::SetStatusMode(int mode) {
  FStatusMode = mode;
  const bool panels = mode == 0;
  FMessage->setVisible(!panels);
  FProgress->setVisible(mode == 1);
  if (panels) {
    SetStatusPanels(FPanelMask);
  } else {
    FPanelStrip->hide();
  }
}

void TMainForm::SetStatusText(const std::string& text) { FMessage->setText(QString::fromStdString(text)); }

std::string TMainForm::GetStatusText() const { return FMessage->text().toStdString(); }

void TMainForm::SaveStatus() {
  if (FStatusSaves++ > 0) return;
  FSavedStatusMode = FStatusMode;
  FSavedStatusText = FStatusMode != 0 ? FMessage->text() : QString();
}

void TMainForm::RestoreStatus() {
  if (FStatusSaves <= 0 || --FStatusSaves > 0) return;
  if (FSavedStatusMode != 0) FMessage->setText(FSavedStatusText);
  SetStatusMode(FSavedStatusMode);
}

bool TMainForm::AskPasswordForOpening(std::string& password) { return ::AskPasswordForOpening(password); }

std::string TMainForm::ShortenPath(const std::filesystem::path& path) {
  // The whole path, middle folders given up for "..." when it is wider.
  const QFontMetrics metrics = fontMetrics();
  return FitPathToWidth(
      path.string(), [&metrics](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); },
      kShortPathWidth, true);
}

void TMainForm::StartProgress(int64_t total, const std::string& text) {
  FProgressTotal = std::max<int64_t>(total, 1);
  SetStatusMode(1);
  SetStatusText(text);
  FProgress->setValue(0);
}

void TMainForm::SetProgress(int64_t done) {
  // Nothing is shown before a progress has started (nor after it ended): there is no total to
  // count against.
  if (FProgressTotal <= 0) return;
  // Fifty steps over the total, rounded; the bar never moves back.
  const int step = static_cast<int>(std::clamp<int64_t>((done * 50 + FProgressTotal / 2) / FProgressTotal, 0, 49));
  if (step > FProgress->value()) FProgress->setValue(step);
}

void TMainForm::EndProgress(bool fill) {
  if (fill) FProgress->setValue(49);
  FProgressTotal = 0;
  SetStatusMode(0);
}

void TMainForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) FFollowers.Tell(&TMainFormEvents::SystemColorsChanged);
  QMainWindow::changeEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPanelStrip && event->type() == QEvent::Resize) LayOutStatusPanels();
  if (watched == FPanels[4] && event->type() == QEvent::ToolTip) {
    // The hint names the status icon under the mouse.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int x = help->pos().x() - FPanels[4]->contentsRect().left() - kStatusIconLeft;
    // The panel's own tip shows it (none off the icons).
    FPanels[4]->setToolTip(QString::fromLatin1(StatusIconHint(FShownValues, x)));
    return QMainWindow::eventFilter(watched, event);
  }
  if (event->type() == QEvent::MouseButtonDblClick) {
    for (int kind = 0; kind < kStatusPanelCount; ++kind)
      if (watched == FPanels[kind]) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        StatusPanelDoubleClicked(kind, mouse->position().x() < FPanels[kind]->width() / 2);
        return true;
      }
  }
  return QMainWindow::eventFilter(watched, event);
}

QMenu* TMainForm::StatusBarMenu(int kind) {
  TCommandManager& manager = CommandManager();
  if (!manager.StateSource().ActiveDoc()) return nullptr;
  const bool preview = manager.StateSource().InPrintPreview(*manager.StateSource().ActiveDoc());
  const char* name = StatusBarMenuName(kind, preview);
  return name ? GetPopupMenu(name) : nullptr;
}

void TMainForm::StatusPanelDoubleClicked(int kind, bool leftHalf) {
  const TPanelAction action = StatusPanelDoubleClick(kind, StatusValues().StatusValues(), leftHalf);
  // Esc goes back to the windows that have the keys.
  if (kind == 6) HotKeyManager().UnregisterEscHotKey();
  if (action.Command == 203600)
    FDispatcher.ExecuteCommandWithData(203600, TCommandData(action.GoToTarget));
  else if (action.Command != 0)
    FDispatcher.ExecuteCommand(action.Command);
}

// ---------------------------------------------------------------------------- other instances

int TMainForm::HandleInstanceRequest(int code, const std::string& path) {
  if (FEnding || FPrintMode || (FEmergency && FEmergency->Running())) return 0;
  switch (code) {
    case 0:
      if (isMinimized()) showNormal();
      raise();
      activateWindow();
      return 1;
    case 1: {
      // Not while a modal dialog holds the program (Qt leaves the main window enabled then) or
      // the active document follows the mouse.
      const int open = Documents().OpenDocumentCount();
      const bool tracking = Documents().ActiveDocumentTracksMouse();
      return isEnabled() && !QApplication::activeModalWidget() && open < 100 && !tracking ? 1 : 0;
    }
    case 2:
    case 3: {
      if (path.empty() || path.size() > 4096) return 0;
      const bool opened = OpenPath(path);
      if (opened && code == 3) {
        FDispatcher.ExecuteCommand(280);
        FDispatcher.ExecuteCommand(140);
      }
      raise();
      return opened ? 1 : 0;
    }
    case 4: return isMinimized() ? 1 : 0;
    case 5:
      showMinimized();
      return 1;
    case 6: return FDontLoadAndSave ? 1 : 0;
    default: return 0;
  }
}

void TMainForm::PostAfterStartUp() {
  StartUpWork();
  QMetaObject::invokeMethod(this, [this] { AfterStartUp(); }, Qt::QueuedConnection);
}

void TMainForm::AfterStartUp() {
  FStartUpDone = true;
  // A program already ending when the event loop comes to the work has nothing left to start
  // (and its work may have been withdrawn).
  if (FEnding) return;
  StartUpWork().AfterStartUp();
}

IMainFormStartUpWork& TMainForm::StartUpWork() {
  if (!FStartUpWork) throw std::logic_error("no work after start-up is registered with the main window");
  return *FStartUpWork;
}

IMainFormStatusValues& TMainForm::StatusValues() {
  if (!FStatusValues) throw std::logic_error("no status bar values are registered with the main window");
  return *FStatusValues;
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TMainForm::closeEvent(QCloseEvent* event) {
  // Until the program's closing stands (a close asked during start-up, from a message shown
  // then) nobody can be asked about the modified documents: the window stays open rather than
  // closing unasked. The close is refused, not an error: the window manager may ask at any time.
  if (!FClosing || !FClosing->QueryClose()) {
    event->ignore();
    return;
  }
  FFollowers.Tell(&TMainFormEvents::CloseAccepted);
  QMainWindow::closeEvent(event);
}

IMainFormDocuments& TMainForm::Documents() {
  if (!FDocuments) throw std::logic_error("no documents are registered with the main window");
  return *FDocuments;
}

void TMainForm::dropEvent(QDropEvent* event) {
  std::vector<std::string> files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  Documents().DropFiles(files, 0);
  event->acceptProposedAction();
}
