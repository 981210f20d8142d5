#pragma once
// The program's hint window and the application-wide hints: every control's tooltip shows in a
// THintWindow below the cursor, at most half the screen wide, kept on the screen that holds the
// main window, its text shown as plain text and broken where a word has no room to wrap.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "core/HintLayout.h"
#include "core/Types.h"

class THintWindow : public QWidget {
  Q_OBJECT
public:
  explicit THintWindow(QWidget* parent = nullptr);

  // The rectangle (from 0, 0) the text needs within maxWidth; breaks the text when a word is
  // wider than maxWidth.
  TEdges CalcHintRect(int32_t maxWidth, WideString& text);
  // Shows the text in the rectangle (desktop coordinates), kept on the screen, without
  // taking the focus.
  void ActivateHint(TEdges rect, const WideString& text);
  const WideString& Text() const { return FText; }
  // The data of the hint on show (0 for none).
  uintptr_t HintData() const { return FHintData; }
  void SetHintData(uintptr_t data) { FHintData = data; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  WideString FText;
  uintptr_t FHintData = 0;
};

// A control that adjusts its hint before it shows: the text (its tooltip at first), the place,
// the flags, the time-outs and the data. Answers true when no hint is to show.
class IHintShow {
public:
  virtual ~IHintShow() = default;
  virtual bool HintShow(THintInfo& info) = 0;
};

// A tooltip that shows the text as it stands, also where Qt shows it (a menu's items): every
// character escaped inside rich text, since Qt decides by itself whether a tooltip is markup.
QString LiteralToolTip(const QString& text);
// The text a tooltip shows in the hint window: a literal tooltip's own text, any other tooltip
// as it stands.
QString HintTextOfToolTip(const QString& tip);

// Shows the tooltips of all widgets through a THintWindow: install it on the application.
// Keys, clicks, the wheel and leaving the widget end a hint, as does the hide time-out. A widget
// that is an IHintShow is asked first; with a reshow time-out it is asked again when that runs
// out, while the pointer stays over it.
class THintFilter : public QObject {
public:
  explicit THintFilter(QObject* parent = nullptr);
  ~THintFilter() override;

  THintWindow* Hint() const { return FHint; }
  void HideHint();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool ShowHint(QWidget& widget, const QPoint& globalPos);
  void AskAgain();

  QPointer<THintWindow> FHint;
  QPointer<QWidget> FControl;
  QTimer FHideTimer;
  QTimer FReshowTimer;
};
