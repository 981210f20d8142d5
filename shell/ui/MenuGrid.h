#pragma once
// A drop-down menu shown as a grid: its items stand in columns (a new column at every item marked
// "ColumnBreak", a bar between two columns) and are drawn as cells by the menu's own painter or
// like menu items. The grid is the menu's one entry and holds the items; a click or Enter on a
// cell closes the menu and runs the cell's item, the arrow keys move through the rows and
// columns.
#include <QWidget>

#include <functional>
#include <vector>

#include "shell/MenuColumns.h"

class QAction;
class QMenu;

class TMenuGrid : public QWidget {
  Q_OBJECT
public:
  using TCellSize = std::function<QSize(QAction& item)>;
  // Draws an item into its cell; hot: under the mouse or chosen by the keys.
  using TCellPainter = std::function<void(QPainter& painter, const QRect& cell, QAction& item, bool hot)>;

  TMenuGrid(QMenu& menu, std::vector<QAction*> items, const TCellSize& size, TCellPainter painter);

  int ItemCount() const { return static_cast<int>(FItems.size()); }
  QAction* Item(int index) const { return FItems[static_cast<size_t>(index)]; }
  QRect CellRect(int index) const;
  int ColumnCount() const { return static_cast<int>(FLayout.Bars.size()) + 1; }
  int HotItem() const { return FHot; }
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  int ItemAt(const QPoint& point) const;
  bool Usable(int index) const;
  void SetHot(int index);
  void Run(int index);

  QMenu& FMenu;
  std::vector<QAction*> FItems;
  TCellPainter FPainter;
  TMenuGridLayout FLayout;
  int FHot = -1;
};

// The size and look of an item drawn like a menu item: its check, icon, caption (bold for the
// menu's default item) and disabled look; a separator as a line.
QSize MenuItemCellSize(QAction& item);
void PaintMenuItemCell(QPainter& painter, const QRect& cell, QAction& item, bool hot);

// Shows the menu as a grid of its visible items: always when a painter is given (a gallery),
// else only when one of them starts a column. Returns the grid, or nullptr when the menu stays a
// list.
TMenuGrid* ArrangeMenuInColumns(QMenu& menu, const TMenuGrid::TCellSize& size = {},
                                const TMenuGrid::TCellPainter& painter = {});
// The grid a menu shows, nullptr when none.
TMenuGrid* MenuGridOf(const QMenu& menu);
// Marks the items that start a column so that all fit beside the control (on the screen's work
// area); items of itemHeight logical pixels.
void BalanceMenuColumns(const std::vector<QAction*>& items, const QWidget* control, int itemHeight);
