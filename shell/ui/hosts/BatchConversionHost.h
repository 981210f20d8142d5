#pragma once
// What a batch conversion asks of the program: its progress in the main window's status bar,
// the password the converted documents are encrypted under (the program's password dialog),
// and the command states brought up to date when it ends.
#include "shell/documents/BatchConversion.h"

class TMainForm;

class TShellBatchConversionHost final : public IBatchConversionHost {
public:
  explicit TShellBatchConversionHost(TMainForm& form) : FForm(form) {}
  // The status bar in message mode, painted before the next document is opened.
  void ShowBatchProgress(const std::string& text) override;
  void EndBatchProgress() override;
  bool AskPasswordForSaving(std::string& password) override;

private:
  TMainForm& FForm;
};
