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

const TPasteForm kPasteForms[6] = {{"Plain Text", 1}, {"Plain UNICODE Text", 13}, {"Rich Text Format", 0},
                                   {"Metafile", 14},  {"Bitmap", 2},               {"Files", 15}};

TPasteSpecialForm::TPasteSpecialForm(QWidget* parent, std::function<bool(int32_t)> held, int32_t remembered)
    : TStdDlgForm(parent, 300, 210), FHeld(std::move(held)), FRemembered(remembered) {
  if (!FHeld) throw std::logic_error("the Paste Special dialog has no clipboard to look at");
  setWindowTitle(QStringLiteral("Paste Special"));
  Position = TFormPosition::poScreenCenter;
  auto* label = new QLabel(QStringLiteral("Paste contents of clipboard &as:"), this);
  label->setGeometry(10, 8, 280, 18);
  FmtLstBx = new QListWidget(this);
  FmtLstBx->setGeometry(10, 28, 280, 130);
  label->setBuddy(FmtLstBx);
  connect(FmtLstBx, &QListWidget::itemDoubleClicked, this, [this] {
    if (FmtLstBx->currentItem()) DlgButtons()->Buttons[dbkOK]->Click();
  });
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    connect(clipboard, &QClipboard::dataChanged, this, [this] { FillList(); });
  FillList();
}

void TPasteSpecialForm::FillList() {
  const int32_t kept = Chosen() >= 0 ? Chosen() : FRemembered;
  FmtLstBx->clear();
  for (const TPasteForm& form : kPasteForms) {
    if (!FHeld(form.Number)) continue;
    auto* item = new QListWidgetItem(QString::fromLatin1(form.Name), FmtLstBx);
    item->setData(Qt::UserRole, form.Number);
    if (form.Number == kept) FmtLstBx->setCurrentItem(item);
  }
  if (!FmtLstBx->currentItem() && FmtLstBx->count() > 0) FmtLstBx->setCurrentRow(0);
  DlgButtons()->Buttons[dbkOK]->setEnabled(FmtLstBx->count() > 0);
}

int32_t TPasteSpecialForm::Chosen() const {
  const QListWidgetItem* item = FmtLstBx->currentItem();
  return item ? item->data(Qt::UserRole).toInt() : -1;
}

bool ChoosePasteFormat(int32_t& format, std::function<bool(int32_t)> held) {
  TPasteSpecialForm form(MainFormWidget(), std::move(held), Options().Internal.PasteSpec_Fmt);
  if (form.ShowModal() != mrOk || form.Chosen() < 0) return false;
  format = form.Chosen();
  Options().Internal.PasteSpec_Fmt = format;
  return true;
}
