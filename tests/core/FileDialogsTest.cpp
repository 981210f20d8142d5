/*
 * Runs the open, save and colour dialogs without showing a window: a scripted provider records the
 * request it is handed and gives back a prepared answer. A typical dialog test fills in the dialog
 * and Dialogs.Answer, calls Execute, then compares the dialog's fields, the recorded request and
 * the shared option record. Provider pointer and option record are global, so the fixture sets
 * them up and puts them back around its tests. The rules for stored sizes and filter strings are
 * plain functions and need no fixture.
 */
#include "core/FileDialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/Options.h"
#include "support/ScriptedCommonDialogs.h"

namespace {

class FileDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // The scripted dialog writes this colour into slot 3 of the custom colours, even when it is
    // told to cancel.
    Dialogs.CustomColorEdit = {{3, 0x123456}};
    SetCommonDialogProvider(&Dialogs);
    SavedSize = Options().Internal.OpenDlgSize;
  }
  void TearDown() override {
    // The provider is a member of this fixture, so the global pointer has to be cleared before the
    // fixture dies. The test without a provider also counts on finding none.
    SetCommonDialogProvider(nullptr);
    Options().Internal.OpenDlgSize = SavedSize;
  }
  testsupport::TScriptedCommonDialogs Dialogs;
  int32_t SavedSize = 0;
};

TEST(FileDialogRules, StoredSizeIsAShareOfTheScreen) {
  const TScreenRect screen{0, 0, 1600, 1200};
  // The width share sits in the upper 16 bits and the height share in the lower, in whole per cent
  // rounded down: 1000 of 1600 is 62.5 and becomes 62, 600 of 1200 is 50.
  EXPECT_EQ(StoredSizeOfDialog(screen, 1000, 600), (62u << 16) | 50u);
  // The next dialog opens at that size, centred.
  const TScreenRect box = DialogRectOfStoredSize(screen, (62u << 16) | 50u);
  // 62 % of 1600 is 992, so the width comes back 8 pixels smaller than the 1000 that was stored.
  // Centring leaves (1600 - 992) / 2 = 304 at the left and (1200 - 600) / 2 = 300 above.
  EXPECT_EQ(box.Width, 992);
  EXPECT_EQ(box.Height, 600);
  EXPECT_EQ(box.Left, 304);
  EXPECT_EQ(box.Top, 300);
  // No stored size: 75 % each way; on a second monitor its origin counts.
  const TScreenRect first = DialogRectOfStoredSize({1920, 0, 1600, 1200}, kDefaultDialogSize);
  EXPECT_EQ(first.Width, 1200);
  EXPECT_EQ(first.Height, 900);
  EXPECT_EQ(first.Left, 1920 + 200);
  EXPECT_EQ(first.Top, 150);
  // Shares of 0 or above 95 % in either half are taken as 75 %.
  for (uint32_t stored : {0u, 0x600030u, 0x300060u, 0x5E0000u}) {
    // 0x600030 means 96 and 48 %, 0x300060 means 48 and 96 %, 0x5E0000 means 94 and 0 %. The
    // limits below are 95 % of the screen: 1520 by 1140.
    const TScreenRect rect = DialogRectOfStoredSize(screen, stored);
    EXPECT_GT(rect.Width, 0) << std::hex << stored;
    EXPECT_LE(rect.Width, 1520) << std::hex << stored;
    EXPECT_GT(rect.Height, 0) << std::hex << stored;
    EXPECT_LE(rect.Height, 1140) << std::hex << stored;
  }
}

TEST(FileDialogRules, FiltersAreDescriptionAndPatternPairs) {
  // A semicolon separates patterns within one pair, and the blank after it is dropped. The last
  // piece has no partner and yields no filter.
  const auto filters = ParseDialogFilter("Rich Text|*.rtf|Text files|*.txt; *.asc|All files|*.*|Dangling");
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].Description, "Rich Text");
  EXPECT_EQ(filters[0].Patterns, std::vector<AnsiString>{"*.rtf"});
  EXPECT_EQ(filters[1].Patterns, (std::vector<AnsiString>{"*.txt", "*.asc"}));
  EXPECT_EQ(filters[2].Patterns, std::vector<AnsiString>{"*.*"});
  EXPECT_TRUE(ParseDialogFilter("").empty());
  EXPECT_TRUE(ParseDialogFilter("No pattern||").empty());
}

TEST_F(FileDialogs, InitialDirLosesOneTrailingSeparatorButTheRootStays) {
  TOpenDialog dialog;
  dialog.SetInitialDir("/");
  EXPECT_EQ(dialog.InitialDir(), "/");
  dialog.SetInitialDir("/home/docs/");
  EXPECT_EQ(dialog.InitialDir(), "/home/docs");
  dialog.SetInitialDir("/home/docs");
  EXPECT_EQ(dialog.InitialDir(), "/home/docs");
}

TEST_F(FileDialogs, SeveralChosenFilesAndWhatTheDialogWasAsked) {
  TOpenDialog dialog;
  dialog.Options = ofAllowMultiSelect | ofFileMustExist | ofReadOnly;
  dialog.Filter = "Rich Text|*.rtf|All files|*.*|";
  dialog.FilterIndex = 2;
  dialog.SetInitialDir("/home/docs/");
  dialog.DefaultExt = "rtf";
  Options().Internal.OpenDlgSize = (62 << 16) | 50;
  Dialogs.Answer.Files = {"/home/docs/a.rtf", "/home/docs/b.rtf"};
  Dialogs.Answer.FilterIndex = 1;
  Dialogs.Answer.StoredSize = (70u << 16) | 60u;
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Files, (std::vector<std::filesystem::path>{"/home/docs/a.rtf", "/home/docs/b.rtf"}));
  // FileName takes the first of the chosen files, and the filter the user ended on replaces the 2
  // that was asked for.
  EXPECT_EQ(dialog.FileName, "/home/docs/a.rtf");
  EXPECT_EQ(dialog.FilterIndex, 1);
  EXPECT_FALSE(dialog.Options & ofReadOnly);
  EXPECT_FALSE(dialog.Options & ofExtensionDifferent);
  EXPECT_EQ(Options().Internal.OpenDlgSize, (70 << 16) | 60);
  EXPECT_FALSE(Dialogs.Request.Save);
  EXPECT_EQ(Dialogs.Request.InitialDir, "/home/docs");
  // The closing bar of the filter string does not start a third pair.
  EXPECT_EQ(Dialogs.Request.Filters.size(), 2u);
  EXPECT_EQ(Dialogs.Request.FilterIndex, 2);
  EXPECT_EQ(Dialogs.Request.StoredSize, (62u << 16) | 50u);

  // A chosen extension other than the default one is reported.
  Dialogs.Answer.Files = {"/home/docs/c.TXT"};
  // The default extension is still "rtf" from above. The flag is worked out anew by each Execute:
  // c.TXT sets it, and d.RTF clears it again because case does not count.
  ASSERT_TRUE(dialog.Execute());
  EXPECT_TRUE(dialog.Options & ofExtensionDifferent);
  Dialogs.Answer.Files = {"/home/docs/d.RTF"};
  ASSERT_TRUE(dialog.Execute());
  EXPECT_FALSE(dialog.Options & ofExtensionDifferent);
}

TEST_F(FileDialogs, ACancelledDialogChangesNothingButItsSize) {
  TSaveDialog dialog;
  dialog.FileName = "/home/docs/old.rtf";
  dialog.FilterIndex = 3;
  dialog.Options = ofOverwritePrompt;
  // Left over from an earlier run; a cancelled Execute must empty it while name, filter index and
  // options stay.
  dialog.Files = {"/stale"};
  Dialogs.Choose = false;
  Dialogs.Answer.StoredSize = (80u << 16) | 80u;
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(Dialogs.Request.Save);
  EXPECT_TRUE(dialog.Files.empty());
  EXPECT_EQ(dialog.FileName, "/home/docs/old.rtf");
  EXPECT_EQ(dialog.FilterIndex, 3);
  EXPECT_EQ(dialog.Options, uint32_t(ofOverwritePrompt));
  EXPECT_EQ(Options().Internal.OpenDlgSize, (80 << 16) | 80);
  // Chosen without a file is no choice.
  Dialogs.Choose = true;
  Dialogs.Answer.Files.clear();
  // The provider reports success here, but an empty file list still makes Execute return false.
  EXPECT_FALSE(dialog.Execute());
  // Without multi-selection only one file comes back.
  Dialogs.Answer.Files = {"/a.rtf", "/b.rtf"};
  // Options holds just ofOverwritePrompt, so the second file of the answer is dropped.
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Files.size(), 1u);
}

TEST_F(FileDialogs, TheColourDialogEditsTheCustomColoursInTheOptionRecord) {
  TColorDialog dialog;
  dialog.Color = 0x0000FF;
  Dialogs.ColorAnswer = 0x00FF00;
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Color, 0x00FF00u);
  EXPECT_EQ(Options().Colors.CustomColors[3], 0x123456u);
  Dialogs.Choose = false;
  // Cleared so that the check after the cancelled run can see the slot being written again.
  Options().Colors.CustomColors[3] = 0;
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.Color, 0x00FF00u);
  EXPECT_EQ(Options().Colors.CustomColors[3], 0x123456u);
  // The fixture restores the dialog size but not the colours, so the slot is reset by hand.
  Options().Colors.CustomColors[3] = 0;
}

// Uses TEST rather than the fixture, which would install a provider. Execute then has to throw a
// std::logic_error whose text tells the maintainer what was not set up.
TEST(FileDialogRules, WithoutAProviderTheDialogNamesWhatIsMissing) {
  TOpenDialog dialog;
  try {
    dialog.Execute();
    FAIL() << "no error";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("common-dialog provider"), std::string::npos);
  }
}

}  // namespace
