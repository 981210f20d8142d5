/*
 * Lets the user choose what a batch conversion reads, its target format and where the results go.
 * ShowModel copies the model into the controls, and the user's changes stay there until a button
 * other than Cancel is clicked. DlgButtonsClick then writes them back through TakeControls and
 * asks the model to accept them; a refusal is shown and the dialog stays open.
 */
#include "shell/ui/BatConvForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kBatConvHelp = 37620;
// Object names of the check boxes, index for index with kBatchSourceNames.
constexpr const char* kBoxNames[kBatchSourceTypeCount] = {"RTFChkBx", "DOCChkBx",  "DOCXChkBx",
                                                          "ODTChkBx", "CODChkBx", "TXTChkBx"};

// fromStdString reads the path as UTF-8, the encoding in which TakeControls writes it back.
QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

TBatConvForm::TBatConvForm(QWidget* parent) : TStdDlgForm(parent, 440, 264) {
  setWindowTitle(QStringLiteral("Batch Conversion"));
  SetHelpTopic(kBatConvHelp);
  Position = TFormPosition::poScreenCenter;
  auto* types = new QLabel(QStringLiteral("Convert all documents of the following types:"), this);
  types->setGeometry(12, 10, 416, 18);
  for (int i = 0; i < kBatchSourceTypeCount; ++i) {
    auto* box = new QCheckBox(QString::fromUtf8(kBatchSourceNames[i]), this);
    box->setObjectName(QString::fromUtf8(kBoxNames[i]));
    // The tags count from 1 while TypeBoxes counts from 0: the first box has tag 1 and index 0.
    box->setProperty("Tag", i + 1);
    // The sixth box starts at 24 + 5 * 68 = 364 and ends at 428, level with the right edge of the
    // Browse buttons.
    box->setGeometry(24 + i * 68, 32, 64, 20);
    TypeBoxes[static_cast<size_t>(i)] = box;
  }
  auto* from = new QLabel(QStringLiteral("from folder:"), this);
  from->setGeometry(12, 60, 200, 18);
  SrcPathEdt = new QLineEdit(this);
  SrcPathEdt->setObjectName(QStringLiteral("SrcPathEdt"));
  // Read-only, so a path comes from the model or the folder picker and not from typing.
  SrcPathEdt->setReadOnly(true);
  SrcPathEdt->setGeometry(12, 80, 326, 24);
  SrcBtn = new QPushButton(QStringLiteral("Browse..."), this);
  SrcBtn->setObjectName(QStringLiteral("SrcBtn"));
  SrcBtn->setGeometry(346, 79, 82, 26);
  SubFoldChkBx = new QCheckBox(QStringLiteral("include subfolders"), this);
  SubFoldChkBx->setObjectName(QStringLiteral("SubFoldChkBx"));
  SubFoldChkBx->setGeometry(12, 108, 250, 20);
  auto* to = new QLabel(QStringLiteral("to the"), this);
  to->setGeometry(12, 140, 44, 18);
  DestFmtCmbBx = new QComboBox(this);
  DestFmtCmbBx->setObjectName(QStringLiteral("DestFmtCmbBx"));
  DestFmtCmbBx->setGeometry(58, 136, 86, 26);
  to->setBuddy(DestFmtCmbBx);
  auto* format = new QLabel(QStringLiteral("format, and put converted files"), this);
  format->setGeometry(152, 140, 276, 18);
  auto* folder = new QLabel(QStringLiteral("to folder:"), this);
  folder->setGeometry(12, 168, 200, 18);
  DestPathEdt = new QLineEdit(this);
  DestPathEdt->setObjectName(QStringLiteral("DestPathEdt"));
  DestPathEdt->setReadOnly(true);
  DestPathEdt->setGeometry(12, 188, 326, 24);
  DestBtn = new QPushButton(QStringLiteral("Browse..."), this);
  DestBtn->setObjectName(QStringLiteral("DestBtn"));
  DestBtn->setGeometry(346, 187, 82, 26);
  connect(SrcBtn, &QPushButton::clicked, this, [this] { SrcBtnClick(); });
  connect(DestBtn, &QPushButton::clicked, this, [this] { DestBtnClick(); });
}

void TBatConvForm::ShowModel() {
  for (size_t i = 0; i < TypeBoxes.size(); ++i) TypeBoxes[i]->setChecked(FModel.Checked[i]);
  SrcPathEdt->setText(PathText(FModel.SourceFolder));
  SubFoldChkBx->setChecked(FModel.Subfolders);
  // The old entries go first, so that calling ShowModel again does not double the list.
  DestFmtCmbBx->clear();
  for (const TBatchTarget& target : FModel.Targets) DestFmtCmbBx->addItem(QString::fromUtf8(target.Name));
  // Set after the entries are added, because a combo box selects nothing for an index it does not
  // have.
  DestFmtCmbBx->setCurrentIndex(FModel.TargetIndex);
  DestPathEdt->setText(PathText(FModel.Destination));
}

void TBatConvForm::TakeControls() {
  for (size_t i = 0; i < TypeBoxes.size(); ++i) FModel.Checked[i] = TypeBoxes[i]->isChecked();
  FModel.SourceFolder = SrcPathEdt->text().toStdString();
  FModel.Subfolders = SubFoldChkBx->isChecked();
  // The index is -1 when no format is selected, and it reaches the model as such.
  FModel.TargetIndex = DestFmtCmbBx->currentIndex();
  FModel.Destination = DestPathEdt->text().toStdString();
}

void TBatConvForm::SrcBtnClick() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, QString::fromUtf8(kBatConvSourceCaption), SrcPathEdt->text());
  // A cancelled picker returns an empty string, and the folder chosen before stays.
  if (!folder.isEmpty()) SrcPathEdt->setText(folder);
}

void TBatConvForm::DestBtnClick() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, QString::fromUtf8(kBatConvDestinationCaption), DestPathEdt->text());
  if (!folder.isEmpty()) DestPathEdt->setText(folder);
}

void TBatConvForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  // Cancel leaves before TakeControls, so the model keeps the values it had. A sender that is not
  // a TDlgButton is handled like OK.
  if (button && button->Kind() == dbkCancel) return;
  TakeControls();
  // Accept judges the model and not the controls, so TakeControls has to come first; an empty
  // string means the choices were accepted.
  const std::string refusal = FModel.Accept();
  if (refusal.empty()) return;
  ShowInfoMsg(refusal);
  // Clearing the modal result keeps the dialog open with the user's choices still in the controls.
  SetModalResult(mrNone);
}
