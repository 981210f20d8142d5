/*
 * Shows a list of completions beside the caret while the keyboard focus stays where it was. Each
 * ShowCompletions call measures the texts, sizes and places the window, then orders and fills the
 * list. The highlighted text is remembered between calls, so that a refreshed list can be arranged
 * around it; moving the highlight or double-clicking an item updates it, and hiding the list
 * forgets it.
 */
#include "window/ui/CaretPopupList.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QScreen>
#include <QStyle>

#include <algorithm>

#include "window/CaretPopups.h"

namespace {

QString ToQt(const WideString& text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

WideString FromQt(const QString& text) {
  return WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

// An item's text two pixels from its left, clipped to the item and never shortened with "...":
// the list is made as wide as its widest text.
class TCompletionDelegate final : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    // The highlight covers the whole item: a style may put it only where it would draw the text.
    const bool selected = option.state & QStyle::State_Selected;
    background.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, background, index);
    if (selected) painter->fillRect(option.rect, option.palette.highlight());
    // The clip, font and pen set here must not reach the next item, which is drawn with the same
    // painter.
    painter->save();
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
  }
};

}  // namespace

// A tool tip window that neither activates nor accepts focus, so typing goes on in the document.
// It has no parent to delete it.
TCaretPopupList::TCaretPopupList() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  setPalette(colours);
  FList = new QListWidget(this);
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setFrameShape(QFrame::Box);
  FList->setUniformItemSizes(true);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FList->setItemDelegate(new TCompletionDelegate(FList));
  QObject::connect(FList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    if (!item) return;
    FList->setCurrentItem(item);
    // Highlight and remembered text are both up to date before Chosen runs.
    FRemembered = FromQt(item->text());
    if (Chosen) Chosen();
  });
}

void TCaretPopupList::ShowCompletions(std::vector<WideString> completions, QPoint caretBottomLeft, int caretHeight,
                                      int prefixWidth, const QFont& typed) {
  // Past this point there is at least one text, which the current item read at the end relies on.
  if (completions.empty()) {
    HideList();
    return;
  }
  QFont font = typed;
  // A font sized in pixels reports -1 points and keeps its size.
  if (font.pointSize() > 0) font.setPointSize(PopupFontPoints(font.pointSize()));
  FList->setFont(font);
  const QFontMetrics metrics(font);
  int widest = 0;
  for (const WideString& text : completions) widest = std::max(widest, metrics.horizontalAdvance(ToQt(text)));
  const int itemHeight = metrics.height();
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int screenHeight = screen ? screen->geometry().height() : 768;
  const TPopupListSize size = CompletionListSize(widest, itemHeight, static_cast<int32_t>(completions.size()),
                                                 screenHeight, style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  TPopupPlacementInput input;
  input.Anchor = {caretBottomLeft.x(), caretBottomLeft.y()};
  input.CaretHeight = caretHeight;
  input.Width = size.Width;
  input.Height = size.Height;
  // Right and bottom are exclusive: left 0 and width 1024 give 1024, where QRect::right() would
  // give 1023.
  input.WorkArea = {available.left(), available.top(), available.left() + available.width(),
                    available.top() + available.height()};
  input.PrefixWidth = prefixWidth;
  // Visibility and position are those of the previous call, so they are read before the window is
  // moved and shown.
  input.Shown = isVisible();
  input.Current = {x(), y()};
  const TPopupPlacement place = PlaceCompletionList(input);
  // Needs the placement first, since the order depends on whether the list stands above the caret,
  // and the old remembered text, which is replaced below.
  const int highlighted = ArrangeCompletions(completions, place.Above, FRemembered);
  FList->clear();
  for (const WideString& text : completions) {
    // Constructing the item with the list as parent appends it and hands it over; clear() deletes
    // it at the next refresh.
    auto* item = new QListWidgetItem(ToQt(text), FList);
    item->setSizeHint(QSize(size.ListWidth, itemHeight));
  }
  FList->setVerticalScrollBarPolicy(size.ScrollBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  FList->setGeometry(2, 2, size.ListWidth, size.ListHeight);
  // Kept for MoveHighlight, which passes it on with the key.
  FVisibleItems = size.VisibleItems;
  FList->setCurrentRow(highlighted);
  FRemembered = FromQt(FList->currentItem()->text());
  setGeometry(place.TopLeft.X, place.TopLeft.Y, size.Width, size.Height);
  show();
}

void TCaretPopupList::HideList() {
  hide();
  FRemembered.clear();
}

void TCaretPopupList::MoveHighlight(uint8_t key) {
  const int row = MovedPopupHighlight(FList->currentRow(), FList->count(), FVisibleItems, key);
  // A negative row leaves highlight and remembered text as they are.
  if (row < 0) return;
  FList->setCurrentRow(row);
  FList->scrollToItem(FList->item(row));
  FRemembered = FromQt(FList->item(row)->text());
}
