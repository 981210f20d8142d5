/*
 * Wraps and paints marked-up text. TRichViewer breaks the text into lines and calls back into
 * Measure for widths, and painting uses the same FontOf fonts, so the wrapping matches what is
 * drawn. A new layout, text or widget width lays the lines out again. SizeForWidth borrows the
 * same viewer for trial widths and puts the widget's width back before it returns.
 */
#include "core/ui/RichViewerWidget.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

#include "core/Types.h"

namespace {

// Red is in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
QColor FromBgr(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

TRichViewerWidget::TRichViewerWidget(QWidget* parent)
    : QWidget(parent), FViewer([this](std::string_view text, const TRichAttributes& attributes) {
        return Measure(text, attributes);
      }) {
  // Every pixel is painted: nothing to erase first, so nothing flickers.
  setAttribute(Qt::WA_OpaquePaintEvent);
  AutomaticColor = palette().color(QPalette::WindowText);
  FLineHeight = QFontMetrics(FontOf({})).height();
}

void TRichViewerWidget::SetLayout(const TRichViewerLayout& layout) {
  FViewer.Layout = layout;
  // The font size comes from the layout, so the line height is taken again and the text is set
  // anew to be wrapped with the new measures.
  FLineHeight = QFontMetrics(FontOf({})).height();
  FViewer.SetText(FViewer.Text(), width());
  update();
}

void TRichViewerWidget::SetText(const std::string& text) {
  FViewer.SetText(text, width());
  update();
}

QFont TRichViewerWidget::FontOf(const TRichAttributes& attributes) const {
  QFont font(QStringLiteral("Arial"));
  // The size in points at the screen's resolution, to the nearest pixel.
  const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
  // At 96 dpi a 10-point font is 13.33 pixels, rounded to 13. The lower bound of 1 is there
  // because Qt does not accept a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(dpi * FViewer.Layout.FontSize / 72.0))));
  font.setBold(attributes.Bold);
  font.setItalic(attributes.Italic);
  font.setUnderline(attributes.Underline);
  font.setStrikeOut(attributes.StrikeOut);
  return font;
}

int32_t TRichViewerWidget::Measure(std::string_view text, const TRichAttributes& attributes) const {
  return QFontMetrics(FontOf(attributes)).horizontalAdvance(FromUtf8(text));
}

QColor TRichViewerWidget::ColorOf(char code) const {
  const uint32_t value = RichColorValue(code);
  // kAutoColor is a marker, not a colour, so it is tested before the bytes are split.
  return value == kAutoColor ? AutomaticColor : FromBgr(value);
}

QString TRichViewerWidget::ShownText() const {
  QString shown;
  for (size_t i = 0; i < FViewer.Lines().size(); ++i) {
    for (const TRichPiece& piece : FViewer.LinePieces(i)) shown += FromUtf8(piece.Text);
    if (FViewer.EndsInLineBreak(i)) shown += QLatin1Char('\n');
  }
  return shown;
}

QSize TRichViewerWidget::SizeForWidth(int width) {
  FViewer.SetWidth(width);
  int widest = 0;
  for (size_t i = 0; i < FViewer.Lines().size(); ++i) {
    int lineWidth = 0;
    for (const TRichPiece& piece : FViewer.LinePieces(i)) lineWidth += Measure(piece.Text, piece.Attributes);
    widest = std::max(widest, lineWidth);
  }
  const TRichViewerLayout& layout = FViewer.Layout;
  const int lines = static_cast<int>(FViewer.Lines().size());
  // With width 300, margin 5 and a widest line of 180 the result is 190; a text that fills the
  // line never gets more than the width asked for.
  int fitted = std::min(width, widest + 2 * layout.Margin);
  // Wrapped again at the width it reports, the text must break into the same lines; the pieces
  // measured can fall short of what the wrapping counts at a break, and a line would be lost.
  FViewer.SetWidth(fitted);
  if (static_cast<int>(FViewer.Lines().size()) != lines) fitted = width;
  const QSize size(fitted, layout.HeaderHeight + 2 * layout.Margin + lines * FLineHeight);
  // Painting reads the same lines, so they must be wrapped for the real width again.
  FViewer.SetWidth(this->width());
  return size;
}

void TRichViewerWidget::resizeEvent(QResizeEvent* event) {
  FViewer.SetWidth(width());
  QWidget::resizeEvent(event);
}

void TRichViewerWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const TRichViewerLayout& layout = FViewer.Layout;
  const QColor background = FromBgr(layout.Background);
  painter.fillRect(rect(), background);
  if (HeaderPainter && layout.HeaderHeight > 0) {
    const QRect header(0, layout.Margin, width(), layout.HeaderHeight);
    // Saving and restoring keeps the header's clip, and whatever pen or font HeaderPainter sets,
    // away from the text below.
    painter.save();
    painter.setClipRect(header);
    HeaderPainter(painter, header);
    painter.restore();
  }
  // The text stays inside the margins: a word wider than the line is clipped at the right.
  painter.setClipRect(QRect(layout.Margin, 0, std::max(0, width() - 2 * layout.Margin), height()));
  for (size_t i = 0; i < FViewer.Lines().size(); ++i) {
    const int top = FViewer.LineTop(i, FLineHeight);
    // Lines run downward, so once one starts below the widget the rest can be skipped.
    if (top > height()) break;
    int x = layout.Margin;
    for (const TRichPiece& piece : FViewer.LinePieces(i)) {
      const QFont font = FontOf(piece.Attributes);
      const QFontMetrics metrics(font);
      painter.setFont(font);
      painter.setPen(ColorOf(piece.Attributes.Color));
      const QString text = FromUtf8(piece.Text);
      // drawText takes the baseline, so the ascent is added to the line's top.
      painter.drawText(x, top + metrics.ascent(), text);
      x += metrics.horizontalAdvance(text);
    }
  }
}
