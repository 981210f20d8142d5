#pragma once
// Pop-up menus: opened at a point, kept on the screen that holds the main window and opening
// upward above their control when they do not fit below it; and the document window's context
// menu, which joins the items of up to ten pop-up menus into one.
#include <QMenu>
#include <QPointer>

#include <functional>
#include <vector>

class TPopupMenu : public QMenu {
  Q_OBJECT
public:
  explicit TPopupMenu(QWidget* parent = nullptr);

  // Runs before the menu opens (list commands fill their items here).
  std::function<void(TPopupMenu&)> OnPopup;
  // The control the menu is opened for, or none.
  QPointer<QWidget> PopupComponent;

  void DoPopup();
  // Opens the menu at (x, y), desktop coordinates.
  void Popup(int x, int y);

protected:
  // A typed character runs or highlights the item whose "&" letter, else first letter, it is.
  void keyPressEvent(QKeyEvent* event) override;
};

// Opens the menu at (x, y), desktop coordinates, no further right than the work area of the
// main window's screen allows; for a control (or none), a menu that would reach below the screen
// or its work area opens upward, ending at the control's top, when there is room above it.
void PopupMenuAt(QMenu& menu, int x, int y, QWidget* component);

// The control the last pop-up menu that closed was opened for; item handlers read it.
QWidget* LastPopupComponent();

// Appends a copy of source to dest: caption, picture, check, enabled, default (bold), visible, command
// number and click, with copies of its sub-items.
void AddMenuItemCopy(QMenu& dest, const QAction& source);
void CopyMenuSubItems(QMenu& dest, const QMenu& source);
// Fires the menu's OnPopup, then copies its items to the end of combined.
void AppendPopupMenuItems(QMenu& combined, TPopupMenu& menu);

// Opens one pop-up menu at (x, y) made of the menus in turn: empty slots at the end are dropped,
// an empty slot between menus is a separator. updateStates sets the items' states (the command
// manager's) before the menu opens. The menu frees itself once closed.
TPopupMenu* ShowCommandPopup(int x, int y, const std::vector<TPopupMenu*>& menus,
                             const std::function<void(QMenu&)>& updateStates);
