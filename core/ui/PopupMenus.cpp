#include "core/ui/PopupMenus.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "core/FormRules.h"
#include "core/ui/Forms.h"

namespace {

QPointer<QWidget> gLastPopupComponent;
QPointer<TPopupMenu> gCommandPopup;

// The work area of the screen that holds the main window, in desktop coordinates.
TScreenRect ActiveWorkArea() {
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
  DoPopup();
  const QSize size = sizeHint();
  int32_t componentTop = 0;
  const bool hasComponent = PopupComponent != nullptr;
  if (hasComponent) componentTop = PopupComponent->mapToGlobal(QPoint(0, 0)).y();
  const TWindowOrigin origin = PopupMenuOrigin(ActiveScreenRect(), ActiveWorkArea(), x, y, size.width(),
                                               size.height(), hasComponent ? &componentTop : nullptr);
  popup(QPoint(origin.Left, origin.Top));
}

QWidget* LastPopupComponent() { return gLastPopupComponent; }

void AddMenuItemCopy(QMenu& dest, const QAction& source) {
  QAction* copy = nullptr;
  if (source.isSeparator()) {
    copy = dest.addSeparator();
  } else if (const QMenu* sub = source.menu()) {
    QMenu* submenu = dest.addMenu(source.text());
    CopyMenuSubItems(*submenu, *sub);
    copy = submenu->menuAction();
  } else {
    copy = dest.addAction(source.text());
    QPointer<QAction> original(const_cast<QAction*>(&source));
    QObject::connect(copy, &QAction::triggered, copy, [original] {
      if (original && original->isEnabled()) original->trigger();
    });
  }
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
  menu.DoPopup();
  CopyMenuSubItems(combined, menu);
}

TPopupMenu* ShowCommandPopup(int x, int y, const std::vector<TPopupMenu*>& menus,
                             const std::function<void(QMenu&)>& updateStates) {
  delete gCommandPopup;
  gCommandPopup = new TPopupMenu(MainFormWidget());
  // Freed once it closed, after its item's handler ran.
  QObject::connect(gCommandPopup, &QMenu::aboutToHide, gCommandPopup, &QObject::deleteLater);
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
