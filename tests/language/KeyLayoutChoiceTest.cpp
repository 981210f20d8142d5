// The two layouts of a keyboard-layout conversion never stay equal.
#include "language/KeyLayoutChoice.h"

#include <gtest/gtest.h>

namespace {

// Each row builds a choice from a count and two indexes, makes at most one selection, and checks
// both sides afterwards.
TEST(KeyLayoutChoiceTest, ChoosingTheOtherSidesLayoutMovesThatSideToTheFirstDifferentOne) {
  struct Case {
    const char* What;
    int32_t Count, Source, Destination;
    char Side;  // 's' source, 'd' destination, '-' nothing chosen
    int32_t Chosen, ExpectedSource, ExpectedDestination;
  };
  // A collision does not swap the two sides. In the third row, source 2 and destination 1 become 1
  // and 0: the destination takes the lowest index that differs, not the 2 just given up. The same
  // search parts the equal pair 2, 2 into 2, 0.
  const Case cases[] = {
      {"the destination as the source", 3, 0, 1, 's', 1, 1, 0},
      {"the source as the destination", 3, 0, 1, 'd', 0, 1, 0},
      {"the first layout taken by the other side", 3, 2, 1, 's', 1, 1, 0},
      {"a first layout chosen moves the other to the second", 3, 1, 2, 'd', 1, 0, 1},
      {"a different layout leaves the other side", 3, 0, 1, 's', 2, 2, 1},
      {"an index outside the list changes nothing", 3, 0, 1, 's', 7, 0, 1},
      {"an equal pair given is parted at once", 3, 2, 2, '-', 0, 2, 0},
      {"indexes beyond the list are brought into it", 2, 5, -1, '-', 0, 1, 0},
      {"one layout only stays the same on both sides", 1, 0, 0, 's', 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Starting indexes are clamped here, so 5 and -1 in a list of two become 1 and 0.
    TKeyLayoutChoice choice(c.Count, c.Source, c.Destination);
    if (c.Side == 's') choice.ChooseSource(c.Chosen);
    if (c.Side == 'd') choice.ChooseDestination(c.Chosen);
    EXPECT_EQ(choice.Source(), c.ExpectedSource) << c.What;
    EXPECT_EQ(choice.Destination(), c.ExpectedDestination) << c.What;
  }
}

}  // namespace
