#pragma once
// The widget of a document window's ruler over TRuler: it reads the window's document when the
// window refreshes its rulers, paints through the platform canvas into an off-screen picture
// copied in one block, passes the left button's clicks, drags and double clicks on, shows the
// sizing cursors, and answers for the ruler what a drag shows beyond it: the guide line inverted
// on the window's surface, the value hint window and the sounds.
#include <QImage>
#include <QWidget>

#include <functional>

#include "core/ui/HintWindow.h"
#include "window/Ruler.h"

class QLabel;
class TDocForm;

class TRulerWidget : public QWidget, public IHintShow, private IRulerFeedback {
  Q_OBJECT

public:
  // form: the window whose document the ruler shows (nullptr while it has none).
  TRulerWidget(bool vertical, std::function<TDocForm*()> form, QWidget* parent);
  ~TRulerWidget() override;

  TRuler& Ruler() { return FRuler; }
  // Re-reads the document and repaints only when what the ruler shows changed.
  void Refresh();
  // Ends a drag without applying it and shows the document's values again.
  void CancelDrag();
  // The value hint window while a drag shows one (nullptr otherwise).
  const QLabel* ValueHint() const;

protected:
  // The hint of the element under the pointer, asked for again while the pointer moves on.
  bool HintShow(THintInfo& info) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  // The snapshot of the window's document; false without one.
  bool Fresh(TRulerSnapshot& snapshot) const;
  TDocForm* LiveForm() const;
  // The drag ended (applied or not): the window tracks no more and shows its caret.
  void DragEnded(TDocForm* form);

  void InvertGuideLine(int32_t position, bool sparse) override;
  void ShowValueHint(const std::string& text, TPoint at) override;
  void HideValueHint() override;
  void PlaySound(int32_t event) override;

  TRuler FRuler;
  std::function<TDocForm*()> FForm;
  QImage FPicture;
  QLabel* FHint = nullptr;
};

// Every horizontal ruler of the program paints again (the selector's kind changed).
void RepaintHorizontalRulers();
