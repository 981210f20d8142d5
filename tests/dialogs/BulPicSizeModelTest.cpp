// The Bullet Picture Size dialog's model: the size it proposes for a picture that follows the
// paragraph's size, the fixed size it opens with, the range it refuses, and the level's size slot
// written on OK and only lent to the preview.
#include "dialogs/BulPicSizeModel.h"

#include <gtest/gtest.h>

#include "core/Types.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "services/DocumentServices.h"

namespace {

class BulPicSizeModelTest : public ::testing::Test {
protected:
  BulPicSizeModelTest() {
    Doc.InitNew();
    List.Levels[0].NumberFormat = nfBullet;
    List.Levels[0].LevelText = u"o";
  }

  // A picture bullet of the pixel height at level 0.
  TDocPicture& Picture(int32_t pixels) {
    TDocPicture* picture = Doc.NewPicture();
    picture->Width = Doc.DevToTwips(pixels);
    picture->Height = Doc.DevToTwips(pixels);
    List.Levels[0].BulletPicture = picture;
    return *picture;
  }

  TDocumentServices Services;
  TDoc Doc{true};
  TAutoList List;
};

TEST_F(BulPicSizeModelTest, AVariableSizeProposesTheSmallestSizeAsTallAsThePicture) {
  ASSERT_EQ(Doc.TwipsToDev(1440), 96) << "a 96-dpi screen";
  // 85 % of a font height in pixels, 96 dpi: 16 pt is 21 px (17.85 -> 18), 17 pt is 23 px
  // (19.55 -> 20), 18 pt is 24 px (20.4 -> 20), 19 pt is 25 px (21.25 -> 21).
  struct TCase {
    int32_t Pixels, Points;
  };
  const TCase cases[] = {{20, 17}, {18, 16}, {1, 2}, {2, 2}, {21, 19}};
  for (const TCase& c : cases) {
    Picture(c.Pixels);
    const TBulPicSizeModel model(List, 0, Doc);
    EXPECT_TRUE(model.VariableSize()) << c.Pixels;
    EXPECT_EQ(model.Size(), c.Points) << c.Pixels << " pixels";
    EXPECT_EQ(model.SizeSlot(), kUndefined);
  }
  // A picture taller than 2000 points can reach keeps its own height in points.
  TDocPicture& huge = Picture(10);
  huge.Height = 2100 * 20;
  EXPECT_EQ(TBulPicSizeModel::ProposedSize(huge, Doc), 2100);
}

TEST_F(BulPicSizeModelTest, AFixedSizeOpensAsItIsAndOnlySizesFromTwoToTwoThousandPointsAreTaken) {
  Picture(20);
  List.Levels[0].CharFormat[csSize] = 48;
  TBulPicSizeModel model(List, 0, Doc);
  EXPECT_FALSE(model.VariableSize());
  EXPECT_EQ(model.Size(), 24);
  for (const int32_t refused : {1, 2001, 0, -5}) {
    EXPECT_FALSE(model.SetSize(refused)) << refused;
    EXPECT_EQ(model.Size(), 24) << refused;
  }
  for (const int32_t taken : {2, 2000, 30}) EXPECT_TRUE(model.SetSize(taken)) << taken;
  model.Apply();
  EXPECT_EQ(List.Levels[0].CharFormat[csSize], 60);
  model.SetVariableSize(true);
  model.Apply();
  EXPECT_EQ(List.Levels[0].CharFormat[csSize], kUndefined) << "variable size unsets the slot";
}

TEST_F(BulPicSizeModelTest, ThePreviewBorrowsTheSizeSlotAndGivesItBack) {
  Picture(20);
  List.Levels[2].CharFormat[csSize] = 20;
  TBulPicSizeModel model(List, 2, Doc);
  ASSERT_TRUE(model.SetSize(40));
  {
    const TBulPicSizePreviewSlot slot(model);
    EXPECT_EQ(List.Levels[2].CharFormat[csSize], 80);
  }
  EXPECT_EQ(List.Levels[2].CharFormat[csSize], 20);
  model.SetVariableSize(true);
  {
    const TBulPicSizePreviewSlot slot(model);
    EXPECT_EQ(List.Levels[2].CharFormat[csSize], kUndefined);
  }
  EXPECT_EQ(List.Levels[2].CharFormat[csSize], 20) << "Cancel leaves the level as it was";
}

}  // namespace
