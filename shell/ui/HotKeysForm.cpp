/*
 * Shows the key bindings by category and item and lets the user change them at once, through a
 * model that can take the changes back. A new category refills the item list, a new item refills
 * the key lists, and each edit goes to FModel first and then through CommandClick, so the controls
 * are always redrawn from the model. FFilling holds back the item handler while the list is being
 * rebuilt. CustomizeHotKeys wraps the dialog: global keys are off while it runs, and they come
 * back only after the changes have been kept or cancelled.
 */
#include "shell/ui/HotKeysForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "core/Messages.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/HotKey.h"
#include "shell/HotKeyManager.h"
#include "shell/ui/AssignedHotKeysForm.h"
#include "shell/ui/ChooseHotKeyForm.h"
#include "shell/toolbars/ToolbarStates.h"
#include "shell/ui/CommandListDraw.h"
#include "shell/ui/ToolbarTexts.h"

namespace {

constexpr int kCategoryHeight = 13, kFontsRowExtra = 12, kCommandHeight = 24;
constexpr int kFontSampleHeight = 18, kFontSampleGap = 50, kColorTextLeft = 30;
constexpr int kParamKindRole = Qt::UserRole + 1;
// A colour row with this value has no colour of its own: its swatch shows the scheme's text or
// page colour instead.
constexpr uint32_t kAutoOrNoColor = 0xFF000000;

// The categories: the parameter kinds stand apart, under a silver rule drawn above "Fonts".
class TCategoryDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The first parameter row is taller by the band that holds the rule. With a font 15 pixels high
  // the other rows get max(13, 15) = 15 and this one 15 + 12 = 27.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int text = option.fontMetrics.height();
    const int height = std::max(kCategoryHeight, text);
    return {option.rect.width(), index.row() == THotKeysModel::kFirstParamRow ? height + kFontsRowExtra : height};
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem item = option;
    if (index.row() == THotKeysModel::kFirstParamRow) {
      // The band is painted here and the item's rectangle then starts 12 pixels lower, so the base
      // class draws text and selection only below the rule. The top offset must match the extra
      // height given by sizeHint.
      painter->fillRect(option.rect, option.palette.base());
      painter->fillRect(QRect(option.rect.left() + 3, option.rect.top() + 6, option.rect.width() - 6, 2), QColor(192, 192, 192));
      item.rect.setTop(option.rect.top() + kFontsRowExtra);
    }
    QStyledItemDelegate::paint(painter, item, index);
  }
};

// The commands list: a command as in the other customisation dialogs (its toolbar picture, its
// text shortened, whole as a hint when it does not fit); a font as its name and a sample of it at
// 18 pixels on the right; a colour after a framed swatch; a size as its text.
class TCommandItemDelegate : public QStyledItemDelegate {
public:
  // Command rows are handed to FCommands whole (size, hint and painting); a row's kParamKindRole
  // decides, negative meaning a command.
  TCommandItemDelegate(QObject* parent, const TToolbarButtonImages* images)
      : QStyledItemDelegate(parent), FCommands(this, images, true) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return IsCommand(index) ? FCommands.sizeHint(option, index) : QStyledItemDelegate::sizeHint(option, index);
  }
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override {
    return IsCommand(index) ? FCommands.helpEvent(event, view, option, index)
                            : QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int kind = index.data(kParamKindRole).toInt();
    if (kind < 0) {
      FCommands.paint(painter, option, index);
      return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    // The pen and font set below are undone by the restore at the end. The early return for
    // commands comes before this save, so the two stay paired.
    painter->save();
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
    painter->setFont(option.font);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect& r = option.rect;
    // Kind 0 is a font, 1 a size, and each higher kind a colour. A new kind that is not a colour
    // needs its own branch, or it gets a swatch.
    if (kind == 0) {
      const QRect nameRect(r.left() + 5, r.top(), r.width() - 5, r.height());
      painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft, text);
      QFont sample = option.font;
      sample.setFamily(text);
      sample.setPixelSize(kFontSampleHeight);
      // The room left for the sample after the name, the gap and the margins. In a row 170 pixels
      // wide with a name of 60 it is 170 - 5 - 60 - 50 - 2 = 53; a long name can leave nothing,
      // and then no sample is drawn.
      const int room = r.width() - 5 - option.fontMetrics.horizontalAdvance(text) - kFontSampleGap - 2;
      if (room > 0) {
        painter->setFont(sample);
        const QString shown = QFontMetrics(sample).elidedText(text, Qt::ElideRight, room);
        painter->drawText(QRect(r.right() - 1 - room, r.top(), room, r.height()), Qt::AlignVCenter | Qt::AlignRight, shown);
      }
    } else if (kind == 1) {
      painter->drawText(QRect(r.left() + 5, r.top(), r.width() - 5, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text);
    } else {
      // The role is read as a signed int and cast back, which keeps the bits: -16777216 becomes
      // 0xFF000000 again and matches kAutoOrNoColor.
      const auto value = static_cast<uint32_t>(index.data(Qt::UserRole).toInt());
      const uint32_t shown = value != kAutoOrNoColor ? value : kind == 2 ? SchemeTextColor() : SchemePageColor();
      // A square as high as the row. At 24 pixels it leaves 6 before the text, which starts at 30;
      // a row higher than 30 would run the swatch into the text.
      const QRect swatch(r.left(), r.top(), r.height(), r.height());
      painter->fillRect(swatch, ColorOfColorRef(shown));
      painter->setPen(QColor(192, 192, 192));
      // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given,
      // so the frame is made one smaller to stay within the swatch.
      painter->drawRect(swatch.adjusted(0, 0, -1, -1));
      painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
      painter->drawText(QRect(r.left() + kColorTextLeft, r.top(), r.width() - kColorTextLeft, r.height()),
                        Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    painter->restore();
  }

private:
  static bool IsCommand(const QModelIndex& index) { return index.data(kParamKindRole).toInt() < 0; }

  TCommandListDelegate FCommands;
};

QLabel* Caption(QWidget* parent, const char* text, int x, int y) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->move(x, y);
  return label;
}

QPushButton* Button(QWidget* parent, const char* text, const QRect& place) {
  auto* button = new QPushButton(QString::fromLatin1(text), parent);
  button->setGeometry(place);
  return button;
}

// Line n stands for keys[n], which the Remove button relies on. An empty set still gets one line,
// "(None)", that has no key behind it.
void ShowKeyLines(QListWidget& list, const std::vector<uint32_t>& keys) {
  list.clear();
  if (keys.empty()) list.addItem(QStringLiteral("(None)"));
  for (uint32_t key : keys) list.addItem(ToolbarText(THotKeyManager::HotKeyToText(key)));
}

}  // namespace

THotKeysFrm::THotKeysFrm(QWidget* parent, THotKeyManager& keys, const TToolbarButtonImages* images)
    : TStdDlgForm(parent, 505, 355), FModel(keys) {
  setWindowTitle(QStringLiteral("Hot Keys"));
  SetHelpTopic(21900);
  Position = TFormPosition::poScreenCenter;

  Caption(this, "Categories:", 8, 6);
  CatLstBx = new QListWidget(this);
  CatLstBx->setGeometry(8, 22, 130, 292);
  CatLstBx->setItemDelegate(new TCategoryDelegate(CatLstBx));
  for (int row = 0; row < THotKeysModel::kCategoryCount; ++row) {
    auto* item = new QListWidgetItem(ToolbarText(FModel.CategoryName(row)), CatLstBx);
    item->setData(Qt::UserRole, FModel.CategoryObject(row));
  }

  Caption(this, "Commands:", 146, 6);
  CmdLstBx = new QListWidget(this);
  CmdLstBx->setGeometry(146, 22, 176, 292);
  // The view may take one row's size for all of them, so rows of different heights must not be
  // mixed within a category.
  CmdLstBx->setUniformItemSizes(true);
  CmdLstBx->setItemDelegate(new TCommandItemDelegate(CmdLstBx, images));

  const int right = 330, width = 167;
  Caption(this, "Assigned hot keys:", right, 6);
  AssignedLstBx = new QListWidget(this);
  AssignedLstBx->setGeometry(right, 22, width, 58);
  RmvBtn = Button(this, "Remove", QRect(right, 84, width, 22));
  Caption(this, "New hot key:", right, 114);
  HotKey = new THotKey(this);
  HotKey->setGeometry(right, 130, width - 30, 22);
  HotKey->SetSupportsComplexHotKeys(true);
  ChooseBtn = Button(this, "...", QRect(right + width - 26, 130, 26, 22));
  ChooseBtn->setToolTip(QStringLiteral("Choose from the list of unused hot keys"));
  AssignBtn = Button(this, "Assign", QRect(right, 156, width, 22));
  Caption(this, "Original hot keys:", right, 188);
  OriginalLstBx = new QListWidget(this);
  OriginalLstBx->setGeometry(right, 204, width, 44);
  // For display only: the original keys come back through the Restore button, not by picking a
  // line.
  OriginalLstBx->setEnabled(false);
  RestoreBtn = Button(this, "Restore Original Hot Keys", QRect(right, 252, width, 22));
  RestoreAllBtn = Button(this, "Restore All...", QRect(8, 324, 110, 23));
  ShowAllBtn = Button(this, "Show All Assigned Hot Keys...", QRect(124, 324, 190, 23));

  connect(CatLstBx, &QListWidget::currentRowChanged, this, [this] { CategoryClick(); });
  connect(CmdLstBx, &QListWidget::currentRowChanged, this, [this] { CommandClick(); });
  connect(HotKey, &THotKey::HotKeyChanged, this, [this] { UpdateAssignBtn(); });
  connect(AssignBtn, &QPushButton::clicked, this, [this] { AssignClick(); });
  connect(ChooseBtn, &QPushButton::clicked, this, [this] {
    uint32_t key = 0;
    if (ChooseFreeHotKey(key, true)) HotKey->SetHotKey(key);
    HotKey->setFocus();
  });
  connect(RmvBtn, &QPushButton::clicked, this, [this] {
    const int row = AssignedLstBx->currentRow();
    // The row is checked against the keys and not against the list, because "(None)" is a row
    // without a key.
    if (row >= 0 && row < static_cast<int>(FModel.AssignedKeys().size())) FModel.Remove(FModel.AssignedKeys()[row]);
    CommandClick();
  });
  connect(RestoreBtn, &QPushButton::clicked, this, [this] {
    FModel.RestoreOriginal();
    CommandClick();
  });
  connect(RestoreAllBtn, &QPushButton::clicked, this, [this] {
    FModel.RestoreAll();
    CommandClick();
  });
  connect(ShowAllBtn, &QPushButton::clicked, this, [] { ShowAssignedHotKeys(); });

  // Has to come after the connections: the change from no row to row 0 runs CategoryClick, which
  // fills the other lists and sets the buttons for the first time.
  CatLstBx->setCurrentRow(0);
}

void THotKeysFrm::CategoryClick() {
  // With no current row (-1) the first category is taken.
  FModel.SelectCategory(std::max(0, CatLstBx->currentRow()));
  // Clearing the list and setting its row both signal a row change. CommandClick ignores those
  // while the flag is up, and the call at the end does the work once, also for an empty category,
  // where no row is set.
  FFilling = true;
  CmdLstBx->clear();
  for (const THotKeysModel::TItem& item : FModel.Items()) {
    auto* line = new QListWidgetItem(ToolbarText(item.Text), CmdLstBx);
    line->setSizeHint(QSize(0, kCommandHeight));
    line->setData(Qt::UserRole, item.Object);
    // The delegate sees only the item, so the category's kind travels with each row.
    line->setData(kParamKindRole, FModel.ParamKind());
  }
  CmdLstBx->setEnabled(!FModel.Items().empty());
  if (!FModel.Items().empty()) CmdLstBx->setCurrentRow(0);
  FFilling = false;
  CommandClick();
}

// Brings the right-hand side in line with the current item; the edit buttons call it too, to show
// what the model holds after their change.
void THotKeysFrm::CommandClick() {
  if (FFilling) return;
  FModel.SelectItem(CmdLstBx->currentRow());
  ShowKeys();
  // A key captured for the previous item must not stay for this one. ShowKeys has judged the
  // Assign button by that old key, so it is judged again after the clearing.
  HotKey->SetHotKey(0);
  UpdateAssignBtn();
}

void THotKeysFrm::ShowKeys() {
  const bool item = FModel.Selected() >= 0;
  ShowKeyLines(*AssignedLstBx, FModel.AssignedKeys());
  // Taken from the model, since the list has a line even when there are no keys.
  const bool hasKeys = !FModel.AssignedKeys().empty();
  AssignedLstBx->setEnabled(hasKeys);
  if (hasKeys) AssignedLstBx->setCurrentRow(0);
  RmvBtn->setEnabled(hasKeys);
  HotKey->setEnabled(item);
  ChooseBtn->setEnabled(item);
  ShowKeyLines(*OriginalLstBx, FModel.OriginalKeys());
  RestoreBtn->setEnabled(FModel.CanRestoreOriginal());
  UpdateAssignBtn();
}

// Runs on each change in the capture control and after each redraw, so the model alone decides
// whether the key can be given to the selected item.
void THotKeysFrm::UpdateAssignBtn() { AssignBtn->setEnabled(FModel.CanAssign(HotKey->HotKey())); }

void THotKeysFrm::AssignClick() {
  FModel.Assign(HotKey->HotKey());
  // Shows the new key among the assigned ones and empties the capture control, ready for another.
  CommandClick();
  HotKey->setFocus();
}

void THotKeysFrm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (!button || button->Kind() != dbkOK) return;
  // The key still in the capture control is passed along, as it may not have been assigned yet; a
  // refusal keeps the dialog open.
  if (!FModel.ConfirmClose(HotKey->HotKey())) SetModalResult(mrNone);
}

bool CustomizeHotKeys(const std::function<void()>& refresh, const TToolbarButtonImages* images) {
  THotKeyManager& keys = HotKeyManager();
  keys.UnregisterGlobalHotKeys();
  THotKeysFrm form(MainFormWidget(), keys, images);
  const bool ok = form.ShowModal() == mrOk;
  if (ok) {
    if (refresh) refresh();
  } else {
    // Each result but OK ends here. The form is still alive after ShowModal, and its model is what
    // takes the changes back.
    form.Model().Cancel();
  }
  // Comes after refresh or Cancel, so that the bindings registered are the final ones.
  keys.RegisterGlobalHotKeys(kGlobalHotKeyCommands);
  return ok;
}
