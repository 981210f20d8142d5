/*
 * Draws the state of a clip chooser in a pop-up window and places it at the caret. ShowChooser
 * reads the chooser anew on each call, refills the list, derives the window's size from the label
 * and the list, and gives that size to PlaceClipChooser to get the position. A list item shows a
 * shortened name but carries its full entry, which the preview button passes to the Preview
 * callback. The window and its controls refuse the focus, so typing goes on in the document.
 */
#include "window/ui/ClipChooserForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

#include "core/Resources.h"
#include "window/CaretPopups.h"
#include "window/ClipChooser.h"
#include "window/ClipLibrary.h"
#include "window/InlinePreviewCache.h"

namespace {

constexpr int kLabelLeft = 4, kLabelTop = 3, kListTop = 22;

// What an entry shows: a clip's file name without folder and extension, a folder's own name.
QString EntryText(const std::string& entry) {
  // "lib/Images/" loses its slash and gives "Images"; "lib/a.b.txt" loses only the last extension
  // and gives "a.b". Without a slash rfind returns npos, and adding 1 wraps to 0, so the whole
  // text is the name. A name whose only dot comes first, such as ".txt", stays whole.
  std::string path = entry;
  const bool folder = !path.empty() && path.back() == '/';
  if (folder) path.pop_back();
  std::string name = path.substr(path.rfind('/') + 1);
  if (!folder) {
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  return QString::fromStdString(name);
}

QPixmap PreviewGlyph() {
  QPixmap glyph;
  if (const auto data = FindResourceData("PNG", "PREVSMALL"))
    glyph.loadFromData(data->Data, static_cast<uint>(data->Size), "PNG");
  return glyph;
}

// The clip's 40 x 40 thumbnail from the library's cache (white when it cannot be read).
QPixmap ClipThumbnail(const std::string& clip) {
  TDecodedPicture thumbnail;
  InlinePreviewCache().GetThumbnail(clip, ClipLibrary().FolderOfClip(clip), thumbnail);
  // The QImage only borrows the thumbnail's pixels, which die with this function; copy() gives the
  // pixmap's source its own.
  const QImage view(thumbnail.Pixels.data(), thumbnail.Width, thumbnail.Height, thumbnail.Width * 4, QImage::Format_RGB32);
  return QPixmap::fromImage(view.copy());
}

}  // namespace

TClipChooserForm::TClipChooserForm() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("ClipChooser"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  setAutoFillBackground(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
  colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
  setPalette(colours);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSize(8);
  FLabel = new QLabel(this);
  FLabel->setFont(arial);
  FLabel->move(kLabelLeft, kLabelTop);
  FList = new QListWidget(this);
  FList->setFont(arial);
  FList->setFocusPolicy(Qt::NoFocus);
  FList->setFrameShape(QFrame::Box);
  FList->setUniformItemSizes(true);
  FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FPreview = new QToolButton(this);
  FPreview->setFocusPolicy(Qt::NoFocus);
  FPreview->setToolTip(QStringLiteral("Preview"));
  FPreview->setIcon(QIcon(PreviewGlyph()));
  FPreview->setIconSize(QSize(16, 16));
  FPreview->setAutoRaise(true);
  FPreview->resize(16, 16);
  connect(FPreview, &QToolButton::clicked, this, [this] {
    const QListWidgetItem* item = FList->currentItem();
    // The callback is looked up at the click, so it may be set after construction. The list has no
    // current item when the chooser highlights none.
    if (item && Preview) Preview(item->data(Qt::UserRole).toString().toStdString());
  });
}

void TClipChooserForm::ShowChooser(const TClipChooser& chooser, QPoint caretBottomLeft, int caretHeight,
                                   bool thumbnailsOption) {
  if (!chooser.Active()) {
    hide();
    return;
  }
  FLabel->setText(QString::fromUtf8(chooser.Label()));
  FLabel->adjustSize();
  // The preview button beside the label, for clips only; the window as wide as both.
  FPreview->setVisible(!chooser.ListsFolders());
  // The window's width follows from the label: a label 100 wide puts the button at 109, its right
  // edge is 124 (QRect counts the last pixel), and the window is 130 wide with a list of 122.
  FPreview->move(FLabel->width() + 5 + kLabelLeft, 2);
  const int width = FPreview->geometry().right() + 1 + 5;
  QScreen* screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int screenHeight = screen ? screen->geometry().height() : 768;
  const int itemHeight = chooser.ItemHeight(thumbnailsOption);
  const int listHeight = chooser.ListHeight(screenHeight, thumbnailsOption);
  FList->clear();
  const bool thumbnails = chooser.Thumbnails(thumbnailsOption);
  const int iconSide = thumbnails ? kClipThumbnailSide : 16;
  FList->setIconSize(QSize(iconSide, iconSide));
  for (const std::string& entry : chooser.Entries()) {
    auto* item = new QListWidgetItem(EntryText(entry), FList);
    if (thumbnails) item->setIcon(QIcon(ClipThumbnail(entry)));
    // Folder entries end in a slash. Their toolbar picture is set after the thumbnail and so
    // replaces it.
    if (ToolbarPicture && !entry.empty() && entry.back() == '/') {
      const QString name = item->text();
      const int32_t id = name == QStringLiteral("Symbols")  ? 1000001040
                         : name == QStringLiteral("Images") ? 1000001020
                                                            : 1000001000;
      item->setIcon(QIcon(ToolbarPicture(id)));
    }
    // The shown text has lost the folder and extension, so the full entry is kept here for the
    // preview button.
    item->setData(Qt::UserRole, QString::fromStdString(entry));
    item->setSizeHint(QSize(width - 8, itemHeight));
  }
  FList->setCurrentRow(chooser.Highlighted());
  FList->setGeometry(4, kListTop, width - 8, listHeight);
  const int height = kListTop + listHeight + kLabelTop;
  TPopupPlacementInput input;
  input.Anchor = {caretBottomLeft.x(), caretBottomLeft.y()};
  input.CaretHeight = caretHeight;
  input.Width = width;
  input.Height = height;
  // Right and bottom are one past the last pixel; QRect's own right() and bottom() would be one
  // less.
  input.WorkArea = {available.left(), available.top(), available.left() + available.width(),
                    available.top() + available.height()};
  // Read before setGeometry and show below, so the placement sees the pop-up as the previous call
  // left it.
  input.Shown = isVisible();
  input.Current = {x(), y()};
  const TPopupPlacement place = PlaceClipChooser(input);
  setGeometry(place.TopLeft.X, place.TopLeft.Y, width, height);
  show();
}
