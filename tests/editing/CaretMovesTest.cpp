#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/CaretMoves.h"
#include "editing/EditingState.h"

namespace {

using editingtest::EditingTest;

class CaretMovesTest : public EditingTest {};

TEST_F(CaretMovesTest, StepBackPositionCrossesParagraphStartsAndStopsAtTheDocumentStart) {
  MakeDoc({"abc", "", "de"});
  struct Case {
    int32_t par, ch;
    bool moved;
    int32_t toPar, toChar;
  };
  const Case cases[] = {
      {2, 2, true, 2, 1},   // inside a paragraph: one character back
      {2, 0, true, 1, 0},   // an empty paragraph's last character is its mark
      {1, 0, true, 0, 3},   // onto the previous paragraph's mark
      {0, 1, true, 0, 0},
      {0, 0, false, 0, 0},  // the document's start
  };
  for (const Case& c : cases) {
    TDocPos pos{c.par, c.ch, 0, 0};
    EXPECT_EQ(StepBackPosition(*Doc, pos), c.moved) << c.par << "," << c.ch;
    EXPECT_EQ(pos.Par, c.toPar) << c.par << "," << c.ch;
    EXPECT_EQ(pos.Char, c.toChar) << c.par << "," << c.ch;
  }
}

TEST_F(CaretMovesTest, TheEditingStateIsMadeOnceAndOwnedByTheDocument) {
  MakeDoc({"x"});
  EXPECT_EQ(Doc->Edit.Extension, nullptr);
  TEditingState& state = EditingStateOf(*Doc);
  state.Anchor = TDocPos{0, 1, 0, 0};
  EXPECT_EQ(&EditingStateOf(*Doc), &state);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Char, 1);
}

}  // namespace
