// The one-line string editor's model: the longest length and the caller's check.
#include "dialogs/StrEditModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(StrEditModelTest, TheTextIsHeldToTheLongestLength) {
  struct TCase {
    int MaxLength;
    std::u16string Typed;
    std::u16string Kept;
  };
  const std::u16string forty(40, u'a');
  const TCase cases[] = {
      {40, forty, forty},
      {40, forty + u"b", forty},                        // a 41st character is not taken
      {0, forty + forty, forty + forty},                // no limit
      {-5, u"abc", u"abc"},                             // a negative limit is none
      {3, u"ab\U0001F600", u"ab"},                      // half a surrogate pair is dropped
      {4, u"ab\U0001F600", u"ab\U0001F600"},
  };
  for (const TCase& c : cases) {
    TStrEditModel model("", c.MaxLength, {});
    model.SetText(c.Typed);
    EXPECT_EQ(model.Text(), c.Kept) << c.MaxLength << " " << c.Typed.size();
  }
  // The caller's proposal is held to the same length.
  TStrEditModel proposed(std::string(45, 'x'), 40, {});
  EXPECT_EQ(proposed.AnsiText(), std::string(40, 'x'));
}

TEST(StrEditModelTest, TheCheckSeesTheTextAndItsRefusalKeepsTheEditorOpen) {
  std::vector<AnsiString> seen;
  TStrEditModel model("Bookmark_1", 40, [&seen](const AnsiString& text) {
    seen.push_back(text);
    return text.find(' ') == AnsiString::npos;
  });
  EXPECT_EQ(model.AnsiText(), "Bookmark_1");
  model.SetText(u"two words");
  EXPECT_FALSE(model.Accept());
  model.SetText(u"Caf\u00e9");
  EXPECT_TRUE(model.Accept());
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], "two words");
  EXPECT_EQ(seen[1], "Caf\xe9") << "in the user's code page";
  TStrEditModel unchecked("", 0, {});
  EXPECT_TRUE(unchecked.Accept()) << "without a check every text passes, the empty one too";
}

}  // namespace
