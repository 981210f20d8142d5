/*
 * Drives the toolbar customising model through a recording host, so its rules can be checked
 * without a window. A test gives the host's Settings a starting state, builds a model on it, then
 * makes the selections, moves and drops a user would. The model edits lists of its own;
 * host.Settings and host.Calls show what reached the toolbars and when. Settings must be in place
 * before the model is constructed, because it takes its lists, its check boxes and the state that
 * Cancel gives back at that moment.
 */
#include "shell/toolbars/CustomizeToolbarModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/Options.h"
#include "shell/CommandManager.h"
#include "shell/toolbars/ToolbarRows.h"
#include "support/RecordingToolbarCustomizeHost.h"
#include "support/ScriptedStateSource.h"

namespace {

// The separator is a command value like the others, so it can stand in a command list, and more
// than once.
constexpr int32_t S = kToolbarSeparator;

class CustomizeToolbarModelTest : public ::testing::Test {
protected:
  // The options and the command manager are global. Without this a test would start with whatever
  // the one before it left there.
  void SetUp() override {
    Options() = TOptions();
    CommandManager().SetStateSource(&states);
  }
  // The manager holds the address of a member of this fixture, which is gone once the test ends,
  // so the pointer is cleared here.
  void TearDown() override { CommandManager().SetStateSource(nullptr); }

  static std::vector<int32_t> CommandsOf(const std::vector<TToolbarCommandItem>& items) {
    std::vector<int32_t> commands;
    for (const TToolbarCommandItem& item : items) commands.push_back(item.Command);
    return commands;
  }
  // Gives the first matching row, or -1 for none. Row 0 of the available list is the separator, so
  // a result above 0 means that a real command is offered.
  static int RowOf(const std::vector<TToolbarCommandItem>& items, int32_t command) {
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].Command == command) return static_cast<int>(i);
    return -1;
  }
  // A toolbar of its own for the test, on the main set of the Standard toolbar.
  void SetStandard(const std::vector<int32_t>& commands) { host.Settings.Toolbars[0].Commands = commands; }

  testsupport::TScriptedStateSource states;
  // Settings is what the model reads and applies to; Calls keeps the names of the host calls in
  // order, "apply" and "switch" among them.
  testsupport::TRecordingToolbarCustomizeHost host;
};

TEST_F(CustomizeToolbarModelTest, TheListsShowTheCategorysCommandsLessTheInstalledOnesAndTheToolbarsCommands) {
  // 999999 is no known command, yet it keeps its row: the installed list has four items and the
  // last reads "Unknown command".
  SetStandard({100, S, 120, 999999});
  TCustomizeToolbarModel model(host, 0);
  EXPECT_EQ(TCustomizeToolbarModel::CategoryName(0), "File");
  EXPECT_EQ(TCustomizeToolbarModel::CategoryName(7), "Window and Help");
  EXPECT_EQ(TCustomizeToolbarModel::CategoryName(8), "All Commands");
  EXPECT_EQ(TCustomizeToolbarModel::ToolbarName(2), "Extended");
  EXPECT_EQ(model.Category(), 0);

  const auto& available = model.Available();
  ASSERT_FALSE(available.empty());
  EXPECT_EQ(available[0], (TToolbarCommandItem{"Separator", S}));
  EXPECT_EQ(RowOf(available, 100), -1) << "installed already";
  EXPECT_EQ(RowOf(available, 120), -1);
  EXPECT_GT(RowOf(available, 105), 0) << "File's other commands are offered";
  EXPECT_EQ(RowOf(available, 3840), -1) << "an Edit command";
  EXPECT_EQ(model.AvailableRow(), 0);

  const auto& installed = model.Installed();
  ASSERT_EQ(installed.size(), 4u);
  EXPECT_EQ(installed[1].Text, "Separator");
  EXPECT_EQ(installed[3].Text, "Unknown command");
  EXPECT_EQ(installed[0].Text, CommandManager().GetCommandHint(100, false, false, false));
  EXPECT_EQ(model.InstalledRow(), 0);
  EXPECT_FALSE(model.CanMoveUp());
  EXPECT_TRUE(model.CanMoveDown());

  // "All Commands": every category but the special menu commands, each command once, by text.
  model.SetCategory(8);
  const auto& all = model.Available();
  EXPECT_EQ(all[0].Command, S);
  std::set<int32_t> seen;
  // Starts at 1 because row 0 is the separator, which is not one of the category commands checked
  // here.
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_TRUE(seen.insert(all[i].Command).second) << all[i].Command << " listed twice";
    EXPECT_FALSE(IsListCommand(all[i].Command)) << all[i].Command;
  }
  EXPECT_TRUE(seen.count(3840) && seen.count(90000) && seen.count(6220));
  EXPECT_FALSE(seen.count(6030) || seen.count(1310)) << "special menu commands";
  EXPECT_FALSE(seen.count(100)) << "installed already";
  // The separator stands outside the order, so the first pair compared is rows 1 and 2.
  for (size_t i = 2; i < all.size(); ++i) {
    AnsiString a = all[i - 1].Text, b = all[i].Text;
    // Both texts are lowered because the order ignores case; a plain comparison would put "Z"
    // before "a".
    std::transform(a.begin(), a.end(), a.begin(), ::tolower);
    std::transform(b.begin(), b.end(), b.begin(), ::tolower);
    EXPECT_LE(a, b) << "sorted by text at " << i;
  }
}

// A toolbar index the dialog does not offer (the preview and header-and-footer toolbars, which
// an overflow pop-up's customise button sets) opens the first toolbar.
TEST_F(CustomizeToolbarModelTest, ThePreviewAndHeaderFooterToolbarsOpenTheFirstToolbar) {
  // Index 2 is kept, while 3, 4 and -1 fall back to 0. The installed list is compared as well, so
  // the fallback must load toolbar 0 and not just report its number.
  for (const auto& [index, expected] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {3, 0}, {4, 0}, {-1, 0}}) {
    TCustomizeToolbarModel model(host, index);
    EXPECT_EQ(model.Toolbar(), expected) << index;
    EXPECT_EQ(CommandsOf(model.Installed()), DefaultToolbarCommands(expected)) << index;
  }
}

TEST_F(CustomizeToolbarModelTest, AddingSeparatorTwiceGivesTwoSeparatorsAndKeepsSeparatorSelected) {
  SetStandard({100, 120});
  TCustomizeToolbarModel model(host, 0);
  const size_t offered = model.Available().size();
  model.SelectInstalled(1);
  ASSERT_EQ(model.AvailableRow(), 0);
  // Add inserts at the selected installed row. With row 1 selected, {100, 120} becomes {100, S,
  // 120} and row 1 is the new separator; the second Add goes in front of that one and gives {100,
  // S, S, 120}.
  model.Add();
  EXPECT_EQ(model.InstalledRow(), 1) << "the new item is selected";
  model.Add();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{100, S, S, 120}));
  EXPECT_EQ(model.AvailableRow(), 0);
  EXPECT_EQ(model.Available()[0].Command, S);
  // An ordinary command leaves the available list when it is added. The separator stays, so the
  // size and the selection are as before.
  EXPECT_EQ(model.Available().size(), offered);
  EXPECT_TRUE(model.Changed());
  EXPECT_TRUE(host.Calls.empty()) << "the toolbars change only on apply";
  EXPECT_EQ(host.Settings.Toolbars[0].Commands, (std::vector<int32_t>{100, 120}));
}

TEST_F(CustomizeToolbarModelTest, AnAddedCommandLeavesTheAvailableListWhichSelectsItsNeighbour) {
  SetStandard({100});
  TCustomizeToolbarModel model(host, 0);
  // A copy, because Add changes the list and the old rows are needed for comparison below.
  const auto before = model.Available();
  const int row = RowOf(before, 105);
  ASSERT_GT(row, 0);
  // 105 must have a row after it, or there would be no following command for the selection to go
  // to.
  ASSERT_LT(static_cast<size_t>(row) + 1, before.size());
  model.SelectAvailable(row);
  model.SelectInstalled(0);
  model.Add();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{105, 100})) << "before the selected installed item";
  EXPECT_EQ(model.InstalledRow(), 0);
  EXPECT_EQ(RowOf(model.Available(), 105), -1);
  EXPECT_EQ(model.Available()[static_cast<size_t>(model.AvailableRow())].Command, before[static_cast<size_t>(row) + 1].Command)
      << "the command after it";

  // The last one added: the one before it is selected.
  const int last = static_cast<int>(model.Available().size()) - 1;
  // Read before Add, which shortens the list. No row follows the last one, so the selection has to
  // step back instead of on.
  const int32_t beforeLast = model.Available()[static_cast<size_t>(last) - 1].Command;
  model.SelectAvailable(last);
  model.Add();
  EXPECT_EQ(model.Available()[static_cast<size_t>(model.AvailableRow())].Command, beforeLast);
}

TEST_F(CustomizeToolbarModelTest, RemovingGivesTheCommandBackSelectedAndSelectsTheInstalledNeighbour) {
  SetStandard({100, 120, 180});
  TCustomizeToolbarModel model(host, 0);
  model.SelectInstalled(1);
  // Removing 120 from {100, 120, 180} moves 180 up into row 1, and that row stays selected.
  model.Remove();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{100, 180}));
  EXPECT_EQ(model.Installed()[static_cast<size_t>(model.InstalledRow())].Command, 180) << "the one after it";
  ASSERT_GE(model.AvailableRow(), 0);
  EXPECT_EQ(model.Available()[static_cast<size_t>(model.AvailableRow())].Command, 120);
  model.SelectInstalled(1);
  // Row 1 is now the last. Nothing moves up into it, so the selection goes back to row 0, which
  // holds 100.
  model.Remove();
  EXPECT_EQ(model.Installed()[static_cast<size_t>(model.InstalledRow())].Command, 100) << "the last: the one before it";

  // The only command: the list is empty, and OK hides the toolbar.
  model.Remove();
  EXPECT_TRUE(model.Installed().empty());
  // -1 stands for no selection. The queries that enable removing and moving must then be false, as
  // there is no item to act on.
  EXPECT_EQ(model.InstalledRow(), -1);
  EXPECT_FALSE(model.CanRemove());
  EXPECT_FALSE(model.CanMoveUp() || model.CanMoveDown());
  EXPECT_EQ(model.Ok(), 0);
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"apply"}));
  EXPECT_TRUE(host.Settings.Toolbars[0].Commands.empty());
  // Having no commands is what hides a toolbar here; toolbar 1 still has its own and stays shown.
  EXPECT_FALSE(IsToolbarShown(host.Settings, 0, false, TToolbarShowState{}));
  EXPECT_TRUE(IsToolbarShown(host.Settings, 1, false, TToolbarShowState{}));

  // Adding to the empty list puts the command first.
  model.SelectAvailable(0);
  // Add otherwise inserts before the selected installed item. With row -1 there is none, and the
  // separator goes in at 0.
  model.Add();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{S}));
}

TEST_F(CustomizeToolbarModelTest, TheArrowsMoveTheSelectedItemWhichStaysSelected) {
  SetStandard({100, 120, 180});
  TCustomizeToolbarModel model(host, 0);
  model.SelectInstalled(0);
  // The item changes places with its neighbour and the selection goes along, so repeated calls
  // carry 100 from row 0 to 1 to 2.
  model.MoveDown();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{120, 100, 180}));
  EXPECT_EQ(model.InstalledRow(), 1);
  model.MoveDown();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{120, 180, 100}));
  EXPECT_EQ(model.InstalledRow(), 2);
  EXPECT_FALSE(model.CanMoveDown());
  // Callers need not ask CanMoveDown first: on the last row the call leaves the order alone.
  model.MoveDown();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{120, 180, 100})) << "nothing below the last";
  model.MoveUp();
  model.MoveUp();
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{100, 120, 180}));
  EXPECT_EQ(model.InstalledRow(), 0);
  // Changed tells that edits were made, not that the result differs: the order is back to 100,
  // 120, 180 here.
  EXPECT_TRUE(model.Changed());
}

// Drags: the position under the pointer rounds to the nearest gap; an installed item dropped on
// its own place or just below it is refused; one moved down lands where the marker showed.
TEST_F(CustomizeToolbarModelTest, DropPositionsAndWhichDropsAreTaken) {
  SetStandard({100, 120, 180, 200});
  TCustomizeToolbarModel model(host, 0);
  struct TCase {
    int Top, Y, Position;
  };
  // The items are 24 pixels high, so the gap is Top + (Y + 12) / 24, held to the item count. Y 35
  // gives 47 / 24 = 1 and Y 36 gives 48 / 24 = 2; Top 2 with Y 60 gives 2 + 3 = 5, cut to 4.
  for (const TCase& c : {TCase{0, 0, 0}, TCase{0, 11, 0}, TCase{0, 12, 1}, TCase{0, 35, 1}, TCase{0, 36, 2}, TCase{1, 24, 2},
                         TCase{0, 500, 4}, TCase{2, 60, 4}})
    EXPECT_EQ(model.DropPosition(c.Top, c.Y, 24), c.Position) << c.Top << " " << c.Y;

  // Positions are gaps: gap 1 lies above item 1 and gap 2 below it, so both would leave the order
  // as it is. Four items have gaps 0 to 4, which is why 5 is refused further down.
  EXPECT_FALSE(model.AcceptsDrop(1, 1)) << "its own place";
  EXPECT_FALSE(model.AcceptsDrop(1, 2)) << "just below it";
  EXPECT_TRUE(model.AcceptsDrop(1, 0));
  EXPECT_TRUE(model.AcceptsDrop(1, 3));
  EXPECT_TRUE(model.AcceptsDrop(1, 4));
  EXPECT_FALSE(model.AcceptsDrop(1, 5));
  EXPECT_TRUE(model.AcceptsDrop(std::nullopt, 1)) << "from the available list anywhere";
  EXPECT_TRUE(model.AcceptsDrop(std::nullopt, 4));

  // MoveInstalled applies the same rule as AcceptsDrop itself, so a refused move does not even
  // mark the model as changed.
  model.MoveInstalled(1, 2);
  EXPECT_FALSE(model.Changed()) << "refused";
  // Taking 100 out of row 0 shifts the items below it up by one, so gap 3 becomes row 2, between
  // 180 and 200.
  model.MoveInstalled(0, 3);
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{120, 180, 100, 200})) << "one less when it came from above";
  EXPECT_EQ(model.InstalledRow(), 2);
  // An item moved up needs no such correction, as nothing above its old row has shifted: 200 lands
  // in row 0 exactly.
  model.MoveInstalled(3, 0);
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{200, 120, 180, 100}));
  EXPECT_EQ(model.InstalledRow(), 0);

  // From the available list: inserted at the position and selected.
  const int row = RowOf(model.Available(), 105);
  model.SelectAvailable(row);
  model.DropAvailable(4);
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{200, 120, 180, 100, 105}));
  EXPECT_EQ(model.InstalledRow(), 4);
  EXPECT_EQ(RowOf(model.Available(), 105), -1);

  // The available list takes an installed item back as "<<" does.
  EXPECT_TRUE(model.AvailableAcceptsDrop());
  // The argument is the installed row being dragged and not the selection, which stands at row 4:
  // it is 200 in row 0 that goes.
  model.DropOnAvailable(0);
  EXPECT_EQ(CommandsOf(model.Installed()), (std::vector<int32_t>{120, 180, 100, 105}));
  EXPECT_EQ(model.Installed()[static_cast<size_t>(model.InstalledRow())].Command, 120);
}

TEST_F(CustomizeToolbarModelTest, DraggingBeyondTheInstalledListScrollsIt) {
  struct TCase {
    int X, Y, Top, Lines;
  };
  // A list 200 x 240 of 24-pixel items, ten visible of 30.
  for (const TCase& c : {TCase{50, -2, 5, 0}, TCase{50, -3, 5, -1}, TCase{50, -50, 5, -2}, TCase{50, -500, 5, -5},
                         TCase{50, -50, 0, 0}, TCase{-1, -50, 5, 0}, TCase{200, 300, 5, 0}, TCase{50, 242, 5, 0},
                         TCase{50, 243, 5, 1}, TCase{50, 300, 5, 2}, TCase{50, 1000, 5, 15}, TCase{50, 300, 20, 0},
                         TCase{50, 100, 5, 0}})
    EXPECT_EQ(TCustomizeToolbarModel::AutoScrollLines(c.X, c.Y, 200, 240, 24, c.Top, 10, 30), c.Lines)
        << c.X << "," << c.Y << " top " << c.Top;
}

TEST_F(CustomizeToolbarModelTest, SwitchingThePageSwitchesTheToolbarsAtOnceAndListsTheAlternativeSet) {
  TCustomizeToolbarModel model(host, 1);
  model.SetCategory(4);  // Format
  EXPECT_EQ(model.Page(), 0);
  EXPECT_GT(RowOf(model.Available(), 12320), 0) << "not on the main Formatting toolbar";
  model.SetPage(1);
  // The page goes to the host without waiting for Apply, and as a "switch", so the stored command
  // lists are not applied by it.
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"switch"}));
  EXPECT_EQ(model.Page(), 1);
  EXPECT_EQ(CommandsOf(model.Installed()), DefaultToolbarAlternativeCommands(1));
  EXPECT_EQ(RowOf(model.Available(), 12320), -1) << "on the alternative Formatting toolbar";
  model.SetPage(1);
  EXPECT_EQ(host.Calls.size(), 1u) << "the page shown already";
  // Cancel without an apply changes nothing; the switch stays.
  model.Cancel();
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"switch"}));
  EXPECT_TRUE(host.Alternative);
}

TEST_F(CustomizeToolbarModelTest, CancelAfterApplyGivesBackTheOpeningSettings) {
  SetStandard({100, 120});
  TCustomizeToolbarModel model(host, 0);
  model.Add();  // a separator
  model.ShowHotKeys = false;
  // Apply takes the command lists but leaves the check boxes, so the ShowHotKeys set just above
  // stays in the model.
  model.Apply();
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"apply"}));
  EXPECT_EQ(host.Settings.Toolbars[0].Commands, (std::vector<int32_t>{S, 100, 120}));
  EXPECT_TRUE(host.Settings.ShowHotKeys) << "the check boxes count on OK";
  EXPECT_TRUE(model.Applied());
  EXPECT_FALSE(model.Changed());
  model.SelectInstalled(2);
  model.Remove();
  // Two edits are open here: the applied separator and the removal of 120, which was not applied.
  // Cancel drops the second and undoes the first by applying the opening settings, hence the
  // second "apply".
  model.Cancel();
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"apply", "apply"}));
  EXPECT_EQ(host.Settings.Toolbars[0].Commands, (std::vector<int32_t>{100, 120}));
}

TEST_F(CustomizeToolbarModelTest, OkAppliesOnlyWhatChangedTheCheckBoxesToo) {
  {
    TCustomizeToolbarModel model(host, 2);
    EXPECT_EQ(model.Ok(), 2) << "the toolbar to open with next time";
    EXPECT_TRUE(host.Calls.empty()) << "nothing changed";
  }
  {
    TCustomizeToolbarModel model(host, 0);
    EXPECT_TRUE(model.ShowHotKeys);
    // The check box is the only setting changed in this block: SetToolbar selects another toolbar
    // to show and to return from Ok. The single "apply" is therefore due to the check box.
    model.ShowHotKeys = false;
    model.SetToolbar(1);
    EXPECT_EQ(model.Ok(), 1);
    EXPECT_EQ(host.Calls, (std::vector<std::string>{"apply"}));
    EXPECT_FALSE(host.Settings.ShowHotKeys);
    EXPECT_TRUE(host.Settings.DblCtrl);
  }
}

TEST_F(CustomizeToolbarModelTest, RestoreDefaultAppliesTheBuiltInToolbarsAtOnce) {
  SetStandard({100});
  // Set before the model is built, since the model copies the check boxes when it opens.
  host.Settings.DblCtrl = false;
  TCustomizeToolbarModel model(host, 0);
  EXPECT_FALSE(model.DblCtrl);
  // Unlike Apply, this reaches the check boxes too: DblCtrl is true again both in the host and in
  // the model.
  model.RestoreDefault();
  EXPECT_EQ(host.Calls, (std::vector<std::string>{"apply"}));
  EXPECT_EQ(host.Settings.Toolbars[0].Commands, DefaultToolbarCommands(0));
  EXPECT_TRUE(host.Settings.DblCtrl);
  EXPECT_TRUE(model.DblCtrl);
  EXPECT_EQ(CommandsOf(model.Installed()), DefaultToolbarCommands(0));
  // Cancel now gives back what the dialog opened with.
  model.Cancel();
  EXPECT_EQ(host.Settings.Toolbars[0].Commands, (std::vector<int32_t>{100}));
  EXPECT_FALSE(host.Settings.DblCtrl);
}

}  // namespace
