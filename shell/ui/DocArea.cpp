/*
 * Pairs each open document with its MDI sub-window and carries events between the two. FWindows is
 * the one link, so a window that is not in it raises no call to the owner. FAdding is set while
 * the area itself adds or activates a window, which keeps those activations from reaching the
 * owner as if the user had made them. A document leaves in a fixed order: its entry first, then
 * the event filter, then the window's place in the area.
 */
#include "shell/ui/DocArea.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

TMdiDocArea::TMdiDocArea(QMdiArea& area, IDocAreaOwner& owner) : FArea(area), FOwner(owner) {
  // Qt also emits this with a null window when the last active one is deactivated; DocOf answers
  // null for it and the owner hears nothing.
  connect(&FArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
    if (FAdding) return;
    if (TDoc* doc = DocOf(window)) FOwner.Activated(*doc);
  });
}

TMdiDocArea::~TMdiDocArea() {
  // A QPointer turns null when the MDI area has already freed its sub-window, and deleting null
  // does nothing.
  for (auto& [doc, window] : FWindows) delete window.data();
}

bool TMdiDocArea::IsPlaceholder(const QWidget* widget) {
  return widget != nullptr && widget->objectName() == QStringLiteral("DocPlaceholder");
}

QMdiSubWindow* TMdiDocArea::SubWindowOf(const TDoc& doc) const {
  for (const auto& [held, window] : FWindows)
    if (held == &doc) return window.data();
  return nullptr;
}

TDoc* TMdiDocArea::DocOf(const QMdiSubWindow* window) const {
  for (const auto& [doc, held] : FWindows)
    if (window != nullptr && held.data() == window) return doc;
  return nullptr;
}

void TMdiDocArea::AddDocWindow(TDoc& doc, bool maximise) {
  FAdding = true;
  QMdiSubWindow* window = FOwner.PlaceWindow(FArea, doc, maximise);
  if (window == nullptr) {
    auto* placeholder = new QLabel;
    placeholder->setObjectName(QStringLiteral("DocPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    placeholder->setAutoFillBackground(true);
    window = FArea.addSubWindow(placeholder);
    window->setObjectName(QStringLiteral("DocWindow"));
    if (maximise)
      window->showMaximized();
    else
      window->show();
  }
  // addSubWindow makes Qt free a sub-window when it closes. That is switched off, as the window
  // has to live until its document leaves.
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->installEventFilter(this);
  FWindows.emplace_back(&doc, window);
  FAdding = false;
}

void TMdiDocArea::ActivateDocWindow(TDoc& doc) {
  if (QMdiSubWindow* window = SubWindowOf(doc)) {
    FAdding = true;
    FArea.setActiveSubWindow(window);
    FAdding = false;
  }
}

void TMdiDocArea::SetDocCaption(TDoc& doc, const std::string& caption) {
  if (QMdiSubWindow* window = SubWindowOf(doc)) {
    window->setWindowTitle(QString::fromStdString(caption));
    if (QLabel* placeholder = qobject_cast<QLabel*>(window->widget()); IsPlaceholder(placeholder))
      placeholder->setText(QString::fromStdString(caption));
  }
}

void TMdiDocArea::RemoveDocWindow(TDoc& doc) {
  auto it = std::find_if(FWindows.begin(), FWindows.end(), [&](const auto& entry) { return entry.first == &doc; });
  if (it == FWindows.end()) return;
  QPointer<QMdiSubWindow> window = it->second;
  // The entry goes before the window does: removing a window can activate another, and nothing
  // called on the way may still find this document.
  FWindows.erase(it);
  if (window) {
    const bool maximised = window->isMaximized();
    window->removeEventFilter(this);
    FArea.removeSubWindow(window);
    delete window.data();
    KeepMaximised(maximised);
  }
}

void TMdiDocArea::KeepMaximised(bool maximised) {
  // The window that takes the place of a maximised one is maximised in its turn, as switching
  // between maximised windows keeps them maximised.
  if (!maximised) return;
  QMdiSubWindow* next = FArea.activeSubWindow();
  // The history lists the latest activated window last, hence the walk from the end.
  if (!next) {
    const QList<QMdiSubWindow*> order = FArea.subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.rbegin(); it != order.rend() && !next; ++it)
      if ((*it)->isVisible() && !(*it)->isMinimized()) next = *it;
  }
  if (next && !next->isMaximized()) next->showMaximized();
}

void TMdiDocArea::HideDocWindow(TDoc& doc) {
  auto it = std::find_if(FWindows.begin(), FWindows.end(), [&](const auto& entry) { return entry.first == &doc; });
  if (it == FWindows.end()) return;
  QPointer<QMdiSubWindow> window = it->second;
  FWindows.erase(it);
  if (!window) return;
  const bool maximised = window->isMaximized();
  window->removeEventFilter(this);
  // Out of the area the window is a window of its own again, hidden; its document keeps it.
  FArea.removeSubWindow(window);
  window->hide();
  KeepMaximised(maximised);
}

bool TMdiDocArea::IsLive(const TDoc& doc) const {
  const QMdiSubWindow* window = SubWindowOf(doc);
  return window != nullptr && window->isVisible() && !window->isMinimized();
}

bool TMdiDocArea::IsMaximized(const TDoc& doc) const {
  const QMdiSubWindow* window = SubWindowOf(doc);
  return window != nullptr && window->isMaximized();
}

// A close is swallowed and passed to the owner by a queued call, because the owner may free the
// sub-window, which must not happen inside that window's own close event. The document may have
// left before the call runs, so it is looked up again first.
bool TMdiDocArea::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    if (TDoc* doc = DocOf(qobject_cast<QMdiSubWindow*>(watched))) {
      event->ignore();
      QMetaObject::invokeMethod(this, [this, doc] {
          if (DocOf(SubWindowOf(*doc)) == doc) FOwner.CloseRequested(*doc);
        }, Qt::QueuedConnection);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}
