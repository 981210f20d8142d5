/*
 * Opens pop-up menus at a desktop point, runs their items from typed characters and joins several
 * menus into one. TPopupMenu::Popup first lets OnPopup fill the menu, then hands over to
 * PopupMenuAt, which measures and places it. When a menu hides, its control moves from
 * PopupComponent to a file-wide pointer that LastPopupComponent returns to item handlers. The
 * joined menu holds copies whose clicks are forwarded to the original actions, so those have to be
 * alive when an item is chosen.
 */
#include "core/ui/PopupMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "core/FormRules.h"
#include "core/MenuChars.h"
#include "core/ui/Forms.h"

namespace {

QPointer<QWidget> gLastPopupComponent;
QPointer<TPopupMenu> gCommandPopup;

// The work area of the screen that holds the main window, in desktop coordinates.
TScreenRect ActiveWorkArea() {
  // Falls back in steps: the main window's screen, then the primary screen, then ActiveScreenRect
  // when Qt reports no screen.
  QWidget* main = MainFormWidget();
  QScreen* screen = main ? main->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return ActiveScreenRect();
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent) {
  // Item handlers run after the menu closed: they learn from here which control it was for.
  connect(this, &QMenu::aboutToHide, this, [this] {
    // A menu opened for no control leaves the earlier value in place.
    if (PopupComponent) {
      gLastPopupComponent = PopupComponent;
      PopupComponent = nullptr;
    }
  });
}

void TPopupMenu::DoPopup() {
  if (OnPopup) OnPopup(*this);
}

void TPopupMenu::Popup(int x, int y) {
  // OnPopup may add items, so it has to run before PopupMenuAt reads the size hint; otherwise the
  // menu would be placed for its old size.
  DoPopup();
  PopupMenuAt(*this, x, y, PopupComponent);
}

void PopupMenuAt(QMenu& menu, int x, int y, QWidget* component) {
  const QSize size = menu.sizeHint();
  int32_t componentTop = 0;
  if (component) componentTop = component->mapToGlobal(QPoint(0, 0)).y();
  // A null pointer means "no control", which keeps that case apart from a control whose top is at
  // 0.
  const TWindowOrigin origin = PopupMenuOrigin(ActiveScreenRect(), ActiveWorkArea(), x, y, size.width(), size.height(),
                                               component ? &componentTop : nullptr);
  menu.popup(QPoint(origin.Left, origin.Top));
}

void TPopupMenu::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Shift is not in the mask, so a capital letter still counts as plain typing.
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!plain || text.size() != 1 || !text.at(0).isPrint() || text.at(0).isSpace()) {
    QMenu::keyPressEvent(event);
    return;
  }
  const QList<QAction*> all = actions();
  std::vector<TMenuCharItem> items;
  std::vector<QAction*> shown;
  // items and shown grow together and skip hidden actions, so an index in the result of
  // ProcessMenuChar is valid for shown but not for all.
  for (QAction* action : all) {
    if (!action->isVisible()) continue;
    // The shortcut after the tab is cut off: "Save\tCtrl+S" is matched as "Save".
    const QString caption = action->isSeparator() ? QStringLiteral("-") : action->text().section(QLatin1Char('\t'), 0, 0);
    items.push_back({WideString(reinterpret_cast<const char16_t*>(caption.utf16()), static_cast<size_t>(caption.size())),
                     action->isEnabled()});
    shown.push_back(action);
  }
  int highlighted = -1;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] == activeAction()) highlighted = static_cast<int>(i);
  const TMenuCharResult result = ProcessMenuChar(items, text.at(0).unicode(), highlighted,
                                                 [](char16_t ch) { return QChar(ch).toLower().unicode(); });
  switch (result.Action) {
    case TMenuCharAction::Execute: {
      // As if the item were highlighted and Enter pressed: Qt runs it (or opens its submenu).
      QAction* action = shown[static_cast<size_t>(result.Index)];
      setActiveAction(action);
      // The base handler acts on the highlighted action, hence setActiveAction first. Right opens
      // a submenu, Return runs a plain item.
      QKeyEvent enter(QEvent::KeyPress, action->menu() ? Qt::Key_Right : Qt::Key_Return, Qt::NoModifier);
      QMenu::keyPressEvent(&enter);
      break;
    }
    case TMenuCharAction::Select:
      setActiveAction(shown[static_cast<size_t>(result.Index)]);
      break;
    case TMenuCharAction::Close:
      close();
      break;
    case TMenuCharAction::None:
      break;
  }
  // The key counts as handled even when no item matched.
  event->accept();
}

QWidget* LastPopupComponent() { return gLastPopupComponent; }

void AddMenuItemCopy(QMenu& dest, const QAction& source) {
  QAction* copy = nullptr;
  if (source.isSeparator()) {
    copy = dest.addSeparator();
  } else if (const QMenu* sub = source.menu()) {
    QMenu* submenu = dest.addMenu(source.text());
    CopyMenuSubItems(*submenu, *sub);
    // With the submenu's own action as copy, the properties set below apply to submenus as well.
    copy = submenu->menuAction();
  } else {
    copy = dest.addAction(source.text());
    // The guarded pointer turns a click into nothing when the original was deleted while the copy
    // was still on show.
    QPointer<QAction> original(const_cast<QAction*>(&source));
    QObject::connect(copy, &QAction::triggered, copy, [original] {
      if (original && original->isEnabled()) original->trigger();
    });
  }
  copy->setIcon(source.icon());
  copy->setCheckable(source.isCheckable());
  copy->setChecked(source.isChecked());
  copy->setEnabled(source.isEnabled());
  copy->setVisible(source.isVisible());
  copy->setFont(source.font());
  copy->setData(source.data());
}

void CopyMenuSubItems(QMenu& dest, const QMenu& source) {
  for (const QAction* action : source.actions()) AddMenuItemCopy(dest, *action);
}

void AppendPopupMenuItems(QMenu& combined, TPopupMenu& menu) {
  // Without this call first, items that OnPopup creates would be missing from the copy.
  menu.DoPopup();
  CopyMenuSubItems(combined, menu);
}

TPopupMenu* ShowCommandPopup(int x, int y, const std::vector<TPopupMenu*>& menus,
                             const std::function<void(QMenu&)>& updateStates) {
  // At most one joined menu exists at a time. The guarded pointer is null once the earlier one
  // freed itself, and deleting null does nothing.
  delete gCommandPopup;
  gCommandPopup = new TPopupMenu(MainFormWidget());
  // Freed once it closed, after its item's handler ran.
  QObject::connect(gCommandPopup, &QMenu::aboutToHide, gCommandPopup, &QObject::deleteLater);
  // For {A, null, B, null} count drops from 4 to 3, giving A, a separator, B.
  size_t count = menus.size();
  while (count > 0 && !menus[count - 1]) --count;
  for (size_t i = 0; i < count; ++i) {
    if (menus[i])
      AppendPopupMenuItems(*gCommandPopup, *menus[i]);
    else
      gCommandPopup->addSeparator();
  }
  if (updateStates) updateStates(*gCommandPopup);
  gCommandPopup->DoPopup();
  gCommandPopup->popup(QPoint(x, y));
  return gCommandPopup;
}
