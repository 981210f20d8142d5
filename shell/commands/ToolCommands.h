#pragma once
// The settings and tools half of the file family (600-890 and 1200): word count, the settings
// dialogs, factory settings, the mouse tools (Easy Hand, Format Brush, Magnifying Glass,
// highlighter, font-colour brush, format picker), spell-as-you-type and its misspelling
// underlines, and automatic hyphenation. The dialogs and the spelling tools come from other
// subsystems through IToolCommandHost.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "shell/CommandDispatcher.h"

class TDoc;

// Mouse tools.
enum TMouseTool : int32_t {
  mtText = 0,
  mtEasyHand = 1,
  mtFormatBrush = 2,
  mtMagnifier = 3,
  mtHighlighter = 4,
  mtFontColorBrush = 5,
  mtPickFormat = 6,
};

// The Format Brush's content: what a click applies. Its character and paragraph formats are the
// process-wide copied formats, which Copy Font Format and Copy Paragraph Format fill as well and
// the toolbar's format commands change while the brush is the tool; the brush adds a style name.
struct TFormatBrush {
  AnsiString StyleName;
  TCharFormat& Char() const;
  // The paragraph format's 20 slots.
  int32_t* ParSlots() const;
  TParFormat Par() const;
  // A character or paragraph format is held.
  bool Loaded() const;
  // Both formats undefined and not held, no style name.
  void Clear();
  // A style name goes once either format holds a slot of its own.
  void CheckStyleName();
};

class IToolCommandHost {
public:
  virtual ~IToolCommandHost() = default;
  // A settings dialog or tool window of the command (635-644, 650, 660, 819-870, 890, 1200).
  virtual void ShowDialog(int32_t command) = 0;
  // The "Factory Settings" dialog; true for Yes.
  virtual bool ConfirmFactorySettings() = 0;
  // Asks the main window to close; false when the close was refused.
  virtual bool CloseMainWindow() = 0;
  // The spelling commands of the spellcheck manager (800-822, 840, 845).
  virtual void RunSpellingCommand(int32_t command) = 0;
  // The spellcheck results are stale (spell-as-you-type switched).
  virtual void InvalidateSpellingResults() = 0;
  // Every document window is laid out again.
  virtual void UpdateDocWindows() = 0;
  // The pointer over the document window follows the tool; the toolbars are repainted.
  virtual void RefreshMouseCursor() = 0;
  virtual void RepaintToolbars() = 0;
  // The program runs from a removable drive.
  virtual bool PortableMode() = 0;
};

class TToolCommandExecutor final : public ICommandRangeExecutor {
public:
  TToolCommandExecutor(TCommandDispatcher& commands, IToolCommandHost& host);
  ~TToolCommandExecutor() override;
  void Register();
  void ExecuteCommand(int32_t command) override;

  int32_t MouseTool() const { return FTool; }
  TFormatBrush& FormatBrush() { return FBrush; }

private:
  void SetMouseTool(int32_t command, TDoc* doc);
  void ToggleSpellAsYouType();
  void FactorySettings();

  TCommandDispatcher& FCommands;
  IToolCommandHost& FHost;
  int32_t FTool = mtText;
  TFormatBrush FBrush;
};

// The arguments of the restart after factory settings: "-dls", and with settings kept in a file
// "-ssi -sfn" and that file as one argument of its own.
std::vector<std::string> FactoryRestartArgs(bool saveSettingsToFile, const std::string& settingsFile);

// Spellcheck "Flags2" bits.
inline constexpr int32_t kSpellAsYouType = 0x80, kUnderlineMisspellings = 0x100;
