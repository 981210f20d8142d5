#include "shell/ui/startup/FindSteps.h"

#include "dialogs/ui/FindReplaceForm.h"
#include "shell/ui/CommandDialogs.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/startup/DocumentSteps.h"

TFindReplaceSubsystem::TFindReplaceSubsystem(TDocumentSubsystem& documents, TMainForm& form,
                                             TShellParagraphCommandDialogs& paragraphDialogs)
    : FHost(documents.Dispatcher(), form) {
  FMade.Link(paragraphDialogs.FindReplace, &FHost);
  // Without a document the window has nothing to work on.
  TDocEvents followed;
  followed.LastClosed = [this] { FHost.SetWindowVisible(false); };
  documents.Host().Follow(std::move(followed), FMade);
}

void TFindReplaceSubsystem::LoadOptions() { FHost.Form().LoadFromOptions(true); }

TGoToSubsystem::TGoToSubsystem(TDocumentSubsystem& documents, TCommandDispatcher& commands, TMainForm& form,
                               TShellCommandEnvironment& environment)
    : FHost(documents.Dispatcher(), commands, form) {
  TShellGoToHost& host = FHost;
  FMade.Link(environment.GoTo, [&host](int32_t kind) { host.ShowGoTo(kind); });
  FMade.Link(environment.CommandRan, [&host] { host.DocumentsChanged(); });
  // The window follows the documents; it works on the main text, so header/footer editing hides it.
  TDocEvents followed;
  followed.ListsChanged = [&host] { host.DocumentsChanged(); };
  followed.LastClosed = [&host] { host.DocumentsChanged(); };
  followed.MainTextLeft = [&host](TDoc&) { host.HideWindow(); };
  documents.Host().Follow(std::move(followed), FMade);
}
