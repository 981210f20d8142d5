/*
 * Edits a list of font sizes in which the model holds the data and the list widget is only a view
 * of it. A button's change goes to the model first and ShowSizes then rebuilds the rows, while a
 * row the user picks goes back to the model through Select. EditFontSizes copies the model's sizes
 * to the caller only on mrOk.
 */
#include "shell/ui/FontSizesForm.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

#include "core/ui/ValidationEdit.h"

TFontSizesForm::TFontSizesForm(QWidget* parent, const std::vector<int32_t>& sizes)
    : TStdDlgForm(parent, 239, 200), FModel(sizes) {
  setWindowTitle(QStringLiteral("Font Sizes"));
  Position = TFormPosition::poScreenCenter;
  LstBx = new QListWidget(this);
  LstBx->setGeometry(10, 10, 55, 147);
  UpDnEdt = new TUpDownEdit(this);
  UpDnEdt->setGeometry(76, 10, 45, 22);
  UpDnEdt->SetNrOfDigitsAfterSeparator(1);
  UpDnEdt->Increment = 5;
  UpDnEdt->Min = kFontSizeEditMin;
  UpDnEdt->Max = kFontSizeEditMax;
  UpDnEdt->SetValue(100);
  UpDnEdt->ShowValue();
  AddBtn = new QPushButton(QStringLiteral("&Add"), this);
  AddBtn->setGeometry(147, 10, 82, 22);
  DelBtn = new QPushButton(QStringLiteral("&Remove"), this);
  DelBtn->setGeometry(76, 40, 153, 22);
  RestoreBtn = new QPushButton(QStringLiteral("Restore &Default"), this);
  RestoreBtn->setGeometry(76, 88, 153, 22);
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  connect(RestoreBtn, &QPushButton::clicked, this, [this] { RestoreBtnClick(); });
  connect(LstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FShowing) FModel.Select(row);
  });
  ShowSizes();
}

void TFontSizesForm::ShowSizes() {
  // Clearing and refilling the list emits currentRowChanged. Without this flag the handler would
  // pass those interim rows, such as -1 for the emptied list, to Select, and the model's selection
  // would be overwritten before it is read below.
  FShowing = true;
  LstBx->clear();
  for (const int32_t size : FModel.Sizes()) {
    auto* item = new QListWidgetItem(QString::fromStdString(TFontSizesModel::Text(size)), LstBx);
    item->setData(Qt::UserRole, size);
  }
  LstBx->setCurrentRow(FModel.Selected());
  if (QListWidgetItem* current = LstBx->currentItem()) LstBx->scrollToItem(current);
  RestoreBtn->setEnabled(FModel.RestoreEnabled());
  FShowing = false;
}

void TFontSizesForm::AddBtnClick() {
  // An invalid entry is reported and does not reach the model.
  if (!UpDnEdt->IsValid()) {
    UpDnEdt->ReportInvalid();
    return;
  }
  FModel.Add(UpDnEdt->Value());
  ShowSizes();
}

void TFontSizesForm::DelBtnClick() {
  FModel.Remove();
  ShowSizes();
}

void TFontSizesForm::RestoreBtnClick() {
  FModel.RestoreDefault();
  ShowSizes();
}

bool EditFontSizes(std::vector<int32_t>& sizes) {
  // When opened from another modal dialog, the form gets that dialog as its parent rather than the
  // main window.
  QWidget* parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : MainFormWidget();
  TFontSizesForm form(parent, sizes);
  if (form.ShowModal() != mrOk) return false;
  sizes = form.Model().Sizes();
  return true;
}
