/*
 * Draws a one-line text field by hand and edits it through a model that holds the items, the caret
 * and the scroll position. Keys and clicks become model calls. Those that change the text report
 * success or refusal to Edited, while caret moves only repaint. The model measures items through a
 * callback into the widget, so widths come from the same ItemText strings that paintEvent draws.
 * It also needs the widget's width, which SetText and resizeEvent hand over.
 */
#include "dialogs/ui/LevelTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/Drawing.h"
#include "platform/ui/QtCanvas.h"

namespace {

// Red goes in the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
TColor ToTColor(const QColor& color) { return TColor(color.red() | color.green() << 8 | color.blue() << 16); }

}  // namespace

// The measuring callback reads the font metrics on each call, so the font set in the body below
// applies to later measurements.
TLevelTextEdit::TLevelTextEdit(QWidget* parent, TGetPlaceholder getPlaceholder)
    : QWidget(parent),
      FGetPlaceholder(std::move(getPlaceholder)),
      FModel([this](char16_t item) { return static_cast<int32_t>(fontMetrics().horizontalAdvance(ItemText(item, nullptr))); }) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::IBeamCursor);
  setAttribute(Qt::WA_InputMethodEnabled);
  // The wide Unicode face shows more of the characters a level text may hold.
  const QString unicodeFace = QStringLiteral("Arial Unicode MS");
  QFont font(QFontDatabase::hasFamily(unicodeFace) ? unicodeFace : QStringLiteral("Arial"));
  font.setPixelSize(13);
  setFont(font);
}

// Values 0 to 8 are placeholders, not characters: item 2 reads "3" unless the callback replaces
// the text. For an ordinary character color is left untouched, so the caller must preset it.
QString TLevelTextEdit::ItemText(char16_t item, QColor* color) const {
  if (item < 9) {
    QColor background(Qt::lightGray);
    QString text = QString::number(item + 1);
    if (FGetPlaceholder) FGetPlaceholder(item, background, text);
    if (color) *color = background;
    return text;
  }
  return QString(QChar(item));
}

// The width goes in before the text, so the model doesn't place the caret by an outdated one.
// Loading doesn't call OnTextChanged.
void TLevelTextEdit::SetText(const WideString& text, int32_t caret) {
  FModel.SetClientWidth(width());
  FModel.SetText(text, caret);
  update();
}

void TLevelTextEdit::Remeasure() {
  FModel.SetFirstVisible(FModel.FirstVisible());
  update();
}

// A refused edit beeps and is counted, with no repaint and no OnTextChanged.
void TLevelTextEdit::Edited(bool done) {
  if (!done) {
    ++FBeeps;
    QApplication::beep();
    return;
  }
  update();
  if (OnTextChanged) OnTextChanged();
}

void TLevelTextEdit::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor window = palette().color(QPalette::Base);
  painter.fillRect(rect(), window);
  painter.setPen(QColor(128, 128, 128));
  painter.drawLine(0, 0, width() - 1, 0);
  painter.drawLine(0, 0, 0, height() - 1);
  painter.setPen(QColor(64, 64, 64));
  painter.drawLine(1, 1, width() - 2, 1);
  painter.drawLine(1, 1, 1, height() - 2);
  painter.setPen(QColor(192, 192, 192));
  painter.drawLine(1, height() - 2, width() - 2, height() - 2);
  painter.drawLine(width() - 2, 1, width() - 2, height() - 2);
  const QFontMetrics metrics = fontMetrics();
  const int top = (height() - metrics.height()) / 2;
  int x = 3;
  const std::vector<char16_t>& items = FModel.Items();
  for (int32_t i = FModel.FirstVisible(); i < static_cast<int32_t>(items.size()); ++i) {
    const int32_t w = FModel.ItemWidth(i);
    // An item that doesn't fit whole is not drawn: at width 100, x = 90 and w = 8 give 98, past
    // the limit of 97.
    if (x + w > width() - 3) break;
    QColor background = window;
    const QString text = ItemText(items[static_cast<size_t>(i)], &background);
    // A placeholder's colour is kept apart from the window colour (a dark scheme included).
    if (items[static_cast<size_t>(i)] < 9)
      painter.fillRect(QRect(x, top, w, metrics.height()),
                       ToQColor(AdaptColorToBackground(ToTColor(background), ToTColor(window))));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(QRect(x, top, w, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += w;
  }
  // Drawn last so that no item's background covers the caret.
  if (hasFocus()) painter.fillRect(QRect(FModel.CaretX(), top, 1, metrics.height()), palette().color(QPalette::Text));
}

void TLevelTextEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace: Edited(FModel.Backspace()); return;
    case Qt::Key_Delete: Edited(FModel.Delete()); return;
    case Qt::Key_Home: FModel.Home(); update(); return;
    case Qt::Key_End: FModel.End(); update(); return;
    case Qt::Key_Left: FModel.Left(); update(); return;
    case Qt::Key_Right: FModel.Right(); update(); return;
    default: break;
  }
  if (event->matches(QKeySequence::Paste) ||
      (event->key() == Qt::Key_Insert && event->modifiers() == Qt::ShiftModifier)) {
    const QString text = QApplication::clipboard()->text().left(kMaxLevelTextItems);
    Edited(FModel.Paste(WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()))));
    return;
  }
  const QString text = event->text();
  // Control codes such as Tab or Escape go to the base class; as items, codes below 9 would read
  // as placeholders.
  if (!text.isEmpty() && text.at(0).unicode() >= 32 && !(event->modifiers() & Qt::ControlModifier)) {
    Edited(FModel.Type(WideString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()))));
    return;
  }
  QWidget::keyPressEvent(event);
}

void TLevelTextEdit::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setFocus();
  FModel.SetCaretIndex(FModel.IndexAtX(static_cast<int32_t>(event->position().x())));
  update();
}

// The caret is painted only with the focus, so gaining or losing it needs a repaint.
void TLevelTextEdit::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  update();
}

void TLevelTextEdit::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  update();
}

void TLevelTextEdit::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FModel.SetClientWidth(width());
}
