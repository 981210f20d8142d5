/*
 * Checks where a dialog's buttons go, given an index text, the metrics, an alignment and the
 * form's size. The text decides which buttons appear and in what order; the metrics and the size
 * then turn each place into coordinates. Scaling for the screen is a separate step that the caller
 * performs before the layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DlgButtonRow.h"

namespace {

// Turns the kinds 0, 1 and 2 into the letters O, C and A in layout order, so a whole row compares
// as one short text.
std::string Kinds(const std::vector<TDlgButtonPlace>& places) {
  std::string kinds;
  for (const auto& place : places) kinds += "OCA"[place.Kind];
  return kinds;
}

TEST(DlgButtonRow, DefaultRowSitsAtTheBottomRight) {
  const auto places = LayoutDlgButtons("01", {}, TDlgButtonAlignment::dbaRight, 400, 300);
  ASSERT_EQ(Kinds(places), "OC");
  // From the right: 400 - 8 - 74 = 318 for the last button, then 318 - 6 - 74 = 238. The top is
  // 300 - 8 - 22 = 270.
  EXPECT_EQ(places[0].Left, 238);
  EXPECT_EQ(places[0].Top, 270);
  EXPECT_EQ(places[1].Left, 318);
  EXPECT_EQ(places[1].Top, 270);
  for (const auto& place : places) {
    EXPECT_EQ(place.Width, 74);
    EXPECT_EQ(place.Height, 22);
  }
}

// A character's position names the button and its digit names the place, not the other way round.
// In "021" the second button goes to place 2 and the third to place 1, so the row reads O, A, C.
// The text's length sets the number of places, which is why the 2 in "02" lies out of reach.
TEST(DlgButtonRow, IndexesChooseTheButtonsAndTheirOrder) {
  struct Case {
    const char* Indexes;
    const char* Kinds;
  };
  const Case cases[] = {
      {"01", "OC"}, {"01 ", "OC"}, {"021", "OAC"}, {"0", "O"},
      {"02", "O"},   // place 1 is empty and the digit 2 is never reached
      {"10", "CO"}, {" 0", "C"},  {"", ""},       {"x1", "C"},  // a stray character takes a place but creates nothing
      {"0123", "OCA"},              // only three kinds exist
  };
  for (const auto& c : cases)
    EXPECT_EQ(Kinds(LayoutDlgButtons(c.Indexes, {}, TDlgButtonAlignment::dbaRight, 400, 300)), c.Kinds) << c.Indexes;
}

TEST(DlgButtonRow, PlacesCountFromTheRightEdge) {
  // "02": OK keeps the place of the first of two buttons.
  const auto lone = LayoutDlgButtons("02", {}, TDlgButtonAlignment::dbaRight, 400, 300);
  ASSERT_EQ(lone.size(), 1u);
  // The row is measured by its places, not by the buttons created, so the empty second place still
  // takes up its width and gap.
  EXPECT_EQ(lone[0].Left, 238);
  const auto three = LayoutDlgButtons("021", {}, TDlgButtonAlignment::dbaRight, 400, 300);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[2].Left + three[2].Width, 400 - 8);
  EXPECT_EQ(three[1].Left - (three[0].Left + three[0].Width), 6);
}

TEST(DlgButtonRow, GrowingTheFormMovesTheRowDown) {
  const auto before = LayoutDlgButtons("01", {}, TDlgButtonAlignment::dbaRight, 400, 300);
  const auto after = LayoutDlgButtons("01", {}, TDlgButtonAlignment::dbaRight, 400, 350);
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].Top, before[i].Top + 50);
    EXPECT_EQ(after[i].Left, before[i].Left);
  }
}

TEST(DlgButtonRow, SizesScaleWithTheScreenResolution) {
  // 120 against the base of 96 is a factor of 1.25, and halves round up. At 96 the sizes stay as
  // they are.
  const TDlgButtonMetrics at120 = TDlgButtonMetrics{}.ScaledTo(120);
  EXPECT_EQ(at120.ButtonWidth, 93);   // 92.5 rounds up
  EXPECT_EQ(at120.ButtonHeight, 28);  // 27.5
  EXPECT_EQ(at120.HorMargin, 10);
  EXPECT_EQ(at120.VerMargin, 10);
  EXPECT_EQ(at120.Clearance, 8);      // 7.5
  const TDlgButtonMetrics at96 = TDlgButtonMetrics{}.ScaledTo(96);
  EXPECT_EQ(at96.ButtonWidth, 74);
  EXPECT_EQ(at96.Clearance, 6);
  const auto places = LayoutDlgButtons("01", at120, TDlgButtonAlignment::dbaRight, 500, 375);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1].Left, 500 - 10 - 93);
  // 500 - 10 - 93 - 8 - 93 = 296: the layout uses the metrics as given and does no scaling of its
  // own.
  EXPECT_EQ(places[0].Left, 500 - 10 - 93 - 8 - 93);
  EXPECT_EQ(places[0].Top, 375 - 10 - 28);
}

TEST(DlgButtonRow, OtherAlignmentsKeepTheOrderAndTheGaps) {
  const auto left = LayoutDlgButtons("01", {}, TDlgButtonAlignment::dbaLeft, 400, 300);
  EXPECT_EQ(left[0].Left, 8);
  EXPECT_EQ(left[1].Left, 8 + 74 + 6);
  const auto centred = LayoutDlgButtons("01", {}, TDlgButtonAlignment::dbaCentered, 400, 300);
  // Two buttons and one gap are 74 + 6 + 74 = 154 wide, leaving 123 on either side.
  EXPECT_EQ(centred[0].Left, (400 - 154) / 2);
  EXPECT_EQ(400 - (centred[1].Left + 74), centred[0].Left);
}

}  // namespace
