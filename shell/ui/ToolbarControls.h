#pragma once
// The controls of a toolbar row. A row is an own widget that places its controls where the row
// fill put them (a QToolBar would move them to its own extension button): picture buttons, some
// with a drop-down arrow, separators, panels holding a box, and the end-of-row panels of the
// switch-toolbars and more-commands buttons. Every control carries its command as Tag.
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPainter;
class TAdvComboBox;

// The sample of an underline kind inside the rectangle; kinds 0 and 2 are the texts "(None)" and
// "Words only".
void PaintUnderlineSample(QPainter& painter, const QRect& rect, int32_t kind, const QColor& color);
QIcon UnderlineSampleIcon(int32_t kind);

// A toolbar button: pressed and mixed looks set by the manager, which also draws over it after
// the style painted it (colour bars, Format Brush frames).
class TToolbarButton : public QToolButton {
  Q_OBJECT
public:
  TToolbarButton(int32_t command, QWidget* parent);

  int32_t Tag() const { return FTag; }
  bool Mixed() const { return FMixed; }
  void SetMixed(bool mixed);
  // Pressed: shown down (the check look).
  bool Pressed() const { return isChecked(); }
  void SetPressed(bool pressed);

  // Drawn after the button itself.
  std::function<void(TToolbarButton& button, QPainter& painter)> OnPaintOver;
  // A press on the drop-down arrow of a button whose drop-down is not a menu (the colour tools).
  std::function<void(TToolbarButton& button)> OnArrowPressed;
  // A press on the arrow of a button with a menu, just before the menu opens (the button does
  // not show down then, so the menu learns its opener here).
  std::function<void(TToolbarButton& button)> OnMenuArrowPressed;
  // The arrow's width when the button has one.
  int ArrowWidth() const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // The manager decides the pressed state; a click does not toggle it.
  void nextCheckState() override {}

private:
  int32_t FTag;
  bool FMixed = false;
};

// A box on its panel.
class TToolbarBoxPanel : public QWidget {
  Q_OBJECT
public:
  TToolbarBoxPanel(int32_t command, QWidget* parent);
  int32_t Tag() const { return FTag; }
  TAdvComboBox* Box = nullptr;

private:
  int32_t FTag;
};

// The switch-toolbars or more-commands button at the end of row 0: a panel reaching to the row's
// end with the button at its right.
class TToolbarEndPanel : public QWidget {
  Q_OBJECT
public:
  TToolbarEndPanel(int32_t command, QWidget* parent);
  int32_t Tag() const { return FTag; }
  QToolButton* Button = nullptr;

private:
  int32_t FTag;
};

// One row of a toolbar: row 0 on the main window, the others in the toolbar's pop-up.
class TToolbarRowWidget : public QWidget {
  Q_OBJECT
public:
  TToolbarRowWidget(int toolbar, QWidget* parent);
  int Toolbar() const { return FToolbar; }
  // Tag of a child control: its command, 0 for none.
  static int32_t TagOf(const QWidget* control);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int FToolbar;
};
