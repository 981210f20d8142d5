/*
 * Checks that text typed under the wrong keyboard layout can be converted by finding the key of
 * each character in one layout and reading that key in another. The fixture loads real US and
 * Russian layouts, and the last test uses a scripted keyboard to control the active layout.
 * Loading names the layouts through the global language manager, which the tests free afterwards.
 */
#include "core/KeyboardLayouts.h"

#include <gtest/gtest.h>

#include "core/LangManager.h"
#include "platform/CodePage.h"
#include "platform/KeyboardLayouts.h"
#include "support/ScriptedKeyboard.h"

namespace {

class LayoutManagerTest : public testing::Test {
protected:
  // Declared before Manager, which is built from its pointer; members are destroyed in reverse, so
  // the system outlives the manager.
  std::unique_ptr<TKeyboardSystem> System = CreateXkbKeyboardSystem({{"us", ""}, {"ru", ""}});
  TKeyboardLayouts Manager{System.get()};

  void SetUp() override { Manager.LoadLayouts(); }
  void TearDown() override { FreeLangManager(); }

  std::string Translate(const std::string& text, int from, int to) {
    std::string out;
    // Characters are single bytes in the code page of their layout; the cast keeps Cyrillic bytes
    // above 127 from turning negative.
    for (char c : text)
      out += static_cast<char>(Manager.TranslateChar(static_cast<uint8_t>(c), Manager.Layouts[from], Manager.Layouts[to]));
    return out;
  }
};

TEST_F(LayoutManagerTest, LayoutsCarryTheirLanguage) {
  ASSERT_EQ(Manager.Layouts.size(), 2u);
  EXPECT_EQ(Manager.Layouts[0].Hkl & 0xFFFF, 1033u);
  EXPECT_EQ(Manager.Layouts[1].Hkl & 0xFFFF, 1049u);
  EXPECT_NE(Manager.Layouts[0].Hkl, Manager.Layouts[1].Hkl);
  EXPECT_EQ(Manager.Layouts[1].Charset, 204);
  EXPECT_EQ(Manager.Layouts[1].CodePage, 1251);
  EXPECT_EQ(Manager.Layouts[0].Name, LangManager().GetLangName(1033));
  EXPECT_EQ(Manager.ActiveIndex, 0);
  EXPECT_EQ(Manager.IndexOfLang(1049), 1);
  // German is not loaded, so the active index is the answer instead of an error value.
  EXPECT_EQ(Manager.IndexOfLang(1031), Manager.ActiveIndex);
  EXPECT_EQ(Manager.GetActiveLayout(), Manager.Layouts[0].Hkl);
}

TEST_F(LayoutManagerTest, TextTypedWithTheWrongLayout) {
  const std::string russian = WideToCodePage(1251, u"Привет, мир! ё");
  EXPECT_EQ(Translate("Ghbdtn? vbh! `", 0, 1), russian);
  EXPECT_EQ(Translate(russian, 1, 0), "Ghbdtn? vbh! `");
}

TEST_F(LayoutManagerTest, UntypableCharactersStayAndControlsBecomeBlanks) {
  const TKeyboardLayout& us = Manager.Layouts[0];
  const TKeyboardLayout& ru = Manager.Layouts[1];
  EXPECT_EQ(us.KeyTable[0xA9], kNoKey);  // no key types the copyright sign
  EXPECT_EQ(Manager.TranslateChar(0xA9, us, ru), 0xA9);
  // The tab does have a key, so its blank comes from being a control character and not from a
  // failed lookup.
  EXPECT_NE(us.KeyTable['\t'], kNoKey);
  EXPECT_EQ(Manager.TranslateChar('\t', us, ru), ' ');
  EXPECT_EQ(us.KeyTable['A'] & kKeyShift, kKeyShift);
  EXPECT_EQ(us.KeyTable['a'] & kKeyShift, 0);
}

TEST(KeyboardLayouts, ActiveIndexAndLastLayoutOfALanguage) {
  testsupport::TScriptedKeyboard keyboard;  // the active layout is the second of three
  keyboard.Count = 3;
  keyboard.Active = 1;
  TKeyboardLayouts manager(&keyboard);
  manager.LoadLayouts();
  EXPECT_EQ(manager.ActiveIndex, 1);
  EXPECT_EQ(manager.IndexOfLang(1033), 2);  // the last of two
  EXPECT_EQ(manager.TranslateChar('q', manager.Layouts[0], manager.Layouts[1]), 'Q');
  EXPECT_EQ(manager.TranslateChar('Q', manager.Layouts[0], manager.Layouts[1]), 'Q');
  EXPECT_TRUE(manager.ActivateLayout(manager.Layouts[2]));
  // There is no fixture here to free the language manager.
  FreeLangManager();
}

}  // namespace
