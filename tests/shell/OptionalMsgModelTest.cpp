// The Optional Messages dialog's rules over the stored answers.
#include "shell/settings/OptionalMsgModel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/Messages.h"
#include "core/OptionalMessageTable.h"

namespace {

// Seven pixels a byte: wide enough that the long questions are cut and the short ones are not.
int Width(const std::string& text) { return static_cast<int>(text.size()) * 7; }
// At seven pixels a byte, 57 bytes fit (399) and 58 do not (406).
constexpr int kListWidth = 400;

// Maps a message's number to its row. The two differ because some messages are not listed, and the
// model's methods take the row while its stored answers are indexed by message number.
size_t RowOf(const TOptionalMsgModel& model, uint8_t index) {
  const auto& items = model.Items();
  const auto found = std::find_if(items.begin(), items.end(), [&](const TOptionalMsgItem& i) { return i.Index == index; });
  EXPECT_NE(found, items.end()) << "message " << int(index) << " is listed";
  return static_cast<size_t>(found - items.begin());
}

// Keeps the order in which the answers are offered, so comparing the result also checks which
// button comes first.
std::vector<std::string> Captions(const TOptionalMsgModel& model, size_t row) {
  std::vector<std::string> captions;
  for (const auto& answer : model.AnswerChoices(row)) captions.push_back(answer.Caption);
  return captions;
}

TEST(OptionalMsgModelTest, EveryListedMessageHasATextAndAnAnswerToTakeInsteadOfAsking) {
  const TOptionalMsgModel model({}, Width, kListWidth);
  ASSERT_EQ(model.Items().size(), 48u);
  // These numbers are looked for by Index, since a row says nothing about which message it holds.
  for (uint8_t hidden : {11, 17, 47})
    for (const TOptionalMsgItem& item : model.Items()) EXPECT_NE(item.Index, hidden);
  for (size_t row = 0; row < model.Items().size(); ++row) {
    const uint8_t index = model.Items()[row].Index;
    EXPECT_FALSE(std::string(OptionalMessageEntry(index).Text).empty()) << int(index);
    EXPECT_FALSE(model.AnswerChoices(row).empty()) << int(index);
    EXPECT_TRUE(model.Asked(row)) << "answers never stored ask every message";
    EXPECT_LE(Width(model.Items()[row].Text), kListWidth) << int(index);
  }
  // The model was given an empty block, yet its answers have a slot for every message, so indexing
  // them by message number stays in range.
  EXPECT_EQ(model.Answers().size(), kOptionalMessageCount) << "a short stored block is padded";
}

// A stored byte of 128 or more means the message is no longer asked, with the button to take in
// the low part; the smaller values here are still asked. Unchecking adds 128 to the stored button
// if the message offers it, else to the first choice. Message 3 stored as mbkNo becomes 128 +
// mbkNo, but stored as mbkCancel it becomes 128 + mbkYes.
TEST(OptionalMsgModelTest, UncheckingTakesTheStoredAnswerWhenOfferedElseTheFirstButtonButNeverCancel) {
  // Stored is the byte before unchecking. Expected is the whole byte afterwards, with the 128
  // included.
  struct Case {
    uint8_t Index, Stored, Expected;
    std::vector<std::string> Choices;
  };
  const Case cases[] = {
      {3, 0, 128 + mbkYes, {"Yes", "No"}},  // Yes, No, Cancel: Cancel is no answer to keep
      {3, mbkNo, 128 + mbkNo, {"Yes", "No"}},
      {3, mbkCancel, 128 + mbkYes, {"Yes", "No"}},
      {26, 0, 128 + mbkOK, {"OK"}},  // a notice offers only OK
      {8, 0, 128 + mbkNo, {"No", "Ignore"}},
      {46, mbkYesToAll, 128 + mbkYesToAll, {"Yes", "No", "Yes to All"}},
      {4, 20, 128 + mbkYes, {"Yes", "No"}},  // a kind beyond the buttons
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> answers(kOptionalMessageCount, 0);
    answers[c.Index] = c.Stored;
    TOptionalMsgModel model(answers, Width, kListWidth);
    const size_t row = RowOf(model, c.Index);
    // Every Stored value is below 128, so the box has to start checked, or unchecking it would
    // show nothing.
    ASSERT_TRUE(model.Asked(row));
    model.SetAsked(row, false);
    EXPECT_EQ(model.Answers()[c.Index], c.Expected) << int(c.Index) << " stored " << int(c.Stored);
    EXPECT_FALSE(model.Asked(row));
    // Answer() gives the bare button, without the 128 that marks the message as not asked.
    EXPECT_EQ(model.Answer(row), c.Expected - 128);
    EXPECT_EQ(Captions(model, row), c.Choices) << int(c.Index);
  }
}

// Checking writes 0 instead of only taking off the 128. Were the button kept, message 3 would go
// from 128 + mbkNo to mbkNo and back to No; here it restarts at Yes.
TEST(OptionalMsgModelTest, CheckingAgainForgetsTheAnswerSoUncheckingStartsFromTheFirstOne) {
  std::vector<uint8_t> answers(kOptionalMessageCount, 0);
  answers[3] = 128 + mbkNo;
  TOptionalMsgModel model(answers, Width, kListWidth);
  const size_t row = RowOf(model, 3);
  EXPECT_FALSE(model.Asked(row));
  EXPECT_EQ(model.Answer(row), mbkNo);
  model.SetAsked(row, true);
  EXPECT_EQ(model.Answers()[3], 0);
  model.SetAsked(row, false);
  EXPECT_EQ(model.Answers()[3], 128 + mbkYes);
}

TEST(OptionalMsgModelTest, AChosenAnswerIsStoredInTheModelsOwnCopy) {
  std::vector<uint8_t> answers(kOptionalMessageCount, 0);
  TOptionalMsgModel model(answers, Width, kListWidth);
  const size_t row = RowOf(model, 3);
  model.SetAsked(row, false);
  model.ChooseAnswer(row, mbkYes);
  EXPECT_EQ(model.Answer(row), mbkYes);
  EXPECT_FALSE(model.Asked(row));
  EXPECT_EQ(model.Answers()[3], 128 + mbkYes);
  // The caller's vector is not written to, so edits have to be fetched through Answers().
  EXPECT_EQ(answers[3], 0) << "the model edits its own copy";
}

TEST(OptionalMsgModelTest, LongMessagesAreCutWithDotsAndShownWholeInTheirHint) {
  const TOptionalMsgModel model({}, Width, kListWidth);
  // Message 4 takes 54 bytes as shown, or 378 pixels, and fits whole; message 5 does not.
  const size_t longRow = RowOf(model, 5), shortRow = RowOf(model, 4);
  const TOptionalMsgItem& cut = model.Items()[longRow];
  EXPECT_TRUE(cut.Shortened);
  ASSERT_GE(cut.Text.size(), 3u);
  EXPECT_EQ(cut.Text.substr(cut.Text.size() - 3), "...");
  EXPECT_EQ(cut.Text.find('\r'), std::string::npos) << "one line in the list";
  // A cut text of 56 bytes passes, as 57 times 7 is 399 and above 393. One of 55 gives 392 and
  // fails, so no more than one byte of room may be wasted.
  EXPECT_GT(Width(cut.Text + "x"), kListWidth - 7) << "cut no shorter than needed";
  const std::string hint = model.Hint(longRow);
  EXPECT_NE(hint.find("\r\rClick \"Yes\""), std::string::npos) << "the hint keeps the line breaks";
  // A search from the end limited to position 0 is a test for the beginning: the hint has to start
  // with the cut text less its three dots.
  EXPECT_EQ(hint.rfind(cut.Text.substr(0, cut.Text.size() - 3), 0), 0u);
  // Placeholders as the list shows them; a short message has no hint.
  EXPECT_EQ(model.Items()[shortRow].Text, "Quillora has found Safe Copies (#). Restore documents?");
  EXPECT_FALSE(model.Items()[shortRow].Shortened);
  EXPECT_EQ(model.Hint(shortRow), "");
  // The quoted %s turns into ###, %d into a single # and the line break into a space.
  EXPECT_EQ(TOptionalMsgModel::ShownText("File \"%s\" of %d\rpages", true), "File \"###\" of # pages");
}

}  // namespace
