// The Date & Time dialog's state: the language's pictures at one moment, the capitalisation,
// the default and edit buttons' rules, and what OK hands to the option store.
#include "dialogs/DateTimeDialogModel.h"

#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace {

// Pins the user's language and the moment, since both decide what a model lists and shows. Store
// starts empty for each test and is shared by the models built in it, so a later model sees what
// an earlier one saved.
class DateTimeDialogModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserDefaultLcid(1033);
    TDateTime date = 0, time = 0;
    ASSERT_TRUE(TryEncodeDate(2024, 3, 5, date));
    ASSERT_TRUE(TryEncodeTime(14, 7, 9, 0, time));
    Moment = date + time;
  }
  void TearDown() override { SetUserDefaultLcid(0); }
  // Finds the row that shows a picture, because rows and picture indexes differ when the first two
  // pictures are left out: index 2 is then row 0. It returns -1 for a picture that is not listed,
  // which must not be used as a row.
  int RowOf(const TDateTimeDialogModel& model, int32_t index) {
    for (size_t row = 0; row < model.Entries().size(); ++row)
      if (model.Entries()[row].Index == index) return static_cast<int>(row);
    return -1;
  }
  TDateTime Moment = 0;
  TDateTimeFormatInfo Store;
};

TEST_F(DateTimeDialogModelTest, CapitalisationOfTheRenderedPictures) {
  struct Case {
    int32_t Format;
    // Format 0 changes nothing, 1 and 2 put the whole text in upper or lower case, and 3 raises
    // only the first letter, so MARCH stays. Format 4 also lowers the rest of each word, giving
    // March.
    const char* Out;
  } cases[] = {{0, "tuesday, 05 MARCH 2024"}, {1, "TUESDAY, 05 MARCH 2024"}, {2, "tuesday, 05 march 2024"},
               {3, "Tuesday, 05 MARCH 2024"}, {4, "Tuesday, 05 March 2024"}};
  for (const Case& c : cases) EXPECT_EQ(ApplyDateTimeCase("tuesday, 05 MARCH 2024", c.Format), c.Out) << c.Format;
  EXPECT_EQ(ApplyDateTimeCase("le 5 mars", 4), "Le 5 Mars");
  EXPECT_EQ(ApplyDateTimeCase("", 3), "");
}

TEST_F(DateTimeDialogModelTest, ALanguageListsItsPicturesWithoutTheLocaleOnesUnlessItIsTheUsers) {
  // The store has to be filled before the model is built, as the test expects the selection right
  // after construction.
  Store.GetLangInfo(2057).LastUsed = 5;
  TDateTimeDialogModel uk(Store, 2057, Moment);
  ASSERT_EQ(uk.Entries().size(), 20u) << "16 date and 4 time pictures";
  EXPECT_EQ(uk.Entries().front().Index, 2);
  ASSERT_GE(uk.Selected(), 0);
  EXPECT_EQ(uk.Entries()[uk.Selected()].Index, 5) << "the last used picture is selected";
  EXPECT_EQ(uk.Entries()[RowOf(uk, 2)].Text, "05 March 2024");
  uk.Case = 1;
  // Setting Case alone leaves the rendered texts as they are; Refresh renders them again.
  uk.Refresh();
  EXPECT_EQ(uk.Entries()[RowOf(uk, 2)].Text, "05 MARCH 2024");

  TDateTimeDialogModel own(Store, 1033, Moment);
  // Two more than a foreign language of the same kind gets: the pictures with index 0 and 1, which
  // follow the user's own locale.
  EXPECT_EQ(own.Entries().size(), 22u);
  EXPECT_EQ(own.Entries().front().Index, 0);
  own.Select(RowOf(own, 1));
  EXPECT_FALSE(own.CanEdit()) << "the locale's long date is not edited";
  EXPECT_TRUE(own.CanSetDefaultDate());
  EXPECT_FALSE(own.CanSetDefaultTime());
  own.Select(RowOf(own, 19));
  EXPECT_TRUE(own.IsTime(own.Selected()));
  EXPECT_TRUE(own.CanSetDefaultTime());
  own.SetDefaultTime();
  EXPECT_TRUE(own.IsDefaultTime(RowOf(own, 19)));
  EXPECT_FALSE(own.IsDefaultTime(RowOf(own, 18)));
}

TEST_F(DateTimeDialogModelTest, AnEditedPictureIsKeptUntilRestoredAndOkStoresTheChoices) {
  TDateTimeDialogModel model(Store, 2057, Moment);
  model.Select(RowOf(model, 2));
  EXPECT_FALSE(model.CanRestore());
  ASSERT_TRUE(model.CanEdit());
  EXPECT_FALSE(model.ChangePicture(model.SelectedPicture())) << "unchanged";
  ASSERT_TRUE(model.ChangePicture("yyyy"));
  EXPECT_TRUE(model.CanRestore());
  EXPECT_EQ(model.Entries()[RowOf(model, 2)].Text, "2024");
  // Items is tested first, so the language's entry is not fetched at all while the store is empty.
  EXPECT_TRUE(Store.Items.empty() || Store.GetLangInfo(2057).Overrides[2].empty()) << "not stored before OK";
  model.Case = 4;
  model.Field = true;
  int32_t caseSetting = 0;
  bool field = false;
  // Accept returns the case and the field choice through its arguments and writes the override,
  // the last used picture and the changed marks to the store.
  model.Accept(Store, caseSetting, field);
  EXPECT_EQ(caseSetting, 4);
  EXPECT_TRUE(field);
  EXPECT_EQ(Store.LastUsedCaseFormat, 4);
  EXPECT_TRUE(Store.UpdDtTm);
  TLangDateTimeFormatInfo& stored = Store.GetLangInfo(2057);
  EXPECT_EQ(stored.Overrides[2], "yyyy");
  EXPECT_EQ(stored.LastUsed, 2);
  EXPECT_TRUE(stored.Modified);

  TDateTimeDialogModel again(Store, 2057, Moment);
  // No Select is needed: the store's last used picture is 2, so the new model opens on the
  // overridden picture and Restore acts on it.
  again.Restore();
  EXPECT_FALSE(again.CanRestore());
  EXPECT_EQ(again.Entries()[RowOf(again, 2)].Text, "05 March 2024");
}

}  // namespace

namespace {

// French has its own table of 28 date and 3 time pictures; the two regional ones only for a
// user whose own language it is.
TEST_F(DateTimeDialogModelTest, FrenchListsItsOwnTwentyEightDateAndThreeTimePictures) {
  // Picture 27 shows a time as well but still counts as a date picture; the time pictures start at
  // index 28.
  struct Row {
    int32_t Index;
    const char* Text;
  } rows[] = {{2, "05/03/24"},          {3, "le 05/03/24"},          {10, "le 5 mars 2024"},
              {12, "le mardi 5 mars 2024"}, {27, "mardi 5 mars 2024, 02:07:09"}, {28, "14:07"},
              {30, "02 h 07"}};
  TDateTimeDialogModel other(Store, 1036, Moment);
  ASSERT_EQ(other.Entries().size(), 29u) << "26 date and 3 time pictures";
  EXPECT_EQ(other.Entries().front().Index, 2);
  EXPECT_EQ(other.Entries().back().Index, 30);
  for (const Row& row : rows) {
    const int at = RowOf(other, row.Index);
    ASSERT_GE(at, 0) << row.Index;
    EXPECT_EQ(other.Entries()[at].Text, row.Text) << row.Index;
    EXPECT_EQ(other.IsTime(at), row.Index >= 28) << row.Index;
  }

  // The model above was built while the user's language was 1033. With 1036 as the user's own, the
  // pictures 0 and 1 join the list, making 31 instead of 29.
  SetUserDefaultLcid(1036);
  TDateTimeDialogModel own(Store, 1036, Moment);
  ASSERT_EQ(own.Entries().size(), 31u);
  EXPECT_EQ(own.Entries().front().Index, 0);
  own.Select(RowOf(own, 28));
  // No default was set in this test, so these are the ones that apply with an untouched store:
  // picture 28 for the time and 0 for the date.
  EXPECT_TRUE(own.IsDefaultTime(own.Selected()));
  EXPECT_TRUE(own.IsDefaultDate(RowOf(own, 0)));
}

}  // namespace
