/*
 * Shows drives in a combo box and folders in a list, with the folder logic left to the
 * TDirectoryList inside the list box. A click on a folder goes to FList, which reports back
 * through OnChange, where the rows are rebuilt, and OnDriveChange, where the combo box follows.
 * SetDirList links the two widgets both ways, and a QPointer link turns null once its widget is
 * destroyed. Calls run in both directions, so the test at the top of TDriveComboBox::SetDrive is
 * what ends the circle.
 */
#include "core/ui/FolderLists.h"

#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/ui/ResourceImages.h"

namespace {

constexpr int kIndentRole = Qt::UserRole + 1;
constexpr int kPathRole = Qt::UserRole;

QString FolderText(const std::string& text) { return QString::fromStdString(text); }

QIcon DriveIcon(bool removable) {
  // Loaded on the first call and kept for later ones; QPixmap needs the application object, so
  // that call must come after it exists.
  static const QIcon fixed(QPixmap::fromImage(TransparentByBottomLeft(PngResource("FIXEDDRIVE"))));
  static const QIcon stick(QPixmap::fromImage(TransparentByBottomLeft(PngResource("REMOVABLEDRIVE"))));
  return removable ? stick : fixed;
}

// Folder items stand indented by their level: the chain down to the current folder one step
// further each, its sub-folders one step beyond it.
class TIndentDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    // Just the left edge moves: an indent of 20 narrows the item by 20 and leaves its right edge
    // in place.
    shifted.rect.setLeft(option.rect.left() + index.data(kIndentRole).toInt());
    QStyledItemDelegate::paint(painter, shifted, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += index.data(kIndentRole).toInt();
    return size;
  }
};

}  // namespace

// ---- TDriveComboBox

TDriveComboBox::TDriveComboBox(TDriveKinds kinds, QWidget* parent) : QComboBox(parent), FKinds(kinds) {
  // Qt emits activated for the user's choice only, so the setCurrentIndex calls below do not lead
  // back here.
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (index >= 0 && static_cast<size_t>(index) < FDrives.size()) SetDrive(FDrives[static_cast<size_t>(index)].MountPoint);
  });
}

void TDriveComboBox::BuildDriveList() {
  BuildDriveList(::BuildDriveList(ReadMountTable(), FKinds,
                                  [](const TMountEntry& mount) { return IsRemovableBlockDevice(mount.Major, mount.Minor); }));
}

void TDriveComboBox::BuildDriveList(const std::vector<TDriveEntry>& drives) {
  FDrives.clear();
  clear();
  for (const TDriveEntry& drive : drives) {
    // Filtered here as well, since a caller may pass a list that was not built for FKinds.
    if (FKinds == TDriveKinds::Fixed && drive.Removable) continue;
    if (FKinds == TDriveKinds::Removable && !drive.Removable) continue;
    FDrives.push_back(drive);
    addItem(DriveIcon(drive.Removable), FolderText(DriveItemText(drive)));
  }
  for (size_t i = 0; i < FDrives.size(); ++i)
    if (FDrives[i].MountPoint == FDrive) setCurrentIndex(static_cast<int>(i));
}

void TDriveComboBox::SetDrive(const std::string& mountPoint) {
  if (currentIndex() >= 0 && mountPoint == FDrive) return;
  // Set before the list is told: if the list reports this same drive back, SetDrive finds it equal
  // to FDrive and returns, given a selected item.
  FDrive = mountPoint;
  for (size_t i = 0; i < FDrives.size(); ++i)
    if (FDrives[i].MountPoint == mountPoint) setCurrentIndex(static_cast<int>(i));
  if (FDirList) FDirList->SetDrive(mountPoint);
  emit DriveChanged();
}

void TDriveComboBox::SetDirList(TDirectoryListBox* list) {
  if (FDirList) FDirList->FDriveCombo = nullptr;
  FDirList = list;
  if (list) list->FDriveCombo = this;
}

// ---- TDirectoryListBox

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : TDirectoryListBox(SystemFolderListEnvironment(), parent) {}

TDirectoryListBox::TDirectoryListBox(TFolderListEnvironment environment, QWidget* parent)
    : QListWidget(parent), FList(std::move(environment)) {
  setItemDelegate(new TIndentDelegate(this));
  setUniformItemSizes(true);
  FList.OnChange = [this] {
    ShowItems();
    emit DirectoryChanged();
  };
  FList.OnDriveChange = [this](const std::string& drive) {
    if (FDriveCombo) FDriveCombo->SetDrive(drive);
  };
  // One click opens a folder.
  connect(this, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { SetDirectory(item->data(kPathRole).toString().toStdString()); });
}

void TDirectoryListBox::ShowItems() {
  // After a click this deletes the very row that was clicked, so the click handler copies the path
  // out of it before calling SetDirectory.
  clear();
  const QIcon opened = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  const std::vector<TFolderItem>& items = FList.Items();
  for (size_t i = 0; i < items.size(); ++i) {
    auto* item = new QListWidgetItem(items[i].Opened ? opened : closed, FolderText(FList.ItemText(static_cast<int>(i))), this);
    item->setData(kPathRole, FolderText(items[i].Path));
    item->setData(kIndentRole, items[i].Indent);
  }
  setCurrentRow(FList.CurrentIndex());
}
