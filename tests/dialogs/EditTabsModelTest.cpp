// The Tabs dialog's model: the selected stop's buttons, adding, moving, merging and deleting stops
// on a working copy, the full table's refusal, and what OK gives back; the tab position's range.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

#include "core/MeasureUnits.h"
#include "dialogs/EditTabsModel.h"
#include "support/MessageScript.h"

namespace {

// Answers the position dialog from a queue of positions (twips; nullopt: Cancel) and keeps what
// it was asked.
struct TPositionAnswers {
  // One entry is used up per question, from the front.
  std::deque<std::optional<int32_t>> Answers;
  std::vector<std::optional<TTabStop>> Asked;
  TEditTabsModel::TAskPosition Ask() {
    // The callback holds a pointer to this object, so the object must stay in place for as long as
    // a model may still ask.
    return [this](std::optional<TTabStop> stop) -> std::optional<TTabStop> {
      Asked.push_back(stop);
      // A question with no answer queued fails the test and then acts as Cancel, so the model
      // under test can still run on.
      if (Answers.empty()) {
        ADD_FAILURE() << "the position dialog was not expected";
        return std::nullopt;
      }
      const std::optional<int32_t> answer = Answers.front();
      Answers.pop_front();
      if (!answer) return std::nullopt;
      // The answer is a bare left stop without a leader. When a moved stop still has its own kind
      // and leader, the model must have kept them.
      return PackTabStop(*answer, tkLeft, tlNone);
    };
  }
};

class EditTabsModelTest : public ::testing::Test {
protected:
  // A shared table of the stops, as a document's paragraph refers to it.
  int32_t Share(std::initializer_list<TTabStop> stops) {
    // Returns the index under which the manager shares the table; the models below are given that
    // index, not the stops.
    TTabTable table;
    table.Stops = stops;
    return manager.FindOrAdd(table);
  }
  // Only the positions, in table order, so a comparison also checks the sorting. Kinds and leaders
  // are left out and need their own checks.
  std::vector<int32_t> Positions(const TEditTabsModel& model) {
    std::vector<int32_t> out;
    for (TTabStop stop : model.Table().Stops) out.push_back(TabPosition(stop));
    return out;
  }

  TTabManager manager;
  TPositionAnswers answers;
  testsupport::TMessageScript messages;
};

TEST_F(EditTabsModelTest, ThePreselectedStopIsSelectedAndAnUndefinedOneSelectsTheFirst) {
  const int32_t table = Share({PackTabStop(720, tkLeft, tlNone), PackTabStop(1440, tkRight, tlDots),
                               PackTabStop(2160, tkDecimal, tlNone)});
  struct TCase {
    int Preselect;
    int Selected;
  };
  // An index outside the three stops, whether -1 or 7, falls back to the first stop, just as
  // kUndefined does.
  for (const TCase c : {TCase{1, 1}, TCase{2, 2}, TCase{kUndefined, 0}, TCase{-1, 0}, TCase{7, 0}}) {
    // The record's values are the default tab width, the index of the shared table and a value
    // that is only carried through. The flag after the manager is set when the dialog is opened
    // from the style editor.
    TEditTabsModel model({720, table, 0}, manager, false, answers.Ask());
    model.Select(c.Preselect);
    EXPECT_EQ(model.Selected(), c.Selected) << c.Preselect;
  }
  TEditTabsModel model({720, table, 0}, manager, false, answers.Ask());
  model.Select(1);
  EXPECT_EQ(model.CheckedKind(), tkRight);
  EXPECT_EQ(model.CheckedLeader(), tlDots);
}

TEST_F(EditTabsModelTest, ABarTabDisablesTheLeadersAndSwitchedToLeftGetsItsOldLeaderBack) {
  const int32_t table = Share({PackTabStop(720, tkBar, tlHyphens), PackTabStop(1440, tkLeft, tlNone)});
  TEditTabsModel model({720, table, 0}, manager, false, answers.Ask());
  // Nothing has called Select yet: a new model with stops starts on the first one.
  ASSERT_EQ(model.Selected(), 0);
  EXPECT_TRUE(model.AlignmentEnabled());
  EXPECT_EQ(model.CheckedKind(), tkBar);
  EXPECT_FALSE(model.LeaderEnabled());
  EXPECT_EQ(model.CheckedLeader(), -1) << "no leader button is checked for a bar tab";
  // The leader is refused while the stop is a bar tab. The hyphens therefore stay stored, and
  // SetKind brings them back into view below.
  model.SetLeader(tlDots);
  EXPECT_EQ(TabLeader(model.Table().Stops[0]), tlHyphens) << "a bar tab keeps its leader";
  model.SetKind(tkLeft);
  EXPECT_TRUE(model.LeaderEnabled());
  EXPECT_EQ(model.CheckedLeader(), tlHyphens);
  EXPECT_EQ(model.Table().Stops[0], PackTabStop(720, tkLeft, tlHyphens));
  // The other way the leader is kept as well, only no longer shown.
  model.SetLeader(tlUnderline);
  model.SetKind(tkBar);
  EXPECT_EQ(model.Table().Stops[0], PackTabStop(720, tkBar, tlUnderline));
  // The edits went to the model's own copy. The shared table must not change under other
  // paragraphs that refer to it by the same index.
  EXPECT_EQ(manager.GetTable(table)->Stops[0], PackTabStop(720, tkBar, tlHyphens)) << "the shared table is not touched";
}

TEST_F(EditTabsModelTest, ModifyingAStopOntoAnotherLeavesTheOneThatWasThere) {
  const int32_t table = Share({PackTabStop(720, tkCenter, tlDots), PackTabStop(1440, tkRight, tlUnderline),
                               PackTabStop(2880, tkDecimal, tlHyphens)});
  TEditTabsModel model({720, table, 0}, manager, false, answers.Ask());
  model.Select(0);
  // The place at 1440 is taken. The stop moved from 720 disappears, the one at 1440 keeps its
  // right alignment and underline, and three stops become two.
  answers.Answers = {1440};
  model.Modify();
  ASSERT_EQ(answers.Asked.size(), 1u);
  EXPECT_EQ(answers.Asked[0], PackTabStop(720, tkCenter, tlDots)) << "the dialog starts at the stop";
  EXPECT_EQ(Positions(model), (std::vector<int32_t>{1440, 2880}));
  EXPECT_EQ(model.Table().Stops[0], PackTabStop(1440, tkRight, tlUnderline));
  // The selection goes to the stop that was already there, which is now the first in the table.
  EXPECT_EQ(model.Selected(), 0);
  // Moved to a free place, a stop keeps its kind and leader and the table stays sorted.
  model.Select(1);
  // The stop at 2880 is second in the table. At 1000 it sorts in front of 1440, so the selected
  // index has to follow it from 1 to 0.
  answers.Answers = {1000};
  model.Modify();
  EXPECT_EQ(Positions(model), (std::vector<int32_t>{1000, 1440}));
  EXPECT_EQ(model.Table().Stops[0], PackTabStop(1000, tkDecimal, tlHyphens));
  EXPECT_EQ(model.Selected(), 0) << "the moved stop is selected";
  // Cancel moves nothing.
  answers.Answers = {std::nullopt};
  model.Modify();
  EXPECT_EQ(Positions(model), (std::vector<int32_t>{1000, 1440}));
}

TEST_F(EditTabsModelTest, DeletingTheLastStopDisablesEveryButtonAndOkGivesNoTable) {
  const int32_t table = Share({PackTabStop(720, tkDecimal, tlDots)});
  TEditTabsModel model({720, table, 99}, manager, false, answers.Ask());
  EXPECT_TRUE(model.EditEnabled());
  model.Delete();
  // With no stops left the selection is -1, and the checked kind and leader report -1 as well.
  EXPECT_EQ(model.Selected(), -1);
  EXPECT_FALSE(model.AlignmentEnabled());
  EXPECT_FALSE(model.LeaderEnabled());
  EXPECT_FALSE(model.EditEnabled());
  EXPECT_EQ(model.CheckedKind(), -1);
  EXPECT_EQ(model.CheckedLeader(), -1);
  model.Delete();  // nothing left to delete
  // Changing the kind without a selected stop must do nothing, since there is no stop at index -1
  // to write to.
  model.SetKind(tkRight);
  model.Modify();
  EXPECT_TRUE(answers.Asked.empty()) << "Modify asks nothing without a stop";
  // 1134 twips are very nearly 2 cm, so the width survives being turned into the unit and back
  // again.
  const TTabsRecord result = model.Accept(TwipsToMeasurement(1134, muCentimetres), muCentimetres);
  // An empty working copy is not shared as an empty table; -1 stands for no table.
  EXPECT_EQ(result.TabTable, -1);
  EXPECT_EQ(result.DefaultTabWidth, 1134);
  EXPECT_EQ(result.Carried, 99) << "carried through unchanged";
}

TEST_F(EditTabsModelTest, FromTheStyleEditorTheDefaultWidthComesBackUnchanged) {
  // A table index of -1 starts the model without stops, and the true flag is what hides the
  // default width.
  TEditTabsModel model({567, -1, 0}, manager, true, answers.Ask());
  EXPECT_TRUE(model.HideDefault());
  answers.Answers = {2000};
  model.Add();
  // The width handed over is 1440 twips, but with the default hidden Accept must ignore it and
  // give back the 567 from the record.
  const TTabsRecord result = model.Accept(TwipsToMeasurement(1440, muInches), muInches);
  EXPECT_EQ(result.DefaultTabWidth, 567);
  const TTabTable* shared = manager.GetTable(result.TabTable);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->Stops, (std::vector<TTabStop>{PackTabStop(2000, tkLeft, tlNone)}));
  // The same stops again name the same shared table.
  TEditTabsModel again({567, result.TabTable, 0}, manager, false, answers.Ask());
  // FindOrAdd finds the equal table, so accepting unchanged stops gives the same index and no
  // second copy.
  EXPECT_EQ(again.Accept(TwipsToMeasurement(567, muCentimetres), muCentimetres).TabTable, result.TabTable);
}

TEST_F(EditTabsModelTest, AddingPlacesALeftStopOrSelectsTheOneAlreadyThere) {
  const int32_t table = Share({PackTabStop(720, tkRight, tlDots), PackTabStop(2880, tkCenter, tlNone)});
  TEditTabsModel model({720, table, 0}, manager, false, answers.Ask());
  // One answer for each of the three calls of Add: a free place, a place already taken, and
  // Cancel.
  answers.Answers = {1440, 2880, std::nullopt};
  model.Add();
  EXPECT_EQ(Positions(model), (std::vector<int32_t>{720, 1440, 2880}));
  EXPECT_EQ(model.Selected(), 1);
  EXPECT_EQ(model.Table().Stops[1], PackTabStop(1440, tkLeft, tlNone));
  model.Add();
  EXPECT_EQ(Positions(model), (std::vector<int32_t>{720, 1440, 2880})) << "no second stop at 2880";
  // Adding at 2880 only moves the selection to the stop there, so its centre alignment is not
  // replaced by the left alignment of a new stop.
  EXPECT_EQ(model.Selected(), 2);
  EXPECT_EQ(model.CheckedKind(), tkCenter) << "the stop there keeps its kind";
  model.Add();  // Cancel
  EXPECT_EQ(model.Table().Count(), 3);
  EXPECT_EQ(answers.Asked, (std::vector<std::optional<TTabStop>>{std::nullopt, std::nullopt, std::nullopt}))
      << "a new stop starts with an empty position";
  EXPECT_TRUE(messages.Presenter.Shown.empty());
}

TEST_F(EditTabsModelTest, AFullTableRefusesAdditionsButATableReadWithMoreKeepsEveryStopWhenOneMoves) {
  // Runs once with the table exactly full and once with ten stops too many, as a file may bring
  // them. The stops lie at 100, 200 and so on, which leaves 50 free for the move below.
  for (const int count : {kMaxTabStops, kMaxTabStops + 10}) {
    TTabTable full;
    for (int i = 0; i < count; ++i) full.Stops.push_back(PackTabStop(100 * (i + 1), tkLeft, tlNone));
    // A manager for each round keeps the two tables apart.
    TTabManager own;
    // The manager takes tables as they come, however many stops they hold.
    const int32_t index = own.FindOrAdd(full);
    ASSERT_EQ(own.GetTable(index)->Count(), count);
    TEditTabsModel model({720, index, 0}, own, false, answers.Ask());
    // The presenter belongs to the fixture and still holds the message of the round before.
    messages.Presenter.Shown.clear();
    model.Add();
    ASSERT_EQ(messages.Presenter.Shown.size(), 1u) << count;
    EXPECT_EQ(messages.Presenter.Shown[0].Text, "The Number of Tab Positions in a Tab Table cannot exceed 50.");
    EXPECT_EQ(messages.Presenter.Shown[0].DlgType, mtInformation);
    EXPECT_TRUE(answers.Asked.empty()) << "no position is asked for";
    EXPECT_EQ(model.Table().Count(), count);
    model.Select(count - 1);
    // The limit guards only Add. Moving the last stop to 50, in front of all the others, must keep
    // the count even at ten over the limit.
    answers.Answers = {50};
    model.Modify();
    EXPECT_EQ(model.Table().Count(), count) << "the moved stop is not lost";
    EXPECT_EQ(TabPosition(model.Table().Stops[0]), 50);
    // Modify has just asked for a position. Without this the next round's check that Add asks
    // nothing would find that question.
    answers.Asked.clear();
  }
}

TEST(TabPositionModelTest, TheRangeAndStartValueAreInTheUnitAndAnAcceptedValueIsABareLeftStop) {
  // The values are hundredths of the unit. The upper end is 22 inches each time: 55.88 cm, 22.00
  // inches or 1584.00 points.
  struct TCase {
    int32_t Unit;
    int32_t Min, Max;
  };
  for (const TCase c : {TCase{muCentimetres, 3, 5588}, TCase{muInches, 1, 2200}, TCase{muPoints, 80, 158400}}) {
    TTabPositionModel fresh(std::nullopt, c.Unit);
    EXPECT_EQ(fresh.Min(), c.Min) << c.Unit;
    EXPECT_EQ(fresh.Max(), c.Max) << c.Unit;
    EXPECT_FALSE(fresh.Initial().has_value());
  }
  TTabPositionModel moved(PackTabStop(1440, tkDecimal, tlDots), muInches);
  // 1440 twips are one inch, shown as 100 hundredths. In the other direction 150 is one and a half
  // inches, or 2160 twips.
  EXPECT_EQ(moved.Initial(), 100);
  EXPECT_EQ(moved.StopOf(150), PackTabStop(2160, tkLeft, tlNone)) << "kind and leader are not the dialog's";
}

}  // namespace
