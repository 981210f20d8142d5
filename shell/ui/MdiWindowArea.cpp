#include "shell/ui/MdiWindowArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "shell/ui/DocArea.h"

TRect TMdiWindowArea::AreaRect() const {
  const QRect rect = FArea.viewport() ? FArea.viewport()->rect() : FArea.rect();
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

void TMdiWindowArea::Cascade() { FArea.cascadeSubWindows(); }

int32_t TMdiWindowArea::WindowState(const TDoc& doc) const {
  const QMdiSubWindow* window = FDocuments.SubWindowOf(doc);
  if (!window) return wsNormal;
  if (window->isMinimized()) return wsMinimized;
  return window->isMaximized() ? wsMaximized : wsNormal;
}

void TMdiWindowArea::SetWindowState(TDoc& doc, int32_t state) {
  QMdiSubWindow* window = FDocuments.SubWindowOf(doc);
  if (!window) return;
  switch (state) {
    case wsMinimized: window->showMinimized(); break;
    case wsMaximized: window->showMaximized(); break;
    default: window->showNormal(); break;
  }
}

void TMdiWindowArea::SetWindowRect(TDoc& doc, const TRect& rect) {
  if (QMdiSubWindow* window = FDocuments.SubWindowOf(doc))
    window->setGeometry(rect.Left, rect.Top, rect.Width(), rect.Height());
}

TRect TMdiWindowArea::WindowRect(const TDoc& doc) const {
  // A sub-window keeps no normal geometry apart from its current one: a maximised window's
  // state comes back with its state.
  const QMdiSubWindow* window = FDocuments.SubWindowOf(doc);
  if (!window) return {};
  const QRect rect = window->geometry();
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
