#pragma once
// The keyboard system as a test sets it: layout 1 is "de" and types capitals through the keys
// that type small letters in the others ("us"); only letters have keys. How many layouts there
// are and which one is active are the test's; the layout activated last is recorded.
#include "platform/KeyboardLayouts.h"

namespace testsupport {

class TScriptedKeyboard final : public TKeyboardSystem {
public:
  int Count = 2;
  int Active = 1;
  int Activated = -1;

  int LayoutCount() override { return Count; }
  TXkbLayoutName LayoutName(int layout) override { return {layout == 1 ? "de" : "us", ""}; }
  int ActiveLayout() override { return Active; }
  bool KeyForChar(int layout, char32_t ch, TKeyboardLayoutKey& key) override {
    const char32_t lower = layout == 1 && ch >= 'A' && ch <= 'Z' ? ch + 32 : ch;
    key = {static_cast<uint8_t>(lower), false};
    return lower >= 'a' && lower <= 'z';
  }
  char32_t CharForKey(int layout, TKeyboardLayoutKey key) override { return layout == 1 ? key.KeyCode - 32 : key.KeyCode; }
  bool ActivateLayout(int layout) override {
    Activated = layout;
    return true;
  }
};

}  // namespace testsupport
