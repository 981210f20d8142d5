/*
 * Finds the holder of a hot key outside the style sheets and takes the key away from it. OwnerOf
 * and Release search commands, parameterised commands, palette items and symbols in the same order
 * and stop at the first match, so the holder named is the one released. Keep the two orders alike;
 * a key with two holders needs a second Release.
 */
#include "shell/ui/hosts/StyleHotKeyOwners.h"

#include <algorithm>

#include "document/StyleList.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/toolbars/FormatPalette.h"

namespace {

constexpr uint8_t kStyleKeyAlt = 2, kStyleKeyCtrl = 4;
constexpr uint8_t kStyleKeyF1 = 0x70, kStyleKeyF24 = 0x87;

}  // namespace

// The low byte holds the shift state and the next byte the virtual key. Thus 0x4100, a plain A, is
// reserved, 0x4104 with Ctrl is not, and 0x7000, a plain F1, is let through by its range.
bool TShellStyleHotKeyOwners::IsReserved(uint32_t key) {
  const uint8_t shift = key & 0xFF;
  const uint8_t virtualKey = (key >> 8) & 0xFF;
  if (virtualKey >= kStyleKeyF1 && virtualKey <= kStyleKeyF24) return false;
  return (shift & (kStyleKeyAlt | kStyleKeyCtrl)) == 0;
}

AnsiString TShellStyleHotKeyOwners::OwnerOf(uint32_t key) {
  if (const int32_t command = FKeys.CommandOfKey(key); command > 0)
    return CommandManager().GetCommandHint(command, false, false, false);
  const THotKeyManager::TParamTarget param = FKeys.FindParamOfKey(key);
  if (param.Kind >= 0) return CommandManager().GetParamCommandCaption(param.Kind, param.FontName, param.Value);
  if (const int32_t item = FormatPalette().IndexOfHotKey(key); item > 0)
    return "Format Palette item (" + FormatPalette().Name(item) + ")";
  int32_t code = 0;
  AnsiString font;
  if (FKeys.FindSymbolOfKey(key, &code, &font) >= 0) return "'" + font + "' symbol #" + std::to_string(code);
  return {};
}

void TShellStyleHotKeyOwners::Release(uint32_t key) {
  if (const int32_t command = FKeys.CommandOfKey(key); command > 0) {
    FKeys.RemoveKey(command, key);
    // Only a command's loss is announced; the other branches just change their own lists.
    FKeysChanged();
    return;
  }
  const THotKeyManager::TParamTarget param = FKeys.FindParamOfKey(key);
  if (param.Kind >= 0) {
    std::vector<AnsiString>& lines = FKeys.ParamLines(param.Kind);
    if (param.LineIndex >= 0 && param.LineIndex < static_cast<int>(lines.size())) lines.erase(lines.begin() + param.LineIndex);
    return;
  }
  if (const int32_t item = FormatPalette().IndexOfHotKey(key); item > 0) {
    FormatPalette().Format(item).HotKey = 0;
    FormatPalette().Customised = true;
    return;
  }
  const int line = FKeys.FindSymbolOfKey(key);
  std::vector<AnsiString>& symbols = FKeys.SymbolLines();
  if (line >= 0 && line < static_cast<int>(symbols.size())) symbols.erase(symbols.begin() + line);
}
