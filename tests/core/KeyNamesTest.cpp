#include "core/KeyNames.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/KeyboardLayouts.h"
#include "platform/KeyboardLayouts.h"

namespace {

TEST(KeyNames, KeyCodeToText) {
  const struct {
    uint16_t shortcut;
    const char* text;
  } cases[] = {
      {0x74 | kShortcutCtrl | kShortcutShift, "Ctrl+Shift+F5"},
      {0x67 | kShortcutAlt, "Alt+7 (NumPad)"},
      {0x6A, "* (NumPad)"},
      {12, "5 (NumPad)"},
      {0x74 | kShortcutCtrl | kShortcutShift | kShortcutAlt, "Ctrl+Shift+Alt+F5"},
      {8 | kShortcutAlt, "Alt+BkSp"},
      {0xBD | kShortcutCtrl, "Ctrl+-"},
      {0xBB | kShortcutCtrl | kShortcutShift, "Ctrl+Shift+="},
      {'K' | kShortcutCtrl, "Ctrl+K"},
      {0x2E, "Del"},
      {0x6C, ""},  // the keypad separator has no character
      {0x70 | kShortcutShift, "Shift+F1"},
      {0x87 | kShortcutCtrl | kShortcutAlt, "Ctrl+Alt+F24"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyCodeToText(c.shortcut), c.text) << std::hex << c.shortcut;
}

TEST(KeyNames, MakeShortCut) {
  EXPECT_EQ(MakeShortCut('C', 4), 'C' | kShortcutCtrl);
  EXPECT_EQ(MakeShortCut('C', 1 | 2), 'C' | kShortcutShift | kShortcutAlt);
  EXPECT_EQ(MakeShortCut(256, 0), 0);
}

// The punctuation keys are named by the active keyboard layout: the key a US keyboard has "[" on
// shows what a German keyboard has there; a layout whose character menus cannot show (Russian)
// and a run without a keyboard-layout manager keep the US character. The keypad's point stays.
TEST(KeyNames, PunctuationKeysTakeTheActiveLayoutsNames) {
  struct TLayoutCase {
    const char* layout;  // nullptr: no keyboard-layout manager
    uint16_t shortcut;
    const char* text;
  };
  const TLayoutCase cases[] = {
      {nullptr, 0xDB | kShortcutCtrl, "Ctrl+["},
      {"us", 0xDB | kShortcutCtrl, "Ctrl+["},
      {"de", 0xDB | kShortcutCtrl, "Ctrl+\xDC"},
      {"de", 0xBD | kShortcutCtrl | kShortcutShift, "Ctrl+Shift+\xDF"},
      {"de", 0xBC | kShortcutCtrl, "Ctrl+,"},
      {"de", 0x6E, ". (NumPad)"},
      {"de", 'Z' | kShortcutCtrl, "Ctrl+Z"},
      {"fr", 0xBA | kShortcutCtrl, "Ctrl+M"},
      {"ru", 0xDB | kShortcutCtrl, "Ctrl+["},
  };
  TKeyboardLayouts* const kept = KeyboardLayouts;
  for (const TLayoutCase& c : cases) {
    std::unique_ptr<TKeyboardSystem> system;
    std::unique_ptr<TKeyboardLayouts> layouts;
    if (c.layout) {
      system = CreateXkbKeyboardSystem({{c.layout, ""}});
      ASSERT_TRUE(system && system->LayoutCount() == 1) << c.layout;
      layouts = std::make_unique<TKeyboardLayouts>(system.get());
    }
    KeyboardLayouts = layouts.get();
    EXPECT_EQ(KeyCodeToText(c.shortcut), c.text) << (c.layout ? c.layout : "none") << " " << c.shortcut;
  }
  KeyboardLayouts = kept;
}

}  // namespace
