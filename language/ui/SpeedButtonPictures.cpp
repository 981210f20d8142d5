/*
 * Holds one picture callback for the whole program, created on first use and replaced by a later
 * registration; a null picture leaves the button as it was.
 */
#include "language/ui/SpeedButtonPictures.h"

#include <QIcon>
#include <QToolButton>

namespace {

TToolbarPictureSource& Source() {
  static TToolbarPictureSource source;
  return source;
}

}  // namespace

void RegisterSpeedButtonPictures(TToolbarPictureSource source) { Source() = std::move(source); }

void SetSpeedButtonPicture(QToolButton& button, int32_t id) {
  const QPixmap picture = Source() ? Source()(id) : QPixmap();
  if (picture.isNull()) return;
  button.setIcon(QIcon(picture));
  button.setToolButtonStyle(Qt::ToolButtonIconOnly);
}
