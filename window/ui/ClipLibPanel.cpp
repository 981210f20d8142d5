/*
 * Runs the clip library page: a folder tree, the list of the selected folder's clips and a preview
 * below. Refresh rescans the library, rebuilds the tree and list as needed and ends in
 * UpdateSelection, which stores the selected clip in the RecentClip option; the preview reads the
 * clip back from there. Previews are drawn later through a zero timer, so several requests give
 * one drawing. FReady is lowered while the code itself changes the controls, which keeps their
 * signals from being taken for the user's actions. Commands, page rendering and the large preview
 * are left to the host.
 */
#include "window/ui/ClipLibPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Colors.h"
#include "core/DataLocations.h"
#include "core/LangCompare.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "window/ClipLibPanelLayout.h"
#include "window/ClipLibrary.h"
#include "window/InlinePreviewCache.h"

namespace {

// Both roles have the same number without clashing: kFolderRole is used on tree items, kNameRole
// on list items.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole;
constexpr int kMarkerRole = Qt::UserRole + 1;
constexpr int32_t kInsertClip = 5200, kDeleteClip = 5205;
// The folder images: folder, open folder, images folder and open, symbols folder and open.
constexpr int32_t kFolderImageIds[6] = {1000001000, 1000001010, 1000001020, 1000001030, 1000001040, 1000001050};


// Keeps the slash, so the result compares directly with a folder's Path: "Images/a.png" gives
// "Images/". A name without a slash gives an empty text.
std::string FolderPartOf(const std::string& clip) {
  const size_t slash = clip.rfind('/');
  return slash == std::string::npos ? std::string() : clip.substr(0, slash + 1);
}

// The view borrows the picture's pixels; the copy owns its own and may outlive the picture.
QImage ImageOf(const TDecodedPicture& picture) {
  const QImage view(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * 4, QImage::Format_RGB32);
  return view.copy();
}

// Converts to 4 bytes a pixel first, then copies row by row into a buffer whose rows follow each
// other without gaps, the layout ImageOf reads.
TDecodedPicture PictureOf(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  TDecodedPicture picture(rgb.width(), rgb.height());
  for (int y = 0; y < rgb.height(); ++y)
    std::copy_n(rgb.constScanLine(y), static_cast<size_t>(rgb.width()) * 4, picture.Pixels.data() + static_cast<size_t>(y) * rgb.width() * 4);
  return picture;
}

// The palette keeps red in the lowest byte, so 0x0000FF is red here, the reverse of Qt's order.
// Without a colour manager the page is white.
QColor PageColour() {
  const int32_t color = ColorManager ? ColorManager->ActivePalette()[cePageBackground] : 0xFFFFFF;
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Hands the painting to the panel, which knows the current folder, the thumbnail mode and the
// caches. The list is its Qt parent and deletes it.
class TClipItemDelegate final : public QStyledItemDelegate {
public:
  explicit TClipItemDelegate(TClipLibPanel& panel) : QStyledItemDelegate(&panel.List()), FPanel(panel) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    FPanel.DrawClip(*painter, option, index);
  }

private:
  TClipLibPanel& FPanel;
};

}  // namespace

TClipListBox::TClipListBox(TClipLibPanel& panel) : QListWidget(&panel), FPanel(panel) {
  setObjectName(QStringLiteral("ClipList"));
  // Without tracking, move events come only while a button is down, and ClipMoved could not set
  // hints under a hovering pointer.
  setMouseTracking(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);  // the page starts its own drag
}

void TClipListBox::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete) {
    FPanel.DeletePressed();
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TClipListBox::mousePressEvent(QMouseEvent* event) {
  // The list handles the press first, so its current item is already the pressed one when the
  // panel hears of it.
  QListWidget::mousePressEvent(event);
  FPanel.ClipPressed(event->position().toPoint(), event->button());
}

void TClipListBox::mouseMoveEvent(QMouseEvent* event) {
  // The list's own rubber band and drag never start: the page decides.
  FPanel.ClipMoved(event->position().toPoint(), event->buttons());
  event->accept();
}

void TClipListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // The itemAt test keeps a double click on the empty part of the list from inserting the current
  // clip.
  if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) FPanel.ClipDoubleClicked();
}

TClipLibPanel::TClipLibPanel(QWidget* parent, TClipLibrary& library, TInlinePreviewCache& thumbnails, IClipLibPanelHost& host)
    : QWidget(parent), FLibrary(library), FCache(thumbnails), FHost(host) {
  setObjectName(QStringLiteral("ClipLibPanel"));
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(8);
  setFont(arial);
  QFont bold = arial;
  bold.setBold(true);
  FFoldersLabel = new QLabel(QStringLiteral("Clip folders:"), this);
  FFoldersLabel->setFont(bold);
  FTree = new QTreeWidget(this);
  FTree->setObjectName(QStringLiteral("ClipFolders"));
  FTree->setHeaderHidden(true);
  FTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTree->setIconSize(QSize(16, 16));
  FClipsLabel = new QLabel(QStringLiteral("Clips:"), this);
  FClipsLabel->setFont(bold);
  FThumbnails = new QCheckBox(QStringLiteral("Thumbnails"), this);
  FList = new TClipListBox(*this);
  FList->setItemDelegate(new TClipItemDelegate(*this));
  FPreviewPanel = new QWidget(this);
  FShowPreview = new QCheckBox(QStringLiteral("Show preview"), FPreviewPanel);
  FPreviewButton = new QToolButton(FPreviewPanel);
  FPreviewButton->setToolTip(QStringLiteral("Preview"));
  FPreviewButton->setAutoRaise(true);
  QPixmap glyph;
  if (const auto data = FindResourceData("PNG", "PREVSMALL")) glyph.loadFromData(data->Data, static_cast<uint>(data->Size), "PNG");
  FPreviewButton->setIcon(QIcon(glyph));
  FPreviewBox = new QScrollArea(FPreviewPanel);
  FPreviewBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FPreviewImage = new QLabel;
  FPreviewImage->setObjectName(QStringLiteral("ClipPreview"));
  FPreviewBox->setWidget(FPreviewImage);
  // A height of 0 marks the box as not laid out yet: UpdatePreview returns on it, and
  // LayoutControls takes it as a reason to place the preview's controls.
  FPreviewBox->resize(0, 0);
  FPreviewImage->installEventFilter(this);
  // Each check box as wide as its text, its height and 5 pixels.
  for (QCheckBox* box : {FThumbnails, FShowPreview}) {
    const int height = box->sizeHint().height();
    box->resize(box->fontMetrics().horizontalAdvance(box->text()) + height + 5, height);
  }
  // Kept in the order of kFolderImageIds, because SetFolderIcon computes the index.
  for (int i = 0; i < 6; ++i) FFolderImages[static_cast<size_t>(i)] = FHost.ToolbarPicture(kFolderImageIds[i]);

  // Starting a running timer only restarts it, so the requests made while one event is handled end
  // in a single UpdatePreview.
  FPreviewTimer.setSingleShot(true);
  FPreviewTimer.setInterval(0);
  connect(&FPreviewTimer, &QTimer::timeout, this, [this] { UpdatePreview(); });
  connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { FolderChanged(); });
  connect(FTree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { SetFolderIcon(*item); });
  connect(FTree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { SetFolderIcon(*item); });
  connect(FList, &QListWidget::itemSelectionChanged, this, [this] { ClipClick(); });
  // clicked comes from the user only; the setChecked calls that copy the options into the boxes do
  // not emit it.
  connect(FThumbnails, &QCheckBox::clicked, this, [this] { ThumbnailsClick(); });
  connect(FShowPreview, &QCheckBox::clicked, this, [this] { ShowPreviewClick(); });
  connect(FPreviewButton, &QToolButton::clicked, this, [this] { PreviewClick(); });
  // Raised last, when the controls and connections are complete: FolderChanged, ClipClick and the
  // check box handlers do nothing while it is down.
  FReady = true;
}

TClipLibPanel::~TClipLibPanel() = default;

// Nodes keep their folder's path, not the folder: a rescan by someone else (the clip chooser)
// may replace the tree before the page follows it.
TClipLibFolder* TClipLibPanel::FolderOf(const QTreeWidgetItem& item) const {
  TClipLibFolder* root = FLibrary.Root();
  return root ? root->FindByPath(item.data(0, kFolderRole).toString().toStdString()) : nullptr;
}

// Null when nothing is selected, and also when the library no longer has a folder with the node's
// path.
TClipLibFolder* TClipLibPanel::GetSelectedFolder() const {
  const QList<QTreeWidgetItem*> selected = FTree->selectedItems();
  return selected.isEmpty() ? nullptr : FolderOf(*selected.front());
}

void TClipLibPanel::SetFolderIcon(QTreeWidgetItem& item) const {
  const TClipLibFolder* folder = FolderOf(item);
  // Symbols counts 4, images 2 and expanded 1: an expanded images folder gives 3, the open images
  // picture, and a closed symbols folder 4.
  const int index = 4 * IsSymbolsFolder(folder) + 2 * IsImagesFolder(folder) + (item.isExpanded() ? 1 : 0);
  item.setIcon(0, QIcon(FFolderImages[static_cast<size_t>(index)]));
}

void TClipLibPanel::FillFolderTree() {
  const bool ready = FReady;
  // Clearing and filling the tree can change its selection. The old value is put back at the end,
  // so a caller that has already lowered the flag, as Refresh does, keeps it lowered.
  FReady = false;
  FTree->clear();
  TClipLibFolder* root = FLibrary.Root();
  if (root) {
    const std::function<void(TClipLibFolder&, QTreeWidgetItem*)> add = [&](TClipLibFolder& folder, QTreeWidgetItem* parent) {
      auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FTree);
      item->setText(0, QString::fromStdString(folder.Name));
      item->setData(0, kFolderRole, QString::fromStdString(folder.Path));
      // The tree owns the item, so this pointer holds only until the next clear();
      // SelectFolderNode relies on it.
      folder.Node = item;
      SetFolderIcon(*item);
      for (auto& sub : folder.Folders) add(*sub, item);
    };
    add(*root, nullptr);
  }
  FReady = ready;
}

// Accepts null, so Refresh may pass the root of an empty library without a test.
void TClipLibPanel::SelectFolderNode(TClipLibFolder* folder) {
  if (!folder || !folder->Node) return;
  auto* item = static_cast<QTreeWidgetItem*>(folder->Node);
  FTree->setCurrentItem(item);
  item->setSelected(true);
}

std::string TClipLibPanel::RecentClipPath() const {
  const std::string& stored = Options().ClipLib.RecentClip;
  return stored.empty() ? std::string() : ExpandStoredPath(stored);
}

// With libraryChanged the library is scanned again, and the result decides the work: 2, which
// reset forces, rebuilds the tree; 1 rebuilds it only when the selected folder is not the recent
// clip's; 1 or 2 refill the list. UpdateSelection runs in any case.
void TClipLibPanel::Refresh(bool libraryChanged, bool reset) {
  FActive = true;
  // The first refresh of a page builds its tree, whoever scanned the library before.
  if (FTree->topLevelItemCount() == 0) libraryChanged = reset = true;
  if (libraryChanged) {
    // The path is copied before the scan, since the scan may replace the folder objects and leave
    // the pointer dangling.
    std::string selectedPath;
    bool wasExpanded = false;
    if (TClipLibFolder* selected = GetSelectedFolder()) {
      selectedPath = selected->Path;
      wasExpanded = selected->Node && static_cast<QTreeWidgetItem*>(selected->Node)->isExpanded();
    }
    int32_t result = FLibrary.Refresh();
    if (reset) result = 2;
    // Selecting the folder and the row below would otherwise run FolderChanged and ClipClick
    // halfway through the update.
    FReady = false;
    const std::string recent = RecentClipPath();
    const std::string recentFolder = FolderPartOf(recent);
    if (result == 2 || (result == 1 && !selectedPath.empty() && selectedPath != recentFolder)) {
      FillFolderTree();
      TClipLibFolder* root = FLibrary.Root();
      // The recent clip's folder is selected again; if it has gone, the root takes its place.
      TClipLibFolder* folder = root ? root->FindByPath(recentFolder) : nullptr;
      if (!folder) folder = root;
      SelectFolderNode(folder);
      if (folder) {
        // Set by hand, because FolderChanged is muted here and SelectedClip builds its paths from
        // this field.
        FCurrentFolder = folder->Path;
        // A folder that was selected and collapsed before stays collapsed; otherwise the newly
        // selected folder is opened.
        if (!(folder->Path == selectedPath && !wasExpanded) && folder->Node)
          static_cast<QTreeWidgetItem*>(folder->Node)->setExpanded(true);
      }
    }
    // Comes after the tree, because UpdateClipList fills the list from the folder selected there.
    if (result >= 1) {
      UpdateClipList();
      if (FList->isEnabled() && FList->count() > 0) {
        const QString name = QString::fromStdString(recent.substr(recent.rfind('/') + 1));
        // Row 0 stands when the recent clip is not in this folder.
        int row = 0;
        for (int i = 0; i < FList->count(); ++i)
          if (FList->item(i)->data(kNameRole).toString() == name) row = i;
        FList->setCurrentRow(row);
      }
    }
    FReady = true;
  }
  UpdateSelection();
}

// Fills the list from the folder selected in the tree, in thumbnail mode only for an images or
// symbols folder with clips and the option on. Choosing the current row is left to the callers.
void TClipLibPanel::UpdateClipList() {
  TClipLibFolder* folder = GetSelectedFolder();
  const bool pictures = folder && (IsImagesFolder(folder) || IsSymbolsFolder(folder));
  const bool hasClips = folder && !folder->Files.empty();
  const bool symbols = IsSymbolsFolder(folder);
  FThumbnails->setVisible(pictures && hasClips);
  FThumbnails->setChecked(Options().ClipLib.Thumbnails);
  FThumbnailMode = Options().ClipLib.Thumbnails && pictures && hasClips;
  const int itemHeight = ClipItemHeight(FThumbnailMode, symbols);
  FList->setViewMode(FThumbnailMode ? QListView::IconMode : QListView::ListMode);
  FList->setMovement(QListView::Static);
  FList->setResizeMode(QListView::Adjust);
  FList->setWrapping(FThumbnailMode);
  FList->setUniformItemSizes(true);
  // The message is an ordinary item in a disabled list. SelectedClip, ClipHint, DrawClip and the
  // insert and delete handlers test isEnabled() to tell it from a clip.
  if (!hasClips) {
    FList->clear();
    auto* item = new QListWidgetItem(QString::fromUtf8(kNoClipsInFolder), FList);
    item->setSizeHint(QSize(FList->viewport()->width(), itemHeight));
    FList->setEnabled(false);
    return;
  }
  FList->setEnabled(true);
  const int count = static_cast<int>(folder->Files.size());
  // The same number of items: each takes its new text in place, so the list does not flicker.
  const bool inPlace = FList->count() == count;
  // The item of the "no clips" message can be reused too, when the next folder holds one clip;
  // this works because the loop writes its text, data, hint and size anew.
  if (!inPlace) FList->clear();
  for (int i = 0; i < count; ++i) {
    const TClipFile& file = folder->Files[static_cast<size_t>(i)];
    QListWidgetItem* item = inPlace ? FList->item(i) : new QListWidgetItem(FList);
    item->setText(QString::fromStdString(ClipDisplayName(file.Name)));
    item->setData(kNameRole, QString::fromStdString(file.Name));
    // Storing a different value makes the view repaint the row, so a clip with an unchanged name
    // but a new time is drawn again.
    item->setData(kMarkerRole, file.TimeOfDay);
    // A reused item could still carry the hint of another clip; ClipMoved sets the new one when
    // the pointer is over it.
    item->setToolTip(QString());
    item->setSizeHint(QSize(FThumbnailMode ? 40 : FList->viewport()->width(), itemHeight));
  }
}

// Reacts to the user's choice of another folder; selecting the current one again changes nothing,
// so the chosen clip is kept.
void TClipLibPanel::FolderChanged() {
  if (!FReady) return;
  TClipLibFolder* folder = GetSelectedFolder();
  if (!folder || folder->Path == FCurrentFolder) return;
  FReady = false;
  UpdateClipList();
  if (FList->isEnabled() && FList->count() > 0) FList->setCurrentRow(0);
  // Must be set before UpdateCommandStates: until then SelectedClip would join the old folder with
  // a name from the new one.
  FCurrentFolder = folder->Path;
  FHost.UpdateCommandStates();
  LayoutControls(width(), height());
  FReady = true;
}

// Joins FCurrentFolder, which ends in a slash, with the stored file name, since the shown text may
// differ from it. Empty when the list holds only the message, when no folder is set, or when the
// current item is not selected.
std::string TClipLibPanel::SelectedClip() const {
  const QListWidgetItem* item = FList->currentItem();
  if (!item || !FList->isEnabled() || FCurrentFolder.empty() || !item->isSelected()) return {};
  return FCurrentFolder + item->data(kNameRole).toString().toStdString();
}

void TClipLibPanel::UpdateSelection() {
  FReady = false;
  const std::string clip = SelectedClip();
  // The preview is drawn from this option, so it is stored before the preview is requested.
  Options().ClipLib.RecentClip = clip.empty() ? std::string() : ShortenStoredPath(clip);
  // PreviewClip names the clip of the last preview, so an unchanged selection draws nothing. The
  // second test covers an empty selection while a picture is still shown.
  if (clip != FCache.PreviewClip || (clip.empty() && FPreviewShown)) RequestPreview();
  FShowPreview->setChecked(Options().ClipLib.Preview);
  TClipLibFolder* folder = GetSelectedFolder();
  FPreviewButton->setVisible(folder && !folder->Files.empty());
  LayoutControls(width(), height());
  FReady = true;
}

// Only tells the host that command states may have changed; the clip becomes the recent one in
// UpdateSelection.
void TClipLibPanel::ClipClick() {
  if (FReady) FHost.UpdateCommandStates();
}

void TClipLibPanel::ThumbnailsClick() {
  if (!FReady) return;
  Options().ClipLib.Thumbnails = FThumbnails->isChecked();
  FReady = false;
  // The files stay the same, so the same row is the same clip; it must be read before clear()
  // drops the current row.
  const int row = FList->currentRow();
  FList->clear();  // another item kind: built again
  UpdateClipList();
  if (row >= 0 && row < FList->count()) FList->setCurrentRow(row);
  FReady = true;
  LayoutControls(width(), height());
}

void TClipLibPanel::ShowPreviewClick() {
  if (!FReady) return;
  // Flips the option itself. When it goes off, the requested UpdatePreview returns at once and the
  // last picture stays in the hidden box.
  Options().ClipLib.Preview = !Options().ClipLib.Preview;
  RequestPreview();
  LayoutControls(width(), height());
}

void TClipLibPanel::RequestPreview() { FPreviewTimer.start(); }

bool TClipLibPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FPreviewImage && event->type() == QEvent::MouseButtonDblClick) {
    PreviewClick();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TClipLibPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Until the first Refresh has set FActive there is no tree to lay out.
  if (FActive) LayoutControls(width(), height());
}

// Collects the panel's state, lets LayoutClipLibPanel compute the places and applies them. Called
// after changes of size, folder, mode or preview option, as each of them enters the computation.
void TClipLibPanel::LayoutControls(int width, int height) {
  TClipLibFolder* folder = GetSelectedFolder();
  TClipLibLayoutInput input;
  input.Width = width;
  input.Height = height;
  input.TreeEmpty = FTree->topLevelItemCount() == 0;
  input.FolderHasClips = folder && !folder->Files.empty();
  input.SymbolsFolder = IsSymbolsFolder(folder);
  input.ThumbnailMode = FThumbnailMode;
  input.PreviewOn = Options().ClipLib.Preview;
  input.ThumbnailsBoxWidth = FThumbnails->width();
  const TClipLibLayout layout = LayoutClipLibPanel(input);
  FFoldersLabel->move(layout.FoldersLabel.X, layout.FoldersLabel.Y);
  FTree->setGeometry(layout.Tree.Left, layout.Tree.Top, layout.Tree.Width(), layout.Tree.Height());
  FClipsLabel->move(layout.ClipsLabel.X, layout.ClipsLabel.Y);
  FThumbnails->move(layout.ThumbnailsBox.X, layout.ThumbnailsBox.Y);
  FList->setGeometry(layout.List.Left, layout.List.Top, layout.List.Width(), layout.List.Height());
  if (FThumbnailMode) {
    // One pixel is held back so that a full row stays narrower than the view: 201 pixels and 4
    // columns give cells of 50, 200 together. Both max calls guard against a zero column count or
    // cell width.
    const int cell = std::max(1, (FList->viewport()->width() - 1) / std::max(1, layout.Columns));
    FList->setGridSize(QSize(cell, ClipItemHeight(true, input.SymbolsFolder)));
  } else {
    // An empty size switches the grid off, and the items' own size hints count again.
    FList->setGridSize(QSize());
  }
  const int previewHeight = input.PreviewOn ? kPreviewPanelHeight : kPreviewPanelHeightOff;
  FPreviewPanel->setGeometry(layout.PreviewPanel.Left, layout.PreviewPanel.Top, layout.PreviewPanel.Width(), previewHeight);
  FPreviewPanel->setVisible(layout.PreviewVisible);
  // The preview's controls are placed only on the first layout or when a size differs, because
  // each placing requests a new preview. With a check box 17 high the box starts at 18 and is
  // kPreviewPanelHeight - 18 high, which is what the last test expects next time.
  if (FPreviewBox->height() == 0 || FPreviewPanelWidth != FPreviewPanel->width() ||
      FPreviewBox->height() != kPreviewPanelHeight - FShowPreview->height() - 1) {
    FPreviewPanelWidth = FPreviewPanel->width();
    FShowPreview->move(0, 1);
    FPreviewButton->setGeometry(FPreviewPanel->width() - 18, 0, 18, 18);
    const int top = FShowPreview->y() + FShowPreview->height();
    FPreviewBox->setGeometry(0, top, FPreviewPanel->width(), kPreviewPanelHeight - top);
    RequestPreview();
  }
  // The box is hidden but keeps its size, which PreviewClick needs to draw a preview while the
  // option is off.
  FPreviewBox->setVisible(input.PreviewOn);
}

// Draws the message as a picture of the box's size. At least 1 x 1, since a QPainter cannot paint
// on an empty image.
void TClipLibPanel::ShowNoPreview() {
  QImage image(std::max(1, FPreviewBox->viewport()->width()), std::max(1, FPreviewBox->viewport()->height()),
               QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Button));
  QPainter painter(&image);
  painter.setFont(font());
  painter.drawText(image.rect(), Qt::AlignCenter, QString::fromUtf8(kNoClipPreview));
  painter.end();
  ShowPreviewPicture(image);
  // Tells PreviewClick that there is nothing to enlarge.
  FPreviewShown = false;
}

void TClipLibPanel::ShowPreviewPicture(const QImage& image) {
  FPreviewImage->setPixmap(QPixmap::fromImage(image));
  // The scroll area does not resize its widget by itself; its scroll bars follow from this size.
  FPreviewImage->resize(image.size());
}

// Draws the recent clip into the preview box in one of three ways: a picture clip is decoded,
// another clip of an images or symbols folder shows its thumbnail, and any other clip is rendered
// as a document page and cropped. A failed decoding or rendering shows the message instead.
void TClipLibPanel::UpdatePreview() {
  // Drops a waiting request when PreviewClick calls this directly.
  FPreviewTimer.stop();
  if (FPreviewBox->height() <= 0 || !Options().ClipLib.Preview) return;
  const std::string clip = RecentClipPath();
  // Recorded before the drawing, so a clip that cannot be shown is not tried again at each
  // UpdateSelection.
  FCache.PreviewClip = clip;
  if (clip.empty()) {
    ShowNoPreview();
    return;
  }
  const QSize box(std::max(1, FPreviewBox->viewport()->width()), std::max(1, FPreviewBox->viewport()->height()));
  const QColor window = palette().color(QPalette::Base);
  if (IsPictureClip(clip)) {
    TDecodedPicture picture;
    if (!DecodeClipPicture(clip, picture)) {
      ShowNoPreview();
      return;
    }
    QImage image(box, QImage::Format_RGB32);
    image.fill(window);
    int32_t w = picture.Width, h = picture.Height;
    const int32_t roomW = std::max(1, box.width() - 2), roomH = std::max(1, box.height() - 2);
    QImage shown = ImageOf(picture);
    if (w > roomW || h > roomH) {
      // The larger ratio wins, so both sides fit. A box of 202 x 102 leaves room for 200 x 100; a
      // picture of 400 x 300 has the ratios 2 and 3 and becomes 133 x 100. Smaller pictures are
      // not enlarged, and no scaled side falls below 2 pixels.
      const double factor = std::max(static_cast<double>(w) / roomW, static_cast<double>(h) / roomH);
      w = std::max<int32_t>(2, static_cast<int32_t>(std::lround(w / factor)));
      h = std::max<int32_t>(2, static_cast<int32_t>(std::lround(h / factor)));
      shown = ImageOf(StretchHalftone(picture, w, h));
    }
    QPainter painter(&image);
    painter.drawImage((box.width() - w) / 2, (box.height() - h) / 2, shown);
    // The painter must let go of the image before it is turned into a pixmap.
    painter.end();
    ShowPreviewPicture(image);
    FPreviewShown = true;
    return;
  }
  TClipLibFolder* folder = FLibrary.FolderOfClip(clip);
  if (IsImagesFolder(folder) || IsSymbolsFolder(folder)) {
    TDecodedPicture thumbnail;
    FCache.GetThumbnail(clip, folder, thumbnail);
    QImage image(box, QImage::Format_RGB32);
    image.fill(window);
    QPainter painter(&image);
    painter.drawImage((box.width() - thumbnail.Width) / 2, (box.height() - thumbnail.Height) / 2, ImageOf(thumbnail));
    painter.end();
    ShowPreviewPicture(image);
    FPreviewShown = true;
    return;
  }
  const QImage page = FHost.RenderDocumentPage(clip);
  if (page.isNull()) {
    ShowNoPreview();
    return;
  }
  const TDecodedPicture pixels = PictureOf(page);
  const QColor pageColour = PageColour();
  // The mask removes the alpha byte from Qt's colour and leaves red, green and blue for the
  // comparison with the page's pixels.
  const TRect crop = CropPagePicture(pixels, static_cast<uint32_t>(pageColour.rgb() & 0xFFFFFF));
  const int bar = FPreviewBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const TPreviewPlacement place = PlacePreviewCrop(crop, page.width(), FPreviewBox->width(), FPreviewBox->height(), bar);
  // The image takes its size from the placement, not from the box; the part around the crop keeps
  // the page colour.
  QImage image(place.ImageWidth, place.ImageHeight, QImage::Format_RGB32);
  image.fill(pageColour);
  QPainter painter(&image);
  painter.drawImage(QPoint(place.CropLeft, 0), page, QRect(crop.Left, crop.Top, crop.Width(), crop.Height()));
  painter.end();
  ShowPreviewPicture(image);
  FPreviewShown = true;
}

void TClipLibPanel::PreviewClick() {
  if (!Options().ClipLib.Preview && !FPreviewShown) {
    // UpdatePreview does nothing while the option is off, so it is raised for this one call. This
    // draws the recent clip and sets FPreviewShown, which decides below whether there is anything
    // to enlarge.
    Options().ClipLib.Preview = true;
    UpdatePreview();
    Options().ClipLib.Preview = false;
  }
  if (!FPreviewShown) return;
  const std::string clip = RecentClipPath();
  const std::string name = clip.substr(clip.rfind('/') + 1);
  if (IsPictureClip(clip)) {
    TDecodedPicture picture;
    // Decoded again, because the preview box may hold only a reduced copy.
    if (DecodeClipPicture(clip, picture)) FHost.ShowLargePreview(ImageOf(picture), name, true);
    return;
  }
  const QImage page = FHost.RenderDocumentPage(clip);
  if (!page.isNull()) FHost.ShowLargePreview(page, name, false);
}

// A right press makes the clip under the pointer current and reports it, so the commands fit that
// clip. A left press only notes where a drag could begin.
void TClipLibPanel::ClipPressed(QPoint point, Qt::MouseButton button) {
  if (button == Qt::RightButton) {
    if (QListWidgetItem* item = FList->itemAt(point)) {
      FList->setCurrentItem(item);
      FList->setFocus();
      ClipClick();
    }
  } else if (button == Qt::LeftButton) {
    FDownPoint = point;
  }
}

void TClipLibPanel::ClipMoved(QPoint point, Qt::MouseButtons buttons) {
  // The comparison needs the left button alone; with a second button held no drag starts.
  if (Options().Edit.DragDrop && buttons == Qt::LeftButton && FList->isEnabled() && FList->currentItem() &&
      ClipDragStarts({FDownPoint.x(), FDownPoint.y()}, {point.x(), point.y()}, QApplication::styleHints()->startDragDistance())) {
    FHost.UpdateCommandStates();
    FHost.PlayEventSound(kStartDragSound);
    auto* data = new QMimeData;
    // The format's name alone marks the drag as a library clip; it carries no bytes. The drag
    // takes over the data object.
    data->setData(QString::fromUtf8(kClipLibraryMimeType), QByteArray());
    auto* drag = new QDrag(FList);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // exec returns only when the drag is over, and the point of this event is then out of date for
    // a hint.
    return;
  }
  if (QListWidgetItem* item = FList->itemAt(point)) {
    const QString hint = ClipHint(FList->row(item));
    if (item->toolTip() != hint) item->setToolTip(hint);
  }
}

// Collects what ClipItemHint needs to choose the text: the clip's kind, its cached size hint, and
// the name's width against the list's, less a visible scroll bar.
QString TClipLibPanel::ClipHint(int row) const {
  const QListWidgetItem* item = FList->item(row);
  if (!item || !FList->isEnabled()) return {};
  const std::string file = item->data(kNameRole).toString().toStdString();
  TClipHintInput input;
  input.ThumbnailMode = FThumbnailMode;
  input.PictureClip = IsPictureClip(file);
  input.SizeHint = FCache.GetHint(FCurrentFolder + file);
  input.Name = ClipDisplayName(file);
  input.NameWidth = FList->fontMetrics().horizontalAdvance(QString::fromStdString(input.Name));
  input.ListWidth = FList->width();
  input.ScrollBarWidth = FList->verticalScrollBar()->isVisible() ? FList->verticalScrollBar()->width() : 0;
  return QString::fromStdString(ClipItemHint(input));
}

// A disabled list shows only the message, so there is no clip to insert.
void TClipLibPanel::ClipDoubleClicked() {
  if (FList->isEnabled()) FHost.ExecuteCommand(kInsertClip);
}

void TClipLibPanel::DeletePressed() {
  if (FList->isEnabled()) FHost.ExecuteCommand(kDeleteClip);
}

// Paints one item: the message of an empty folder, a thumbnail in a frame, or an icon with the
// name. The panel's palette is used, and save and restore keep the pen and clipping from reaching
// the next item.
void TClipLibPanel::DrawClip(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QRect r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  painter.save();
  if (!FList->isEnabled()) {
    painter.fillRect(r, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(r.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter.restore();
    return;
  }
  const std::string file = FCurrentFolder + index.data(kNameRole).toString().toStdString();
  if (FThumbnailMode) {
    TDecodedPicture thumbnail;
    FCache.GetThumbnail(file, FLibrary.FolderOfClip(file), thumbnail);
    painter.fillRect(r, palette().color(QPalette::Base));
    if (selected) {
      painter.setPen(Qt::black);
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so 2 is taken
      // off at the right and bottom to leave an equal margin of 1.
      painter.drawRect(r.adjusted(1, 1, -2, -2));
    }
    // Keeps a thumbnail larger than the cell from painting over the frame.
    painter.setClipRect(r.adjusted(2, 2, -2, -2));
    painter.drawImage(r.left() + (r.width() - thumbnail.Width) / 2, r.top() + (r.height() - thumbnail.Height) / 2, ImageOf(thumbnail));
    painter.restore();
    return;
  }
  painter.fillRect(r, palette().color(selected ? QPalette::Highlight : QPalette::Base));
  const QIcon icon = FIcons.GetIcon(file);
  // Centred in the row: a height of 20 puts the 16-pixel icon 2 pixels down. It ends at 19, and
  // the text starts at 22.
  icon.paint(&painter, QRect(r.left() + 3, r.top() + (r.height() - 16) / 2, 16, 16));
  painter.setPen(palette().color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QFontMetrics metrics = FList->fontMetrics();
  // The name is fitted to the width left beside the icon, measured in the list's own font.
  const std::string name = FitClipName(index.data(Qt::DisplayRole).toString().toStdString(), r.width() - 22,
                                       [&](const std::string& text) { return metrics.horizontalAdvance(QString::fromStdString(text)); });
  painter.drawText(QRect(r.left() + 22, r.top(), r.width() - 22, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(name));
  painter.restore();
}
