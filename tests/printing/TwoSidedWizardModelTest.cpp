// The two-sided wizard's pages and captions, the prompts before the passes and the pieces their
// pictures are made of.
#include <gtest/gtest.h>

#include "printing/TwoSidedWizardModel.h"

namespace {

// Next returns false while there is a page left to move to and true only when it is pressed on the
// last page, where its caption has become OK. Without a duplex unit the path is Main, NonDuplex1,
// NonDuplex2; with one it is Main, Duplex.
TEST(TwoSidedWizardModelTest, NextAndBackWalkThePagesOfEachKindOfPrinter) {
  TTwoSidedWizardModel plain({0, 0, 0});
  EXPECT_FALSE(plain.BackEnabled());
  EXPECT_EQ(plain.NextCaption(), "&Next >");
  EXPECT_FALSE(plain.Next());
  EXPECT_EQ(plain.Page, TTwoSidedPage::NonDuplex1);
  EXPECT_EQ(plain.NextCaption(), "&Next >");
  EXPECT_TRUE(plain.BackEnabled());
  EXPECT_FALSE(plain.Next());
  EXPECT_EQ(plain.Page, TTwoSidedPage::NonDuplex2);
  EXPECT_EQ(plain.NextCaption(), "OK");
  plain.Back();
  EXPECT_EQ(plain.Page, TTwoSidedPage::NonDuplex1);
  plain.Back();
  EXPECT_EQ(plain.Page, TTwoSidedPage::Main);
  EXPECT_NE(plain.Heading().find("requires the following information"), std::string::npos);

  TTwoSidedWizardModel duplex({0, 0, 0});
  duplex.SetDuplex(true);
  EXPECT_FALSE(duplex.Next());
  EXPECT_EQ(duplex.Page, TTwoSidedPage::Duplex);
  EXPECT_EQ(duplex.NextCaption(), "OK");
  EXPECT_NE(duplex.Heading().find("Duplex printers allow"), std::string::npos);
  // The finishing Next does not use up a step: a single Back after it still reaches Main.
  EXPECT_TRUE(duplex.Next());
  duplex.Back();
  EXPECT_EQ(duplex.Page, TTwoSidedPage::Main);
}

TEST(TwoSidedWizardModelTest, AnswersSetTheirOwnBitsOnly) {
  // TrayFlags starts at 2, the face-up bit. Printing on the front adds bit 1, giving 3; clearing
  // face-up leaves 1; clearing the front leaves 0.
  TTwoSidedWizardModel model({0, 0, 2});
  model.SetPrintsOnFront(true);
  EXPECT_EQ(model.Profile.TrayFlags, 3);
  model.SetOutputFaceUp(false);
  EXPECT_EQ(model.Profile.TrayFlags, 1);
  model.SetPrintsOnFront(false);
  EXPECT_EQ(model.Profile.TrayFlags, 0);
  model.SetTabletBinding(true);
  // Comparing the whole profile also proves that the binding answer went into its own field and
  // left the tray bits at 0.
  EXPECT_EQ(model.Profile, (TTwoSidedProfile{0, 1, 0}));
  EXPECT_EQ(TwoSidedWizardCaption("Laser"), "Two-sided Printing Options for \"Laser\"");
}

TEST(TwoSidedWizardModelTest, PromptsTellWhichWayTheStackGoesBack) {
  // The third argument is the pass. Pass 0 asks for blank paper and shows picture 16 alone; pass 1
  // adds a bit chosen by the tray flags: 16 + 4 = 20 for flags 1 (blank side up), 16 + 8 = 24 for
  // flags 2 (blank side down).
  const TTurnStackPrompt first = MakeTurnStackPrompt("Laser", 3, 0, {0, 0, 1});
  EXPECT_EQ(first.Caption, "Two-Sided Printing (Laser)");
  EXPECT_EQ(first.Text, "Please place 3 blank paper sheet(s) in the input tray of your printer, then click OK.");
  EXPECT_EQ(first.Illustration, 16);
  const TTurnStackPrompt front = MakeTurnStackPrompt("Laser", 3, 1, {0, 0, 1});
  EXPECT_EQ(front.Text,
            "When printing of the 3 page(s) is complete, please move the stack of printed pages back into the input "
            "tray with the blank side facing UP, then click OK.");
  EXPECT_EQ(front.Illustration, 20);
  // A count of 1 switches to the wording for a single sheet, which names no number.
  const TTurnStackPrompt back = MakeTurnStackPrompt("Laser", 1, 1, {0, 0, 2});
  EXPECT_EQ(back.Text,
            "When printing of the first side is complete, please move the sheet of paper back into the input tray "
            "with the blank side facing DOWN, then click OK.");
  EXPECT_EQ(back.Illustration, 24);
}

TEST(TwoSidedWizardModelTest, IllustrationPieces) {
  EXPECT_EQ(IllustrationBase(1), "DPLXMAIN1");
  EXPECT_EQ(IllustrationBase(64), "DPLXMAIN2");
  EXPECT_EQ(IllustrationBase(96), "DPLXMAIN2");
  // 96 | 4 sets the bits 4, 32 and 64. Counting bits from 1 at the lowest, these are the third,
  // sixth and seventh, hence DPLX3, DPLX6 and DPLX7, lowest first.
  const std::vector<TIllustrationPiece> pieces = IllustrationPieces(96 | 4);
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].Name, "DPLX3");
  EXPECT_FALSE(pieces[0].TopLeft);
  EXPECT_EQ(pieces[1].Name, "DPLX6");
  EXPECT_TRUE(pieces[1].TopLeft);
  EXPECT_EQ(pieces[2].Name, "DPLX7");
  EXPECT_TRUE(IllustrationPieces(0).empty());
}

}  // namespace
