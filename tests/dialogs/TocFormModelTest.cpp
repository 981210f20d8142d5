// The Table Of Contents dialog's choices: the templates offered (only those with "TOC 1", sorted,
// a stored template that is gone forgotten), the right alignment and leader a template's TOC
// styles give (disagreeing leaders leave none chosen, -1 kept), the controls that page numbers
// and right alignment enable, the levels that can be confirmed, and the sample table.
#include "dialogs/TocFormModel.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "core/CodePages.h"
#include "core/TabTables.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "editing/TextQueries.h"
#include "services/DocumentServices.h"

namespace {

// A TOC style's right tab: its leader, or none for a style without tab stops.
using TTocTabs = std::map<int32_t, std::optional<int>>;

class TocFormModelTest : public ::testing::Test {
protected:
  // A template with the TOC styles listed (built-in id -> leader of its one right tab).
  std::unique_ptr<TDoc> Template(const TTocTabs& tocs) {
    auto doc = std::make_unique<TDoc>(true);
    doc->InitNew();
    TStyleList& styles = doc->Styles();
    for (int32_t i = styles.Count() - 1; i >= 0; --i)
      if (styles[i]->BuiltinId >= bsToc1 && styles[i]->BuiltinId <= bsToc1 + 8) styles.DeleteStyle(i);
    for (const auto& [id, leader] : tocs) {
      TStyle& style = *styles.AddNew();
      style.BuiltinId = id;
      style.Name = style.DisplayName = "TOC " + std::to_string(id - bsToc1 + 1);
      style.BasedOn = 0;
      if (leader) {
        TTabTable tabs;
        tabs.AddTab(PackTabStop(2880, tkLeft, tlNone));
        tabs.AddTab(PackTabStop(8000, tkRight, *leader));
        style.ParFormat[psTabs] = TabManager->FindOrAdd(tabs);
      }
    }
    return doc;
  }
  // Templates by path; every load counted.
  TTocFormModel::TLoader Loader() {
    return [this](const std::string& path) {
      TImportStylesModel::TLoaded loaded;
      ++Loads[path];
      const auto found = Files.find(path);
      if (found == Files.end()) return loaded;
      loaded.Owned = Template(found->second);
      loaded.Doc = loaded.Owned.get();
      return loaded;
    };
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const auto& [path, tocs] : Files) paths.push_back(path);
    paths.push_back("/data/Templates/Unreadable.rtf");
    return paths;
  }
  TTocFormModel Model(const TGenerateTOC_Options& stored = {}) { return TTocFormModel(stored, Paths(), kFolder, Loader()); }

  static constexpr const char* kFolder = "/data/Templates/";
  TDocumentServices Services;
  std::map<std::string, TTocTabs> Files = {
      {"/data/Templates/report.rtf", {{bsToc1, tlDots}, {bsToc1 + 1, tlDots}}},
      {"/data/Templates/Mixed.rtf", {{bsToc1, tlDots}, {bsToc1 + 1, tlHyphens}}},
      {"/data/Templates/Letters/Plain letter.rtf", {}},
      {"/data/Templates/Loose.rtf", {{bsToc1, tlUnderline}, {bsToc1 + 1, std::nullopt}}},
      {"/data/Templates/Second only.rtf", {{bsToc1 + 1, tlDots}}},
  };
  std::map<std::string, int> Loads;
};

TEST_F(TocFormModelTest, OnlyTemplatesWithTheFirstTocStyleAreOfferedSortedWithCaseCounting) {
  const TTocFormModel model = Model();
  std::vector<std::string> shown;
  for (const TTocFormModel::TTemplate& offered : model.Templates()) shown.push_back(offered.Shown);
  // Upper case sorts before lower case; no "Plain letter" (no TOC styles), no "Second only" (no
  // "TOC 1"), no unreadable file.
  EXPECT_EQ(shown, (std::vector<std::string>{"Loose", "Mixed", "report"}));
  EXPECT_EQ(model.Templates()[2].Path, "/data/Templates/report.rtf");
  // Each candidate was read once, for the test only.
  for (const std::string& path : Paths()) EXPECT_EQ(Loads[path], 1) << path;
  EXPECT_EQ(model.TemplateDoc(), nullptr);
}

TEST_F(TocFormModelTest, AStoredTemplateIsKeptOnlyWhileItIsOffered) {
  TGenerateTOC_Options stored;
  stored.Template = "/data/Templates/Mixed.rtf";
  EXPECT_EQ(Model(stored).FormatRow(), 2);
  stored.Template = "/data/Templates/Letters/Plain letter.rtf";
  const TTocFormModel without = Model(stored);
  EXPECT_EQ(without.FormatRow(), 0);
  EXPECT_EQ(without.Options.Template, "");
}

TEST_F(TocFormModelTest, ATemplatesTocStylesDecideRightAlignmentAndTheLeader) {
  struct TCase {
    const char* Path;
    bool RightAlign;
    int32_t Leader;
    int32_t Row;  // of the leader list
  };
  // Loose: TOC 2 has no tab stops, so no right alignment; its TOC 1 alone gives the leader.
  const TCase cases[] = {{"/data/Templates/report.rtf", true, tlDots, tlDots},
                         {"/data/Templates/Mixed.rtf", true, kTocMixedLeader, -1},
                         {"/data/Templates/Loose.rtf", false, tlUnderline, tlUnderline}};
  for (const TCase& c : cases) {
    TTocFormModel model = Model();
    model.Options.RightAlign = !c.RightAlign;
    model.Options.TabLeader = tlNone;
    int32_t row = 0;
    for (size_t k = 0; k < model.Templates().size(); ++k)
      if (model.Templates()[k].Path == c.Path) row = static_cast<int32_t>(k) + 1;
    ASSERT_GT(row, 0) << c.Path;
    ASSERT_TRUE(model.ChooseFormat(row)) << c.Path;
    EXPECT_EQ(model.Options.Template, c.Path);
    EXPECT_EQ(model.FormatRow(), row);
    ASSERT_NE(model.TemplateDoc(), nullptr);
    EXPECT_EQ(model.Options.RightAlign, c.RightAlign) << c.Path;
    EXPECT_EQ(model.Options.TabLeader, c.Leader) << c.Path;
    EXPECT_EQ(model.LeaderRow(), c.Row) << c.Path;
    // "This document" forgets the template and frees it; the tab choices stay.
    EXPECT_TRUE(model.ChooseFormat(0));
    EXPECT_EQ(model.Options.Template, "");
    EXPECT_EQ(model.TemplateDoc(), nullptr);
    EXPECT_EQ(model.Options.TabLeader, c.Leader);
  }
}

TEST_F(TocFormModelTest, PageNumbersAndRightAlignmentEnableTheControlsBelowThem) {
  struct TCase {
    bool PageNum, RightAlign, ShowTitle;
    bool RightAlignEnabled, LeaderEnabled, TitleEnabled;
  };
  const TCase cases[] = {{true, true, true, true, true, true},
                         {true, false, true, true, false, true},
                         {false, true, false, false, false, false},
                         {false, false, true, false, false, true}};
  for (const TCase& c : cases) {
    TTocFormModel model = Model();
    model.Options.PageNum = c.PageNum;
    model.Options.RightAlign = c.RightAlign;
    model.Options.ShowTitle = c.ShowTitle;
    EXPECT_EQ(model.RightAlignEnabled(), c.RightAlignEnabled);
    EXPECT_EQ(model.LeaderEnabled(), c.LeaderEnabled);
    EXPECT_EQ(model.TitleEnabled(), c.TitleEnabled);
  }
}

TEST_F(TocFormModelTest, OnlyLevelsOneToNineAreTaken) {
  const std::pair<std::optional<int32_t>, bool> cases[] = {
      {std::nullopt, false}, {0, false}, {1, true}, {5, true}, {9, true}, {10, false}, {-3, false}};
  for (const auto& [levels, valid] : cases) {
    TTocFormModel model = Model();
    model.Options.Levels = 4;
    EXPECT_EQ(TTocFormModel::ValidLevels(levels), valid) << levels.value_or(-999);
    model.SetLevels(levels);
    EXPECT_EQ(model.Options.Levels, valid ? *levels : 4) << levels.value_or(-999);
  }
  // Stored levels out of range come in clamped, a stored undecided leader stays undecided.
  TGenerateTOC_Options stored;
  stored.Levels = 40;
  stored.TabLeader = kTocMixedLeader;
  const TTocFormModel model = Model(stored);
  EXPECT_EQ(model.Options.Levels, 9);
  EXPECT_EQ(model.Options.TabLeader, kTocMixedLeader);
  EXPECT_EQ(model.LeaderRow(), -1);
}

TEST_F(TocFormModelTest, TheSampleListsTheHeadingStylesDownToTheLevelsWithTheTitle) {
  TTocFormModel model = Model();
  model.Options.Levels = 2;
  model.Options.ShowTitle = true;
  model.Options.Title = "Inhalt";
  model.Options.PageNum = true;
  model.Options.RightAlign = true;
  TDoc source(true);
  source.InitNew();
  TDoc sample(true);
  EXPECT_EQ(model.BuildSample(sample, &source, 4000), 2);
  EXPECT_EQ(sample.SectionAt(0)->Page.Width, 4000);
  EXPECT_EQ(sample.SectionAt(0)->Page.Left, 0);
  EXPECT_EQ(GetParagraphTextW(sample, 0), u"Inhalt");
  EXPECT_EQ(GetParagraphTextW(sample, 1).substr(0, 9), u"Heading 1");
  EXPECT_EQ(GetParagraphTextW(sample, 2).substr(0, 9), u"Heading 2");
  EXPECT_EQ(GetParagraphTextW(sample, 2).back(), u'1') << "the sample's page number";
  // The nine headings follow the table.
  EXPECT_EQ(GetParagraphTextW(sample, 3), u"Heading 1");
  EXPECT_EQ(GetParagraphTextW(sample, 11), u"Heading 9");
  int tables = 0;
  for (int32_t i = 0; i < sample.FieldCount(); ++i) tables += sample.FieldAt(i)->Type == rtField && sample.FieldAt(i)->Kind == fkToc;
  EXPECT_EQ(tables, 1);

  // Without title and with every level: nine entries, the first line the first heading's.
  model.Options.ShowTitle = false;
  model.Options.Levels = 9;
  TDoc all(true);
  EXPECT_EQ(model.BuildSample(all, &source, 6000), 9);
  EXPECT_EQ(GetParagraphTextW(all, 0).substr(0, 9), u"Heading 1");
}

TEST_F(TocFormModelTest, TheSampleTakesTheChosenTemplatesTocStyles) {
  TTocFormModel model = Model();
  int32_t row = 0;
  for (size_t k = 0; k < model.Templates().size(); ++k)
    if (model.Templates()[k].Shown == "report") row = static_cast<int32_t>(k) + 1;
  ASSERT_TRUE(model.ChooseFormat(row));
  TDoc sample(true);
  model.Options.ShowTitle = false;
  ASSERT_EQ(model.BuildSample(sample, nullptr, 6000), 3);
  // The first line has the template's "TOC 1" with its two tab stops (the page number's right
  // tab replaces them with one at the text width, dotted).
  const TStyle* toc1 = sample.Styles().At(sample.Styles().IndexOfStdId(bsToc1));
  ASSERT_NE(toc1, nullptr);
  const TTabTable* styleTabs = TabManager->GetTable(toc1->ParFormat[psTabs]);
  ASSERT_NE(styleTabs, nullptr);
  EXPECT_EQ(styleTabs->Count(), 2);
  const TTabTable* lineTabs = TabManager->GetTable(sample.ParAt(0)->Format[psTabs]);
  ASSERT_NE(lineTabs, nullptr);
  ASSERT_EQ(lineTabs->Count(), 1);
  EXPECT_EQ(TabKind(lineTabs->Stops[0]), tkRight);
  EXPECT_EQ(TabLeader(lineTabs->Stops[0]), tlDots);
}

}  // namespace
