#include "shell/ui/hosts/BatchConversionHost.h"

#include <QStatusBar>

#include "dialogs/ui/EncPswdForSavingForm.h"
#include "shell/commands/SaveAsEbook.h"
#include "shell/ui/MainForm.h"

void TShellBatchConversionHost::ShowBatchProgress(const std::string& text) {
  if (FForm.StatusMode() != 2) FForm.SetStatusMode(2);
  FForm.SetStatusText(text);
  // The run keeps the event loop waiting: the bar is painted now or not at all.
  FForm.statusBar()->repaint();
}

void TShellBatchConversionHost::EndBatchProgress() {
  FForm.SetStatusMode(0);
  FForm.UpdateCommandStates();
}

bool TShellBatchConversionHost::AskPasswordForSaving(std::string& password) { return ::AskPasswordForSaving(password); }

void TShellBatchConversionHost::BookWritten(const std::filesystem::path& book) { RunKindleGen(book, FEbook); }
