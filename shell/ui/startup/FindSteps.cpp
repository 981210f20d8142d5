/*
 * Makes the find windows' hosts over the document dispatcher and main form, and lends the Go To
 * host to the command environment.
 */
#include "shell/ui/startup/FindSteps.h"

#include "dialogs/ui/FindReplaceForm.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/hosts/CommandEnvironment.h"

TFindReplaceSubsystem::TFindReplaceSubsystem(TDocDispatcher& documents, TMainForm& form) : FHost(documents, form) {}

void TFindReplaceSubsystem::LoadOptions() { FHost.Form().LoadFromOptions(true); }

TGoToSubsystem::TGoToSubsystem(TDocDispatcher& documents, TCommandDispatcher& commands, TMainForm& form,
                               TShellCommandEnvironment& environment)
    : FHost(documents, commands, form) {
  // FMade is declared after FHost, so it is destroyed first, while the registered host still
  // exists.
  FMade.Register([&environment](TShellGoToHost* provided) { environment.ProvideGoTo(provided); }, &FHost);
}
