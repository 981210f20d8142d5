#include "shell/ui/startup/DocumentSteps.h"

#include <chrono>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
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
#include "shell/ui/OverusedWordsLink.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/hosts/FindReplaceHost.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/MainWindowSteps.h"
#include "shell/ui/startup/Shell.h"
#include "window/ClipLibrary.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

void MakeDocuments(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TMainForm& form = shell.MainWindow->Form();
  TMdiDocArea& area = made.Make(shell.DocArea, form.MdiArea());
  TShellDispatcherHost& host = made.Make(shell.DispatcherHost, form, shell.Dispatcher);
  shell.EditingHosts = &made.Group();
  TDocDispatcher& documents = made.Make(shell.Docs, host, area);
  // Decoded pictures of all documents share a sixteenth of the physical memory.
  PictureMemory().Limit = GetTotalPhysicalMemory() / 16;
  made.Register(SetDocDispatcherInstance, &documents);
  host.Dispatcher = &documents;
  host.VavuroRuze = [&shell]() -> TDoc& { return shell.Clipboard.GetVavuroRuze().Document(); };
  documents.Downloader = &shell.PictureDownloader;
  // Inserted and dropped files are read with the dispatcher's loading services.
  made.Register(RegisterInsertedFileReader, &made.Make(shell.InsertedFiles, documents.LoadServices()));
  host.InsertFile = [](TDoc& doc, const std::filesystem::path& file) { return InsertFile(doc, file, kFormatDetect); };
  // A file dropped as a link becomes a hyperlink to it at the caret (its name typed when nothing
  // is selected).
  host.InsertHyperlink = [](TDoc& doc, const std::filesystem::path& file) {
    TInsertHyperlinkArgs args;
    Utf8ToWide(file.string(), args.Target);
    ExecuteCommand(doc, args);
    return true;
  };
  area.OnActivated = [&documents](TDoc* doc) { documents.SetActiveDoc(doc); };
  area.OnCloseRequested = [&host, &documents](TDoc& doc) {
    if (!host.QueryCloseDoc(doc)) return;
    if (auto* window = dynamic_cast<TDocForm*>(doc.Window()))
      window->FormClose();
    else
      documents.CloseDocument(doc);
  };
  // Document windows enter the area as the window subsystem places them.
  area.PlaceWindow = [](QMdiArea& mdiArea, TDoc& doc, bool maximise) -> QMdiSubWindow* {
    if (DocFormWidgetOf(doc) == nullptr) return nullptr;
    AddDocFormToArea(mdiArea, doc, maximise);
    return DocFormWidgetOf(doc);
  };
  TShellWindowShell& windowShell = shell.MainWindow->WindowShell();
  made.Register([&windowShell](TDocDispatcher* provided) { windowShell.ProvideDocuments(provided); }, &documents);
  made.Register(
      [&windowShell](std::function<bool(QPoint, const TWheelMessage&)> wheel) {
        windowShell.ProvideSidePanelWheel(std::move(wheel));
      },
      [&shell](QPoint screenPoint, const TWheelMessage& message) {
        return shell.ViewHost.DocumentMapTakesWheel(screenPoint, message);
      });
  made.Link(shell.StateSource.Documents, &documents);
  made.Link(shell.Environment.Documents, &documents);
  TMainFormToolbarHost& toolbarHost = shell.Toolbars->Host();
  made.Register([&toolbarHost](const TDocDispatcher* provided) { toolbarHost.ProvideDocuments(provided); }, &documents);
  shell.Toolbars->Manager().BuildToolbars();
}

// The hosts are freed after the documents, whose windows call them as they close; spelling goes
// before them.
void MakeEditing(TShell& shell) {
  TTeardown& made = shell.Teardown;
  TTeardown& hosts = *shell.EditingHosts;
  TMainForm& form = shell.MainWindow->Form();
  TDocDispatcher& documents = *shell.Docs;
  // Documents ask the dispatcher and the option store.
  hosts.Register(RegisterDocHost, &hosts.Make(shell.DocHost, documents));
  // Editing shows its progress in the main window and activates documents through the dispatcher.
  // Header/footer editing closes the Go To and overused-words windows, which work on the main text.
  auto closeFindWindows = [&shell](TDoc&) {
    if (shell.GoTo) shell.GoTo->Host().HideWindow();
    if (shell.OverusedWords && shell.OverusedWords->Form()) shell.OverusedWords->Form()->hide();
  };
  hosts.Register(RegisterEditingHost,
                 &hosts.Make(shell.EditingHost, documents, form, shell.Environment, closeFindWindows));
  hosts.Register(RegisterEditingDialogs, &shell.EditingDialogs);
  // Spelling as you type follows the open documents, the typed characters and every edit.
  TSpellingLink& spelling = made.Make(shell.Spelling, documents);
  made.Register(RegisterTypingHelpers, &spelling);
  // The clip chooser's folder pictures, and the clip library it searches.
  spelling.ToolbarPicture = [&shell](int32_t id) {
    TToolbarButtonImages& images = shell.Toolbars->Manager().GetButtonImages();
    const int32_t index = images.ImageIndexOf(id);
    return index < 0 ? QPixmap() : images.Picture(index, false, false, 1);
  };
  // The language dialogs' speed buttons show the same pictures.
  RegisterSpeedButtonPictures(spelling.ToolbarPicture);
  made.Then([] { RegisterSpeedButtonPictures(nullptr); });
  spelling.SetClipLibrary(&made.Make(shell.ClipSearch, ClipLibrary(), shell.ClipLibraryView));
  made.Then([&spelling] { spelling.SetClipLibrary(nullptr); });
  made.Link(shell.DispatcherHost->OnDocOpened, [&spelling](TDoc& doc) { spelling.DocOpened(doc); });
  made.Link(shell.DispatcherHost->OnDocClosing, [&shell, &spelling](TDoc& doc) {
    spelling.DocClosing(doc);
    shell.StatusBar.Forget();
  });
  // The status bar shows the active document's values.
  shell.CountsTimer.setSingleShot(true);
  shell.CountsTimer.setInterval(1000);
  QObject::connect(&shell.CountsTimer, &QTimer::timeout, &form, [&form] { form.InvalidateCommandStates(); });
  made.Then([&shell] { shell.CountsTimer.stop(); });
  made.Link(form.StatusValues, [&shell, &documents] {
    TDoc* doc = documents.ActiveDoc();
    if (!doc) return TStatusValues();
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch())
                            .count();
    TOpenDoc* entry = documents.Entry(*doc);
    TStatusValues values = entry ? shell.StatusBar.ValuesOf(*entry, !EditingHost().OverwriteMode(), now)
                                 : shell.StatusBar.ValuesOf(*doc, !EditingHost().OverwriteMode(), now);
    values.SpellingAnimation = shell.Idle ? shell.Idle->SpellingAnimation() : 0;
    // The Vavuro Ruze is never shown as modified.
    values.IsVavuroRuzeDoc = shell.Clipboard.IsVavuroRuze(*doc);
    // Counts held back while the document keeps changing come with a later refresh.
    if (shell.StatusBar.CountsPending() && !shell.CountsTimer.isActive()) shell.CountsTimer.start();
    return values;
  });
  made.Link(shell.EditingHost->RestartSpelling, [&spelling](TDoc& doc) { spelling.Restart(doc); });
  // Scheme and font changes reach every document.
  if (ColorManager) ColorManager->UpdateDocWindows = [&documents] { documents.UpdateDocWindows(); };
  if (FontManager) FontManager->RelayoutAllDocs = [&documents] { documents.RelayoutAllDocs(); };
  // An open Symbols window offers the fonts installed now.
  if (FontManager)
    FontManager->UpdateSymbolFontList = [] {
      if (TInsertSymbolForm* symbols = InsertSymbolFormIfAny()) symbols->UpdateFontList();
    };
  made.Link(form.OnSystemColorsChanged, [] {
    if (ColorManager) ColorManager->SchemeChanged();
  });
  made.Then([] {
    if (ColorManager) ColorManager->UpdateDocWindows = nullptr;
    if (FontManager) FontManager->RelayoutAllDocs = nullptr;
    if (FontManager) FontManager->UpdateSymbolFontList = nullptr;
  });
}

TLoadedOptions::TLoadedOptions(TShellOptionsHost& optionsHost, TMainForm& form, TFindReplaceSubsystem& find) {
  FMade.Link(optionsHost.Form, &form);
  OptionsHolder().LoadSettings();
  // The find window, made before the options, keeps its history and choices with them.
  find.LoadOptions();
  form.SetStatusPanels(static_cast<uint32_t>(Options().View.SBarPanels));
}

TDocumentBarSubsystem::TDocumentBarSubsystem(TMainWindowSubsystem& mainWindow, TDocDispatcher& documents,
                                             TCommandDispatcher& commands, TToolbarSubsystem& toolbars,
                                             TShellDispatcherHost& documentHost, TSpellingLink& spelling,
                                             TGoToSubsystem& goTo) {
  TDocBarLink& bar = FMade.Make(FBar, mainWindow.Form(), documents, commands, toolbars.Manager().GetButtonImages());
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  FMade.Register([&windowShell](TDocBarLink* provided) { windowShell.ProvideDocBar(provided); }, &bar);
  FMade.Link(documentHost.OnDocListsChanged, [&bar, &spelling, &goTo] {
    bar.Sync();
    spelling.ActiveDocChanged();
    goTo.Host().DocumentsChanged();
  });
}

TDocumentBarSubsystem::~TDocumentBarSubsystem() = default;

TDocumentlessWindows::TDocumentlessWindows(TShellDispatcherHost& documentHost, TFindReplaceSubsystem& find,
                                           TGoToSubsystem& goTo, TOverusedWordsLink& overusedWords) {
  FMade.Link(documentHost.OnLastDocumentClosed, [&find, &goTo, &overusedWords] {
    find.Host().SetWindowVisible(false);
    if (TInsertSymbolForm* symbols = InsertSymbolFormIfAny()) symbols->hide();
    if (overusedWords.Form()) overusedWords.Form()->hide();
    goTo.Host().DocumentsChanged();
  });
}
