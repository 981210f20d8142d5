/*
 * Checks styles from the single object up to a document's own sheet: copying, lookup, link
 * walking, deletion, effective formats and the manager's built-in sheet. A style in a list carries
 * its position in ParFormat[psStyle] and a back pointer in Owner, and changes to the list have to
 * keep both right. BasedOn and NextStyle are positions too, and several tests make them cyclic or
 * invalid on purpose. GetFormats lays the settings of the based-on chain over each other from the
 * root down. The manager tests set up a font system first, because the default sheet refers to a
 * font of the font manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/StringList.h"
#include "document/AutoList.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "platform/FontSystem.h"
#include "platform/ServiceBitmap.h"
#include "support/FixedAdvanceFonts.h"

namespace {

// A sheet of user styles named "s0", "s1", ... with the given based-on links.
void BuildChain(TStyleList& list, const std::vector<int32_t>& basedOn) {
  for (size_t i = 0; i < basedOn.size(); ++i) {
    TStyle& style = *list.AddNew();
    style.Name = style.DisplayName = "s" + std::to_string(i);
    // The link is stored as given, even when it points forward, at the style itself or outside the
    // list; the cycle tests rely on this.
    style.BasedOn = basedOn[i];
  }
}

// The result leaves out the style itself and runs from its nearest base to the root.
std::vector<int32_t> Chain(const TStyleList& list, int32_t index) {
  std::vector<int32_t> chain;
  list.GetBasedOnChain(index, chain);
  return chain;
}

// Without recursive, the result holds just the styles based directly on index.
std::vector<int32_t> Derived(const TStyleList& list, int32_t index, bool recursive) {
  std::vector<int32_t> derived;
  list.GetDerivedStyles(index, derived, recursive);
  return derived;
}

// ---- the style object

TEST(Style, NewStyleHasNoLinksAndSetsNothing) {
  TStyleList list;
  TStyle style(&list);
  EXPECT_EQ(style.SourceNumber, -1);
  EXPECT_EQ(style.BuiltinId, -1);
  EXPECT_EQ(style.BasedOn, -1);
  EXPECT_EQ(style.NextStyle, -1);
  EXPECT_EQ(style.CharStyleNumber, -1);
  EXPECT_EQ(style.HotKey, 0u);
  for (int slot = 0; slot < kCharSlotCount; ++slot) EXPECT_EQ(style.CharFormat[slot], kUndefined) << slot;
  // The index slot psStyle is unset as well, because this style was constructed with an owner but
  // not added to its list. psList differs from the other slots: its 0 means no list.
  for (int slot = 0; slot < kParSlotCount; ++slot)
    EXPECT_EQ(style.ParFormat[slot], slot == psList ? 0 : kUndefined) << slot;
  EXPECT_FALSE(style.HasList());
}

TEST(Style, AssignCopiesTheDefinitionButNotTheReaderState) {
  TStyleList list;
  TStyle& source = *list.AddNew();
  // Gives BasedOn = 1 a style to point at. The reference source is used after this call, so a
  // style has to keep its address while the list grows.
  list.AddNew();
  source.Name = "Quote";
  source.DisplayName = "Quote shown";
  source.BuiltinId = 7;
  source.BasedOn = 1;
  source.NextStyle = 0;
  source.HotKey = 0x0451;
  source.SourceNumber = 12;
  source.CharFormat[csItalic] = 1;
  source.ParFormat[psAlignment] = paRight;
  TStyle copy(&list, source);
  EXPECT_EQ(copy.Name, "Quote");
  EXPECT_EQ(copy.DisplayName, "Quote shown");
  EXPECT_EQ(copy.BuiltinId, 7);
  EXPECT_EQ(copy.BasedOn, 1);
  EXPECT_EQ(copy.NextStyle, 0);
  EXPECT_EQ(copy.HotKey, 0x0451u);
  EXPECT_EQ(copy.CharFormat, source.CharFormat);
  EXPECT_EQ(copy.ParFormat, source.ParFormat);  // the index in slot 14 too
  EXPECT_EQ(copy.SourceNumber, -1);
}

TEST(Style, BuiltinIdPredicates) {
  struct Case {
    int32_t id;
    bool heading, lowerCase;
  } cases[] = {{-1, false, false}, {0, false, false}, {1, true, true},   {9, true, true},    {10, false, true},
               {28, false, false}, {45, false, false}, {46, false, true}, {47, false, false}, {91, false, false}};
  // The ids sit on both sides of the edges. Headings are 1 to 9, with 0 and 10 outside;
  // IsLowerCaseStdName also holds for 10 and 46, but not for 45 or 47.
  for (const Case& c : cases) {
    TStyle style(nullptr);
    style.BuiltinId = c.id;
    EXPECT_EQ(style.IsHeading(), c.heading) << c.id;
    EXPECT_EQ(style.IsLowerCaseStdName(), c.lowerCase) << c.id;
  }
}

// ---- the list

TEST(StyleList, AddAssignAndSwapKeepEveryIndexInSlot14) {
  TStyleList a;
  BuildChain(a, {-1, 0, 1});
  for (int32_t i = 0; i < a.Count(); ++i) EXPECT_EQ(a[i]->ParFormat[psStyle], i);
  TStyleList b;
  // The style already in b must give way: after Assign the count is 3, not 4.
  b.AddNew();
  b.Assign(a);
  ASSERT_EQ(b.Count(), 3);
  EXPECT_EQ(b[2]->Name, "s2");
  EXPECT_EQ(b[2]->Owner, &b);
  EXPECT_EQ(b[2]->Index(), 2);
  // Assign makes new style objects, so the two lists share none.
  EXPECT_NE(b[2], a[2]);

  TStyleList c;
  c.AddNew()->Name = "only";
  // The styles change lists without being copied, so Swap has to point each Owner at the new list;
  // otherwise a[0] would still name c.
  c.Swap(a);
  EXPECT_EQ(a.Count(), 1);
  EXPECT_EQ(a[0]->Owner, &a);
  EXPECT_EQ(c.Count(), 3);
  EXPECT_EQ(c[1]->Owner, &c);
}

TEST(StyleList, LookupsFindTheHighestIndex) {
  TStyleList list;
  BuildChain(list, {-1, -1, -1});
  list[0]->Name = "Body";
  list[2]->Name = "BODY";
  list[1]->DisplayName = "Shown";
  list[0]->HotKey = list[2]->HotKey = 0x0431;
  list[1]->BuiltinId = list[2]->BuiltinId = 3;
  // Names match without regard to case, so styles 0 and 2 both qualify and the later one wins.
  EXPECT_EQ(list.IndexOfName("body"), 2);
  EXPECT_EQ(list.IndexOfName("bod"), -1);
  EXPECT_EQ(list.IndexOfDisplayName("SHOWN"), 1);
  EXPECT_EQ(list.IndexOfStdId(3), 2);
  EXPECT_EQ(list.IndexOfStdId(4), -1);
  EXPECT_EQ(list.IndexOfHotKey(0x0431), 2);
  EXPECT_TRUE(list.IsHotKeyUsed(0x0431));
  EXPECT_FALSE(list.IsHotKeyUsed(0));  // every style has "no hot key", yet 0 is never in use
  EXPECT_FALSE(list.IsHotKeyUsed(0x0432));

  // 77 is not a registered handle here; the lookup compares the two slots as plain numbers, and
  // HasList is already true for it.
  list[1]->ParFormat[psList] = 77;
  list[1]->ParFormat[psListLevel] = 2;
  list[2]->ParFormat[psList] = 77;
  list[2]->ParFormat[psListLevel] = 2;
  EXPECT_EQ(list.IndexOfListLevel(77, 2), 1);  // the lowest
  EXPECT_EQ(list.IndexOfListLevel(77, 3), -1);
  EXPECT_TRUE(list[1]->HasList());

  TStringList names;
  // An entry left from earlier use must vanish, which the count of 3 below confirms.
  names.Add("stale");
  list.GetDisplayNames(names);
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names[1], "Shown");
  // The object attached to each name is no pointer but the style's index in pointer form.
  EXPECT_EQ(reinterpret_cast<intptr_t>(names.Object(2)), 2);
}

TEST(StyleList, ReferencesFindStylesByEitherNameOrByTheirFrenchName) {
  TStyleList list;
  BuildChain(list, {-1, -1, -1});
  list[0]->Name = "Normal";
  list[1]->Name = "Heading 2";
  list[2]->Name = "Memo";
  list[2]->DisplayName = "Shown memo";
  struct Case {
    const char* name;
    int32_t index;
  } cases[] = {{"heading 2", 1}, {"Shown Memo", 2}, {"Titre 2", 1}, {"titre 2", 1}, {"Titre 3", -1},
               {"Normal", 0},    {"Memo", 2},       {"", -1}};
  // A French name leads to the English one: "Titre 2" finds "Heading 2", while "Titre 3" finds
  // nothing because this sheet has no "Heading 3". The empty name gives -1.
  for (const Case& c : cases) EXPECT_EQ(list.IndexOfReferenceName(c.name), c.index) << c.name;
}

TEST(StyleList, ChainsAndDerivedStylesFollowTheLinks) {
  TStyleList list;
  // 0 <- 1 <- 3, 0 <- 2, 1 <- 4
  BuildChain(list, {-1, 0, 0, 1, 1});
  EXPECT_EQ(Chain(list, 3), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(Chain(list, 0), (std::vector<int32_t>{}));
  EXPECT_EQ(Derived(list, 0, false), (std::vector<int32_t>{1, 2}));
  // The order is depth first: style 1, then its own derived styles 3 and 4, and after them style
  // 2.
  EXPECT_EQ(Derived(list, 0, true), (std::vector<int32_t>{1, 3, 4, 2}));
  EXPECT_EQ(Derived(list, 2, true), (std::vector<int32_t>{}));
}

TEST(StyleList, BasedOnCyclesEndAtAStyleAlreadyVisited) {
  // Entry i of basedOn is the base of style i. In the first case the chain from 0 goes to 1 and 2
  // and stops on meeting 0 again; the derived walk runs the other way, to 2 and then 1. The
  // starting style appears in neither result.
  struct Case {
    std::vector<int32_t> basedOn;
    int32_t index;
    std::vector<int32_t> chain, derived;
  } cases[] = {
      {{1, 2, 0}, 0, {1, 2}, {2, 1}},   // a loop through style 0
      {{-1, 2, 1}, 1, {2}, {2}},        // two styles based on each other
      {{0}, 0, {}, {}},                 // a style based on itself
      {{-1, 3, 1, 2}, 1, {3, 2}, {2, 3}},
      {{-1, 9, -5}, 1, {}, {}},         // links outside the list end the walk
  };
  for (const Case& c : cases) {
    TStyleList list;
    BuildChain(list, c.basedOn);
    EXPECT_EQ(Chain(list, c.index), c.chain) << c.index;
    EXPECT_EQ(Derived(list, c.index, true), c.derived) << c.index;
  }
}

TEST(StyleList, DeepSheetsAreWalkedWithoutRecursion) {
  // A sheet from a file may chain any number of styles, each based on the one before.
  constexpr int32_t kDepth = 100000;
  TStyleList list;
  for (int32_t i = 0; i < kDepth; ++i) list.AddNew()->BasedOn = i - 1;
  // Without a check for visited styles, both walks from here on would go round this loop forever.
  list[0]->BasedOn = kDepth - 1;  // and close the loop
  list[0]->CharFormat[csBold] = 1;
  // Lies between style 0 and the last style, so its bold 0 overrides the root's bold 1 when the
  // last style is resolved.
  list[kDepth / 2]->CharFormat[csBold] = 0;
  std::vector<int32_t> derived = Derived(list, 0, true);
  ASSERT_EQ(derived.size(), static_cast<size_t>(kDepth - 1));
  EXPECT_EQ(derived.front(), 1);
  EXPECT_EQ(derived.back(), kDepth - 1);
  EXPECT_EQ(Chain(list, kDepth - 1).size(), static_cast<size_t>(kDepth - 1));
  TCharFormat c;
  list[kDepth - 1]->GetFormats(&c, nullptr, sfFromUndefined);
  EXPECT_EQ(c[csBold], 0);
}

TEST(StyleList, DeleteStyleRelinksAndRenumbers) {
  TStyleList list;
  BuildChain(list, {-1, 0, 0, 0, 1, 3});
  list[3]->NextStyle = 3;
  list[4]->NextStyle = 3;
  list[5]->NextStyle = 5;
  list[2]->NextStyle = 1;
  list.DeleteStyle(3);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(list[4]->Name, "s5");
  EXPECT_EQ(list[4]->BasedOn, 0);   // was based on the deleted style, which was based on 0
  EXPECT_EQ(list[3]->BasedOn, 1);
  EXPECT_EQ(list[3]->NextStyle, 0);  // its next style was the deleted one
  // This style named itself as its next style, 5; it has moved to 4 and the link moves with it.
  EXPECT_EQ(list[4]->NextStyle, 4);
  // Links to indices below the deleted one stay as they are.
  EXPECT_EQ(list[2]->NextStyle, 1);
  for (int32_t i = 0; i < list.Count(); ++i) EXPECT_EQ(list[i]->Index(), i);

  // Deleting style 0: a next style of 0 becomes the style itself.
  TStyleList second;
  BuildChain(second, {-1, 0, 1});
  second[1]->NextStyle = 0;
  second[2]->NextStyle = 2;
  second.DeleteStyle(0);
  // The base of the deleted style is passed on, and style 0 had none.
  EXPECT_EQ(second[0]->BasedOn, -1);
  EXPECT_EQ(second[0]->NextStyle, 0);
  EXPECT_EQ(second[1]->BasedOn, 0);
  EXPECT_EQ(second[1]->NextStyle, 1);
}

TEST(StyleList, DeletingAStyleBasedOnItselfLeavesNoDanglingLink) {
  TStyleList list;
  BuildChain(list, {-1, 1, 1});
  // Passing on the deleted style's base would give 1, which after renumbering is the index of s2
  // itself. The link has to end at -1 instead.
  list.DeleteStyle(1);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list[1]->BasedOn, -1);
}

// ---- effective formats

TEST(StyleFormats, DefaultsThenTheChainFromTheRoot) {
  TStyleList list;
  BuildChain(list, {-1, 0, 1});
  list[0]->CharFormat[csSize] = 20;
  list[0]->CharFormat[csBold] = 1;
  list[1]->CharFormat[csSize] = 28;
  list[1]->ParFormat[psSpaceAfter] = 60;
  list[2]->CharFormat[csItalic] = 1;
  list[2]->ParFormat[psSpaceAfter] = 120;
  list[2]->ParFormat[psOutlineLevel] = 3;
  list[1]->ParFormat[psOutlineLevel] = 1;

  TCharFormat c;
  TParFormat p;
  // Size comes from style 1, whose 28 overrides the root's 20; bold comes from the root and italic
  // from the style itself.
  list[2]->GetFormats(&c, &p);
  EXPECT_EQ(c[csSize], 28);
  EXPECT_EQ(c[csBold], 1);
  EXPECT_EQ(c[csItalic], 1);
  EXPECT_EQ(c[csFont], DefaultCharAttrs[csFont]);
  // The defaults fill in a font but leave the language unset.
  EXPECT_EQ(c[csLanguage], kUndefined);
  EXPECT_EQ(p[psSpaceAfter], 120);
  EXPECT_EQ(p[psOutlineLevel], 3);
  EXPECT_EQ(p[psWidowControl], 0);
  EXPECT_EQ(p[psInTable], kUndefined);
  EXPECT_EQ(p[psLineSpacing], 240);
  EXPECT_EQ(p[psListLevel], 0);

  // The outline level is the style's own, not inherited.
  list[1]->GetFormats(nullptr, &p);
  EXPECT_EQ(p[psOutlineLevel], 1);
  // Style 0 sets no outline level, so the result is 9, not unset.
  list[0]->GetFormats(nullptr, &p);
  EXPECT_EQ(p[psOutlineLevel], 9);

  // With sfFromUndefined the result starts from unset slots in place of the defaults, so just what
  // the chain sets shows up. Font and underline stay kUndefined, while size is still 28.
  list[2]->GetFormats(&c, &p, sfFromUndefined | sfKeepLanguage);
  EXPECT_EQ(c[csFont], kUndefined);
  EXPECT_EQ(c[csUnderline], kUndefined);
  EXPECT_EQ(c[csSize], 28);
  EXPECT_EQ(p[psLineSpacing], kUndefined);
  EXPECT_EQ(p[psListLevel], kUndefined);
  // Stays 0 even here, as 0 is what a style without a list holds in this slot.
  EXPECT_EQ(p[psList], 0);
  list[0]->CharFormat[csLanguage] = 0x0407;
  // The language is set on style 0 and reaches style 2 along the chain.
  list[2]->GetFormats(&c, nullptr, sfKeepLanguage);
  EXPECT_EQ(c[csLanguage], 0x0407);
}

TEST(StyleFormats, IndentsInheritAsAPair) {
  struct Case {
    const char* what;
    int32_t baseFirst, baseLeft, ownFirst, ownLeft;
    int32_t first, left;
  } cases[] = {
      {"only first-line 0 under a hanging indent", -360, 720, 0, kUndefined, 0, 360},
      {"only a new hanging indent", 0, 720, -360, kUndefined, -360, 1080},
      {"only a left indent under a hanging indent", -360, 720, kUndefined, 1440, -360, 1800},
      {"only a left indent under a plain indent", 360, 720, kUndefined, 1440, 360, 1440},
      {"both set", -360, 720, 200, 100, 200, 100},
      {"neither set", -360, 720, kUndefined, kUndefined, -360, 720},
      {"base sets neither", kUndefined, kUndefined, 180, kUndefined, 180, kUndefined},
      {"only first-line with no left indent in the base", 240, kUndefined, -120, kUndefined, -120, kUndefined},
  };
  // A negative first-line indent hangs to the left of the left indent, so the two are resolved
  // together. If a style sets just the first-line indent, the outer edge of the base is kept: 720
  // - 360 = 360 for a new 0, and 720 + 360 = 1080 for a new -360. If it sets just the left indent
  // over a hanging base, its value becomes the outer edge: 1440 + 360 = 1800. A missing left
  // indent stays unset.
  for (const Case& c : cases) {
    TStyleList list;
    BuildChain(list, {-1, 0});
    list[0]->ParFormat[psFirstIndent] = c.baseFirst;
    list[0]->ParFormat[psLeftIndent] = c.baseLeft;
    list[1]->ParFormat[psFirstIndent] = c.ownFirst;
    list[1]->ParFormat[psLeftIndent] = c.ownLeft;
    TParFormat p;
    list[1]->GetFormats(nullptr, &p, sfFromUndefined);
    EXPECT_EQ(p[psFirstIndent], c.first) << c.what;
    EXPECT_EQ(p[psLeftIndent], c.left) << c.what;
  }
}

TEST(StyleFormats, ListIndentsComeFromTheStylesLevel) {
  for (bool singleLevel : {false, true}) {
    TAutoList list;
    list.Type = singleLevel ? ltSingleLevel : ltMultiLevel;
    list.Levels[0].ParFormat[psFirstIndent] = -360;
    list.Levels[0].ParFormat[psLeftIndent] = 360;
    list.Levels[2].ParFormat[psFirstIndent] = -180;
    list.Levels[2].ParFormat[psLeftIndent] = 1080;
    // The style refers to the list by handle, so the list must be registered before formats are
    // resolved.
    const uint32_t handle = ObjectHandles().Register(THandleKind::List, &list);
    TStyleList styles;
    TStyle& style = *styles.AddNew();
    style.ParFormat[psLeftIndent] = 5000;
    style.ParFormat[psList] = static_cast<int32_t>(handle);
    style.ParFormat[psListLevel] = 2;
    TParFormat p;
    // The flag makes the indents of the list level win over the style's own 5000. A single-level
    // list uses level 0 even though the style names level 2, and the style's level number stays 2
    // in the result.
    style.GetFormats(nullptr, &p, sfListIndents);
    EXPECT_EQ(p[psFirstIndent], singleLevel ? -360 : -180);
    EXPECT_EQ(p[psLeftIndent], singleLevel ? 360 : 1080);
    EXPECT_EQ(p[psListLevel], 2);
    style.GetFormats(nullptr, &p);
    EXPECT_EQ(p[psLeftIndent], 5000);
    // The list is local to this pass of the loop, and its handle must not outlive it.
    ObjectHandles().Release(handle);
  }
}

TEST(StyleFormats, ABasedOnCycleResolvesWithoutHanging) {
  TStyleList list;
  BuildChain(list, {2, 0, 1});
  list[0]->CharFormat[csSize] = 30;
  list[1]->CharFormat[csSize] = 40;
  list[1]->CharFormat[csBold] = 1;
  list[2]->CharFormat[csItalic] = 1;
  // Style 0's chain is 0, 2, 1: style 1 is the root, style 0 overrides last.
  TCharFormat c;
  list[0]->GetFormats(&c, nullptr, sfFromUndefined);
  EXPECT_EQ(c[csSize], 30);
  EXPECT_EQ(c[csBold], 1);
  EXPECT_EQ(c[csItalic], 1);
  list[2]->GetFormats(&c, nullptr, sfFromUndefined);
  EXPECT_EQ(c[csSize], 40);  // chain 2, 1, 0: style 0 is the root, style 1 comes after it

  // A style not (yet) in its owner's list also resolves along its links.
  TStyle loose(&list);
  // The chain is 1, 0, 2 and ends on meeting 1 again. Style 2 is therefore the root and gives
  // italic, and style 1's size 40 overrides style 0's 30.
  loose.BasedOn = 1;
  loose.GetFormats(&c, nullptr, sfFromUndefined);
  EXPECT_EQ(c[csSize], 40);
  EXPECT_EQ(c[csItalic], 1);
}

// ---- the style manager and the default style sheet

class StyleManagerTest : public ::testing::Test {
protected:
  // The faces and the font system have to be in place before the managers are created, since the
  // default sheet takes its font from the font manager.
  void SetUp() override {
    Fonts.AddFace("Times New Roman");
    Fonts.AddFace("Arial");
    SetProcessFontSystem(&Fonts);
    TServiceBitmap::SetLargestScreenSize(64, 64);
    CreateGlobalManagers();
  }
  void TearDown() override {
    // The reverse of SetUp: the managers go while the font system is still installed, and the
    // global pointer to Fonts is cleared before the member is destroyed.
    FreeGlobalManagers();
    SetProcessFontSystem(nullptr);
    TServiceBitmap::SetLargestScreenSize(1920, 1080);
  }
  testsupport::TFixedAdvanceFontSystem Fonts;
};

TEST_F(StyleManagerTest, TheManagerLivesWithTheGlobalObjects) {
  ASSERT_NE(StyleManager, nullptr);
  EXPECT_EQ(&DefaultStyleSheet(), &StyleManager->DefaultStyles());
  FreeGlobalManagers();
  EXPECT_EQ(StyleManager, nullptr);
  EXPECT_EQ(DefaultStyleSheet().Count(), 24);  // a stand-in serves meanwhile
  // Brings the managers back, so that TearDown finds the state SetUp left.
  CreateGlobalManagers();
  EXPECT_NE(StyleManager, nullptr);
}

TEST_F(StyleManagerTest, DefaultStyleSheetIsBuiltExactlyAsGiven) {
  const TStyleList& sheet = StyleManager->DefaultStyles();
  ASSERT_EQ(sheet.Count(), 24);
  // Makes sure the font index compared for Normal below is a real one, not a negative result on
  // both sides.
  ASSERT_GE(FontManager->DefaultFont(), 0);
  struct Row {
    const char* name;
    int32_t builtinId, basedOn, next;
  };
  // The rows follow the sheet's order: Normal at 0, headings at 1 to 9, header and footer at 10
  // and 11, the TOC title at 12, TOC levels at 13 to 21, and the note texts at 22 and 23. A null
  // name is worked out from the index in the loop below, for example "TOC 1" for 13.
  std::vector<Row> rows = {{"Normal", 0, -1, 0}};
  for (int n = 1; n <= 9; ++n) rows.push_back({nullptr, n, 0, 0});
  rows.push_back({"Header", 31, 0, 10});
  rows.push_back({"Footer", 32, 0, 11});
  rows.push_back({"TOC Title", 91, -1, -1});
  for (int n = 1; n <= 9; ++n) rows.push_back({nullptr, 18 + n, -1, -1});
  rows.push_back({"Footnote Text", 29, 0, 22});
  rows.push_back({"Endnote Text", 43, 0, 23});

  for (int32_t i = 0; i < sheet.Count(); ++i) {
    const TStyle& style = *sheet[i];
    const Row& row = rows[static_cast<size_t>(i)];
    std::string expected = row.name ? row.name
                           : i <= 9 ? "Heading " + std::to_string(i)
                                    : "TOC " + std::to_string(i - 12);
    EXPECT_EQ(style.Name, expected) << i;
    EXPECT_EQ(style.DisplayName, expected) << i;
    EXPECT_EQ(style.BuiltinId, row.builtinId) << i;
    EXPECT_EQ(style.BasedOn, row.basedOn) << i;
    EXPECT_EQ(style.NextStyle, row.next) << i;
    EXPECT_EQ(style.Index(), i);
    EXPECT_EQ(style.HotKey, 0u);

    // Own settings: every other slot unset (and no list).
    TCharFormat c;
    TParFormat p;
    // Starts from cleared formats, so a slot the sheet sets without being listed here makes the
    // comparison fail.
    ClearCharFormat(c);
    ClearParaFormat(p);
    p[psStyle] = i;
    p[psList] = 0;
    if (i == 0) {
      c[csFont] = FontManager->DefaultFont();
      c[csSize] = 20;
    } else if (i >= 1 && i <= 9) {
      // Levels count from 0: Heading 3 at index 3 has outline and list level 2.
      p[psOutlineLevel] = i - 1;
      p[psListLevel] = i - 1;
    } else if (i == 12) {
      c[csSize] = 24;
      c[csBold] = 1;
      p[psAlignment] = paCentre;
      p[psKeepNext] = 1;
      p[psSpaceBefore] = 120;
    } else if (i >= 13 && i <= 21) {
      // Each TOC level is indented 240 further than the one before, from 0 for TOC 1 to 1920 for
      // TOC 9.
      p[psLeftIndent] = (i - 13) * 240;
    } else if (i >= 22) {
      c[csSize] = 20;
    }
    EXPECT_EQ(style.CharFormat, c) << i;
    EXPECT_EQ(style.ParFormat, p) << i;
  }
  EXPECT_EQ(FontManager->Font(sheet[0]->CharFormat[csFont]).Name, "Arial");
}

TEST_F(StyleManagerTest, IdentifyStdStylesComparesAsciiLettersOnly) {
  TStyleList list;
  struct Case {
    const char* name;
    int32_t id;
    const char* stored;
  } cases[] = {
      {"heading 2", 2, "Heading 2"}, {"HEADING 2", 2, "Heading 2"}, {"toc title", 91, "TOC Title"},
      {"Titre 2", -1, "Titre 2"},    {"Heading 10", -1, "Heading 10"}, {"My style", -1, "My style"},
      {"normal", 0, "Normal"},
  };
  for (const Case& c : cases) {
    TStyle& style = *list.AddNew();
    style.Name = c.name;
    // Identification is expected to overwrite this with the stored name, even for names it does
    // not recognise, such as "My style".
    style.DisplayName = "old";
  }
  StyleManager->IdentifyStdStyles(list);
  for (int32_t i = 0; i < list.Count(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(list[i]->BuiltinId, c.id) << c.name;
    EXPECT_EQ(list[i]->Name, c.stored) << c.name;
    EXPECT_EQ(list[i]->DisplayName, c.stored) << c.name;
  }
  // Becoming a heading also sets the outline level, 1 for heading 2; the TOC title is recognised
  // but gets none.
  EXPECT_EQ(list[0]->ParFormat[psOutlineLevel], 1);
  EXPECT_EQ(list[2]->ParFormat[psOutlineLevel], kUndefined);

  // While suspended nothing changes.
  list[5]->Name = "heading 3";
  // The name just given would match heading 3, so an id of -1 shows that the call did nothing.
  StyleManager->Suspended = true;
  StyleManager->IdentifyStdStyles(list);
  EXPECT_EQ(list[5]->BuiltinId, -1);
  StyleManager->Suspended = false;
}

}  // namespace

#include "DocTestSupport.h"

namespace {

class DocStylesTest : public ::testing::Test {
protected:
  // Host and Layouts are declared before Services, which holds their addresses; members are
  // destroyed in reverse order, so both outlive it.
  doctest::FakeHost Host;
  doctest::FakeLayoutFactory Layouts;
  doctest::ScopedDocServices Services{&Host, &Layouts};
};

TEST_F(DocStylesTest, ANewDocumentTakesTheDefaultStyleSheet) {
  TDoc doc(true);
  // The list exists and knows its document from construction on, but stays empty until InitNew
  // fills it.
  EXPECT_EQ(doc.Styles().Count(), 0);
  EXPECT_EQ(doc.Styles().Doc(), &doc);
  doc.InitNew();
  const TStyleList& sheet = DefaultStyleSheet();
  ASSERT_EQ(doc.Styles().Count(), sheet.Count());
  for (int32_t i = 0; i < sheet.Count(); ++i) {
    const TStyle& style = *doc.Styles()[i];
    // The copies must belong to the document's list, not to the default sheet they came from.
    EXPECT_EQ(style.Owner, &doc.Styles());
    EXPECT_EQ(style.Name, sheet[i]->Name);
    EXPECT_EQ(style.BasedOn, sheet[i]->BasedOn);
    EXPECT_EQ(style.CharFormat, sheet[i]->CharFormat);
    EXPECT_EQ(style.ParFormat, sheet[i]->ParFormat);
  }
  // The copy is the document's own.
  doc.Styles()[0]->CharFormat[csSize] = 30;
  EXPECT_EQ(sheet[0]->CharFormat[csSize], 20);
}

}  // namespace
