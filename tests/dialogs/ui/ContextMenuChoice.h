#pragma once
// Picks an entry of the context menu a control shows for a right click, as a person does: the
// menu is asked for at the control's centre and the entry of that text triggered once it pops up.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace dialogtest {

// The entries the menu offered (empty when no menu came up); the entry of that text chosen.
inline QStringList ChooseFromContextMenu(QWidget& control, const QString& entry) {
  QStringList offered;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    poll.stop();
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      offered << action->text();
      if (action->text() == entry) chosen = action;
    }
    if (!chosen) {
      menu->close();
      return;
    }
    menu->setActiveAction(chosen);
    QTest::keyClick(menu, Qt::Key_Return);
  });
  poll.start(10);
  if (control.contextMenuPolicy() == Qt::CustomContextMenu)
    emit control.customContextMenuRequested(control.rect().center());
  return offered;
}

}  // namespace dialogtest
