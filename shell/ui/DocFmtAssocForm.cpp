/*
 * Shows the document formats with their templates and lets the user pick a template for each and a
 * default format. The controls write straight into the model, which works on its own copy of the
 * record. EditDocFormatTemplates takes that copy over only when the dialog ends with OK.
 */
#include "shell/ui/DocFmtAssocForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "core/Messages.h"
#include "shell/documents/DocTemplates.h"

namespace {

constexpr int32_t kHelpDocFormats = 2500;

}  // namespace

TDocFmtAssocForm::TDocFmtAssocForm(QWidget* parent, TDocFmtAssocModel& model) : TStdDlgForm(parent, 460, 200), FModel(model) {
  setWindowTitle(QStringLiteral("Document Formats & Templates"));
  SetHelpTopic(kHelpDocFormats);
  Position = TFormPosition::poScreenCenter;
  auto* listLabel = new QLabel(QStringLiteral("Document &formats:"), this);
  listLabel->setGeometry(8, 6, 180, 18);
  DocFmtLstBx = new QListWidget(this);
  DocFmtLstBx->setGeometry(8, 26, 180, 104);
  listLabel->setBuddy(DocFmtLstBx);
  auto* templateLabel = new QLabel(QStringLiteral("&Template:"), this);
  templateLabel->setGeometry(198, 6, 250, 18);
  TemplateEdt = new QLineEdit(this);
  TemplateEdt->setReadOnly(true);
  TemplateEdt->setGeometry(198, 26, 254, 24);
  templateLabel->setBuddy(TemplateEdt);
  ChangeBtn = new QPushButton(QStringLiteral("&Change Template..."), this);
  ChangeBtn->setGeometry(198, 56, 140, 26);
  auto* defaultLabel = new QLabel(QStringLiteral("&Default format for new documents:"), this);
  defaultLabel->setGeometry(8, 140, 220, 22);
  DocFmtCmbBx = new QComboBox(this);
  DocFmtCmbBx->setGeometry(230, 138, 180, 24);
  defaultLabel->setBuddy(DocFmtCmbBx);
  // List and combo box are filled from one table in the same order, so a row number in either is
  // an index into that table.
  for (const TDocFormatTemplate& format : kDocFormatTemplates) {
    DocFmtLstBx->addItem(QString::fromUtf8(format.Name));
    DocFmtCmbBx->addItem(QString::fromUtf8(format.Name), format.Format);
  }
  // Set before the signals are connected, so filling the dialog does not write to the model.
  DocFmtCmbBx->setCurrentIndex(FModel.DefaultFormatIndex());
  DocFmtLstBx->setCurrentRow(0);
  ShowTemplate();
  connect(DocFmtLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    TemplateEdt->clear();
    // TemplateName depends on the selected format, so the selection has to reach the model before
    // ShowTemplate reads it.
    FModel.Select(row);
    ShowTemplate();
  });
  connect(ChangeBtn, &QPushButton::clicked, this, [this] {
    std::string name = FModel.TemplateName();
    // The chooser works on a local string; giving up leaves the model's template as it was.
    if (!ChooseTemplateFile(name, "Choose Document Template")) return;
    FModel.SetTemplate(name);
    ShowTemplate();
  });
  connect(DocFmtCmbBx, &QComboBox::currentIndexChanged, this, [this](int index) { FModel.SetDefaultFormat(index); });
}

void TDocFmtAssocForm::ShowTemplate() {
  TemplateEdt->setText(QString::fromStdString(FModel.TemplateName()));
  // The tooltip gives the whole name when the field is too narrow for it.
  TemplateEdt->setToolTip(TemplateEdt->text());
}

bool EditDocFormatTemplates(TDefDocTemplates& templates) {
  TDocFmtAssocModel model(templates, GetTemplatesFolder());
  // Declared after the model it refers to, so the form is destroyed first.
  TDocFmtAssocForm form(MainFormWidget(), model);
  if (form.ShowModal() != mrOk) return false;
  templates = model.Copy;
  return true;
}
