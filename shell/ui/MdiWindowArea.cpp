#include "shell/ui/MdiWindowArea.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include <algorithm>

#include "dialogs/ui/WindowListForm.h"
#include "shell/documents/DocDispatcher.h"

#include "shell/ui/DocArea.h"

TRect TMdiWindowArea::AreaRect() const {
  const QRect rect = FArea.viewport() ? FArea.viewport()->rect() : FArea.rect();
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// Each shown window steps down and right by a title bar's height from the one before it, and
// all take the size that lets the last one reach the area's far corner (never less than half
// the area). (Qt's own cascade shrinks them to their size hints, a few dozen pixels.)
void TMdiWindowArea::Cascade() {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : FArea.subWindowList(QMdiArea::CreationOrder))
    if (window->isVisible() && !window->isMinimized()) windows.push_back(window);
  if (windows.isEmpty()) return;
  QMdiSubWindow* active = FArea.activeSubWindow();
  const QSize area = FArea.viewport() ? FArea.viewport()->size() : FArea.size();
  const int step = std::max(16, FArea.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, windows.front()));
  const int last = static_cast<int>(windows.size()) - 1;
  const int width = std::max(area.width() - step * last, area.width() / 2);
  const int height = std::max(area.height() - step * last, area.height() / 2);
  for (int i = 0; i <= last; ++i) {
    QMdiSubWindow* window = windows[i];
    if (window->isMaximized()) window->showNormal();
    const int offset = step * i;
    window->setGeometry(std::min(offset, area.width() - width), std::min(offset, area.height() - height), width, height);
    window->raise();
  }
  if (active && windows.contains(active)) {
    active->raise();
    FArea.setActiveSubWindow(active);
  }
}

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

TDoc* TMdiWindowArea::ChooseDocWindow(const char* caption, const TDoc* excluded, int32_t helpTopic) {
  std::vector<TWindowListLine> lines;
  for (const auto& entry : FDispatcher.Docs()) lines.push_back({entry->Doc.get(), FDispatcher.CaptionOf(*entry)});
  return ::ChooseDocWindow(caption, excluded, helpTopic, lines, FDispatcher.ActiveDoc());
}
