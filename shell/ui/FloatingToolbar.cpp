/*
 * Builds the small tool windows that float over the main window and manages one of each kind. A
 * bar measures and creates its buttons once, in its constructor, and each click goes to the
 * command dispatcher under the button's command number. The managing class creates bars on first
 * use through Bar, places and shows them, and hands focus and wheel events on through callbacks.
 * Refresh brings the buttons' pressed and enabled states up to date and shows or hides the
 * side-by-side bar.
 */
#include "shell/ui/FloatingToolbar.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QToolButton>
#include <QWheelEvent>

#include "shell/CommandManager.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarControls.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

constexpr int kSeparatorWidth = 8;

// Both kinds of button are identified by this property; a button without it would give 0.
int32_t TagOf(const QAbstractButton& button) { return button.property("Tag").toInt(); }

// QRect's right and bottom lie inside the rectangle, while TRect ends one past them: a screen 1920
// wide has right() 1919 and becomes 1920.
TRect FromQRect(const QRect& rect) { return {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}; }

// The caption of a text button as it shows: the menu caption without its access key, "&" shown
// as itself.
QString TextButtonCaption(int32_t command) {
  return PlainCaption(ToolbarText(FloatingButtonCaption(command, CommandManager().GetMenuCaption(command, false))));
}

}  // namespace

TFloatingToolbar::TFloatingToolbar(int kind, TCommandDispatcher& dispatcher, const TToolbarButtonImages& images,
                                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowDoesNotAcceptFocus), FDispatcher(dispatcher), FKind(kind) {
  // A tool window of the main window stays above it, as the bar should, but not above the
  // dialogs opened after it, which a window kept on top of all others would hide.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("FloatingToolbar%1").arg(kind));
  // The side-by-side bar has no close button: it goes when side by side ends.
  if (kind == ftkSideBySide)
    setWindowFlags(windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(ToolbarText(FloatingToolbarLayout(kind).Caption));
  // The text widths are measured with the parent's font, or the bar's own if there is no parent.
  const QFontMetrics metrics(parent ? parent->font() : font());
  // The first callback tells whether a command has a picture, the second how wide its caption is.
  // A doubled "&" shows as one on the button, so it is measured as one.
  FMeasure = MeasureFloatingToolbar(
      kind, [&images](int32_t command) { return images.ImageIndexOf(command) > 0; },
      [&metrics](int32_t command) { return metrics.horizontalAdvance(TextButtonCaption(command).replace(QStringLiteral("&&"), QStringLiteral("&"))); });
  // A separator is narrower than a picture button: the places after it move left.
  int shift = 0, row = -1;
  for (TFloatingButtonPlace& place : FMeasure.Buttons) {
    // The shift adds up along a row and starts again at 0 on the next, so the places must come row
    // by row. A separator measured at 24 shrinks to 8 and moves the rest of its row 16 to the
    // left.
    if (place.Row != row) shift = 0, row = place.Row;
    place.Left -= shift;
    if (place.Separator) {
      shift += place.Width - kSeparatorWidth;
      place.Width = kSeparatorWidth;
    }
  }
  for (const TFloatingButtonPlace& place : FMeasure.Buttons) {
    // A separator is just a gap and gets no widget.
    if (place.Separator) continue;
    const int32_t command = place.Command;
    QToolButton* button = nullptr;
    if (place.Text) {
      button = new QToolButton(this);
      button->setText(TextButtonCaption(command));
      button->setAutoRaise(true);
      // Clicking must not take the keyboard away from the document.
      button->setFocusPolicy(Qt::NoFocus);
      // Set here by hand because a plain QToolButton does not know its command; TToolbarButton is
      // given it on construction.
      button->setProperty("Tag", command);
    } else {
      auto* picture = new TToolbarButton(command, this);
      picture->setIcon(images.Icon(images.ImageIndexOf(command), false));
      picture->setIconSize(QSize(16, 16));
      button = picture;
    }
    button->setToolTip(ToolbarHint(CommandManager().GetCommandHint(command, true, false, false)));
    // The 3 added to both coordinates is the margin around the buttons.
    button->setGeometry(3 + place.Left, 3 + place.Row * kFloatingButtonHeight, place.Width, kFloatingButtonHeight);
    connect(button, &QToolButton::clicked, this, [this, command] { MenuItemClick(command); });
    // A list for lookup only; the buttons belong to the bar as their parent and are deleted with
    // it.
    FButtons.push_back(button);
  }
  setFixedSize(FMeasure.ClientWidth, FMeasure.ClientHeight);
}

// Gives null for a command the bar does not show, so callers have to check.
QAbstractButton* TFloatingToolbar::ButtonOf(int32_t command) const {
  for (QAbstractButton* button : FButtons)
    if (TagOf(*button) == command) return button;
  return nullptr;
}

void TFloatingToolbar::UpdateButtons() {
  TCommandManager& manager = CommandManager();
  for (QAbstractButton* button : FButtons) {
    const int32_t command = TagOf(*button);
    if (auto* picture = qobject_cast<TToolbarButton*>(button)) {
      // State 0 shows as pressed and 2 as mixed; any other value clears both. Text buttons show
      // only whether they are enabled.
      const int state = manager.GetCommandState(command);
      picture->SetPressed(state == 0);
      picture->SetMixed(state == 2);
    }
    const bool enabled = FDispatcher.IsCommandEnabled(command);
    if (button->isEnabled() != enabled) button->setEnabled(enabled);
  }
}

void TFloatingToolbar::MenuItemClick(int32_t command) {
  FDispatcher.ExecuteCommand(command);
  // The picker has done its work once a kind is chosen.
  if (FKind == ftkBrowseObject) hide();
}

void TFloatingToolbar::keyPressEvent(QKeyEvent* event) {
  // The bullets bar and the picker close on any key; the bullets bar stays for Ctrl.
  if (FKind == ftkBullets && event->key() == Qt::Key_Control) return;
  if (FKind == ftkBullets || FKind == ftkBrowseObject) {
    hide();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFloatingToolbar::wheelEvent(QWheelEvent* event) {
  if (ForwardWheel) {
    ForwardWheel(*event);
    // Accepted, so that the event does not travel on to the parent and scroll a second time.
    event->accept();
    return;
  }
  QWidget::wheelEvent(event);
}

void TFloatingToolbar::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The side-by-side bar hands the focus straight back to the document; the other kinds keep it.
  if (FKind == ftkSideBySide && FocusDocument) FocusDocument();
}

// ---------------------------------------------------------------------------- TFloatingToolbars

TFloatingToolbars::TFloatingToolbars(TCommandDispatcher& dispatcher, const TToolbarButtonImages& images,
                                     QWidget& mainWindow)
    : FDispatcher(dispatcher), FImages(images), FMainWindow(mainWindow) {}

TFloatingToolbars::~TFloatingToolbars() {
  // The bars are children of the main window, which may have deleted them already. The QPointer is
  // null then, and deleting null does nothing.
  for (QPointer<TFloatingToolbar>& bar : FBars) delete bar.data();
}

// First and last number are the same, so this object handles a single command.
void TFloatingToolbars::Register(TCommandDispatcher& dispatcher) { dispatcher.RegisterExecutor(4227, 4227, this); }

void TFloatingToolbars::ExecuteCommand(int32_t command) {
  if (command != 4227) return;
  const QRect button = BrowseButtonRect ? BrowseButtonRect() : QRect();
  // Without a callback, or with an empty rectangle, there is no place to open the picker at.
  if (button.isEmpty()) return;
  ShowBrowseObjectPicker(button);
}

// Creates a bar on first use, and again if the earlier one was deleted, since its QPointer has
// become null. The kind is used directly as an index and must be below kFloatingToolbarKinds.
TFloatingToolbar& TFloatingToolbars::Bar(int kind) {
  if (!FBars[kind]) {
    // MakeBar may supply a bar of its own; if it is not set or returns null, the standard one is
    // built.
    TFloatingToolbar* bar = MakeBar ? MakeBar(kind, &FMainWindow) : nullptr;
    if (!bar) bar = new TFloatingToolbar(kind, FDispatcher, FImages, &FMainWindow);
    bar->FocusDocument = [this] {
      // The outer callback is tested at each call, so it can be set or changed after the bar was
      // made.
      if (FocusDocument) FocusDocument();
    };
    bar->ForwardWheel = [this](QWheelEvent& event) {
      if (ForwardWheel) ForwardWheel(event);
    };
    FBars[kind] = bar;
  }
  return *FBars[kind];
}

void TFloatingToolbars::Refresh(bool sideBySide) {
  if (sideBySide) {
    TFloatingToolbar& bar = Bar(ftkSideBySide);
    // Placed only when it is about to appear, so a bar the user has moved stays where it is on
    // later refreshes.
    if (!bar.isVisible()) {
      const QRect main = FMainWindow.frameGeometry();
      QScreen* screen = QGuiApplication::screenAt(main.center());
      // The centre of the main window can lie outside every screen; its own screen is used then,
      // and failing that its frame.
      if (!screen) screen = FMainWindow.screen();
      const QRect monitor = screen ? screen->availableGeometry() : main;
      const TPoint at = SideBySideBarPosition(FromQRect(main), FromQRect(monitor), bar.width(), bar.height());
      bar.move(at.X, at.Y);
      bar.show();
    }
  } else if (FBars[ftkSideBySide]) {
    FBars[ftkSideBySide]->hide();
  }
  for (int kind = 0; kind < kFloatingToolbarKinds; ++kind)
    if (FBars[kind] && (kind != ftkBullets || FBars[kind]->isVisible())) FBars[kind]->UpdateButtons();
}

void TFloatingToolbars::ShowBrowseObjectPicker(const QRect& button) {
  TFloatingToolbar& bar = Bar(ftkBrowseObject);
  // The states are set before the picker is shown, so it does not appear with old ones.
  bar.UpdateButtons();
  QScreen* screen = QGuiApplication::screenAt(button.center());
  if (!screen) screen = FMainWindow.screen();
  // With no screen known, the area starts at the button's corner, and the picker opens exactly
  // there.
  const QRect monitor = screen ? screen->availableGeometry() : QRect(button.topLeft(), QSize(1 << 15, 1 << 15));
  // The picker stands to the left of the button: at 1000 a bar 180 wide starts at 820. At 100 it
  // would start at -80 and is moved to the screen's left edge.
  const int x = std::max(monitor.left(), button.left() - bar.width());
  // The lowest allowed top keeps the whole bar on the screen: with a bottom() of 1079 and a height
  // of 60 that is 1020. The outer maximum wins if the bar is taller than the screen.
  const int y = std::max(monitor.top(), std::min(button.top(), monitor.bottom() + 1 - bar.height()));
  bar.move(x, y);
  bar.show();
  bar.raise();
}
