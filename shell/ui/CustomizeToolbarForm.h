#pragma once
// "Toolbars": the available commands of a category beside the installed commands of one toolbar,
// with the buttons, drags and options that edit them, over TCustomizeToolbarModel.
#include <QListWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/ui/Forms.h"
#include "shell/toolbars/CustomizeToolbarModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QTimer;
class TToolbarButtonImages;
class TToolbarManager;

// The two command lists of the dialog: items are dragged from either, and the form decides what a
// drop over them does.
class TToolbarCommandList : public QListWidget {
  Q_OBJECT
public:
  TToolbarCommandList(bool installed, QWidget* parent);
  bool Installed() const { return FInstalled; }
  // What the form does with drags over the list; each answers whether the drop is taken.
  std::function<bool(const QByteArray& source, const QPoint& at)> OnDragOver;
  std::function<void(const QByteArray& source, const QPoint& at)> OnDrop;
  std::function<void()> OnDragLeft;
  // A drag from the list begins and ends.
  std::function<void()> OnDragStarted;
  std::function<void()> OnDragEnded;

protected:
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  bool FInstalled;
};

// The drag format of the lists' items: "A" (an available command) or "I<row>" (an installed one).
inline constexpr const char* kToolbarItemMime = "application/x-quillora-toolbar-item";

class TCustomizeToolbarForm : public TFormEx {
  Q_OBJECT
public:
  TCustomizeToolbarForm(QWidget* parent, IToolbarCustomizeHost& host, int toolbarIndex, const TToolbarButtonImages* images);
  ~TCustomizeToolbarForm() override;

  TCustomizeToolbarModel& Model() { return *FModel; }

  QTabBar* CmdSetPgCtrl;
  QComboBox* CmdCatCmbBx;
  TToolbarCommandList* AvailCmdLstBx;
  QPushButton* AddCmdBtn;
  QPushButton* RmvCmdBtn;
  QComboBox* PanelCmbBx;
  TToolbarCommandList* PanelCmdLstBx;
  QPushButton* UpBtn;
  QPushButton* DownBtn;
  QLabel* DragDestImg;
  QCheckBox* ShowHotKeyChkBx;
  QCheckBox* DoubleCtrlChkBx;
  QPushButton *ApplyBtn, *ResetBtn, *OKBtn, *CancelBtn;

  // What a drag over the installed list does at a point of its viewport; the marker shows where
  // a taken drop lands.
  bool InstalledDragOver(const QByteArray& source, const QPoint& at);
  void InstalledDrop(const QByteArray& source, const QPoint& at);
  // One step of the drag's scrolling of the installed list, for the pointer at a global point.
  void AutoScrollStep(const QPoint& global);

private:
  // The lists, the page and the buttons as the model has them.
  void ShowModel();
  void ShowList(TToolbarCommandList& list, const std::vector<TToolbarCommandItem>& items, int row);
  void DragEnded();

  std::unique_ptr<TCustomizeToolbarModel> FModel;
  QTimer* FScrollTimer;
  bool FFilling = false;
};

// Runs the dialog for the toolbars; the buttons show enabled meanwhile. On OK the toolbar it
// showed last is the one it opens with next time.
void CustomizeToolbars(TToolbarManager& toolbars, IToolbarCustomizeHost& host);
