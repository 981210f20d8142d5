// The Styles page's items without their widgets: a style bound to a list shows its level's label
// at the first-line indent and its name at the left indent.
#include "dialogs/StylePanelModel.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/Doc.h"
#include "document/StyleList.h"
#include "editing/EditingTestSupport.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

TEST(StylePanelModel, AListStyleShowsItsLevelsLabelAtItsIndents) {
  std::unique_ptr<TDoc> doc = edittest::LoadRtf(testsupport::DataDir() / "dialogs" / "lists-page.rtf");
  ASSERT_NE(doc, nullptr);
  TStylePanelModel model;
  model.Follow(doc.get());
  struct TCase {
    const char* Style;
    const char16_t* Label;
    int32_t LabelTwips;
    int32_t TextTwips;
  };
  const TCase cases[] = {{"heading 1", u"1.", 360, 720}, {"Bulleted Style", u"o", 360, 720}, {"Normal", u"", 0, 0}};
  for (const TCase& c : cases) {
    const int32_t style = doc->Styles().IndexOfDisplayName(c.Style);
    ASSERT_GE(style, 0) << c.Style;
    const TStylePanelModel::TItemLabel label = model.ItemLabel(style);
    EXPECT_EQ(label.Text, WideString(c.Label)) << c.Style;
    EXPECT_EQ(label.LabelTwips, c.LabelTwips) << c.Style;
    EXPECT_EQ(label.TextTwips, c.TextTwips) << c.Style;
  }
  // The label takes the level's look over the style's: the heading's bold and 14 points.
  const TStylePanelModel::TItemLabel heading = model.ItemLabel(doc->Styles().IndexOfDisplayName("heading 1"));
  EXPECT_EQ(heading.Format[csBold], 1);
  EXPECT_EQ(heading.Format[csSize], 28);
}

}  // namespace
