/*
 * Answers cursors by number, either as a Qt system shape or as an image with a hot spot cut from
 * one strip resource. The strip's own text says which cell belongs to which number. The table is
 * cut once, at the first request for an own cursor, and then kept.
 */
#include "window/ui/DocFormCursorImages.h"

#include <QPixmap>
#include <QStringList>

#include <array>
#include <stdexcept>
#include <string>

#include "core/ui/ResourceImages.h"

namespace {

constexpr int32_t kFirstOwnCursor = 8, kLastCursor = 50;
constexpr int kCell = 32;

struct TOwnCursor {
  QImage Image;
  QPoint HotSpot;
};

// The strip cut into its cells, by cursor number.
const std::array<TOwnCursor, kLastCursor + 1>& OwnCursors() {
  static const std::array<TOwnCursor, kLastCursor + 1> cursors = [] {
    std::array<TOwnCursor, kLastCursor + 1> result;
    const QImage strip = PngResource("CURSORIMAGES");
    // Entries read number:x,y in the order of the cells. If the third entry were 12:4,7, cursor 12
    // would get the cell from x 64 to 95 with its hot spot at (4, 7).
    const QStringList spots = strip.text(QStringLiteral("HotSpots")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < spots.size(); ++i) {
      const QStringList parts = spots[i].split(QLatin1Char(':'));
      const QStringList xy = parts.value(1).split(QLatin1Char(','));
      const int number = parts.value(0).toInt();
      // A number that does not parse reads as 0 and is refused here, as is a cell beyond the
      // strip's right edge.
      if (number < kFirstOwnCursor || number > kLastCursor || xy.size() != 2 || (i + 1) * kCell > strip.width())
        throw std::runtime_error("the cursor images are damaged at entry " + std::to_string(i));
      result[static_cast<size_t>(number)] = {strip.copy(static_cast<int>(i) * kCell, 0, kCell, kCell),
                                             QPoint(xy[0].toInt(), xy[1].toInt())};
    }
    // Slots 0 to 7 stay empty. A throw leaves the static uninitialised, so the next request builds
    // the table again.
    for (int32_t number = kFirstOwnCursor; number <= kLastCursor; ++number)
      if (result[static_cast<size_t>(number)].Image.isNull())
        throw std::runtime_error("the cursor image " + std::to_string(number) + " is missing");
    return result;
  }();
  return cursors;
}

}  // namespace

QCursor DocCursor(int32_t number) {
  static constexpr Qt::CursorShape kSystem[] = {Qt::ArrowCursor,   Qt::SizeBDiagCursor, Qt::SizeVerCursor,
                                                Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::WaitCursor,
                                                Qt::ForbiddenCursor};
  // Number 5 picks entry 4, the horizontal sizing shape; 0, negative numbers and those above 50
  // give the arrow.
  if (number < kFirstOwnCursor || number > kLastCursor)
    return QCursor(kSystem[number >= 1 && number < kFirstOwnCursor ? number - 1 : 0]);
  const TOwnCursor& cursor = OwnCursors()[static_cast<size_t>(number)];
  return QCursor(QPixmap::fromImage(cursor.Image), cursor.HotSpot.x(), cursor.HotSpot.y());
}

QImage DocCursorImage(int32_t number) {
  if (number < kFirstOwnCursor || number > kLastCursor) return {};
  return OwnCursors()[static_cast<size_t>(number)].Image;
}
