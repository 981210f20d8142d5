#pragma once
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "core/Colors.h"
#include "core/OptionsHost.h"
#include "core/OverusedWordsData.h"

class TDocDispatcher;
class TMainForm;
class TToolbarManager;

// The option store's host: it places the main window and saves the hot-key tables with the
// options. Most windows keep their own state in the options as it changes (the Find/Replace
// window its histories and choices, the document bar its width, the dispatcher the maximized
// state of the last document window closed), so the store keeps what it holds for them.
class TShellOptionsHost final : public IOptionsHost {
public:
  // The screen the computed defaults follow (the first start's window size among them) is the
  // real one.
  TOptionsEnvironment Environment() const override;
  // The Find/Replace window reads its histories from the options when it is made, after they
  // load.
  void SetFindHistories(const std::vector<WideString>& find, const std::vector<WideString>& replace) override;
  // The font box keeps no history of its own: the loaded lines stay in the options.
  void SetFontHistory(const AnsiString& lines) override;
  // The Symbols & Characters window reads its favourites from the options when it opens.
  void SetFavouriteSymbols(const AnsiString& lines) override;
  // The document windows look at "DragDrop" at each drag.
  void SetFileDropTarget(bool accept) override;
  // The status bar shows as the main view's value says; rulers and scroll bars are each
  // document window's and follow the options as the windows are made.
  void ApplyViewOptions(const TViewFlags& flags) override;
  // The Options dialog's own host brings changed options to the windows (OptionsEditorHost):
  // nothing is left to do here.
  void ApplyOptions(const TOptions& options) override;
  // Kept in the options as they change (see above): nothing to add at the save.
  std::optional<TFindReplaceOptions> FindReplaceState() const override;
  std::optional<bool> ActiveDocWindowMaximized() const override;
  std::optional<int32_t> DocBarWidth() const override;
  std::optional<AnsiString> FontHistory() const override;
  // Whether the Vavuro Ruze's window shows.
  std::optional<bool> VavuroRuzeChecked() const override;
  // The floating toolbars are not placed from a remembered position yet, the list gallery is
  // read from the options and not changed by the program, and the overused words window is not
  // built yet: nothing to save for them.
  std::optional<int32_t> FloatingToolbarPos() const override;
  std::optional<AnsiString> ListGalleryRtf() const override;
  std::optional<std::pair<int32_t, int32_t>> OverusedWordsWindowPos() const override;
  // Shown through the message facility.
  void ReportError(const AnsiString& message) override;
  // What the settings store of the languages' word-usage data once it was parsed: the word usage
  // the run provided (asked without it, the save would drop the user's data, so it is refused).
  std::optional<std::vector<uint8_t>> LangCustomData() const override;
  void PlaceMainWindow(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t state) override;
  std::optional<std::array<int32_t, 5>> MainWindowPlacement() const override;
  // The Symbols & Characters window's favourites and character, when it was opened.
  std::optional<AnsiString> FavouriteSymbols() const override;
  std::optional<int32_t> SymbolDialogSymbol() const override;
  void SaveOwnSections(TSettingsStorage& storage, TOptionsSaveStage stage) override;
  // The option store's colour scheme is the one the colour manager paints with.
  void ApplyColorScheme(const TColorOptions& colors) override;
  // What the next run reopens: the open project, else the saved documents.
  TReloadDocuments OpenDocuments() const override;
  TColorScheme Scheme;

  // What a run provides while it stands and withdraws (nullptr) before it goes: the host outlives
  // every run. Without the main window nothing is placed and no place is saved; without the
  // documents nothing is reopened; without the toolbars their settings keep what was stored.
  void ProvideForm(TMainForm* form) { FForm = form; }
  void ProvideDocuments(const TDocDispatcher* documents) { FDocuments = documents; }
  void ProvideToolbars(TToolbarManager* toolbars) { FToolbars = toolbars; }
  void ProvideWordUsage(const TOverusedWordsStore* wordUsage) { FWordUsage = wordUsage; }

private:
  TMainForm* FForm = nullptr;
  const TDocDispatcher* FDocuments = nullptr;
  TToolbarManager* FToolbars = nullptr;
  const TOverusedWordsStore* FWordUsage = nullptr;
};
