/*
 * Shows a list of strings as a pop-up window, painted by hand, and reports the index picked
 * through a callback. TBrowseListModel holds the sizes, the scroll position, the selection and the
 * typed letters; the window passes it keys and mouse points, acts on the action it returns and
 * repaints. A timer drives scrolling while a button is held. Each way out goes through close(),
 * with FClosing set first so that the hide that follows does not close a second time, and the
 * window then deletes itself.
 */
#include "shell/ui/BrowseStrListForm.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>

#include "core/ui/Forms.h"
#include "core/ui/ResourceImages.h"

namespace {

constexpr int kBrowseGlyphWidth = 9, kBrowseGlyphHeight = 10;

// The strings are in the system's 8-bit encoding; the size is passed along, so the text does not
// end at a zero byte.
QString BrowseText(const AnsiString& text) { return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())); }

// The screen area of the main window's monitor (the one under the point without it).
TRect BrowseMonitorArea(const QPoint& at) {
  // Each step is a fallback for the one before: the main window's screen, the one under the point,
  // the primary one, and a fixed 1024 by 768 when there is no screen.
  QScreen* screen = nullptr;
  if (QWidget* main = MainFormWidget()) screen = main->screen();
  if (!screen) screen = QGuiApplication::screenAt(at);
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  // Right and bottom lie one past the last pixel. QRect::right() would give one less, so they are
  // computed from the width and height.
  return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

QRect BrowseRect(const TRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

TBrowseStrListForm::TBrowseStrListForm(const std::vector<AnsiString>& strings, const QPoint& at, std::function<void(int)> chosen)
    : QWidget(MainFormWidget(), Qt::Popup | Qt::FramelessWindowHint), FChosen(std::move(chosen)) {
  setObjectName(QStringLiteral("BrowseStrListForm"));
  // The window frees itself after close(), so a pointer to it must not be used once the list has
  // closed.
  setAttribute(Qt::WA_DeleteOnClose);
  // Qt does not clear the background before painting, so paintEvent has to cover the whole window:
  // border, margin, arrow rows and items.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  const QFontMetrics metrics(font());
  int tallest = 0, widest = 0;
  for (const AnsiString& s : strings) {
    const QRect bounds = metrics.boundingRect(BrowseText(s));
    tallest = std::max(tallest, std::max(bounds.height(), metrics.height()));
    widest = std::max(widest, metrics.horizontalAdvance(BrowseText(s)));
  }
  // The 6 extra pixels are 3 above and 3 below the text, and paintEvent relies on them: with a
  // tallest text of 15 the rows are 21 high, the text starts 3 down and the caret is 21 - 6 = 15
  // high.
  FModel = std::make_unique<TBrowseListModel>(strings, tallest + 6, widest, BrowseMonitorArea(at), TPoint{at.x(), at.y()});
  FGlyphs = TransparentByBottomLeft(PngResource("BROWSESTRLST"));
  setFixedSize(FModel->Width(), FModel->Height());
  move(FModel->Position().X, FModel->Position().Y);
  FRepeat.setInterval(kRepeatMs);
  connect(&FRepeat, &QTimer::timeout, this, [this] { RepeatTick(); });
}

TBrowseStrListForm::~TBrowseStrListForm() { FModel->Remember(); }

// The pointer is read afresh, since a mouse held still sends no move events. The window is
// repainted only when the tick really scrolled the list.
void TBrowseStrListForm::RepeatTick() {
  const QPoint pointer = mapFromGlobal(QCursor::pos());
  const int top = FModel->Top();
  FModel->RepeatTick(pointer.x(), pointer.y());
  if (FModel->Top() != top) update();
}

void TBrowseStrListForm::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  const TBrowseListModel& m = *FModel;
  const int w = width(), h = height();
  // The two-pixel border: light on the top and left, shadows on the bottom and right.
  painter.setPen(colors.color(QPalette::Button));
  painter.drawLine(0, 0, w - 1, 0);
  painter.drawLine(0, 0, 0, h - 1);
  painter.setPen(colors.color(QPalette::Base));
  painter.drawLine(1, 1, w - 2, 1);
  painter.drawLine(1, 1, 1, h - 2);
  painter.setPen(colors.color(QPalette::Shadow));
  painter.drawLine(0, h - 1, w - 1, h - 1);
  painter.drawLine(w - 1, 0, w - 1, h - 1);
  painter.setPen(colors.color(QPalette::Dark));
  painter.drawLine(1, h - 2, w - 2, h - 2);
  painter.drawLine(w - 2, 1, w - 2, h - 2);
  // The margin between the border and the rows.
  painter.fillRect(2, 2, w - 4, 1, colors.color(QPalette::Button));
  painter.fillRect(2, h - 3, w - 4, 1, colors.color(QPalette::Button));
  painter.fillRect(2, 2, 1, h - 4, colors.color(QPalette::Button));
  painter.fillRect(w - 3, 2, 1, h - 4, colors.color(QPalette::Button));

  if (m.HasArrows()) {
    const int rowHeight = m.ItemHeight();
    painter.fillRect(3, 3, w - 6, rowHeight, colors.color(QPalette::Button));
    painter.fillRect(3, h - 3 - rowHeight, w - 6, rowHeight, colors.color(QPalette::Button));
    for (int b = 0; b < 6; ++b) {
      const QRect r = BrowseRect(m.Button(b));
      const bool enabled = m.ButtonEnabled(b);
      // The picture has one column of 9 pixels per button, with enabled glyphs in the upper row
      // and disabled ones 10 pixels below: button 2 disabled is cut from (18, 10).
      const QRect glyph(b * kBrowseGlyphWidth, enabled ? 0 : kBrowseGlyphHeight, kBrowseGlyphWidth, kBrowseGlyphHeight);
      QPoint at(r.left() + (r.width() - kBrowseGlyphWidth) / 2, r.top() + (r.height() - kBrowseGlyphHeight) / 2);
      if (m.PressedButton() == b && enabled) at += QPoint(1, 1);
      painter.drawImage(at, FGlyphs, glyph);
    }
  }
  // One past the last row shown; a list shorter than the window stops at Count().
  const int last = std::min(m.Count(), m.Top() + m.Visible());
  const QFontMetrics metrics(font());
  for (int i = m.Top(); i < last; ++i) {
    const QRect r = BrowseRect(m.ItemRect(i));
    const bool selected = i == m.Selected();
    painter.fillRect(r, colors.color(selected ? QPalette::Highlight : QPalette::Button));
    painter.setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    // The text keeps 17 pixels free on either side, 34 in all: a row 200 wide cuts its text with
    // an ellipsis beyond 166.
    const QString text = metrics.elidedText(BrowseText(m.Strings()[static_cast<size_t>(i)]), Qt::ElideRight, r.width() - 34);
    painter.drawText(QRect(r.left() + 17, r.top() + 3, r.width() - 17, r.height() - 3), Qt::AlignLeft | Qt::AlignTop, text);
  }
  // The caret after the typed beginning of the selected item, while the list has the focus.
  if (hasFocus() && m.Selected() >= m.Top() && m.Selected() < last) {
    const AnsiString& typed = FModel->CaretPrefix();
    const QString item = BrowseText(m.Strings()[static_cast<size_t>(m.Selected())]);
    // The width is measured on the item's own text, as drawn above, and starts at the same 17
    // pixel indent.
    const int x = m.ItemArea().Left + 17 + metrics.horizontalAdvance(item.left(static_cast<qsizetype>(typed.size())));
    const int y = (m.Selected() - m.Top()) * m.ItemHeight() + m.ItemArea().Top + 3;
    painter.fillRect(x, y, 1, m.ItemHeight() - 6, colors.color(QPalette::HighlightedText));
  }
}

void TBrowseStrListForm::keyPressEvent(QKeyEvent* event) {
  TBrowseAction action = TBrowseAction::None;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: action = FModel->Key(TBrowseKey::Enter); break;
    case Qt::Key_Escape: action = FModel->Key(TBrowseKey::Escape); break;
    case Qt::Key_PageUp: FModel->Key(TBrowseKey::PageUp); break;
    case Qt::Key_PageDown: FModel->Key(TBrowseKey::PageDown); break;
    case Qt::Key_Home: FModel->Key(TBrowseKey::Home); break;
    case Qt::Key_End: FModel->Key(TBrowseKey::End); break;
    case Qt::Key_Up: FModel->Key(TBrowseKey::Up); break;
    case Qt::Key_Down: FModel->Key(TBrowseKey::Down); break;
    default: {
      // A key that yields no text, such as Shift alone, gives an empty array and types nothing.
      const QByteArray typed = event->text().toLocal8Bit();
      for (const char c : typed) FModel->Type(c);
      break;
    }
  }
  if (action == TBrowseAction::Choose) return Choose();
  if (action == TBrowseAction::Close) return CloseList();
  update();
}

void TBrowseStrListForm::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (FModel->MouseDown(p.x(), p.y())) FRepeat.start();
  update();
}

// Qt sends a double click in place of the second press, so without this every other one of a row
// of quick clicks on a scroll button would be lost.
void TBrowseStrListForm::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void TBrowseStrListForm::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  const int selected = FModel->Selected();
  FModel->MouseMove(p.x(), p.y());
  if (FModel->Selected() != selected) update();
}

void TBrowseStrListForm::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  FRepeat.stop();
  const TBrowseAction action = FModel->MouseUp(p.x(), p.y());
  if (action == TBrowseAction::Choose) return Choose();
  update();
}

void TBrowseStrListForm::hideEvent(QHideEvent* event) {
  FRepeat.stop();
  QWidget::hideEvent(event);
  // A pop-up hides when another window takes the mouse or the focus: that ends the list.
  if (!FClosing) {
    // A window hidden from outside is not closed yet, so close() is still needed for it to be
    // deleted. When CloseList caused the hide, the flag is already set and this is skipped.
    FClosing = true;
    close();
  }
}

// The index and the callback are copied before the window closes. The callback runs last, with the
// list already gone from the screen, so it may open windows of its own.
void TBrowseStrListForm::Choose() {
  const int index = FModel->Selected();
  std::function<void(int)> chosen = FChosen;
  CloseList();
  if (chosen) chosen(index);
}

void TBrowseStrListForm::CloseList() {
  if (FClosing) return;
  FClosing = true;
  FRepeat.stop();
  close();
}

TBrowseStrListForm* ShowBrowseList(const std::vector<AnsiString>& strings, const QPoint& at, std::function<void(int)> chosen) {
  if (strings.empty()) return nullptr;
  auto* form = new TBrowseStrListForm(strings, at, std::move(chosen));
  form->show();
  form->setFocus(Qt::PopupFocusReason);
  return form;
}
