#include "core/KeyNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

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


// The US key positions the names start from are those the US layout itself gives.
TEST(KeyNames, UsKeyPositionsAreTheUsLayouts) {
  std::unique_ptr<TKeyboardSystem> us = CreateXkbKeyboardSystem({{"us", ""}});
  ASSERT_TRUE(us && us->LayoutCount() == 1);
  for (const char c : std::string("-=[];'`\\,./")) {
    TKeyboardLayoutKey key;
    ASSERT_TRUE(us->KeyForChar(0, static_cast<unsigned char>(c), key)) << c;
    EXPECT_FALSE(key.Shift) << c;
    EXPECT_EQ(UsLayoutKeyCode(c), key.KeyCode) << c;
  }
  EXPECT_EQ(UsLayoutKeyCode('a'), 0);
}

// The system's layouts read from the session's variable: the US layout alone needs nothing
// compiled to name its keys; another layout, or US among others, is asked.
TEST(KeyNames, OnlyTheUsLayoutIsKnownWithoutCompilingIt) {
  const char* kept = std::getenv("XKB_DEFAULT_LAYOUT");
  const std::string keptValue = kept ? kept : "";
  struct TCase {
    const char* Layouts;
    bool OnlyUs;
  };
  for (const TCase& c : {TCase{"us", true}, TCase{"de", false}, TCase{"us,ru", false}}) {
    setenv("XKB_DEFAULT_LAYOUT", c.Layouts, 1);
    TKeyboardLayouts layouts;
    EXPECT_EQ(layouts.OnlyTheUsLayout(), c.OnlyUs) << c.Layouts;
  }
  std::unique_ptr<TKeyboardSystem> given = CreateXkbKeyboardSystem({{"us", ""}});
  TKeyboardLayouts asked(given.get());
  EXPECT_FALSE(asked.OnlyTheUsLayout()) << "a system given is always asked";
  if (kept)
    setenv("XKB_DEFAULT_LAYOUT", keptValue.c_str(), 1);
  else
    unsetenv("XKB_DEFAULT_LAYOUT");
}

}  // namespace
