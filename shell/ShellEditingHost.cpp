/*
 * Passes editing's requests on to the progress display, the document dispatcher and other
 * services. FShowing is set from ShowProgress to EndProgress, and only in that span do steps and
 * the end reach the display.
 */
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
  // An end without a ShowProgress from here must not close progress that something else started on
  // the same display.
  if (!FShowing) return;
  FShowing = false;
  FProgress.EndProgress(false);
}

void TShellEditingHost::ActivateDocument(TDoc& doc) { FDocuments.ActivateDoc(doc); }

void TShellEditingHost::UpdateMainWindow() { DocHost().InvalidateCommandStates(); }

void TShellEditingHost::PlayEventSound(int32_t event) { MessageShell().PlayEventSound(event); }

bool TShellEditingHost::OverwriteMode() const { return FEnvironment.OverwriteMode(); }
