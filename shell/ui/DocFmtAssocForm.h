#pragma once
// "Document Formats & Templates" over TDocFmtAssocModel.
#include <memory>

#include "core/ui/Forms.h"
#include "shell/settings/DocFmtAssocModel.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TDocFmtAssocForm : public TStdDlgForm {
  Q_OBJECT
public:
  TDocFmtAssocForm(QWidget* parent, TDocFmtAssocModel& model);

  QListWidget* DocFmtLstBx;
  QLineEdit* TemplateEdt;
  QPushButton* ChangeBtn;
  QComboBox* DocFmtCmbBx;

private:
  void ShowTemplate();
  TDocFmtAssocModel& FModel;
};

// Runs the dialog on a copy of the record; OK copies it back and gives true.
bool EditDocFormatTemplates(TDefDocTemplates& templates);
