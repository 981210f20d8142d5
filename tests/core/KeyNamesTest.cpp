#include "core/KeyNames.h"

#include <gtest/gtest.h>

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

}  // namespace
