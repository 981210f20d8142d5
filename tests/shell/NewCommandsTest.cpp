/*
 * Checks how commands newer than the version that ran last are found, listed in a notice and
 * marked, and how command list items choose their picture and shorten their text. FindNewCommands
 * picks command numbers from a table, and NewCommandItems turns such numbers into pairs of text
 * and command. IsNewCommand answers from the list held by NewCommandList. That list, the options
 * and the command manager are shared by the whole program, so a test that changes the list or the
 * manager's state source puts it back at its end.
 */
#include "shell/NewCommands.h"

#include <gtest/gtest.h>

#include "core/Options.h"
#include "shell/CommandManager.h"
#include "shell/toolbars/CommandListItems.h"
#include "support/ScriptedStateSource.h"

namespace {

TEST(NewCommands, RowsNewerThanTheVersionThatRanLastAreFoundInTableOrder) {
  // The result follows the table and not the versions: 3340 comes before 3360 although its version
  // is higher. The row of zeros yields no command and does not end the search, since 3360 after it
  // is still found.
  const std::vector<TNewCommandRow> table = {{600, 10205000, 0}, {3340, 20001000, 0}, {0, 0, 0}, {3360, 20000500, 600}};
  EXPECT_EQ(FindNewCommands(table, 10000000), (std::vector<int32_t>{600, 3340, 3360}));
  EXPECT_EQ(FindNewCommands(table, 20000000), (std::vector<int32_t>{3340, 3360}));
  EXPECT_EQ(FindNewCommands(table, 20000500), std::vector<int32_t>{3340}) << "the row of the version that ran is not new";
  EXPECT_TRUE(FindNewCommands(table, kThisProgramVersion).empty()) << "this version ran already";
  EXPECT_TRUE(FindNewCommands(table, 30000000).empty());
  EXPECT_TRUE(FindNewCommands(kNewCommandTable, 0).empty()) << "the program's table names no command";
  EXPECT_TRUE(CommandManager().CheckNewCommands(0).empty());
}

TEST(NewCommands, TheNoticeListsTheLastNewCommandFirstWithItsCategory) {
  Options() = TOptions();
  testsupport::TScriptedStateSource states;
  CommandManager().SetStateSource(&states);
  // A, B, C in the order found.
  const auto items = NewCommandItems(CommandManager(), {600, 3340, 3360});
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].second, 3360);
  EXPECT_EQ(items[1].second, 3340);
  EXPECT_EQ(items[2].second, 600);
  EXPECT_EQ(items[1].first, "Copy (Category: Edit)");
  for (const auto& [text, command] : items) EXPECT_NE(text.find("(Category: "), std::string::npos) << command;
  // The state source is a local of this test while the manager lives on, so the pointer is
  // withdrawn before the local goes.
  CommandManager().SetStateSource(nullptr);
}

TEST(NewCommands, TheNewCommandListMarksItsCommands) {
  NewCommandList() = {3340};
  EXPECT_TRUE(IsNewCommand(3340));
  EXPECT_FALSE(IsNewCommand(600));
  NewCommandList().clear();
  EXPECT_FALSE(IsNewCommand(3340));
}

// A picture index of 0 or more is not the only way to a picture. 98765 and the separator have the
// same index and hint flag, as do 600 and the box, so the command number itself has to decide
// between them.
TEST(CommandListItems, PicturesForBoxesPicturedCommandsAndNumbersWithoutText) {
  struct TCase {
    int32_t command;
    int32_t imageIndex;
    bool hasHint;
    bool picture;
  } cases[] = {
      {3340, 12, true, true},            // a command with a button picture
      {600, -1, true, false},            // a command without one: its text only
      {98765, -1, false, true},          // a number the program has no text for: a blank picture
      {200010, -1, true, true},          // a box
      {kSeparatorItem, -1, false, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(CommandItemHasPicture(c.command, c.imageIndex, c.hasHint), c.picture) << c.command;
}

TEST(CommandListItems, LongTextsLoseTheirEndAndTrailingDelimitersBeforeTheDots) {
  // One pixel per character for the test.
  const auto width = [](const AnsiString& s) { return static_cast<int>(s.size()); };
  // A text exactly as wide as the room stays whole; the margin of 2 counts only once something
  // must be cut.
  EXPECT_EQ(ShortenCommandText("Copy", 4, width), "Copy") << "fits";
  // Room 12: the text with "..." must be at most 10 wide, then "Paste, " loses ", ".
  EXPECT_EQ(ShortenCommandText("Paste, special", 12, width), "Paste...");
  // "Insert " is 7 wide and 10 with the dots, so it fits, and then its trailing blank goes. The
  // next text has no delimiter at the cut and keeps all 7 letters.
  EXPECT_EQ(ShortenCommandText("Insert picture", 12, width), "Insert...");
  EXPECT_EQ(ShortenCommandText("ABCDEFGHIJKLMNOP", 12, width), "ABCDEFG...");
  EXPECT_TRUE(CommandItemWantsHint(200, 220, 16, false));
  EXPECT_FALSE(CommandItemWantsHint(150, 220, 16, false));
  EXPECT_TRUE(CommandItemWantsHint(180, 220, 16, true)) << "the scroll bar takes room";
}

}  // namespace
