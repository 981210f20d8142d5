#include "shell/ui/startup/MainWindowSteps.h"

#include <QApplication>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>

#include "core/CommandLine.h"
#include "core/DataLocations.h"
#include "core/GlobalObjects.h"
#include "core/MessageServices.h"
#include "core/OptionsHolder.h"
#include "core/UiKitServices.h"
#include "core/SettingsStorage.h"
#include "core/ui/Forms.h"
#include "shell/documents/DispatcherStartUp.h"
#include "shell/toolbars/FormatPalette.h"
#include "shell/HotKeyManager.h"
#include "shell/CommandManager.h"
#include "shell/NewCommands.h"
#include "shell/ui/NewCommandsForm.h"
#include "shell/ui/ToolbarButtonImages.h"
#include "shell/ui/ToolbarManager.h"
#include "shell/ui/ToolbarTexts.h"
#include "dialogs/BulletPictureChooser.h"
#include "dialogs/ListGallery.h"
#include "shell/ui/BulletModeForm.h"
#include "shell/ui/FirstPaintProbe.h"
#include "shell/ui/MainFormToolbarHost.h"
#include "shell/ui/FloatingToolbar.h"
#include "shell/ui/FormatPalManager.h"
#include "shell/ui/hosts/BulletPictureFolders.h"
#include "shell/ui/hosts/ClipLibraryHost.h"
#include "shell/ui/hosts/CommandEnvironment.h"
#include "shell/ui/hosts/CommandStateSource.h"
#include "shell/ui/hosts/MessageShell.h"
#include "shell/ui/hosts/OptionsHost.h"
#include "shell/ui/hosts/UiKitServices.h"
#include "shell/ui/hosts/ViewCommandHost.h"
#include "shell/ui/hosts/WindowShell.h"
#include "shell/ui/startup/FindSteps.h"
#include "shell/ui/startup/Shell.h"
#include "document/Doc.h"
#include "window/ClipLibrary.h"
#include "shell/commands/CommandSounds.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"
#include "window/Ruler.h"
#include "window/ui/DocFormPlacement.h"
#include "window/ui/DocFormWidget.h"

TMainWindowSubsystem::TMainWindowSubsystem(TCommandDispatcher& commands, TShellCommandEnvironment& environment,
                                           const TClipboardManager& clipboard) {
  // The rulers' fonts and marker pictures, made by the first ruler painted, go after the last
  // document window.
  FMade.Then(ReleaseRulerResources);
  TMainForm& form = FMade.Make(FForm, commands, environment);
  FMade.Register([&environment](TMainForm* provided) { environment.ProvideMainWindow(provided); }, &form);
  FMade.Register(SetMainFormWidget, &form);
  FMade.Register(SetMessageShell, &FMade.Make(FMessageShell, form));
  form.SetSettingsSwitches(HasSwitch(swDontLoadSettings), HasSwitch(swDontSaveSettings));
  form.SetPrintMode(HasSwitch(swPrintTo));
  // The customised main menu and whether menus show key texts.
  TSettingsStorage& storage = OptionsHolder().GetStorage();
  storage.OpenKey("Internal\\Menus");
  Options().Internal.ShowHotKeys = storage.ReadBool("ShowHotKeys", true);
  Options().Internal.MainMenu = storage.ReadBinary("Internal\\Menus\\MainMenu2");
  form.SetShowHotKeys(Options().Internal.ShowHotKeys);
  form.BuildMainMenu(Options().Internal.MainMenu);
  form.GetPopupMenu("DOCBAR");
  FMade.Register(TDocFormWidget::SetPopupMenuSource, [&form](const char* name) { return form.GetPopupMenu(name); });
  form.GetPopupMenu("STATBAR");
  // Document windows are made from here on.
  FMade.Register(RegisterWindowShell,
                 &FMade.Make(FWindowShell, commands, environment.Hyperlinks(), clipboard, form));
}

TMainWindowSubsystem::~TMainWindowSubsystem() = default;

TToolbarSubsystem::TToolbarSubsystem(TMainForm& form, TCommandDispatcher& commands, THelpManager& help,
                                     TClipboardManager& clipboard, TShellClipLibraryHost& clipLibrary, TShellCommandEnvironment& environment,
                                     TShellCommandStateSource& states, TShellOptionsHost& optionsHost)
    : FForm(form) {
  TSettingsStorage* storage = HasSwitch(swDontLoadSettings) ? nullptr : &OptionsHolder().GetStorage();
  TMainFormToolbarHost& host = FMade.Make(FHost, form, clipboard);
  // The format palette loads from the same storage when it is first used; it was saved with the
  // settings, and it and the list gallery go before the global objects.
  FMade.Register(SetFormatPaletteStorage, storage);
  TShellBulletPictureFolders& bulletPictures = FMade.Make(FBulletPictures, ClipLibrary());
  FMade.Link(bulletPictures.Rescanned, [&clipLibrary] { clipLibrary.ClipLibraryChanged(); });
  FMade.Register(SetBulletPictureFolders, &bulletPictures);
  FMade.Register(SetBulletPictureDialog, &FBulletPictureDialog);
  FMade.Then([] {
    FreeFormatPalette();
    FreeListGallery();
  });
  TToolbarManager& toolbars = FMade.Make(FToolbars, commands, form.ToolbarArea(), host);
  toolbars.LoadSettings(storage);
  toolbars.RegisterCommands(commands);
  // The menus show the toolbars' pictures from here on, and the language panel opens their menu.
  FMade.Register([&form](IMainFormToolbarServices* provided) { form.ProvideToolbarServices(provided); },
                 static_cast<IMainFormToolbarServices*>(this));
  form.RebuildMenus();
  FMade.Then([&commands, &toolbars] { commands.UnregisterExecutor(&toolbars); });
  FMade.Register([&environment](TToolbarManager* provided) { environment.ProvideToolbars(provided); }, &toolbars);
  FMade.Register([&states](TToolbarManager* provided) { states.ProvideToolbars(provided); }, &toolbars);
  FMade.Register([&optionsHost](TToolbarManager* provided) { optionsHost.ProvideToolbars(provided); }, &toolbars);
  // The toolbars follow every refresh of the command states, before anything else does.
  TMainFormEvents followed;
  followed.CommandStatesUpdated = [&toolbars] { toolbars.UpdateStates(); };
  form.Follow(std::move(followed), FMade);
  // The document windows' view and step buttons word their hints as the toolbars do.
  FMade.Register(TDocFormWidget::SetButtonHintSource, [&toolbars](int32_t command) {
    return ToolbarHint(CommandManager().GetCommandHint(command, toolbars.Settings.ShowHotKeys, false, false));
  });
  FMade.Register(SetUiKitServices, &FMade.Make(FUiKit, form, toolbars, help));
}

// The palette page is made with the host, which the teardown frees.
TToolbarSubsystem::~TToolbarSubsystem() { FreePalettePage(); }

TFormatPalManager& TToolbarSubsystem::PalettePage() {
  if (!FPalettePage) FPalettePage = std::make_unique<TFormatPalManager>(*FHost);
  return *FPalettePage;
}

void TToolbarSubsystem::FreePalettePage() { FPalettePage.reset(); }

// Menu items show their commands' toolbar pictures (blank cell 0 is no picture).
QIcon TToolbarSubsystem::MenuPicture(int32_t command) {
  const TToolbarButtonImages& images = FToolbars->GetButtonImages();
  const int32_t index = images.ImageIndexOf(command);
  return index > 0 ? images.Icon(index, false) : QIcon();
}

// A right click on the status bar's language panel offers the recent languages for the
// selection, as the toolbar's language button does.
QMenu* TToolbarSubsystem::LanguageMenu() {
  auto* menu = new QMenu(&FForm);
  menu->setObjectName(QStringLiteral("StatusBarLanguageMenu"));
  // Freed once it has gone (after a chosen item has run).
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  FToolbars->DropDownPopup(*menu, 12440, nullptr);
  return menu;
}

TFloatingToolbarSubsystem::TFloatingToolbarSubsystem(TMainWindowSubsystem& mainWindow, TCommandDispatcher& commands,
                                                     TToolbarSubsystem& toolbars, TDocDispatcher& documents,
                                                     TGoToSubsystem& goTo) {
  TMainForm& form = mainWindow.Form();
  TShellWindowShell& windowShell = mainWindow.WindowShell();
  TToolbarManager& manager = toolbars.Manager();
  TFloatingToolbars& bars = FMade.Make(FBars, commands, manager.GetButtonImages(), form);
  bars.Register(commands);
  FMade.Then([&commands, &bars] { commands.UnregisterExecutor(&bars); });
  // The bullets bar is bullet mode's own, beside the active document's picked labels.
  bars.MakeBar = [&commands, &manager, &documents](int kind, QWidget* parent) -> TFloatingToolbar* {
    if (kind != ftkBullets) return nullptr;
    auto* bar = new TBulletModeForm(commands, manager.GetButtonImages(), parent);
    bar->ActiveWindow = [&documents]() -> TDocFormWidget* {
      TDoc* doc = documents.ActiveDoc();
      return doc ? DocFormWidgetOf(*doc) : nullptr;
    };
    return bar;
  };
  FMade.Register([&windowShell](TFloatingToolbars* provided) { windowShell.ProvideFloatingBars(provided); }, &bars);
  TMainFormToolbarHost& toolbarHost = toolbars.Host();
  bars.FocusDocument = [&toolbarHost] { toolbarHost.FocusDocument(); };
  bars.ForwardWheel = [&documents](QWheelEvent& event) {
    TDoc* doc = documents.ActiveDoc();
    TDocFormWidget* widget = doc ? DocFormWidgetOf(*doc) : nullptr;
    if (!widget) return;
    QWidget& surface = widget->Surface();
    QWheelEvent forwarded(surface.mapFromGlobal(event.globalPosition()), event.globalPosition(), event.pixelDelta(),
                          event.angleDelta(), event.buttons(), event.modifiers(), event.phase(), event.inverted());
    QApplication::sendEvent(&surface, &forwarded);
  };
  bars.BrowseButtonRect = [&documents]() -> QRect {
    TDoc* doc = documents.ActiveDoc();
    TDocFormWidget* widget = doc ? DocFormWidgetOf(*doc) : nullptr;
    if (!widget) return {};
    for (QToolButton* button : widget->findChildren<QToolButton*>())
      if (button->property("Command").toInt() == 4227 && button->isVisible())
        return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    return {};
  };
  // After the toolbars, which follow the refresh by their own subscription.
  TMainFormEvents followed;
  followed.CommandStatesUpdated = [&bars, &documents, &goTo] {
    bars.Refresh(documents.Flags & dfSideBySide);
    // Header/footer editing started by the mouse hides the Go To window too.
    goTo.Host().DocumentsChanged();
  };
  form.Follow(std::move(followed), FMade);
}

TFloatingToolbarSubsystem::~TFloatingToolbarSubsystem() = default;

TMainWindowConnection::TMainWindowConnection(TMainForm& form, TDocDispatcher& documents,
                                             TShellCommandEnvironment& environment, TToolbarManager& toolbars,
                                             THelpCommandExecutor& help, const TDesktopSubsystem& desktop)
    : FForm(form), FDocuments(documents), FToolbars(toolbars), FHelp(help), FDesktop(desktop) {
  FMade.Register([&form](IMainFormDocuments* provided) { form.ProvideDocuments(provided); },
                 static_cast<IMainFormDocuments*>(this));
  TShellHyperlinkServices& hyperlinks = environment.Hyperlinks();
  FMade.Register([&hyperlinks](IHyperlinkDocuments* provided) { hyperlinks.ProvideDocuments(provided); },
                 static_cast<IHyperlinkDocuments*>(this));
  // The version that ran last, before this run writes its own at exit; without settings, or on
  // a first run, nothing is new.
  int32_t lastRun = kThisProgramVersion;
  if (!HasSwitch(swDontLoadSettings)) {
    TSettingsStorage& storage = OptionsHolder().GetStorage();
    storage.OpenKey("Internal");
    lastRun = storage.ReadInteger("LastRunVer", INT32_MIN, INT32_MAX, kThisProgramVersion);
  }
  NewCommandList() = CommandManager().CheckNewCommands(lastRun);
  FMade.Register([&form](IMainFormStartUpWork* provided) { form.ProvideStartUpWork(provided); },
                 static_cast<IMainFormStartUpWork*>(this));
}

void TMainWindowConnection::AfterStartUp() {
  EndStartingUp();
  if (HasSwitch(swShutDown)) {
    FForm.close();
    return;
  }
  ShowNewCommands(NewCommandList(), &FToolbars.GetButtonImages());
  // A tip once the program has been used a while, unless documents were named to open.
  if (Options().Internal.AdviseAtStartUp && FDesktop.Documents().empty() && OptionsHolder().LoadedRunCount() > 5)
    FHelp.OfferTipsAtStartUp();
}

bool TMainWindowConnection::OpenPath(const std::string& path) { return FDocuments.OpenPath(path); }

void TMainWindowConnection::DropFiles(const std::vector<std::string>& files, int mode) {
  FDocuments.DropFiles(files, mode);
}

void TMainWindowConnection::OpenRecent(int index) {
  const std::vector<std::string>& recent = OptionsHolder().RecentDocs.Paths();
  if (index >= 0 && index < static_cast<int>(recent.size()) && FDocuments.OpenPath(recent[index]))
    PlayCommandSound(kSoundOpened);
}

int TMainWindowConnection::OpenDocumentCount() { return FDocuments.DocCount(); }

bool TMainWindowConnection::ActiveDocumentTracksMouse() {
  TDoc* doc = FDocuments.ActiveDoc();
  const auto* window = doc ? dynamic_cast<const TDocForm*>(doc->Window()) : nullptr;
  return window && window->IsTrackingMouse();
}

// A link opens its target as the main window opens a file.
bool TMainWindowConnection::OpenInProgram(const std::filesystem::path& file) { return FForm.OpenPath(file.string()); }

bool TMainWindowConnection::ActivateInProgram(const std::filesystem::path& file) {
  TDoc* doc = FDocuments.FindDocByName(file.string(), true);
  if (doc) FDocuments.ActivateDoc(*doc);
  return doc != nullptr;
}

TStartupDocuments::TStartupDocuments(TMainForm& form, TDocDispatcher& documents, TCommandDispatcher& commands,
                                     const TDesktopSubsystem& desktop) {
  // When the window shows: never while printing; before the documents load when there is
  // something to restore or open, else once the new document stands.
  TLastRunDocuments lastRun;
  if (Options().LoadSave.ReloadDocs) lastRun = {Options().LoadSave.DocsToReload, Options().LoadSave.ReloadDoc_ToActivate};
  bool showAfterLoading = false;
  if (HasSwitch(swPrintTo)) {
    form.setWindowState(Qt::WindowMinimized);
  } else if (FindSafeCopies(documents) || !lastRun.Paths.empty() || CommandLine().StartMode() != 0) {
    form.UpdateCommandStates();
    form.show();
  } else {
    showAfterLoading = true;
  }
  if (HasSwitch(swFullScreen)) commands.ExecuteCommand(7000);
  RestoreAtStartUp(documents, desktop.Documents(), lastRun);
  form.PostAfterStartUp();
  form.UpdateCommandStates();
  if (showAfterLoading) {
    form.show();
    form.UpdateCommandStates();
  }
  HotKeyManager().RegisterGlobalHotKeys(kGlobalHotKeyCommands);
  // Start-up timing ends with the first paint of the active document's page (of the main window
  // without one).
  TDoc* active = documents.ActiveDoc();
  TDocFormWidget* window = active ? DocFormWidgetOf(*active) : nullptr;
  InstallFirstPaintProbe(window ? window->Surface() : static_cast<QWidget&>(form));
  FMade.Then([&form] {
    form.SetEnding(true);
    HotKeyManager().UnregisterGlobalHotKeys();
    OptionsHolder().SaveSettings();
    form.hide();
  });
}
