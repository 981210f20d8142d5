// The document map's outline: entries from the headings, their marks across a rebuild, the level
// filter, collapsed branches, the caret's entry and selection, and what the map's commands take.
#include "window/DocMapItems.h"

#include <gtest/gtest.h>

#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "editing/EditingTestSupport.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

using edittest::MakeDoc;

constexpr int32_t kBody = 9;

// One paragraph per (text, level).
std::unique_ptr<TDoc> Outline(const std::vector<std::pair<std::string, int32_t>>& pars) {
  std::vector<std::string> texts;
  for (const auto& par : pars) texts.push_back(par.first);
  auto doc = MakeDoc(texts);
  for (size_t k = 0; k < pars.size(); ++k) doc->ParAt(static_cast<int32_t>(k))->Format.Set(psOutlineLevel, pars[k].second);
  return doc;
}

std::string Narrow(const WideString& text) { return std::string(text.begin(), text.end()); }

std::vector<std::string> VisibleTexts(const TDocMapItems& map) {
  std::vector<std::string> texts;
  for (const int32_t entry : map.Visible) texts.push_back(Narrow(map.Items[static_cast<size_t>(entry)].Text));
  return texts;
}

TEST(DocMapItems, HeadingsBecomeEntriesWithTheirTextCutAndTheirMarksKeptWhileUnchanged) {
  const std::string longText = "  " + std::string(140, 'x');
  auto doc = Outline({{"Intro", 0}, {"body", kBody}, {"", 1}, {longText, 2}, {"more body", kBody}, {"End", 0}});
  TDocMapItems map;
  ASSERT_TRUE(map.Build(*doc));
  ASSERT_EQ(map.Items.size(), 4u);
  EXPECT_EQ(Narrow(map.Items[0].Text), "Intro");
  EXPECT_EQ(Narrow(map.Items[1].Text), "_textless heading_");
  EXPECT_EQ(map.Items[2].Text, WideString(128, u'x')) << "cut at 128 characters";
  EXPECT_EQ(map.Items[2].Par, 3);
  EXPECT_EQ(map.Items[2].Level, 2);
  EXPECT_EQ(map.Items[3].Par, 5);
  EXPECT_FALSE(map.Build(*doc)) << "nothing changed";

  map.Items[0].Collapsed = true;
  map.Items[3].Selected = true;
  // Another heading's text changes: the unchanged headings keep their marks.
  const uint8_t letter = 'y';
  ASSERT_TRUE(doc->ParAt(3)->InsertStream(0, &letter, 1));
  ASSERT_TRUE(map.Build(*doc));
  EXPECT_TRUE(map.Items[0].Collapsed);
  EXPECT_TRUE(map.Items[3].Selected);
  // A paragraph becoming body text drops its entry.
  doc->ParAt(2)->Format.Set(psOutlineLevel, kBody);
  ASSERT_TRUE(map.Build(*doc));
  EXPECT_EQ(map.Items.size(), 3u);
  EXPECT_TRUE(map.Items[0].Collapsed);
}

TEST(DocMapItems, ACutAt128CharactersFallsBeforeASurrogatePairItWouldSplit) {
  testsupport::TempDir folder;
  struct Case {
    int Before;         // letters before the pair
    size_t Expected;    // characters kept
  };
  // U+1F600 is the pair D83D DE00; 127 letters put its first half at the 128th place.
  for (const Case c : {Case{127, 127}, Case{126, 128}, Case{128, 128}}) {
    const std::string rtf = "{\\rtf1\\ansi\\pard\\outlinelevel0 " + std::string(static_cast<size_t>(c.Before), 'a') +
                            "\\uc1\\u-10179?\\u-8704? tail text\\par}";
    testsupport::WriteFileBytes(folder / "pair.rtf", rtf);
    auto doc = edittest::LoadRtf(folder / "pair.rtf");
    ASSERT_NE(doc, nullptr);
    TDocMapItems map;
    ASSERT_TRUE(map.Build(*doc));
    ASSERT_EQ(map.Items.size(), 1u);
    const WideString& text = map.Items[0].Text;
    EXPECT_EQ(text.size(), c.Expected) << c.Before;
    ASSERT_FALSE(text.empty());
    EXPECT_FALSE(text.back() >= 0xD800 && text.back() <= 0xDBFF) << "no half pair at the end, " << c.Before;
  }
}

TEST(DocMapItems, TheFilterAndCollapsedBranchesDecideWhatIsShownAndWhichEntryStandsForTheCaret) {
  auto doc = Outline({{"A", 0}, {"A1", 1}, {"A1a", 2}, {"A1a-i", 3}, {"text", kBody}, {"B", 0}, {"B1", 1}});
  TDocMapItems map;
  map.Build(*doc);
  // The filter at 2: level 3 is not listed, and the caret's paragraph shows the heading above.
  map.Recalc(map.HeadingIndexAt(4, 2), 2, true);
  EXPECT_EQ(VisibleTexts(map), (std::vector<std::string>{"A", "A1", "A1a", "B", "B1"}));
  EXPECT_EQ(map.Current, 2);
  EXPECT_TRUE(map.Items[2].Selected);
  EXPECT_EQ(map.HeadingIndexAt(0, 8), 0);
  EXPECT_EQ(map.HeadingIndexAt(6, 8), 5);
  // Collapsing the branch that holds the caret's heading: its parent is current and selected.
  map.Items[0].Collapsed = true;
  map.Recalc(map.HeadingIndexAt(3, 8), 8, true);
  EXPECT_EQ(VisibleTexts(map), (std::vector<std::string>{"A", "B", "B1"}));
  EXPECT_EQ(map.Current, 0);
  EXPECT_TRUE(map.Items[0].Selected);
  EXPECT_FALSE(map.Items[2].Selected);
  EXPECT_TRUE(map.HasShownChildren(0, 8));
  EXPECT_FALSE(map.HasShownChildren(0, 0)) << "children the filter hides do not count";
  // Expanding again shows every level.
  map.ToggleCollapsed(0, 8);
  EXPECT_EQ(map.Visible.size(), 6u);
}

TEST(DocMapItems, TheSelectionFollowsTheCaretOnlyWhileOneEntryIsSelected) {
  auto doc = Outline({{"A", 0}, {"B", 0}, {"C", 0}});
  TDocMapItems map;
  map.Build(*doc);
  map.Recalc(0, 8, true);
  map.Recalc(1, 8, true);
  EXPECT_FALSE(map.Items[0].Selected);
  EXPECT_TRUE(map.Items[1].Selected);
  map.Items[2].Selected = true;  // Ctrl+click
  map.Recalc(0, 8, true);
  EXPECT_FALSE(map.Items[0].Selected) << "two selected: the caret does not change them";
  EXPECT_TRUE(map.Items[1].Selected);
  EXPECT_TRUE(map.Items[2].Selected);
}

TEST(DocMapItems, CommandsTakeTheSelectedHeadingsWithWhatTheyHide) {
  auto doc = Outline({{"A", 0}, {"a body", kBody}, {"A1", 1}, {"A1 body", kBody}, {"B", 0}, {"B1", 1}});
  TDocMapItems map;
  map.Build(*doc);
  map.Items[0].Selected = map.Items[0].Collapsed = true;  // A with A1 hidden under it
  map.Items[3].Selected = true;                           // B1
  map.Recalc(0, 8, false);
  EXPECT_EQ(map.DraggedEntries(), (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(Narrow(map.HeadingsAsText()), "A\r\nB\r\n\tB1");
  // Promotion stops at level 0, demotion at the filter.
  EXPECT_FALSE(map.ShiftLevels(-1, 8));
  ASSERT_TRUE(map.ShiftLevels(+1, 8));
  EXPECT_EQ(map.Items[0].NewLevel, 1);
  EXPECT_EQ(map.Items[1].NewLevel, 2);
  EXPECT_EQ(map.Items[2].NewLevel, 0) << "not acted on";
  EXPECT_FALSE(map.ShiftLevels(+1, 1));
  // Headings alone, or with the body text below each.
  TCompoundFragment fragment;
  map.EntriesFragment(*doc, false, 8, fragment);
  ASSERT_EQ(fragment.Count(), 3);
  EXPECT_EQ(fragment.GetRange(1)->Start.Par, 2);
  map.EntriesFragment(*doc, true, 8, fragment);
  ASSERT_GE(fragment.Count(), 1);
  EXPECT_EQ(fragment.GetRange(0)->Start.Par, 0);
  EXPECT_EQ(fragment.GetRange(fragment.Count() - 1)->End.Par, 5);
}

TEST(DocMapItems, AnEmptyOutlineSaysSo) {
  auto doc = Outline({{"just text", kBody}});
  TDocMapItems map;
  EXPECT_FALSE(map.Build(*doc)) << "no entries before, none now";
  map.Recalc(map.HeadingIndexAt(0, 8), 8, true);
  EXPECT_EQ(map.Current, -1);
  EXPECT_EQ(Narrow(map.HeadingsAsText()), "<No heading in document>");
}

}  // namespace
