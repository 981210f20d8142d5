// The window list's lines and its first choice.
#include "dialogs/WindowListModel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Stand-ins for open documents: the list only compares and hands back their addresses.
TDoc* DocAt(int i) {
  static char docs[4];
  return reinterpret_cast<TDoc*>(&docs[i]);
}

std::vector<TWindowListLine> Open(int count) {
  std::vector<TWindowListLine> lines;
  for (int i = 0; i < count; ++i) lines.push_back({DocAt(i), std::string(1, static_cast<char>('A' + i))});
  return lines;
}

std::string Captions(const TWindowListModel& model) {
  std::string text;
  for (const TWindowListLine& line : model.Lines()) text += line.Caption;
  return text;
}

TEST(WindowListModelTest, LinesAndTheFirstChoice) {
  struct TCase {
    int Open;
    int Active;    // -1: none
    int Excluded;  // -1: none
    const char* Lines;
    int Selected;
  };
  const TCase cases[] = {
      {3, 1, 1, "AC", 1},    // side by side from B: A and C, C chosen
      {3, 1, -1, "ABC", 1},  // activate: the active document chosen
      {3, 2, 2, "AB", 1},    // the last one active and left out: the last line
      {3, 0, 0, "BC", 0},    // the first one left out: the one opened after it
      {1, 0, 0, "", -1},     // one document, side by side: nothing to choose
      {2, -1, -1, "AB", 0},
  };
  for (const TCase& c : cases) {
    const TWindowListModel model(Open(c.Open), c.Active >= 0 ? DocAt(c.Active) : nullptr,
                                 c.Excluded >= 0 ? DocAt(c.Excluded) : nullptr);
    EXPECT_EQ(Captions(model), c.Lines) << c.Open << c.Active << c.Excluded;
    EXPECT_EQ(model.Selected(), c.Selected) << c.Open << c.Active << c.Excluded;
  }
}

TEST(WindowListModelTest, OkGivesTheChosenDocumentOrNone) {
  TWindowListModel three(Open(3), DocAt(1), DocAt(1));
  EXPECT_EQ(three.Chosen(), DocAt(2));
  three.Select(0);
  EXPECT_EQ(three.Chosen(), DocAt(0));
  three.Select(5);
  EXPECT_EQ(three.Chosen(), nullptr) << "a line that is not there chooses nothing";
  const TWindowListModel empty(Open(1), DocAt(0), DocAt(0));
  EXPECT_EQ(empty.Chosen(), nullptr);
}

}  // namespace
