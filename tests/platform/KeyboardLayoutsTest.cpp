/*
 * Checks the path from configuration text to usable keys. Comma-separated layout and variant lists
 * become pairs, layout names map to Windows language ids, and a keyboard system built from such
 * pairs finds the key for a character in one layout and reads that key in another. The last test
 * needs xkb to know the us and ru layouts.
 */
#include "platform/KeyboardLayouts.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

TEST(KeyboardLayouts, ConfigurationListsGiveLayoutsWithVariants) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "keyboard",
                              "# comment\nXKBMODEL=\"pc105\"\nXKBLAYOUT=\"us,ru,de\"\nXKBVARIANT=\",,nodeadkeys\"\n"
                              "XKBOPTIONS=\"grp:alt_shift_toggle\"\n");
  const auto layouts = ReadKeyboardConfiguration(dir / "keyboard");
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts[0].Layout, "us");
  EXPECT_EQ(layouts[1].Layout, "ru");
  // Variants pair with layouts by position: the two empty entries before nodeadkeys belong to us
  // and ru.
  EXPECT_EQ(layouts[2].Variant, "nodeadkeys");
  EXPECT_TRUE(ReadKeyboardConfiguration(dir / "missing").empty());
  EXPECT_EQ(ParseLayoutLists("fr", "").size(), 1u);
  // The empty name between the commas is dropped, which leaves gb and us.
  EXPECT_EQ(ParseLayoutLists("gb,,us", "extd").size(), 2u);
  EXPECT_TRUE(ParseLayoutLists("", "x").empty());
}

TEST(KeyboardLayouts, LayoutLanguageIds) {
  const struct {
    const char* Layout;
    uint16_t LangId;
  } cases[] = {{"us", 1033}, {"gb", 2057}, {"ru", 1049}, {"de", 1031}, {"fr", 1036}, {"ua", 1058},
               {"ca", 3084}, {"latam", 2058}, {"xx", 0}, {"", 0}};
  for (const auto& c : cases) EXPECT_EQ(XkbLayoutLangId({c.Layout, ""}), c.LangId) << c.Layout;
}

TEST(KeyboardLayouts, SameKeyInTwoLayouts) {
  auto system = CreateXkbKeyboardSystem({{"us", ""}, {"ru", ""}, {"us;x", ""}, {"nosuchlayout", ""}});
  ASSERT_EQ(system->LayoutCount(), 2);  // the unsafe and the unknown names are left out
  EXPECT_EQ(system->LayoutName(1).Layout, "ru");
  const struct {
    char32_t Us, Ru;
  } cases[] = {{U'g', U'п'}, {U'G', U'П'}, {U'f', U'а'}, {U'`', U'ё'}, {U'1', U'1'}, {U'@', U'"'}};
  // A key carries its shift state: @ is Shift+2 in us, and the same key with Shift gives a
  // quotation mark in ru.
  for (const auto& c : cases) {
    TKeyboardLayoutKey key;
    ASSERT_TRUE(system->KeyForChar(0, c.Us, key)) << char(c.Us);
    EXPECT_EQ(system->CharForKey(1, key), c.Ru) << char(c.Us);
  }
  TKeyboardLayoutKey key;
  EXPECT_FALSE(system->KeyForChar(0, U'п', key));
  EXPECT_FALSE(system->KeyForChar(5, U'a', key));
  EXPECT_EQ(system->CharForKey(7, key), 0u);
  EXPECT_FALSE(system->ActivateLayout(1));
}

}  // namespace
