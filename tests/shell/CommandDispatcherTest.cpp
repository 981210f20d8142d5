/*
 * Checks how the dispatcher turns a command number, with or without a data record, into effects on
 * its environment, an enabled or disabled answer, or a call to a registered executor. The fixture
 * gives it a scripted environment, a hand-set clock and a command document pushed on the shared
 * command manager. A test sets fields of the environment, sends a command, then compares the
 * environment's log or the numbers an executor recorded. The command manager outlives each test,
 * so every push there needs its pop.
 */
#include "shell/CommandDispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "document/Doc.h"
#include "support/NoProgramEnvironment.h"
#include "support/RecordingCommandFamily.h"
#include "support/ScriptedDocEnvironment.h"
#include "support/ScriptedStateSource.h"
#include "support/TestSupport.h"

namespace {


class CommandDispatcherTest : public ::testing::Test {
protected:
  void SetUp() override {
    dispatcher.SetEnvironment(&environment);
    // The clock reads the field at each call, so a test moves time on by assigning to now, without
    // waiting.
    dispatcher.SetClock([this] { return now; });
    // Stamps the last user action at 1000, the starting value of now. The idle test counts from
    // this stamp, so the clock has to be set first.
    dispatcher.MarkUserAction();
    CommandManager().SetStateSource(&states);
    CommandManager().PushCommandDoc(&someDoc);
  }
  void TearDown() override {
    // Undoes SetUp while someDoc and states still exist; the fixture's members are destroyed only
    // after this, and the shared manager would otherwise keep pointers to them.
    CommandManager().PopCommandDoc();
    CommandManager().SetStateSource(nullptr);
  }

  // No active document, the pointer tool.
  TDoc someDoc{false};
  testsupport::TScriptedStateSource states;
  testsupport::TScriptedDocEnvironment environment;
  TCommandDispatcher dispatcher;
  uint32_t now = 1000;
};

TEST_F(CommandDispatcherTest, ZoomRecordsAreClampedToTheRange) {
  struct Case {
    int16_t percent;
    int32_t expected;
  };
  for (const Case& c : {Case{5, 10}, Case{900, 500}, Case{10, 10}, Case{500, 500}, Case{137, 137}}) {
    environment.Log.clear();
    // With 0 in the second field the percent counts, held between 10 and 500: 5 becomes 10, 900
    // becomes 500 and 137 passes unchanged.
    dispatcher.ExecuteCommandWithData(206100, TZoomRecord{c.percent, 0});
    // Ends the test when the count is wrong, because the next check indexes the first log entry.
    ASSERT_EQ(environment.Log.size(), 1u) << c.percent;
    EXPECT_EQ(environment.Log[0], "zoom " + std::to_string(c.expected)) << c.percent;
  }
  // A mode applies the mode and leaves the percent alone.
  environment.Log.clear();
  dispatcher.ExecuteCommandWithData(206100, TZoomRecord{900, 2});
  // Comparing the whole log also proves that no zoom entry was made for the 900.
  EXPECT_EQ(environment.Log, std::vector<std::string>{"mode 2"});
  // Print preview keeps its own zoom in the options too.
  environment.Preview = true;
  environment.Log.clear();
  dispatcher.ExecuteCommandWithData(206100, TZoomRecord{5, 0});
  // Both entries carry the clamped 10 and not the 5 that was sent, the document's zoom first.
  EXPECT_EQ(environment.Log, (std::vector<std::string>{"zoom 10", "preview 10 0"}));
}

TEST_F(CommandDispatcherTest, ZoomStepsStopAtTheEndsAndDoNothingThere) {
  environment.Zoom = 495;
  // A first field of 1 steps up, 0 steps down, and the last field is the size of the step. 495 +
  // 10 = 505 is held at 500, and the point 40,50 goes along with the zoom.
  dispatcher.ExecuteCommandWithData(206200, TZoomStepRecord{1, 40, 50, 10});
  EXPECT_EQ(environment.Log, (std::vector<std::string>{"mode 0", "zoom 500 at 40,50"}));
  environment.Log.clear();
  // Starts from the 500 that the previous step left in the environment. At the end of the range
  // not even the mode is sent again.
  dispatcher.ExecuteCommandWithData(206200, TZoomStepRecord{1, 0, 0, 10});
  EXPECT_TRUE(environment.Log.empty());
  environment.Zoom = 15;
  // 15 - 10 = 5 is held at 10, so the same step sent once more finds nothing to change.
  dispatcher.ExecuteCommandWithData(206200, TZoomStepRecord{0, 0, 0, 10});
  EXPECT_EQ(environment.Zoom, 10);
  environment.Log.clear();
  dispatcher.ExecuteCommandWithData(206200, TZoomStepRecord{0, 0, 0, 10});
  EXPECT_TRUE(environment.Log.empty());
}

TEST_F(CommandDispatcherTest, ANumberOutsideEveryRangeIsEnabledRunsNothingAndStampsTheTime) {
  testsupport::TRecordingCommandFamily executor;
  dispatcher.RegisterExecutor(3000, 5999, &executor);
  now = 5000;
  // The stamp from SetUp is 1000, so 5000 - 1000 = 4000 ms have passed; a wait of exactly that
  // length counts as idle.
  EXPECT_TRUE(dispatcher.UserIdleFor(4000));
  EXPECT_FALSE(dispatcher.UserIdleFor(4001));
  // Enabled doesn't promise that anything will run: neither number lies in the one registered
  // range, and both still answer true.
  EXPECT_TRUE(dispatcher.IsCommandEnabled(18000));
  EXPECT_TRUE(dispatcher.IsCommandEnabled(99999));
  dispatcher.ExecuteCommand(18000);
  EXPECT_TRUE(executor.Ran.empty());
  // Running 18000 reached no executor but moved the stamp to 5000, so the idle time is back to 0.
  EXPECT_FALSE(dispatcher.UserIdleFor(1));
  now += 300;
  EXPECT_TRUE(dispatcher.UserIdleFor(300));
  EXPECT_FALSE(dispatcher.UserIdleFor(301));
}

TEST_F(CommandDispatcherTest, TheNarrowestRangeHoldingANumberRunsIt) {
  testsupport::TRecordingCommandFamily family, single, middle;
  // Both ends of a range belong to it, so 12120 to 12120 holds one number. The registrations are
  // deliberately not sorted by width: taking the first match would give 12140 to family, and
  // taking the last would give 12120 to middle.
  dispatcher.RegisterExecutor(12120, 12120, &single);
  dispatcher.RegisterExecutor(12000, 14999, &family);
  dispatcher.RegisterExecutor(12100, 12199, &middle);
  for (int32_t command : {12120, 12140, 12000}) dispatcher.ExecuteCommand(command);
  EXPECT_EQ(single.Ran, std::vector<int32_t>{12120}) << "whichever was registered first";
  EXPECT_EQ(middle.Ran, std::vector<int32_t>{12140});
  EXPECT_EQ(family.Ran, std::vector<int32_t>{12000});
  dispatcher.UnregisterExecutor(&single);
  // With the one-number range gone, 12120 falls to the next narrowest range that holds it, 12100
  // to 12199, and not to the whole family.
  dispatcher.ExecuteCommand(12120);
  EXPECT_EQ(middle.Ran, (std::vector<int32_t>{12140, 12120}));
}

TEST_F(CommandDispatcherTest, ExecutorsRunTheirOwnRangeOnlyWhenEnabled) {
  testsupport::TRecordingCommandFamily edit, file;
  dispatcher.RegisterExecutor(3000, 5999, &edit);
  dispatcher.RegisterExecutor(100, 2999, &file);
  environment.Selection = true;
  dispatcher.ExecuteCommand(3340);  // Copy, with a selection
  dispatcher.ExecuteCommand(100);
  // 180 lies in the file executor's range, yet it must not show up in Ran: the dispatcher asks
  // whether a command is enabled before it hands it over.
  dispatcher.ExecuteCommand(180);  // Save: the document needs no saving
  EXPECT_EQ(edit.Ran, std::vector<int32_t>{3340});
  EXPECT_EQ(file.Ran, std::vector<int32_t>{100});
  dispatcher.UnregisterExecutor(&edit);
  // The command is still enabled but nobody holds its number now, so the count stays at the one
  // earlier run.
  dispatcher.ExecuteCommand(3340);
  EXPECT_EQ(edit.Ran.size(), 1u);
}

TEST_F(CommandDispatcherTest, CopyAndCutNeedMoreThanRowEndMarks) {
  EXPECT_FALSE(dispatcher.IsCommandEnabled(3340));  // no selection
  environment.Selection = true;
  EXPECT_TRUE(dispatcher.IsCommandEnabled(3340));
  EXPECT_TRUE(dispatcher.IsCommandEnabled(3420));
  // Selection stays true here, so the refusals below come from what is selected and not from a
  // missing selection.
  environment.RowEndsOnly = true;
  for (int32_t command : {3340, 3345, 3420, 5250, 3360}) EXPECT_FALSE(dispatcher.IsCommandEnabled(command)) << command;
  // Font and paragraph commands refuse a caret on a row-end mark too, but not New style.
  EXPECT_FALSE(dispatcher.IsCommandEnabled(12000));
  EXPECT_FALSE(dispatcher.IsCommandEnabled(9000));
  EXPECT_TRUE(dispatcher.IsCommandEnabled(9600));
  // Commands that carry data follow the same split: 212100, which takes a font name, is refused,
  // while 202500, which takes a link address, is not.
  EXPECT_FALSE(dispatcher.IsCommandEnabled(212100));
  EXPECT_TRUE(dispatcher.IsCommandEnabled(202500));
}

TEST_F(CommandDispatcherTest, SelectionLanguageAndBrowsingByPageInDraftViews) {
  environment.Selection = true;
  EXPECT_TRUE(dispatcher.IsCommandEnabled(864));
  environment.MixedLanguage = true;
  EXPECT_FALSE(dispatcher.IsCommandEnabled(864));
  environment.Browse = 4;
  EXPECT_TRUE(dispatcher.IsCommandEnabled(4226));
  // It takes both conditions to switch off 4225 and 4226: browse object 4 passed in the starting
  // view, and object 3 passes again in view 1.
  environment.View = 1;
  EXPECT_FALSE(dispatcher.IsCommandEnabled(4225));
  EXPECT_FALSE(dispatcher.IsCommandEnabled(4226));
  environment.Browse = 3;
  EXPECT_TRUE(dispatcher.IsCommandEnabled(4226));
  EXPECT_FALSE(dispatcher.IsCommandEnabled(1401));
}

TEST_F(CommandDispatcherTest, WithoutADocumentOnlyTheDocumentFreeCommandsAreEnabled) {
  // Takes away SetUp's document. The state source has no active one either, so the manager is left
  // without a command document.
  CommandManager().PopCommandDoc();
  struct Case {
    int32_t command;
    bool enabled;
  };
  // Numbers of one family can differ: 12000 is off and 12600 on, 100000 is on and 101210 off. The
  // rule therefore can't be reduced to whole ranges.
  for (const Case& c : {Case{100, true}, Case{120, true}, Case{140, false}, Case{180, false}, Case{3340, false},
                        Case{3840, false}, Case{6030, true}, Case{7000, true}, Case{8100, false}, Case{12600, true},
                        Case{12000, false}, Case{16119, true}, Case{90105, false}, Case{100000, true},
                        Case{101210, false}, Case{203600, false}, Case{206100, false}, Case{200600, true}})
    EXPECT_EQ(dispatcher.IsCommandEnabled(c.command), c.enabled) << c.command;
  // Puts the document back so that the pop in TearDown has its match.
  CommandManager().PushCommandDoc(&someDoc);
}

TEST_F(CommandDispatcherTest, FontCommandsSetTheirSlot) {
  dispatcher.ExecuteCommandWithText(212100, "Arial");
  dispatcher.ExecuteCommandWithNumber(212200, 24);
  dispatcher.ExecuteCommandWithNumber(212500, -1);
  // An entry holds the slot, the number and the text; an unused number is 0 and an unused text
  // leaves the trailing space. Slots don't follow the command order, since 212500 goes to slot 7,
  // and -1 passes through unchanged.
  EXPECT_EQ(environment.Log, (std::vector<std::string>{"slot 0 0 Arial", "slot 1 24 ", "slot 7 -1 "}));
}

TEST_F(CommandDispatcherTest, TextCommandsWithDataBringTheWritingTimeUpToDate) {
  struct Case {
    int32_t command;
    bool counted;
  };
  for (const Case c : {Case{203600, true}, Case{212200, true}, Case{209150, true}, Case{206100, false}, Case{202500, false}}) {
    // A fresh document for each case, so that time counted for one command can't be mistaken for
    // the next one's.
    TDoc doc(false);
    CommandManager().PushCommandDoc(&doc);
    // Each number has to be sent with the kind of data it takes: a zoom record, a text or a plain
    // number.
    if (c.command == 206100)
      dispatcher.ExecuteCommandWithData(206100, TZoomRecord{120, 0});
    else if (c.command == 202500)
      dispatcher.ExecuteCommandWithText(202500, "http://example.org/");
    else
      dispatcher.ExecuteCommandWithNumber(c.command, 24);
    // Must come before doc goes out of scope; it also uncovers someDoc again for TearDown.
    CommandManager().PopCommandDoc();
    EXPECT_EQ(doc.EditingTimeMs > 0, c.counted) << c.command;
    EXPECT_EQ(doc.LastEditTick != 0, c.counted) << c.command;
  }
}

TEST_F(CommandDispatcherTest, AddToFavoritesMakesALinkInASafeSubfolderOnly) {
  testsupport::TempDir temp;
  environment.Favorites = temp.Path() / "Favorites";
  const std::filesystem::path doc = temp.Path() / "letter.rtf";
  // The flags belong to the shared manager, so the bit is cleared first; finding it set later then
  // proves that this command set it.
  CommandManager().Flags &= ~0x20u;
  dispatcher.ExecuteCommandWithData(200600, TAddToFavoritesOptions{doc, "Work"});
  const std::filesystem::path link = environment.Favorites / "Work" / "letter.rtf.lnk";
  // The letter itself is never written, so the link points at nothing. is_symlink and read_symlink
  // look at the link, whereas exists would follow it and answer false.
  ASSERT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(std::filesystem::read_symlink(link), doc);
  EXPECT_TRUE(CommandManager().Flags & 0x20);
  for (const char* bad : {"../out", "a/b", "..", "x..y"}) {
    dispatcher.ExecuteCommandWithData(200600, TAddToFavoritesOptions{doc, bad});
    // This check judges a single name and so refuses a/b, although the command takes a path of
    // such names, as Work/Inner shows below. Two dots are refused even inside a name, as in x..y.
    EXPECT_FALSE(IsSafeFavoritesSubFolder(bad)) << bad;
  }
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out"));
  EXPECT_TRUE(IsSafeFavoritesSubFolder(""));
  // A subfolder of a subfolder is a path of plain names, each level made when missing; a path
  // with an empty, dot-dot or absolute part, or one that passes through a link, makes nothing.
  dispatcher.ExecuteCommandWithData(200600, TAddToFavoritesOptions{doc, "Work/Inner"});
  EXPECT_EQ(std::filesystem::read_symlink(environment.Favorites / "Work" / "Inner" / "letter.rtf.lnk"), doc);
  // Jump leads back to the temp folder, so following it for Jump/out would create out beside
  // Favorites, where the check below looks.
  std::filesystem::create_directory_symlink(temp.Path(), environment.Favorites / "Jump");
  for (const char* bad : {"Work//Inner", "Work/../../out", "/out", "Work/", "Jump/out", "Work/./x"})
    dispatcher.ExecuteCommandWithData(200600, TAddToFavoritesOptions{doc, bad});
  // Each check watches the place where a refused path would land: Work/../../out and Jump/out
  // here, Work/./x in Work, and /out in Favorites if its leading slash were dropped.
  EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out"));
  EXPECT_FALSE(std::filesystem::exists(environment.Favorites / "Work" / "x"));
  EXPECT_FALSE(std::filesystem::exists(environment.Favorites / "out"));
}

}  // namespace
