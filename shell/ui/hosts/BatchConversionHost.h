#pragma once
// What a batch conversion asks of the program: its progress in the main window's status bar,
// the password the converted documents are encrypted under (the program's password dialog),
// the command states brought up to date when it ends, and the e-book converter beside the program
// run on each book it writes.
#include "shell/documents/BatchConversion.h"

class IEbookDialogs;
class TMainForm;

class TShellBatchConversionHost final : public IBatchConversionHost {
public:
  TShellBatchConversionHost(TMainForm& form, IEbookDialogs& ebook) : FForm(form), FEbook(ebook) {}
  // The status bar in message mode, painted before the next document is opened.
  void ShowBatchProgress(const std::string& text) override;
  void EndBatchProgress() override;
  bool AskPasswordForSaving(std::string& password) override;
  void BookWritten(const std::filesystem::path& book) override;

private:
  TMainForm& FForm;
  IEbookDialogs& FEbook;
};
