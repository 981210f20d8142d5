#include "shell/ui/Startup.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <chrono>

#include <array>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/Colors.h"
#include "core/CodePages.h"
#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/LangManager.h"
#include "core/Options.h"
#include "core/OptionsHolder.h"
#include "core/OptionsHost.h"
#include "core/OptionUrlRules.h"
#include "core/SettingsStorage.h"
#include "core/SystemRoutines.h"
#include "core/ui/CommonDialogs.h"
#include "core/ui/DesktopServices.h"
#include "core/ui/Forms.h"
#include "core/ui/HintWindow.h"
#include "core/ui/QtMessagePresenter.h"
#include "core/ui/StatusBarIcons.h"
#include "document/DocFlags.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/DocHost.h"
#include "document/Par.h"
#include "document/view/DocView.h"
#include "document/view/DocWindowFactory.h"
#include "dialogs/ui/InsertSymbolForm.h"
#include "dialogs/ui/PageNumForm.h"
#include "dialogs/ui/EnvelopeForm.h"
#include "dialogs/ui/HyphOptForm.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/UndoHistory.h"
#include "language/AutoSpell.h"
#include "language/AutocorrectManager.h"
#include "language/LanguageServices.h"
#include "shell/ui/BulletModeForm.h"
#include "language/SpellcheckManager.h"
#include "language/Thesaurus.h"
#include "language/ThesaurusCommand.h"
#include "language/ui/AdjustWordCaseForm.h"
#include "language/ui/StringListEditForm.h"
#include "language/ui/ThesaurusDialog.h"
#include "editing/Hyperlinks.h"
#include "editing/InsertFile.h"
#include "files/InsertedFileReading.h"
#include "platform/InstanceChannel.h"
#include "platform/Locale.h"
#include "platform/SystemInfo.h"
#include "platform/ui/KeyEvents.h"
#include "platform/ui/QtClipboard.h"
#include "platform/ui/ServiceBitmapCanvas.h"
#include "services/DocumentServices.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"
#include "shell/DispatcherStartUp.h"
#include "shell/DocDispatcher.h"
#include "shell/DocProjects.h"
#include "shell/ExFileDialogs.h"
#include "shell/DocCommandEnvironment.h"
#include "shell/EmergencyClose.h"
#include "shell/FileCommandExecutor.h"
#include "shell/FormatPalette.h"
#include "shell/ListGallery.h"
#include "shell/HelpCommands.h"
#include "shell/IdleWork.h"
#include "shell/NavigationCommands.h"
#include "shell/NotBuiltCommands.h"
#include "shell/ObjectCommands.h"
#include "shell/SendDocuments.h"
#include "shell/ToolCommands.h"
#include "shell/ViewCommands.h"
#include "shell/WindowCommands.h"
#include "shell/EditCommandExecutor.h"
#include "shell/FileFamilyExecutor.h"
#include "shell/FullScreen.h"
#include "shell/ClipCommands.h"
#include "shell/ui/FieldListCommands.h"
#include "shell/ui/PrintHost.h"
#include "shell/FontCommandExecutor.h"
#include "shell/ParagraphCommandExecutor.h"
#include "core/FormatSlots.h"
#include "core/OverusedWordsData.h"
#include "editing/Selection.h"
#include "shell/ShellDocHost.h"
#include "shell/ShellEditingHost.h"
#include "shell/StatusBarValues.h"
#include "shell/HotKeyManager.h"
#include "shell/InstanceHandOff.h"
#include "shell/MenuUpdate.h"
#include "shell/ProgramRestart.h"
#include "shell/FileAssociations.h"
#include "shell/Uninstall.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/HelperRunner.h"
#include "shell/ui/DispatcherHost.h"
#include "shell/ui/ClipboardPasteState.h"
#include "shell/ui/CommandDialogs.h"
#include "dialogs/ui/CustomizeStatusBarForm.h"
#include "shell/ui/IdleDriver.h"
#include "shell/WebPictureDownloader.h"
#include "shell/ui/MailLauncher.h"
#include "shell/ui/MdiWindowArea.h"
#include "shell/ui/ProgramClosing.h"
#include "shell/ui/DocArea.h"
#include "shell/ui/DocBar.h"
#include "shell/ui/DocBarLink.h"
#include "shell/ToolbarStates.h"
#include "shell/ui/FloatingToolbar.h"
#include "shell/ui/ExFileDialogProvider.h"
#include "shell/ui/HotKeyFilter.h"
#include "shell/ui/ScanPolling.h"
#include "shell/ui/WordUsageLink.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/EditClipboard.h"
#include "shell/ui/hosts/EmergencyHost.h"
#include "shell/ui/hosts/FileCommandDesktop.h"
#include "shell/ui/hosts/FullScreenHost.h"
#include "shell/ui/hosts/HotKeyHost.h"
#include "shell/ui/hosts/IdleHost.h"
#include "shell/ui/hosts/MessageOptions.h"
#include "shell/ui/hosts/MessageShell.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/ToolCommandHost.h"
#include "shell/ui/hosts/ViewCommandHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/HyperlinkServices.h"
#include "shell/ui/DocumentMapPanel.h"
#include "shell/ui/MainForm.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/SpellingLink.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "window/ClipboardManager.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/VavuroRuze.h"
#include "window/VavuroRuzeCommands.h"
#include "window/ui/DocFormDragDrop.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

namespace {

// The commands whose keys work in every window of the program.
const std::vector<int32_t> kGlobalHotKeyCommands = {845};

// Everything Startup makes, in its order; members are freed in the reverse order.
struct TShell {
  explicit TShell(const std::vector<std::string>& args) {
    InitializeCoreLibrary();
    ParseCommandLine(args);
  }
  std::optional<TDocumentServices> DocumentServices;
  std::optional<TLanguageServices> LanguageServices;
  std::optional<TAutocorrectManager> Autocorrect;
  TStringListEditDialog StringListDialog;
  TAdjustWordCaseQuestion WordCaseQuestion;
  TQtMessagePresenter MessagePresenter;
  TQtSystemSounds SystemSounds;
  TExFileDialogProvider CommonDialogs{Options().Internal.OpenDlgPreview};
  TQtDesktopState DesktopState;
  // Addresses in the text are told from file names by the option store's domain list.
  std::optional<TOptionUrlRules> UrlRules;
  THintFilter Hints;
  TShellMessageOptions MessageOptions;
  TCommandDispatcher Dispatcher;
  TShellCommandEnvironment Environment;
  // The system clipboard and its one manager, freed after the main window.
  TQtClipboard SystemClipboard;
  TClipboardManager Clipboard{SystemClipboard};
  TClipboardPasteState PasteState{Clipboard};
  TQtDragRunner DragRunner;
  TVavuroRuzeScratchCopy ScratchCopy;
  TWebPictureDownloader PictureDownloader;
  TDocFormFactory DocWindows;
  TShellWindowShell WindowServices;
  std::unique_ptr<THotKeyFilter> KeyFilter;
  std::unique_ptr<TShellScanPolling> ScanPolling;
  // The word counts' words and phrases and the languages' unwanted words.
  TLanguageWordLists WordLists;
  std::unique_ptr<TStoredWordUsage> WordUsage;
  std::unique_ptr<TShellHotKeyHost> KeyHost;
  std::unique_ptr<TMainForm> Form;
  std::unique_ptr<TMainFormToolbarHost> ToolbarHost;
  std::unique_ptr<TToolbarManager> Toolbars;
  std::unique_ptr<TFloatingToolbars> FloatingBars;
  std::unique_ptr<TShellMessageShell> MessageShell;
  TShellCommandStateSource StateSource;
  TExSaveDocDialog SaveDialog;
  std::unique_ptr<TMdiDocArea> DocArea;
  std::unique_ptr<TShellDispatcherHost> DispatcherHost;
  std::unique_ptr<TDocDispatcher> Docs;
  std::unique_ptr<TLoadingFileReader> InsertedFiles;
  std::unique_ptr<TFileCommandExecutor> FileCommands;
  // The edit, paragraph and font commands; their clipboard and dialogs answer with the
  // built-in answers until their subsystems register.
  TShellEditClipboard EditClipboard;
  TSavingEditDialogs SavingDialogs;
  TCommonPictureSaveDialog PictureDialog;
  TShellEditCommandDialogs EditDialogs;
  TShellSymbolHost SymbolHost;
  TPageNumFormDialog PageNumberDialog;
  THyphenationForms HyphenationDialogs;
  TEnvelopeFormDialog EnvelopeDialog;
  TShellParagraphCommandDialogs ParagraphDialogs;
  TShellFontCommandDialogs FontDialogs;
  TShellFileCommandDialogs FileDialogs;
  TShellPrintHost PrintHost;
  TShellEditingDialogs EditingDialogs;
  TShellLangItemSources LangItems;
  TShellFileCommandDesktop FileDesktop;
  std::unique_ptr<TFileFamilyExecutor> FileFamily;
  std::unique_ptr<TEditCommandExecutor> EditCommands;
  std::unique_ptr<TParagraphCommandExecutor> ParagraphCommands;
  std::unique_ptr<TFontCommandExecutor> FontCommands;
  std::unique_ptr<TDocBarLink> DocBar;
  TShellViewCommandHost ViewHost;
  std::unique_ptr<TViewCommandExecutor> ViewCommands;
  std::unique_ptr<TMdiWindowArea> WindowArea;
  std::unique_ptr<TWindowCommandExecutor> WindowCommands;
  TShellFullScreenHost FullScreenHost;
  std::unique_ptr<TFullScreen> FullScreen;
  IClipLibraryHost ClipLibrary;
  std::unique_ptr<TClipCommandExecutor> ClipCommands;
  std::unique_ptr<TFieldListCommands> FieldLists;
  TShellIdleHost IdleHost;
  TShellEmergencyHost EmergencyHost;
  std::unique_ptr<TEmergencyClose> Emergency;
  std::unique_ptr<TIdleWork> Idle;
  std::unique_ptr<TIdleDriver> IdleDriver;
  std::unique_ptr<TProgramClosing> Closing;
  TShellToolCommandHost ToolHost;
  std::unique_ptr<TToolCommandExecutor> ToolCommands;
  TShellNavigationCommandDialogs NavigationHost;
  std::unique_ptr<TNavigationCommandExecutor> NavigationCommands;
  TShellObjectCommandDialogs ObjectHost;
  std::unique_ptr<TObjectCommandExecutor> ObjectCommands;
  IHelpCommandHost HelpHost;
  std::unique_ptr<THelpCommandExecutor> HelpCommands;
  TXdgMailLauncher Mail;
  TZipArchiveWriter ZipWriter;
  TShellSendCommandDialogs SendHost;
  std::unique_ptr<TSendCommandExecutor> SendCommands;
  std::unique_ptr<TShellDocHost> DocHost;
  std::unique_ptr<TShellEditingHost> EditingHost;
  std::unique_ptr<TSpellingLink> Spelling;
  TStatusBarValues StatusBar;
  QTimer CountsTimer;  // a refresh for the counts held back
  // The documents this run opens itself (what no running instance took).
  std::vector<std::string> Documents;
  std::unique_ptr<TInstanceServer> InstanceServer;
  std::unique_ptr<QSocketNotifier> InstanceNotifier;
};

std::unique_ptr<TShell> gShell;
// The process-wide option store keeps the host it first met, so the host lives as long.
TShellOptionsHost gOptionsHost;

TShell& Shell() {
  if (!gShell) throw std::logic_error("the shell is not started");
  return *gShell;
}

}  // namespace

bool Startup(const std::vector<std::string>& args) {
  if (gShell) throw std::logic_error("the shell is started already");
  // The off-screen bitmap is made for the largest screen and painted through Qt.
  RegisterServiceBitmapCanvas();
  gShell = std::make_unique<TShell>(args);
  TShell& shell = *gShell;
  const std::optional<std::filesystem::path> instanceFolder = InstanceFolder();
  shell.Documents = CommandLine().Files();
  SetMessagePresenter(&shell.MessagePresenter);
  SetSystemSounds(&shell.SystemSounds);
  SetCommonDialogProvider(&shell.CommonDialogs);
  SetDesktopState(&shell.DesktopState);
  qApp->installEventFilter(&shell.Hints);
  SetMessageOptions(&shell.MessageOptions);

  // Runs that only register the file types or remove the program's traces end here (not in
  // portable mode, which registers nothing).
  if (!ProgramLocation().PortableMode && (HasSwitch(swAssociate) || HasSwitch(swUninstall))) {
    TQtHelperRunner helpers;
    TFileAssociations associations = TFileAssociations::ForCurrentUser(helpers);
    if (HasSwitch(swAssociate)) {
      associations.AssociateFileTypes(GetSwitchValue(swAssociate, ""));
    } else {
      QGuiApplication::setApplicationDisplayName(QStringLiteral("Uninstall Quillora"));
      const bool anotherRuns = instanceFolder && !RunningInstances(*instanceFolder).empty();
      UninstallProgram(associations, anotherRuns);
    }
    return false;
  }
  // A start that only names documents gives them to the running instance and ends.
  if (instanceFolder) {
    int mode = CommandLine().StartMode();
    if (mode == 2 && (HasSwitch(swPrintTo) || HasSwitch(swNoPrintDialog))) mode = 0;
    THandOffResult handOff = PassToRunningInstance(shell.Documents, mode, *instanceFolder);
    if (handOff.Ended) return false;
    shell.Documents = std::move(handOff.Remaining);
  }
  SetOptionsHost(&gOptionsHost);
  // The status-bar pictures are freed with the process-wide objects.
  RegisterStatusBarIconsStep();
  SetCurrentColorScheme(&gOptionsHost.Scheme);
  shell.UrlRules.emplace(OptionsHolder().TopLevelDomains);
  SetUrlTextRules(&*shell.UrlRules);
  shell.DocumentServices.emplace(static_cast<int32_t>(UserDefaultLcid()));
  shell.LanguageServices.emplace();
  shell.Autocorrect.emplace(&OptionsHolder().GetStorage());
  RegisterAutocorrectManager(&*shell.Autocorrect);
  RegisterDocWindowFactory(&shell.DocWindows);
  RegisterClipboardManager(&shell.Clipboard);
  // Every copy also offers the web page, which other programs paste as formatted text.
  shell.Clipboard.CopyAsHtml = true;
  shell.Environment.Clipboard = &shell.Clipboard;
  // What is not built yet is greyed everywhere, its hint saying so.
  SetNotBuiltTableInForce(true);
  shell.Environment.PasteState = &shell.PasteState;
  shell.StateSource.Clipboard = &shell.Clipboard;
  RegisterDragRunner(&shell.DragRunner);
  RegisterScratchCopy(&shell.ScratchCopy);
  RegisterVavuroRuzeAction();
  RegisterWindowShell(&shell.WindowServices);
  RegisterThesaurusWindow(&ShowThesaurusDialog);
  RegisterStringListDialog(&shell.StringListDialog);
  RegisterWordCaseQuestion(&shell.WordCaseQuestion);
  RegisterPageNumberDialog(&shell.PageNumberDialog);
  RegisterHyphenationOptionsDialog(&shell.HyphenationDialogs);
  RegisterManualHyphenationDialog(&shell.HyphenationDialogs);
  RegisterEnvelopeDialog(&shell.EnvelopeDialog);

  // Commands run through the dispatcher; keys through the hot-key manager.
  TCommandManager& commands = CommandManager();
  commands.SetExecutor(&shell.Dispatcher);
  shell.Dispatcher.SetEnvironment(&shell.Environment);
  RegisterHotKeyTexts();
  shell.KeyFilter = std::make_unique<THotKeyFilter>(HotKeyManager());
  shell.KeyHost = std::make_unique<TShellHotKeyHost>(*shell.KeyFilter);
  HotKeyManager().SetHost(shell.KeyHost.get());
  qApp->installEventFilter(shell.KeyFilter.get());
  shell.ScanPolling = std::make_unique<TShellScanPolling>(*shell.KeyFilter);
  RegisterScanPolling(shell.ScanPolling.get());

  // The key tables stored with the options.
  TOptionsHolder& holder = OptionsHolder();
  TSettingsStorage& storage = holder.GetStorage();
  storage.OpenKey("General");
  HotKeyManager().LoadFromSettings(storage);

  shell.Form = std::make_unique<TMainForm>(shell.Dispatcher, shell.Environment);
  TMainForm& form = *shell.Form;
  shell.Environment.FForm = &form;
  SetMainFormWidget(&form);
  shell.MessageShell = std::make_unique<TShellMessageShell>(form);
  SetMessageShell(shell.MessageShell.get());
  form.SetSettingsSwitches(HasSwitch(swDontLoadSettings), HasSwitch(swDontSaveSettings));
  form.SetPrintMode(HasSwitch(swPrintTo));
  // The customised main menu and whether menus show key texts.
  storage.OpenKey("Internal\\Menus");
  Options().Internal.ShowHotKeys = storage.ReadBool("ShowHotKeys", true);
  Options().Internal.MainMenu = storage.ReadBinary("Internal\\Menus\\MainMenu2");
  form.SetShowHotKeys(Options().Internal.ShowHotKeys);
  form.BuildMainMenu(Options().Internal.MainMenu);
  form.GetPopupMenu("DOCBAR");
  TDocFormWidget::SetPopupMenuSource([&form](const char* name) { return form.GetPopupMenu(name); });
  form.GetPopupMenu("STATBAR");
  // The toolbars, with the settings stored beside the options.
  shell.ToolbarHost = std::make_unique<TMainFormToolbarHost>(form);
  shell.KeyHost->PaletteHost = shell.ToolbarHost.get();
  // The format palette loads from the same storage when it is first used.
  SetFormatPaletteStorage(HasSwitch(swDontLoadSettings) ? nullptr : &storage);
  shell.Toolbars = std::make_unique<TToolbarManager>(shell.Dispatcher, form.ToolbarArea(), *shell.ToolbarHost);
  shell.Toolbars->LoadSettings(HasSwitch(swDontLoadSettings) ? nullptr : &storage);
  shell.Toolbars->RegisterCommands(shell.Dispatcher);
  shell.KeyHost->Toolbars = shell.Toolbars.get();
  shell.Environment.Toolbars = shell.Toolbars.get();
  shell.StateSource.Toolbars = shell.Toolbars.get();
  gOptionsHost.Toolbars = shell.Toolbars.get();
  form.OnCommandStatesUpdated = [&shell] { shell.Toolbars->UpdateStates(); };
  // The document dispatcher, with the main window's document area.
  shell.DocArea = std::make_unique<TMdiDocArea>(form.MdiArea());
  shell.DispatcherHost = std::make_unique<TShellDispatcherHost>(form, shell.Dispatcher);
  shell.Docs = std::make_unique<TDocDispatcher>(*shell.DispatcherHost, *shell.DocArea);
  // Decoded pictures of all documents share a sixteenth of the physical memory.
  PictureMemory().Limit = GetTotalPhysicalMemory() / 16;
  TDocDispatcher& documents = *shell.Docs;
  SetDocDispatcherInstance(&documents);
  shell.DispatcherHost->Dispatcher = &documents;
  shell.DispatcherHost->VavuroRuze = [&shell]() -> TDoc& { return shell.Clipboard.GetVavuroRuze().Document(); };
  documents.Downloader = &shell.PictureDownloader;
  // Inserted and dropped files are read with the dispatcher's loading services.
  shell.InsertedFiles = std::make_unique<TLoadingFileReader>(documents.LoadServices());
  RegisterInsertedFileReader(shell.InsertedFiles.get());
  shell.DispatcherHost->InsertFile = [](TDoc& doc, const std::filesystem::path& file) {
    return InsertFile(doc, file, kFormatDetect);
  };
  // A file dropped as a link becomes a hyperlink to it at the caret (its name typed when nothing
  // is selected).
  shell.DispatcherHost->InsertHyperlink = [](TDoc& doc, const std::filesystem::path& file) {
    TInsertHyperlinkArgs args;
    Utf8ToWide(file.string(), args.Target);
    ExecuteCommand(doc, args);
    return true;
  };
  shell.DocArea->OnActivated = [&documents](TDoc* doc) { documents.SetActiveDoc(doc); };
  shell.DocArea->OnCloseRequested = [&shell, &documents](TDoc& doc) {
    if (!shell.DispatcherHost->QueryCloseDoc(doc)) return;
    if (auto* form = dynamic_cast<TDocForm*>(doc.Window()))
      form->FormClose();
    else
      documents.CloseDocument(doc);
  };
  // Document windows enter the area as the window subsystem places them.
  shell.DocArea->PlaceWindow = [](QMdiArea& area, TDoc& doc, bool maximise) -> QMdiSubWindow* {
    if (DocFormWidgetOf(doc) == nullptr) return nullptr;
    AddDocFormToArea(area, doc, maximise);
    return DocFormWidgetOf(doc);
  };
  shell.WindowServices.Documents = &documents;
  shell.WindowServices.Dispatcher = &shell.Dispatcher;
  shell.WindowServices.Hyperlinks = &shell.Environment.Hyperlinks;
  shell.WindowServices.Form = &form;
  shell.WindowServices.SidePanelWheel = [&shell](QPoint screenPoint, const TWheelMessage& message) {
    return shell.ViewHost.DocumentMapTakesWheel(screenPoint, message);
  };
  shell.WindowServices.Clipboard = &shell.Clipboard;
  shell.KeyHost->Area = shell.DocArea.get();
  shell.StateSource.Documents = &documents;
  commands.SetStateSource(&shell.StateSource);
  shell.Environment.Documents = &documents;
  shell.ToolbarHost->Documents = &documents;
  shell.ToolbarHost->Clipboard = &shell.Clipboard;
  shell.ToolbarHost->InsertFile = shell.DispatcherHost->InsertFile;
  shell.Toolbars->BuildToolbars();
  // The floating toolbars: the side-by-side bar follows the dispatcher at every state refresh.
  shell.FloatingBars = std::make_unique<TFloatingToolbars>(shell.Dispatcher, shell.Toolbars->GetButtonImages(), form);
  shell.FloatingBars->Register(shell.Dispatcher);
  // The bullets bar is bullet mode's own, beside the active document's picked labels.
  shell.FloatingBars->MakeBar = [&shell, &documents](int kind, QWidget* parent) -> TFloatingToolbar* {
    if (kind != ftkBullets) return nullptr;
    auto* bar = new TBulletModeForm(shell.Dispatcher, shell.Toolbars->GetButtonImages(), parent);
    bar->ActiveWindow = [&documents]() -> TDocFormWidget* {
      TDoc* doc = documents.ActiveDoc();
      return doc ? DocFormWidgetOf(*doc) : nullptr;
    };
    return bar;
  };
  shell.WindowServices.FloatingBars = shell.FloatingBars.get();
  shell.FloatingBars->FocusDocument = [&shell] { shell.ToolbarHost->FocusDocument(); };
  shell.FloatingBars->ForwardWheel = [&documents](QWheelEvent& event) {
    TDoc* doc = documents.ActiveDoc();
    TDocFormWidget* widget = doc ? DocFormWidgetOf(*doc) : nullptr;
    if (!widget) return;
    QWidget& surface = widget->Surface();
    QWheelEvent forwarded(surface.mapFromGlobal(event.globalPosition()), event.globalPosition(), event.pixelDelta(),
                          event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted());
    QApplication::sendEvent(&surface, &forwarded);
  };
  shell.FloatingBars->BrowseButtonRect = [&documents]() -> QRect {
    TDoc* doc = documents.ActiveDoc();
    TDocFormWidget* widget = doc ? DocFormWidgetOf(*doc) : nullptr;
    if (!widget) return {};
    for (QToolButton* button : widget->findChildren<QToolButton*>())
      if (button->property("Command").toInt() == 4227 && button->isVisible())
        return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    return {};
  };
  form.OnCommandStatesUpdated = [&shell] {
    shell.Toolbars->UpdateStates();
    shell.ViewHost.UpdateSidePanel();
    shell.FloatingBars->Refresh(shell.Docs && (shell.Docs->Flags & dfSideBySide));
  };
  gOptionsHost.Documents = &documents;
  shell.SaveDialog.Folders = &OptionsHolder().SaveDocAs_Files;
  shell.FileCommands = std::make_unique<TFileCommandExecutor>(documents, shell.SaveDialog);
  shell.FileCommands->ClipLibrary = &shell.ClipLibrary;
  shell.FileCommands->Register(shell.Dispatcher);
  shell.SavingDialogs.Files = shell.FileCommands.get();
  shell.WindowServices.FileCommands = shell.FileCommands.get();
  shell.DispatcherHost->SaveDocument = [&shell](TDoc& doc) { return shell.FileCommands->Save(doc) == srSaved; };
  shell.SavingDialogs.PictureDialog = &shell.PictureDialog;
  shell.EditDialogs.Saving = &shell.SavingDialogs;
  shell.SymbolHost.Documents = &documents;
  shell.EditDialogs.Symbols = &shell.SymbolHost;
  shell.KeyHost->Symbols = &shell.SymbolHost;
  shell.WindowServices.Symbols = &shell.SymbolHost;
  shell.FileDesktop.Form = &form;
  shell.FileDesktop.Clipboard = &shell.Clipboard;
  shell.FileFamily =
      std::make_unique<TFileFamilyExecutor>(documents, *shell.FileCommands, shell.FileDialogs, shell.FileDesktop);
  shell.FileFamily->Register(shell.Dispatcher);
  shell.EditCommands = std::make_unique<TEditCommandExecutor>(shell.EditClipboard, shell.EditDialogs);
  shell.EditCommands->Register(shell.Dispatcher);
  shell.ParagraphCommands = std::make_unique<TParagraphCommandExecutor>(shell.ParagraphDialogs);
  shell.ParagraphCommands->Register(shell.Dispatcher);
  shell.FontDialogs.Documents = &documents;
  shell.ParagraphDialogs.Documents = &documents;
  shell.FileDialogs.Documents = &documents;
  shell.PrintHost.Form = &form;
  shell.FileDialogs.Printing = &shell.PrintHost;
  shell.FileDialogs.WebPage.Hyperlinks = &shell.Environment.Hyperlinks;
  shell.FileDialogs.WebPage.Folders = &OptionsHolder().SaveDocAs_Files;
  shell.LangItems.Toolbars = shell.Toolbars.get();
  SetLangItemSources(&shell.LangItems);
  shell.EditDialogs.Clipboard = &shell.Clipboard;
  shell.FontCommands = std::make_unique<TFontCommandExecutor>(shell.FontDialogs);
  shell.FontCommands->Register(shell.Dispatcher);
  // Documents ask the dispatcher and the option store.
  shell.DocHost = std::make_unique<TShellDocHost>(documents);
  RegisterDocHost(shell.DocHost.get());
  // Editing shows its progress in the main window and activates documents through the dispatcher.
  shell.EditingHost = std::make_unique<TShellEditingHost>(documents, form, shell.Environment);
  RegisterEditingHost(shell.EditingHost.get());
  RegisterEditingDialogs(&shell.EditingDialogs);
  // Spelling as you type follows the open documents, the typed characters and every edit.
  shell.Spelling = std::make_unique<TSpellingLink>(documents);
  RegisterTypingHelpers(shell.Spelling.get());
  // The clip chooser's folder pictures (the chooser opens once a clip library is set).
  shell.Spelling->ToolbarPicture = [&shell](int32_t id) {
    TToolbarButtonImages& images = shell.Toolbars->GetButtonImages();
    const int32_t index = images.ImageIndexOf(id);
    return index < 0 ? QPixmap() : images.Picture(index, false, false, 1);
  };
  shell.DispatcherHost->OnDocOpened = [&shell](TDoc& doc) { shell.Spelling->DocOpened(doc); };
  shell.DispatcherHost->OnDocClosing = [&shell](TDoc& doc) {
    shell.Spelling->DocClosing(doc);
    shell.StatusBar.Forget();
  };
  // The status bar shows the active document's values.
  shell.CountsTimer.setSingleShot(true);
  shell.CountsTimer.setInterval(1000);
  QObject::connect(&shell.CountsTimer, &QTimer::timeout, &form, [&form] { form.InvalidateCommandStates(); });
  form.StatusValues = [&shell, &documents] {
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
  };
  shell.EditingHost->RestartSpelling = [&shell](TDoc& doc) { shell.Spelling->Restart(doc); };
  // Scheme and font changes reach every document.
  if (ColorManager) ColorManager->UpdateDocWindows = [&documents] { documents.UpdateDocWindows(); };
  if (FontManager) FontManager->RelayoutAllDocs = [&documents] { documents.RelayoutAllDocs(); };
  // All options; the main window takes its place from them.
  gOptionsHost.Form = &form;
  holder.LoadSettings();
  form.SetStatusPanels(static_cast<uint32_t>(Options().View.SBarPanels));
  shell.DocBar = std::make_unique<TDocBarLink>(form, documents, shell.Dispatcher);
  shell.DispatcherHost->OnDocListsChanged = [&shell] {
    shell.DocBar->Sync();
    shell.Spelling->ActiveDocChanged();
  };
  // The view and window families.
  shell.ViewHost.FForm = &form;
  shell.ViewHost.Documents = &documents;
  shell.ViewHost.DocBar = shell.DocBar.get();
  shell.Environment.MapHasEntries = [&shell] { return shell.ViewHost.DocumentMapHasEntries(); };
  shell.Environment.MapCanShift = [&shell](int32_t delta) {
    return shell.ViewHost.DocumentMap && shell.ViewHost.DocumentMap->CanShiftLevels(delta);
  };
  shell.WindowServices.DocBar = shell.DocBar.get();
  shell.ViewCommands = std::make_unique<TViewCommandExecutor>(shell.Dispatcher, documents, shell.ViewHost);
  shell.ViewCommands->Register();
  shell.WindowArea = std::make_unique<TMdiWindowArea>(form.MdiArea(), *shell.DocArea);
  shell.WindowCommands = std::make_unique<TWindowCommandExecutor>(shell.Dispatcher, documents, *shell.WindowArea);
  shell.WindowCommands->Register();
  shell.Environment.WindowCommands = shell.WindowCommands.get();
  shell.FullScreenHost.FForm = &form;
  shell.FullScreenHost.View = &shell.ViewHost;
  shell.FullScreenHost.Toolbars = shell.Toolbars.get();
  shell.FullScreen = std::make_unique<TFullScreen>(shell.Dispatcher, documents, *shell.WindowArea,
                                                   *shell.WindowCommands, shell.FullScreenHost);
  shell.ViewHost.Screen = shell.FullScreen.get();
  shell.StateSource.Screen = shell.FullScreen.get();
  shell.WindowServices.Screen = shell.FullScreen.get();
  // Document windows take their rulers and scroll bars from the options of their mode, and in
  // full screen only those "FS_GUI" keeps.
  SetBarOptionsSource([&shell](const TDoc& doc) {
    return DocBarOptions(doc, shell.FullScreen && shell.FullScreen->Active());
  });
  shell.FullScreenHost.Documents = &documents;
  // The background work, and the emergency close of a document whose sensitive operation failed.
  shell.EmergencyHost.FForm = &form;
  shell.EmergencyHost.Documents = &documents;
  shell.EmergencyHost.FileCommands = shell.FileCommands.get();
  shell.EmergencyHost.Clipboard = &shell.Clipboard;
  shell.Emergency = std::make_unique<TEmergencyClose>(documents, shell.EmergencyHost);
  shell.DocHost->Emergency = shell.Emergency.get();
  shell.Dispatcher.OnException = [&shell, &documents](const std::string& message) {
    if (documents.InSensitiveOperation() && documents.SensitiveDoc())
      shell.Emergency->OperationFailed(*documents.SensitiveDoc(), message);
    else
      ShowErrorMsg("Exception:\r" + message);
  };
  // An error escaping an event handler while a sensitive operation runs closes its document too.
  if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
    application->SensitiveOperationFailed = [&shell, &documents](const std::string& message) {
      if (!documents.InSensitiveOperation() || !documents.SensitiveDoc() || shell.Emergency->Running()) return false;
      shell.Emergency->OperationFailed(*documents.SensitiveDoc(), message);
      return true;
    };
  shell.IdleHost.FForm = &form;
  shell.IdleHost.Clipboard = &shell.Clipboard;
  shell.IdleHost.Documents = &documents;
  shell.IdleHost.DocBar = shell.DocBar.get();
  shell.Idle = std::make_unique<TIdleWork>(shell.Dispatcher, documents, shell.IdleHost);
  shell.Idle->SetEmergencyClose(shell.Emergency.get());
  shell.Idle->SetWindowCommands(shell.WindowCommands.get());
  gOptionsHost.WordUsage = std::make_unique<TOverusedWordsStore>(Options().OverusedWords);
  shell.Idle->SetWordUsageData(gOptionsHost.WordUsage.get());
  shell.WordUsage = std::make_unique<TStoredWordUsage>(*gOptionsHost.WordUsage);
  RegisterWordListBuilder(&shell.WordLists);
  RegisterWordUsageData(shell.WordUsage.get());
  shell.IdleHost.Screen = shell.FullScreen.get();
  shell.StatusBar.KeptCounts = [&shell](const TDoc& doc) { return shell.Idle->KeptCounts(doc); };
  // An error escaping the idle pass is taken as one escaping an event.
  shell.IdleDriver = std::make_unique<TIdleDriver>(*shell.Idle, &form, [&shell](const std::string& message) {
    if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
      application->HandleError(message);
    else
      shell.Dispatcher.OnException(message);
  });
  shell.EditingHost->ActivateLater = [&shell](TDoc& doc) { shell.Idle->RequestActivation(doc); };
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
  // The tools, navigation, object, help and mail families.
  shell.ToolHost.FForm = &form;
  shell.ToolHost.Documents = &documents;
  shell.ToolHost.Toolbars = shell.Toolbars.get();
  shell.ToolHost.Spelling = shell.Spelling.get();
  shell.ToolCommands = std::make_unique<TToolCommandExecutor>(shell.Dispatcher, shell.ToolHost);
  shell.ToolCommands->Register();
  shell.WindowServices.Tools = shell.ToolCommands.get();
  shell.StateSource.Tools = shell.ToolCommands.get();
  shell.ToolbarHost->Brush = &shell.ToolCommands->FormatBrush();
  shell.Environment.Brush = &shell.ToolCommands->FormatBrush();
  shell.EditingHost->MouseTool = [&shell] { return shell.ToolCommands ? shell.ToolCommands->MouseTool() : 0; };
  shell.NavigationCommands = std::make_unique<TNavigationCommandExecutor>(shell.Dispatcher, shell.NavigationHost);
  shell.NavigationCommands->Register();
  shell.ClipCommands = std::make_unique<TClipCommandExecutor>(shell.Dispatcher, shell.ClipLibrary);
  shell.ClipCommands->Register();
  shell.FieldLists = std::make_unique<TFieldListCommands>(shell.Dispatcher);
  shell.ObjectCommands = std::make_unique<TObjectCommandExecutor>(shell.Dispatcher, shell.ObjectHost,
                                                                  shell.ToolCommands->FormatBrush());
  shell.ObjectCommands->Register();
  shell.HelpCommands = std::make_unique<THelpCommandExecutor>(shell.Dispatcher, shell.HelpHost);
  shell.HelpCommands->Register();
  shell.SendCommands = std::make_unique<TSendCommandExecutor>(shell.Dispatcher, documents, shell.Mail,
                                                              shell.ZipWriter, shell.SendHost);
  shell.SendCommands->Register();
  form.FavoritesFolder = shell.Environment.FavoritesFolder();
  form.OpenPath = [&documents](const std::string& path) { return documents.OpenPath(path); };
  form.OpenDocumentCount = [&documents] { return documents.DocCount(); };
  form.DropFiles = [&documents](const std::vector<std::string>& files, int mode) { documents.DropFiles(files, mode); };
  form.OnRecentClick = [&documents](int index) {
    const std::vector<std::string>& recent = OptionsHolder().RecentDocs.Paths();
    if (index >= 0 && index < static_cast<int>(recent.size())) documents.OpenPath(recent[index]);
  };
  if (Options().LoadSave.ReloadDocs) {
    documents.DocsToReload = Options().LoadSave.DocsToReload;
    documents.DocToActivate = Options().LoadSave.ReloadDoc_ToActivate;
  }
  shell.Environment.Hyperlinks.OpenInProgram = [&form](const std::filesystem::path& file) {
    return form.OpenPath && form.OpenPath(file.string());
  };
  shell.Environment.Hyperlinks.ActivateInProgram = [&documents](const std::filesystem::path& file) {
    TDoc* doc = documents.FindDocByName(file.string(), true);
    if (doc) documents.ActivateDoc(*doc);
    return doc != nullptr;
  };
  form.OnAfterStartUp = [&form] {
    EndStartingUp();
    if (HasSwitch(swShutDown)) form.close();
  };
  // The clipboard may hold plain text copied from an encrypted document: asked before closing
  // (not when told to shut down at once).
  // Every modified document is asked before that, from the last to the first, and the open
  // project is saved; SIGTERM and the session's end go the same way.
  shell.Closing = std::make_unique<TProgramClosing>(documents);
  shell.Closing->QueryCloseDoc = [&shell](TDoc& doc) { return shell.DispatcherHost->QueryCloseDoc(doc); };
  shell.Closing->QueryProgram = [&shell, &documents] {
    return shell.Clipboard.CheckOnExit() &&
           (!documents.Project || SaveDocProject(*documents.Project, documents, documents.Project->FileName));
  };
  shell.Closing->WriteSafeCopies = [&shell] { shell.Idle->WriteSafeCopiesNow(); };
  shell.Closing->CloseMainWindow = [&form] { form.close(); };
  shell.Closing->SaveOptions = [] { OptionsHolder().SaveSettings(); };
  shell.Closing->Install();
  form.OnCloseQuery = [&shell] { return HasSwitch(swShutDown) || shell.Closing->QueryClose(); };
  // When the window shows: never while printing; before the documents load when there is
  // something to restore or open, else once the new document stands.
  bool showAfterLoading = false;
  if (HasSwitch(swPrintTo)) {
    form.setWindowState(Qt::WindowMinimized);
  } else if (FindSafeCopies(documents) || !documents.DocsToReload.empty() || CommandLine().StartMode() != 0) {
    form.UpdateCommandStates();
    form.show();
  } else {
    showAfterLoading = true;
  }
  if (HasSwitch(swFullScreen)) shell.Dispatcher.ExecuteCommand(7000);
  RestoreAtStartUp(documents, shell.Documents);
  form.PostAfterStartUp();
  form.UpdateCommandStates();
  if (showAfterLoading) {
    form.show();
    form.UpdateCommandStates();
  }
  HotKeyManager().RegisterGlobalHotKeys(kGlobalHotKeyCommands);

  // Other instances hand their documents over from now on.
  if (instanceFolder) {
    shell.InstanceServer = std::make_unique<TInstanceServer>(*instanceFolder);
    if (shell.InstanceServer->Listening()) {
      shell.InstanceNotifier = std::make_unique<QSocketNotifier>(shell.InstanceServer->Fd(), QSocketNotifier::Read);
      QObject::connect(shell.InstanceNotifier.get(), &QSocketNotifier::activated, &form, [&shell, &form] {
        shell.InstanceServer->ServeOne(
            [&form](const TInstanceRequest& request) { return form.HandleInstanceRequest(request.Code, request.Path); });
      });
    }
  }
  return true;
}

int RunMessageLoop() { return QApplication::exec(); }

void Shutdown() {
  if (!gShell) return;
  TShell& shell = *gShell;
  shell.InstanceNotifier.reset();
  shell.InstanceServer.reset();
  if (shell.Form) shell.Form->SetEnding(true);
  HotKeyManager().UnregisterGlobalHotKeys();
  if (shell.Form) {
    OptionsHolder().SaveSettings();
    shell.Form->hide();
  }
  gOptionsHost.Form = nullptr;
  gOptionsHost.Documents = nullptr;
  // The documents go first, with their windows.
  if (shell.DispatcherHost) shell.DispatcherHost->OnDocListsChanged = nullptr;
  shell.SendCommands.reset();
  shell.HelpCommands.reset();
  shell.ObjectCommands.reset();
  shell.FieldLists.reset();
  shell.ClipCommands.reset();
  shell.NavigationCommands.reset();
  shell.WindowServices.Tools = nullptr;
  shell.StateSource.Tools = nullptr;
  if (shell.ToolbarHost) shell.ToolbarHost->Brush = nullptr;
  shell.Environment.Brush = nullptr;
  if (shell.EditingHost) shell.EditingHost->MouseTool = nullptr;
  shell.ToolCommands.reset();
  shell.ToolHost.FForm = nullptr;
  shell.ToolHost.Documents = nullptr;
  shell.ToolHost.Toolbars = nullptr;
  shell.ToolHost.Spelling = nullptr;
  if (shell.Form) shell.Form->OnCloseQuery = nullptr;
  shell.Closing.reset();
  shell.IdleHost.Ending = true;
  shell.StatusBar.KeptCounts = nullptr;
  shell.IdleDriver.reset();
  if (shell.EditingHost) shell.EditingHost->ActivateLater = nullptr;
  shell.Idle.reset();
  shell.Dispatcher.OnException = nullptr;
  if (auto* application = dynamic_cast<TGuardedApplication*>(QCoreApplication::instance()))
    application->SensitiveOperationFailed = nullptr;
  if (shell.DocHost) shell.DocHost->Emergency = nullptr;
  shell.Emergency.reset();
  shell.EmergencyHost.FForm = nullptr;
  shell.EmergencyHost.Documents = nullptr;
  shell.EmergencyHost.FileCommands = nullptr;
  shell.EmergencyHost.Clipboard = nullptr;
  shell.IdleHost.FForm = nullptr;
  shell.IdleHost.Clipboard = nullptr;
  shell.IdleHost.Documents = nullptr;
  shell.IdleHost.DocBar = nullptr;
  shell.Environment.WindowCommands = nullptr;
  shell.ViewHost.Screen = nullptr;
  shell.StateSource.Screen = nullptr;
  shell.WindowServices.Screen = nullptr;
  shell.IdleHost.Screen = nullptr;
  SetBarOptionsSource(nullptr);
  SetLangItemSources(nullptr);
  shell.FullScreenHost.Documents = nullptr;
  shell.FullScreen.reset();
  shell.WindowCommands.reset();
  shell.WindowArea.reset();
  shell.ViewCommands.reset();
  shell.ViewHost.DocBar = nullptr;
  shell.WindowServices.DocBar = nullptr;
  shell.ViewHost.FForm = nullptr;
  shell.ViewHost.Documents = nullptr;
  shell.ViewHost.DocumentMap = nullptr;
  shell.Environment.MapHasEntries = nullptr;
  shell.Environment.MapCanShift = nullptr;
  shell.DocBar.reset();
  if (shell.FileCommands) shell.Dispatcher.UnregisterExecutor(shell.FileCommands.get());
  shell.SavingDialogs.Files = nullptr;
  shell.WindowServices.FileCommands = nullptr;
  if (shell.DispatcherHost) shell.DispatcherHost->SaveDocument = nullptr;
  shell.FileCommands.reset();
  for (ICommandRangeExecutor* executor : {static_cast<ICommandRangeExecutor*>(shell.FileFamily.get()),
                                          static_cast<ICommandRangeExecutor*>(shell.EditCommands.get()),
                                          static_cast<ICommandRangeExecutor*>(shell.ParagraphCommands.get()),
                                          static_cast<ICommandRangeExecutor*>(shell.FontCommands.get())})
    if (executor) shell.Dispatcher.UnregisterExecutor(executor);
  shell.FileFamily.reset();
  shell.FileDesktop.Form = nullptr;
  shell.FileDesktop.Clipboard = nullptr;
  shell.EditCommands.reset();
  shell.ParagraphCommands.reset();
  shell.FontCommands.reset();
  CommandManager().SetStateSource(nullptr);
  shell.StateSource.Documents = nullptr;
  shell.Environment.Documents = nullptr;
  if (shell.KeyHost) shell.KeyHost->Area = nullptr;
  shell.WindowServices.Documents = nullptr;
  shell.WindowServices.Form = nullptr;
  shell.WindowServices.SidePanelWheel = nullptr;
  SetDocDispatcherInstance(nullptr);
  if (ColorManager) ColorManager->UpdateDocWindows = nullptr;
  if (FontManager) FontManager->RelayoutAllDocs = nullptr;
  shell.Environment.Hyperlinks.ActivateInProgram = nullptr;
  RegisterInsertedFileReader(nullptr);
  RegisterPageNumberDialog(nullptr);
  RegisterHyphenationOptionsDialog(nullptr);
  RegisterManualHyphenationDialog(nullptr);
  RegisterEnvelopeDialog(nullptr);
  RegisterScanPolling(nullptr);
  RegisterWordListBuilder(nullptr);
  RegisterWordUsageData(nullptr);
  RegisterDragRunner(nullptr);
  RegisterScratchCopy(nullptr);
  RegisterClipboardManager(nullptr);
  shell.InsertedFiles.reset();
  if (shell.DispatcherHost) shell.DispatcherHost->OnDocOpened = shell.DispatcherHost->OnDocClosing = nullptr;
  if (shell.EditingHost) shell.EditingHost->RestartSpelling = nullptr;
  if (shell.Form) shell.Form->StatusValues = nullptr;
  shell.CountsTimer.stop();
  RegisterTypingHelpers(nullptr);
  shell.Spelling.reset();
  shell.Docs.reset();
  RegisterEditingHost(nullptr);
  RegisterEditingDialogs(nullptr);
  RegisterDocHost(nullptr);
  shell.DocHost.reset();
  shell.DispatcherHost.reset();
  shell.DocArea.reset();
  SetMessageShell(nullptr);
  shell.MessageShell.reset();
  SetMainFormWidget(nullptr);
  TDocFormWidget::SetPopupMenuSource(nullptr);
  shell.Environment.FForm = nullptr;
  shell.Environment.PasteState = nullptr;
  SetNotBuiltTableInForce(false);
  shell.Environment.Toolbars = nullptr;
  shell.StateSource.Toolbars = nullptr;
  gOptionsHost.Toolbars = nullptr;
  if (shell.KeyHost) shell.KeyHost->Toolbars = nullptr;
  if (shell.KeyHost) shell.KeyHost->PaletteHost = nullptr;
  if (shell.KeyHost) shell.KeyHost->Symbols = nullptr;
  // The palette was saved with the settings; its document and the list gallery's go before the
  // global objects.
  FreeFormatPalette();
  FreeListGallery();
  SetFormatPaletteStorage(nullptr);
  if (shell.Form) shell.Form->OnCommandStatesUpdated = nullptr;
  if (shell.Toolbars) shell.Dispatcher.UnregisterExecutor(shell.Toolbars.get());
  shell.WindowServices.FloatingBars = nullptr;
  if (shell.FloatingBars) shell.Dispatcher.UnregisterExecutor(shell.FloatingBars.get());
  shell.FloatingBars.reset();
  shell.Toolbars.reset();
  shell.ToolbarHost.reset();
  shell.Form.reset();
  HotKeyManager().SetHost(nullptr);
  shell.KeyHost.reset();
  shell.KeyFilter.reset();
  CommandManager().SetExecutor(nullptr);
  SetMessageOptions(nullptr);
  SetDesktopState(nullptr);
  SetCommonDialogProvider(nullptr);
  SetSystemSounds(nullptr);
  SetMessagePresenter(nullptr);
  RegisterWordCaseQuestion(nullptr);
  RegisterStringListDialog(nullptr);
  RegisterThesaurusWindow(nullptr);
  RegisterWindowShell(nullptr);
  RegisterDocWindowFactory(nullptr);
  RegisterAutocorrectManager(nullptr);
  shell.Autocorrect.reset();
  shell.LanguageServices.reset();
  shell.DocumentServices.reset();
  SetUrlTextRules(nullptr);
  shell.UrlRules.reset();
  SetCurrentColorScheme(nullptr);
  SetOptionsHost(nullptr);
  gShell.reset();
  // The formats the user copied belong to this run: a program started again in the same process
  // (the tests do) starts with nothing to paste.
  CopiedParaFormat = TParFormatClipboard{};
  CopiedCharFormat() = TCopiedCharFormat{};
  ClearCharFormat(CopiedCharFormat().Attrs);
  // Windows freed with their documents (the Vavuro Ruze's among them) go at the event loop's next
  // pass, and none follows the shut-down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RunExitActions() {
  // A restart queued during the session starts once everything is saved and freed.
  RunProgramAtExit();
  CleanUpTempFiles();
}

TMainForm& MainForm() {
  if (!Shell().Form) throw std::logic_error("the main window is not made");
  return *Shell().Form;
}

TCommandDispatcher& CommandDispatcher() { return Shell().Dispatcher; }

TProgramClosing& ProgramClosing() {
  if (!Shell().Closing) throw std::logic_error("the program's closing is not made");
  return *Shell().Closing;
}

TToolbarManager& Toolbars() {
  if (!Shell().Toolbars) throw std::logic_error("the toolbars are not made");
  return *Shell().Toolbars;
}

TFloatingToolbars& FloatingToolbars() {
  if (!Shell().FloatingBars) throw std::logic_error("the floating toolbars are not made");
  return *Shell().FloatingBars;
}

TDocBarLink& DocBarLink() {
  if (!Shell().DocBar) throw std::logic_error("the document bar is not made");
  return *Shell().DocBar;
}

const std::vector<std::string>& StartupDocuments() { return Shell().Documents; }
