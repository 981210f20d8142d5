/*
 * Runs the dialog that applies a template's styles and page settings, with an optional live
 * preview. The controls pass the chosen row and the preview switch to the model, which does the
 * work on the document. OK and Cancel are settled in DlgButtonsClick, and ApplyDocumentTemplate
 * covers the remaining ways of closing.
 */
#include "dialogs/ui/ApplyTemplateForm.h"

#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>

#include <optional>

#include "core/Messages.h"
#include "core/ui/DlgButtons.h"

namespace {

// Where the dialog was last closed in this run.
std::optional<QPoint> gLastPlace;

}  // namespace

TApplyTemplateForm::TApplyTemplateForm(QWidget* parent, TDoc& doc, IApplyTemplateSources& sources)
    : TStdDlgForm(parent, 420, 300), FModel(doc, sources) {
  setWindowTitle(QStringLiteral("Apply Document Template"));
  if (gLastPlace)
    move(*gLastPlace);
  else
    Position = TFormPosition::poScreenCenter;
  auto* label = new QLabel(QStringLiteral("Please choose from the list below the &document or template whose styles and page "
                                          "settings you wish to apply to the active document:"),
                           this);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setWordWrap(true);
  label->setGeometry(10, 8, 400, 48);
  DocLstBx = new QListWidget(this);
  DocLstBx->setGeometry(10, 58, 400, 158);
  label->setBuddy(DocLstBx);
  PreviewChkBx = new QCheckBox(QStringLiteral("Enable &preview"), this);
  PreviewChkBx->setGeometry(10, 222, 200, 22);
  FReacting = true;
  for (const TApplyTemplateLine& line : FModel.Lines()) DocLstBx->addItem(QString::fromStdString(line.Text));
  DocLstBx->setCurrentRow(FModel.Selected());
  PreviewChkBx->setChecked(FModel.Preview());
  FReacting = false;
  DlgButtons()->Buttons[dbkOK]->setEnabled(!FModel.Lines().empty());
  // Connected after the list and check box are filled, so setting their starting values does not
  // call back into the model.
  connect(DocLstBx, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!FReacting) FModel.Select(row);
  });
  connect(DocLstBx, &QListWidget::itemDoubleClicked, this, [this] { DlgButtons()->Buttons[dbkOK]->Click(); });
  connect(PreviewChkBx, &QCheckBox::toggled, this, [this](bool on) {
    if (!FReacting) FModel.SetPreview(on);
  });
  DocLstBx->setFocus();
  // The starting row and check state never went through the handlers, so the model is asked once
  // here to bring the document in line with them.
  FModel.ApplyPreviewState();
}

TApplyTemplateForm::~TApplyTemplateForm() = default;

void TApplyTemplateForm::DlgButtonsClick(QObject* sender) {
  auto* button = qobject_cast<TDlgButton*>(sender);
  if (button && button->Kind() == dbkCancel) {
    FModel.Cancel();
    return;
  }
  // When the model refuses, the modal result is cleared so that the dialog stays open.
  if (!FModel.Ok()) SetModalResult(mrNone);
}

bool ApplyDocumentTemplate(TDoc& doc, IApplyTemplateSources& sources) {
  TApplyTemplateForm form(MainFormWidget(), doc, sources);
  const int result = form.ShowModal();
  // Kept whatever the result, so a cancelled dialog also reopens where it was left.
  gLastPlace = form.pos();
  // The Cancel button has already called the model's Cancel by this point, so that method must
  // bear being called twice.
  if (result == mrOk) return true;
  // Closed without a button: the preview goes too.
  form.Model().Cancel();
  return false;
}
