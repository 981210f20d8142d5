/*
 * Paints one language entry from left to right: background, spellcheck picture if there is one,
 * name, and the double line if asked for. The spellchecker test and the picture come through
 * gSources, a pointer that is not owned here and must be registered before the first drawing.
 */
#include "core/ui/LangItems.h"

#include <QPainter>

#include <stdexcept>

#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/ui/ResourceImages.h"

namespace {

constexpr int32_t kSpellcheckCommand = 800;

ILangItemSources* gSources = nullptr;

ILangItemSources& Sources() {
  if (!gSources) throw std::logic_error("No language-item sources (spellcheckers, toolbar pictures) are registered");
  return *gSources;
}

}  // namespace

void SetLangItemSources(ILangItemSources* sources) { gSources = sources; }

void DrawLangItem(QPainter& painter, uint32_t lcid, const QRect& rect, bool separator) {
  ILangItemSources& sources = Sources();
  painter.fillRect(rect, painter.brush());
  int x = rect.left() + 3;
  // Looking for a spellchecker may not show a message while painting.
  const bool suppressed = MessagesSuppressed;
  MessagesSuppressed = true;
  bool hasSpellchecker = false;
  // The flag is global, so it is put back on the throwing path too; otherwise messages would stay
  // suppressed after a failed lookup.
  try {
    hasSpellchecker = sources.HasSpellchecker(lcid);
  } catch (...) {
    MessagesSuppressed = suppressed;
    throw;
  }
  MessagesSuppressed = suppressed;
  if (hasSpellchecker) {
    const QImage image = TransparentByBottomLeft(sources.CommandImage(kSpellcheckCommand));
    if (!image.isNull()) {
      painter.drawImage(x, rect.top() + (rect.height() - image.height()) / 2, image);
      // With rect.left() at 0 and a picture 16 wide, the name starts at 3 + 16 + 3 = 22; without a
      // picture it starts at 3.
      x += image.width() + 3;
    }
  }
  const AnsiString name = LangManager().GetLangName(lcid);
  // right() is the last column inside the rectangle, hence the + 1 for the width.
  painter.drawText(QRect(x, rect.top(), rect.right() + 1 - x, rect.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  if (separator) {
    painter.save();
    painter.setPen(QPen(painter.pen().color(), 1));
    painter.drawLine(rect.left(), rect.bottom() - 2, rect.right(), rect.bottom() - 2);
    painter.drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    painter.restore();
  }
}
