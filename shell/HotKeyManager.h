#pragma once
// The hot-key manager: turns key strokes into commands, styles, symbols, fonts, sizes and
// colours before any control sees them; resolves two-stroke keys (Ctrl+K, Y); collects
// characters typed as Alt + keypad codes; answers the keys of a command and the command of a
// key; keeps the user's bindings.
//
// A key code is 32 bits: byte 0 the modifiers (bit 0 Shift, bit 1 Alt, bit 2 Ctrl), byte 1 the
// virtual key of the (first) stroke, byte 2 the virtual key of the second stroke of a two-stroke
// key, byte 3 zero. Strokes come in as a virtual-key code and that shift state.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TDoc;
class TSettingsStorage;

// Virtual keys the manager treats specially.
inline constexpr uint8_t kVkShift = 16, kVkControl = 17, kVkMenu = 18, kVkClear = 12, kVkEscape = 27;
inline constexpr uint8_t kVkNumPad0 = 96, kVkNumPad5 = 101, kVkNumPad9 = 105;

// The actions a binding runs that live elsewhere: the shell registers the real ones; tests a
// recording host.
class IHotKeyHost {
public:
  virtual ~IHotKeyHost() = default;
  // The active document's window takes input.
  virtual bool IsDocWindowLive(TDoc& doc) = 0;
  // The index of the document style that carries the key, -1 when none.
  virtual int32_t StyleIndexOfKey(TDoc& doc, uint32_t key) = 0;
  virtual void ApplyStyle(TDoc& doc, int32_t styleIndex) = 0;
  virtual void InsertSymbol(TDoc& doc, int32_t code, const AnsiString& fontName) = 0;
  // The format palette's item whose style carries the key is applied; false when none does.
  virtual bool ApplyFormatPaletteKey(uint32_t key) = 0;
  virtual bool FormatPaletteUsesKey(uint32_t key) = 0;
  // The Alt + keypad text ("233", "X20AC") for the active document's window.
  virtual void InsertCharByCode(TDoc& doc, const AnsiString& code) = 0;
  // The tool colours of the font-colour and highlight mouse modes; the buttons show them.
  virtual void SetToolColor(bool highlight, int32_t color) = 0;
  // Key messages the toolbar manager watches (double Ctrl switches toolbars).
  virtual void ToolbarKeyDown(uint8_t virtualKey, uint8_t shift) = 0;
  virtual void ToolbarKeyUp(uint8_t virtualKey, uint8_t shift) = 0;
  // Program-wide keys that reach the main window whatever has the focus; id is the command.
  virtual void RegisterGlobalKey(int32_t id, uint32_t key) = 0;
  virtual void UnregisterGlobalKey(int32_t id) = 0;
  // The right Alt key (AltGr) is held: its characters are typed, never looked up.
  virtual bool IsAltGrDown() = 0;
};

class THotKeyManager {
public:
  THotKeyManager();

  void SetHost(IHotKeyHost* host) { FHost = host; }

  // ---- queries
  std::vector<uint32_t> GetKeysOfCommand(int32_t command) const;
  std::vector<uint32_t> GetDefaultKeysOfCommand(int32_t command) const;
  // -1 when no command has the key.
  int32_t CommandOfKey(uint32_t key) const;
  bool IsChordPrefix(uint32_t key) const;
  // The first strokes of the two-stroke keys.
  std::vector<uint32_t> ChordPrefixes() const;
  static AnsiString HotKeyToText(uint32_t key);
  // The caption, plus a tab and the text of the command's first key when it has one.
  AnsiString GetHotKeyText(int32_t command, const AnsiString& caption) const;
  // The text of a command's first key, "" when it has none.
  AnsiString FirstKeyText(int32_t command) const;
  // Every command that has a key now, in ascending order.
  std::vector<int32_t> CommandsWithKeys() const;

  // ---- binding changes; each leaves an override record, even one equal to the defaults
  void SetKeysOfCommand(int32_t command, const std::vector<uint32_t>& keys);
  void AddKey(int32_t command, uint32_t key);
  void RemoveKey(int32_t command, uint32_t key);
  void DeleteOverride(int32_t command);
  // Every command back to its default keys.
  void RestoreAllKeys();

  // ---- parameterised targets: list 0 fonts, 1 sizes (half-points), 2 font colours,
  // 3 highlight colours; lines "value TAB key".
  struct TParamTarget {
    int32_t Kind = -1;
    AnsiString FontName;
    int32_t Value = 0;
    int LineIndex = -1;
  };
  uint32_t FindParamKey(int32_t kind, const AnsiString& fontName, int32_t value, int* lineIndex = nullptr) const;
  TParamTarget FindParamOfKey(uint32_t key) const;
  void AddParamKey(int32_t kind, const AnsiString& value, uint32_t key);

  // ---- symbols: lines "font TAB code TAB key"
  uint32_t FindSymbolHotKey(int32_t code, const AnsiString& fontName, int* lineIndex = nullptr) const;
  // The symbol's line gets the key (replaced, else added); key 0 deletes the line.
  void SetSymbolHotKey(int32_t code, const AnsiString& fontName, uint32_t key);
  // The line index, -1 when none.
  int FindSymbolOfKey(uint32_t key, int32_t* code = nullptr, AnsiString* fontName = nullptr) const;

  // Candidate keys nothing uses, for the hot-key dialog.
  std::vector<uint32_t> GetFreeKeys(bool withChords) const;

  // ---- key strokes; each answers 1 when the key was consumed, 0 when the caller handles it
  int LookupKey(uint8_t shift, uint8_t virtualKey);
  int KeyDown(uint8_t shift, uint8_t virtualKey);
  int KeyUp(uint8_t shift, uint8_t virtualKey);
  int SysKeyDown(uint8_t shift, uint8_t virtualKey, bool numLockOn);
  int SysKeyUp(uint8_t virtualKey);
  // A character that arrived with Alt held; characters of 128 and above come as the virtual key
  // the current layout gives them.
  int SysChar(uint8_t shift, uint8_t virtualKey);
  // A binding ran for the last key: the character that follows it is not typed.
  bool BindingRanForLastKey() const { return FFlags & kRanBinding; }
  bool RunningBinding() const { return FFlags & kRunningBinding; }
  // The last Alt key-down was a keypad key: its character is not typed.
  bool AltKeypadKey() const { return FAltKeypadKey; }

  // ---- program-wide keys
  void RegisterGlobalHotKeys(const std::vector<int32_t>& commands);
  void UnregisterGlobalHotKeys();
  void RegisterEscHotKey();
  void UnregisterEscHotKey();
  bool EscHotKeyRegistered() const { return FEscRegistered; }

  // ---- stored form
  // Takes an override buffer as stored: records count only while their key count is not
  // negative and they fit; the first bad record ends the buffer, which keeps its zero word.
  void SetOverrideBuffer(const std::vector<uint8_t>& bytes);
  const std::vector<uint8_t>& OverrideBuffer() const { return FOverrides; }
  std::vector<AnsiString>& ParamLines(int kind) { return FParamLists[kind]; }
  std::vector<AnsiString>& SymbolLines() { return FSymbolLines; }
  void LoadFromSettings(TSettingsStorage& storage);
  void SaveToSettings(TSettingsStorage& storage) const;

private:
  static constexpr uint8_t kRanBinding = 1, kRunningBinding = 2;

  IHotKeyHost& Host() const;
  int ExecuteKey(uint32_t key);
  // Offset of the command's override record, -1 when none.
  int FindOverride(int32_t command) const;
  bool SymbolLineValid(const AnsiString& line) const;

  IHotKeyHost* FHost = nullptr;
  std::vector<uint32_t> FDefaultKeys;
  std::vector<int32_t> FDefaultCommands;
  std::vector<int32_t> FRegisteredIds;
  std::vector<uint8_t> FOverrides;
  std::vector<AnsiString> FParamLists[4];
  std::vector<AnsiString> FSymbolLines;
  uint32_t FPendingKey = 0;
  uint8_t FFlags = 0;
  bool FAltKeypadKey = false;
  bool FCollectingAltCode = false;
  AnsiString FAltCode;
  bool FEscRegistered = false;
};

// The process-wide manager.
THotKeyManager& HotKeyManager();

// The commands whose first key works wherever the focus is.
inline const std::vector<int32_t> kGlobalHotKeyCommands = {845};

// Gives the command manager's hints, the style descriptions and the user-interface kit (key
// texts, two-stroke prefixes, routed key strokes) this manager.
void RegisterHotKeyTexts();
