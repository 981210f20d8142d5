/*
 * Builds the emergency close, the word usage data and the idle work, connects them to the rest of
 * the program, and then sets up how the program closes. Each object is made after those it refers
 * to, and the teardown frees them in reverse, so the order of the Make and Register calls matters.
 * FMade is the last member of both classes and is therefore destroyed first, while the members its
 * registrations point to still stand. Errors during a sensitive operation lead to the emergency
 * close, and the main window's close question leads to TClosingSubsystem::QueryClose.
 */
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
#include "shell/CommandDispatcher.h"
#include "shell/documents/DocDispatcher.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/startup/CommandSteps.h"
#include "shell/ui/startup/DocumentSteps.h"
#include "window/ClipboardManager.h"

TBackgroundWorkSubsystem::TBackgroundWorkSubsystem(TMainForm& form, TCommandSubsystem& commandSubsystem,
                                                   TDocumentSubsystem& documentSubsystem, TEditingSubsystem& editing,
                                                   TFileCommandExecutor& files, TClipboardManager& clipboard,
                                                   TDocBarLink& docBar, const TFullScreen& fullScreen,
                                                   TWindowCommandExecutor& windowCommands,
                                                   TShellOptionsHost& optionsHost)
    : FDocuments(documentSubsystem.Dispatcher()) {
  // The references taken from Make below name objects owned by the members, not locals, so the
  // callbacks that capture them stay usable after the constructor returns.
  TTeardown& made = FMade;
  TCommandDispatcher& commands = commandSubsystem.Dispatcher();
  TDocDispatcher& documents = documentSubsystem.Dispatcher();
  TShellEmergencyHost& emergencyHost = made.Make(FEmergencyHost, form, documents, files, clipboard);
  TEmergencyClose& emergency = made.Make(FEmergency, documents, emergencyHost);
  made.Register([&documentSubsystem](TEmergencyClose* close) { documentSubsystem.DocHost().ProvideEmergencyClose(close); },
                &emergency);
  made.Register([&form](const TEmergencyClose* provided) { form.ProvideEmergency(provided); }, &emergency);
  made.Register([&commandSubsystem](TCommandSubsystem::TExceptionHandler handler) {
    commandSubsystem.ProvideExceptionHandler(std::move(handler));
  }, [&emergency, &documents](const std::string& message) {
    // Both conditions are needed, because the document is dereferenced in the next step. An error
    // outside a sensitive operation, or with no document recorded for it, is just shown as a
    // message.
    if (documents.InSensitiveOperation() && documents.SensitiveDoc())
      emergency.OperationFailed(*documents.SensitiveDoc(), message);
    else
      ShowErrorMsg("Exception:\r" + RichLiteral(message));
  });
  // An error escaping an event handler while a sensitive operation runs closes its document too.
  if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
    made.Register([application](ISensitiveOperationGuard* guard) { application->SetSensitiveOperationGuard(guard); },
                  static_cast<ISensitiveOperationGuard*>(this));
  // The word usage data, saved with the options while the run stands; the idle work parses it
  // and goes first.
  TOverusedWordsStore& store = made.Make(FWordUsageStore, Options().OverusedWords);
  made.Register([&optionsHost](const TOverusedWordsStore* provided) { optionsHost.ProvideWordUsage(provided); },
                &store);
  TShellIdleHost& idleHost = made.Make(FIdleHost, form, clipboard, documents, docBar, fullScreen);
  TIdleWork& idle = made.Make(FIdle, commands, documents, idleHost);
  idle.SetEmergencyClose(&emergency);
  idle.SetWindowCommands(&windowCommands);
  idle.SetWordUsageData(&store);
  TStoredWordUsage& wordUsage = made.Make(FWordUsage, store);
  // The word lists are a plain member declared before FMade, so they outlive the registration that
  // holds their address.
  made.Register(RegisterWordListBuilder, &FWordLists);
  made.Register(RegisterWordUsageData, &wordUsage);
  // Completions are grouped by word family once the word-usage data was asked for in this run.
  made.Register(RegisterCompletionFamilies, TCompletionFamilies([&store](int32_t language, const AnsiString& word) {
    // The test comes before the data is fetched, so a completion is never what first asks for it;
    // until something else has, the word gets an empty family.
    if (!store.Requested()) return std::vector<AnsiString>();
    return CompletionFamilyForms(store.GetOverusedWordsLangData(static_cast<uint32_t>(language)), word);
  }));
  // The status bar shows the idle work's spelling animation and takes the counts it keeps; the
  // wrong-language check offers its verdict through it.
  made.Register([&editing](TIdleWork* provided) { editing.ProvideIdleWork(provided); }, &idle);
  // An error escaping the idle pass is taken as one escaping an event.
  made.Make(FIdleDriver, idle, &form, [&commands](const std::string& message) {
    // The application is looked up when the error occurs. If it is not a TGuardedApplication, the
    // message goes to the dispatcher's OnException instead.
    if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
      application->HandleError(message);
    else
      commands.OnException(message);
  });
  made.Then([&idleHost] { idleHost.SetEnding(); });
  made.Register([&documentSubsystem](std::function<void(TDoc&)> later) {
    documentSubsystem.EditingHost().ProvideActivation(std::move(later));
  }, [&idle](TDoc& doc) { idle.RequestActivation(doc); });
}

bool TBackgroundWorkSubsystem::SensitiveOperationFailed(const std::string& message) {
  // False tells the caller that the error was not taken here. The Running test keeps an error
  // raised during an emergency close from starting another one on top of it.
  if (!FDocuments.InSensitiveOperation() || !FDocuments.SensitiveDoc() || FEmergency->Running()) return false;
  FEmergency->OperationFailed(*FDocuments.SensitiveDoc(), message);
  return true;
}

TClosingSubsystem::TClosingSubsystem(TMainForm& form, TDocDispatcher& documents, TShellDispatcherHost& documentHost,
                                     TClipboardManager& clipboard, TIdleWork& idle)
    : FClosing(documents) {
  TProgramClosing& closing = FClosing;
  closing.QueryCloseDoc = [&documentHost](TDoc& doc) { return documentHost.QueryCloseDoc(doc); };
  closing.QueryProgram = [&clipboard, &documents] {
    // The clipboard question comes first and && stops at a refusal, so the project is not saved
    // when the user stays. With no open project the second half is true; a save that returns false
    // makes the whole answer false.
    return clipboard.CheckOnExit() &&
           (!documents.Project || SaveDocProject(*documents.Project, documents, documents.Project->FileName));
  };
  closing.WriteSafeCopies = [&idle] { idle.WriteSafeCopiesNow(); };
  closing.CloseMainWindow = [&form] { form.close(); };
  closing.SaveOptions = [] { OptionsHolder().SaveSettings(); };
  // All five callbacks are set before Install, so none is empty once the closing is in place.
  closing.Install();
  // IMainFormClosing is a private base, so this conversion is possible only inside the class; the
  // form then calls QueryClose through the interface.
  FMade.Register([&form](IMainFormClosing* provided) { form.ProvideClosing(provided); },
                 static_cast<IMainFormClosing*>(this));
}

bool TClosingSubsystem::QueryClose() {
  // Leaves before FClosing is asked, so on this path no document or clipboard question appears,
  // the project is not saved here and no reminder comes.
  if (HasSwitch(swShutDown)) return true;
  // An ending without questions still takes its answer from FClosing, but returns before the
  // reminder, which could hold it up with a window.
  if (FClosing.EndingWithoutQuestions()) return FClosing.QueryClose();
  // A refusal returns before the reminder, so it does not appear when the program stays open.
  if (!FClosing.QueryClose()) return false;
  // The program ends: the monthly update reminder comes now when it is due.
  RemindOfUpdatesAtExit();
  return true;
}
