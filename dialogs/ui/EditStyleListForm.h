#pragma once
// The "Style" dialog over TEditStyleListModel: the document's styles as a tree by "based on" or as
// a list, a style re-based by dragging it onto another, New, Modify, Delete and Import, and OK,
// Apply and Cancel. It edits a working copy; the caller applies the result as one undoable step.
#include <functional>
#include <memory>

#include <QTreeWidget>

#include "core/ui/Forms.h"
#include "dialogs/EditStyleListModel.h"
#include "dialogs/ui/EditStyleForm.h"

class QLabel;
class QPushButton;
class QRadioButton;
class TStyleSheetEdit;

// The tree: an item is dragged onto another style to take it as its base; style 0, a drop on the
// dragged style, on its base or on a style derived from it are refused.
class TStyleTreeWidget : public QTreeWidget {
  Q_OBJECT
public:
  explicit TStyleTreeWidget(QWidget* parent);
  std::function<bool(int32_t style)> CanDrag;
  std::function<bool(int32_t dragged, int32_t target)> CanDrop;
  std::function<void(int32_t dragged, int32_t target)> Dropped;
  static int32_t StyleOf(const QTreeWidgetItem* item);
  // The tree holds the items (each under its parent item), all expanded.
  void Fill(const std::vector<TStyleViewItem>& items);
  // The item of the style, nullptr when none shows it.
  QTreeWidgetItem* ItemOfStyle(int32_t style) const;
  // A dragged style travels as its index in the program's own format.
  static constexpr const char* kStyleMime = "application/x-quillora-style";
  static int32_t DraggedStyle(const QMimeData* data);

protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  QStringList mimeTypes() const override;
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};

class TEditStyleListForm : public TStdDlgForm {
  Q_OBJECT
public:
  TEditStyleListForm(QWidget* parent, TStyleSheetEdit& sheet, int32_t pending, const TEditStyleEnvironment& environment);
  ~TEditStyleListForm() override;

  TEditStyleListModel& Model() { return *FModel; }
  // The view rebuilt from the model, the highlighted style selected.
  void Rebuild();
  QTreeWidgetItem* ItemOf(int32_t style) const;

  TStyleTreeWidget* StyleTreeView;
  QRadioButton* ViewAsTreeRadBtn;
  QRadioButton* ViewAsLstRadBtn;
  QLabel* StyleDescStrLbl;
  QPushButton* NewStyleBtn;
  QPushButton* EditStyleBtn;
  QPushButton* DelStyleBtn;
  QPushButton* ImportStylesBtn;

  // The import step (the import dialog and the merge); a program without it leaves Import off.
  std::function<bool(TStyleSheetEdit& sheet, int32_t& highlighted)> ImportStyles;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  void NewStyleBtnClick();
  void EditStyleBtnClick(uint8_t flags);

  std::unique_ptr<TEditStyleListModel> FModel;
  TEditStyleEnvironment FEnvironment;
  bool FBuilding = false;
};

// The Style dialog on the sheet; true on OK or Apply (the sheet's carrier then holds the result).
bool EditStyleList(TStyleSheetEdit& sheet, int32_t pending, const TEditStyleEnvironment& environment,
                   const std::function<bool(TStyleSheetEdit&, int32_t&)>& importStyles);
