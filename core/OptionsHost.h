#pragma once
// What the option store needs of the rest of the program while it loads and saves: the main
// window, the find window, the document dispatcher, the managers that keep their own lists,
// the message facility and a few facts about the screen and the user. The shell registers
// the real implementation at start-up; every method here has a stand-in default so that the
// store works (and is tested) before those parts exist.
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

  virtual TOptionsEnvironment Environment() const;

  // ---- applied while loading
  virtual void PlaceMainWindow(int32_t /*x*/, int32_t /*y*/, int32_t /*cx*/, int32_t /*cy*/, int32_t /*state*/) {}
  virtual void SetFindHistories(const std::vector<WideString>& /*find*/, const std::vector<WideString>& /*replace*/) {}
  virtual void SetFontHistory(const AnsiString& /*lines*/) {}
  virtual void SetFavouriteSymbols(const AnsiString& /*lines*/) {}
  virtual void SetFileDropTarget(bool /*accept*/) {}
  virtual void ApplyViewOptions(const TViewFlags& /*flags*/) {}
  virtual void ApplyColorScheme(const TColorOptions& /*colors*/) {}
  // After the options dialog: the palette, document windows, clipboard history, main window,
  // find histories, toolbars and spelling checker take the new options.
  virtual void ApplyOptions(const TOptions& /*options*/) {}

  // ---- asked while saving; nothing means "keep what was loaded"
  virtual std::optional<TFindReplaceOptions> FindReplaceState() const { return std::nullopt; }
  virtual std::optional<bool> ActiveDocWindowMaximized() const { return std::nullopt; }
  virtual std::optional<int32_t> FloatingToolbarPos() const { return std::nullopt; }
  virtual std::optional<int32_t> DocBarWidth() const { return std::nullopt; }
  virtual std::optional<bool> VavuroRuzeChecked() const { return std::nullopt; }
  virtual std::optional<int32_t> SymbolDialogSymbol() const { return std::nullopt; }
  virtual std::optional<std::pair<int32_t, int32_t>> OverusedWordsWindowPos() const { return std::nullopt; }
  // Normal bounds and state of the main window.
  virtual std::optional<std::array<int32_t, 5>> MainWindowPlacement() const { return std::nullopt; }
  virtual std::optional<AnsiString> FontHistory() const { return std::nullopt; }
  virtual std::optional<AnsiString> FavouriteSymbols() const { return std::nullopt; }
  virtual std::optional<AnsiString> ListGalleryRtf() const { return std::nullopt; }
  virtual std::optional<std::vector<uint8_t>> LangCustomData() const { return std::nullopt; }
  virtual TReloadDocuments OpenDocuments() const { return {}; }
  virtual void SaveOwnSections(TSettingsStorage& /*storage*/, TOptionsSaveStage /*stage*/) {}

  // ---- an error the user must see. The default shows it through the message facility; the
  // shell's host may queue it instead while the program is busy (the session-end query).
  virtual void ReportError(const AnsiString& message);
};

// The host the process-wide option store uses; the stand-in until one is registered.
IOptionsHost& OptionsHost();
void SetOptionsHost(IOptionsHost* host);
