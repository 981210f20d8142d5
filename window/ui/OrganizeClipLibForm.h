#pragma once
// "Clip Library Options": the library folder (read-only, hinted whole when it does not fit) with
// "View..." to open it on the desktop, and "Replace clip names As-You-Type", which takes effect
// at once. Close closes; there is nothing to cancel.
#include "core/ui/Forms.h"
#include "window/ClipLibraryOptionsModel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class TOrganizeClipLibForm : public TFormEx {
  Q_OBJECT
public:
  TOrganizeClipLibForm(QWidget* parent, TClipLibraryOptionsModel& model);

  QLineEdit* LocatEdt;
  QPushButton* ViewFldrBtn;
  QCheckBox* RplcChkBx;
  QPushButton* CloseBtn;

private:
  void ViewFldrBtnClick();
  TClipLibraryOptionsModel& FModel;
};

// Shows the dialog over the library folder, modally.
void ShowOrganizeClipLibForm(const std::string& libraryFolder);
