#include "core/KeyNames.h"

#include "core/KeyboardLayouts.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// The character the US layout gives the punctuation keys (virtual keys 0xBA-0xC0, 0xDB-0xDE).
char UsLayoutCharacter(uint8_t key) {
  switch (key) {
    case 0xBA: return ';';
    case 0xBB: return '=';
    case 0xBC: return ',';
    case 0xBD: return '-';
    case 0xBE: return '.';
    case 0xBF: return '/';
    case 0xC0: return '`';
    case 0xDB: return '[';
    case 0xDC: return '\\';
    case 0xDD: return ']';
    case 0xDE: return '\'';
    case 0xE2: return '\\';
    case 0x6E: return '.';  // keypad decimal point
    default: return 0;
  }
}

}  // namespace

uint8_t UsLayoutKeyCode(char usCharacter) {
  // XKB key codes (the kernel's key number + 8) of the keys the US layout gives these unshifted.
  switch (usCharacter) {
    case '-': return 20;
    case '=': return 21;
    case '[': return 34;
    case ']': return 35;
    case ';': return 47;
    case '\'': return 48;
    case '`': return 49;
    case '\\': return 51;
    case ',': return 59;
    case '.': return 60;
    case '/': return 61;
    default: return 0;
  }
}

namespace {

// The key codes of the punctuation keys stand for key positions, those of the US layout. The
// name is what the active keyboard layout puts on that position, as its keycap shows it (upper
// case); empty without a keyboard-layout manager, with the US layout alone (its names are the
// US characters: nothing is compiled to learn them), or when the layout gives no character there
// that menus can show.
AnsiString LayoutKeyName(char usCharacter) {
  if (!KeyboardLayouts || KeyboardLayouts->OnlyTheUsLayout()) return {};
  const uint8_t position = UsLayoutKeyCode(usCharacter);
  if (position == 0) return {};
  const char32_t ch = KeyboardLayouts->ActiveCharOfKey(position);
  if (ch <= 0x20 || ch > 0xFFFF) return {};
  std::u16string text(1, static_cast<char16_t>(ch));
  const std::u16string upper = LocaleUpperCase(kLocaleUserDefault, text);
  if (upper.size() == 1) text = upper;
  bool unshowable = false;
  AnsiString name = WideToCodePage(1252, text, '?', &unshowable);
  return unshowable ? AnsiString() : name;
}

AnsiString KeyName(uint8_t key) {
  switch (key) {
    case 8: return "BkSp";
    case 9: return "Tab";
    case 12: return "5 (NumPad)";
    case 13: return "Enter";
    case 19: return "Pause";
    case 27: return "Esc";
    case 32: return "Space";
    case 33: return "PgUp";
    case 34: return "PgDn";
    case 35: return "End";
    case 36: return "Home";
    case 37: return "Left";
    case 38: return "Up";
    case 39: return "Right";
    case 40: return "Down";
    case 45: return "Ins";
    case 46: return "Del";
    case 106: return "*";
    case 107: return "+";
    case 109: return "-";
    case 111: return "/";
    default: break;
  }
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return AnsiString(1, static_cast<char>(key));
  if (key >= 96 && key <= 105) return AnsiString(1, static_cast<char>('0' + key - 96));
  if (key >= 112 && key <= 135) {
    AnsiString name(1, 'F');
    name += std::to_string(key - 111);
    return name;
  }
  const char character = UsLayoutCharacter(key);
  if (!character) return {};
  // The keypad's point is no position of the main block.
  const AnsiString shown = key == 0x6E ? AnsiString() : LayoutKeyName(character);
  return shown.empty() ? AnsiString(1, character) : shown;
}

}  // namespace

uint16_t MakeShortCut(uint32_t key, uint8_t shift) {
  if (key > 255) return 0;
  uint16_t value = static_cast<uint16_t>(key);
  if (shift & 1) value |= kShortcutShift;
  if (shift & 4) value |= kShortcutCtrl;
  if (shift & 2) value |= kShortcutAlt;
  return value;
}

AnsiString KeyCodeToText(uint16_t shortcut) {
  const auto key = static_cast<uint8_t>(shortcut & 0xFF);
  const AnsiString name = KeyName(key);
  // Built front to back: the shift prefixes, the key's name, the keypad's mark.
  AnsiString text;
  if (shortcut & kShortcutCtrl) text += "Ctrl+";
  if (shortcut & kShortcutShift) text += "Shift+";
  if (shortcut & kShortcutAlt) text += "Alt+";
  text += name;
  if (!name.empty() && key >= 0x60 && key <= 0x6F) text += " (NumPad)";
  return text;
}
