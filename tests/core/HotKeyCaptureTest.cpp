/*
 * Drives a hot-key capture with simulated strokes and checks the text it shows and the number it
 * yields. KeyDown takes the key code, the modifiers held and the character typed; KeyUp takes the
 * key and the modifiers still held. In the number, the modifiers fill the low byte, the first key
 * the second byte and the second key the third. Two-stroke keys depend on a process-wide services
 * object, so a test that replaces it must not leave its own object registered.
 */
#include "core/HotKeyCapture.h"

#include <gtest/gtest.h>

#include "core/HotKeyServices.h"
#include "support/PrefixHotKeyServices.h"

namespace {

constexpr uint8_t kShift = 1, kAlt = 2, kCtrl = 4;
constexpr uint8_t kVkShift = 16, kVkCtrl = 17, kVkF5 = 0x74;

class HotKeyCapture : public ::testing::Test {
protected:
  // The prefix test registers a local object, so its pointer has to be dropped before another test
  // can use it.
  void TearDown() override { SetHotKeyServices(nullptr); }
  THotKeyCapture Capture;
};

TEST_F(HotKeyCapture, ModifiersShowAsAPrefixUntilAKeyCompletesThem) {
  EXPECT_EQ(Capture.Text(), "(None)");
  Capture.KeyDown(kVkCtrl, kCtrl, 0);
  EXPECT_EQ(Capture.Text(), "Ctrl+");
  Capture.KeyDown(kVkShift, kCtrl | kShift, 0);
  EXPECT_EQ(Capture.Text(), "Ctrl+Shift+");
  Capture.KeyDown('K', kCtrl | kShift, 0x0B);
  EXPECT_EQ(Capture.Text(), "Ctrl+Shift+K");
  // With K as 0x4B this is 0x4B05: 4 + 1 for Ctrl and Shift, and the key one byte up.
  EXPECT_EQ(Capture.HotKey(), uint32_t(kCtrl | kShift | 'K' << 8));
  // Releasing the modifiers keeps the captured key.
  Capture.KeyUp(kVkShift, kCtrl);
  Capture.KeyUp(kVkCtrl, 0);
  EXPECT_EQ(Capture.Text(), "Ctrl+Shift+K");
}

TEST_F(HotKeyCapture, ReleasingTheModifiersBeforeAKeyShowsNoneAgain) {
  Capture.KeyDown(kVkCtrl, kCtrl, 0);
  Capture.KeyDown(kVkShift, kCtrl | kShift, 0);
  Capture.KeyUp(kVkShift, kCtrl);
  EXPECT_EQ(Capture.Text(), "Ctrl+");
  Capture.KeyUp(kVkCtrl, 0);
  EXPECT_EQ(Capture.Text(), "(None)");
  EXPECT_EQ(Capture.HotKey(), 0u);
}

TEST_F(HotKeyCapture, WhichStrokesAreHotKeys) {
  // Without modifiers, a stroke that types a printable character is left to ordinary typing, while
  // one that types nothing or a control character can be captured, Escape and Caps Lock excepted.
  const struct {
    uint8_t Key, Flags;
    char32_t Typed;
    const char* Text;
  } cases[] = {
      {'A', 0, U'a', "(None)"},             // a letter types itself
      {'A', kShift, U'A', "(None)"},        // with Shift too
      {0xBD, 0, U'-', "(None)"},            // punctuation
      {kVkF5, 0, 0, "F5"},                  // function keys type nothing
      {13, 0, 13, "Enter"},                 // a control character
      {9, 0, 9, "Tab"},
      {'A', kAlt, U'a', "Alt+A"},
      {' ', kCtrl, U' ', "Ctrl+Space"},
      {' ', kCtrl | kShift, U' ', "(None)"},  // Space with more than Ctrl types a blank
      {27, 0, 27, "(None)"},                // Escape captures nothing
      {20, 0, 0, "(None)"},                 // nor Caps Lock
      {12, 0, 0, "5 (NumPad)"},             // keypad 5 without Num Lock is keypad 5
      {12, kAlt, 0, "Alt+5 (NumPad)"},
  };
  for (const auto& c : cases) {
    THotKeyCapture capture;
    capture.KeyDown(c.Key, c.Flags, c.Typed);
    EXPECT_EQ(capture.Text(), c.Text) << int(c.Key) << " " << int(c.Flags);
  }
  THotKeyCapture alone;
  // Code 12 stays 12 under Alt, giving 0x0C02, but becomes 101 under Ctrl, giving 0x6504.
  alone.KeyDown(12, kAlt, 0);
  EXPECT_EQ(alone.HotKey(), uint32_t(kAlt | 12 << 8));
  THotKeyCapture keypad;
  keypad.KeyDown(12, kCtrl, 0);
  EXPECT_EQ(keypad.HotKey(), uint32_t(kCtrl | 101 << 8));
}

TEST_F(HotKeyCapture, APrefixKeyWaitsForItsSecondStroke) {
  testsupport::TPrefixHotKeyServices services;  // Ctrl+K starts two-stroke keys
  SetHotKeyServices(&services);
  Capture.KeyDown(kVkCtrl, kCtrl, 0);
  Capture.KeyDown('K', kCtrl, 0x0B);
  EXPECT_EQ(Capture.Text(), "Ctrl+K, ");
  EXPECT_TRUE(Capture.WaitingSecondStroke());
  Capture.KeyUp(kVkCtrl, 0);  // modifiers are ignored while waiting
  Capture.KeyDown(kVkShift, kShift, 0);
  EXPECT_EQ(Capture.Text(), "Ctrl+K, ");
  Capture.KeyDown('B', 0, U'b');
  EXPECT_EQ(Capture.Text(), "Ctrl+K, B");
  // The second key sits above the first: 0x42 for B, 0x4B for K and 4 for Ctrl make 0x424B04.
  EXPECT_EQ(Capture.HotKey(), uint32_t(kCtrl | 'K' << 8 | 'B' << 16));
  EXPECT_FALSE(Capture.WaitingSecondStroke());

  // Leaving after the first stroke drops it; a whole key stays.
  Capture.FocusLost();
  EXPECT_EQ(Capture.Text(), "Ctrl+K, B");
  // Clears the finished key so that Ctrl+K is a first stroke again, and FocusLost finds a
  // half-entered key to drop.
  Capture.SetHotKey(0);
  Capture.KeyDown('K', kCtrl, 0x0B);
  Capture.FocusLost();
  EXPECT_EQ(Capture.HotKey(), 0u);
  EXPECT_EQ(Capture.Text(), "(None)");

  // Without two-stroke keys the prefix captures nothing.
  Capture.SupportsComplexHotKeys = false;
  Capture.KeyDown('K', kCtrl, 0x0B);
  EXPECT_EQ(Capture.HotKey(), 0u);
  EXPECT_EQ(Capture.Text(), "(None)");
}

TEST_F(HotKeyCapture, TheDefaultsNameKeysAndStartNoTwoStrokeKey) {
  THotKeyServices& services = HotKeyServices();
  EXPECT_EQ(services.HotKeyToText(kCtrl | 'K' << 8 | 'B' << 16), "Ctrl+K, B");
  EXPECT_EQ(services.HotKeyToText(kCtrl | kShift | kVkF5 << 8), "Ctrl+Shift+F5");
  // Naming and starting are separate: the defaults can write Ctrl+K, B as text, yet do not report
  // Ctrl+K as a prefix.
  EXPECT_FALSE(services.IsSpecialTable(kCtrl | 'K' << 8));
  EXPECT_EQ(services.CNKeyDown(kCtrl, 'B'), 0);
  EXPECT_EQ(services.CNKeyUp(kCtrl, 'B'), 0);
  EXPECT_EQ(services.WMSysKeyDown(kAlt, 'B', true), 0);
  EXPECT_EQ(services.WMSysChar(kAlt, 'B'), 0);
  EXPECT_EQ(ModifierPrefix(kCtrl | kAlt), "Ctrl+Alt+");
  // The order of the names is fixed as Ctrl, Shift, Alt and does not follow the bit values 4, 1,
  // 2.
  EXPECT_EQ(ModifierPrefix(kShift | kAlt | kCtrl), "Ctrl+Shift+Alt+");
}

}  // namespace
