#pragma once
// The Lists page of the side panel: a "Show" box that picks a list kind, and a tile for every
// list of the active document it accepts, each titled "List n" and showing the list's preview
// with the styles bound to its levels, in rows of at least 150 pixels and, on a wide page, in
// whole columns of 140. A double click runs the page's command (9330, the list's paragraphs
// selected); each document keeps the list highlighted last and the page's top index.
#include <QListWidget>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/ListManagerModel.h"
#include "dialogs/ListPreview.h"

class QComboBox;
class QLabel;
class TListManager;

class TListManagerListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TListManagerListBox(TListManager& page);
  // The tile's picture at size (the item the page highlights framed in blue).
  QImage TileImage(int row, const QSize& size);
  // The first item in view, and scrolling so that the item stands first (its column first on a
  // page of columns).
  int32_t TopIndex() const;
  void SetTopIndex(int32_t item);
  // Rows in view in a column and columns in view.
  int32_t VisibleRows() const;
  int32_t VisibleColumns() const;

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TListManager& FPage;
};

class TListManager : public QWidget {
  Q_OBJECT
public:
  explicit TListManager(QWidget* parent = nullptr);
  ~TListManager() override;

  TListManagerModel& Model() { return FModel; }
  const TListManagerLayout& Layout() const { return FLayout; }
  // Follows the document: rebuilt only when its lists, the filter, the highlight or the top
  // index differ.
  void Refresh(TDoc* doc);
  // The highlighted list of the shown document (nullptr: none).
  TAutoList* HighlightedList() const { return FModel.ListAt(FHighlighted); }
  int32_t HighlightedItem() const { return FHighlighted; }
  // The document forgets the highlighted list: the caret's list is highlighted next.
  void ClearHighlight(TDoc& doc);
  // 9330: the paragraphs of the highlighted list selected in the document.
  bool SelectListParagraphs(TDoc& doc);
  // The page laid out for its size.
  void Arrange(int width, int height);
  // What the last paint of a tile measured.
  const TListPreviewMetrics* TileMetrics(int32_t item) const;
  // The hover "Full preview": a truncated tile under the screen point (the button's and the
  // preview's screen places and the tile's measurements), and a tile's list drawn whole into an
  // image of the size given.
  bool PreviewHitTest(QPoint global, QPoint& button, QPoint& origin, TListPreviewMetrics& metrics) const;
  QImage FullPreviewImage(const QSize& size, int32_t item);
  // The height of a tile's title line.
  int TitleHeight() const;

  QLabel* ShowLbl;
  QComboBox* FilterCmbBx;
  TListManagerListBox* ListBox;

  // What the page needs of the program: the list (its handle, -1 none) and the top index each
  // document remembers, commands run (a double click runs 9330), the command states refreshed,
  // the document focused.
  std::function<int32_t&(TDoc& doc)> RememberedList;
  std::function<int32_t&(TDoc& doc)> RememberedTop;
  std::function<void(int32_t command)> ExecuteCommand;
  std::function<void()> RefreshCommandStates;
  std::function<void()> FocusDocument;
  // The top index that brings the highlighted item into view (whole columns on a page of
  // several): (item, top, rows, columns).
  std::function<int32_t(int32_t item, int32_t top, int32_t rows, int32_t columns)> TopIndexFor;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  friend class TListManagerListBox;
  void Fill(bool rebuilt);
  void Remember();

  TListManagerModel FModel;
  TListManagerLayout FLayout;
  std::vector<TListPreviewMetrics> FMetrics;
  int32_t FHighlighted = -1;
  bool FUpdating = false;
};
