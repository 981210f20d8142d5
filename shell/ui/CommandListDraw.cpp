/*
 * Draws the rows of a command list and decides when a row shows its full text as a tooltip.
 * UseCommandListDraw puts the delegate on a list; from then on the view asks it for row sizes,
 * painting and help events. Painting reads the command number from Qt::UserRole and the text from
 * Qt::DisplayRole, turns the number into a picture index and fills the row from left to right:
 * picture box, frames, then the shortened text. The delegate changes nothing in the list and keeps
 * only a pointer to the pictures, which must outlive it.
 */
#include "shell/ui/CommandListDraw.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

#include "shell/CommandManager.h"
#include "shell/NewCommands.h"
#include "shell/toolbars/CommandListItems.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"

namespace {

// The 22 pixel picture box plus one pixel above and one below it.
constexpr int kCommandItemHeight = 24;
// Box commands share one picture.
constexpr int32_t kBoxCommandPictureId = 1000000000;

AnsiString CommandAnsi(const QString& text) { return text.toLocal8Bit().toStdString(); }
QString CommandText(const AnsiString& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

int CommandListImageIndex(const TToolbarButtonImages& images, int command) {
  // Answered before any lookup, because the separator's number is a marker and not a command with
  // a picture.
  if (command == kSeparatorItem) return -1;
  return images.ImageIndexOf(IsBoxCommand(command) ? kBoxCommandPictureId : command);
}

TCommandListDelegate::TCommandListDelegate(QObject* parent, const TToolbarButtonImages* images, bool markNew)
    : QStyledItemDelegate(parent), FImages(images), FMarkNew(markNew) {}

// The height is the same for every row, which the uniform item sizes set in UseCommandListDraw
// rely on.
QSize TCommandListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kCommandItemHeight);
}

void TCommandListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const int command = index.data(Qt::UserRole).toInt();
  const QString text = index.data(Qt::DisplayRole).toString();
  const QRect item = option.rect;
  const QPalette& colors = option.palette;
  const bool selected = option.state.testFlag(QStyle::State_Selected);
  const bool separator = command == kSeparatorItem;
  // With the item at left 0 the box covers x 2 to 24, and the text starts 3 pixels after it at x
  // 28.
  const QRect imageBox(item.left() + 2, item.top() + 1, 23, 22);
  const int textLeft = imageBox.right() + 1 + 3;

  painter->save();
  // The text's background: from the text for commands, the whole item for separators and boxes.
  const int backgroundLeft = separator || IsBoxCommand(command) ? item.left() : textLeft;
  painter->fillRect(QRect(backgroundLeft, item.top(), item.right() + 1 - backgroundLeft, item.height()),
                    colors.color(selected ? QPalette::Highlight : QPalette::Base));
  if (!separator) {
    painter->fillRect(QRect(item.left(), item.top(), textLeft - item.left(), item.height()), colors.color(QPalette::Button));
    // Without pictures the index stays -1, and this keeps the FImages->Picture call below from
    // being reached with a null pointer.
    const int imageIndex = FImages ? CommandListImageIndex(*FImages, command) : -1;
    const bool hasHint = !CommandManager().GetCommandHint(command, false, true, false).empty();
    if (CommandItemHasPicture(command, imageIndex, hasHint)) {
      // A raised button around the picture box.
      const QRect r = imageBox.adjusted(0, 0, -1, -1);
      painter->setPen(colors.color(QPalette::Light));
      painter->drawLine(r.topLeft(), r.topRight());
      painter->drawLine(r.topLeft(), r.bottomLeft());
      painter->setPen(colors.color(QPalette::Dark));
      painter->drawLine(r.bottomLeft(), r.bottomRight());
      painter->drawLine(r.topRight(), r.bottomRight());
      if (imageIndex >= 0) {
        const QPixmap picture = FImages->Picture(imageIndex, false, false, 1);
        // Centres a 16 x 16 picture: (23 - 16) / 2 and (22 - 16) / 2 both give an offset of 3.
        painter->drawPixmap(imageBox.left() + (imageBox.width() - 16) / 2, imageBox.top() + (imageBox.height() - 16) / 2, picture);
      }
      // The highlight and font colour commands show their colour under the picture, as on the toolbar.
      TToolbarManager::DrawColorBar(*painter, imageBox, command);
    }
    if (FMarkNew && IsNewCommand(command)) {
      painter->setPen(QPen(Qt::red, 1));
      // drawRect paints one pixel beyond the rectangle's width and height, so 1 is taken off to
      // stay inside the box. The second rectangle lies one pixel further in, which makes the frame
      // two pixels thick.
      painter->drawRect(imageBox.adjusted(0, 0, -1, -1));
      painter->drawRect(imageBox.adjusted(1, 1, -2, -2));
    }
  }
  const QFontMetrics metrics(option.font);
  // The same width as the text rectangle below: for an item 235 wide at left 0 both come to 207.
  // The text is measured in option.font, the font it is drawn with, so the shortened text fits.
  const int room = item.right() + 1 - (imageBox.right() + 1) - 3;
  const AnsiString shown =
      ShortenCommandText(CommandAnsi(text), room, [&metrics](const AnsiString& s) { return metrics.horizontalAdvance(CommandText(s)); });
  painter->setFont(option.font);
  painter->setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->drawText(QRect(textLeft, item.top(), item.right() + 1 - textLeft, item.height()), Qt::AlignLeft | Qt::AlignVCenter,
                    CommandText(shown));
  painter->restore();
}

bool TCommandListDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
  if (!event || !view || !index.isValid()) return QStyledItemDelegate::helpEvent(event, view, option, index);
  const QString text = index.data(Qt::DisplayRole).toString();
  const QScrollBar* bar = view->verticalScrollBar();
  const bool scrolls = bar && bar->maximum() > 0;
  if (!CommandItemWantsHint(option.fontMetrics.horizontalAdvance(text), view->width(), bar ? bar->width() : 0, scrolls)) {
    // Takes away a hint still showing for another row; returning true tells the view that the
    // event is dealt with.
    QToolTip::hideText();
    return true;
  }
  QToolTip::showText(event->globalPos(), text, view);
  return true;
}

void UseCommandListDraw(QListWidget& list, const TToolbarButtonImages* images, bool markNew) {
  // setItemDelegate does not take ownership, so the list is made the delegate's parent and deletes
  // it.
  list.setItemDelegate(new TCommandListDelegate(&list, images, markNew));
  list.setUniformItemSizes(true);
}
