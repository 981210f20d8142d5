#pragma once
// "Apply Document Template": the templates and other open documents, each previewed on the
// active document as it is chosen when "Enable preview" is on. OK keeps the choice as one
// operation; Cancel takes a preview back.
#include "core/ui/Forms.h"
#include "dialogs/ApplyTemplateModel.h"

class QCheckBox;
class QListWidget;

class TApplyTemplateForm : public TStdDlgForm {
  Q_OBJECT
public:
  TApplyTemplateForm(QWidget* parent, TDoc& doc, IApplyTemplateSources& sources);
  ~TApplyTemplateForm() override;

  TApplyTemplateModel& Model() { return FModel; }

  QListWidget* DocLstBx;
  QCheckBox* PreviewChkBx;

protected:
  void DlgButtonsClick(QObject* sender) override;

private:
  TApplyTemplateModel FModel;
  bool FReacting = false;
};

// Runs the dialog on the document; true when a template was applied.
bool ApplyDocumentTemplate(TDoc& doc, IApplyTemplateSources& sources);
