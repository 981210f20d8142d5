/*
 * Lets the user pick a bookmark by typing its name or choosing it in a sorted list. The model
 * holds the names, the selected row and the text; the form sends each user action to it and then
 * copies the outcome back into the controls. FillList rebuilds the list from the model, and the
 * other handlers rely on list rows and model indexes matching.
 */
#include "dialogs/ui/BookmarkForm.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollBar>

#include "core/CodePages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/WideControls.h"

namespace {

constexpr int kMaxNameLength = 40;

// Names are held in the user's ANSI code page and widened for display; text read from the edit box
// takes the reverse way before it reaches the model.
QString ShownName(const AnsiString& name) {
  return WideToQString(UserAnsiToWide(name));
}

}  // namespace

TBookmarkForm::TBookmarkForm(QWidget* parent, TDoc& doc, std::function<void(int32_t command)> runSortCommand)
    : TStdDlgForm(parent, 307, 196), FModel(doc, std::move(runSortCommand)) {
  setWindowTitle(QStringLiteral("Bookmarks"));
  Position = TFormPosition::poScreenCenter;
  auto* nameLbl = new QLabel(QStringLiteral("Bookmark &name:"), this);
  nameLbl->setGeometry(10, 8, 200, 18);
  NameEdt = new QLineEdit(this);
  NameEdt->setGeometry(10, 26, 200, 22);
  NameEdt->setMaxLength(kMaxNameLength);
  nameLbl->setBuddy(NameEdt);
  // The list ends above the OK and Cancel row, which spans the dialog's bottom right; the sort
  // choice stands beside the list's top.
  const int rowTop = DlgButtons()->Buttons[dbkOK] ? DlgButtons()->Buttons[dbkOK]->geometry().top() : 166;
  NameLstBx = new QListWidget(this);
  // With the button row at 166 the list is 166 - 8 - 52 = 106 high; the floor of 40 takes over
  // once the row lies above 100.
  NameLstBx->setGeometry(10, 52, 200, std::max(40, rowTop - 8 - 52));
  auto* sortLbl = new QLabel(QStringLiteral("Sort by:"), this);
  sortLbl->setGeometry(220, 52, 80, 18);
  SortByNameRadBtn = new QRadioButton(QStringLiteral("Na&me"), this);
  SortByNameRadBtn->setGeometry(220, 72, 80, 20);
  SortByLocatRadBtn = new QRadioButton(QStringLiteral("&Location"), this);
  SortByLocatRadBtn->setGeometry(220, 94, 80, 20);
  (FModel.SortedByLocation() ? SortByLocatRadBtn : SortByNameRadBtn)->setChecked(true);
  NameEdt->installEventFilter(this);
  // textEdited reports only the user's typing, so the setText calls in the handlers below do not
  // come back through NameEdtChange.
  connect(NameEdt, &QLineEdit::textEdited, this, [this] { NameEdtChange(); });
  connect(NameLstBx, &QListWidget::itemClicked, this, [this] { NameLstBxClick(); });
  connect(NameLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtonsClick(NameLstBx); });
  connect(SortByNameRadBtn, &QRadioButton::clicked, this, [this] { SortByRadBtnClick(); });
  connect(SortByLocatRadBtn, &QRadioButton::clicked, this, [this] { SortByRadBtnClick(); });
  FillList(AnsiString());
  NameEdt->setFocus();
}

TBookmarkForm::~TBookmarkForm() = default;

void TBookmarkForm::FillList(const AnsiString& name) {
  // The flag starts out false and first turns true at the end of this method, so it is the
  // constructor's call that lets the handlers begin to act.
  FUpdating = false;
  FModel.FillList(name);
  NameLstBx->clear();
  for (const AnsiString& each : FModel.Names()) NameLstBx->addItem(ShownName(each));
  NameLstBx->setCurrentRow(FModel.ItemIndex());
  if (QPushButton* ok = DlgButtons()->Buttons[dbkOK]) ok->setEnabled(FModel.OkEnabled());
  FUpdating = true;
}

void TBookmarkForm::ShowTop(int32_t row) {
  // A negative row means there is nothing to scroll to.
  if (row < 0) return;
  NameLstBx->scrollToItem(NameLstBx->item(row), QAbstractItemView::PositionAtTop);
}

void TBookmarkForm::NameEdtChange() {
  if (!FUpdating) return;
  // SetText returns the row to bring to the top; the list's own current row is left as it is.
  ShowTop(FModel.SetText(WideToUserAnsi(QStringToWide(NameEdt->text()))));
}

void TBookmarkForm::NameLstBxClick() {
  if (!FUpdating) return;
  FModel.Pick(NameLstBx->currentRow());
  NameEdt->setText(ShownName(FModel.Text()));
}

void TBookmarkForm::SortByRadBtnClick() {
  if (!FUpdating) return;
  const int32_t top = FModel.SortBy(SortByLocatRadBtn->isChecked());
  // The selection is carried over by name, because a row number would point at another bookmark
  // after re-sorting.
  const AnsiString kept = FModel.ItemIndex() >= 0 ? FModel.Names()[static_cast<size_t>(FModel.ItemIndex())] : AnsiString();
  FillList(kept);
  // Scrolling has to follow FillList, which clears and refills the list.
  ShowTop(top);
}

// Up and Down in the name box move the list selection by one while the focus stays in the box. The
// key is swallowed even when the model cannot step further.
bool TBookmarkForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NameEdt && event->type() == QEvent::KeyPress && FUpdating) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      if (FModel.Step(key == Qt::Key_Up ? -1 : 1)) {
        NameLstBx->setCurrentRow(FModel.ItemIndex());
        NameEdt->setText(ShownName(FModel.Text()));
      }
      return true;
    }
  }
  return TStdDlgForm::eventFilter(watched, event);
}

void TBookmarkForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // A double click passes the list as sender, so the cast gives null and the code goes on as for
  // OK. Buttons other than OK leave here with their own result.
  if (button && button->Kind() != dbkOK) return;
  // The text is handed over again so that Accept judges what the box holds at this moment.
  FModel.SetText(WideToUserAnsi(QStringToWide(NameEdt->text())));
  if (FModel.Accept(sender == NameLstBx)) {
    SetModalResult(mrOk);
    return;
  }
  SetModalResult(mrNone);
  NameEdt->setFocus();
}

bool ChooseBookmark(TDoc& doc, AnsiString& name, const std::function<void(int32_t command)>& runSortCommand) {
  TBookmarkForm form(MainFormWidget(), doc, runSortCommand);
  if (form.ShowModal() != mrOk) return false;
  name = form.Model().Chosen();
  return true;
}
