#pragma once
// The hot-key manager's surroundings in one recorder: the host its bindings call, the command
// executor and the state source (a test's document is the active one). Each binding run is a
// line of the log: "style 3", "symbol 169 Symbol", "code 0233", "highlight 4", "global 1 …",
// "command 845", "command 212100 Arial".
#include <string>
#include <vector>

#include "shell/HotKeyManager.h"
#include "shell/toolbars/DoubleCtrlWatch.h"
#include "support/ScriptedStateSource.h"

namespace testsupport {

class TRecordingHotKeyHost : public IHotKeyHost, public ICommandExecutor, public TScriptedStateSource {
public:
  bool AltGr = false;
  uint32_t StyleKey = 0;  // the key bound to style 3
  std::vector<AnsiString> Log;
  TDoubleCtrlWatch CtrlWatch;
  uint32_t Tick = 0;
  int ToolbarSwitches = 0;

  // IHotKeyHost
  bool IsDocWindowLive(TDoc&) override { return true; }
  int32_t StyleIndexOfKey(TDoc&, uint32_t key) override { return StyleKey && key == StyleKey ? 3 : -1; }
  void ApplyStyle(TDoc&, int32_t index) override { Log.push_back("style " + std::to_string(index)); }
  void InsertSymbol(TDoc&, int32_t code, const AnsiString& font) override {
    Log.push_back("symbol " + std::to_string(code) + " " + font);
  }
  bool ApplyFormatPaletteKey(uint32_t) override { return false; }
  bool FormatPaletteUsesKey(uint32_t) override { return false; }
  void InsertCharByCode(TDoc&, const AnsiString& code) override { Log.push_back("code " + code); }
  void SetToolColor(bool highlight, int32_t color) override {
    Log.push_back(AnsiString(highlight ? "highlight " : "font colour ") + std::to_string(color));
  }
  // The key events the toolbars see go through a double-Ctrl watch, every release at Tick.
  void ToolbarKeyDown(uint8_t key, uint8_t shift) override { CtrlWatch.KeyDown(key, shift, true, false); }
  void ToolbarKeyUp(uint8_t key, uint8_t shift) override {
    if (CtrlWatch.KeyUp(key, shift, Tick, 500)) ++ToolbarSwitches;
  }
  void RegisterGlobalKey(int32_t id, uint32_t key) override {
    Log.push_back("global " + std::to_string(id) + " " + std::to_string(key));
  }
  void UnregisterGlobalKey(int32_t id) override { Log.push_back("unregister " + std::to_string(id)); }
  bool IsAltGrDown() override { return AltGr; }

  // ICommandExecutor
  void ExecuteCommand(int32_t command) override { Log.push_back("command " + std::to_string(command)); }
  void ExecuteCommandWithText(int32_t command, const AnsiString& text) override {
    Log.push_back("command " + std::to_string(command) + " " + text);
  }
  void ExecuteCommandWithNumber(int32_t command, int32_t value) override {
    Log.push_back("command " + std::to_string(command) + " " + std::to_string(value));
  }
  bool IsCommandEnabled(int32_t) override { return true; }

  // The log since the last call, its lines joined by the separator.
  AnsiString TakeLog(const char* separator = "; ") {
    AnsiString all;
    for (const AnsiString& line : Log) all += (all.empty() ? "" : separator) + line;
    Log.clear();
    return all;
  }
};

}  // namespace testsupport
