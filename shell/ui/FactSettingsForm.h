#pragma once
// "Factory Settings": launching a test copy of the program with its factory settings, and the
// switch to them, over TFactSettingsModel.
#include "core/ui/Forms.h"
#include "shell/settings/FactSettingsModel.h"

class QPushButton;

class TFactSettingsForm : public TFormEx {
  Q_OBJECT
public:
  TFactSettingsForm(QWidget* parent, IFactSettingsHost& host);

  QPushButton *LaunchBtn, *SwitchBtn, *CloseBtn;

private:
  TFactSettingsModel FModel;
};

// Command 647: the dialog's result, mrYes when the user chose to switch to factory settings.
int ShowFactSettingsForm();
