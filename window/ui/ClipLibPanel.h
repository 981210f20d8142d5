#pragma once
// The clip library page of the side panel: the tree of clip folders, the current folder's clips
// as icons with names or as thumbnails, and a preview of the current clip. A double click
// inserts the clip, Delete deletes it, and a clip dragged out of the list carries only the
// program's private clip format, so that only this program's document windows take it (they
// insert the current clip). The geometry and the decisions are Qt-free
// (window/ClipLibPanelLayout.h); the library and its thumbnails are window/ClipLibrary.h and
// window/InlinePreviewCache.h.
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "window/ui/ClipIconCache.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TClipLibFolder;
class TClipLibPanel;
class TClipLibrary;
class TInlinePreviewCache;

// The program's private clip format; a drag from the page offers it alone, without data.
inline constexpr const char* kClipLibraryMimeType = "application/x-quillora-cliplib";
// The sound a clip drag starts with.
inline constexpr int32_t kStartDragSound = 10000;

// What the page asks of the program.
class IClipLibPanelHost {
public:
  virtual ~IClipLibPanelHost() = default;
  // Runs a command through the command manager (5200 insert clip, 5205 delete clip).
  virtual void ExecuteCommand(int32_t command) = 0;
  // Brings the command states up to date now (which refreshes the page's selection).
  virtual void UpdateCommandStates() = 0;
  virtual void PlayEventSound(int32_t event) = 0;
  // The 16-pixel toolbar picture of an image id (the folder images).
  virtual QPixmap ToolbarPicture(int32_t id) = 0;
  // The first page of a document clip at 100 %, or a null image when it cannot be read.
  virtual QImage RenderDocumentPage(const std::string& clip) = 0;
  // The large preview window: a picture zoomed in a sizeable window, or a page at full size.
  virtual void ShowLargePreview(const QImage& picture, const std::string& fileName, bool zoomed) = 0;
};

// The clip list: Delete deletes the clip; the press, the drag and the double click go to the page.
class TClipListBox : public QListWidget {
public:
  explicit TClipListBox(TClipLibPanel& panel);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  TClipLibPanel& FPanel;
};

class TClipLibPanel : public QWidget {
public:
  TClipLibPanel(QWidget* parent, TClipLibrary& library, TInlinePreviewCache& thumbnails, IClipLibPanelHost& host);
  ~TClipLibPanel() override;

  // The side panel's refresh of the page: with the library changed (or a reset asked for) the
  // library is rescanned and the tree and list follow it; then the current clip, the preview and
  // the layout are brought up to date.
  void Refresh(bool libraryChanged, bool reset);
  TClipLibFolder* GetSelectedFolder() const;
  void FillFolderTree();
  void UpdateClipList();
  void UpdateSelection();
  void UpdatePreview();
  void LayoutControls(int width, int height);
  // The large preview of the current clip (the preview button, a double click on the preview).
  void PreviewClick();

  // The highlighted clip's full path; empty when none.
  std::string SelectedClip() const;
  const std::string& CurrentFolder() const { return FCurrentFolder; }
  bool ThumbnailMode() const { return FThumbnailMode; }
  bool PreviewShown() const { return FPreviewShown; }
  // A preview refresh is asked for and has not run yet.
  bool PreviewPending() const { return FPreviewTimer.isActive(); }

  QTreeWidget& Tree() const { return *FTree; }
  TClipListBox& List() const { return *FList; }
  QCheckBox& ThumbnailsBox() const { return *FThumbnails; }
  QCheckBox& ShowPreviewBox() const { return *FShowPreview; }
  QToolButton& PreviewButton() const { return *FPreviewButton; }
  QWidget& PreviewPanel() const { return *FPreviewPanel; }
  QLabel& PreviewImage() const { return *FPreviewImage; }
  QScrollArea& PreviewBox() const { return *FPreviewBox; }

  // ---- what the list and its delegate ask
  void ClipClick();
  void ClipPressed(QPoint point, Qt::MouseButton button);
  void ClipMoved(QPoint point, Qt::MouseButtons buttons);
  void ClipDoubleClicked();
  void DeletePressed();
  void DrawClip(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index);
  QString ClipHint(int row) const;

protected:
  void resizeEvent(QResizeEvent* event) override;
  // A double click on the preview opens the large preview.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void FolderChanged();
  void ThumbnailsClick();
  void ShowPreviewClick();
  void RequestPreview();
  void SetFolderIcon(QTreeWidgetItem& item) const;
  TClipLibFolder* FolderOf(const QTreeWidgetItem& item) const;
  void ShowNoPreview();
  void ShowPreviewPicture(const QImage& image);
  std::string RecentClipPath() const;
  void SelectFolderNode(TClipLibFolder* folder);

  TClipLibrary& FLibrary;
  TInlinePreviewCache& FCache;
  IClipLibPanelHost& FHost;
  QLabel* FFoldersLabel;
  QTreeWidget* FTree;
  QLabel* FClipsLabel;
  QCheckBox* FThumbnails;
  TClipListBox* FList;
  QWidget* FPreviewPanel;
  QCheckBox* FShowPreview;
  QToolButton* FPreviewButton;
  QScrollArea* FPreviewBox;
  QLabel* FPreviewImage;
  QTimer FPreviewTimer;
  TClipIconCache FIcons;
  std::array<QPixmap, 6> FFolderImages;

  std::string FCurrentFolder;
  bool FThumbnailMode = false;
  bool FPreviewShown = false;
  bool FReady = false;
  bool FActive = false;
  QPoint FDownPoint;
  int FPreviewPanelWidth = -1;
};
