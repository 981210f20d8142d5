// The Format Palette page's rules on a palette: where the highlight goes after adding,
// deleting, moving and restoring, the name checks, the edits through the format dialogs, the
// Format Brush's part, the descriptions and what is stored.
#include "shell/toolbars/FormatPalManagerModel.h"

#include <algorithm>
#include <cctype>

#include "core/FormatSlots.h"
#include "core/IniFile.h"
#include "core/Options.h"
#include "document/StyleList.h"
#include "shell/CommandFamilyFixture.h"
#include "support/ScriptedFormatPalManagerHost.h"
#include "shell/commands/FontCommandExecutor.h"
#include "shell/toolbars/FormatPalette.h"

namespace {

// Runs the page model on a real palette with a scripted host giving the dialogs' answers. Two
// numberings meet here: the palette's format 0 is not listed, so the page's item n is the
// palette's format n + 1.
class FormatPalManagerModelTest : public commandfamily::CommandFamilyTest {
protected:
  // Nothing copied before or after: the copied formats live for the process.
  static void ForgetCopiedFormats() {
    CopiedCharFormat() = TCopiedCharFormat{};
    // Marks the slots as unset after the reset, so that no leftover attribute can match a palette
    // item.
    ClearCharFormat(CopiedCharFormat().Attrs);
    CopiedParaFormat = TParFormatClipboard{};
  }
  void SetUp() override {
    CommandFamilyTest::SetUp();
    ForgetCopiedFormats();
  }
  void TearDown() override {
    ForgetCopiedFormats();
    CommandFamilyTest::TearDown();
  }
  // Only the three formats named.
  void KeepOnly(const std::vector<AnsiString>& names) {
    // Counts down because a deletion shifts the later formats one place forward. Index 0 is left
    // alone, and an empty list of names therefore leaves a page without items.
    for (int32_t i = Palette.Count() - 1; i >= 1; --i)
      if (std::find(names.begin(), names.end(), Palette.Name(i)) == names.end()) Palette.DeleteFormat(i);
  }
  std::vector<AnsiString> Names() const {
    std::vector<AnsiString> names;
    for (int32_t i = 1; i < Palette.Count(); ++i) names.push_back(Palette.Name(i));
    return names;
  }

  TFormatPalette Palette;
  testsupport::TScriptedFormatPalManagerHost Host;
  // Page is bound to Palette and Host, so it must stay declared after both: members are built in
  // this order and destroyed in reverse.
  TFormatPalManagerModel Page{Palette, Host};
};

TEST_F(FormatPalManagerModelTest, TheHighlightFollowsAddingDeletingAndMoving) {
  KeepOnly({"Bold", "Italic", "Underline"});
  // KeepOnly has changed the palette directly. Clearing the flag lets the later check prove that
  // deleting through the page sets it.
  Palette.Customised = false;
  ASSERT_EQ(Page.ItemCount(), 3);
  EXPECT_EQ(Page.Selected(), 0);
  EXPECT_FALSE(Page.UpEnabled());
  EXPECT_TRUE(Page.DownEnabled());

  // Deleting the last of three highlights the new last; deleting the first keeps the first.
  Page.Select(2);
  ASSERT_TRUE(Page.DeleteItem());
  EXPECT_EQ(Host.Asked.back(), "Are you sure that you want to delete the highlighted format?");
  EXPECT_EQ(Names(), (std::vector<AnsiString>{"Bold", "Italic"}));
  EXPECT_EQ(Page.Selected(), 1);
  EXPECT_TRUE(Palette.Customised);
  Page.Select(0);
  ASSERT_TRUE(Page.DeleteItem());
  EXPECT_EQ(Names(), (std::vector<AnsiString>{"Italic"}));
  EXPECT_EQ(Page.Selected(), 0);
  // No keeps the format.
  Host.Yes = false;
  // A refused question gives the same false as a delete that could not happen, so the count is
  // checked as well.
  EXPECT_FALSE(Page.DeleteItem());
  EXPECT_EQ(Page.ItemCount(), 1);
  Host.Yes = true;

  // Added formats take the smallest free number and the highlight; moving carries the highlight.
  Page.AddFormat(nullptr);
  Page.AddFormat(nullptr);
  Page.AddFormat(nullptr);
  // The page now lists Italic, Format 1, Format 2 and Format 3, so index 2 is the one in the
  // middle of the numbers.
  Page.Select(2);  // "Format 2"
  ASSERT_TRUE(Page.DeleteItem());
  // Number 2 is free again, but the new format goes to the end, index 3, and not into its numeric
  // place.
  EXPECT_EQ(Page.AddFormat(nullptr), 3);
  EXPECT_EQ(Names(), (std::vector<AnsiString>{"Italic", "Format 1", "Format 3", "Format 2"}));
  // Acts on the highlighted item, which is index 3 because adding moved the highlight there.
  ASSERT_TRUE(Page.MoveItem(-1));
  EXPECT_EQ(Page.Selected(), 2);
  EXPECT_EQ(Names(), (std::vector<AnsiString>{"Italic", "Format 1", "Format 2", "Format 3"}));
  EXPECT_GE(Host.Refreshed, 1) << "the command states follow a move";
  // At either end a move returns false instead of wrapping round to the other end.
  Page.Select(0);
  EXPECT_FALSE(Page.MoveItem(-1));
  Page.Select(3);
  EXPECT_FALSE(Page.MoveItem(1));
  EXPECT_FALSE(Page.DownEnabled());
  EXPECT_TRUE(Page.UpEnabled());
}

TEST_F(FormatPalManagerModelTest, RestoringTheBuiltInSetIsStoredAsAnEmptyValueAgain) {
  // Saves the palette and reads the raw value back. The inner block ends the writer before the
  // same file is opened for reading, and the direct read has to set the key prefix itself, which
  // the palette's own saving does not ask of its caller.
  const auto stored = [this] {
    {
      TIniFile ini(home / "p.ini", TIniFile::WriteMode);
      Palette.SaveToSettings(ini);
    }
    TIniFile ini(home / "p.ini", TIniFile::ReadMode);
    ini.KeyPrefix = kSettingsKeyPrefix;
    return ini.ReadLongString("FormatPalette", AnsiString());
  };
  EXPECT_EQ(stored(), "") << "a fresh palette is the built-in one";
  const std::vector<AnsiString> builtIn = Names();
  // Item 4 is the fifth of the 21 built-in formats, so 20 remain after the deletion, and still
  // remain when the restore question is answered with No.
  Page.Select(4);
  Page.DeleteItem();
  EXPECT_NE(stored(), "");
  Host.Yes = false;
  EXPECT_FALSE(Page.RestoreDefault());
  EXPECT_EQ(Page.ItemCount(), 20);
  Host.Yes = true;
  ASSERT_TRUE(Page.RestoreDefault());
  EXPECT_EQ(Host.Asked.back(), "Are you sure that you want to restore the default Format Palette?");
  EXPECT_EQ(Names(), builtIn);
  EXPECT_EQ(Page.Selected(), 0);
  // The detour through a deletion leaves no trace: the value is empty again, as for a fresh
  // palette.
  EXPECT_EQ(stored(), "");
}

TEST_F(FormatPalManagerModelTest, EditsGoThroughTheDialogsAndNamesAreChecked) {
  // IndexOfName counts in the palette's numbering; the page's is one lower.
  Page.Select(Palette.Doc().Styles().IndexOfName("Italic") - 1);
  Palette.Customised = false;
  // The callback gets the format by reference and edits it in place; the colour it writes must
  // arrive in the palette.
  Host.FontChange = [](TCharFormat& format) {
    EXPECT_EQ(format[csItalic], 1) << "the dialog gets the format's own slots";
    format[csColor] = 0x00FF00;
  };
  ASSERT_TRUE(Page.EditItem(TFormatPalManagerModel::kEditFont));
  EXPECT_EQ(Palette.Format(Page.Selected() + 1).CharFormat[csColor], 0x00FF00);
  EXPECT_TRUE(Palette.Customised);

  // The palette index is kept because renaming does not move the format, so it serves for the
  // checks to the end of the test.
  const int32_t style = Page.Selected() + 1;
  ASSERT_TRUE(Page.EditItem(TFormatPalManagerModel::kEditParagraph));
  EXPECT_EQ(Palette.Format(style).ParFormat[psAlignment], 2);
  // Taking over the dialog's paragraph format must leave the item's style slot pointing at its own
  // index.
  EXPECT_EQ(Palette.Format(style).ParFormat[psStyle], style);
  EXPECT_GT(Host.PageSize.first, 0);
  EXPECT_GT(Host.PageSize.second, Host.PageSize.first);

  // Refused names show their message and keep the dialog open; the next is taken.
  Host.Typed = {"", AnsiString(256, 'n'), "bold", "Slanted"};
  // A single call works through four answers: blank, 256 letters, "bold", which clashes with
  // "Bold" because case is ignored, and then "Slanted". Three refusals give three messages before
  // the name is taken.
  ASSERT_TRUE(Page.EditItem(TFormatPalManagerModel::kEditName));
  EXPECT_EQ(Host.Shown, (std::vector<std::string>{
                            "Format name cannot be blank.", "Format name cannot be longer than 255 characters.",
                            "The Format Palette already includes a format with the \"bold\" name.\rPlease choose another name."}));
  EXPECT_EQ(Palette.Name(style), "Slanted");
  // Its own name in other letters is no clash.
  Host.Shown.clear();
  Host.Typed = {"SLANTED"};
  EXPECT_TRUE(Page.EditItem(TFormatPalManagerModel::kEditName));
  EXPECT_TRUE(Host.Shown.empty());

  ASSERT_TRUE(Page.EditItem(TFormatPalManagerModel::kEditHotKey));
  EXPECT_EQ(Host.HotKeyText, "Format Palette item (SLANTED)");
  // The lookup by key returns the palette's index, not the page's.
  EXPECT_EQ(Palette.IndexOfHotKey(0x4000 | 'K'), style);
  EXPECT_NE(Page.Hint(Page.Selected()).find(" ("), std::string::npos) << "the hint names the key";
}

TEST_F(FormatPalManagerModelTest, TheFormatBrushTakesTheClickedFormatAndApplyingSwitchesItOff) {
  const int32_t red = Palette.Doc().Styles().IndexOfName("Bold Red");
  // Without the brush a click only highlights; applying hands the format to the program.
  Page.ItemClick(red - 1);
  EXPECT_FALSE(CopiedCharFormat().Present);
  Page.ApplyItem();
  // The host is handed the palette's index, one more than the clicked item's.
  EXPECT_EQ(Host.Applied, (std::vector<int32_t>{red}));
  // A double click sends the apply command to the host and applies nothing itself, so Host.Applied
  // keeps its one entry.
  Page.ItemDblClick();
  EXPECT_EQ(Host.Ran, (std::vector<int32_t>{TFormatPalManagerModel::kApply}));

  // With the brush a click loads it and returns to the document; applying switches it off.
  Host.BrushOn = true;
  // Drops the apply command left by the double click, so the later comparison sees just what the
  // brush causes.
  Host.Ran.clear();
  Page.ItemClick(0);
  EXPECT_TRUE(CopiedCharFormat().Present);
  EXPECT_EQ(Palette.GetMatchingFormatName(), Palette.Name(1));
  EXPECT_EQ(Host.Focused, 1);
  Page.ApplyItem();
  EXPECT_EQ(Host.Ran, (std::vector<int32_t>{700}));
  // Still the entry from before the brush was on: with the brush, ApplyItem runs a command in
  // place of applying.
  EXPECT_EQ(Host.Applied.size(), 1u);
}

TEST_F(FormatPalManagerModelTest, CommandsNeedAHighlightedFormatAndDescriptionsStartWithACapital) {
  for (int32_t command : {TFormatPalManagerModel::kEditFont, TFormatPalManagerModel::kDelete, TFormatPalManagerModel::kApply,
                          TFormatPalManagerModel::kRestore, TFormatPalManagerModel::kAddFormat})
    EXPECT_TRUE(Page.CommandEnabled(command)) << command;
  EXPECT_FALSE(Page.ExecuteCommand(15000));
  // Empties the palette without telling the page, whose highlight must nevertheless become -1.
  KeepOnly({});
  EXPECT_EQ(Page.Selected(), -1);
  EXPECT_FALSE(Page.CommandEnabled(TFormatPalManagerModel::kEditFont));
  EXPECT_FALSE(Page.CommandEnabled(TFormatPalManagerModel::kDelete));
  EXPECT_FALSE(Page.EditItem(TFormatPalManagerModel::kEditFont));
  EXPECT_FALSE(Page.DeleteItem());
  EXPECT_TRUE(Host.Asked.empty()) << "no question without a format";
  EXPECT_TRUE(Page.CommandEnabled(TFormatPalManagerModel::kRestore));
  int changed = 0;
  Page.OnChanged = [&changed] { ++changed; };
  ASSERT_TRUE(Page.ExecuteCommand(TFormatPalManagerModel::kRestore));
  // Restoring brings back the whole list but reports a single change.
  EXPECT_EQ(changed, 1);
  // Depends on the restore just above; before it the palette had no "Bold" to describe.
  const AnsiString hint = Page.Hint(Palette.Doc().Styles().IndexOfName("Bold") - 1);
  ASSERT_FALSE(hint.empty());
  // The cast is needed because isupper is undefined for negative values, which a plain char may
  // hold.
  EXPECT_TRUE(std::isupper(static_cast<unsigned char>(hint[0]))) << hint;
  EXPECT_EQ(Page.Hint(99), "");

  // The options outlive the test, so the flag starts from a known false and is switched off again
  // at the end.
  Options().Internal.FmtPal_ShowDesc = false;
  TFormatPalManagerModel::SetShowDescriptions(true);
  EXPECT_TRUE(Options().Internal.FmtPal_ShowDesc);
  EXPECT_TRUE(TFormatPalManagerModel::ShowDescriptions());
  TFormatPalManagerModel::SetShowDescriptions(false);
}

}  // namespace
