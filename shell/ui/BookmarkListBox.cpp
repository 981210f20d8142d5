/*
 * Shows the bookmark panel's items as a list and sends the user's input back to the panel. The
 * panel holds the items, the selection, the scroll position and the typed search; ShowPanel copies
 * them into the widget, while the list's signals carry row and scroll changes the other way.
 * FFilling marks changes made by the code itself, so that they are not reported back. A delegate
 * paints the matched part of each name, and a hint window shows names too wide for the list.
 */
#include "shell/ui/BookmarkListBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include "core/CodePages.h"
#include "core/Drawing.h"
#include "core/ui/WideControls.h"
#include "shell/commands/BookmarkPanel.h"

namespace {

// Names are bytes in the user's code page and are widened for display.
QString ShownName(const AnsiString& name) { return WideToQString(UserAnsiToWide(name)); }

// Red goes into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. QColorOf undoes this.
TColor ColorOf(const QColor& color) {
  return static_cast<TColor>(color.red()) | static_cast<TColor>(color.green()) << 8 | static_cast<TColor>(color.blue()) << 16;
}

QColor QColorOf(TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }

constexpr TColor kPureRed = 0x0000FF;

// Draws a row: its background, then the name at (3, 1), the part the search matches in red.
class TBookmarkItemDelegate final : public QStyledItemDelegate {
public:
  TBookmarkItemDelegate(QObject* parent, TBookmarkPanel& panel) : QStyledItemDelegate(parent), FPanel(panel) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor background = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    QColor textColor = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    // Tested last, so a disabled list shows grey text even in its selected row.
    if (!(option.state & QStyle::State_Enabled)) textColor = palette.color(QPalette::Disabled, QPalette::Text);
    painter->fillRect(option.rect, background);
    const QString name = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    const int x = option.rect.x() + 3;
    const int baseline = option.rect.y() + 1 + metrics.ascent();
    painter->setFont(option.font);
    // A disabled panel is not asked for a prefix, as the row may then be the no-bookmark line and
    // not an item.
    const int prefix = FPanel.Enabled() ? FPanel.PrefixLength(index.row()) : 0;
    // The prefix counts bytes of the name; its wide form has one character for each.
    const QString red = name.left(prefix);
    if (!red.isEmpty()) {
      // The red is adapted to the background actually painted, which differs for the selected row.
      painter->setPen(QColorOf(AdaptColorToBackground(kPureRed, ColorOf(background))));
      painter->drawText(x, baseline, red);
    }
    painter->setPen(textColor);
    // With "ab" typed, "abstract" gets a red "ab" and then "stract" from where it ends; with no
    // match the advance is 0 and the whole name is drawn here.
    painter->drawText(x + metrics.horizontalAdvance(red), baseline, name.mid(red.size()));
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // VisibleRows and the hint window reckon with the same fixed height.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), TBookmarkListBox::kItemHeight);
  }

private:
  TBookmarkPanel& FPanel;
};

}  // namespace

TBookmarkPanelHintWindow::TBookmarkPanelHintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
  // The hint must not take the focus from the list, because losing it clears the search.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setObjectName(QStringLiteral("BookmarkPanelHintWindow"));
}

void TBookmarkPanelHintWindow::ShowName(const QString& name, const QRect& screenRect, const QFont& font) {
  FName = name;
  setFont(font);
  setGeometry(screenRect);
  show();
  // A window that is already visible gets no repaint from show, so a new name needs this call.
  update();
}

void TBookmarkPanelHintWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
  painter.setPen(palette().color(QPalette::ToolTipText));
  // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, hence the -1.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(4, 2 + fontMetrics().ascent(), FName);
}

TBookmarkListBox::TBookmarkListBox(QWidget* parent, TBookmarkPanel& panel) : QListWidget(parent), FPanel(panel) {
  setObjectName(QStringLiteral("BookmarkPanel"));
  setFont(QFont(QStringLiteral("Arial"), font().pointSize()));
  setItemDelegate(new TBookmarkItemDelegate(this, panel));
  setUniformItemSizes(true);
  // Scrolling by item makes the scroll bar's value the index of the top row, which is what SetTop
  // and Top exchange.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FFilling && row >= 0) FPanel.Highlight(row);
  });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!FFilling) FPanel.SetTop(value);
  });
}

// Counts whole rows: room for two and a half gives 2, and a viewport lower than one row still
// gives 1.
int32_t TBookmarkListBox::VisibleRows() const { return std::max(1, viewport()->height() / kItemHeight); }

void TBookmarkListBox::Refresh(TDoc* doc) {
  FPanel.Refresh(doc);
  // The widget is refilled only when the panel's generation has moved on, or when it has no rows
  // yet.
  if (FPanel.Generation() != FShown || count() == 0) ShowPanel();
}

void TBookmarkListBox::ShowPanel() {
  FShown = FPanel.Generation();
  FFilling = true;
  const auto& items = FPanel.Items();
  // With an equal count the rows are only renamed. The test for empty matters at the first fill: 0
  // rows and 0 items would match, and the no-bookmark line would not be added.
  const bool same = count() == static_cast<int>(items.size()) && !items.empty();
  if (!same) {
    clear();
    if (items.empty())
      addItem(QString::fromUtf8(kNoBookmarkText));
    else
      for (const TBookmarkPanel::TItem& item : items) addItem(ShownName(item.Name));
  } else {
    for (int i = 0; i < count(); ++i) item(i)->setText(ShownName(items[static_cast<size_t>(i)].Name));
  }
  setEnabled(FPanel.Enabled());
  setCurrentRow(FPanel.ItemIndex());
  // Set after the current row, because selecting a row can scroll the list.
  verticalScrollBar()->setValue(FPanel.Top());
  viewport()->update();
  FFilling = false;
}

void TBookmarkListBox::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  switch (event->key()) {
    case Qt::Key_Delete:
      FPanel.DeleteKey();
      event->accept();
      return;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
      // Moving by key ends the search, and the red prefixes have to be repainted away before the
      // base class moves the selection.
      if (FPanel.ClearSearch()) viewport()->update();
      QListWidget::keyPressEvent(event);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      FPanel.DoubleClick();
      event->accept();
      return;
    default: break;
  }
  // Spaces and control characters are no search text, and keys with Ctrl or Alt are left to the
  // base class.
  if (text.size() == 1 && text.at(0).unicode() > 32 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    const AnsiString typed = WideToUserAnsi(QStringToWide(text));
    // The search works on bytes, so a character that takes more than one in the user's code page
    // is not passed to it.
    if (typed.size() == 1 && FPanel.TypeChar(typed[0])) {
      // The panel has already chosen the row, so the guard keeps Highlight and SetTop from being
      // called for it again.
      FFilling = true;
      setCurrentRow(FPanel.ItemIndex());
      verticalScrollBar()->setValue(FPanel.Top());
      FFilling = false;
      viewport()->update();
    }
    // Accepted even when the search did not take the character, so that QListWidget's own keyboard
    // search does not start.
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TBookmarkListBox::mousePressEvent(QMouseEvent* event) {
  if (FPanel.ClearSearch()) viewport()->update();
  QListWidget::mousePressEvent(event);
}

void TBookmarkListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // A double click below the last row hits no item and is ignored.
  if (itemAt(event->position().toPoint())) FPanel.DoubleClick();
}

void TBookmarkListBox::focusOutEvent(QFocusEvent* event) {
  if (FPanel.ClearSearch()) viewport()->update();
  QListWidget::focusOutEvent(event);
}

void TBookmarkListBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  ShowHint(event->position().toPoint());
}

void TBookmarkListBox::leaveEvent(QEvent* event) {
  if (FHint) FHint->hide();
  QListWidget::leaveEvent(event);
}

void TBookmarkListBox::ShowHint(QPoint at) {
  const QModelIndex index = indexAt(at);
  // Off the rows, or with the panel disabled, the name stays empty, which hides the hint below.
  const QString name = index.isValid() && FPanel.Enabled() ? index.data(Qt::DisplayRole).toString() : QString();
  // In a viewport 100 pixels wide, names of 94 pixels or more get the hint.
  const int width = fontMetrics().horizontalAdvance(name);
  // Only a name the list cuts off shows whole over its row.
  if (name.isEmpty() || width + 6 < viewport()->width()) {
    if (FHint) FHint->hide();
    return;
  }
  // Created when first needed and then reused; the list owns it as its parent.
  if (!FHint) FHint = new TBookmarkPanelHintWindow(this);
  const QRect row = visualRect(index);
  // One pixel up here and two down in the hint's paintEvent put the name on the same baseline as
  // in the row.
  const QPoint topLeft = viewport()->mapToGlobal(QPoint(row.left() - 2, row.top() - 1));
  FHint->ShowName(name, QRect(topLeft, QSize(width + 8, kItemHeight + 2)), font());
}
