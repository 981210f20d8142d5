#include "shell/ui/FirstPaintProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace {

class TFirstPaintProbe final : public QObject {
public:
  explicit TFirstPaintProbe(QWidget& painted) : QObject(&painted) { painted.installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The paint is over once its event has been handled: the end is queued behind it, and the
    // rest of the window's paint in the same pass comes first.
    if (event->type() == QEvent::Paint && !FSeen) {
      FSeen = true;
      QMetaObject::invokeMethod(this, [] { _exit(0); }, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

private:
  bool FSeen = false;
};

}  // namespace

void InstallFirstPaintProbe(QWidget& painted) {
  if (!std::getenv("QUILLORA_FIRST_PAINT_EXIT")) return;
  new TFirstPaintProbe(painted);
}
