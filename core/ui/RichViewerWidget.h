#pragma once
// The rich message viewer on the screen: the lines TRichViewer lays out, painted run by run in
// "Arial" of the layout's size with the emphasis and colour of each run, below a header strip its
// owner may paint. A word wider than the viewer is clipped at its right edge.
#include <QFont>
#include <QWidget>

#include <functional>
#include <string>

#include "core/RichViewer.h"

class TRichViewerWidget : public QWidget {
  Q_OBJECT
public:
  explicit TRichViewerWidget(QWidget* parent = nullptr);

  // Set before the text: where the viewer draws and in what size.
  void SetLayout(const TRichViewerLayout& layout);
  // The text (UTF-8 with the rich-message markup), laid out for the widget's width.
  void SetText(const std::string& text);
  // Paints the header strip (the widget's width, the layout's header height) on the background.
  std::function<void(QPainter&, const QRect&)> HeaderPainter;
  // The colour of "^A" (automatic): the window text colour unless set.
  QColor AutomaticColor;

  const TRichViewer& Viewer() const { return FViewer; }
  // The height of one line: the font's height.
  int LineHeight() const { return FLineHeight; }
  // The text without markup, each "^p" a "\n" (the lines a long text wraps into join as they
  // stand: their spaces stay with them).
  QString ShownText() const;
  // The height the text needs at a width, header and margins included, and the width of its
  // widest line there (margins included).
  QSize SizeForWidth(int width);
  // The font of a state.
  QFont FontOf(const TRichAttributes& attributes) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  int32_t Measure(std::string_view text, const TRichAttributes& attributes) const;
  QColor ColorOf(char code) const;

  TRichViewer FViewer;
  int FLineHeight = 0;
};
