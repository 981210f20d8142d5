/*
 * Shows the paste forms the model finds in the clipboard and keeps list, model and OK button in
 * step. FillList runs at creation and again when the clipboard reports a change; a row the user
 * picks goes straight to the model. ChoosePasteFormat runs the form and remembers the number
 * taken.
 */
#include "dialogs/ui/PasteSpecialForm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <stdexcept>

#include "core/Messages.h"
#include "core/Options.h"
#include "core/ui/DlgButtons.h"

TPasteSpecialForm::TPasteSpecialForm(QWidget* parent, std::function<bool(int32_t)> held, int32_t remembered)
    : TStdDlgForm(parent, 300, 210), FModel(std::move(held), remembered) {
  setWindowTitle(QStringLiteral("Paste Special"));
  Position = TFormPosition::poScreenCenter;
  auto* label = new QLabel(QStringLiteral("Paste contents of clipboard &as:"), this);
  label->setGeometry(10, 8, 280, 18);
  FmtLstBx = new QListWidget(this);
  FmtLstBx->setGeometry(10, 28, 280, 130);
  label->setBuddy(FmtLstBx);
  connect(FmtLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    // Clearing and refilling the list moves the current row too; the flag keeps those moves from
    // overwriting the model's selection.
    if (!FFilling) FModel.Select(row);
  });
  connect(FmtLstBx, &QListWidget::itemDoubleClicked, this, [this] {
    if (FmtLstBx->currentItem()) DlgButtons()->Buttons[dbkOK]->Click();
  });
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] { FillList(); });
  FillList();
}

void TPasteSpecialForm::FillList() {
  FModel.Refresh();
  FFilling = true;
  FmtLstBx->clear();
  for (const TPasteForm& form : FModel.Lines()) {
    auto* item = new QListWidgetItem(QString::fromLatin1(form.Name), FmtLstBx);
    item->setData(Qt::UserRole, form.Number);
  }
  // The row comes from the refreshed model and is set while FFilling still holds, so it is not
  // reported back.
  FmtLstBx->setCurrentRow(FModel.Selected());
  FFilling = false;
  DlgButtons()->Buttons[dbkOK]->setEnabled(FModel.OkEnabled());
}

bool ChoosePasteFormat(int32_t& format, std::function<bool(int32_t)> held) {
  TPasteSpecialForm form(MainFormWidget(), std::move(held), Options().Internal.PasteSpec_Fmt);
  // OK with no form selected counts as a cancel: format and the option keep their values.
  if (form.ShowModal() != mrOk || form.Chosen() < 0) return false;
  format = form.Chosen();
  Options().Internal.PasteSpec_Fmt = format;
  return true;
}
