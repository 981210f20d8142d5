#include "shell/ui/startup/FindSteps.h"

#include "dialogs/ui/FindReplaceForm.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/hosts/CommandEnvironment.h"

TFindReplaceSubsystem::TFindReplaceSubsystem(TDocDispatcher& documents, TMainForm& form,
                                             TShellParagraphCommandDialogs& paragraphDialogs)
    : FHost(documents, form) {
  FMade.Link(paragraphDialogs.FindReplace, &FHost);
}

void TFindReplaceSubsystem::LoadOptions() { FHost.Form().LoadFromOptions(true); }

TGoToSubsystem::TGoToSubsystem(TDocDispatcher& documents, TCommandDispatcher& commands, TMainForm& form,
                               TShellCommandEnvironment& environment)
    : FHost(documents, commands, form) {
  TShellGoToHost& host = FHost;
  FMade.Link(environment.GoTo, [&host](int32_t kind) { host.ShowGoTo(kind); });
  FMade.Link(environment.CommandRan, [&host] { host.DocumentsChanged(); });
}
