#pragma once
// The toolbar settings: five toolbars, each with a main and an alternative command list, and the
// options shared by all of them; their defaults and how they are kept in the settings storage.
#include <array>
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TSettingsStorage;

// In a command list this value separates groups and is never a command.
inline constexpr int32_t kToolbarSeparator = 0x7FFFFFFF;
inline constexpr int kToolbarCount = 5;
// Toolbars 0 to 2 are the user's and stored; 3 (print preview) and 4 (header and footer) always
// hold their built-in lists.
inline constexpr int kStoredToolbarCount = 3;

class TToolbarSettings;

class TSingleToolbarSettings {
public:
  explicit TSingleToolbarSettings(TToolbarSettings& owner) : Owner(owner) {}

  // The list in use: the alternative one while the alternative set is shown.
  const std::vector<int32_t>& ActiveCommands(bool alternativeShown) const {
    return alternativeShown ? AlternativeCommands : Commands;
  }

  TToolbarSettings& Owner;
  bool Visible = true;
  std::vector<int32_t> Commands;
  std::vector<int32_t> AlternativeCommands;
};

class TToolbarSettings {
public:
  TToolbarSettings();
  TToolbarSettings(const TToolbarSettings&) = delete;
  TToolbarSettings& operator=(const TToolbarSettings&) = delete;

  void SetDefaults();
  void Assign(const TToolbarSettings& other);
  // Reads everything below the storage's current key path (the caller sets it) and returns the
  // stored "Available" flag; the caller applies the defaults when it is false.
  bool Load(TSettingsStorage& storage);
  // Writes the three stored toolbars and the options; sets and restores the key path itself.
  void Save(TSettingsStorage& storage) const;

  bool LargeButtons = false;
  bool DropDownMenus = true;
  bool ComboBoxHints = true;
  bool ShowHotKeys = true;
  bool DblCtrl = true;
  std::array<TSingleToolbarSettings, kToolbarCount> Toolbars;
};

// The key path of the toolbar settings below the storage root.
inline constexpr const char* kToolbarSettingsKeyPath = "\\Software\\Quillora Word Processor\\Toolbars\\";
// The storage keys of the stored toolbars (their names for the user are in the vocabulary).
extern const std::array<const char*, kStoredToolbarCount> ToolbarKeys;

// Eight upper-case hexadecimal digits per command, no separators between them.
AnsiString CommandsToHex(const std::vector<int32_t>& commands);
// Length / 8 entries (a trailing remainder is ignored); digits in either case. A group holding
// another character reads that character as the digit 0.
std::vector<int32_t> HexToCommands(const AnsiString& text);

// The built-in main and alternative lists of a toolbar.
const std::vector<int32_t>& DefaultToolbarCommands(int toolbar);
const std::vector<int32_t>& DefaultToolbarAlternativeCommands(int toolbar);
