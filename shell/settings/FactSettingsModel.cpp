/*
 * Starts or finds a test copy and asks whether to switch to factory settings. Both look at the
 * other running instances first; the switch itself is left to the caller, who gets only the
 * answer.
 */
#include "shell/settings/FactSettingsModel.h"

#include "core/CommandLine.h"
#include "core/Messages.h"

std::vector<std::string> TestCopyArgs() {
  return {std::string("-") + SwitchShortNames[swDontLoadSettings], std::string("-") + SwitchShortNames[swDontSaveSettings]};
}

void TFactSettingsModel::LaunchTestCopy() {
  // The first instance running without settings is enough; ordinary instances are passed over and
  // don't prevent a start.
  for (const std::string& instance : FHost.OtherInstances())
    if (FHost.RunsWithoutSettings(instance)) {
      FHost.BringToFront(instance);
      return;
    }
  if (!FHost.StartProgram(TestCopyArgs())) ShowErrorMsg("The test copy of Quillora could not be started.");
}

bool TFactSettingsModel::SwitchToFactorySettings() {
  if (!FHost.OtherInstances().empty()) {
    ShowWarningMsg("Please close other running instances of Quillora.");
    return false;
  }
  return ShowMessageDlg("Are you sure that you want to switch to factory settings of Quillora?", mtConfirmation, mbYesNo) ==
         mrYes;
}
