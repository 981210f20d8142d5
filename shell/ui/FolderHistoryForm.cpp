/*
 * Lets the user edit a list of folder strings and a lock flag, working on copies until the form is
 * accepted. The constructor fills the list widget, which from then on is the only store: adding
 * and removing change its rows, and Folders() reads them back. EditFolderHistory writes to the
 * caller's variables only after mrOk, so a cancelled form leaves them untouched.
 */
#include "shell/ui/FolderHistoryForm.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>

#include "core/Messages.h"

namespace {

QString HistoryText(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

TEdtFldrHistoryLstFrm::TEdtFldrHistoryLstFrm(const std::vector<std::string>& folders, bool locked, QWidget* parent)
    : TStdDlgForm(parent, 420, 260) {
  setWindowTitle(QStringLiteral("Edit Folder History List"));
  Position = TFormPosition::poScreenCenter;
  LstBx = new QListWidget(this);
  LstBx->setGeometry(8, 8, 300, 200);
  for (const std::string& folder : folders) {
    auto* item = new QListWidgetItem(HistoryText(folder), LstBx);
    item->setData(Qt::UserRole, HistoryText(folder));
  }
  // This sorts the rows present now; a folder added later is appended below them.
  LstBx->sortItems();
  if (LstBx->count() > 0) LstBx->setCurrentRow(0);
  AddBtn = new QPushButton(QStringLiteral("&Add..."), this);
  AddBtn->setGeometry(316, 8, 96, 25);
  DelBtn = new QPushButton(QStringLiteral("&Remove"), this);
  DelBtn->setGeometry(316, 40, 96, 25);
  LockChkBx = new QCheckBox(QStringLiteral("&Locked"), this);
  LockChkBx->setGeometry(316, 76, 96, 22);
  LockChkBx->setChecked(locked);
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
  // AddBtnClick calls the picker through this member, so another function can take its place.
  ChooseFolder = [this] {
    QFileDialog picker(this, QStringLiteral("Choose a folder to add to the history list:"), QDir::currentPath());
    picker.setOption(QFileDialog::DontUseNativeDialog);
    picker.setFileMode(QFileDialog::Directory);
    picker.setOption(QFileDialog::ShowDirsOnly);
    if (picker.exec() != QDialog::Accepted || picker.selectedFiles().isEmpty()) return std::string();
    return picker.selectedFiles().front().toStdString();
  };
  UpdateButtons();
}

std::vector<std::string> TEdtFldrHistoryLstFrm::Folders() const {
  std::vector<std::string> folders;
  for (int i = 0; i < LstBx->count(); ++i) folders.push_back(LstBx->item(i)->data(Qt::UserRole).toString().toStdString());
  return folders;
}

bool TEdtFldrHistoryLstFrm::Locked() const { return LockChkBx->isChecked(); }

void TEdtFldrHistoryLstFrm::AddBtnClick() {
  std::string folder = ChooseFolder ? ChooseFolder() : std::string();
  if (folder.empty()) return;
  // The closing slash gives a folder one spelling: a picked /home/a becomes /home/a/ and so
  // matches an existing /home/a/ row, which is then selected instead of added twice. The
  // comparison is exact, including case.
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  const QString text = HistoryText(folder);
  for (int i = 0; i < LstBx->count(); ++i) {
    if (LstBx->item(i)->data(Qt::UserRole).toString() == text) {
      LstBx->setCurrentRow(i);
      return;
    }
  }
  auto* item = new QListWidgetItem(text, LstBx);
  item->setData(Qt::UserRole, text);
  LstBx->setCurrentItem(item);
  UpdateButtons();
}

void TEdtFldrHistoryLstFrm::DelBtnClick() {
  const int row = LstBx->currentRow();
  if (row < 0) return;
  // takeItem hands over ownership, so the item must be deleted here. The selection stays at the
  // same row or moves to the new last one: removing row 2 of 3 leaves 2 rows and selects min(2, 1)
  // = 1.
  delete LstBx->takeItem(row);
  if (LstBx->count() > 0) LstBx->setCurrentRow(std::min(row, LstBx->count() - 1));
  UpdateButtons();
}

void TEdtFldrHistoryLstFrm::UpdateButtons() { DelBtn->setEnabled(LstBx->count() > 0); }

bool EditFolderHistory(std::vector<std::string>& folders, bool& locked) {
  TEdtFldrHistoryLstFrm form(folders, locked, MainFormWidget());
  if (form.ShowModal() != mrOk) return false;
  folders = form.Folders();
  locked = form.Locked();
  return true;
}
