#pragma once
// What the option store needs of the rest of the program while it loads and saves: the main
// window, the find window, the document dispatcher, the managers that keep their own lists,
// the message facility and a few facts about the screen and the user. The shell registers
// the real implementation at start-up; a run without the program (tests, tools) has the plain
// host below.
#include <cstdint>
#include <array>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "core/Options.h"

class TSettingsStorage;

struct TOptionsRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The facts behind the computed defaults and limits.
struct TOptionsEnvironment {
  int32_t ScreenWidth = 1024, ScreenHeight = 768;
  TOptionsRect WorkArea{0, 0, 1024, 768};
  int32_t Today = 0;           // day number of the current date
  AnsiString UserName;         // the login name
  bool MetricUser = true;      // the user's locale measures in metric units
};

// Stages of the save at which other managers write their own sections into the storage.
enum class TOptionsSaveStage : uint8_t {
  LanguageHistory,  // after the font history and favourite symbols (language manager)
  HotKeys,          // HotKeyOverridesEx, ComplexCmdHotKeys0..3, SymbolHotKeys (hot-key manager)
  Autocorrect,      // the AutoCorrect manager's own values, section Autocorrect still open
  Trailing,         // hyphenation patterns, sounds, toolbars, the format palette
};

struct TReloadDocuments {
  AnsiString ProjectFile;        // the open document project, when one is open
  std::vector<AnsiString> Files;  // open documents with a file, not read-only copies
  AnsiString Active;              // the active document's file
};

class IOptionsHost {
public:
  virtual ~IOptionsHost() = default;

  virtual TOptionsEnvironment Environment() const = 0;

  // ---- applied while loading
  virtual void PlaceMainWindow(int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t state) = 0;
  virtual void SetFindHistories(const std::vector<WideString>& find, const std::vector<WideString>& replace) = 0;
  virtual void SetFontHistory(const AnsiString& lines) = 0;
  virtual void SetFavouriteSymbols(const AnsiString& lines) = 0;
  virtual void SetFileDropTarget(bool accept) = 0;
  virtual void ApplyViewOptions(const TViewFlags& flags) = 0;
  virtual void ApplyColorScheme(const TColorOptions& colors) = 0;
  // After the options dialog: the palette, document windows, clipboard history, main window,
  // find histories, toolbars and spelling checker take the new options.
  virtual void ApplyOptions(const TOptions& options) = 0;

  // ---- asked while saving; nothing means "keep what was loaded"
  virtual std::optional<TFindReplaceOptions> FindReplaceState() const = 0;
  virtual std::optional<bool> ActiveDocWindowMaximized() const = 0;
  virtual std::optional<int32_t> FloatingToolbarPos() const = 0;
  virtual std::optional<int32_t> DocBarWidth() const = 0;
  virtual std::optional<bool> VavuroRuzeChecked() const = 0;
  virtual std::optional<int32_t> SymbolDialogSymbol() const = 0;
  virtual std::optional<std::pair<int32_t, int32_t>> OverusedWordsWindowPos() const = 0;
  // Normal bounds and state of the main window.
  virtual std::optional<std::array<int32_t, 5>> MainWindowPlacement() const = 0;
  virtual std::optional<AnsiString> FontHistory() const = 0;
  virtual std::optional<AnsiString> FavouriteSymbols() const = 0;
  virtual std::optional<AnsiString> ListGalleryRtf() const = 0;
  virtual std::optional<std::vector<uint8_t>> LangCustomData() const = 0;
  virtual TReloadDocuments OpenDocuments() const = 0;
  virtual void SaveOwnSections(TSettingsStorage& storage, TOptionsSaveStage stage) = 0;

  // ---- an error the user must see (the shell's host may queue it while the program is busy:
  // the session-end query).
  virtual void ReportError(const AnsiString& message) = 0;
};

// The option store's host where no program runs (tests, tools): the default environment,
// nothing applied to windows, nothing asked while saving (what was loaded is kept), no documents
// to reopen, no sections of other managers, and errors shown through the message facility.
class TPlainOptionsHost : public IOptionsHost {
public:
  TOptionsEnvironment Environment() const override;
  void PlaceMainWindow(int32_t, int32_t, int32_t, int32_t, int32_t) override {}
  void SetFindHistories(const std::vector<WideString>&, const std::vector<WideString>&) override {}
  void SetFontHistory(const AnsiString&) override {}
  void SetFavouriteSymbols(const AnsiString&) override {}
  void SetFileDropTarget(bool) override {}
  void ApplyViewOptions(const TViewFlags&) override {}
  void ApplyColorScheme(const TColorOptions&) override {}
  void ApplyOptions(const TOptions&) override {}
  std::optional<TFindReplaceOptions> FindReplaceState() const override { return std::nullopt; }
  std::optional<bool> ActiveDocWindowMaximized() const override { return std::nullopt; }
  std::optional<int32_t> FloatingToolbarPos() const override { return std::nullopt; }
  std::optional<int32_t> DocBarWidth() const override { return std::nullopt; }
  std::optional<bool> VavuroRuzeChecked() const override { return std::nullopt; }
  std::optional<int32_t> SymbolDialogSymbol() const override { return std::nullopt; }
  std::optional<std::pair<int32_t, int32_t>> OverusedWordsWindowPos() const override { return std::nullopt; }
  std::optional<std::array<int32_t, 5>> MainWindowPlacement() const override { return std::nullopt; }
  std::optional<AnsiString> FontHistory() const override { return std::nullopt; }
  std::optional<AnsiString> FavouriteSymbols() const override { return std::nullopt; }
  std::optional<AnsiString> ListGalleryRtf() const override { return std::nullopt; }
  std::optional<std::vector<uint8_t>> LangCustomData() const override { return std::nullopt; }
  TReloadDocuments OpenDocuments() const override { return {}; }
  void SaveOwnSections(TSettingsStorage&, TOptionsSaveStage) override {}
  void ReportError(const AnsiString& message) override;
};

// The host the process-wide option store uses; the plain host until one is registered.
IOptionsHost& OptionsHost();
void SetOptionsHost(IOptionsHost* host);
