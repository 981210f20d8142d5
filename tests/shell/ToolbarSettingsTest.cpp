/*
 * Checks how toolbar settings are held, encoded as text and stored. Command lists become
 * hexadecimal text, which is saved under one key per toolbar and decoded again on loading. Most of
 * the storage tests use a storage in memory whose keys can be inspected or prepared directly; the
 * last one goes through a real settings file. Saving starts from the general settings prefix,
 * while loading expects the storage's prefix to be set to the toolbar path already.
 */
#include "shell/toolbars/ToolbarSettings.h"

#include <gtest/gtest.h>

#include <map>

#include "core/RegistryEx.h"
#include "core/SettingsStorage.h"
#include "support/MemorySettingsStorage.h"
#include "support/TestSupport.h"

namespace {

// The full path of the toolbar keys. Held as an AnsiString so that key names can be appended with
// +.
const AnsiString kPath = kToolbarSettingsKeyPath;

TEST(ToolbarSettings, HexCodecCases) {
  // Each command takes eight digits, highest first: 206100 is 0x32514 and is padded to 00032514.
  // Negative numbers are written as their 32-bit two's complement, so -1 is FFFFFFFF.
  EXPECT_EQ(CommandsToHex({kToolbarSeparator, 206100}), "7FFFFFFF00032514");
  EXPECT_EQ(HexToCommands("7FFFFFFF00032514"), (std::vector<int32_t>{kToolbarSeparator, 206100}));
  EXPECT_EQ(CommandsToHex({100}), "00000064");
  EXPECT_EQ(CommandsToHex({-1}), "FFFFFFFF");
  EXPECT_EQ(HexToCommands("ffffffff"), (std::vector<int32_t>{-1}));
  // Lower-case digits; a trailing remainder is ignored; an empty text is an empty list.
  EXPECT_EQ(HexToCommands("0000abcd1234"), (std::vector<int32_t>{0xABCD}));
  // Seven digits do not fill one entry, so the result is empty rather than a shortened number.
  EXPECT_EQ(HexToCommands("1234567"), std::vector<int32_t>{});
  EXPECT_EQ(HexToCommands(""), std::vector<int32_t>{});
  // A character that is no digit reads as 0, the same every time.
  EXPECT_EQ(HexToCommands("0000G0x1"), (std::vector<int32_t>{0x1}));
  // Every default list survives the round trip.
  for (int i = 0; i < kToolbarCount; ++i) {
    // Covers separators and box commands as well, since both occur in the default lists.
    EXPECT_EQ(HexToCommands(CommandsToHex(DefaultToolbarCommands(i))), DefaultToolbarCommands(i)) << i;
    EXPECT_EQ(HexToCommands(CommandsToHex(DefaultToolbarAlternativeCommands(i))),
              DefaultToolbarAlternativeCommands(i))
        << i;
  }
}

TEST(ToolbarSettings, DefaultsAndBuiltInTables) {
  TToolbarSettings settings;
  settings.SetDefaults();
  EXPECT_FALSE(settings.LargeButtons);
  EXPECT_TRUE(settings.DropDownMenus && settings.ComboBoxHints && settings.ShowHotKeys && settings.DblCtrl);
  const auto& standard = settings.Toolbars[0].Commands;
  ASSERT_EQ(standard.size(), 32u);
  EXPECT_EQ(standard.front(), 100);
  EXPECT_EQ(standard[20], 206100);
  EXPECT_EQ(standard.back(), 6263);
  EXPECT_EQ(settings.Toolbars[0].AlternativeCommands.back(), 6263);
  EXPECT_EQ(settings.Toolbars[1].Commands.front(), 209050);
  EXPECT_EQ(settings.Toolbars[2].AlternativeCommands.back(), kToolbarSeparator);
  for (int i = 0; i < kToolbarCount; ++i) {
    EXPECT_TRUE(settings.Toolbars[i].Visible);
    EXPECT_LE(settings.Toolbars[i].Commands.size(), 37u) << i;
    EXPECT_LE(settings.Toolbars[i].AlternativeCommands.size(), 37u) << i;
  }
  // Preview and header-and-footer toolbars do not change with the set.
  for (int i : {3, 4}) EXPECT_EQ(settings.Toolbars[i].ActiveCommands(true), settings.Toolbars[i].ActiveCommands(false));
  EXPECT_EQ(settings.Toolbars[3].Commands[9], 206100);
  EXPECT_EQ(settings.Toolbars[4].Commands.front(), 3570);
}

TEST(ToolbarSettings, SaveWritesOnlyStoredToolbarsAndRestoresKeyPath) {
  TToolbarSettings saved;
  saved.SetDefaults();
  saved.LargeButtons = true;
  saved.DblCtrl = false;
  saved.Toolbars[1].Visible = false;
  // A short list with known digits for toolbar 2, and an emptied alternative list, so that both a
  // written value and an empty one can be followed through the storage.
  saved.Toolbars[2].Commands = {kToolbarSeparator, 206100};
  saved.Toolbars[2].AlternativeCommands.clear();
  saved.Toolbars[3].Commands = {100};  // never written, so never read back either
  testsupport::TMemorySettingsStorage storage;
  storage.KeyPrefix = kSettingsKeyPrefix;
  saved.Save(storage);
  // Saving moves the prefix to reach the subkeys and has to put it back, because the caller goes
  // on using the same storage object.
  EXPECT_EQ(storage.KeyPrefix, kSettingsKeyPrefix);
  std::vector<AnsiString> keys;
  for (const auto& [key, values] : storage.Keys) keys.push_back(key);
  // Three toolbars and the general flags, in key order. Toolbars 3 and 4 have no key here.
  EXPECT_EQ(keys, (std::vector<AnsiString>{kPath + "EXTENDED", kPath + "FORMATTING", kPath + "General Settings",
                                           kPath + "STANDARD"}));
  EXPECT_EQ(storage.Keys[kPath + "EXTENDED"]["Commands"], "7FFFFFFF00032514");
  // An emptied list is stored as an empty value, not left out. That is how loading can tell "no
  // commands" from "nothing stored", and the list stays empty below.
  EXPECT_EQ(storage.Keys[kPath + "EXTENDED"]["AlternativeCommands"], "");
  EXPECT_EQ(storage.Keys[kPath + "General Settings"]["Available"], "1");

  TToolbarSettings loaded;
  // The counterpart of the prefix used for saving: Load reads relative to the toolbar path.
  storage.KeyPrefix = kPath;
  ASSERT_TRUE(loaded.Load(storage));
  EXPECT_TRUE(loaded.LargeButtons);
  EXPECT_FALSE(loaded.DblCtrl);
  EXPECT_TRUE(loaded.DropDownMenus);
  EXPECT_FALSE(loaded.Toolbars[1].Visible);
  EXPECT_EQ(loaded.Toolbars[0].Commands, DefaultToolbarCommands(0));
  EXPECT_EQ(loaded.Toolbars[2].Commands, (std::vector<int32_t>{kToolbarSeparator, 206100}));
  EXPECT_TRUE(loaded.Toolbars[2].AlternativeCommands.empty());
  // The {100} set before saving is gone. Loading fills toolbars 3 and 4 from the built-in lists,
  // even into an object on which SetDefaults was not called.
  EXPECT_EQ(loaded.Toolbars[3].Commands, DefaultToolbarCommands(3));
  EXPECT_EQ(loaded.Toolbars[4].AlternativeCommands, DefaultToolbarCommands(4));
}

TEST(ToolbarSettings, LoadReportsAvailabilityAndReadsShortValues) {
  testsupport::TMemorySettingsStorage storage;
  storage.KeyPrefix = kPath;
  storage.Keys[kPath + "STANDARD"]["Commands"] = "00000064ABCD";  // 12 characters: one entry
  storage.Keys[kPath + "FORMATTING"]["Commands"] = "";
  TToolbarSettings settings;
  // "Available" missing: the caller replaces everything by the defaults, even the keys that exist.
  EXPECT_FALSE(settings.Load(storage));
  EXPECT_EQ(settings.Toolbars[0].Commands, std::vector<int32_t>{100});
  EXPECT_TRUE(settings.Toolbars[1].Commands.empty());
  settings.SetDefaults();
  EXPECT_EQ(settings.Toolbars[0].Commands, DefaultToolbarCommands(0));

  storage.Keys[kPath + "General Settings"]["Available"] = "1";
  TToolbarSettings available;
  EXPECT_TRUE(available.Load(storage));
  EXPECT_EQ(available.Toolbars[0].Commands, std::vector<int32_t>{100});
  EXPECT_TRUE(available.Toolbars[1].Commands.empty());
  // No "Visible" value was stored for this toolbar, so it counts as visible even though its list
  // is empty.
  EXPECT_TRUE(available.Toolbars[1].Visible);
}

TEST(ToolbarSettings, AssignCopiesFlagsAndLists) {
  TToolbarSettings source;
  source.SetDefaults();
  source.ShowHotKeys = false;
  source.Toolbars[0].Visible = false;
  source.Toolbars[1].AlternativeCommands = {9080};
  TToolbarSettings copy;
  copy.Assign(source);
  EXPECT_FALSE(copy.ShowHotKeys);
  EXPECT_FALSE(copy.Toolbars[0].Visible);
  EXPECT_EQ(copy.Toolbars[1].AlternativeCommands, std::vector<int32_t>{9080});
  EXPECT_EQ(copy.Toolbars[2].Commands, DefaultToolbarCommands(2));
  // Each toolbar refers back to the settings that contain it. Assign copies the contents but must
  // leave this reference on the copy, or it would point into source.
  EXPECT_EQ(&copy.Toolbars[1].Owner, &copy);
}

TEST(ToolbarSettings, RoundTripThroughSettingsFile) {
  testsupport::TempDir dir;
  TToolbarSettings saved;
  saved.SetDefaults();
  saved.Toolbars[0].AlternativeCommands = {kToolbarSeparator, 206100, 4546};
  {
    TRegistryEx storage(dir / "Settings.conf");
    storage.KeyPrefix = kSettingsKeyPrefix;
    saved.Save(storage);
    // Commit writes the file and returns 0 on success. The writer's scope ends before the file is
    // opened again, so the second storage reads what is on disk.
    ASSERT_EQ(storage.Commit(), 0);
  }
  TRegistryEx storage(dir / "Settings.conf");
  storage.KeyPrefix = kPath;
  TToolbarSettings loaded;
  ASSERT_TRUE(loaded.Load(storage));
  for (int i = 0; i < kToolbarCount; ++i) {
    EXPECT_EQ(loaded.Toolbars[i].Commands, saved.Toolbars[i].Commands) << i;
    EXPECT_EQ(loaded.Toolbars[i].AlternativeCommands, saved.Toolbars[i].AlternativeCommands) << i;
  }
}

}  // namespace
