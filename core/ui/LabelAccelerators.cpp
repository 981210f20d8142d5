#include "core/ui/LabelAccelerators.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QShortcutEvent>
#include <QTimer>

bool TLabelAccelerators::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  auto* label = qobject_cast<QLabel*>(watched);
  if (!label || static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;
  // The label focuses its combo box first; the list drops once that is done.
  DropListOfAcceleratorBuddy(label->buddy());
  return false;
}

void DropListOfAcceleratorBuddy(QWidget* buddy) {
  // An editable combo box keeps its list up: Qt's list would take the keys typed into the box.
  auto* combo = qobject_cast<QComboBox*>(buddy);
  if (!combo || !combo->isEnabled() || combo->isEditable()) return;
  QPointer<QComboBox> guard(combo);
  QTimer::singleShot(0, combo, [guard] {
    if (guard && guard->isVisible() && guard->hasFocus()) guard->showPopup();
  });
}
