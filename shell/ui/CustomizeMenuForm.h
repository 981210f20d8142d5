#pragma once
// "Menus": the main menu opened out in a picture painted like the menus, the categorised command
// list beside it and the buttons that edit the menu, over TMenuEditorModel.
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/ui/Forms.h"
#include "shell/MenuEditorModel.h"

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QScrollArea;
class TToolbarButtonImages;

// The picture of the edited menu: items drawn with the menu font, the current item and its
// ancestors highlighted, duplicates inverted, a column framed in 3D; items are dragged within
// it, and commands dropped on it from the list.
class TMenuPicture : public QWidget, public IMenuEditorHost {
  Q_OBJECT
public:
  explicit TMenuPicture(QWidget* parent);
  void SetModel(TMenuEditorModel* model) { FModel = model; }
  std::pair<int, int> MeasureItem(const TMenuNode& item, bool topLevel) override;
  // The model laid out again: the picture takes its size.
  void Relayout();
  // A command from the list being dragged over the picture (none: no drag from the list).
  std::optional<int32_t> ListDrag;
  std::function<void()> OnChanged;
  std::function<void()> OnRename;
  // The item's rectangle in the picture.
  QRect ItemRect(const TMenuPath& path) const;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  std::optional<std::pair<TMenuPath, size_t>> DropAt(const QPoint& at, const std::optional<TMenuPath>& dragged) const;
  void ShowCurrent();

  TMenuEditorModel* FModel = nullptr;
  QFont FFont;
  std::optional<TMenuPath> FDragged;
  bool FDragging = false;
  bool FLeft = false;
  QPoint FPressAt;
  std::optional<std::pair<TMenuPath, size_t>> FDrop;
};

class TCustomizeMenuFrm : public TFormEx {
  Q_OBJECT
public:
  TCustomizeMenuFrm(QWidget* parent, const std::vector<uint8_t>& userMenu, bool showHotKeys, const TToolbarButtonImages* images);
  ~TCustomizeMenuFrm() override;

  TMenuEditorModel& Model() { return *FModel; }

  QScrollArea* ScrlBx;
  TMenuPicture* PaintBx;
  QComboBox* CmdCmbBx;
  QListWidget* CmdLstBx;
  QPushButton *AddBtn, *DelBtn, *UpBtn, *DownBtn, *RenBtn, *NewSubMenuBtn, *RestoreBtn, *OKBtn, *CancelBtn;
  QCheckBox* ShowHotKeyChkBx;

  void RenameCurrent();

private:
  void FillCommands();
  void UpdateButtons();
  int32_t SelectedCommand() const;

  TMenuPicture* FPicture;
  std::unique_ptr<TMenuEditorModel> FModel;
};

// Tools > Menus...: on OK the main menu is the edited one (stored with the options) and whether
// menus show keys; the caller rebuilds the menus. False on Cancel, which changes nothing.
bool CustomizeMenus(const TToolbarButtonImages* images);
