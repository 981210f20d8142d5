/*
 * Shows a floating window from which characters are inserted, exported or picked for a caller.
 * Each TCharMapWidget draws a TCharGrid and reports moves by CurrentChanged and double clicks by
 * Activated. The form's GridChanged writes the current character into the code field,
 * CodeEdtChange goes the other way, and FReacting keeps the one from setting off the other.
 * ActiveGrid decides from FActive and the field whether the map or the favourites are meant;
 * actions on the map page pass CheckCode first. The single form gForm also serves as a modal
 * picker, so ChooseSymbol must restore its look.
 */
#include "dialogs/ui/InsertSymbolForm.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QHelpEvent>
#include <QToolTip>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/FontManager.h"
#include "core/MeasureUnits.h"
#include "core/Messages.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "core/StringList.h"
#include "core/TextRoutines.h"
#include "core/UnicodeRanges.h"

namespace {

// The one form, made on first use by ShowInsertSymbolForm or ChooseSymbol. Its destructor resets
// this pointer, so a form deleted by its parent is not reached again.
TInsertSymbolForm* gForm = nullptr;

QString Utf8(const AnsiString& text) { return QString::fromStdString(text); }
AnsiString Utf8Of(const QString& text) { return text.toStdString(); }

// The platform's virtual-key codes the grid moves by.
int VirtualKeyOf(int qtKey) {
  // 0 means a key the grid does not move by; keyPressEvent hands such a key on.
  switch (qtKey) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return 0;
  }
}

AnsiString WithCode(const char* text, const std::string& code) {
  return FillInValues(text, {code});  // the code as typed
}

}  // namespace

// ---------------------------------------------------------------------------- the special characters

// A row of the special characters: the character in Times New Roman centred in the first 50
// pixels, its name from 50 and the first hot key of its command from 280 (the item's text holds
// the three, separated by tabs), 16 pixels high.
class TSpecSymbolDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kNameLeft = 50;
  static constexpr int kKeyLeft = 280;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList columns = index.data(Qt::DisplayRole).toString().split(QLatin1Char('\t'));
    const bool selected = option.state & QStyle::State_Selected;
    const QRect row = option.rect;
    painter->save();
    painter->fillRect(row, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    QFont character(QStringLiteral("Times New Roman"));
    // pointSizeF is -1 for a font sized in pixels, and setPointSizeF needs a positive size, hence
    // the 9.
    character.setPointSizeF(option.font.pointSizeF() > 0 ? option.font.pointSizeF() : 9);
    painter->setFont(character);
    if (!columns.isEmpty()) painter->drawText(QRect(row.left(), row.top(), kNameLeft, row.height()), Qt::AlignCenter, columns[0]);
    painter->setFont(option.font);
    if (columns.size() > 1)
      painter->drawText(QRect(row.left() + kNameLeft, row.top(), kKeyLeft - kNameLeft, row.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, columns[1]);
    // The name gets the 230 pixels between the two offsets, the hot key the rest: 220 in a row of
    // 500. A row narrower than 280 gives a width of 0 instead of a negative one.
    if (columns.size() > 2)
      painter->drawText(QRect(row.left() + kKeyLeft, row.top(), std::max(0, row.width() - kKeyLeft), row.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, columns[2]);
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The same height for every row, which the form's setUniformItemSizes relies on.
    return {QStyledItemDelegate::sizeHint(option, index).width(), 16};
  }
};

// ---------------------------------------------------------------------------- the large preview

// A borderless window over the grid's current cell that never takes the focus: the character
// enlarged in a black frame on the highlight colour. Presses on it go to its grid; a second
// press within the double-click time on its middle is the grid's double click.
class TSymbolLargePreview : public QWidget {
public:
  // Being a child of the grid, it is deleted with it. It must not take the focus: the grid's
  // focusOutEvent would end the drag and hide this very window.
  explicit TSymbolLargePreview(TCharMapWidget& grid)
      : QWidget(&grid, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
        FGrid(grid) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // The Active colours are named outright, because this window is never the active one and the
    // palette's current group would give the inactive shades.
    painter.fillRect(rect(), palette().color(QPalette::Active, QPalette::Highlight));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (FGrid.Grid.Count() == 0) return;
    QFont font(FGrid.CellFamily(FGrid.Grid.Current()));
    font.setPointSize(27);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Active, QPalette::HighlightedText));
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(FGrid.Grid.CurrentCode())));
  }
  // Presses are timed here because the preview covers the cell that was pressed. A double click
  // noticed by Qt also arrives here, as QWidget's handler for it calls mousePressEvent. In a
  // preview of 50 by 53 the middle runs from 10 to 39 across and from 10 to 42 down; a press
  // outside it is passed on as a single press, so a neighbouring cell can be picked quickly.
  void mousePressEvent(QMouseEvent* event) override {
    const QPoint at = FGrid.mapFromGlobal(event->globalPosition().toPoint());
    const bool second = FLastPress.isValid() && FLastPress.elapsed() <= QApplication::doubleClickInterval() &&
                        rect().adjusted(width() / 5, height() / 5, -width() / 5, -height() / 5).contains(event->position().toPoint());
    FLastPress.start();
    if (second) {
      QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(at), event->globalPosition(), event->button(), event->buttons(),
                        event->modifiers());
      QApplication::sendEvent(&FGrid, &twice);
      return;
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers());
    // From here the grid picks the cell under the mapped point and grabs the mouse, so the rest of
    // a drag goes to the grid itself.
    FGrid.mousePressEvent(&press);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    const QPoint at = FGrid.mapFromGlobal(event->globalPosition().toPoint());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), event->globalPosition(), event->button(),
                        event->buttons(), event->modifiers());
    FGrid.mouseReleaseEvent(&release);
  }
  // Over an enlarged favourite: its font and code, as the favourites' cells say them.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ToolTip) {
      auto* help = static_cast<QHelpEvent*>(event);
      if (FGrid.Grid.FavoritesMode() && FGrid.Grid.Count() > 0)
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("%1 (%2)").arg(FGrid.CellFamily(FGrid.Grid.Current()),
                                                         QString::fromStdString(SymbolCodeText(FGrid.Grid.CurrentCode(), FGrid.HexCodes))),
                           this);
      else
        QToolTip::hideText();
      return true;
    }
    return QWidget::event(event);
  }

private:
  TCharMapWidget& FGrid;
  QElapsedTimer FLastPress;
};

// ---------------------------------------------------------------------------- the grid

TCharMapWidget::TCharMapWidget(QWidget* parent, int visibleRows) : QWidget(parent), Grid(visibleRows) {
  setFocusPolicy(Qt::StrongFocus);
  FScrollBar = new QScrollBar(Qt::Vertical, this);
  connect(FScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
    // When the grid refuses the value, the bar is put back to the last possible top row, 15 for 20
    // rows with 5 visible. Signals are blocked so that this correction does not enter the handler
    // again.
    if (!Grid.ScrollTo(value)) {
      const QSignalBlocker blocker(FScrollBar);
      FScrollBar->setValue(Grid.TotalRows() - Grid.VisibleRows);
    }
    ShowPreview(false);
    update();
  });
  // GridSize asks the scroll bar for its width, so the bar has to exist by now.
  resize(GridSize());
  FAutoScroll.setInterval(150);
  connect(&FAutoScroll, &QTimer::timeout, this, [this] { AutoScrollTick(); });
  FPreview = new TSymbolLargePreview(*this);
  FPreview->hide();
}

// Favourites carry a font per cell, while the main map has one for all. An index outside the
// favourites falls back to FontFamily.
QString TCharMapWidget::CellFamily(int32_t index) const {
  if (Grid.FavoritesMode() && index >= 0 && index < Grid.Count()) return Utf8(Grid.Fonts()[static_cast<size_t>(index)]);
  return FontFamily;
}

// The preview is five thirds of a cell, centred over it: a cell of 30 by 32 gives 50 by 53,
// beginning 10 pixels to the left and 10 above. The last update is needed when the window is
// already shown at the same place and only its character has changed.
void TCharMapWidget::ShowPreview(bool shown) {
  if (!shown || Grid.Count() == 0 || !isVisible()) {
    FPreview->hide();
    return;
  }
  const QRect cell = CellRect(Grid.Current());
  const QSize size(cell.width() * 5 / 3, cell.height() * 5 / 3);
  const QPoint topLeft = mapToGlobal(cell.topLeft() - QPoint(cell.width() / 3, cell.height() / 3));
  FPreview->setGeometry(QRect(topLeft, size));
  FPreview->show();
  FPreview->update();
}

QString TCharMapWidget::CellHint(const QPoint& point) const {
  // Negative positions are turned away before the division, which rounds towards zero: -5 / 30 is
  // 0 and would name the first column. To the right of the columns lies the scroll bar.
  if (!Grid.FavoritesMode() || point.x() < 0 || point.y() < 0 || point.x() >= TCharGrid::kColumns * CellWidth()) return {};
  const int32_t cell = Grid.CellAt(point.x() / CellWidth(), point.y() / CellHeight(), false);
  if (cell == kUndefined) return {};
  return QStringLiteral("%1 (%2)").arg(CellFamily(cell),
                                       QString::fromStdString(SymbolCodeText(Grid.Chars()[static_cast<size_t>(cell)], HexCodes)));
}

bool TCharMapWidget::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = CellHint(help->pos());
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, this);
    // Handled even without a hint; a tooltip event passed on to QWidget could be answered with the
    // widget's own tooltip.
    return true;
  }
  return QWidget::event(event);
}

bool TCharMapWidget::PreviewShown() const { return FPreview->isVisible(); }

QWidget* TCharMapWidget::Preview() const { return FPreview; }

void TCharMapWidget::hideEvent(QHideEvent* event) {
  // The preview is a window of its own and would stay on the screen when the grid is hidden, for
  // instance by a change of tab.
  FPreview->hide();
  QWidget::hideEvent(event);
}

int TCharMapWidget::CellWidth() const { return ScaleToScreenDpi(30); }
int TCharMapWidget::CellHeight() const { return ScaleToScreenDpi(32); }

QSize TCharMapWidget::GridSize() const {
  // The extra pixel of height holds the bottom line of the last row: five rows of 32 need 161.
  return {TCharGrid::kColumns * CellWidth() + FScrollBar->sizeHint().width() + 3, Grid.VisibleRows * CellHeight() + 1};
}

// Brings the scroll bar into line with Grid and has to follow each change of its characters,
// current cell or top row. Signals are blocked, since the valueChanged handler would hide the
// preview that callers are about to show. The range is set before the value because the bar clamps
// the value to its range.
void TCharMapWidget::Sync() {
  const QSignalBlocker blocker(FScrollBar);
  FScrollBar->setGeometry(width() - FScrollBar->sizeHint().width(), 0, FScrollBar->sizeHint().width(), height());
  const int rows = Grid.TotalRows();
  FScrollBar->setEnabled(rows > Grid.VisibleRows);
  FScrollBar->setRange(0, std::max(0, rows - Grid.VisibleRows));
  FScrollBar->setPageStep(Grid.VisibleRows);
  FScrollBar->setValue(Grid.TopRow());
  update();
}

// The row counts from the top visible row, so a cell scrolled out above gets a negative y and lies
// outside the widget.
QRect TCharMapWidget::CellRect(int32_t index) const {
  const int row = index / TCharGrid::kColumns - Grid.TopRow(), column = index % TCharGrid::kColumns;
  return {column * CellWidth(), row * CellHeight(), CellWidth(), CellHeight()};
}

void TCharMapWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  QFont font(FontFamily);
  font.setPointSize(16);
  for (int row = 0; row < Grid.VisibleRows; ++row)
    for (int column = 0; column < TCharGrid::kColumns; ++column) {
      const int32_t index = column + TCharGrid::kColumns * (row + Grid.TopRow());
      const QRect cell(column * CellWidth(), row * CellHeight(), CellWidth(), CellHeight());
      // The test against Count keeps an empty grid from highlighting a cell that holds nothing.
      const bool current = index == Grid.Current() && index < Grid.Count();
      const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
      painter.fillRect(cell, current ? colors.color(group, QPalette::Highlight) : colors.color(QPalette::Base));
      painter.setPen(Qt::black);
      // An outline drawn with a one-pixel pen reaches one pixel beyond the rectangle to the right
      // and below, so neighbouring cells share a single line.
      painter.drawRect(cell.adjusted(0, 0, 0, 0));
      // Places after the last character keep their frame but have no entry in Chars or Fonts to
      // read.
      if (index >= Grid.Count()) continue;
      QFont cellFont = font;
      if (Grid.FavoritesMode()) cellFont.setFamily(Utf8(Grid.Fonts()[static_cast<size_t>(index)]));
      painter.setFont(cellFont);
      painter.setPen(current ? colors.color(group, QPalette::HighlightedText) : colors.color(QPalette::Text));
      const char16_t ch = Grid.Chars()[static_cast<size_t>(index)];
      painter.drawText(cell, Qt::AlignCenter, QString(QChar(ch)));
    }
}

// Makes the cell under the point current. The signal goes out after Sync and ShowPreview, so its
// receivers find grid and scroll bar in their final state, and only if the cell really changed.
void TCharMapWidget::PickAt(const QPoint& point) {
  if (Grid.Count() == 0) return;
  // Clamped into the cells: a pointer dragged above or below picks in the first or last row.
  const int x = std::clamp(point.x(), 0, TCharGrid::kColumns * CellWidth() - 1);
  // With five rows of 32, a pointer at y 1000 is taken as 159, which is row 4, the last visible
  // one.
  const int y = std::clamp(point.y(), 0, Grid.VisibleRows * CellHeight() - 1);
  const int32_t cell = Grid.CellAt(std::min(x / CellWidth(), TCharGrid::kColumns - 1), y / CellHeight(), true);
  if (cell == kUndefined) return;
  const bool moved = cell != Grid.Current();
  Grid.SetCurrent(cell);
  Sync();
  ShowPreview(true);
  if (moved) emit CurrentChanged();
}

void TCharMapWidget::mousePressEvent(QMouseEvent* event) {
  // Taking the focus emits CurrentChanged through focusInEvent. PickAt stays silent when the
  // pressed cell was already current, so without this a click from the other grid onto that cell
  // would not make this grid the active one.
  setFocus();
  if (event->button() != Qt::LeftButton) return;
  PickAt(event->position().toPoint());
  // An empty grid has nothing to drag over, and a second press during a drag must not grab the
  // mouse again.
  if (Grid.Count() == 0 || FDragging) return;
  // The pointer is held by the grid, unseen, until the button is let go; above or below the grid
  // it scrolls a row at each tick.
  FDragging = true;
  grabMouse(Qt::BlankCursor);
  FAutoScroll.start();
}

void TCharMapWidget::mouseMoveEvent(QMouseEvent* event) {
  if (FDragging) PickAt(event->position().toPoint());
}

void TCharMapWidget::mouseReleaseEvent(QMouseEvent* event) {
  EndDrag();
  QWidget::mouseReleaseEvent(event);
}

// Called on release and on loss of focus, so it may find no drag to end. The grab has to be given
// back, or all mouse input would keep going to this grid under a blank cursor.
void TCharMapWidget::EndDrag() {
  if (!FDragging) return;
  FDragging = false;
  FAutoScroll.stop();
  releaseMouse();
}

// A pointer held still outside the grid sends no move events, so its position is asked for at each
// tick. PickAt by itself stops at the first or last visible row; the key move here takes the
// current cell one row further, and the grid can scroll with it. The two codes, 38 and 40, are
// those VirtualKeyOf gives for Up and Down.
void TCharMapWidget::AutoScrollTick() {
  if (!FDragging) return;
  const int y = mapFromGlobal(QCursor::pos()).y();
  int key = 0;
  if (y < 0)
    key = 0x26;  // up
  else if (y >= Grid.VisibleRows * CellHeight())
    key = 0x28;  // down
  if (key == 0) return;
  const int32_t before = Grid.Current();
  Grid.KeyMove(key);
  Sync();
  ShowPreview(true);
  if (Grid.Current() != before) emit CurrentChanged();
}

void TCharMapWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || Grid.Count() == 0) return;
  // The preview stays on top of other windows, so it is hidden before the receiver of Activated
  // opens a message or closes the picker.
  ShowPreview(false);
  emit Activated();
}

void TCharMapWidget::keyPressEvent(QKeyEvent* event) {
  const int key = VirtualKeyOf(event->key());
  if (key == 0) return QWidget::keyPressEvent(event);
  const int32_t before = Grid.Current();
  Grid.KeyMove(key);
  Sync();
  ShowPreview(true);
  if (Grid.Current() != before) emit CurrentChanged();
}

void TCharMapWidget::wheelEvent(QWheelEvent* event) {
  // Deltas finer than a notch add up until they make one.
  FWheelRest += event->angleDelta().y();
  const int notches = FWheelRest / 120;
  FWheelRest %= 120;
  if (notches == 0) return;
  const int lines = QApplication::wheelScrollLines();
  // With five visible rows a setting of 4 lines or more moves a page of 5. In the single row of
  // favourites any setting of 1 or more does, and the step is 1, so no row is jumped over.
  const bool page = (event->modifiers() & Qt::ShiftModifier) || lines >= std::max(1, Grid.VisibleRows - 1);
  const int step = page ? Grid.VisibleRows : std::max(lines, 1);
  // Turning up gives a positive delta and must lower the value. Moving the bar instead of the grid
  // lets the valueChanged handler scroll the grid and hide the preview.
  FScrollBar->setValue(FScrollBar->value() - notches * step);
}

void TCharMapWidget::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
  // The form thereby makes the grid just entered the active one and shows its character's code,
  // even though no cell has changed.
  if (Grid.Count() > 0) emit CurrentChanged();
}

void TCharMapWidget::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // A window that takes the focus during a drag would otherwise leave the mouse grabbed and the
  // timer running.
  EndDrag();
  ShowPreview(false);
  update();
}

// ---------------------------------------------------------------------------- the window

TInsertSymbolForm::TInsertSymbolForm(QWidget* parent, IInsertSymbolHost& host) : TFloatingNonModalForm(parent), FHost(host) {
  setWindowTitle(QStringLiteral("Symbols & Characters"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  SetHelpTopic(7000);
  Pages = new QTabWidget(this);
  auto* mapPage = new QWidget;
  auto* specialPage = new QWidget;
  Pages->addTab(mapPage, QStringLiteral("Character Map"));
  Pages->addTab(specialPage, QStringLiteral("Special Characters"));

  FontLbl = new QLabel(QStringLiteral("&Font:"), mapPage);
  FontLbl->setGeometry(8, 10, 50, 20);
  FontCmbBx = new QComboBox(mapPage);
  FontCmbBx->setMaxVisibleItems(20);
  FontCmbBx->setGeometry(60, 8, 190, 24);
  FontLbl->setBuddy(FontCmbBx);
  SubsetLbl = new QLabel(QStringLiteral("&Subset:"), mapPage);
  SubsetLbl->setGeometry(262, 10, 55, 20);
  SubsetCmbBx = new QComboBox(mapPage);
  SubsetCmbBx->setMaxVisibleItems(20);
  SubsetCmbBx->setGeometry(320, 8, 190, 24);
  SubsetLbl->setBuddy(SubsetCmbBx);
  CharMap = new TCharMapWidget(mapPage, 5);
  CharMap->setGeometry(QRect(QPoint(8, 40), CharMap->GridSize()));
  // Everything below is placed from the bottom of the control above it, because the grids' size
  // depends on the screen's resolution and on the width of the scroll bar.
  const int below = CharMap->geometry().bottom() + 8;
  FavLbl = new QLabel(QStringLiteral("Fa&vorite symbols:"), mapPage);
  FavLbl->setGeometry(8, below, 200, 18);
  FavCharMap = new TCharMapWidget(mapPage, 1);
  FavCharMap->setGeometry(QRect(QPoint(8, below + 20), FavCharMap->GridSize()));
  FavLbl->setBuddy(FavCharMap);
  AddToFavBtn = new QToolButton(mapPage);
  AddToFavBtn->setText(QStringLiteral("+"));
  AddToFavBtn->setToolTip(QStringLiteral("Add to Favorite symbols"));
  DelFavBtn = new QToolButton(mapPage);
  DelFavBtn->setText(QStringLiteral("\u00D7"));
  DelFavBtn->setToolTip(QStringLiteral("Delete Favorite symbol"));
  const int buttonsLeft = FavCharMap->geometry().right() + 4;
  AddToFavBtn->setGeometry(buttonsLeft, below + 20, 22, 16);
  DelFavBtn->setGeometry(buttonsLeft, below + 37, 22, 16);
  const int codeTop = FavCharMap->geometry().bottom() + 10;
  CodeLbl = new QLabel(QStringLiteral("Symbol &code:"), mapPage);
  CodeLbl->setGeometry(8, codeTop + 2, 85, 20);
  CodeEdt = new QLineEdit(mapPage);
  CodeEdt->setGeometry(95, codeTop, 70, 24);
  CodeLbl->setBuddy(CodeEdt);
  DecRadBtn = new QRadioButton(QStringLiteral("&decimal"), mapPage);
  DecRadBtn->setGeometry(172, codeTop + 2, 80, 20);
  HexRadBtn = new QRadioButton(QStringLiteral("&hexadecimal"), mapPage);
  HexRadBtn->setGeometry(252, codeTop + 2, 110, 20);
  HotKeyLbl = new QLabel(QStringLiteral("Hot key:"), mapPage);
  HotKeyLbl->setGeometry(8, codeTop + 32, 85, 20);
  HotKeyEdt = new QLineEdit(mapPage);
  HotKeyEdt->setReadOnly(true);
  HotKeyEdt->setGeometry(95, codeTop + 30, 160, 24);
  HotKeyEdt->setStyleSheet(QStringLiteral("QLineEdit { background: palette(button); }"));
  HotKeyBtn = new QPushButton(QStringLiteral("Cha&nge..."), mapPage);
  HotKeyBtn->setGeometry(262, codeTop + 30, 90, 24);
  HotKeyBtn->setEnabled(false);
  connect(HotKeyBtn, &QPushButton::clicked, this, [this] {
    AnsiString font;
    const int32_t code = CurrentSymbol(font);
    if (code != kUndefined && FHost.ChangeSymbolHotKey(font, static_cast<char16_t>(code))) RefreshHotKey();
  });

  auto* charLbl = new QLabel(QStringLiteral("Character:"), specialPage);
  charLbl->setGeometry(8, 6, 100, 18);
  auto* keyLbl = new QLabel(QStringLiteral("Hot key:"), specialPage);
  keyLbl->setGeometry(288, 6, 100, 18);
  SpecSymbLstBx = new QListWidget(specialPage);
  SpecSymbLstBx->setGeometry(8, 26, 500, 250);
  SpecSymbLstBx->setItemDelegate(new TSpecSymbolDelegate(SpecSymbLstBx));
  SpecSymbLstBx->setUniformItemSizes(true);
  for (const TSpecSymbol& symbol : SpecialSymbols) {
    // The three tabbed columns are what TSpecSymbolDelegate splits again. The command is kept as
    // item data for InsertBtnClick, and the rows must keep the order of SpecialSymbols, since
    // ExportBtnClick uses the row as an index into it.
    const AnsiString key = FHost.CommandHotKeyText(symbol.Command);
    auto* item = new QListWidgetItem(
        QStringLiteral("%1\t%2\t%3").arg(QChar(symbol.Char), QString::fromLatin1(symbol.Name), Utf8(key)), SpecSymbLstBx);
    item->setData(Qt::UserRole, symbol.Command);
  }
  SpecSymbLstBx->setCurrentRow(0);

  const int pageHeight = codeTop + 64;
  // Wide enough for the favourites' buttons beside their map, whatever the font makes the grid.
  const int pagesWidth = std::max(531, buttonsLeft + 22 + 8 + 4);
  const int widthAdded = pagesWidth - 531;
  Pages->setGeometry(6, 6, pagesWidth, pageHeight + 30);
  const int buttonsTop = Pages->geometry().bottom() + 8;
  ClipBtn = new QPushButton(QStringLiteral("Add to Clip Li&brary"), this);
  ClipBtn->setGeometry(6, buttonsTop, 140, 26);
  CopyBtn = new QPushButton(QStringLiteral("S&end to Clipboard"), this);
  CopyBtn->setGeometry(152, buttonsTop, 130, 26);
  InsertBtn = new QPushButton(QStringLiteral("Insert"), this);
  InsertBtn->setDefault(true);
  InsertBtn->setGeometry(356 + widthAdded, buttonsTop, 88, 26);
  CloseBtn = new QPushButton(QStringLiteral("Close"), this);
  CloseBtn->setGeometry(449 + widthAdded, buttonsTop, 88, 26);
  resize(543 + widthAdded, buttonsTop + 34);

  // currentIndexChanged also fires when code sets the index: CheckCode makes use of that, and
  // other places block it. The subset box uses activated, which only the user's choice sends, so
  // GridChanged can select a subset without scrolling the map.
  connect(FontCmbBx, &QComboBox::currentIndexChanged, this, [this] { FontCmbBxChange(); });
  connect(SubsetCmbBx, &QComboBox::activated, this, [this] { SubsetCmbBxChange(); });
  connect(CharMap, &TCharMapWidget::CurrentChanged, this, [this] { GridChanged(*CharMap); });
  connect(FavCharMap, &TCharMapWidget::CurrentChanged, this, [this] { GridChanged(*FavCharMap); });
  connect(CharMap, &TCharMapWidget::Activated, this, [this] { CharMapDblClick(); });
  connect(FavCharMap, &TCharMapWidget::Activated, this, [this] { CharMapDblClick(); });
  connect(AddToFavBtn, &QToolButton::clicked, this, [this] { AddToFavBtnClick(); });
  connect(DelFavBtn, &QToolButton::clicked, this, [this] { DelFavBtnClick(); });
  connect(CodeEdt, &QLineEdit::textChanged, this, [this] { CodeEdtChange(); });
  connect(DecRadBtn, &QRadioButton::clicked, this, [this] { RadBtnClick(); });
  connect(HexRadBtn, &QRadioButton::clicked, this, [this] { RadBtnClick(); });
  connect(SpecSymbLstBx, &QListWidget::itemDoubleClicked, this, [this] { InsertBtnClick(); });
  connect(InsertBtn, &QPushButton::clicked, this, [this] { InsertBtnClick(); });
  connect(CloseBtn, &QPushButton::clicked, this, [this] {
    // As a picker the form runs modally and needs a result; as a tool window it is only hidden and
    // keeps its state for the next time.
    if (FPickerMode != 0)
      SetModalResult(mrCancel);
    else
      hide();
  });
  connect(ClipBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(true); });
  connect(CopyBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(false); });

  FActive = CharMap;
  const TInsertSymbolFormState& state = Options().Internal.InsertSymbol;
  (state.Hex ? HexRadBtn : DecRadBtn)->setChecked(true);
  FavCharMap->HexCodes = state.Hex;
  // While there is no FontManager to ask, the test accepts any font, so favourites are not turned
  // away merely because the font list is unavailable.
  SetFavorites(ParseFavoriteSymbols(BarsToLineBreaks(Options().FavSymbols),
                                    [](const AnsiString& font) { return !FontManager || FontManager->IndexOfFamily(font) >= 0; }),
               0);
  UpdateFontList();
  const bool installed = FontManager && FontManager->IndexOfFamily(state.Font) >= 0;
  // state refers to the live options, and SelectSymbol overwrites their font and symbol on its
  // way. Both arguments are copies made before the call, so the stored symbol still arrives.
  SelectSymbol(installed ? state.Font : AnsiString("Symbol"), static_cast<char16_t>(state.Symbol));
}

TInsertSymbolForm::~TInsertSymbolForm() {
  if (gForm == this) gForm = nullptr;
}

// The previews are placed in screen coordinates and do not follow the window, so they are hidden
// when it moves.
void TInsertSymbolForm::moveEvent(QMoveEvent* event) {
  TFloatingNonModalForm::moveEvent(event);
  CharMap->ShowPreview(false);
  FavCharMap->ShowPreview(false);
}

AnsiString TInsertSymbolForm::FavoriteLines() const { return FavoriteSymbolsText(FFavorites); }

// Signals are blocked so that refilling the box does not reload the map. If the map's font is no
// longer listed, findText gives -1: the box shows no choice while the map keeps its characters.
void TInsertSymbolForm::UpdateFontList() {
  const QSignalBlocker blocker(FontCmbBx);
  FontCmbBx->clear();
  if (FontManager) {
    TStringList names;
    FontManager->GetFontNames(names);
    for (int i = 0; i < names.Count(); ++i) FontCmbBx->addItem(Utf8(names[i]));
  }
  FontCmbBx->setCurrentIndex(FontCmbBx->findText(CharMap->FontFamily));
}

// Shows a character in a font, adding the font to the box when it is not listed. The box changes
// silently and FontCmbBxChange is called by hand, so it runs exactly once, even if the index was
// already right and Qt would send no signal. GridChanged at the end is needed because the one
// inside FontCmbBxChange still reported the character kept from before.
void TInsertSymbolForm::SelectSymbol(const AnsiString& font, char16_t code) {
  FReacting = false;
  int index = FontCmbBx->findText(Utf8(font));
  if (index < 0) {
    FontCmbBx->addItem(Utf8(font));
    index = FontCmbBx->count() - 1;
  }
  {
    const QSignalBlocker blocker(FontCmbBx);
    FontCmbBx->setCurrentIndex(index);
  }
  FReacting = true;
  FontCmbBxChange();
  CharMap->Grid.SetFontAndChar(code, {}, CharMap->Grid.Current());
  CharMap->Sync();
  Pages->setCurrentIndex(0);
  FActive = CharMap;
  GridChanged(*CharMap);
  CharMap->setFocus();
}

void TInsertSymbolForm::FontCmbBxChange() {
  const QString family = FontCmbBx->currentText();
  // Read before SetChars replaces the characters, so that a change of font stays on the same code
  // where it can.
  const char16_t keep = CharMap->Grid.CurrentCode();
  CharMap->FontFamily = family;
  bool hasSubsets = false;
  CharMap->Grid.SetChars(FontGridChars(Utf8Of(family), hasSubsets));
  CharMap->Grid.SetFontAndChar(keep, {});
  SubsetCmbBx->setVisible(hasSubsets);
  FillSubsets();
  CharMap->Sync();
  FavCharMap->update();
  Options().Internal.InsertSymbol.Font = Utf8Of(family);
  GridChanged(*CharMap);
}

void TInsertSymbolForm::FillSubsets() {
  const QSignalBlocker blocker(SubsetCmbBx);
  SubsetCmbBx->clear();
  for (const TSymbolSubset& subset : SymbolSubsets(CharMap->Grid.Chars()))
    SubsetCmbBx->addItem(QString::fromStdString(subset.Name), subset.Range);
}

// Finds the first and last cell of the chosen subset in one pass. The entry whose data is
// kUndefined gathers the characters that belong to no Unicode range. For a subset in cells 40 to
// 75 the character of cell 40 goes to SetFontAndChar together with 75, and cell 40 becomes the
// current one.
void TInsertSymbolForm::SubsetCmbBxChange() {
  if (!FReacting) return;
  const int32_t range = SubsetCmbBx->currentData().toInt();
  const std::vector<char16_t>& chars = CharMap->Grid.Chars();
  int32_t first = -1, last = -1;
  for (size_t i = 0; i < chars.size(); ++i) {
    const int found = FindUnicodeRange(chars[i]);
    if (found == range || (range == kUndefined && found < 0)) {
      if (first < 0) first = static_cast<int32_t>(i);
      last = static_cast<int32_t>(i);
    }
  }
  if (first < 0) return;
  CharMap->Grid.SetFontAndChar(chars[static_cast<size_t>(first)], {}, last);
  CharMap->Grid.SetCurrent(first);
  CharMap->Sync();
  FActive = CharMap;
  GridChanged(*CharMap);
}

// The single place where a changed grid reaches the other controls. An empty grid does not become
// active. ShowCode has to come before RefreshHotKey, because CurrentSymbol reads the code back
// from the field. Only the main map moves the subset box and is remembered in the options; moving
// through the favourites leaves both alone.
void TInsertSymbolForm::GridChanged(TCharMapWidget& grid) {
  if (grid.Grid.Count() > 0) FActive = &grid;
  ShowCode(grid.Grid.Count() > 0 ? grid.Grid.CurrentCode() : kUndefined);
  if (&grid == CharMap && grid.Grid.Count() > 0) {
    const int range = FindUnicodeRange(grid.Grid.CurrentCode());
    const QSignalBlocker blocker(SubsetCmbBx);
    SubsetCmbBx->setCurrentIndex(SubsetCmbBx->findData(range < 0 ? kUndefined : range));
    Options().Internal.InsertSymbol.Symbol = grid.Grid.CurrentCode();
  }
  RefreshHotKey();
  EnableButtons();
  CharMap->update();
  FavCharMap->update();
}

// FReacting is off while the text is set. Otherwise CodeEdtChange would take it for typing and
// make the main map active, even when the code came from a favourite.
void TInsertSymbolForm::ShowCode(int32_t code) {
  FReacting = false;
  CodeEdt->setText(QString::fromStdString(SymbolCodeText(code, HexRadBtn->isChecked())));
  FReacting = true;
}

// The favourites count only while they were used last and their current character still matches
// the field. Once another code is typed the main map is meant, because a typed code refers to the
// font chosen there.
TCharMapWidget& TInsertSymbolForm::ActiveGrid() const {
  const int32_t code = ParseSymbolCode(Utf8Of(CodeEdt->text()), HexRadBtn->isChecked());
  if (FActive == FavCharMap && FavCharMap->Grid.Count() > 0 && FavCharMap->Grid.CurrentCode() == code) return *FavCharMap;
  return *CharMap;
}

// Follows the user's typing. A code the map does not contain, or text that is no code, leaves the
// map's current cell where it is; the difference between cell and field is what CheckCode later
// acts on.
void TInsertSymbolForm::CodeEdtChange() {
  if (!FReacting) return;
  const int32_t code = ParseSymbolCode(Utf8Of(CodeEdt->text()), HexRadBtn->isChecked());
  FActive = CharMap;
  const std::vector<char16_t>& chars = CharMap->Grid.Chars();
  if (code != kUndefined && std::find(chars.begin(), chars.end(), static_cast<char16_t>(code)) != chars.end()) {
    CharMap->Grid.SetFontAndChar(static_cast<char16_t>(code), {});
    CharMap->Sync();
    Options().Internal.InsertSymbol.Symbol = code;
    const int range = FindUnicodeRange(static_cast<char16_t>(code));
    const QSignalBlocker blocker(SubsetCmbBx);
    SubsetCmbBx->setCurrentIndex(SubsetCmbBx->findData(range < 0 ? kUndefined : range));
  }
  RefreshHotKey();
  CharMap->update();
  FavCharMap->update();
}

void TInsertSymbolForm::RadBtnClick() {
  const bool hex = HexRadBtn->isChecked();
  // clicked also comes from a button that was already checked. Converting again would read the
  // text in the wrong base.
  if (hex == Options().Internal.InsertSymbol.Hex) return;
  Options().Internal.InsertSymbol.Hex = hex;
  FavCharMap->HexCodes = hex;
  // Only the notation changes, as from decimal 65 to hexadecimal 41, so CodeEdtChange is kept out;
  // it would turn an active favourite into a choice on the main map.
  FReacting = false;
  CodeEdt->setText(QString::fromStdString(SwitchCodeBase(Utf8Of(CodeEdt->text()), hex)));
  FReacting = true;
}

// Gives the code in the field with the font it belongs to. When the active grid does not hold the
// code it returns kUndefined and leaves font as it was, so callers have to test the code before
// using the font.
int32_t TInsertSymbolForm::CurrentSymbol(AnsiString& font) const {
  TCharMapWidget& grid = ActiveGrid();
  const int32_t code = ParseSymbolCode(Utf8Of(CodeEdt->text()), HexRadBtn->isChecked());
  const std::vector<char16_t>& chars = grid.Grid.Chars();
  const bool known = code != kUndefined && std::find(chars.begin(), chars.end(), static_cast<char16_t>(code)) != chars.end();
  if (!known) return kUndefined;
  font = &grid == FavCharMap ? grid.Grid.CurrentFont() : Utf8Of(CharMap->FontFamily);
  return code;
}

// Depends on the text of the code field, so it must run after that text is up to date. Without a
// known symbol there is nothing to assign a key to, and the button is disabled.
void TInsertSymbolForm::RefreshHotKey() {
  AnsiString font;
  const int32_t code = CurrentSymbol(font);
  HotKeyBtn->setEnabled(code != kUndefined);
  if (code == kUndefined) {
    HotKeyEdt->clear();
    return;
  }
  const AnsiString key = FHost.SymbolHotKeyText(font, static_cast<char16_t>(code));
  HotKeyEdt->setText(key.empty() ? QStringLiteral("(None)") : Utf8(key));
}

void TInsertSymbolForm::EnableButtons() {
  AddToFavBtn->setEnabled(CharMap->Grid.Count() > 0);
  DelFavBtn->setEnabled(!FFavorites.empty());
}

// Replaces the list and its grid together. Characters and fonts are parallel lists, and CellFamily
// and the painting read both with the same index. A negative current makes no choice here and
// leaves the current cell to the grid.
void TInsertSymbolForm::SetFavorites(const std::vector<TFavoriteSymbol>& favorites, int32_t current) {
  FFavorites = favorites;
  std::vector<char16_t> chars;
  std::vector<AnsiString> fonts;
  for (const TFavoriteSymbol& favorite : favorites) {
    chars.push_back(favorite.Code);
    fonts.push_back(favorite.Font);
  }
  FavCharMap->Grid.SetChars(chars, fonts);
  if (current >= 0) FavCharMap->Grid.SetCurrent(current);
  FavCharMap->Sync();
  EnableButtons();
}

void TInsertSymbolForm::AddToFavBtnClick() {
  if (CharMap->Grid.Count() == 0) return;
  std::vector<TFavoriteSymbol> favorites = FFavorites;
  // Works on a copy; SetFavorites then stores it, so list, grid and buttons change in one step.
  // The returned index becomes the current cell.
  const int32_t current = AddFavoriteSymbol(favorites, {Utf8Of(CharMap->FontFamily), CharMap->Grid.CurrentCode()});
  SetFavorites(favorites, current);
  FActive = FavCharMap;
  GridChanged(*FavCharMap);
}

void TInsertSymbolForm::DelFavBtnClick() {
  if (FFavorites.empty()) return;
  std::vector<TFavoriteSymbol> favorites = FFavorites;
  const int32_t current = DeleteFavoriteSymbol(favorites, FavCharMap->Grid.Current());
  SetFavorites(favorites, current);
  // A negative index means that no favourite is left to stand on. An empty grid cannot become
  // active, so focus and choice go back to the main map.
  if (current < 0) {
    FActive = CharMap;
    CharMap->setFocus();
    GridChanged(*CharMap);
  } else {
    GridChanged(*FavCharMap);
  }
}

// Returns true only if the active grid's current cell is the character in the code field, so
// callers may use that cell's font. In the other cases it reports the problem or offers to look
// for another font. Even when a font is found it returns false: the map then shows the character,
// and the user has to press the button again to use it.
bool TInsertSymbolForm::CheckCode(TCharMapWidget*& grid, int32_t& code) {
  grid = &ActiveGrid();
  code = ParseSymbolCode(Utf8Of(CodeEdt->text()), HexRadBtn->isChecked());
  if (grid->Grid.Count() == 0) return false;
  if (code != kUndefined && grid->Grid.CurrentCode() == code) return true;
  if (code == kUndefined) {
    ShowInfoMsg(kInvalidSymbolCodeMessage);
    CodeEdt->setFocus();
    return false;
  }
  const std::string typed = Utf8Of(CodeEdt->text());
  if (FPickerMode == 2) {
    // The picker's font is fixed: no other font is looked for.
    ShowInfoMsg(WithCode(kCodeNotInFontMessage, typed));
    return false;
  }
  if (ShowMessageDlg(WithCode(kCodeNotInFontQuestion, typed), mtConfirmation, mbYesNo) != mrYes) return false;
  // The font search takes a 16-bit character. A larger code such as 0x1F600 is not cut down to one
  // but is treated as found in no font.
  const AnsiString font = code <= 0xFFFF ? FHost.FindFontForChar(static_cast<char16_t>(code)) : AnsiString();
  const int index = font.empty() ? -1 : FontCmbBx->findText(Utf8(font));
  if (index < 0) {
    ShowInfoMsg(WithCode(kCodeInNoFontMessage, typed));
    return false;
  }
  // This index change runs FontCmbBxChange, which loads the new font's characters; only then can
  // the code be selected in the map.
  FontCmbBx->setCurrentIndex(index);
  CharMap->Grid.SetFontAndChar(static_cast<char16_t>(code), {});
  CharMap->Sync();
  GridChanged(*CharMap);
  return false;
}

void TInsertSymbolForm::CharMapDblClick() { InsertBtnClick(); }

// Also reached by a double click in either grid or in the list of special characters. That list
// runs a command and needs no code check. On the map page a picker just ends with mrOk and leaves
// the reading of the symbol to ChooseSymbol, while the tool window inserts it and stays open.
void TInsertSymbolForm::InsertBtnClick() {
  if (Pages->currentIndex() == 1) {
    if (QListWidgetItem* item = SpecSymbLstBx->currentItem()) FHost.RunCommand(item->data(Qt::UserRole).toInt());
    return;
  }
  TCharMapWidget* grid = nullptr;
  int32_t code = 0;
  if (!CheckCode(grid, code)) return;
  if (FPickerMode != 0) {
    SetModalResult(mrOk);
    return;
  }
  const AnsiString font = grid == FavCharMap ? grid->Grid.CurrentFont() : Utf8Of(CharMap->FontFamily);
  FHost.InsertSymbol(static_cast<char16_t>(code), font);
}

void TInsertSymbolForm::ExportBtnClick(bool toClipLibrary) {
  if (Pages->currentIndex() == 1) {
    const int row = SpecSymbLstBx->currentRow();
    if (row < 0 || row >= static_cast<int>(SpecialSymbols.size())) return;
    const TSpecSymbol& symbol = SpecialSymbols[static_cast<size_t>(row)];
    // A special character is exported with its command and no font; one from a grid, further down,
    // with its font and command 0.
    FHost.ExportSymbol(symbol.Char, {}, symbol.Command, SpecialSymbolClipFileName(symbol), toClipLibrary);
    return;
  }
  TCharMapWidget* grid = nullptr;
  int32_t code = 0;
  if (!CheckCode(grid, code)) return;
  const AnsiString font = grid == FavCharMap ? grid->Grid.CurrentFont() : Utf8Of(CharMap->FontFamily);
  FHost.ExportSymbol(static_cast<char16_t>(code), font, 0, SymbolClipFileName(font, code), toClipLibrary);
}

// Runs the same form as a modal picker. mode must not be 0, since FPickerMode is what makes OK and
// Cancel end the dialog; with 2 the font is hidden and cannot be changed. It returns the chosen
// code with its font in fontName, or 0 with fontName untouched on Cancel. Everything changed on
// the way has to be undone at the end.
int32_t TInsertSymbolForm::ChooseSymbol(AnsiString& fontName, int32_t initialCode, const std::vector<char16_t>* specialList,
                                        int mode) {
  // What the tool window looks like now, to be put back however the picker ends.
  struct TKept {
    QWidget* Widget;
    QRect Geometry;
    bool Hidden;
  };
  std::vector<TKept> kept;
  // isHidden tells whether a child itself was hidden. isVisible would be false for every child of
  // a closed window or an unselected page, and restoring from it would hide them all.
  for (QWidget* child : findChildren<QWidget*>()) kept.push_back({child, child->geometry(), child->isHidden()});
  const bool wasVisible = isVisible();
  const QPoint position = pos();
  const QSize size = this->size();
  const QString insertCaption = InsertBtn->text(), closeCaption = CloseBtn->text();
  const QString keptFont = CharMap->FontFamily;
  const char16_t keptCode = CharMap->Grid.CurrentCode();
  const int32_t keptTop = CharMap->Grid.TopRow();
  const int keptPage = Pages->currentIndex();
  // A copy, because FontCmbBxChange and GridChanged write the picker's font and symbol into these
  // options.
  const TInsertSymbolFormState keptState = Options().Internal.InsertSymbol;

  hide();
  // Changing a window flag makes Qt hide the window, so it is hidden first and appears again
  // through ShowModal.
  setWindowFlag(Qt::WindowStaysOnTopHint, false);
  FPickerMode = mode;
  // The font asked for, listed for this call when the box lacks it.
  const AnsiString askedFont = fontName;
  int fontIndex = FontCmbBx->findText(Utf8(fontName));
  const bool added = fontIndex < 0 && !fontName.empty();
  if (added) {
    FontCmbBx->addItem(Utf8(fontName));
    fontIndex = FontCmbBx->count() - 1;
  }
  Pages->setCurrentIndex(0);
  // With no font name given that the box knows, the index stays as it is and the picker opens with
  // the font last used.
  if (fontIndex >= 0) {
    const QSignalBlocker blocker(FontCmbBx);
    FontCmbBx->setCurrentIndex(fontIndex);
  }
  FontCmbBxChange();
  // Comes after FontCmbBxChange, which fills the map with the font's own characters and may show
  // the subset box again.
  if (specialList) {
    CharMap->Grid.SetChars(*specialList);
    SubsetLbl->hide();
    SubsetCmbBx->hide();
  }
  // An initial code of 0 means no wish; the map then stays on the character it has.
  if (initialCode != 0) CharMap->Grid.SetFontAndChar(static_cast<char16_t>(initialCode), {});
  CharMap->Sync();
  FActive = CharMap;
  GridChanged(*CharMap);

  InsertBtn->setText(QStringLiteral("OK"));
  CloseBtn->setText(QStringLiteral("Cancel"));
  const double scale = logicalDpiY() / 96.0;
  // The height gained by the hidden rows, scaled to the screen: 55 at 96 dpi, and at 120 dpi 68.75
  // rounded to 69. In mode 2 with a list the map itself also moves up by 15, so the controls below
  // rise by 70.
  const int up = static_cast<int>(std::lround(((mode == 2 && specialList) ? 70 : 55) * scale));
  if (mode == 2) {
    FontLbl->hide();
    FontCmbBx->hide();
    if (specialList) CharMap->move(CharMap->x(), CharMap->y() - static_cast<int>(std::lround(15 * scale)));
  }
  Pages->setTabVisible(1, false);
  for (QWidget* hidden : std::initializer_list<QWidget*>{FavLbl, FavCharMap, AddToFavBtn, DelFavBtn, HotKeyLbl, HotKeyEdt,
                                                          HotKeyBtn, ClipBtn, CopyBtn})
    hidden->hide();
  // Moved once by the same distance by which pages and window shrink. These are relative steps, so
  // a second picker call starts right only because the kept geometries are put back.
  for (QWidget* moved : std::initializer_list<QWidget*>{CodeLbl, CodeEdt, DecRadBtn, HexRadBtn, InsertBtn, CloseBtn})
    moved->move(moved->x(), moved->y() - up);
  Pages->resize(Pages->width(), Pages->height() - up);
  resize(width(), height() - up);
  Position = TFormPosition::poScreenCenter;
  CharMap->setFocus();

  const int result = ShowModal();
  int32_t code = 0;
  if (result == mrOk) {
    // mrOk is set only after CheckCode has agreed, so the grid's current cell is the character in
    // the code field.
    TCharMapWidget& grid = ActiveGrid();
    code = grid.Grid.CurrentCode();
    fontName = &grid == FavCharMap ? grid.Grid.CurrentFont() : Utf8Of(CharMap->FontFamily);
  }

  // Everything back as it was.
  FPickerMode = 0;
  hide();
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  Pages->setTabVisible(1, true);
  for (const TKept& k : kept) {
    // Geometry and hidden state go back together for every child, including those that were not
    // touched.
    k.Widget->setGeometry(k.Geometry);
    k.Widget->setHidden(k.Hidden);
  }
  resize(size);
  move(position);
  InsertBtn->setText(insertCaption);
  CloseBtn->setText(closeCaption);
  if (added) {
    const QSignalBlocker blocker(FontCmbBx);
    // Looked up by its text and taken out before the former font is selected, so that the next
    // index is searched in the final list.
    FontCmbBx->removeItem(FontCmbBx->findText(Utf8(askedFont)));
  }
  {
    const QSignalBlocker blocker(FontCmbBx);
    FontCmbBx->setCurrentIndex(FontCmbBx->findText(keptFont));
  }
  // Reloads the former font's characters, which also removes a special list. The character is
  // selected next and the top row set after it, since selecting may scroll; Sync then passes the
  // result to the scroll bar.
  FontCmbBxChange();
  CharMap->Grid.SetFontAndChar(keptCode, {});
  CharMap->Grid.ScrollTo(keptTop);
  CharMap->Sync();
  FActive = CharMap;
  GridChanged(*CharMap);
  Pages->setCurrentIndex(keptPage);
  // Last, because the calls above have written into these options again.
  Options().Internal.InsertSymbol = keptState;
  if (wasVisible) ShowFloating();
  return code;
}

TInsertSymbolForm& ShowInsertSymbolForm(QWidget* parent, IInsertSymbolHost& host) {
  // Parent and host are taken only when the form is made; with an existing form they have no
  // effect.
  if (!gForm) gForm = new TInsertSymbolForm(parent, host);
  if (gForm->isVisible())
    gForm->raise();
  else
    gForm->ShowFloating();
  return *gForm;
}

TInsertSymbolForm* InsertSymbolFormIfAny() { return gForm; }

int32_t ChooseSymbol(QWidget* parent, IInsertSymbolHost& host, AnsiString& fontName, int32_t initialCode,
                     const std::vector<char16_t>* specialList, int mode) {
  // A form made just for picking is not deleted afterwards. It stays hidden and serves later calls
  // of either kind.
  if (!gForm) gForm = new TInsertSymbolForm(parent, host);
  return gForm->ChooseSymbol(fontName, initialCode, specialList, mode);
}

void FreeInsertSymbolForm() {
  // Deleting a null pointer does nothing, so this may be called when no form was ever made.
  delete gForm;
  gForm = nullptr;
}
