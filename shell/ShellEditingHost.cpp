#include "shell/ShellEditingHost.h"

#include "core/MessageServices.h"
#include "document/DocHost.h"
#include "files/DocOpening.h"
#include "shell/CommandDispatcher.h"
#include "shell/DocDispatcher.h"

bool TShellEditingHost::ShowingProgress() const { return FShowing || FProgress.StatusMode() == 1; }

void TShellEditingHost::ShowProgress(const AnsiString& text, int32_t steps) {
  FShowing = true;
  FProgress.StartProgress(steps, text);
}

void TShellEditingHost::StepProgress(int32_t step) {
  if (FShowing) FProgress.SetProgress(step);
}

void TShellEditingHost::EndProgress() {
  if (!FShowing) return;
  FShowing = false;
  FProgress.EndProgress(false);
}

void TShellEditingHost::ActivateDocument(TDoc& doc) { FDocuments.ActivateDoc(doc); }

void TShellEditingHost::UpdateMainWindow() { DocHost().InvalidateCommandStates(); }

void TShellEditingHost::PlayEventSound(int32_t event) { MessageShell().PlayEventSound(event); }

void TShellEditingHost::InsertDroppedFiles(TDoc& doc, const std::vector<std::filesystem::path>& files) {
  FDocuments.ActivateDoc(doc);
  std::vector<std::string> names;
  for (const auto& file : files) names.push_back(file.string());
  FDocuments.DropFiles(names, 1);
}

bool TShellEditingHost::OverwriteMode() const { return FEnvironment.OverwriteMode(); }

void TShellEditingHost::RestartSpellChecking(TDoc& doc) {
  if (RestartSpelling) RestartSpelling(doc);
}
