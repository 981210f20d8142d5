// The list gallery: its built-in groups, their defaults and the lines that stand for the lists.
#include "shell/toolbars/ListGallery.h"

#include <gtest/gtest.h>

#include "core/Options.h"
#include "document/AutoList.h"
#include "services/DocumentServices.h"

namespace {

// Units below 128 stay as they are; any other becomes its code in angle brackets, at least four
// hex digits long. The bullet U+2022 thus reads "<2022>", so a preview can be compared with a
// plain char literal and a failure prints legibly.
std::string Narrow(const WideString& text) {
  std::string out;
  for (const char16_t unit : text) {
    if (unit < 128) {
      out += static_cast<char>(unit);
    } else {
      // The longest output is seven bytes: two brackets, four digits and the terminating zero. A
      // 16-bit unit never needs a fifth digit.
      char hex[12];
      std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(unit));
      out += hex;
    }
  }
  return out;
}

class ListGalleryTest : public ::testing::Test {
protected:
  void SetUp() override { saved = Options().Internal; }
  void TearDown() override { Options().Internal = saved; }
  // The readers and the document model's services.
  TDocumentServices services;
  // The tests write into the shared options, so this copy is put back after each one; otherwise a
  // changed default would reach the next test.
  TInternalOptions saved;
};

TEST_F(ListGalleryTest, TheBuiltInGalleryHoldsSevenBulletedSevenNumberedAndFiveOutlineLists) {
  const TListGallery gallery;
  EXPECT_EQ(gallery.Count(0), 7);
  EXPECT_EQ(gallery.Count(1), 7);
  EXPECT_EQ(gallery.Count(2), 5);
  // Indexes start at zero, so 7 is one past the last of seven lists. A list or kind out of range
  // gives null, not an error.
  EXPECT_EQ(gallery.List(0, 7), nullptr);
  EXPECT_EQ(gallery.List(3, 0), nullptr);
  struct Case {
    int Kind;
    int32_t Index;
    const char* Preview;
  };
  const Case cases[] = {{0, 0, "<2022>"}, {0, 6, "<2713>"},   {1, 0, "1."},         {1, 1, "1)"}, {1, 2, "I."},
                        {1, 4, "a)"},     {1, 6, "i."},       {2, 0, "1)  a)  i)"},  {2, 1, "1.  1.1.  1.1.1."},
                        {2, 3, "Article I.  Section 1.01  (a)"}};
  for (const Case& c : cases) EXPECT_EQ(Narrow(gallery.Preview(c.Kind, c.Index)), c.Preview) << c.Kind << "/" << c.Index;
  // Levels and indents of the lists as the gallery defines them.
  const TAutoList& decimal = *gallery.List(1, 0);
  EXPECT_TRUE(decimal.IsSingleLevel());
  EXPECT_EQ(decimal.Levels[0].ParFormat[psFirstIndent], -360);
  EXPECT_EQ(decimal.Levels[0].ParFormat[psLeftIndent], 720);
  const TAutoList& legal = *gallery.List(2, 1);
  EXPECT_FALSE(legal.IsSingleLevel());
  // Index 8 is the ninth level; its first indent is negative too, as at level 0 of the decimal
  // list.
  EXPECT_EQ(legal.Levels[8].ParFormat[psLeftIndent], 4320);
  EXPECT_EQ(legal.Levels[8].ParFormat[psFirstIndent], -1440);
  EXPECT_EQ(gallery.List(2, 3)->Levels[1].Legal, 1);
}

TEST_F(ListGalleryTest, TheDefaultIndexChoosesTheListAndAnUnreadableTextGivesTheBuiltInGallery) {
  const TListGallery gallery("this is no list gallery");
  EXPECT_EQ(gallery.Count(1), 7);
  // The gallery already exists when the option changes, so DefaultList must read the option at
  // each call and not keep the value from construction.
  Options().Internal.DefNumList = 4;
  EXPECT_EQ(gallery.DefaultList(1), gallery.List(1, 4));
  Options().Internal.DefNumList = 99;
  EXPECT_EQ(gallery.DefaultList(1), gallery.List(1, 0)) << "an index beyond the group gives its first";
  // Below zero differs from too large: -1 means no default list and gives null, while 99 above
  // fell back to list 0.
  Options().Internal.DefBulList = -1;
  EXPECT_EQ(gallery.DefaultList(0), nullptr) << "none";
  // ListGalleryDefault returns a reference into the options, so assigning to it changes
  // DefOutlList itself.
  ListGalleryDefault(2) = 2;
  EXPECT_EQ(Options().Internal.DefOutlList, 2);
}

}  // namespace
