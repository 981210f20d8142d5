/*
 * Manages the styles of a sheet in a tree that can be rearranged by dragging. The tree widget
 * knows only style indexes and asks the form, through its callbacks, what may be dragged or
 * dropped. The form passes these questions and the button actions to TEditStyleListModel and its
 * sheet. After a change Rebuild fills the tree again from the model, which also holds the
 * highlighted style. New and Modify open the style dialog on the same sheet.
 */
#include "dialogs/ui/EditStyleListForm.h"

#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "dialogs/ui/EditStyleForm.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/StyleList.h"

TStyleTreeWidget::TStyleTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setHeaderHidden(true);
  setIndentation(19);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::InternalMove);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The index is the one Fill stored in the item, and -1 stands for no item.
int32_t TStyleTreeWidget::StyleOf(const QTreeWidgetItem* item) { return item ? item->data(0, Qt::UserRole).toInt() : -1; }

QStringList TStyleTreeWidget::mimeTypes() const { return {QString::fromLatin1(kStyleMime)}; }

// Only the first item travels, its index written as decimal text: style 12 becomes "12", which
// DraggedStyle reads back as 12.
QMimeData* TStyleTreeWidget::mimeData(const QList<QTreeWidgetItem*>& items) const {
  auto* data = new QMimeData;
  if (!items.isEmpty()) data->setData(QString::fromLatin1(kStyleMime), QByteArray::number(StyleOf(items.front())));
  return data;
}

// Returns -1 for data in another format and for text that is not a number, so callers need only
// test for a negative value.
int32_t TStyleTreeWidget::DraggedStyle(const QMimeData* data) {
  if (!data || !data->hasFormat(QString::fromLatin1(kStyleMime))) return -1;
  bool ok = false;
  const int32_t style = data->data(QString::fromLatin1(kStyleMime)).toInt(&ok);
  return ok ? style : -1;
}

// Parent is a position in items, not a style index, and a negative one makes a top-level item. A
// parent must come before its children, because made holds only the entries handled so far.
// Parents -1, 0 and 0, for example, give one root with two children.
void TStyleTreeWidget::Fill(const std::vector<TStyleViewItem>& items) {
  clear();
  std::vector<QTreeWidgetItem*> made;
  for (const TStyleViewItem& entry : items) {
    auto* item = entry.Parent >= 0 ? new QTreeWidgetItem(made[static_cast<size_t>(entry.Parent)])
                                   : new QTreeWidgetItem(this);
    item->setText(0, QString::fromStdString(entry.Text));
    item->setData(0, Qt::UserRole, entry.Style);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    made.push_back(item);
  }
  expandAll();
}

QTreeWidgetItem* TStyleTreeWidget::ItemOfStyle(int32_t style) const {
  // The iterator takes a non-const widget, hence the cast; the loop changes nothing.
  for (QTreeWidgetItemIterator it(const_cast<TStyleTreeWidget*>(this)); *it; ++it)
    if (StyleOf(*it) == style) return *it;
  return nullptr;
}

void TStyleTreeWidget::startDrag(Qt::DropActions actions) {
  const int32_t style = StyleOf(currentItem());
  // A drag that is not allowed ends before Qt starts it. An unset CanDrag counts as a refusal.
  if (style < 0 || !CanDrag || !CanDrag(style)) return;
  QTreeWidget::startDrag(actions);
}

void TStyleTreeWidget::dragEnterEvent(QDragEnterEvent* event) {
  // Any valid style index may enter the tree. Whether it may be dropped depends on the item under
  // the pointer, which dragMoveEvent checks.
  if (DraggedStyle(event->mimeData()) >= 0)
    event->acceptProposedAction();
  else
    event->ignore();
}

void TStyleTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  const int32_t dragged = DraggedStyle(event->mimeData());
  // The dragged style comes from the mime data and not from the current item, because the
  // highlighting below changes the current item during the drag.
  const bool accepts = dragged >= 0 && target && CanDrop && CanDrop(dragged, StyleOf(target));
  if (!accepts) {
    event->ignore();
    return;
  }
  // The accepting item is highlighted while the style hovers over it.
  setCurrentItem(target);
  event->setDropAction(Qt::MoveAction);
  event->accept();
}

void TStyleTreeWidget::dropEvent(QDropEvent* event) {
  QTreeWidgetItem* target = itemAt(event->position().toPoint());
  const int32_t dragged = DraggedStyle(event->mimeData());
  // The tree is rebuilt from the sheet; Qt itself moves nothing.
  event->setDropAction(Qt::IgnoreAction);
  event->accept();
  // CanDrop is asked again for the final position. The target's style is read before Dropped runs,
  // since the handler may rebuild the tree and delete the item.
  if (dragged >= 0 && target && CanDrop && CanDrop(dragged, StyleOf(target)) && Dropped) Dropped(dragged, StyleOf(target));
}

// The environment is copied, but the objects behind its Keys and Copied pointers are not, so they
// must outlive the form. The sheet is edited through the reference.
TEditStyleListForm::TEditStyleListForm(QWidget* parent, TStyleSheetEdit& sheet, int32_t pending,
                                       const TEditStyleEnvironment& environment)
    : TStdDlgForm(parent, 492, 369),
      FModel(std::make_unique<TEditStyleListModel>(sheet, pending)),
      FEnvironment(environment) {
  setWindowTitle(QStringLiteral("Style"));
  Position = TFormPosition::poScreenCenter;
  DlgButtons()->ButtonIndexes = "021";
  DlgButtons()->CreateButtons();
  auto* label = new QLabel(QStringLiteral("&Styles:"), this);
  label->setGeometry(8, 8, 200, 16);
  StyleTreeView = new TStyleTreeWidget(this);
  StyleTreeView->setGeometry(8, 26, 230, 300);
  label->setBuddy(StyleTreeView);
  auto* view = new QGroupBox(QStringLiteral("View as ..."), this);
  view->setGeometry(250, 20, 234, 46);
  ViewAsTreeRadBtn = new QRadioButton(QStringLiteral("&tree"), view);
  ViewAsTreeRadBtn->setGeometry(10, 20, 100, 20);
  ViewAsLstRadBtn = new QRadioButton(QStringLiteral("&list"), view);
  ViewAsLstRadBtn->setGeometry(120, 20, 100, 20);
  auto* description = new QGroupBox(QStringLiteral("Description"), this);
  description->setGeometry(250, 74, 234, 160);
  StyleDescStrLbl = new QLabel(description);
  StyleDescStrLbl->setGeometry(8, 20, 218, 132);
  StyleDescStrLbl->setWordWrap(true);
  StyleDescStrLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  NewStyleBtn = new QPushButton(QStringLiteral("&New..."), this);
  EditStyleBtn = new QPushButton(QStringLiteral("&Modify..."), this);
  DelStyleBtn = new QPushButton(QStringLiteral("&Delete"), this);
  ImportStylesBtn = new QPushButton(QStringLiteral("&Import..."), this);
  int left = 250;
  // The buttons start at 250, 309, 368 and 427. The last one ends at 483, just inside the right
  // edge of the group boxes at 484.
  for (QPushButton* button : {NewStyleBtn, EditStyleBtn, DelStyleBtn, ImportStylesBtn}) {
    button->setGeometry(left, 244, 56, 24);
    left += 59;
  }
  ImportStylesBtn->setEnabled(false);

  StyleTreeView->CanDrag = [this](int32_t style) { return FModel->Sheet().CanDrag(style); };
  StyleTreeView->CanDrop = [this](int32_t dragged, int32_t target) { return FModel->Sheet().CanDrop(dragged, target); };
  // The tree is rebuilt only if the model took the drop. Otherwise it still matches the sheet.
  StyleTreeView->Dropped = [this](int32_t dragged, int32_t target) {
    if (FModel->Drop(dragged, target)) Rebuild();
  };
  connect(StyleTreeView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    // While Rebuild clears and refills the tree, the current item changes by itself. Without this
    // test those changes would overwrite the model's highlighted style.
    if (FBuilding || !item) return;
    FModel->Highlight(TStyleTreeWidget::StyleOf(item));
    StyleDescStrLbl->setText(StyleDialogText(FModel->Description()));
  });
  // A double click acts as Apply.
  connect(StyleTreeView, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (TDlgButton* apply = DlgButtons()->Buttons[dbkApply]) apply->Click();
  });
  // clicked comes from the user and not from setChecked, so the setChecked calls in Rebuild do not
  // start another rebuild.
  for (QRadioButton* button : {ViewAsTreeRadBtn, ViewAsLstRadBtn})
    connect(button, &QRadioButton::clicked, this, [this] {
      TEditStyleListModel::SetTreeView(ViewAsTreeRadBtn->isChecked());
      Rebuild();
    });
  connect(NewStyleBtn, &QPushButton::clicked, this, [this] { NewStyleBtnClick(); });
  connect(EditStyleBtn, &QPushButton::clicked, this, [this] { EditStyleBtnClick(0); });
  connect(DelStyleBtn, &QPushButton::clicked, this, [this] {
    if (FModel->Delete()) Rebuild();
  });
  connect(ImportStylesBtn, &QPushButton::clicked, this, [this] {
    // The import step gets a local copy of the highlighted index to change, and the model takes it
    // over only if the import succeeded.
    int32_t highlighted = FModel->Highlighted();
    if (ImportStyles && ImportStyles(FModel->Sheet(), highlighted)) {
      FModel->Highlight(highlighted);
      Rebuild();
    }
  });
  Rebuild();
  StyleTreeView->setFocus();
}

TEditStyleListForm::~TEditStyleListForm() = default;

QTreeWidgetItem* TEditStyleListForm::ItemOf(int32_t style) const { return StyleTreeView->ItemOfStyle(style); }

// Fill deletes the old items, so item pointers obtained before this call are no longer valid. The
// selection is found again by the model's highlighted style index, and if no item shows that
// style, none is selected here.
void TEditStyleListForm::Rebuild() {
  FBuilding = true;
  const bool tree = TEditStyleListModel::TreeView();
  ViewAsTreeRadBtn->setChecked(tree);
  ViewAsLstRadBtn->setChecked(!tree);
  StyleTreeView->setRootIsDecorated(tree);
  StyleTreeView->Fill(FModel->Items());
  if (QTreeWidgetItem* item = ItemOf(FModel->Highlighted())) {
    StyleTreeView->setCurrentItem(item);
    StyleTreeView->scrollToItem(item);
  }
  StyleDescStrLbl->setText(StyleDialogText(FModel->Description()));
  FBuilding = false;
}

void TEditStyleListForm::NewStyleBtnClick() {
  TStyleSheetEdit& sheet = FModel->Sheet();
  // The style dialog edits a style in place by its index, so the new style must be in the sheet
  // before the dialog opens. If the dialog is not confirmed, the style is taken out again.
  const int32_t index = sheet.AddNewStyle();
  if (EditStyle(sheet.Styles(), index, esNewStyle, FEnvironment)) {
    FModel->Highlight(index);
  } else {
    sheet.RemoveNewStyle(index);
  }
  Rebuild();
}

void TEditStyleListForm::EditStyleBtnClick(uint8_t flags) {
  TStyleSheetEdit& sheet = FModel->Sheet();
  const int32_t index = FModel->Highlighted();
  // There may be no valid highlighted style, and then there is nothing to edit.
  if (!sheet.Styles().IsValidIndex(index)) return;
  if (!EditStyle(sheet.Styles(), index, flags, FEnvironment)) return;
  // The style is marked as changed only after OK.
  sheet.MarkChanged(index);
  Rebuild();
}

void TEditStyleListForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) return;
  int32_t rename = -1;
  // The model learns whether Apply was pressed. If it does not accept, it may give in rename the
  // index of a style that needs another name, and -1 means there is none.
  if (FModel->Accept(button && button->Kind() == dbkApply, rename)) {
    if (!button) SetModalResult(mrOk);
    return;
  }
  // The result is cleared before the style dialog opens, so this dialog stays open afterwards and
  // the user has to confirm again.
  SetModalResult(mrNone);
  if (rename >= 0) {
    Rebuild();
    // rename itself is not passed on. EditStyleBtnClick opens the highlighted style, so this step
    // relies on Accept having highlighted the style to be renamed.
    EditStyleBtnClick(esNameEditable);
  }
}

bool EditStyleList(TStyleSheetEdit& sheet, int32_t pending, const TEditStyleEnvironment& environment,
                   const std::function<bool(TStyleSheetEdit&, int32_t&)>& importStyles) {
  TEditStyleListForm form(MainFormWidget(), sheet, pending, environment);
  form.ImportStyles = importStyles;
  // The constructor left Import off, so it is switched on here, and only if the caller supplied an
  // import function.
  form.ImportStylesBtn->setEnabled(static_cast<bool>(importStyles));
  return form.ShowModal() == mrOk;
}
