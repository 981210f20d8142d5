#pragma once
// The combo box of the toolbars and of the font, style and size fields of dialogs: browsing the
// dropped list changes nothing until a choice is made, the arrow keys open the list, the list is
// as wide as its widest item, and a TComboBoxHint can show a preview of the highlighted item
// beside the list.
#include <QWidget>

#include <functional>

#include "core/ui/WideControls.h"

class QPainter;

class TAdvComboBox : public TComboBoxW {
  Q_OBJECT
public:
  explicit TAdvComboBox(QWidget* parent = nullptr);

  void showPopup() override;
  void hidePopup() override;

  // The width the dropped list was given: the widest item plus the margin (and a scroll bar
  // when not every item fits), at least the combo box's own width.
  int DroppedWidth() const { return FDroppedWidth; }
  int DropWidthMargin = 10;
  // The list was closed without a choice: the next selection change is not the user's.
  bool IgnoreNextSelChange = false;
  std::function<void(TAdvComboBox* sender)> OnDropDown;
  std::function<void(TAdvComboBox* sender)> OnCloseUp;

protected:
  // Up and Down open the closed list instead of changing the selection.
  void keyPressEvent(QKeyEvent* event) override;

private:
  // On a toolbar that is not one of the main window's.
  bool OnSecondaryToolbar() const;
  bool OnToolbar() const;
  void ListClosedWithoutChoice();

  friend class TComboBoxHint;
  int FDroppedWidth = 0;
  bool FChosen = false;
};

// A preview beside a dropped combo box list of the item under the highlight (a font sample for
// a font name). It shows when the list drops and hides when it closes.
class TComboBoxHint : public QWidget {
  Q_OBJECT
public:
  using TPaintHint = std::function<void(QPainter& painter, TComboBoxHint* hint, int itemIndex)>;
  // Takes over the combo box's OnDropDown and OnCloseUp.
  TComboBoxHint(TAdvComboBox* combo, int width, int height, TPaintHint paintHint);

  void Show();
  void Hide();
  // Beside the dropped list, as large as the highlighted item's preview asks.
  void Place();

  TPaintHint OnPaintHint;
  // The room an item's preview needs: the window grows to it (never past the screen's right
  // edge) when it opens and whenever the highlight moves. None: the window keeps its size.
  std::function<QSize(int itemIndex)> OnMeasureHint;
  int LastIndex = -1;
  int HintWidth;
  int HintHeight;
  TAdvComboBox* Combo;

protected:
  void paintEvent(QPaintEvent* event) override;
};
