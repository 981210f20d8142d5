/*
 * Checks how styles travel from one style list into another, and how a missing Normal style is
 * supplied. Each import test builds a destination list, names source indices in
 * TImportStylesInfo::Requested and calls ImportStyles, which follows based-on and next-style links
 * and reports destination indices in Added and Replaced. Links are plain indices into the list
 * that holds the style, so an imported style's links have to be renumbered. The fixture installs a
 * scripted presenter that answers the replace questions with clicks queued beforehand and records
 * each question in Shown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Messages.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "document/StyleImport.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"

namespace {

struct Def {
  const char* name;
  int32_t basedOn, next, size;
};

// Appends the definitions in order, so for an empty list the position in defs is the index that
// basedOn and next refer to; -1 means no link.
void Build(TStyleList& list, const std::vector<Def>& defs) {
  for (const Def& d : defs) {
    TStyle& style = *list.AddNew();
    style.Name = style.DisplayName = d.name;
    style.BasedOn = d.basedOn;
    style.NextStyle = d.next;
    style.CharFormat[csSize] = d.size;
  }
}

std::vector<std::string> Names(const TStyleList& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Count(); ++i) names.push_back(list[i]->Name);
  return names;
}

class StyleImport : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessageFacility();
    SetMessagePresenter(&Presenter);
    // Source: the next-style links of Body and Tail form a loop.
    Build(Source, {{"Normal", -1, 0, 20}, {"Base", 0, 2, 22}, {"Body", 1, 3, 24}, {"Tail", -1, 2, 26}});
  }
  void TearDown() override {
    // The presenter is a member of the fixture, so the global pointer to it has to go before the
    // fixture is destroyed.
    SetMessagePresenter(nullptr);
    ResetMessageFacility();
  }
  TScriptedMessagePresenter Presenter;
  TStyleList Source;
};

TEST_F(StyleImport, AddingTheDefaultNormalStyleOnlyWhenNoneIsThere) {
  TStyleList without;
  Build(without, {{"Quote", -1, -1, 30}});
  CurrentStyleManager().AddDefaultStyles(without);
  ASSERT_EQ(Names(without), (std::vector<std::string>{"Quote", "Normal"}));
  // In the default sheet Normal is style 0 with next style 0. Here it lands at index 1, where an
  // unadjusted 0 would lead to Quote.
  EXPECT_EQ(without[1]->NextStyle, 1);  // its next style is itself
  EXPECT_EQ(without[1]->BuiltinId, 0);
  EXPECT_EQ(without[1]->CharFormat, DefaultStyleSheet()[0]->CharFormat);

  TStyleList with;
  Build(with, {{"Quote", -1, -1, 30}, {"NORMAL", 0, 0, 32}});
  CurrentStyleManager().AddDefaultStyles(with);
  EXPECT_EQ(Names(with), (std::vector<std::string>{"Quote", "Normal"}));  // identified, not replaced
  EXPECT_EQ(with[1]->CharFormat[csSize], 32);
  EXPECT_TRUE(Presenter.Shown.empty());
}

TEST_F(StyleImport, MissingBaseAndNextStylesComeAlongWithLinksRemapped) {
  TStyleList dest;
  Build(dest, {{"Normal", -1, 0, 20}, {"Other", 0, 1, 28}});
  TImportStylesInfo info(Source);
  // Body is requested alone. It lands at 2, its base Base at 3 and its next style Tail at 4, while
  // Base's own base is matched to the Normal already at 0.
  info.Requested = {2};
  ASSERT_TRUE(dest.ImportStyles(info, true));
  ASSERT_EQ(Names(dest), (std::vector<std::string>{"Normal", "Other", "Body", "Base", "Tail"}));
  EXPECT_EQ(info.Added, (std::vector<int32_t>{2, 3, 4}));
  EXPECT_TRUE(info.Replaced.empty());
  // Row i holds the links expected of destination style i. Source Body has {1, 3}, which becomes
  // {3, 4}; Base's {0, 2} is unchanged because Normal and Body have the same indices in both
  // lists.
  struct Link {
    int32_t basedOn, next;
  } links[] = {{-1, 0}, {0, 1}, {3, 4}, {0, 2}, {-1, 2}};
  for (int32_t i = 0; i < dest.Count(); ++i) {
    EXPECT_EQ(dest[i]->BasedOn, links[i].basedOn) << i;
    EXPECT_EQ(dest[i]->NextStyle, links[i].next) << i;
    EXPECT_EQ(dest[i]->Index(), i);
    EXPECT_EQ(dest[i]->Owner, &dest);
  }
  EXPECT_EQ(dest[2]->CharFormat[csSize], 24);
  EXPECT_TRUE(Presenter.Shown.empty());  // replace mode 0 asks nothing
}

TEST_F(StyleImport, SameNamedStylesFollowTheAnswers) {
  struct Case {
    const char* what;
    int answer;  // button kind, or -1 for no question expected
    bool result;
    std::vector<int32_t> replaced;
    size_t questions;
  } cases[] = {
      // Body, then along its links its base Base, Base's base Normal and Body's next Tail.
      {"yes", mbkYes, true, {2, 3, 0, 1}, 4},
      {"no", mbkNo, true, {}, 1},  // a kept style's links are not followed
      {"no to all", mbkNoToAll, true, {}, 1},
      {"yes to all", mbkYesToAll, true, {2, 3, 0, 1}, 1},
      {"cancel", mbkCancel, false, {}, 1},
  };
  for (const Case& c : cases) {
    TStyleList dest;
    Build(dest, {{"Normal", -1, 0, 40}, {"Tail", -1, -1, 42}, {"Body", 0, 2, 44}, {"Base", 0, 0, 46}});
    Presenter.Shown.clear();
    // Four clicks cover the longest case, one for each style reached; the other cases leave three
    // unused.
    for (int i = 0; i < 4; ++i) Presenter.Click(static_cast<uint8_t>(c.answer));
    TImportStylesInfo info(Source);
    info.ReplaceMode = 1;
    info.Requested = {2};
    EXPECT_EQ(dest.ImportStyles(info, true), c.result) << c.what;
    EXPECT_EQ(Presenter.Shown.size(), c.questions) << c.what;
    if (c.result) {
      EXPECT_EQ(info.Replaced, c.replaced) << c.what;
    }
    // The sizes tell the two versions of Body apart: 44 is the destination's, 24 the source's.
    EXPECT_EQ(dest[2]->CharFormat[csSize], c.replaced.empty() ? 44 : 24) << c.what;
    // A fresh presenter drops the clicks left over, so that they cannot answer the questions of
    // the next case.
    Presenter = TScriptedMessagePresenter();
    SetMessagePresenter(&Presenter);
    EXPECT_EQ(dest.Count(), 4) << c.what;
  }
}

TEST_F(StyleImport, TheQuestionNamesTheStyleAndPutsCancelLast) {
  TStyleList dest;
  Build(dest, {{"Normal", -1, 0, 40}, {"Tail", -1, -1, 42}});
  // The clicks answer in order: Yes replaces Tail, No keeps Normal, whose size therefore stays 40.
  Presenter.Click(mbkYes);
  Presenter.Click(mbkNo);
  TImportStylesInfo info(Source);
  info.ReplaceMode = 1;
  info.Requested = {3};
  ASSERT_TRUE(dest.ImportStyles(info, true));
  // Tail, then Normal (reached as the base of the Base that Tail's next style brings along).
  ASSERT_EQ(Presenter.Shown.size(), 2u);
  EXPECT_NE(Presenter.Shown[1].Text.find("\"Normal\""), std::string::npos);
  EXPECT_EQ(Presenter.Shown[0].Text,
            "Replace style \"Tail\" in destination style list with corresponding style from source style list?");
  EXPECT_EQ(Presenter.Shown[0].Caption, "Confirm");
  EXPECT_EQ(Presenter.Shown[0].ButtonKinds,
            (std::vector<uint8_t>{mbkYes, mbkNo, mbkNoToAll, mbkYesToAll, mbkCancel}));
  // Tail replaced: its next style (source Body) is new here and comes along with its base.
  EXPECT_EQ(info.Replaced, (std::vector<int32_t>{1}));
  EXPECT_EQ(info.Added, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(dest[0]->CharFormat[csSize], 40);
  EXPECT_EQ(dest[1]->CharFormat[csSize], 26);
  EXPECT_EQ(dest[1]->Index(), 1);
  EXPECT_EQ(dest[1]->NextStyle, 2);
  EXPECT_EQ(dest[2]->Name, "Body");
}

TEST_F(StyleImport, RequestedOnlyKeepsStylesReachedThroughLinks) {
  for (bool requestedOnly : {true, false}) {
    TStyleList dest;
    Build(dest, {{"Normal", -1, 0, 40}, {"Base", 0, 0, 42}, {"Body", 1, 1, 44}, {"Tail", -1, -1, 46}});
    TImportStylesInfo info(Source);
    info.ReplaceMode = 1;
    info.RequestedOnly = requestedOnly ? 1 : 0;
    info.Requested = {2};
    // With false as the second argument, mode 1 replaces same-named styles without asking.
    ASSERT_TRUE(dest.ImportStyles(info, false));
    EXPECT_TRUE(Presenter.Shown.empty());
    EXPECT_EQ(dest[2]->CharFormat[csSize], 24);
    EXPECT_EQ(dest[1]->CharFormat[csSize], requestedOnly ? 42 : 22);
    EXPECT_EQ(dest[3]->CharFormat[csSize], requestedOnly ? 46 : 26);
    // Destination indices in the order reached: Body, its base Base, Base's base Normal, then
    // Body's next style Tail.
    const std::vector<int32_t> replaced = requestedOnly ? std::vector<int32_t>{2} : std::vector<int32_t>{2, 1, 0, 3};
    EXPECT_EQ(info.Replaced, replaced);
    EXPECT_EQ(dest.Count(), 4);
  }
}

TEST_F(StyleImport, ImportedBuiltinNamesAreIdentified) {
  TStyleList source;
  // The list has two styles, so the links 7 and -9 both fall outside it.
  Build(source, {{"heading 3", -1, -1, 30}, {"broken", 7, -9, 30}});
  TStyleList dest;
  TImportStylesInfo info(source);
  info.Requested = {0, 1, 12};  // an index outside the source is passed over
  ASSERT_TRUE(dest.ImportStyles(info, true));
  ASSERT_EQ(dest.Count(), 2);
  EXPECT_EQ(dest[0]->Name, "Heading 3");
  EXPECT_EQ(dest[0]->BuiltinId, 3);
  // The source sets no outline level. Identifying the name as heading 3 supplies it, counted from
  // 0, hence 2.
  EXPECT_EQ(dest[0]->ParFormat[psOutlineLevel], 2);
  EXPECT_EQ(dest[1]->BasedOn, -1);  // links outside the source lead nowhere
  EXPECT_EQ(dest[1]->NextStyle, -1);
}

}  // namespace
