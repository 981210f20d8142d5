#pragma once
// The document bar: one tab a open document, in the order of the document list. A click on a tab
// activates its document; the active document's tab is shown pressed; the tab under the mouse
// carries a small close button. Tabs are reordered by dragging (the document list follows) and a
// tab dragged well off the bar closes its document. The tabs wrap over one to five rows or
// scroll, and the bar docks at any side of the main window (TDocBarLayout does the geometry).
//
// Names from disk are plain text everywhere: "&" never becomes a mnemonic, tooltips are never
// read as markup.
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "shell/toolbars/DocBarLayout.h"

class QToolButton;
class TDoc;

class TDocBar : public QWidget {
  Q_OBJECT
public:
  explicit TDocBar(QWidget* parent = nullptr);
  ~TDocBar() override;

  // ---- tabs
  // caption: the file name (its extension dropped unless extensions are shown); hint: the path;
  // icon: the picture of the file's kind when empty.
  void AddTab(const std::string& caption, const std::string& hint, TDoc* doc, const std::string& path,
              const QIcon& icon = QIcon());
  void DeleteTab(int index);
  void ClearTabs();
  int TabCount() const { return static_cast<int>(FTabs.size()); }
  int IndexOfDoc(const TDoc* doc) const;
  QToolButton* Tab(int index) const;
  TDoc* DocOfTab(int index) const;
  std::string PathOfTab(int index) const;
  // The selected tab is shown pressed; with ensureVisible it is scrolled into view.
  void SelectTab(int index, bool ensureVisible);
  int SelectedIndex() const { return FSelected; }
  void Layout(bool ensureVisible);
  const TDocBarLayout& CurrentLayout() const { return FLayout; }

  // ---- settings
  void SetAlign(int align);
  int Align() const { return FAlign; }
  void SetRows(int rows);
  int Rows() const { return FRows; }
  void SetFlat(bool flat);
  // Tabs take the setting as they are added.
  void SetShowExtensions(bool show) { FShowExtensions = show; }
  bool ShowsExtensions() const { return FShowExtensions; }

  QToolButton* BackButton() const { return FBack; }
  QToolButton* ForwardButton() const { return FForward; }
  QToolButton* CloseButton() const { return FClose; }
  // The tab the close button stands on, -1 when none.
  int HotTab() const;
  // The idle pass: when the mouse has left the hovered tab (and its close button) without the tab
  // being told, the tab is un-hovered and its close button hidden.
  void LeaveHoveredTab();

  // ---- what the bar asks of the program
  std::function<void(TDoc* doc)> OnActivate;             // a tab was clicked
  std::function<void(TDoc* doc)> OnClose;                // activate it, then close (command 140)
  std::function<void(int from, int to)> OnMove;          // a tab was dragged to another place
  std::function<void(int rows)> OnRowsChanged;           // the user dragged the row edge
  std::function<void(int width)> OnWidthChanged;         // the user dragged a side bar's edge
  std::function<void()> OnEdgeDoubleClick;               // hides the bar (command 6100)
  std::function<void(TDoc* doc)> OnHoverActivate;        // a drag rested on a tab for a second
  std::function<void()> OnForeignDrop;                   // something other than files was dropped
  std::function<bool()> DragAndDropAllowed;              // "Drag&Drop"

  // A drag of the mouse's own (a document window's middle button) rests on tabs as a dragged
  // item does: followed until no button is held any more.
  void FollowPointerHover();
  std::function<QPoint()> PointerPosition;  // global; the cursor's position when empty
  std::function<bool()> ButtonHeld;         // any mouse button down when empty

protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  struct TTab {
    QToolButton* Button = nullptr;
    TDoc* Doc = nullptr;
    std::string Text;  // the full caption
    std::string Path;
  };
  class TDropMarker;

  void FitCaption(TTab& tab, int width);
  void ShowCloseButton(int index);
  void HideCloseButton();
  void Scroll(int direction);
  bool OnSizingEdge(const QPoint& point) const;
  int TabAt(const QPoint& point) const;
  // Dragging a tab.
  void BeginTabDrag(int index);
  void MoveTabDrag(const QPoint& barPoint);
  void EndTabDrag(const QPoint& barPoint, bool cancel);
  bool FarOutside(const QPoint& barPoint) const;
  QIcon IconOf(const std::string& path);

  std::vector<TTab> FTabs;
  TDocBarLayout FLayout;
  int FSelected = -1;
  int FFirstVisible = 0;
  int FAlign = dbaBottom;
  int FRows = 1;
  bool FFlat = true;
  bool FShowExtensions = false;
  QToolButton* FBack = nullptr;
  QToolButton* FForward = nullptr;
  QToolButton* FClose = nullptr;
  QPointer<QToolButton> FHot;
  TDropMarker* FMarker = nullptr;
  std::map<std::string, QIcon> FIcons;  // by lower-case extension
  // The drag of a tab.
  int FPressedTab = -1;
  QPoint FPressPoint;
  bool FDragging = false;
  // The drag of the row edge.
  bool FResizing = false;
  // A drag from elsewhere resting on a tab.
  QTimer FHoverTimer;
  TDoc* FHoverDoc = nullptr;
  QTimer FPointerTimer;
  void HoverTab(int index);
  void EndHover();
};

// The close-tab button's picture and the cursor shown while a tab is dragged off the bar.
QPixmap DocBarCloseGlyph();
QCursor DocBarCloseCursor();
