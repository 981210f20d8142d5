#pragma once
// The main window: the document area (an MDI area), the main menu built from its layout, the
// status bar with its thirteen panels and the progress bar, requests of other instances and
// dropped files. Menus run their commands through the dispatcher and take their states from it
// when they open and when the command states are refreshed.
#include <QIcon>
#include <QMainWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "core/MenuData.h"
#include "core/Types.h"
#include "files/DocOpening.h"
#include "shell/MenuUpdate.h"
#include "shell/StatusPanels.h"
#include "shell/ui/startup/Followers.h"

class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSplitter;
class TCommandDispatcher;
class TEmergencyClose;
class IMenuStateSource;

inline constexpr int kStatusPanelCount = 13;

// What the toolbars lend the main window.
class IMainFormToolbarServices {
public:
  // The picture an item of the command shows left of its caption (its toolbar picture, greyed
  // while the item is disabled); a null icon for a command without one.
  virtual QIcon MenuPicture(int32_t command) = 0;
  // The menu a right click on the language panel opens instead of the panel's own (the recent
  // languages, for the selection), freed once it has gone.
  virtual QMenu* LanguageMenu() = 0;

protected:
  ~IMainFormToolbarServices() = default;
};

// What the main window asks of the open documents: opening a path (a recent document, a favourite
// link, another instance's request), dropped files, how many are open, and whether the active one
// follows the mouse.
class IMainFormDocuments {
public:
  virtual bool OpenPath(const std::string& path) = 0;
  // Mode 0 opens them.
  virtual void DropFiles(const std::vector<std::string>& files, int mode) = 0;
  // The recent-documents list's item (0 the newest); nothing for an index outside it.
  virtual void OpenRecent(int index) = 0;
  virtual int OpenDocumentCount() = 0;
  virtual bool ActiveDocumentTracksMouse() = 0;

protected:
  ~IMainFormDocuments() = default;
};

// What the main window tells those that follow it; an event a follower leaves empty is not its
// concern.
struct TMainFormEvents {
  // At the end of every refresh of the menus, lists and status bar.
  std::function<void()> CommandStatesUpdated;
  // The window closes (every close question agreed): modes whose placement must not be
  // remembered, such as full screen, are left.
  std::function<void()> CloseAccepted;
  // The desktop's colours changed (the application palette): elements a colour scheme leaves
  // undefined follow them.
  std::function<void()> SystemColorsChanged;
};

// The question asked before the main window closes.
class IMainFormClosing {
public:
  // False keeps the window open.
  virtual bool QueryClose() = 0;

protected:
  ~IMainFormClosing() = default;
};

// What the status bar's panels show for the active document; their double clicks run from these
// values.
class IMainFormStatusValues {
public:
  virtual TStatusValues StatusValues() = 0;

protected:
  ~IMainFormStatusValues() = default;
};

// The work that runs once start-up has finished, from the event loop.
class IMainFormStartUpWork {
public:
  virtual void AfterStartUp() = 0;

protected:
  ~IMainFormStartUpWork() = default;
};

class TMainForm : public QMainWindow, public TLoadUi {
public:
  TMainForm(TCommandDispatcher& dispatcher, IMenuStateSource& menuStates);
  ~TMainForm() override;

  QMdiArea& MdiArea() { return *FMdiArea; }
  // The document bar beside the document area at a side ("DocBarAlign": 1 top, 2 bottom, 3 left,
  // 4 right); docked again when called again.
  void DockDocBar(QWidget* bar, int side);
  // Above the document area: the toolbar manager's rows.
  QWidget& ToolbarArea() { return *FToolbarArea; }
  // The side panel at the left edge of the document area (its owner shows and hides it).
  void SetSidePanel(QWidget* panel);
  // The side panel's width (the document area takes the rest).
  void SetSidePanelWidth(int width);

  // ---- menus
  // From the stored layout when it is given and sound, else from "MAIN". A damaged layout is
  // reported once and dropped; a layout whose placeholders carried items of their own is
  // stored again without them.
  void BuildMainMenu(std::vector<uint8_t>& storedLayout);
  void SetShowHotKeys(bool show) { FShowHotKeys = show; }
  // Click handlers and captions with key texts for every item of the menu tree.
  void WireMenu(QMenu& menu);
  void WireMainMenu();
  // After the hot keys changed: every menu is wired again, so its key texts follow.
  void RebuildMenus();
  // The toolbars provide the menus' pictures and the language panel's menu once they stand, and
  // withdraw (nullptr) before they go; the menus are wired again then. Menus wired before show
  // no pictures.
  void ProvideToolbarServices(IMainFormToolbarServices* toolbars) { FToolbarServices = toolbars; }
  // After the user customised the main menu: built again from the layout, without merging.
  void ReloadMainMenu(std::vector<uint8_t>& storedLayout) { BuildMainMenu(storedLayout); }
  void UpdateMenu(QMenu& menu, bool mainMenu);
  // Refreshes menus, lists and the status bar now; nothing while the program ends or an
  // emergency close runs (its document is going: the idle pass refreshes afterwards).
  void UpdateCommandStates();
  // The emergency close, once it stands; withdrawn (nullptr) before it goes.
  void ProvideEmergency(const TEmergencyClose* emergency) { FEmergency = emergency; }
  // The states are refreshed at the next idle pass.
  void InvalidateCommandStates();
  // The follower is told of the window's events from now until the teardown reaches this point;
  // the followers are told in the order they began to follow (the toolbars first).
  void Follow(TMainFormEvents events, TTeardown& made);
  bool CommandStatesInvalid() const { return FCommandStatesInvalid; }
  // The generated lists after their placeholders: recent documents (their paths) and open windows
  // (captions, the active one's index); each item is fitted to 300 pixels when the list is built.
  void SetRecentDocuments(std::vector<AnsiString> paths);
  void SetOpenWindows(std::vector<AnsiString> captions, int activeIndex);
  // A context menu from its layout, built and wired on first use.
  QMenu* GetPopupMenu(const char* name);
  // The action of a Tag in the main menu, nullptr when none.
  QAction* FindMenuAction(int32_t tag) const;
  // Runs the item's command; recent-document items go to the recent handler.
  void CommandClick(QAction& action);
  // The recent-documents list's item, opened by the documents provided.
  void OpenRecent(int index) { Documents().OpenRecent(index); }
  // Where the favourite links are: the command environment's folder, the one Add to Favorites
  // writes to. Their items open the links' targets with OpenPath.
  std::filesystem::path FavoritesFolder();

  // ---- insert or overwrite: typed characters replace the one after the caret while it is on
  bool OverwriteMode() const { return FOverwriteMode; }
  // The switch flips; the insert/overwrite panel and the command states follow.
  void ToggleOverwriteMode();

  // ---- status bar
  // Bit n shows panel n.
  void SetStatusPanels(uint32_t mask);
  void SetStatusPanelText(int kind, const QString& text);
  // Every shown panel takes the active document's values (empty without one).
  void RefreshStatusBar();
  // The spellcheck panel's icon: the frame of the automatic spellcheck state; none for -1.
  void ShowSpellcheckIcon(int state, int animation = 0);
  // Panel 4: the status icons that apply, drawn side by side.
  void ShowStatusIcons(const TStatusValues& values);
  // The shown panels side by side at their widths, the filler after them.
  void LayOutStatusPanels();
  QLabel* StatusPanel(int kind) const { return FPanels[kind]; }
  QProgressBar& ProgressBar() { return *FProgress; }
  // What the panels show for the active document, once editing stands; withdrawn (nullptr)
  // before it goes. Asking with a document open and no values provided is an error.
  void ProvideStatusValues(IMainFormStatusValues* values) { FStatusValues = values; }
  void StatusPanelDoubleClicked(int kind, bool leftHalf);
  // The context menu of a panel (-1: outside the panels); none without an active document.
  QMenu* StatusBarMenu(int kind);

  // ---- TLoadUi: the status bar's progress
  bool AskPasswordForOpening(std::string& password) override;
  std::string ShortenPath(const std::filesystem::path& path) override;
  void StartProgress(int64_t total, const std::string& text) override;
  void SetProgress(int64_t done) override;
  void EndProgress(bool fill) override;
  int StatusMode() const override { return FStatusMode; }
  void SetStatusMode(int mode) override;
  void SetStatusText(const std::string& text) override;
  std::string GetStatusText() const;
  // Keeps the status bar's mode (and, with one message shown, the message) around a step that
  // may show others, such as a dialog opened during a run; only the outermost pair counts.
  void SaveStatus();
  void RestoreStatus();

  // ---- other instances and the desktop
  // The open documents, once they stand; withdrawn (nullptr) before they go. Asking them before
  // is an error.
  void ProvideDocuments(IMainFormDocuments* documents) { FDocuments = documents; }
  // Opens a path handed over (requests 2 and 3, favourite links); the documents provided answer.
  bool OpenPath(const std::string& path) { return Documents().OpenPath(path); }
  // Requests 0-6 of another instance; 0 while ending, in print mode, during an emergency close,
  // and for other codes.
  int HandleInstanceRequest(int code, const std::string& path);
  void SetPrintMode(bool printMode) { FPrintMode = printMode; }
  void SetEnding(bool ending) { FEnding = ending; }
  void SetSettingsSwitches(bool dontLoad, bool dontSave) { FDontLoadAndSave = dontLoad && dontSave; }
  // The work after start-up, once it is known; withdrawn (nullptr) before it goes.
  void ProvideStartUpWork(IMainFormStartUpWork* work) { FStartUpWork = work; }
  // The work after start-up runs from the event loop, after what is queued before it; posting it
  // before it is provided is an error.
  void PostAfterStartUp();
  bool StartUpDone() const { return FStartUpDone; }
  // The close question, once the program's closing stands; withdrawn (nullptr) before it goes.
  void ProvideClosing(IMainFormClosing* closing) { FClosing = closing; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  TFollowers<TMainFormEvents> FFollowers;

  void BuildStatusBar();
  void ReplaceGenerated(int32_t placeholder, int32_t marker, const std::vector<TMenuNode>& nodes,
                        const std::vector<bool>& checked);
  void AfterStartUp();
  QAction* MakeGeneratedAction(QMenu& menu, const TMenuNode& node, int32_t placeholder, int32_t marker);

  TCommandDispatcher& FDispatcher;
  IMenuStateSource& FMenuStates;
  IMainFormToolbarServices* FToolbarServices = nullptr;
  IMainFormDocuments* FDocuments = nullptr;
  IMainFormDocuments& Documents();
  IMainFormStatusValues* FStatusValues = nullptr;
  IMainFormStatusValues& StatusValues();
  IMainFormStartUpWork* FStartUpWork = nullptr;
  IMainFormStartUpWork& StartUpWork();
  IMainFormClosing* FClosing = nullptr;
  const TEmergencyClose* FEmergency = nullptr;
  QMdiArea* FMdiArea = nullptr;
  QSplitter* FBody = nullptr;
  QWidget* FDocumentPane = nullptr;
  QWidget* FToolbarArea = nullptr;
  std::vector<QMenu*> FTopMenus;
  std::vector<std::pair<std::string, QMenu*>> FPopupMenus;
  std::array<QLabel*, kStatusPanelCount> FPanels{};
  std::array<int, kStatusPanelCount> FPanelWidths{};
  QLabel* FFiller = nullptr;
  QWidget* FPanelStrip = nullptr;
  QLabel* FMessage = nullptr;
  QProgressBar* FProgress = nullptr;
  uint32_t FPanelMask = 0;
  bool FPanelsPageLayout = true;  // the view the panels' widths were last found for
  TStatusValues FShownValues;  // what the panels show now (the icons' hints follow the mouse)
  int FStatusMode = 0;
  int FStatusSaves = 0;  // how deep SaveStatus is nested
  int FSavedStatusMode = 0;
  QString FSavedStatusText;
  bool FOverwriteMode = false;
  int64_t FProgressTotal = 0;
  bool FShowHotKeys = true;
  bool FCommandStatesInvalid = true;
  bool FPrintMode = false, FEnding = false, FDontLoadAndSave = false;
  bool FStartUpDone = false;
  std::vector<AnsiString> FRecent, FWindows;
  int FActiveWindow = -1;
  bool FFavoritesStale = true, FRecentStale = true, FWindowsStale = true;
  std::vector<TFavoriteLink> FFavorites;
};
