#include "window/ui/DocFormHints.h"

#include <QCursor>
#include <QPointer>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include "window/DocForm.h"

namespace {

QString HintText(const WideString& text) {
  QString shown = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}

}  // namespace

bool ShowDocFormHint(QWidget& surface, TDocForm& form, const QPoint& point) {
  const TDocHint hint = form.HintAt({point.x(), point.y()});
  if (!hint.Shown || hint.Text.empty()) {
    QToolTip::hideText();
    return false;
  }
  QToolTip::showText(surface.mapToGlobal(point), HintText(hint.Text), &surface);
  // The hint is asked for again while the pointer rests over the surface.
  QPointer<QWidget> guard(&surface);
  QTimer::singleShot(hint.AskAgainAfter, &surface, [guard, &form] {
    if (!guard || !QToolTip::isVisible()) return;
    const QPoint at = guard->mapFromGlobal(QCursor::pos());
    if (guard->rect().contains(at) && form.IsLive()) ShowDocFormHint(*guard, form, at);
  });
  return true;
}
