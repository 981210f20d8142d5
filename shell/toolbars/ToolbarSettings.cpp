/*
 * Holds the built-in command lists and moves the toolbar settings between memory and the settings
 * storage. Lists are stored as hexadecimal text that CommandsToHex writes and HexToCommands reads
 * back. Load and Save share the same key names and cover the options and the first three toolbars;
 * the last two are filled from the built-in lists instead. Load works below the key path set by
 * its caller, while Save sets the path itself and puts the old one back.
 */
#include "shell/toolbars/ToolbarSettings.h"

#include "core/SettingsStorage.h"

namespace {

// A short name that keeps the tables below readable.
constexpr int32_t S = kToolbarSeparator;

const std::vector<int32_t> kStandard = {
    100,  120,  180,  200,  1260, S,     290,    280,    300,  1200, S,   3840, 3860,
    3420, 3340, 3360, 3640, 4500, S,     6000,   206100, 7000, S,    12440, 850, 800,
    890,  S,    100000, 101120, S, 6263};
const std::vector<int32_t> kStandardAlternative = {
    220, 203, 205, 202, 230, 231, 160, S,   235,   122,   123,   S,     320,   305,   S,    3880, 3900, 3200,
    3500, 3345, S,  860, 863, 875, 880, S,   90000, 90020, 90040, 90060, 90080, S,   640,  100070, S,  6263};
const std::vector<int32_t> kFormatting = {209050, 212100, 212200, 12120, 12140, 12160, 12180, 12200, 704, 705, 702, S,
                                          9080,   9081,   9082,   9083,  S,     9320,  9321,  9322,  S};
const std::vector<int32_t> kFormattingAlternative = {
    12320, 12220, 12240, 12340, 12360, 12380, 12400, 12162, 12166, 12168, 12150, 12170, 12171, S,
    9260,  9120,  9100,  9170,  9140,  9160,  9180,  9200,  9220,  9240,  9243,  9270,  9271,  9272, S,
    12000, 9000,  9280,  9300,  9310,  S};
const std::vector<int32_t> kExtended = {6500, 7200, 5050, 15600, S,     4540,  4531, 3630, 3540, 3560, 3580,
                                        3620, 3600, 3680, 3700,  S,     12020, 12040, 9020, 9040, S,   3980,
                                        4000, 4020, S,    3930,  3931,  S,     701,   8050, 600,  S};
const std::vector<int32_t> kExtendedAlternative = {3440, 3445, 3460, 3480, 3485, 6400, S,     6172,  6173,
                                                   6170, 6171, 6174, S,    6020, 6060, 6065,  S,     5051,
                                                   5052, S,    12210, 12215, S,  3920, 3925,  4120,  S};
const std::vector<int32_t> kPreview = {290, 280, 180, S, 6172, 6173, 6170, 6171, 6174, 206100,
                                       703, 701, S,   6060, 6065, S,    4500, 12310, S};
const std::vector<int32_t> kHeaderFooter = {3570, 3571, 15700, 3630, S, 3540, 3560, S, 260,
                                            7300, S,    7340,  S,    7350, 7400, 7401, S};

// Indexed by toolbar number, so the order has to agree with ToolbarKeys and with the meaning of
// indexes 3 and 4.
const std::array<const std::vector<int32_t>*, kToolbarCount> kDefaults = {&kStandard, &kFormatting, &kExtended,
                                                                          &kPreview, &kHeaderFooter};
// Print preview and header and footer use the same list in both sets, so switching to the
// alternative set changes nothing there.
const std::array<const std::vector<int32_t>*, kToolbarCount> kAlternativeDefaults = {
    &kStandardAlternative, &kFormattingAlternative, &kExtendedAlternative, &kPreview, &kHeaderFooter};

constexpr const char* kGeneralKey = "General Settings";

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  // Any other character counts as 0, so damaged text still gives a full-length list instead of an
  // error.
  return 0;
}

// Copies both lists, so later changes to a toolbar leave the built-in ones untouched.
void SetBuiltIn(TSingleToolbarSettings& toolbar, int index) {
  toolbar.Commands = DefaultToolbarCommands(index);
  toolbar.AlternativeCommands = DefaultToolbarAlternativeCommands(index);
}

}  // namespace

// These strings are the key names in the storage; after renaming one, Load would no longer find
// settings saved under the old name.
const std::array<const char*, kStoredToolbarCount> ToolbarKeys = {"STANDARD", "FORMATTING", "EXTENDED"};

// Both accessors use at(), which throws std::out_of_range for an index outside 0 to 4.
const std::vector<int32_t>& DefaultToolbarCommands(int toolbar) { return *kDefaults.at(toolbar); }
const std::vector<int32_t>& DefaultToolbarAlternativeCommands(int toolbar) { return *kAlternativeDefaults.at(toolbar); }

AnsiString CommandsToHex(const std::vector<int32_t>& commands) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  AnsiString text;
  text.reserve(commands.size() * 8);
  for (const int32_t command : commands) {
    // The unsigned value lets a negative number shift without sign bits coming in. Command 100
    // becomes "00000064" and the separator "7FFFFFFF".
    const auto value = static_cast<uint32_t>(command);
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(value >> shift) & 0xF];
  }
  return text;
}

std::vector<int32_t> HexToCommands(const AnsiString& text) {
  std::vector<int32_t> commands;
  const size_t count = text.size() / 8;
  commands.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    uint32_t value = 0;
    // Each digit moves the earlier ones up by four bits, most significant first, so "00000064"
    // reads as 6 * 16 + 4 = 100.
    for (size_t d = 0; d < 8; ++d) value = (value << 4) | static_cast<uint32_t>(HexDigitValue(text[i * 8 + d]));
    commands.push_back(static_cast<int32_t>(value));
  }
  return commands;
}

// Every toolbar needs its owner at construction and has no default constructor, so raising
// kToolbarCount requires another entry here.
TToolbarSettings::TToolbarSettings()
    : Toolbars{TSingleToolbarSettings(*this), TSingleToolbarSettings(*this), TSingleToolbarSettings(*this),
               TSingleToolbarSettings(*this), TSingleToolbarSettings(*this)} {}

// Resets the object in memory only; nothing reaches the storage until Save is called.
void TToolbarSettings::SetDefaults() {
  LargeButtons = false;
  DropDownMenus = ComboBoxHints = ShowHotKeys = DblCtrl = true;
  for (int i = 0; i < kToolbarCount; ++i) {
    Toolbars[i].Visible = true;
    SetBuiltIn(Toolbars[i], i);
  }
}

void TToolbarSettings::Assign(const TToolbarSettings& other) {
  LargeButtons = other.LargeButtons;
  DropDownMenus = other.DropDownMenus;
  ComboBoxHints = other.ComboBoxHints;
  ShowHotKeys = other.ShowHotKeys;
  DblCtrl = other.DblCtrl;
  // Copied field by field because the Owner reference makes a toolbar unassignable; each toolbar
  // keeps pointing at its own settings object.
  for (int i = 0; i < kToolbarCount; ++i) {
    Toolbars[i].Visible = other.Toolbars[i].Visible;
    Toolbars[i].Commands = other.Toolbars[i].Commands;
    Toolbars[i].AlternativeCommands = other.Toolbars[i].AlternativeCommands;
  }
}

bool TToolbarSettings::Load(TSettingsStorage& storage) {
  storage.OpenKey(kGeneralKey);
  // The flag is only passed on. The remaining values are read even when it is false, so the object
  // then holds the fallbacks given here.
  const bool available = storage.ReadBool("Available", false);
  LargeButtons = storage.ReadBool("LargeButtons", false);
  DropDownMenus = storage.ReadBool("DropDownMenus", true);
  ComboBoxHints = storage.ReadBool("ComboBoxHints", true);
  ShowHotKeys = storage.ReadBool("ShowHotKeys", true);
  DblCtrl = storage.ReadBool("DblCtrl", true);
  for (int i = 0; i < kStoredToolbarCount; ++i) {
    storage.OpenKey(ToolbarKeys[i]);
    Toolbars[i].Visible = storage.ReadBool("Visible", true);
    // A missing entry loads as an empty list, not as the built-in one, which is why a false result
    // calls for SetDefaults.
    Toolbars[i].Commands = HexToCommands(storage.ReadString("Commands", ""));
    Toolbars[i].AlternativeCommands = HexToCommands(storage.ReadString("AlternativeCommands", ""));
  }
  // Gives toolbars 3 and 4 their lists without touching their Visible flags.
  for (int i = kStoredToolbarCount; i < kToolbarCount; ++i) SetBuiltIn(Toolbars[i], i);
  return available;
}

void TToolbarSettings::Save(TSettingsStorage& storage) const {
  // The caller's prefix is kept for the last line. The new one has to be set before the first
  // OpenKey, so that the keys open below the toolbar path.
  const AnsiString keyPath = storage.KeyPrefix;
  storage.KeyPrefix = kToolbarSettingsKeyPath;
  storage.OpenKey(kGeneralKey);
  // Makes the next Load return true, which marks the stored lists as usable even if they are
  // empty.
  storage.WriteBool("Available", true);
  storage.WriteBool("LargeButtons", LargeButtons);
  storage.WriteBool("DropDownMenus", DropDownMenus);
  storage.WriteBool("ComboBoxHints", ComboBoxHints);
  storage.WriteBool("ShowHotKeys", ShowHotKeys);
  storage.WriteBool("DblCtrl", DblCtrl);
  for (int i = 0; i < kStoredToolbarCount; ++i) {
    storage.OpenKey(ToolbarKeys[i]);
    storage.WriteBool("Visible", Toolbars[i].Visible);
    storage.WriteString("Commands", CommandsToHex(Toolbars[i].Commands));
    storage.WriteString("AlternativeCommands", CommandsToHex(Toolbars[i].AlternativeCommands));
  }
  storage.KeyPrefix = keyPath;
}
