/*
 * Builds the small modal dialogs that ask for a table's columns and rows or for the direction in
 * which cells shift. The Ask functions at the end create a form from the caller's values, run it
 * and write the result back after OK, leaving the references untouched otherwise. The size forms
 * share their layout and checks in TTableSizeForm, with Acceptable as the hook for a further
 * condition; the shift forms share a pair of radio buttons.
 */
#include "dialogs/ui/TableDialogForms.h"

#include <QLabel>
#include <algorithm>
#include <QRadioButton>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"
#include "core/ui/ValidationEdit.h"
#include "dialogs/TableDialogs.h"

namespace {

// The starting value is forced into the range 1 to max, so the edit opens valid: with max 63, 0
// becomes 1 and 70 becomes 63.
TUpDownEdit* CountEdit(QWidget* parent, const QString& caption, int top, int32_t value, int32_t max) {
  auto* label = new QLabel(caption, parent);
  label->setGeometry(12, top + 3, 130, 20);
  auto* edit = new TUpDownEdit(parent);
  edit->setGeometry(146, top, 60, 22);
  edit->Min = 1;
  edit->Max = max;
  edit->Increment = 1;
  edit->SetNrOfDigitsAfterSeparator(0);
  edit->SetValue(std::clamp(value, 1, max));
  edit->ShowValue();
  // The buddy makes the caption's & shortcut move the focus to the edit.
  label->setBuddy(edit);
  return edit;
}

}  // namespace

TTableSizeForm::TTableSizeForm(QWidget* parent, const QString& caption, int32_t columns, int32_t maxColumns,
                               int32_t rows, int32_t maxRows)
    : TStdDlgForm(parent, 240, 114) {
  setWindowTitle(caption);
  Position = TFormPosition::poScreenCenter;
  ColEdt = CountEdit(this, QStringLiteral("Number of &columns:"), 12, columns, maxColumns);
  RowEdt = CountEdit(this, QStringLiteral("Number of &rows:"), 42, rows, maxRows);
  ColEdt->setFocus();
  ColEdt->selectAll();
}

void TTableSizeForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Cancel has to close the form whatever the edits hold.
  if (button && button->Kind() == dbkCancel) return;
  for (TUpDownEdit* edit : {ColEdt, RowEdt}) {
    if (edit->IsValid()) continue;
    edit->ReportInvalid();
    // mrNone keeps the dialog open. Returning here reports one bad edit at a time, columns first.
    SetModalResult(mrNone);
    return;
  }
  // Asked after both edits have passed, so an override can read their values.
  if (!Acceptable()) SetModalResult(mrNone);
}

TInsTableForm::TInsTableForm(QWidget* parent, int32_t columns, int32_t rows)
    : TTableSizeForm(parent, QStringLiteral("Insert Table"), columns, kMaxTableColumns, rows, kMaxTableRows) {}

TSplitCellsForm::TSplitCellsForm(QWidget* parent, TDoc* doc, int32_t columns, int32_t rows)
    : TTableSizeForm(parent, QStringLiteral("Split Cells"), columns, kMaxSplitCount, rows, kMaxSplitCount),
      FDoc(doc) {}

bool TSplitCellsForm::Acceptable() {
  // Only the columns are tested against the row limit; the number of rows plays no part.
  if (!FDoc || !SplitExceedsRowColumns(*FDoc, ColEdt->Value())) return true;
  ShowWarningMsg("This operation would exceed the maximum number of columns in a table row.");
  return false;
}

TCellShiftForm::TCellShiftForm(QWidget* parent, const QString& caption, const QString& first,
                               const QString& second, bool firstChosen)
    : TStdDlgForm(parent, 220, 106) {
  setWindowTitle(caption);
  Position = TFormPosition::poScreenCenter;
  // Sibling radio buttons exclude each other in Qt, so sharing this parent is enough to keep one
  // chosen.
  FFirst = new QRadioButton(first, this);
  FFirst->setGeometry(16, 10, 170, 22);
  FSecond = new QRadioButton(second, this);
  FSecond->setGeometry(16, 36, 170, 22);
  (firstChosen ? FFirst : FSecond)->setChecked(true);
}

bool TCellShiftForm::FirstChosen() const { return FFirst->isChecked(); }

// The first button means right, hence the negated flag. The named members are further pointers to
// the base's two buttons, which exist once the base constructor has run.
TInsCellsForm::TInsCellsForm(QWidget* parent, bool down)
    : TCellShiftForm(parent, QStringLiteral("Insert Cells"), QStringLiteral("Shift cells &right"),
                     QStringLiteral("Shift cells &down"), !down),
      RightRadBtn(FFirst),
      DnRadBtn(FSecond) {}

TDelCellsForm::TDelCellsForm(QWidget* parent, bool left)
    : TCellShiftForm(parent, QStringLiteral("Delete Cells"), QStringLiteral("Shift cells &left"),
                     QStringLiteral("Shift cells &up"), left),
      LeftRadBtn(FFirst),
      UpRadBtn(FSecond) {}

bool AskInsertTableSize(int32_t& columns, int32_t& rows) {
  TInsTableForm form(MainFormWidget(), columns, rows);
  if (form.ShowModal() != mrOk) return false;
  columns = form.ColEdt->Value();
  rows = form.RowEdt->Value();
  return true;
}

bool AskSplitCells(TDoc* doc, int32_t& columns, int32_t& rows) {
  TSplitCellsForm form(MainFormWidget(), doc, columns, rows);
  if (form.ShowModal() != mrOk) return false;
  columns = form.ColEdt->Value();
  rows = form.RowEdt->Value();
  return true;
}

bool AskInsertCellsDown(bool& down) {
  TInsCellsForm form(MainFormWidget(), down);
  if (form.ShowModal() != mrOk) return false;
  down = form.DnRadBtn->isChecked();
  return true;
}

bool AskDeleteCellsLeft(bool& left) {
  TDelCellsForm form(MainFormWidget(), left);
  if (form.ShowModal() != mrOk) return false;
  left = form.LeftRadBtn->isChecked();
  return true;
}
