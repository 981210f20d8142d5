/*
 * Checks how colour schemes are stored as text, how undefined colours are resolved, and how the
 * manager's two palettes follow a change. A scheme slot holds a colour or -1; an undefined one
 * falls back to a fixed colour or to the system colour source. That source is global, so the tests
 * that script it install it through a scope object and leave the built-in table behind them.
 */
#include "core/Colors.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/SystemColors.h"
#include "support/ScriptedSystemColors.h"

namespace {

using FakeTheme = testsupport::TScriptedSystemColors;

// The source is held by pointer, so declare the theme before its scope: the scope is then
// destroyed first and the global pointer never outlives the theme.
class ThemeScope {
public:
  explicit ThemeScope(const ISystemColorSource& source) { SetSystemColorSource(&source); }
  ~ThemeScope() { SetSystemColorSource(nullptr); }
};

TEST(ColorScheme, TextFormWritesUpToTheLastDefinedSlot) {
  TColorScheme scheme;
  EXPECT_EQ(scheme.SaveToText(), "");
  scheme.Colors[2] = 0x00ABCDEF;
  // Eight hex digits a slot: slots 0 and 1 are undefined (-1) and come out as FFFFFFFF, slot 2
  // follows, and the undefined tail is left out.
  EXPECT_EQ(scheme.SaveToText(), "FFFFFFFFFFFFFFFF00ABCDEF");

  TColorScheme back;
  // A value set beforehand shows that loading clears slots the text gives as undefined, not just
  // those it defines.
  back.Colors[0] = 5;
  back.LoadFromText(scheme.SaveToText());
  EXPECT_TRUE(TColorManager::SameSchemeColors(back, scheme));
}

TEST(ColorScheme, ReadsWholeGroupsOnly) {
  TColorScheme full;
  for (int i = 0; i < kColorSchemeSlots; ++i) full.Colors[static_cast<size_t>(i)] = RgbColor(i, 2 * i, 3 * i);
  const AnsiString text = full.SaveToText();
  // 14 slots of 8 digits each.
  ASSERT_EQ(text.size(), 112u);
  TColorScheme read;
  read.LoadFromText(text + "00112233");  // a fifteenth group has no slot
  EXPECT_EQ(read.Colors, full.Colors);

  // The 21 characters hold two groups of 8 and 5 left over. The leftover is dropped, and slot 2
  // loses the colour of the previous load.
  read.LoadFromText("00aabbcc0000FF0012345");  // 20 characters and more: two colours
  EXPECT_EQ(read.Colors[0], 0x00AABBCC);
  EXPECT_EQ(read.Colors[1], 0x0000FF00);
  EXPECT_EQ(read.Colors[2], -1);

  read.LoadFromText("0000FF");
  EXPECT_EQ(read.Colors, TColorScheme().Colors);
  // A group with a bad digit leaves its own slot undefined; the next group is still read from its
  // fixed place, character 8.
  read.LoadFromText("0000FFxz00000001");
  EXPECT_EQ(read.Colors[0], -1);
  EXPECT_EQ(read.Colors[1], 1);
}

TEST(ColorScheme, UndefinedElementsFollowFixedOrSystemColors) {
  FakeTheme theme;
  ThemeScope scope(theme);
  TColorScheme scheme;
  // The scripted theme answers its Base plus the index of the system colour, so the last digits
  // show which one an element follows. The selection and the new tab position have fixed colours
  // instead.
  EXPECT_EQ(scheme.GetColor(cePageBackground), 0x105);
  EXPECT_EQ(scheme.GetColor(ceAutoText), 0x108);
  EXPECT_EQ(scheme.GetColor(ceRulerBackground), 0x10F);
  EXPECT_EQ(scheme.GetColor(ceInterpageSpace), 0x110);
  EXPECT_EQ(scheme.GetColor(ceSelection), RgbColor(168, 205, 241));
  EXPECT_EQ(scheme.GetColor(ceRulerNewTabPosition), RgbColor(255, 0, 0));
  // Colours are looked up at each call, so the new Base shows at once: 0x105 becomes 0x205. A
  // colour set in the scheme then wins over the theme.
  theme.Base = 0x200;  // the theme changes
  EXPECT_EQ(scheme.GetColor(cePageBackground), 0x205);
  scheme.Colors[cePageBackground] = RgbColor(1, 2, 3);
  EXPECT_EQ(scheme.GetColor(cePageBackground), RgbColor(1, 2, 3));
}

TEST(ColorManager, PalettesAndSchemeChanges) {
  FakeTheme theme;
  ThemeScope scope(theme);
  TColorScheme current;
  current.Colors[ceSelection] = RgbColor(9, 9, 9);
  TColorManager manager(current);
  // The document windows repaint with the reloaded scheme.
  struct TRepaints final : IColorSchemeFollower {
    explicit TRepaints(TColorManager& manager) : Manager(manager) {}
    // Reading the palette inside the callback proves the order: the palette must already hold the
    // new colours when the follower is told.
    void ColorSchemeChanged() override { Selections.push_back(Manager.SchemePalette()[ceSelection]); }
    TColorManager& Manager;
    std::vector<int32_t> Selections;
  } repaints(manager);
  manager.SetFollower(&repaints);

  EXPECT_EQ(&manager.ActivePalette(), &manager.SchemePalette());
  EXPECT_EQ(manager.ActivePalette()[ceSelection], RgbColor(9, 9, 9));
  EXPECT_FALSE(manager.HasDefaultPalette());

  manager.UseDefaultPalette();
  EXPECT_EQ(manager.ActivePalette()[ceInterpageSpace], RgbColor(128, 128, 128));
  EXPECT_EQ(manager.ActivePalette()[ceRulerBackground], 0x10F);  // not in the built-in scheme

  // The system colours change while printing: both palettes follow, nothing dangles.
  theme.Base = 0x300;
  // The manager refers to this scheme and does not own a copy, but its palettes take the edit only
  // with SchemeChanged.
  current.Colors[ceSelection] = RgbColor(7, 7, 7);
  const uint32_t version = manager.SchemePalette().Colors[ceSelection].Version();
  manager.SchemeChanged();
  EXPECT_EQ(repaints.Selections, std::vector<int32_t>{RgbColor(7, 7, 7)});
  EXPECT_EQ(manager.ActivePalette()[ceRulerBackground], 0x30F);
  // The version must move with a reload, so that a holder of the old number can tell the colour
  // was replaced.
  EXPECT_NE(manager.SchemePalette().Colors[ceSelection].Version(), version);
  manager.UseSchemePalette();
  EXPECT_EQ(manager.ActivePalette()[ceSelection], RgbColor(7, 7, 7));
  // Withdrawn, the windows are told nothing more.
  manager.SetFollower(nullptr);
  manager.SchemeChanged();
  EXPECT_EQ(repaints.Selections.size(), 1u);
}

TEST(ColorManager, ColorNames) {
  struct Case {
    uint32_t color;
    const char* name;
  };
  // A colour without a name of its own is written as its three components.
  for (const Case c : {Case{kAutoColor, "Auto"}, Case{static_cast<uint32_t>(RgbColor(51, 102, 255)), "Light Blue"},
                       Case{static_cast<uint32_t>(RgbColor(0, 0, 0)), "Black"},
                       Case{static_cast<uint32_t>(RgbColor(255, 255, 255)), "White"},
                       Case{static_cast<uint32_t>(RgbColor(192, 192, 192)), "Gray 25%"},
                       Case{static_cast<uint32_t>(RgbColor(1, 2, 3)), "RGB 1 2 3"}}) {
    EXPECT_EQ(TColorManager::GetColorName(c.color), c.name);
  }
}

TEST(SystemColors, BuiltInTableAndRange) {
  EXPECT_EQ(GetSysColor(SysColor::Window), 0xFFFFFFu);
  EXPECT_EQ(GetSysColor(SysColor::WindowText), 0u);
  EXPECT_EQ(GetSysColor(-1), 0u);
  EXPECT_EQ(GetSysColor(SysColor::Last + 1), 0u);
  FakeTheme theme;
  {
    ThemeScope scope(theme);
    EXPECT_EQ(GetSysColor(SysColor::Window), 0x105u);
    // Index 99 gives 0 with a theme installed too, not Base plus 99.
    EXPECT_EQ(GetSysColor(99), 0u);
  }
  EXPECT_EQ(GetSysColor(SysColor::Window), DefaultSysColor(SysColor::Window));
}

}  // namespace
