#include "shell/ui/startup/DocumentSteps.h"

#include <chrono>

#include "core/CodePages.h"
#include "core/Colors.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/LangManager.h"
#include "core/OptionsHolder.h"
#include "document/DocHost.h"
#include "document/DocObject.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingHost.h"
#include "editing/EditingServices.h"
#include "editing/InsertFile.h"
#include "platform/SystemInfo.h"
#include "dialogs/ui/FindReplaceForm.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "language/ui/OverusedWordsForm.h"
#include "language/ui/SpeedButtonPictures.h"
#include "shell/desktop/IdleWork.h"
#include "shell/ui/OverusedWordsLink.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/hosts/FindReplaceHost.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/startup/Shell.h"
#include "window/ClipLibrary.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

TDocumentSubsystem::TDocumentSubsystem(TMainWindowSubsystem& mainWindow, TCommandDispatcher& commands,
                                       TShellCommandEnvironment& environment, TClipboardManager& clipboard,
                                       TShellCommandStateSource& stateSource, TToolbarSubsystem& toolbars)
    : FArea(mainWindow.Form().MdiArea(), *this),
      FHost(mainWindow.Form(), commands, FDocuments, clipboard),
      FDocuments(FHost, FArea) {
  // Documents ask the dispatcher and the option store; editing asks the editing host, which
  // shows its progress in the main window and activates documents through the dispatcher.
  // Header/footer editing closes the windows that work on the main text.
  FHostsMade.Register(RegisterDocHost, &FDocHost.emplace(FDocuments));
  FHostsMade.Register(RegisterEditingHost, &FEditingHost.emplace(FDocuments, mainWindow.Form(), environment,
                                                                  [this](TDoc& doc) { FHost.MainTextLeft(doc); }));
  FHostsMade.Register(RegisterEditingDialogs, &FEditingDialogs);
  // Decoded pictures of all documents share a sixteenth of the physical memory.
  PictureMemory().Limit = GetTotalPhysicalMemory() / 16;
  FMade.Register(SetDocDispatcherInstance, &FDocuments);
  FDocuments.Downloader = &FDownloader;
  // Inserted and dropped files are read with the dispatcher's loading services, linked web
  // pictures fetched by its downloader.
  FMade.Register(RegisterInsertedFileReader, &FInsertedFiles.emplace(FDocuments.LoadServices()));
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  FMade.Register([&windowShell](TDocDispatcher* provided) { windowShell.ProvideDocuments(provided); }, &FDocuments);
  FMade.Register([&stateSource](const TDocDispatcher* provided) { stateSource.ProvideDocuments(provided); },
                 &FDocuments);
  FMade.Register([&environment](const TDocDispatcher* provided) { environment.ProvideDocuments(provided); },
                 &FDocuments);
  TMainFormToolbarHost& toolbarHost = toolbars.Host();
  FMade.Register([&toolbarHost](const TDocDispatcher* provided) { toolbarHost.ProvideDocuments(provided); },
                 &FDocuments);
  toolbars.Manager().BuildToolbars();
}

// Document windows enter the area as the window subsystem places them.
QMdiSubWindow* TDocumentSubsystem::PlaceWindow(QMdiArea& area, TDoc& doc, bool maximise) {
  if (DocFormWidgetOf(doc) == nullptr) return nullptr;
  AddDocFormToArea(area, doc, maximise);
  return DocFormWidgetOf(doc);
}

void TDocumentSubsystem::Activated(TDoc& doc) { FDocuments.SetActiveDoc(&doc); }

void TDocumentSubsystem::CloseRequested(TDoc& doc) {
  if (!FHost.QueryCloseDoc(doc)) return;
  if (auto* window = dynamic_cast<TDocForm*>(doc.Window()))
    window->FormClose();
  else
    FDocuments.CloseDocument(doc);
}

// Spelling goes before the documents, the hosts they call after them.
TEditingSubsystem::TEditingSubsystem(TDocumentSubsystem& documentSubsystem, TMainForm& form,
                                     TCommandDispatcher& commands, TToolbarSubsystem& toolbars,
                                     TClipboardManager& clipboard, TShellClipLibraryView& clipLibraryView)
    : FDocuments(documentSubsystem.Dispatcher()),
      FClipboard(clipboard),
      // The clip chooser's folder pictures are the toolbars'.
      FSpelling(FDocuments, [&manager = toolbars.Manager()](int32_t id) {
        TToolbarButtonImages& images = manager.GetButtonImages();
        const int32_t index = images.ImageIndexOf(id);
        return index < 0 ? QPixmap() : images.Picture(index, false, false, 1);
      }),
      FClipSearch(ClipLibrary(), clipLibraryView) {
  TSpellingLink& spelling = FSpelling;
  // Spelling as you type follows the open documents, the typed characters and every edit.
  FMade.Register(RegisterTypingHelpers, &spelling);
  // The language dialogs' speed buttons show the toolbars' pictures too.
  RegisterSpeedButtonPictures(spelling.ToolbarPicture());
  FMade.Then([] { RegisterSpeedButtonPictures(nullptr); });
  // The clip chooser searches the clip library.
  spelling.SetClipLibrary(&FClipSearch);
  FMade.Then([&spelling] { spelling.SetClipLibrary(nullptr); });
  TDocEvents followed;
  followed.Opened = [&spelling](TDoc& doc) { spelling.DocOpened(doc); };
  followed.Closing = [this](TDoc& doc) {
    FSpelling.DocClosing(doc);
    FStatusBar.Forget();
  };
  documentSubsystem.Host().Follow(std::move(followed), FMade);
  // The status bar shows the active document's values.
  FStatusBar.KeptCounts = [this](const TDoc& doc) -> const TTextCounts* {
    return FIdle ? FIdle->KeptCounts(doc) : nullptr;
  };
  FCountsTimer.setSingleShot(true);
  FCountsTimer.setInterval(1000);
  QObject::connect(&FCountsTimer, &QTimer::timeout, &form, [&form] { form.InvalidateCommandStates(); });
  FMade.Then([this] { FCountsTimer.stop(); });
  FMade.Register([&form](IMainFormStatusValues* provided) { form.ProvideStatusValues(provided); },
                 static_cast<IMainFormStatusValues*>(this));
  FMade.Register([&documentSubsystem](std::function<void(TDoc&)> restart) {
    documentSubsystem.EditingHost().ProvideSpellingRestart(std::move(restart));
  }, [&spelling](TDoc& doc) { spelling.Restart(doc); });
  // The wrong-language check runs on the commands' clock; its counts may ask the question once.
  TWrongLanguageClock languageClock;
  languageClock.Now = [&commands] { return commands.Ticks(); };
  languageClock.UserIdleFor = [&commands](uint32_t milliseconds) { return commands.UserIdleFor(milliseconds); };
  languageClock.MarkUserAction = [&commands] { commands.MarkUserAction(); };
  spelling.StartLanguageChecks(languageClock, [this](TDoc& doc, const TWrongLanguageCounts& counts) {
    if (!FIdle || !WrongLanguageSuspected(counts.Own, counts.Best, counts.Characters)) return;
    const AnsiString name = LangManager().GetLangName(static_cast<uint32_t>(counts.Language));
    // Yes changes the language, which checks the text again in it (the old marks go at once).
    FIdle->OfferLanguage(doc, counts.Language, name);
  });
  TMainFormEvents windowEvents;
  windowEvents.SystemColorsChanged = [] {
    if (ColorManager) ColorManager->SchemeChanged();
  };
  form.Follow(std::move(windowEvents), FMade);
  // Scheme and font changes reach every document.
  FMade.Register([](IColorSchemeFollower* follower) { if (ColorManager) ColorManager->SetFollower(follower); },
                 static_cast<IColorSchemeFollower*>(this));
  FMade.Register([](IFontListFollower* follower) { if (FontManager) FontManager->SetFollower(follower); },
                 static_cast<IFontListFollower*>(this));
}

void TEditingSubsystem::ColorSchemeChanged() { FDocuments.UpdateDocWindows(); }

void TEditingSubsystem::FontListChanged() {
  FDocuments.RelayoutAllDocs();
  // An open Symbols window offers the fonts installed now.
  if (TInsertSymbolForm* symbols = InsertSymbolFormIfAny()) symbols->UpdateFontList();
}

TStatusValues TEditingSubsystem::StatusValues() {
  TDoc* doc = FDocuments.ActiveDoc();
  if (!doc) return TStatusValues();
  const int64_t now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
  TOpenDoc* entry = FDocuments.Entry(*doc);
  TStatusValues values = entry ? FStatusBar.ValuesOf(*entry, !EditingHost().OverwriteMode(), now)
                               : FStatusBar.ValuesOf(*doc, !EditingHost().OverwriteMode(), now);
  values.SpellingAnimation = FIdle ? FIdle->SpellingAnimation() : 0;
  // The Vavuro Ruze is never shown as modified.
  values.IsVavuroRuzeDoc = FClipboard.IsVavuroRuze(*doc);
  // Counts held back while the document keeps changing come with a later refresh.
  if (FStatusBar.CountsPending() && !FCountsTimer.isActive()) FCountsTimer.start();
  return values;
}

TLoadedOptions::TLoadedOptions(TShellOptionsHost& optionsHost, TMainForm& form, TFindReplaceSubsystem& find) {
  FMade.Register([&optionsHost](TMainForm* provided) { optionsHost.ProvideForm(provided); }, &form);
  OptionsHolder().LoadSettings();
  // The find window, made before the options, keeps its history and choices with them.
  find.LoadOptions();
  form.SetStatusPanels(static_cast<uint32_t>(Options().View.SBarPanels));
}

TDocumentBarSubsystem::TDocumentBarSubsystem(TMainWindowSubsystem& mainWindow, TDocumentSubsystem& documents,
                                             TCommandDispatcher& commands, TToolbarSubsystem& toolbars,
                                             TSpellingLink& spelling, TGoToSubsystem& goTo) {
  TDocBarLink& bar =
      FMade.Make(FBar, mainWindow.Form(), documents.Dispatcher(), commands, toolbars.Manager().GetButtonImages());
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  FMade.Register([&windowShell](TDocBarLink* provided) { windowShell.ProvideDocBar(provided); }, &bar);
  TDocEvents followed;
  followed.ListsChanged = [&bar, &spelling, &goTo] {
    bar.Sync();
    spelling.ActiveDocChanged();
    goTo.Host().DocumentsChanged();
  };
  documents.Host().Follow(std::move(followed), FMade);
}

TDocumentBarSubsystem::~TDocumentBarSubsystem() = default;

TDocumentlessWindows::TDocumentlessWindows(TDocumentSubsystem& documents, TFindReplaceSubsystem& find,
                                           TGoToSubsystem& goTo, TOverusedWordsLink& overusedWords) {
  TDocEvents followed;
  followed.LastClosed = [&find, &goTo, &overusedWords] {
    find.Host().SetWindowVisible(false);
    if (TInsertSymbolForm* symbols = InsertSymbolFormIfAny()) symbols->hide();
    if (overusedWords.Form()) overusedWords.Form()->hide();
    goTo.Host().DocumentsChanged();
  };
  followed.MainTextLeft = [&goTo, &overusedWords](TDoc&) {
    goTo.Host().HideWindow();
    if (overusedWords.Form()) overusedWords.Form()->hide();
  };
  documents.Host().Follow(std::move(followed), FMade);
}
