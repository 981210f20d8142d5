/*
 * Resolves a key stroke to a binding and runs it, and keeps the tables that decide this. Default
 * keys come from a resource; user changes lie over them as packed records in FOverrides, and
 * fonts, sizes, colours and symbols have text lines of their own. KeyDown, SysKeyDown and SysChar
 * feed LookupKey, which joins two-stroke keys in FPendingKey and hands the result to ExecuteKey.
 * FFlags carries what a key-down did over to the character message after it. A host must be set
 * before keys are registered program-wide or act on a document.
 */
#include "shell/HotKeyManager.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "core/HotKeyServices.h"
#include "core/KeyNames.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "core/SettingsStorage.h"
#include "core/TextLines.h"
#include "core/TextRoutines.h"
#include "document/StyleList.h"
#include "shell/CommandManager.h"

namespace {

constexpr uint32_t kHotKeyAutoColor = 0xFF000000;
constexpr int32_t kNotANumber = INT32_MIN;  // 0x80000000, the fallback of numbers in binding lines

// Words are little-endian in the resource and in the override buffer alike: the bytes 04 4B 00 00
// read as 0x4B04.
uint32_t ReadWord(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void AppendWord(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The whole text must be a number: "12x", a leading space, an empty text and an overflow all give
// the fallback.
int64_t ParseInteger(const AnsiString& text, int64_t fallback) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && !text.empty() ? value : fallback;
}

// Accepts the signed and the unsigned 32-bit range, so a value written either way compares equal:
// "4294967295" and "-1" both give -1. Anything outside gives kNotANumber.
int32_t ParseValue(const AnsiString& text) {
  const int64_t value = ParseInteger(text, kNotANumber);
  return value < INT32_MIN || value > UINT32_MAX ? kNotANumber : static_cast<int32_t>(static_cast<uint32_t>(value));
}

// An unreadable key becomes 0x80000000. Key codes keep byte 3 zero, so such a line matches no real
// stroke.
uint32_t KeyField(const AnsiString& text) { return static_cast<uint32_t>(ParseValue(text)); }

// Lines as the settings keep them: each line followed by CR LF, then CR LF as "||".
AnsiString JoinLines(const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (const AnsiString& line : lines) text += line + "\r\n";
  return LineBreaksToBars(text);
}

// The lines the settings keep, read back.
std::vector<AnsiString> StoredLines(const AnsiString& stored) { return SplitLines(BarsToLineBreaks(stored)); }

bool IsKeypadDigit(uint8_t key) { return key >= kVkNumPad0 && key <= kVkNumPad9; }

}  // namespace

THotKeyManager::THotKeyManager() {
  const auto table = FindResourceData("HOTKEYTABLE", "HOTKEYTABLE");
  // The table is two columns of equal length, first the keys and then the commands, so its size
  // must be a multiple of 8. With 16 bytes there are 2 rows: keys at 0 and 4, commands at 8 and
  // 12.
  if (!table || table->Size % 8 != 0) throw std::logic_error("default hot-key table missing from the resources");
  const size_t rows = table->Size / 8;
  for (size_t i = 0; i < rows; ++i) {
    FDefaultKeys.push_back(ReadWord(table->Data + 4 * i));
    FDefaultCommands.push_back(static_cast<int32_t>(ReadWord(table->Data + 4 * (rows + i))));
  }
  // An empty override buffer is one zero word, not zero bytes; the loops over the records rely on
  // that closing word.
  FOverrides.assign(4, 0);
}

// For actions that cannot go on without a host. Callers for which the host is optional test FHost
// themselves.
IHotKeyHost& THotKeyManager::Host() const {
  if (!FHost) throw std::logic_error("no hot-key host registered");
  return *FHost;
}

// ---- queries

int THotKeyManager::FindOverride(int32_t command) const {
  // A record is the command, the key count and then the keys, 4 bytes each. The closing zero word
  // ends the walk: when only 4 bytes are left, offset + 4 equals the size.
  size_t offset = 0;
  while (offset + 4 < FOverrides.size()) {
    const auto recordCommand = static_cast<int32_t>(ReadWord(&FOverrides[offset]));
    const uint32_t count = ReadWord(&FOverrides[offset + 4]);
    if (recordCommand == command) return static_cast<int>(offset);
    offset += 8 + 4 * size_t(count);
  }
  return -1;
}

std::vector<uint32_t> THotKeyManager::GetKeysOfCommand(int32_t command) const {
  const int offset = FindOverride(command);
  // A record replaces the default keys as a whole. One with a count of 0 therefore means that the
  // command has no key, which differs from having no record.
  if (offset < 0) return GetDefaultKeysOfCommand(command);
  std::vector<uint32_t> keys;
  const uint32_t count = ReadWord(&FOverrides[offset + 4]);
  for (uint32_t i = 0; i < count; ++i) keys.push_back(ReadWord(&FOverrides[offset + 8 + 4 * i]));
  return keys;
}

std::vector<uint32_t> THotKeyManager::GetDefaultKeysOfCommand(int32_t command) const {
  // The binary search needs the command column of the table in ascending order. Keys come back in
  // table order, and the first of them is the one shown in menus and hints.
  const auto range = std::equal_range(FDefaultCommands.begin(), FDefaultCommands.end(), command);
  std::vector<uint32_t> keys;
  for (auto it = range.first; it != range.second; ++it) keys.push_back(FDefaultKeys[it - FDefaultCommands.begin()]);
  return keys;
}

std::vector<int32_t> THotKeyManager::CommandsWithKeys() const {
  std::vector<int32_t> commands = FDefaultCommands;
  for (size_t offset = 0; offset + 4 < FOverrides.size(); offset += 8 + 4 * size_t(ReadWord(&FOverrides[offset + 4])))
    commands.push_back(static_cast<int32_t>(ReadWord(&FOverrides[offset])));
  std::sort(commands.begin(), commands.end());
  commands.erase(std::unique(commands.begin(), commands.end()), commands.end());
  // Runs after the merge because an override may have taken away all keys of a command that has
  // defaults.
  std::erase_if(commands, [this](int32_t command) { return GetKeysOfCommand(command).empty(); });
  return commands;
}

// Overrides go first, so a key the user gave to one command wins over another command's default.
// Among the records the first match counts, which is the latest change, since SetKeysOfCommand
// inserts at the front.
int32_t THotKeyManager::CommandOfKey(uint32_t key) const {
  size_t offset = 0;
  while (offset + 4 < FOverrides.size()) {
    const uint32_t count = ReadWord(&FOverrides[offset + 4]);
    for (uint32_t i = 0; i < count; ++i)
      if (ReadWord(&FOverrides[offset + 8 + 4 * i]) == key) return static_cast<int32_t>(ReadWord(&FOverrides[offset]));
    offset += 8 + 4 * size_t(count);
  }
  for (size_t row = 0; row < FDefaultKeys.size(); ++row) {
    if (FDefaultKeys[row] != key) continue;
    const int32_t command = FDefaultCommands[row];
    const std::vector<uint32_t> current = GetKeysOfCommand(command);
    // The default row holds only while its command still has the key; if an override of that
    // command dropped it, the key is free and the answer is -1.
    return std::find(current.begin(), current.end(), key) != current.end() ? command : -1;
  }
  return -1;
}

bool THotKeyManager::IsChordPrefix(uint32_t key) const {
  if (key == 0) return false;
  // The first three rows of the default table are the chord prefixes, so their position matters as
  // well as their content. User overrides do not change which keys are prefixes.
  for (size_t i = 0; i < 3 && i < FDefaultKeys.size(); ++i)
    if (FDefaultKeys[i] == key) return true;
  return false;
}

std::vector<uint32_t> THotKeyManager::ChordPrefixes() const {
  return {FDefaultKeys.begin(), FDefaultKeys.begin() + std::min<size_t>(3, FDefaultKeys.size())};
}

AnsiString THotKeyManager::HotKeyToText(uint32_t key) { return HotKeyCodeToText(key); }

AnsiString THotKeyManager::FirstKeyText(int32_t command) const {
  const std::vector<uint32_t> keys = GetKeysOfCommand(command);
  return keys.empty() ? AnsiString() : HotKeyToText(keys.front());
}

AnsiString THotKeyManager::GetHotKeyText(int32_t command, const AnsiString& caption) const {
  const AnsiString key = FirstKeyText(command);
  return key.empty() ? caption : caption + "\t" + key;
}

// ---- binding changes

void THotKeyManager::DeleteOverride(int32_t command) {
  const int offset = FindOverride(command);
  if (offset < 0) return;
  const uint32_t count = ReadWord(&FOverrides[offset + 4]);
  FOverrides.erase(FOverrides.begin() + offset, FOverrides.begin() + offset + 8 + 4 * count);
}

void THotKeyManager::SetKeysOfCommand(int32_t command, const std::vector<uint32_t>& keys) {
  // Removing the old record first keeps one record per command; DeleteOverride and FindOverride
  // deal with the first one they meet.
  DeleteOverride(command);
  std::vector<uint8_t> record;
  AppendWord(record, static_cast<uint32_t>(command));
  AppendWord(record, static_cast<uint32_t>(keys.size()));
  for (uint32_t key : keys) AppendWord(record, key);
  // A command with one key makes a 12-byte record. Inserting at the front keeps the zero word last
  // and puts the newest binding first for CommandOfKey.
  FOverrides.insert(FOverrides.begin(), record.begin(), record.end());
}

void THotKeyManager::AddKey(int32_t command, uint32_t key) {
  std::vector<uint32_t> keys = GetKeysOfCommand(command);
  // The current keys, defaults included, are copied into the override, so adding a key does not
  // lose them. The new key goes last and leaves the displayed first key as it was.
  keys.push_back(key);
  SetKeysOfCommand(command, keys);
}

void THotKeyManager::RemoveKey(int32_t command, uint32_t key) {
  std::vector<uint32_t> keys = GetKeysOfCommand(command);
  const auto it = std::find(keys.begin(), keys.end(), key);
  if (it != keys.end()) keys.erase(it);
  // Written even when the key was not found, which freezes the command's present keys as an
  // override.
  SetKeysOfCommand(command, keys);
}

void THotKeyManager::RestoreAllKeys() { FOverrides.assign(4, 0); }

// ---- parameterised targets and symbols

uint32_t THotKeyManager::FindParamKey(int32_t kind, const AnsiString& fontName, int32_t value, int* lineIndex) const {
  if (lineIndex) *lineIndex = -1;
  if (kind < 0 || kind > 3) return 0;
  const std::vector<AnsiString>& lines = FParamLists[kind];
  // Searched from the end, so the line added last wins when a value has several. Short lines are
  // skipped but still counted, which keeps lineIndex valid for the stored list.
  for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
    const std::vector<AnsiString> fields = SplitTabFields(lines[i]);
    if (fields.size() < 2) continue;
    const bool same = kind == 0 ? fields[0] == fontName : ParseValue(fields[0]) == value;
    if (same) {
      if (lineIndex) *lineIndex = i;
      return KeyField(fields[1]);
    }
  }
  return 0;
}

THotKeyManager::TParamTarget THotKeyManager::FindParamOfKey(uint32_t key) const {
  TParamTarget target;
  // Key 0 means no key, so lines that carry it must not match.
  if (key == 0) return target;
  for (int kind = 0; kind < 4; ++kind) {
    const std::vector<AnsiString>& lines = FParamLists[kind];
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i) {
      const std::vector<AnsiString> fields = SplitTabFields(lines[i]);
      if (fields.size() < 2 || KeyField(fields[1]) != key) continue;
      target.Kind = kind;
      target.LineIndex = i;
      if (kind == 0) target.FontName = fields[0];
      else target.Value = ParseValue(fields[0]);
      return target;
    }
  }
  return target;
}

void THotKeyManager::AddParamKey(int32_t kind, const AnsiString& value, uint32_t key) {
  if (kind < 0 || kind > 3) return;
  // Older lines for the same value or key stay; the backward searches find the new one first. Size
  // value 24 with Ctrl+B (0x4204) is stored as "24", a tab and "16900".
  FParamLists[kind].push_back(value + "\t" + std::to_string(key));
}

bool THotKeyManager::SymbolLineValid(const AnsiString& line) const {
  const std::vector<AnsiString> fields = SplitTabFields(line);
  if (fields.size() != 3 || fields[0].empty()) return false;
  const int64_t code = ParseInteger(fields[1], -1);
  // The code must lie in 32 to 65535, which leaves out control characters. Text that is no number
  // gives -1 and fails both tests.
  return code >= 32 && code <= 65535 && ParseInteger(fields[2], -1) >= 0;
}

uint32_t THotKeyManager::FindSymbolHotKey(int32_t code, const AnsiString& fontName, int* lineIndex) const {
  if (lineIndex) *lineIndex = -1;
  for (int i = static_cast<int>(FSymbolLines.size()) - 1; i >= 0; --i) {
    if (!SymbolLineValid(FSymbolLines[i])) continue;
    const std::vector<AnsiString> fields = SplitTabFields(FSymbolLines[i]);
    if (fields[0] == fontName && ParseValue(fields[1]) == code) {
      if (lineIndex) *lineIndex = i;
      return KeyField(fields[2]);
    }
  }
  return 0;
}

void THotKeyManager::SetSymbolHotKey(int32_t code, const AnsiString& fontName, uint32_t key) {
  int line = -1;
  FindSymbolHotKey(code, fontName, &line);
  const AnsiString text = fontName + "\t" + std::to_string(code) + "\t" + std::to_string(key);
  // Key 0 with no existing line changes nothing. Otherwise the line is replaced in place, so its
  // rank among lines sharing a key stays the same.
  if (key == 0) {
    if (line >= 0) FSymbolLines.erase(FSymbolLines.begin() + line);
  } else if (line >= 0) {
    FSymbolLines[line] = text;
  } else {
    FSymbolLines.push_back(text);
  }
}

// The outputs are written only on a match; on -1 they keep what the caller put there.
int THotKeyManager::FindSymbolOfKey(uint32_t key, int32_t* code, AnsiString* fontName) const {
  if (key == 0) return -1;
  for (int i = static_cast<int>(FSymbolLines.size()) - 1; i >= 0; --i) {
    if (!SymbolLineValid(FSymbolLines[i])) continue;
    const std::vector<AnsiString> fields = SplitTabFields(FSymbolLines[i]);
    if (KeyField(fields[2]) != key) continue;
    if (code) *code = ParseValue(fields[1]);
    if (fontName) *fontName = fields[0];
    return i;
  }
  return -1;
}

std::vector<uint32_t> THotKeyManager::GetFreeKeys(bool withChords) const {
  struct TCandidateSet {
    uint32_t Prefix;  // bytes 0-1 of a two-stroke key, 0 for one stroke
    uint8_t Shift;
  };
  std::vector<TCandidateSet> sets;
  // Modifier sets in the order the dialog gets them: none, Ctrl, Shift, Ctrl+Shift, Ctrl+Alt,
  // Shift+Alt and all three. Alt alone is not offered.
  for (uint8_t shift : {0, 4, 1, 5, 6, 3, 7}) sets.push_back({0, shift});
  if (withChords)
    for (uint32_t prefix : {0x4B04u, 0x4B05u, 0x4B03u}) sets.push_back({prefix, 0});

  std::vector<uint32_t> free;
  const auto consider = [&](const TCandidateSet& set, uint8_t virtualKey) {
    // Ctrl and B give 0x4204; the prefix 0x4B04 (Ctrl+K) and Y give 0x594B04.
    const uint32_t key = set.Prefix ? set.Prefix | (uint32_t(virtualKey) << 16) : set.Shift | (uint32_t(virtualKey) << 8);
    if (CommandOfKey(key) != -1 || FindParamOfKey(key).Kind != -1 || FindSymbolOfKey(key) != -1) return;
    if (FHost && FHost->FormatPaletteUsesKey(key)) return;
    free.push_back(key);
  };
  for (const TCandidateSet& set : sets) {
    const bool chord = set.Prefix != 0;
    // Letters that would simply be typed, plain or with Shift, are left out, and so are those with
    // Ctrl+Alt, the combination that AltGr produces. After a prefix any letter can serve.
    const bool letters = chord || !(set.Shift == 0 || set.Shift == 1 || set.Shift == 2 || set.Shift == 6);
    const bool digits = chord || (set.Shift & 4);
    if (letters)
      for (uint8_t key = 'A'; key <= 'Z'; ++key) consider(set, key);
    if (digits)
      for (uint8_t key = '0'; key <= '9'; ++key) consider(set, key);
    // Virtual keys 112 to 123 are F1 to F12, offered with every modifier set.
    for (uint8_t key = 112; key <= 123; ++key) consider(set, key);
  }
  return free;
}

// ---- key strokes

int THotKeyManager::ExecuteKey(uint32_t key) {
  // Marks the manager as running a binding until ExecuteKey is left, also when a command throws.
  struct TRunning {
    uint8_t& Flags;
    explicit TRunning(uint8_t& flags) : Flags(flags) { Flags |= kRunningBinding; }
    ~TRunning() { Flags &= ~kRunningBinding; }
  } running(FFlags);

  TCommandManager& commands = CommandManager();
  // Commands come before everything else and need no document. The order after them is document
  // styles, symbols, the parameterised lists and the format palette; the first that knows the key
  // ends the search.
  if (const int32_t command = CommandOfKey(key); command != -1) {
    FFlags |= kRanBinding;
    // A key bound to command 0 is consumed but runs nothing.
    if (command != 0) commands.Executor().ExecuteCommand(command);
    return 1;
  }
  TDoc* doc = commands.StateSource().ActiveDoc();
  // What follows acts on the active document, so without one that takes input the key goes back to
  // the caller.
  if (!doc || !Host().IsDocWindowLive(*doc)) return 0;

  if (const int32_t style = Host().StyleIndexOfKey(*doc, key); style >= 0) {
    FFlags |= kRanBinding;
    Host().ApplyStyle(*doc, style);
    return 1;
  }
  // Walking down lets a malformed line be erased on the way without shifting the lines still to be
  // visited.
  for (int i = static_cast<int>(FSymbolLines.size()) - 1; i >= 0; --i) {
    if (!SymbolLineValid(FSymbolLines[i])) {
      FSymbolLines.erase(FSymbolLines.begin() + i);
      continue;
    }
    const std::vector<AnsiString> fields = SplitTabFields(FSymbolLines[i]);
    if (KeyField(fields[2]) != key) continue;
    FFlags |= kRanBinding;
    Host().InsertSymbol(*doc, ParseValue(fields[1]), fields[0]);
    return 1;
  }
  if (const TParamTarget target = FindParamOfKey(key); target.Kind != -1) {
    FFlags |= kRanBinding;
    ICommandExecutor& executor = commands.Executor();
    switch (target.Kind) {
      case 0: executor.ExecuteCommandWithText(212100, target.FontName); break;
      case 1: executor.ExecuteCommandWithNumber(212200, target.Value); break;
      default: {
        const bool highlight = target.Kind == 3;
        (highlight ? Options().Internal.HiliteCol : Options().Internal.FontCol) = target.Value;
        // Option and tool colour are set before any command runs, so the command finds the new
        // colour in place.
        Host().SetToolColor(highlight, target.Value);
        const int32_t mode = highlight ? 4 : 5;
        // The first press switches to the mouse mode, with command 704 for highlight or 705 for
        // font colour. Pressed again in that mode, the key runs the colour command if there is a
        // selection.
        if (commands.StateSource().MouseMode() != mode) executor.ExecuteCommand(700 + mode);
        else if (commands.StateSource().HasSelection(*doc)) executor.ExecuteCommand(highlight ? 12500 : 12520);
        break;
      }
    }
    return 1;
  }
  if (Host().ApplyFormatPaletteKey(key)) {
    FFlags |= kRanBinding;
    return 1;
  }
  return (key >> 16) & 0xFF ? 1 : 0;  // an unbound chord is swallowed
}

int THotKeyManager::LookupKey(uint8_t shift, uint8_t virtualKey) {
  // A modifier by itself is no stroke. If it were, pressing Shift after Ctrl+K would use up the
  // waiting prefix.
  if (virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkMenu) return 0;
  if (FHost && FHost->IsAltGrDown()) return 0;
  // With Num Lock off the keypad's 5 arrives as the Clear key; it is looked up as keypad 5 except
  // under Alt alone.
  if (virtualKey == kVkClear && shift != 2) virtualKey = kVkNumPad5;
  // The second stroke adds only its virtual key: Ctrl+K, Y and Ctrl+K, Ctrl+Y both become
  // 0x594B04.
  if (IsChordPrefix(FPendingKey)) FPendingKey |= uint32_t(virtualKey) << 16;
  else FPendingKey = shift | (uint32_t(virtualKey) << 8);
  const int result = ExecuteKey(FPendingKey);
  // A prefix stays pending for the next stroke. Any other key, a finished chord included, is
  // forgotten whether or not it was bound.
  if (!IsChordPrefix(FPendingKey)) FPendingKey = 0;
  return result;
}

int THotKeyManager::KeyDown(uint8_t shift, uint8_t virtualKey) {
  if (FHost) FHost->ToolbarKeyDown(virtualKey, shift);
  TCommandManager& commands = CommandManager();
  // Escape leaves full screen before any lookup, so a binding on Escape has no effect there.
  if (virtualKey == kVkEscape && commands.StateSource().FullScreen()) {
    commands.Executor().ExecuteCommand(7000);
    return 1;
  }
  return LookupKey(shift, virtualKey);
}

int THotKeyManager::KeyUp(uint8_t shift, uint8_t virtualKey) {
  if (FHost) FHost->ToolbarKeyUp(virtualKey, shift);
  return 0;
}

int THotKeyManager::SysKeyDown(uint8_t shift, uint8_t virtualKey, bool numLockOn) {
  // The toolbars' double-Ctrl watch sees every key: a key pressed with Alt (also under Ctrl, as
  // AltGr characters are typed) is another key between two Ctrl presses.
  if (FHost) FHost->ToolbarKeyDown(virtualKey, shift);
  // Cleared for each new stroke, so that SysChar learns about this key and not an earlier one.
  FFlags &= ~kRanBinding;
  const bool altDown = shift & 2;
  // The keys the keypad sends with Num Lock off: Clear, Insert, and 33 to 40 for paging, Home, End
  // and the arrows.
  const bool keypadNavigation = virtualKey == kVkClear || virtualKey == 45 || (virtualKey >= 33 && virtualKey <= 40);
  FAltKeypadKey = altDown && ((!numLockOn && keypadNavigation) || (numLockOn && IsKeypadDigit(virtualKey)));

  const bool codeKeys = altDown && numLockOn;
  // Alt with a keypad digit starts a decimal code and Alt+X a hexadecimal one, but only with Num
  // Lock on and a document to receive it. Otherwise the key is looked up like any other.
  if (!FCollectingAltCode && codeKeys && (IsKeypadDigit(virtualKey) || virtualKey == 'X') &&
      CommandManager().StateSource().ActiveDoc()) {
    FCollectingAltCode = true;
    if (virtualKey == 'X') {
      FAltCode = "X";
      // X and the hex letters also produce a character message; the flag stops SysChar from
      // looking that up as a hot key.
      FFlags |= kRanBinding;
    } else {
      FAltCode = AnsiString(1, static_cast<char>('0' + virtualKey - kVkNumPad0));
    }
    return 1;
  }
  if (FCollectingAltCode && codeKeys) {
    if (IsKeypadDigit(virtualKey)) {
      // Keypad 2 is virtual key 98, and '0' + 98 - 96 gives '2'. Alt with 2, 3, 3 thus collects
      // "233".
      FAltCode += static_cast<char>('0' + virtualKey - kVkNumPad0);
      return 1;
    }
    if (!FAltCode.empty() && FAltCode[0] == 'X' && virtualKey >= 'A' && virtualKey <= 'F') {
      FAltCode += static_cast<char>(virtualKey);
      FFlags |= kRanBinding;
      return 1;
    }
  }
  // Any other key, a modifier too, abandons the code; its text is left behind and overwritten when
  // the next one starts.
  FCollectingAltCode = false;
  if (virtualKey == kVkShift || virtualKey == kVkControl || virtualKey == kVkMenu) return 0;
  return LookupKey(shift, virtualKey);
}

int THotKeyManager::SysKeyUp(uint8_t virtualKey) {
  if (!FCollectingAltCode) return 0;
  // Releasing Alt completes the code. Releases of the digits before it are consumed while
  // collecting goes on.
  if (virtualKey == kVkMenu) {
    FCollectingAltCode = false;
    if (TDoc* doc = CommandManager().StateSource().ActiveDoc()) Host().InsertCharByCode(*doc, FAltCode);
    FAltCode.clear();
  }
  return 1;
}

int THotKeyManager::SysChar(uint8_t shift, uint8_t virtualKey) {
  // The key-down has already run its binding; a second lookup would run it twice.
  if (FFlags & kRanBinding) return 0;
  return LookupKey(shift, virtualKey);
}

// ---- program-wide keys

void THotKeyManager::RegisterGlobalHotKeys(const std::vector<int32_t>& commands) {
  // Earlier registrations go first, so the call can be repeated. It must be after a binding
  // change, since the keys are read here once.
  UnregisterGlobalHotKeys();
  for (int32_t command : commands) {
    const std::vector<uint32_t> keys = GetKeysOfCommand(command);
    if (keys.empty()) continue;
    Host().RegisterGlobalKey(command, keys.front());
    FRegisteredIds.push_back(command);
  }
}

void THotKeyManager::UnregisterGlobalHotKeys() {
  for (int32_t id : FRegisteredIds) Host().UnregisterGlobalKey(id);
  FRegisteredIds.clear();
}

void THotKeyManager::RegisterEscHotKey() {
  if (FEscRegistered) return;
  // Escape uses the fixed id 50 and its own flag, so UnregisterGlobalHotKeys leaves it alone. Ids
  // are otherwise command numbers, so 50 must not be among the registered commands.
  Host().RegisterGlobalKey(50, uint32_t(kVkEscape) << 8);
  FEscRegistered = true;
}

void THotKeyManager::UnregisterEscHotKey() {
  if (!FEscRegistered) return;
  Host().UnregisterGlobalKey(50);
  FEscRegistered = false;
}

// ---- stored form

void THotKeyManager::SetOverrideBuffer(const std::vector<uint8_t>& bytes) {
  size_t offset = 0;
  while (offset + 4 < bytes.size()) {
    if (offset + 8 > bytes.size()) break;
    const auto count = static_cast<int32_t>(ReadWord(&bytes[offset + 4]));
    // The sum is 64 bits wide because a large count times 4 would overflow 32 bits and could
    // appear to fit.
    if (count < 0 || offset + 8 + 4 * uint64_t(count) > bytes.size()) break;
    offset += 8 + 4 * size_t(count);
  }
  // Only whole records are kept and the zero word is added anew. A record with one key plus its
  // zero word, 16 bytes, keeps 12 and ends at 16 again; empty input gives just the zero word.
  FOverrides.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  AppendWord(FOverrides, 0);
}

void THotKeyManager::LoadFromSettings(TSettingsStorage& storage) {
  // Replaces the bindings in memory entirely. Missing settings read as empty lines; registered
  // program-wide keys are not renewed here.
  SetOverrideBuffer(storage.ReadBinary("HotKeyOverridesEx"));
  for (int kind = 0; kind < 4; ++kind)
    FParamLists[kind] = StoredLines(storage.ReadLongString("ComplexCmdHotKeys" + std::to_string(kind), AnsiString()));
  FSymbolLines = StoredLines(storage.ReadLongString("SymbolHotKeys", AnsiString()));
}

void THotKeyManager::SaveToSettings(TSettingsStorage& storage) const {
  storage.WriteBinary("HotKeyOverridesEx", FOverrides.data(), static_cast<int32_t>(FOverrides.size()));
  for (int kind = 0; kind < 4; ++kind)
    storage.WriteLongString("ComplexCmdHotKeys" + std::to_string(kind), JoinLines(FParamLists[kind]));
  storage.WriteLongString("SymbolHotKeys", JoinLines(FSymbolLines));
}

THotKeyManager& HotKeyManager() {
  // Built on first use, when the resources must be available. If the constructor throws, the next
  // call tries again.
  static THotKeyManager manager;
  return manager;
}

namespace {

// The user-interface kit's view of the manager.
class TManagerHotKeyServices : public THotKeyServices {
public:
  AnsiString HotKeyToText(uint32_t key) override { return THotKeyManager::HotKeyToText(key); }
  bool IsSpecialTable(uint32_t key) override { return HotKeyManager().IsChordPrefix(key); }
  int CNKeyDown(uint8_t shift, uint8_t virtualKey) override { return HotKeyManager().KeyDown(shift, virtualKey); }
  int CNKeyUp(uint8_t shift, uint8_t virtualKey) override { return HotKeyManager().KeyUp(shift, virtualKey); }
  int WMSysKeyDown(uint8_t shift, uint8_t virtualKey, bool numLockOn) override {
    return HotKeyManager().SysKeyDown(shift, virtualKey, numLockOn);
  }
  int WMSysChar(uint8_t shift, uint8_t virtualKey) override { return HotKeyManager().SysChar(shift, virtualKey); }
};

}  // namespace

void RegisterHotKeyTexts() {
  // Static because the kit is handed its address and may call it long after this function returns.
  static TManagerHotKeyServices services;
  SetHotKeyServices(&services);
  // The text is looked up at each call, so it follows later binding changes.
  CommandManager().SetHotKeyTextOfCommand([](int32_t command) { return HotKeyManager().FirstKeyText(command); });
  RegisterHotKeyText([](uint32_t key) { return THotKeyManager::HotKeyToText(key); });
}
