// The level text editor's state: pastes cut at the item limit and at a line break, a surrogate
// pair whole or not at all, refused edits at both ends, the first item shown following the caret
// and clicks placed by item midpoints.
#include "dialogs/LevelTextEditModel.h"

#include <gtest/gtest.h>

namespace {

// Letters 10 pixels wide, a placeholder 20 (two digits' room), other characters 6.
int32_t ItemWidth(char16_t item) {
  // Items 0 to 8 are placeholders, so a zero item is content here and does not end the text.
  if (item < 9) return 20;
  return item >= u'a' && item <= u'z' ? 10 : 6;
}

WideString Repeat(char16_t ch, size_t count) { return WideString(count, ch); }

TEST(LevelTextEditModel, PastesStopAtTheLimitAtALineBreakAndNeverSplitAPair) {
  struct TCase {
    const char* Name;
    WideString Before;
    WideString Pasted;
    size_t Items;
    bool Inserted;
  };
  // This character lies above U+FFFF, so it takes two char16_t items and counts twice towards the
  // limit.
  const WideString pair = u"\U0001F600";
  // The limit is 255 items: 253 + 2 just fits, 254 + 2 does not. With 253 items, "y" goes in as
  // the 254th and the pair is left out whole, yet Paste answers true because something was
  // inserted. A break or tab at the very start leaves nothing to insert.
  const TCase cases[] = {
      {"300 characters", u"", Repeat(u'x', 300), 255, true},
      {"a line break", u"", u"ab\r\ncd", 2, true},
      {"a tab", u"", u"ab\tcd", 2, true},
      {"a pair with room", Repeat(u'x', 253), pair, 255, true},
      {"a pair without room", Repeat(u'x', 254), pair, 254, false},
      {"a pair after a letter", Repeat(u'x', 253), u"y" + pair, 254, true},
      {"full", Repeat(u'x', 255), u"z", 255, false},
      {"a line break first", u"q", u"\ncd", 1, false},
  };
  for (const TCase& c : cases) {
    TLevelTextEditModel model(ItemWidth);
    // The caret starts at the end, so after the paste its index must equal the number of items.
    model.SetText(c.Before, static_cast<int32_t>(c.Before.size()));
    EXPECT_EQ(model.Paste(c.Pasted), c.Inserted) << c.Name;
    EXPECT_EQ(model.Items().size(), c.Items) << c.Name;
    EXPECT_EQ(model.CaretIndex(), static_cast<int32_t>(c.Items)) << c.Name;
    const WideString text = model.Text();
    // Calling back() on an empty string is undefined, so the test stops here if the text is empty.
    ASSERT_FALSE(text.empty()) << c.Name;
    // 0xD800 to 0xDBFF are first halves of pairs; one at the end would mean its second half was
    // cut off.
    EXPECT_FALSE(text.back() >= 0xD800 && text.back() <= 0xDBFF) << c.Name << ": no half pair at the end";
  }
  TLevelTextEditModel model(ItemWidth);
  model.SetText(u"", 0);
  model.Paste(u"ab\r\ncd");
  EXPECT_EQ(model.Text(), u"ab");
}

TEST(LevelTextEditModel, TypingInsertsAtTheCaretUntilTheLimit) {
  TLevelTextEditModel model(ItemWidth);
  // The zero item is built by count, since a literal would end at it. The caret stands between the
  // placeholder and the dot.
  model.SetText(WideString(1, char16_t(0)) + u".", 1);
  EXPECT_TRUE(model.Type(u")"));
  EXPECT_EQ(model.Text(), WideString(1, char16_t(0)) + u").");
  EXPECT_EQ(model.CaretIndex(), 2);
  model.SetText(Repeat(u'x', 254), 0);
  EXPECT_FALSE(model.Type(u"\U0001F600")) << "a pair needs two items";
  // After the refused pair one item is still free, so a single letter brings the text to exactly
  // 255.
  EXPECT_TRUE(model.Type(u"y"));
  EXPECT_EQ(model.Text().front(), u'y');
  EXPECT_FALSE(model.Type(u"z")) << "the editor beeps at 255 items";
  EXPECT_EQ(model.Items().size(), 255u);
}

TEST(LevelTextEditModel, BackspaceAtTheStartAndDeleteAtTheEndChangeNothing) {
  struct TStep {
    const char* Key;
    bool Done;
    const char16_t* Text;
    int32_t Caret;
  };
  TLevelTextEditModel model(ItemWidth);
  model.SetText(u"abc", 1);
  // The steps share one model, each starting from the text and caret the last one left. Backspace
  // moves the caret back with the removed item, while Delete leaves it where it is.
  const TStep steps[] = {{"Backspace", true, u"bc", 0},  {"Backspace", false, u"bc", 0}, {"End", true, u"bc", 2},
                         {"Delete", false, u"bc", 2},    {"Left", true, u"bc", 1},       {"Delete", true, u"b", 1},
                         {"Right", true, u"b", 1},       {"Home", true, u"b", 0},        {"Delete", true, u"", 0},
                         {"Backspace", false, u"", 0},   {"Delete", false, u"", 0}};
  for (const TStep& step : steps) {
    const std::string key = step.Key;
    // The caret keys' results are not looked at, so their steps keep this true.
    bool done = true;
    if (key == "Backspace") done = model.Backspace();
    if (key == "Delete") done = model.Delete();
    if (key == "End") model.End();
    if (key == "Home") model.Home();
    if (key == "Left") model.Left();
    if (key == "Right") model.Right();
    EXPECT_EQ(done, step.Done) << key;
    EXPECT_EQ(model.Text(), WideString(step.Text)) << key;
    EXPECT_EQ(model.CaretIndex(), step.Caret) << key;
  }
}

TEST(LevelTextEditModel, TheFirstItemShownFollowsTheCaret) {
  TLevelTextEditModel model(ItemWidth);
  model.SetClientWidth(56);  // 50 pixels for items: five letters
  model.SetText(Repeat(u'a', 12), 0);
  EXPECT_EQ(model.VisibleCount(), 5);
  EXPECT_EQ(model.FirstVisible(), 0);
  for (int i = 0; i < 12; ++i) {
    model.Right();
    EXPECT_GE(model.CaretIndex(), model.FirstVisible());
    // The caret may also stand right after the last visible item, hence "at most" and not "less
    // than".
    EXPECT_LE(model.CaretIndex(), model.FirstVisible() + model.VisibleCount()) << "the caret stays in view";
  }
  // With the caret after item 12 and room for five letters, the first one shown is 12 - 5 = 7.
  EXPECT_EQ(model.FirstVisible(), 7);
  model.Home();
  EXPECT_EQ(model.FirstVisible(), 0);
  // Deleting from the end lets earlier items come back into view.
  model.End();
  // Nine of twelve letters go; the remaining three need 30 of the 50 pixels, so all of them show
  // again.
  for (int i = 0; i < 9; ++i) model.Backspace();
  EXPECT_EQ(model.FirstVisible(), 0);
  EXPECT_EQ(model.VisibleCount(), 3);
  TLevelTextEditModel empty(ItemWidth);
  empty.SetText(u"", 0);
  EXPECT_EQ(empty.VisibleCount(), 0);
}

TEST(LevelTextEditModel, AClickPutsTheCaretBeforeTheItemWhoseMidpointLiesRightOfIt) {
  TLevelTextEditModel model(ItemWidth);
  model.SetClientWidth(200);
  // Items from x = 3: "a" 3..13 (midpoint 8), placeholder 13..33 (23), "." 33..39 (36).
  model.SetText(u"a" + WideString(1, char16_t(0)) + u".", 0);
  struct TCase {
    int32_t X;
    int32_t Index;
  };
  // A click exactly on a midpoint already counts as right of it: 7 gives 0 but 8 gives 1, and
  // likewise at 23 and 36. Clicks beyond the last item put the caret at the end.
  const TCase cases[] = {{0, 0}, {7, 0}, {8, 1}, {22, 1}, {23, 2}, {35, 2}, {36, 3}, {150, 3}};
  for (const TCase& c : cases) EXPECT_EQ(model.IndexAtX(c.X), c.Index) << c.X;
  model.SetCaretIndex(2);
  // The caret stands after the letter and the placeholder: 3 + 10 + 20 = 33.
  EXPECT_EQ(model.CaretX(), 33);
}

}  // namespace
