// The date format editor's state: the preview of the edited picture at the dialog's moment,
// the legend as it stands in the dialog, and the refusal of an empty picture.
#include "dialogs/DateFmtEditModel.h"

#include <gtest/gtest.h>

#include "platform/Locale.h"

namespace {

// The user's default language is shared by the whole program, so it is fixed before each test and
// reset afterwards. The moment is fixed too, which lets the previews be compared as literal text.
class DateFmtEditModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetUserDefaultLcid(1033);
    TDateTime date = 0, time = 0;
    ASSERT_TRUE(TryEncodeDate(2024, 3, 5, date));
    // An afternoon hour tells the 24-hour codes from the 12-hour ones (14 against 2), and the
    // single-digit minute shows the leading zero.
    ASSERT_TRUE(TryEncodeTime(14, 5, 9, 0, time));
    // A TDateTime counts whole days and holds the time as a fraction of a day, so the sum is one
    // moment: 14:05:09 adds about 0.587.
    Moment = date + time;
  }
  void TearDown() override { SetUserDefaultLcid(0); }
  TDateTime Moment = 0;
};

TEST_F(DateFmtEditModelTest, ThePreviewIsThePictureAtTheMomentAndQuotedWordsStayAsTheyAre) {
  TEditDateFmtModel model("'Week' HH:mm", false, 1033, Moment);
  EXPECT_EQ(model.Preview(), "Week 14:05");
  struct Case {
    const char* Picture;
    const char* Preview;
  } cases[] = {{"yyyy-MM-dd", "2024-03-05"}, {"d/M/y", "5/3/24"}, {"h:mm tt", "2:05 PM"}, {"'dd' dd", "dd 05"}, {"", ""}};
  for (const Case& c : cases) {
    // Preview works from the current Picture at each call, so assigning the field is enough. The
    // last case leaves it empty, and the refusal checked after the loop relies on that.
    model.Picture = c.Picture;
    EXPECT_EQ(model.Preview(), c.Preview) << c.Picture;
  }
  EXPECT_EQ(model.Refusal(), "Please specify a non-blank format.");
  model.Picture = "d";
  EXPECT_EQ(model.Refusal(), "");
  // A stored picture longer than the edit takes comes in cut.
  EXPECT_EQ(TEditDateFmtModel(std::string(150, 'd'), false, 1033, Moment).Picture.size(), 100u);
}

TEST_F(DateFmtEditModelTest, TheLegendListsTheDateCodesThenTheTimeCodesAndTheNotes) {
  const std::string time = TEditDateFmtModel::Legend(true);
  const std::string date = TEditDateFmtModel::Legend(false);
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // that the legend begins with this text.
  EXPECT_EQ(time.rfind("h\tHours with no leading zero for single-digit hours;\r\t12-hour clock (e.g. \"2\", or \"11\").\r\r", 0), 0u);
  // The first match has to lie exactly its own length before the end, so the notes close the
  // legend and do not appear earlier.
  EXPECT_EQ(time.find("\r\rtt\tMulticharacter time marker, such as AM or PM.\r\r\r"
                      "Note that the elements must be in uppercase or lowercase as shown.\r\r"
                      "Characters that are enclosed in single quotation marks will appear in the same location and "
                      "unchanged in the final date/time string."),
            time.size() - std::string("\r\rtt\tMulticharacter time marker, such as AM or PM.\r\r\r"
                                      "Note that the elements must be in uppercase or lowercase as shown.\r\r"
                                      "Characters that are enclosed in single quotation marks will appear in the same "
                                      "location and unchanged in the final date/time string.")
                                      .size());
  EXPECT_EQ(time.find("yyyy"), std::string::npos) << "a time picture lists no date codes";
  EXPECT_EQ(date.rfind("d\tDay of month as digits with no leading zero for\r\tsingle-digit days (e.g. \"2\", or \"27\").\r\r", 0), 0u);
  const std::string yearThenTime = "yyyy\tYear represented by full four digits (e.g. \"2008\",\r\tor \"2017\").\r\r\r";
  ASSERT_NE(date.find(yearThenTime), std::string::npos);
  // Whatever follows the last date code must equal the whole time legend, notes included, so a
  // change to the time part has to show in both.
  EXPECT_EQ(date.substr(date.find(yearThenTime) + yearThenTime.size()), time);
  // Eleven date entries and ten time entries, each a line of its code, a tab and the explanation.
  size_t entries = 0;
  size_t start = 0;
  // The second condition keeps the loop going for a last piece without a closing carriage return.
  // There end becomes the text's size, start moves past it and the loop stops.
  for (size_t end; (end = date.find('\r', start)) != std::string::npos || start < date.size(); start = end + 1) {
    if (end == std::string::npos) end = date.size();
    const std::string line = date.substr(start, end - start);
    // An entry starts with its code. A line that starts with a tab continues the explanation above
    // it, and the notes hold no tab, so neither is counted.
    if (!line.empty() && line[0] != '\t' && line.find('\t') != std::string::npos) ++entries;
  }
  EXPECT_EQ(entries, 21u);
}

}  // namespace
