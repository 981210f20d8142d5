/*
 * Exercises an ordered list of font sizes kept in half-points, while new sizes come in as tenths
 * of a point. The tests follow one model through adding, selecting, removing and restoring, and
 * check the highlighted index after each change, since later calls act on it. A scripted presenter
 * catches messages, so a test can also prove that none was shown.
 */
#include "shell/settings/FontSizesModel.h"

#include <gtest/gtest.h>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/OptionBlocks.h"
#include "core/ScriptedMessagePresenter.h"

namespace {

class FontSizesModelTest : public ::testing::Test {
protected:
  // The presenter is a member of the fixture, so TearDown must take the pointer back before the
  // fixture is destroyed.
  void SetUp() override { SetMessagePresenter(&presenter); }
  void TearDown() override { SetMessagePresenter(nullptr); }
  TScriptedMessagePresenter presenter;
};

TEST_F(FontSizesModelTest, AnEmptyListStandsForTheBuiltInSizesShownAsPoints) {
  TFontSizesModel model({});
  EXPECT_EQ(model.Sizes(), kBuiltinFontSizes);
  EXPECT_FALSE(model.RestoreEnabled());
  EXPECT_EQ(model.Selected(), 0);
  // An odd count of half-points shows a decimal: 21 / 2 is 10.5, while 20 gives a plain "10".
  EXPECT_EQ(TFontSizesModel::Text(21), "10.5");
  EXPECT_EQ(TFontSizesModel::Text(20), "10");
  EXPECT_EQ(TFontSizesModel::Text(4000), "2000");
}

TEST_F(FontSizesModelTest, AddedSizesAreRoundedToHalfPointsAndKeptInOrderOnce) {
  TFontSizesModel model({16, 24});
  // 103 tenths are 20.6 half-points, which round to 21.
  EXPECT_EQ(model.Add(103), 1) << "10.3 points are 21 half-points, between 8 and 12";
  EXPECT_EQ(model.Sizes(), (std::vector<int32_t>{16, 21, 24}));
  EXPECT_EQ(TFontSizesModel::Text(model.Sizes()[1]), "10.5");
  model.Select(2);
  EXPECT_EQ(model.Add(105), 1) << "10.5 is listed: it is selected, not added again";
  EXPECT_EQ(model.Sizes().size(), 3u);
  EXPECT_EQ(model.Selected(), 1);
  EXPECT_EQ(model.Add(20000), 3) << "2000 points at the end";
  EXPECT_EQ(model.Sizes().back(), 4000);
  EXPECT_EQ(model.Add(20), 0) << "2 points at the start";
  EXPECT_EQ(model.Sizes().front(), 4);
  EXPECT_TRUE(presenter.Shown.empty());
}

TEST_F(FontSizesModelTest, RemovingKeepsTheLastSizeWithAMessage) {
  TFontSizesModel model({16, 20, 24});
  model.Select(2);
  ASSERT_TRUE(model.Remove());
  EXPECT_EQ(model.Selected(), 1) << "the last item was removed: the new last one";
  model.Select(0);
  ASSERT_TRUE(model.Remove());
  // Index 0 of {16, 20} went, so 20 moved down into the highlighted place.
  EXPECT_EQ(model.Sizes(), std::vector<int32_t>{20});
  EXPECT_EQ(model.Selected(), 0) << "the item now at the same index";
  EXPECT_TRUE(presenter.Shown.empty());
  EXPECT_FALSE(model.Remove());
  EXPECT_EQ(model.Sizes(), std::vector<int32_t>{20});
  ASSERT_EQ(presenter.Shown.size(), 1u);
  EXPECT_EQ(presenter.Shown[0].Text, "Font sizes must include at least one item.");
  EXPECT_EQ(presenter.Shown[0].DlgType, mtInformation);
}

TEST_F(FontSizesModelTest, RestoreDefaultIsOfferedExactlyWhenTheListDiffersFromTheBuiltInOne) {
  TFontSizesModel model({20, 24});
  EXPECT_TRUE(model.RestoreEnabled());
  model.Select(1);
  model.RestoreDefault();
  EXPECT_EQ(model.Sizes(), kBuiltinFontSizes);
  EXPECT_EQ(model.Selected(), 0);
  EXPECT_FALSE(model.RestoreEnabled());
  model.Add(100);
  EXPECT_FALSE(model.RestoreEnabled()) << "10 points are among the defaults already";
  model.Add(105);
  EXPECT_TRUE(model.RestoreEnabled());
  model.RestoreDefault();
  // The second restore removed 10.5 again; index 15 is the last built-in size.
  model.Select(15);
  model.Remove();
  EXPECT_TRUE(model.RestoreEnabled()) << "15 of the 16 defaults";
}

}  // namespace
