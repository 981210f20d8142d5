#pragma once
// The program's hint window while it shows a hint, and its text.
#include <QApplication>
#include <QString>
#include <QWidget>

#include "core/ui/HintWindow.h"

namespace testsupport {

inline THintWindow* ShownHintWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* hint = qobject_cast<THintWindow*>(top); hint && hint->isVisible()) return hint;
  return nullptr;
}

// Empty when no hint shows.
inline QString ShownHintText() {
  const THintWindow* hint = ShownHintWindow();
  return hint ? QString::fromUtf16(hint->Text().data(), static_cast<qsizetype>(hint->Text().size())) : QString();
}

}  // namespace testsupport
