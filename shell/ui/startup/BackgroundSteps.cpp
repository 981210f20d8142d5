#include "shell/ui/startup/BackgroundSteps.h"

#include <QCoreApplication>

#include "core/CommandLine.h"
#include "core/LangManager.h"
#include "core/Messages.h"
#include "core/OptionsHolder.h"
#include "core/OverusedWordsData.h"
#include "core/RichMessage.h"
#include "editing/WordFrequencies.h"
#include "language/SpellcheckManager.h"
#include "language/WordForms.h"
#include "shell/documents/DocProjects.h"
#include "shell/ui/CheckUpdateForm.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/startup/Shell.h"

void MakeBackgroundWork(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TMainForm& form = *shell.Form;
  TDocDispatcher& documents = *shell.Docs;
  made.Link(shell.EmergencyHost.FForm, &form);
  made.Link(shell.EmergencyHost.Documents, &documents);
  made.Link(shell.EmergencyHost.FileCommands, shell.FileCommands.get());
  made.Link(shell.EmergencyHost.Clipboard, &shell.Clipboard);
  TEmergencyClose& emergency = made.Make(shell.Emergency, documents, shell.EmergencyHost);
  made.Link(shell.DocHost->Emergency, &emergency);
  made.Link(shell.Dispatcher.OnException, [&emergency, &documents](const std::string& message) {
    if (documents.InSensitiveOperation() && documents.SensitiveDoc())
      emergency.OperationFailed(*documents.SensitiveDoc(), message);
    else
      ShowErrorMsg("Exception:\r" + RichLiteral(message));
  });
  // An error escaping an event handler while a sensitive operation runs closes its document too.
  if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
    made.Link(application->SensitiveOperationFailed, [&emergency, &documents](const std::string& message) {
      if (!documents.InSensitiveOperation() || !documents.SensitiveDoc() || emergency.Running()) return false;
      emergency.OperationFailed(*documents.SensitiveDoc(), message);
      return true;
    });
  made.Link(shell.IdleHost.FForm, &form);
  made.Link(shell.IdleHost.Clipboard, &shell.Clipboard);
  made.Link(shell.IdleHost.Documents, &documents);
  made.Link(shell.IdleHost.DocBar, shell.DocBar.get());
  TIdleWork& idle = made.Make(shell.Idle, shell.Dispatcher, documents, shell.IdleHost);
  idle.SetEmergencyClose(&emergency);
  idle.SetWindowCommands(shell.WindowCommands.get());
  // The word usage data lives as long as the options, which save it.
  shell.OptionsHost.WordUsage = std::make_unique<TOverusedWordsStore>(Options().OverusedWords);
  idle.SetWordUsageData(shell.OptionsHost.WordUsage.get());
  made.Make(shell.WordUsage, *shell.OptionsHost.WordUsage);
  made.Register(RegisterWordListBuilder, &shell.WordLists);
  made.Register(RegisterWordUsageData, shell.WordUsage.get());
  // Completions are grouped by word family once the word-usage data was asked for in this run.
  made.Register(RegisterCompletionFamilies, TCompletionFamilies([&shell](int32_t language, const AnsiString& word) {
    TOverusedWordsStore& store = *shell.OptionsHost.WordUsage;
    if (!store.Requested()) return std::vector<AnsiString>();
    return CompletionFamilyForms(store.GetOverusedWordsLangData(static_cast<uint32_t>(language)), word);
  }));
  made.Link(shell.IdleHost.Screen, shell.FullScreen.get());
  made.Link(shell.StatusBar.KeptCounts, [&idle](const TDoc& doc) { return idle.KeptCounts(doc); });
  // An error escaping the idle pass is taken as one escaping an event.
  made.Make(shell.IdleDriver, idle, &form, [&shell](const std::string& message) {
    if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
      application->HandleError(message);
    else
      shell.Dispatcher.OnException(message);
  });
  made.Then([&shell] { shell.IdleHost.Ending = true; });
  made.Link(shell.EditingHost->ActivateLater, [&idle](TDoc& doc) { idle.RequestActivation(doc); });
  // The wrong-language check runs on the commands' clock; its counts may ask the question once.
  TWrongLanguageClock languageClock;
  languageClock.Now = [&shell] { return shell.Dispatcher.Ticks(); };
  languageClock.UserIdleFor = [&shell](uint32_t milliseconds) { return shell.Dispatcher.UserIdleFor(milliseconds); };
  languageClock.MarkUserAction = [&shell] { shell.Dispatcher.MarkUserAction(); };
  shell.Spelling->StartLanguageChecks(languageClock, [&shell](TDoc& doc, const TWrongLanguageCounts& counts) {
    if (!shell.Idle || !WrongLanguageSuspected(counts.Own, counts.Best, counts.Characters)) return;
    const AnsiString name = LangManager().GetLangName(static_cast<uint32_t>(counts.Language));
    // Yes changes the language, which checks the text again in it (the old marks go at once).
    shell.Idle->OfferLanguage(doc, counts.Language, name);
  });
}

// The clipboard may hold plain text copied from an encrypted document: asked before closing (not
// when told to shut down at once). Every modified document is asked before that, from the last to
// the first, and the open project is saved; SIGTERM and the session's end go the same way.
void MakeProgramClosing(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TMainForm& form = *shell.Form;
  TDocDispatcher& documents = *shell.Docs;
  TProgramClosing& closing = made.Make(shell.Closing, documents);
  closing.QueryCloseDoc = [&shell](TDoc& doc) { return shell.DispatcherHost->QueryCloseDoc(doc); };
  closing.QueryProgram = [&shell, &documents] {
    return shell.Clipboard.CheckOnExit() &&
           (!documents.Project || SaveDocProject(*documents.Project, documents, documents.Project->FileName));
  };
  closing.WriteSafeCopies = [&shell] { shell.Idle->WriteSafeCopiesNow(); };
  closing.CloseMainWindow = [&form] { form.close(); };
  closing.SaveOptions = [] { OptionsHolder().SaveSettings(); };
  closing.Install();
  made.Link(form.OnCloseQuery, [&closing] {
    if (HasSwitch(swShutDown)) return true;
    if (closing.EndingWithoutQuestions()) return closing.QueryClose();
    if (!closing.QueryClose()) return false;
    // The program ends: the monthly update reminder comes now when it is due.
    RemindOfUpdatesAtExit();
    return true;
  });
}
