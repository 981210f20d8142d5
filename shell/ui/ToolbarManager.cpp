/*
 * Builds the rows of toolbar buttons and boxes, keeps their look in step with the commands, and
 * turns clicks and key presses into dispatcher commands. BuildToolbars discards the old rows and
 * lays out new ones from Settings, the first row of a toolbar in the area and the overflow in its
 * pop-up, then calls UpdateStates. UpdateStates calls back into BuildToolbars when the set of
 * shown toolbars has changed. FShownToolbars, FRows and AlternativeShown are shared by both paths.
 * Ready is down while states are written, so clicks are ignored, and FBuilding keeps builds from
 * nesting. Load Settings before building, and keep no control pointer across a build.
 */
#include "shell/ui/ToolbarManager.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <chrono>

#include "core/CodePages.h"
#include "core/MeasureUnits.h"
#include "core/MessageServices.h"
#include "core/FormatSlots.h"
#include "core/SettingsStorage.h"
#include "core/TextRoutines.h"
#include "core/ui/AdvComboBox.h"
#include "core/ui/WideControls.h"
#include "editing/EditDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/toolbars/ToolbarBoxes.h"
#include "shell/toolbars/ToolbarImageIndex.h"
#include "shell/toolbars/ToolbarStates.h"
#include "shell/ui/AdditionalCommandsForm.h"
#include "shell/ui/ColorPal.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

constexpr int kCtrlKey = 17;
// Commands whose button shows its new state at once when clicked: alignments and line spacings.
constexpr int32_t kPressAtOnce[] = {9080, 9082, 9081, 9083, 9180, 9200, 9220};
// The commands that open a box: the box each opens.
constexpr std::pair<int32_t, int32_t> kBoxOpeners[] = {{6160, 206100}, {9060, 209050}, {12060, 212100}, {12080, 212200}};

// The chevron of the more-commands button.
QIcon MoreCommandsIcon(bool large) {
  const int size = large ? 24 : 12;
  QIcon icon;
  for (int ratio : {1, 2}) {
    // At ratio 2 a large icon is 48 by 64 real pixels, but the device pixel ratio set below lets
    // the drawing go on in logical units of 24 by 32.
    QPixmap pixmap(size * ratio, 16 * (large ? 2 : 1) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x34, 0x49, 0x5e), large ? 2 : 1.2));
    const double scale = large ? 2 : 1;
    // Two strokes per chevron meet at a tip 3 units to the right, so the small icon has tips at x
    // 5 and 9, at height 8.
    for (double x : {2.0, 6.0}) {
      painter.drawLine(QPointF(x * scale, 5 * scale), QPointF((x + 3) * scale, 8 * scale));
      painter.drawLine(QPointF((x + 3) * scale, 8 * scale), QPointF(x * scale, 11 * scale));
    }
    // Painting must end before the pixmap is handed to the icon, since a pixmap should not be
    // copied while a painter is active on it.
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

uint32_t toolbarhost::TickCount() {
  using namespace std::chrono;
  // The cast drops the high bits, so the count wraps after about 49.7 days; compare two counts by
  // unsigned subtraction, not by which is larger.
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint32_t toolbarhost::DoubleClickTime() { return static_cast<uint32_t>(QApplication::doubleClickInterval()); }

TToolbarManager::TToolbarManager(TCommandDispatcher& dispatcher, QWidget& toolbarArea, IToolbarHost& host)
    : FDispatcher(dispatcher), FArea(toolbarArea), FHost(host) {
  // The area must outlive the manager, because the destructor takes this filter off it again.
  FArea.installEventFilter(this);
}

// Rows are held by QPointer, so one that Qt has already destroyed along with its parent reads as
// null and is not deleted twice. Retired rows have no parent left, so those whose deferred
// deletion has not yet run are freed here.
TToolbarManager::~TToolbarManager() {
  FArea.removeEventFilter(this);
  for (auto& rows : FRows)
    for (QPointer<TToolbarRowWidget>& row : rows) delete row.data();
  for (QPointer<TToolbarRowWidget>& row : FRetiredRows) delete row.data();
  for (TAdditionalCommandsForm* popup : FPopups) delete popup;
  for (QMenu* menu : {FGeneralMenu, FFormatPaletteMenu, FColumnsMenu, FLanguageMenu, FUnderlineMenu}) delete menu;
  delete FPaletteForm;
}

// Falls back to the defaults both when there is no storage and when loading fails. It builds
// nothing, so toolbars already on screen keep their old layout until the next BuildToolbars.
void TToolbarManager::LoadSettings(TSettingsStorage* storage) {
  if (!storage) {
    Settings.SetDefaults();
    return;
  }
  // The prefix is changed only for the load and put back after it, as the caller's storage object
  // may be in use for other keys.
  const AnsiString keptPrefix = storage->KeyPrefix;
  storage->KeyPrefix = kToolbarSettingsKeyPath;
  if (!Settings.Load(*storage)) Settings.SetDefaults();
  storage->KeyPrefix = keptPrefix;
}

// The comparison is exact and case-sensitive, and an unknown name gives false, just like an option
// that is off. The name must not be null, because a std::string is built from it.
bool TToolbarManager::Option(const char* name) const {
  const std::string option = name;
  if (option == "LargeButtons") return Settings.LargeButtons;
  if (option == "DropDownMenus") return Settings.DropDownMenus;
  if (option == "ComboBoxHints") return Settings.ComboBoxHints;
  if (option == "ShowHotKeys") return Settings.ShowHotKeys;
  if (option == "DblCtrl") return Settings.DblCtrl;
  return false;
}

// Each command registered here needs a branch in ExecuteCommand, which otherwise ignores it
// without a word. A single command is passed as both ends of its range.
void TToolbarManager::RegisterCommands(TCommandDispatcher& dispatcher) {
  dispatcher.RegisterExecutor(kSwitchToolbarsCommand, kSwitchToolbarsCommand, this);
  for (const auto& [opener, box] : kBoxOpeners) dispatcher.RegisterExecutor(opener, opener, this);
  dispatcher.RegisterExecutor(6040, 6042, this);
  for (int32_t option : {6250, 6270, 6280}) dispatcher.RegisterExecutor(option, option, this);
}

void TToolbarManager::ExecuteCommand(int32_t command) {
  if (command == kSwitchToolbarsCommand) {
    SwitchToolbars();
    return;
  }
  bool* toggled = nullptr;
  // The command's offset is the toolbar's index: 6041 - 6040 = 1 toggles Toolbars[1].Visible.
  if (command >= 6040 && command <= 6042) toggled = &Settings.Toolbars[command - 6040].Visible;
  if (command == 6250) toggled = &Settings.LargeButtons;
  if (command == 6270) toggled = &Settings.DropDownMenus;
  if (command == 6280) toggled = &Settings.ComboBoxHints;
  if (toggled) {
    *toggled = !*toggled;
    // Visibility, button size, drop-downs and box hints all take effect only through a rebuild,
    // since existing controls are not adjusted in place.
    BuildToolbars();
    return;
  }
  for (const auto& [opener, box] : kBoxOpeners)
    if (opener == command) OpenCommandControl(box);
}

// The images are created on first use and the same object is kept afterwards, so references to it,
// such as the one captured in BuildToolbars, stay valid across rebuilds.
TToolbarButtonImages& TToolbarManager::GetButtonImages() {
  if (!FImages) {
    FImages = std::make_unique<TToolbarButtonImages>();
    FImages->Load(Settings);
  }
  return *FImages;
}

// ---------------------------------------------------------------------------- building

bool TToolbarManager::IsToolbarShown(int toolbar) {
  ICommandStateSource& state = CommandManager().StateSource();
  TToolbarShowState show;
  // Bit 2 of FullScreenGui keeps the toolbars in full screen: a value of 3 leaves them shown, a
  // value of 1 lets full screen hide them.
  show.FullScreenHidesToolbars = state.FullScreen() && (FDispatcher.Environment().FullScreenGui() & 2) == 0;
  if (TDoc* doc = state.ActiveDoc()) {
    show.HasDocument = true;
    show.InPrintPreview = state.InPrintPreview(*doc);
    show.InHeaderFooter = state.EditingHeaderFooter(*doc);
  }
  // The leading :: is needed to reach the free function, because this member has the same name and
  // would hide it.
  return ::IsToolbarShown(Settings, toolbar, AlternativeShown, show);
}

int TToolbarManager::ButtonHeight() const { return ScaleToScreenDpi(Settings.LargeButtons ? 44 : 22); }

// The 4 extra pixels are not scaled; MakeControl splits them evenly, which puts each button 2
// pixels below the top of its row.
int TToolbarManager::RowHeight() const { return ButtonHeight() + 4; }

// Only the first row of a toolbar counts, as the others live in its pop-up. isVisibleTo asks
// whether the row would show along with the area, so the sum is also right while the area itself
// is hidden.
int TToolbarManager::ToolbarsHeight() const {
  int height = 0;
  for (const auto& rows : FRows)
    if (!rows.empty() && rows.front() && rows.front()->isVisibleTo(&FArea)) height += rows.front()->height();
  return height;
}

// Out-of-range indexes give null, and so does a row that has been destroyed meanwhile, so callers
// must check the result.
TToolbarRowWidget* TToolbarManager::Row(int toolbar, int index) const {
  if (toolbar < 0 || toolbar >= kToolbarCount || index < 0 || index >= RowCount(toolbar)) return nullptr;
  return FRows[toolbar][index];
}

void TToolbarManager::FreeRows(int toolbar) {
  // Later, not at once: a row may be freed from the click of one of its own buttons.
  std::erase_if(FRetiredRows, [](const QPointer<TToolbarRowWidget>& row) { return row.isNull(); });
  for (QPointer<TToolbarRowWidget>& row : FRows[toolbar])
    if (row) {
      // Hiding and detaching takes the row out of its area or pop-up at once, although it is
      // deleted only when the event loop gets to it. With no parent left to free it, the row is
      // remembered in FRetiredRows for the destructor.
      row->hide();
      row->setParent(nullptr);
      row->deleteLater();
      FRetiredRows.push_back(row);
    }
  FRows[toolbar].clear();
}

// The pop-up is created the first time a toolbar overflows and then reused; rebuilds only hide it
// and replace its rows.
TAdditionalCommandsForm& TToolbarManager::PopupOf(int toolbar) {
  if (!FPopups[toolbar]) {
    auto* popup = new TAdditionalCommandsForm(toolbar, ToolbarText(CommandManager().GetCommandHint(6220, false, false, false)),
                                              FArea.window());
    popup->PopupOpening = [this] { return PopupOpening; };
    // While the pop-up holds the keyboard the hot keys still work (and the command closes it).
    THotKeyFilter::SetRoutesHotKeys(*popup, true);
    connect(&popup->CustomizeButton(), &QToolButton::clicked, this, [this, popup] {
      popup->hide();
      // The index is set before the command runs, so whatever 6220 opens can tell which toolbar
      // the request came from.
      CustomizeToolbarIndex = popup->Toolbar();
      FDispatcher.ExecuteCommand(6220);
    });
    FPopups[toolbar] = popup;
  }
  return *FPopups[toolbar];
}

// A window that is maximized but not yet exposed may still report its earlier size, and filling
// rows to that would wrap them too early. The width is then worked out in advance; in the other
// cases the area's current width is used.
int ShownAreaWidth(const QWidget& area) {
  const QWidget* window = area.window();
  const QWindow* handle = window->windowHandle();
  const QScreen* screen = window->screen();
  if (!handle || !screen || !window->isVisible() || handle->isExposed() ||
      (handle->windowStates() & Qt::WindowFullScreen) || !(handle->windowStates() & Qt::WindowMaximized))
    return area.width();
  const QSize work = screen->availableGeometry().size().shrunkBy(handle->frameMargins());
  if (window->size() == work || work.width() <= 0) return area.width();
  // The area gains as much as the window will: an area of 990 in a window of 1000, with 1920
  // available inside the frame, gives 990 + 1920 - 1000 = 1910.
  return std::max(0, area.width() + work.width() - window->width());
}

void TToolbarManager::BuildToolbars() {
  // A call that arrives while a build is running is dropped, because the rows and FShownToolbars
  // are only half filled at that point.
  if (FBuilding) return;
  if (!FArea.isVisible()) {
    // Before the main window shows, its width is not yet its own (the layout passes through
    // several), so the rows are filled once, when it shows; the height they will take is kept.
    FShownToolbars.clear();
    for (int toolbar = 0; toolbar < kToolbarCount; ++toolbar) {
      FreeRows(toolbar);
      if (FPopups[toolbar]) FPopups[toolbar]->hide();
      if (IsToolbarShown(toolbar)) FShownToolbars.insert(toolbar);
    }
    // One main row per shown toolbar is reserved: two toolbars with a row height of 26 take 52
    // pixels.
    FArea.setFixedHeight(static_cast<int>(FShownToolbars.size()) * RowHeight());
    FBuildWhenShown = true;
    return;
  }
  FBuildWhenShown = false;
  FBuilding = true;
  FShownToolbars.clear();
  TToolbarButtonImages& images = GetButtonImages();
  // The images are loaded again for each build, since Settings may have changed since the last
  // one.
  images.Load(Settings);
  TToolbarRowEnvironment environment;
  environment.LargeButtons = Settings.LargeButtons;
  environment.DropDownMenus = Settings.DropDownMenus;
  environment.ScaleToScreen = [](int32_t pixels) { return ScaleToScreenDpi(pixels); };
  // FFill is a member and lives on after this call, so the captured reference relies on FImages
  // not being replaced.
  environment.ImageIndexOf = [&images](int32_t command) { return images.ImageIndexOf(command); };
  environment.HasHintText = [](int32_t command) {
    return !CommandManager().GetCommandHint(command, false, true, false).empty();
  };
  environment.FirstPlaceholderImage = images.ImageIndexOf(kFirstPlaceholderImageId);
  environment.BoxWidth = [](int32_t command, int32_t width) { return ToolbarBoxWidth(command, width); };
  FFill = std::make_unique<TToolbarRowFill>(environment);
  FFill->ResetPlaceholders();

  const int areaWidth = ShownAreaWidth(FArea);
  // The fill gets 6 pixels less than the area, never below zero, while the main row widget itself
  // spans the full area width.
  const int mainWidth = std::max(areaWidth - 6, 0);
  const int popupWidth = ScaleToScreenDpi(150);
  const int historyToolbar = HistoryToolbar(Settings);
  int top = 0;
  for (int toolbar = 0; toolbar < kToolbarCount; ++toolbar) {
    FreeRows(toolbar);
    if (FPopups[toolbar]) FPopups[toolbar]->hide();
    if (!IsToolbarShown(toolbar)) continue;
    FShownToolbars.insert(toolbar);
    std::vector<int32_t> commands = Settings.Toolbars[toolbar].ActiveCommands(AlternativeShown);
    // History buttons join the toolbar once going back or forward is possible. HistoryButtonsShown
    // then keeps them there on later builds even if both commands are disabled again, so the
    // layout does not jump.
    if (toolbar == historyToolbar &&
        (HistoryButtonsShown || FDispatcher.IsCommandEnabled(kBackCommand) || FDispatcher.IsCommandEnabled(kForwardCommand))) {
      commands = WithHistoryButtons(commands);
      HistoryButtonsShown = true;
    }
    const std::vector<TToolbarRow> rows = FFill->FillToolbar(commands, mainWidth, popupWidth);
    for (size_t k = 0; k < rows.size(); ++k) {
      // The first row belongs to the area, the others to the pop-up, which is therefore not
      // created for a toolbar that fits in one row.
      QWidget& parent = k == 0 ? FArea : static_cast<QWidget&>(PopupOf(toolbar));
      TToolbarRowWidget* row = MakeRow(toolbar, rows[k], k == 0 ? mainWidth : popupWidth, parent);
      if (k == 0) {
        row->setProperty("MainRow", true);
        row->setGeometry(0, top, areaWidth, RowHeight());
        top += RowHeight();
      } else {
        // Pop-up rows stack from a 2 pixel margin: with a row height of 26, row 1 starts at 2 and
        // row 2 at 28.
        row->setGeometry(2, 2 + static_cast<int>(k - 1) * RowHeight(), popupWidth + 2, RowHeight());
      }
      // Qt does not show a child added to a parent that is already visible, so each new row has to
      // be shown explicitly.
      row->show();
      FRows[toolbar].emplace_back(row);
    }
    if (rows.size() > 1) PopupOf(toolbar).Arrange(popupWidth, RowHeight(), static_cast<int>(rows.size()) - 1);
  }
  FArea.setFixedHeight(top);
  // This is the width the fill really used, which for a window still being maximized differs from
  // FArea.width().
  FBuiltWidth = areaWidth;
  // The flag is cleared before UpdateStates so that its check for changed toolbars runs.
  // FShownToolbars was just filled by the same test, so normally this does not start another
  // build.
  FBuilding = false;
  UpdateStates();
}

TToolbarRowWidget* TToolbarManager::MakeRow(int toolbar, const TToolbarRow& row, int width, QWidget& parent) {
  auto* widget = new TToolbarRowWidget(toolbar, &parent);
  widget->resize(width, RowHeight());
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint& point) {
    // popup() returns at once, so the menu stays open after this handler ends; without a menu from
    // the host a right click does nothing.
    if (QMenu* menu = FHost.ContextMenu()) menu->popup(widget->mapToGlobal(point));
  });
  for (const TToolbarControl& control : row.Controls) MakeControl(*widget, control);
  return widget;
}

// Each control is a direct child of the row and carries its command as a tag. FindControl,
// UpdateToolbarStates and OpenCommandControl all depend on this, so a control nested deeper or
// left without a tag would not be found.
QWidget* TToolbarManager::MakeControl(TToolbarRowWidget& row, const TToolbarControl& control) {
  const bool large = Settings.LargeButtons;
  const int buttonTop = (RowHeight() - ButtonHeight()) / 2;
  const int iconSize = large ? 32 : 16;
  TToolbarButtonImages& images = GetButtonImages();
  switch (control.Kind) {
    case TToolbarControlKind::Separator: {
      auto* separator = new QFrame(&row);
      separator->setProperty("Tag", kToolbarSeparator);
      separator->setFrameStyle(QFrame::VLine | QFrame::Sunken);
      // The 2 pixel line is centred in its slot: with a width of 8 it covers pixels 3 and 4 from
      // the left.
      separator->setGeometry(control.Left + control.Width / 2 - 1, buttonTop + 2, 2, ButtonHeight() - 4);
      return separator;
    }
    case TToolbarControlKind::Box: return MakeBox(row, control);
    case TToolbarControlKind::SwitchButton:
    case TToolbarControlKind::MoreCommands: {
      auto* panel = new TToolbarEndPanel(control.Command, &row);
      panel->setGeometry(control.Left, buttonTop, control.Width, ButtonHeight());
      QToolButton& button = *panel->Button;
      button.setToolTip(HintOf(control.Command));
      if (control.Kind == TToolbarControlKind::MoreCommands) {
        button.setFixedSize(ScaleToScreenDpi(large ? 24 : 12), ButtonHeight());
        button.setIcon(MoreCommandsIcon(large));
        button.setIconSize(QSize(large ? 24 : 12, iconSize));
        const int toolbar = row.Toolbar();
        connect(&button, &QToolButton::clicked, this, [this, toolbar, &button] { ShowAdditionalCommands(toolbar, button); });
      } else {
        button.setFixedSize(ScaleToScreenDpi(large ? 46 : 23), ButtonHeight());
        button.setIcon(images.Icon(control.ImageIndex, large));
        button.setIconSize(QSize(iconSize, iconSize));
        connect(&button, &QToolButton::clicked, this, [this] {
          // Clicks are ignored while UpdateStates is writing states, as in ButtonClick.
          if (Ready) FDispatcher.ExecuteCommand(kSwitchToolbarsCommand);
        });
      }
      return panel;
    }
    case TToolbarControlKind::Button: break;
  }
  auto* button = new TToolbarButton(control.Command, &row);
  button->setGeometry(control.Left, buttonTop, control.Width, ButtonHeight());
  button->setIcon(images.Icon(control.ImageIndex, large));
  button->setIconSize(QSize(iconSize, iconSize));
  button->setToolTip(HintOf(control.Command));
  button->OnPaintOver = [this](TToolbarButton& painted, QPainter& painter) { PaintButton(painted, painter); };
  connect(button, &QToolButton::clicked, this, [this, button] { ButtonClick(*button); });
  // 12150 is let in even when the layout gave it no drop-down, because its click must be rerouted
  // below.
  if (control.DropDown || control.Command == 12150) {
    const int32_t command = control.Command;
    if (command == 704 || command == 705 || command == 12150) {
      button->OnArrowPressed = [this](TToolbarButton& pressed) { OpenColorPalette(pressed); };
      if (command == 12150) {
        // The whole button opens the palette.
        disconnect(button, &QToolButton::clicked, this, nullptr);
        connect(button, &QToolButton::clicked, this, [this, button] { OpenColorPalette(*button); });
      }
    } else if (QMenu* menu = MenuOf(command)) {
      // setMenu does not take ownership, so the menu survives the button when rows are rebuilt and
      // is left to the manager to delete.
      button->setMenu(menu);
      button->setPopupMode(QToolButton::MenuButtonPopup);
      // The button is noted before its menu opens, so code serving the menu can tell which button
      // it was opened from.
      button->OnMenuArrowPressed = [this](TToolbarButton& pressed) { FMenuOpener = &pressed; };
    }
  }
  return button;
}

QString TToolbarManager::HintOf(int32_t command) const {
  return ToolbarHint(CommandManager().GetCommandHint(command, Settings.ShowHotKeys, false, false));
}

void TToolbarManager::ShowAdditionalCommands(int toolbar, QToolButton& moreButton) {
  if (!FPopups[toolbar]) return;
  // The flag is up only while the pop-up is being shown, so that a CloseCommandPopups call set off
  // by the opening itself does not close it again.
  PopupOpening = true;
  FPopups[toolbar]->ShowBelow(moreButton);
  PopupOpening = false;
}

// Searches main rows and pop-up rows alike and returns the first match, or null when no shown
// toolbar holds the command. The pointer is good only until the next build retires the row.
QWidget* TToolbarManager::FindControl(int32_t command) const {
  for (int toolbar : FShownToolbars)
    for (const QPointer<TToolbarRowWidget>& row : FRows[toolbar]) {
      if (!row) continue;
      for (QObject* child : row->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && TToolbarRowWidget::TagOf(control) == command) return control;
      }
    }
  return nullptr;
}

// ---------------------------------------------------------------------------- states

void TToolbarManager::UpdateStates() {
  // Print preview, header-and-footer editing or the active document changed which toolbars show.
  if (!FBuilding)
    for (int toolbar = 0; toolbar < kToolbarCount; ++toolbar)
      if (IsToolbarShown(toolbar) != (FShownToolbars.count(toolbar) != 0)) {
        // A build that fills rows ends in its own UpdateStates, so there is nothing left to do
        // here. The recursion stops because the build has brought FShownToolbars up to date.
        BuildToolbars();
        return;
      }
  // Clicks that arrive while pressed looks and boxes are being set must not execute commands;
  // ButtonClick checks this flag.
  Ready = false;
  for (int toolbar : FShownToolbars) UpdateToolbarStates(toolbar);
  // Cleared only after all shown toolbars are refreshed, so that every one of them could still see
  // the change.
  FHost.ClearStyleListChanged();
  Ready = true;
}

void TToolbarManager::UpdateToolbarStates(int toolbar) {
  TCommandManager& commands = CommandManager();
  for (const QPointer<TToolbarRowWidget>& row : FRows[toolbar]) {
    if (!row) continue;
    for (QObject* child : row->children()) {
      auto* control = qobject_cast<QWidget*>(child);
      if (!control) continue;
      const int32_t tag = TToolbarRowWidget::TagOf(control);
      // Separators and the two end buttons have no command state to follow and would otherwise be
      // disabled as unknown commands.
      if (tag <= 0 || tag == kSwitchToolbarsCommand || tag == kToolbarSeparator || tag == kMoreCommandsButton) continue;
      // While customizing, all the controls stay enabled whatever the dispatcher says, so that
      // they can be worked with.
      const bool enabled = Customizing || FDispatcher.IsCommandEnabled(tag);
      if (auto* button = qobject_cast<TToolbarButton*>(control)) {
        // A button whose menu is open keeps its present look until the menu closes.
        if (!(button->menu() && button->menu()->isVisible())) {
          const TToolbarButtonLook look = ToolbarButtonLook(commands.GetCommandState(tag), enabled, Customizing);
          button->SetPressed(look.Pressed);
          button->SetMixed(look.Mixed);
        }
        if (tag == 702) {
          // The name of the palette format the brush holds follows the hint.
          const AnsiString name = FHost.MatchingPaletteFormat();
          AnsiString hint = CommandManager().GetCommandHint(702, Settings.ShowHotKeys, false, false);
          if (!name.empty()) hint += "\r(" + name + ")";
          // The tooltip is compared first because this runs on every state update, and setting an
          // unchanged one would still send a change event.
          if (button->toolTip() != ToolbarHint(hint)) button->setToolTip(ToolbarHint(hint));
        }
        if (tag == 3840 || tag == 3860) {
          const AnsiString caption = FHost.MenuCaption(tag);
          // An empty caption leaves the tooltip set when the button was made.
          if (!caption.empty()) {
            const QString hint = ToolbarHint(CaptionToHint(caption));
            if (button->toolTip() != hint) button->setToolTip(hint);
          }
        }
      } else if (auto* panel = qobject_cast<TToolbarBoxPanel*>(control)) {
        RefreshBox(*panel);
      }
      if (control->isEnabled() != enabled) {
        control->setEnabled(enabled);
      }
    }
  }
}

// Only schedules repainting and reads no command states. That is enough for the colour bars and
// brush frames, since PaintButton fetches their colours each time it paints.
void TToolbarManager::RefreshToolbars() {
  for (int toolbar : FShownToolbars)
    for (const QPointer<TToolbarRowWidget>& row : FRows[toolbar])
      if (row) row->update();
}

void TToolbarManager::CloseCommandPopups() {
  if (PopupOpening) return;
  for (TAdditionalCommandsForm* popup : FPopups)
    if (popup && popup->isVisible()) popup->ClosePopup();
}

void TToolbarManager::DrawColorBar(QPainter& painter, const QRect& rect, int32_t command) {
  if (command != 704 && command != 705) return;
  ICommandStateSource& state = CommandManager().StateSource();
  int32_t brushChar[kCharFormatSlotCount], brushPar[kParaFormatSlotCount];
  uint32_t color = command == 704 ? LastHighlightColor() : LastFontColor();
  // In mouse mode 2 the colour held by the format brush replaces the last used one, from slot 16
  // for 704 and slot 15 for 705. If the brush cannot be read, the last used colour stays.
  if (state.MouseMode() == 2 && state.ReadFormatBrush(command, brushChar, brushPar))
    color = static_cast<uint32_t>(brushChar[command == 704 ? 16 : 15]);
  // QRect's right and bottom are inclusive, so 1 is added to get exclusive edges: a rect 22 wide
  // from 0 has right() 21 and is passed as 22. The fill below subtracts them to get the width
  // back.
  const TColorBar bar = ToolbarColorBar(command, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, color,
                                        SchemePageColor(), SchemeTextColor());
  if (bar.Shown)
    painter.fillRect(QRect(bar.Rect.Left, bar.Rect.Top, bar.Rect.Right - bar.Rect.Left, bar.Rect.Bottom - bar.Rect.Top),
                     QColor(bar.Color & 0xFF, (bar.Color >> 8) & 0xFF, (bar.Color >> 16) & 0xFF));
}

void TToolbarManager::PaintButton(TToolbarButton& button, QPainter& painter) {
  QRect rect(0, 0, button.width() - button.ArrowWidth(), button.height());
  // The bar moves 1 pixel to the right with the pressed look; the arrow part was already left out
  // of the rectangle.
  if (button.Pressed() || button.isDown()) rect.translate(1, 0);
  ICommandStateSource& state = CommandManager().StateSource();
  const bool brushMode = state.MouseMode() == 2;
  const int32_t command = button.Tag();
  DrawColorBar(painter, rect, command);
  if (brushMode && IsBrushCommand(command)) {
    int32_t brushChar[kCharFormatSlotCount], brushPar[kParaFormatSlotCount];
    // The result of ReadFormatBrush is not checked here, so the slots are first marked undefined;
    // otherwise a failed or partial read would leave random values to choose the frame colour
    // from.
    FillUndefined(brushChar, kCharFormatSlotCount);
    FillUndefined(brushPar, kParaFormatSlotCount);
    state.ReadFormatBrush(command, brushChar, brushPar);
    const int32_t brushColor = command == 704 ? brushChar[16] : brushChar[15];
    const uint32_t frame = BrushFrameColor(command, button.Pressed(), button.Mixed(), brushColor, brushChar[6]);
    // The colour keeps red in its low byte: 0xFF8000 gives red 0, green 128, blue 255.
    painter.setPen(QColor(frame & 0xFF, (frame >> 8) & 0xFF, (frame >> 16) & 0xFF));
    // A one pixel pen paints one pixel beyond the rectangle's size, hence the -1. The second frame
    // lies just inside the first, making a border 2 pixels thick around the whole button, arrow
    // included.
    painter.drawRect(button.rect().adjusted(0, 0, -1, -1));
    painter.drawRect(button.rect().adjusted(1, 1, -2, -2));
  }
}

// ---------------------------------------------------------------------------- clicks and keys

void TToolbarManager::ButtonClick(TToolbarButton& button) {
  if (!Ready) return;
  // The command is read before anything runs, because executing it may rebuild the toolbars and
  // retire this very button.
  const int32_t command = button.Tag();
  if (!button.Pressed() && std::find(std::begin(kPressAtOnce), std::end(kPressAtOnce), command) != std::end(kPressAtOnce)) {
    Ready = false;
    button.SetPressed(true);
    // repaint() draws immediately, whereas update() would wait for the event loop and show the
    // press only after the command had finished.
    button.repaint();
    Ready = true;
  }
  // Focus returns to the document before the command runs, so a command that depends on the focus
  // does not find it in a toolbar box.
  FHost.FocusDocument();
  FDispatcher.ExecuteCommand(command);
}

void TToolbarManager::SwitchToolbars() {
  // Must be flipped before the build, which picks both the toolbars to show and their commands by
  // this flag.
  AlternativeShown = !AlternativeShown;
  // Drops a half-finished double Ctrl, so that a key press from before the switch cannot count
  // towards the next one.
  FDoubleCtrl.Reset();
  MessageShell().PlayEventSound(kSwitchToolbarsSound);
  BuildToolbars();
  FHost.UpdateCommandStates();
}

void TToolbarManager::KeyDown(int virtualKey, uint8_t shiftState) {
  ICommandStateSource& state = CommandManager().StateSource();
  // Ctrl held while the mouse selects or drags in the document is part of that, not a switch.
  TDoc* doc = state.ActiveDoc();
  // Key presses are still passed on when ignored, so that FDoubleCtrl can take account of them;
  // full screen counts only when it hides the toolbars.
  const bool ignored = (state.FullScreen() && (FDispatcher.Environment().FullScreenGui() & 2) == 0) ||
                       (doc && IsTrackingMouse(*doc));
  FDoubleCtrl.KeyDown(virtualKey, shiftState, Settings.DblCtrl, ignored);
}

void TToolbarManager::KeyUp(int virtualKey, uint8_t shiftState) {
  // The switch goes through the dispatcher, like a click on the switch button, and comes back by
  // way of ExecuteCommand to SwitchToolbars.
  if (FDoubleCtrl.KeyUp(virtualKey, shiftState, FHost.TickCount(), FHost.DoubleClickTime()))
    FDispatcher.ExecuteCommand(kSwitchToolbarsCommand);
}

// Opens the box or menu of a command wherever it sits and returns whether it did. The first pass
// tries the set of commands now showing, the second the other set. Once a toolbar is found the
// search ends there, even if it turns out to hold nothing that can be opened.
bool TToolbarManager::OpenCommandControl(int32_t command) {
  std::array<bool, kToolbarCount> shown{};
  for (int toolbar = 0; toolbar < kToolbarCount; ++toolbar) shown[toolbar] = FShownToolbars.count(toolbar) != 0;
  for (int pass = 0; pass < 2; ++pass) {
    const int toolbar = ToolbarHoldingCommand(Settings, shown, AlternativeShown, pass == 1, command);
    if (toolbar < 0) continue;
    // The switch rebuilds the rows, so it must come before FRows is read. It stays in effect even
    // if the search then returns false.
    if (pass == 1) SwitchToolbars();
    for (size_t k = 0; k < FRows[toolbar].size(); ++k) {
      TToolbarRowWidget* row = FRows[toolbar][k];
      if (!row) continue;
      for (QObject* child : row->children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || TToolbarRowWidget::TagOf(control) != command) continue;
        auto* panel = qobject_cast<TToolbarBoxPanel*>(control);
        auto* button = qobject_cast<TToolbarButton*>(control);
        // A plain button without a menu has nothing to open, so the search goes on past it.
        if (!panel && !(button && button->menu())) continue;
        if (k > 0) {
          // In the pop-up: open it first, as its more-commands button does.
          for (QObject* onMain : FRows[toolbar].front()->children())
            if (auto* end = qobject_cast<TToolbarEndPanel*>(onMain); end && end->Tag() == kMoreCommandsButton)
              ShowAdditionalCommands(toolbar, *end->Button);
        }
        if (panel) {
          panel->Box->setFocus();
          panel->Box->showPopup();
        } else {
          // showMenu() is called directly here, without a press on the arrow, so the opener has to
          // be noted by hand.
          FMenuOpener = button;
          button->showMenu();
        }
        return true;
      }
    }
    return false;
  }
  return false;
}
