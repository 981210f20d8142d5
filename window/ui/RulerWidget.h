#pragma once
// The widget of a document window's ruler over TRuler: it reads the window's document when the
// window refreshes its rulers, paints through the platform canvas into an off-screen picture
// copied in one block, and passes the left button's clicks on.
#include <QImage>
#include <QWidget>

#include <functional>

#include "window/Ruler.h"

class TDocForm;

class TRulerWidget : public QWidget {
public:
  // form: the window whose document the ruler shows (nullptr while it has none).
  TRulerWidget(bool vertical, std::function<TDocForm*()> form, QWidget* parent);

  TRuler& Ruler() { return FRuler; }
  // Re-reads the document and repaints only when what the ruler shows changed.
  void Refresh();

protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  // The snapshot of the window's document; false without one.
  bool Fresh(TRulerSnapshot& snapshot) const;

  TRuler FRuler;
  std::function<TDocForm*()> FForm;
  QImage FPicture;
};
