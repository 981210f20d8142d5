#include "core/ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "core/FormRules.h"
#include "core/ui/Forms.h"

namespace {

// The windows that are placed: dialogs, tool windows and other top-level windows, not menus,
// tips, splash screens or the desktop.
bool IsPlacedWindow(const QWidget& widget) {
  // The main window keeps the placement the settings give it.
  if (!widget.isWindow() || &widget == MainFormWidget()) return false;
  switch (widget.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
      break;
    default:
      return false;
  }
  return !(widget.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

QMargins FrameMargins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  const QMargins own = handle ? handle->frameMargins() : QMargins();
  if (!own.isNull() || (window.windowFlags() & Qt::FramelessWindowHint)) return own;
  // Not framed yet: a window manager frames the window as it framed the main window.
  const QWidget* main = MainFormWidget();
  if (!main || main == &window || !main->windowHandle() || !main->isVisible()) return own;
  return main->windowHandle()->frameMargins();
}

QScreen* ScreenOf(const QWidget& window, const QRect& frame) {
  if (QScreen* screen = QGuiApplication::screenAt(frame.center())) return screen;
  if (const QWidget* main = MainFormWidget(); main && main->screen()) return main->screen();
  return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

// The guard's marks on a window: its first framed expose after a showing is still to come.
constexpr const char* kAwaitingFrame = "quilloraAwaitingFrame";
// When after its first expose a window is placed again: window managers report the frame's sizes
// at different moments after mapping (openbox within a few tens of milliseconds, some later).
constexpr int kFrameSettleMs[] = {50, 200, 600};

}  // namespace

QSize OuterSize(const QWidget& window) {
  const QMargins margins = FrameMargins(window);
  return window.size().grownBy(margins);
}

void KeepWholeOnScreen(QWidget& window) {
  if (!IsPlacedWindow(window)) return;
  const QMargins margins = FrameMargins(window);
  const QRect frame = window.geometry().marginsAdded(margins);
  QScreen* screen = ScreenOf(window, frame);
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const TScreenRect kept =
      KeptInsideWorkArea({area.x(), area.y(), area.width(), area.height()}, {frame.x(), frame.y(), frame.width(), frame.height()});
  if (kept.Width != frame.width() || kept.Height != frame.height())
    window.resize(kept.Width - margins.left() - margins.right(), kept.Height - margins.top() - margins.bottom());
  // A window that cannot be made as small keeps its size; it then starts at the area's edge.
  const QRect now = window.geometry().marginsAdded(margins);
  const TScreenRect placed =
      KeptInsideWorkArea({area.x(), area.y(), area.width(), area.height()}, {kept.Left, kept.Top, now.width(), now.height()});
  const int left = now.width() > area.width() ? area.x() : placed.Left;
  const int top = now.height() > area.height() ? area.y() : placed.Top;
  // move() places a window's outer top left corner.
  if (left != now.x() || top != now.y()) window.move(left, top);
}

void FillWorkAreaWhenNotMaximised(QWidget& window) {
  if (!(window.windowState() & Qt::WindowMaximized) || (window.windowState() & Qt::WindowFullScreen)) return;
  QScreen* screen = window.screen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  // A window manager that maximised the window gave it the work area, frame and all.
  if (frame.width() >= area.width() * 9 / 10 && frame.height() >= area.height() * 9 / 10) return;
  window.setGeometry(area.marginsRemoved(FrameMargins(window)));
}

void KeepAboveActiveToolWindow(QWidget& dialog) {
  if (!dialog.isWindow() || !dialog.isModal() || !dialog.windowHandle()) return;
  QWidget* active = QApplication::activeWindow();
  if (!active || active == &dialog || active->windowType() != Qt::Tool || !active->isVisible() || !active->windowHandle())
    return;
  if (dialog.parentWidget() && dialog.parentWidget()->window() == active) return;
  dialog.windowHandle()->setTransientParent(active->windowHandle());
}

bool TWindowPlacementGuard::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow() && widget->isVisible()) {
        if (event->type() == QEvent::Show) {
          widget->setProperty(kAwaitingFrame, true);
          KeepAboveActiveToolWindow(*widget);
        }
        KeepWholeOnScreen(*widget);
      }
      break;
    case QEvent::Expose:
      // The window manager has framed the window: placed again with the frame's real sizes.
      if (auto* handle = qobject_cast<QWindow*>(watched); handle && handle->isExposed()) {
        for (QWidget* widget : QApplication::topLevelWidgets())
          if (widget->windowHandle() == handle && widget->property(kAwaitingFrame).toBool()) {
            widget->setProperty(kAwaitingFrame, false);
            KeepWholeOnScreen(*widget);
            // Some window managers report the frame's sizes only after the first expose (a
            // maximised main window, whose frame was the estimate, has no bottom border): placed
            // once more when they have come.
            for (const int delay : kFrameSettleMs)
              QTimer::singleShot(delay, widget, [window = QPointer<QWidget>(widget)] {
                if (window && window->isVisible()) KeepWholeOnScreen(*window);
              });
            break;
          }
        if (QWidget* main = MainFormWidget(); main && main->windowHandle() == handle && !FMainShown) {
          FMainShown = true;
          FillWorkAreaWhenNotMaximised(*main);
        }
      }
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
