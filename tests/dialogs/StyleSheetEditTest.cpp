// The style sheet as the Style dialog, the edit style dialog and the style name dialog change it:
// deletion with its questions, re-basing and its refusals, the check before the sheet is taken,
// new style names, and the name, base and hot-key rules of one style.
#include "dialogs/StyleSheetEdit.h"

#include <gtest/gtest.h>


#include "core/FormatSlots.h"
#include "core/MessageServices.h"
#include "core/RichMessage.h"
#include "core/ScriptedMessagePresenter.h"
#include "dialogs/EditStyleListModel.h"
#include "dialogs/EditStyleModel.h"
#include "dialogs/StyleNameModel.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "services/DocumentServices.h"
#include "support/ScriptedStyleHotKeyOwners.h"

namespace {

// Drives the style sheet editor and the dialog models above it over a small document of five known
// styles, with every message box replaced by a scripted presenter. A test prepares the document's
// styles, builds a TStyleSheetEdit from them and then works on the sheet's own list, so a style
// the sheet is to start with must be set in the document first. The list and style models take
// that sheet or its styles, and Release or Accept passes the result on. Answers are queued with
// Presenter.Click before the call that asks, and the texts shown pile up in Presenter.Shown, which
// is why many checks look at its last entry.
constexpr uint32_t kCtrlShiftH = 0x4805;  // Ctrl+Shift+H
// The key's letter is in the high byte and the modifiers in the low one: 0x4A is 'J', and 04
// against the 05 above is Ctrl without Shift.
constexpr uint32_t kCtrlJ = 0x4A04;

// googletest builds a new fixture for each test, so the styles, the shown messages and the
// released keys start afresh and tests cannot affect each other through these members.
class StyleSheetEditTest : public ::testing::Test {
protected:
  // The order of the Add calls fixes the indices the tests use as plain numbers. "heading 3" is
  // added after "Quote" on purpose of the cases below: a chain of derived styles then has a gap in
  // its indices, 1, 2, 4.
  void SetUp() override {
    SetMessagePresenter(&Presenter);
    Doc.InitNew();
    TStyleList& styles = Doc.Styles();
    // Whatever InitNew put in the list has to go, or "Normal" would not get index 0 and every
    // number in the tests would be off.
    styles.Clear();
    Add("Normal", -1);                  // 0
    Add("heading 1", 0);                // 1
    Add("heading 2", 1);                // 2
    Add("Quote", 0);                    // 3
    Add("heading 3", 2);                // 4
    // This runs once the five styles are in place, and the first test checks its effect through
    // bsHeading1. A style that a test adds later does not pass through this call.
    CurrentStyleManager().IdentifyStdStyles(styles);
  }
  // The global presenter pointer leads into this fixture, so it is cleared before the member it
  // points to is destroyed.
  void TearDown() override { SetMessagePresenter(nullptr); }
  // The new style has the same stored and shown name and is its own next style. base is an index
  // in the same list, -1 for none. The reference returned lets a test make one of the two names
  // differ.
  TStyle& Add(const char* name, int32_t base) {
    TStyle& style = *Doc.Styles().AddNew();
    style.Name = style.DisplayName = name;
    style.BasedOn = base;
    style.NextStyle = style.Index();
    return style;
  }
  // Searches the sheet's list, not the document's, so -1 means that the style is gone from the
  // edited copy.
  static int32_t IndexOf(const TStyleSheetEdit& sheet, const char* name) { return sheet.Styles().IndexOfDisplayName(name); }

  // Members are built in the order of declaration and destroyed in reverse, so the services exist
  // before the document and outlive it.
  TDocumentServices Services;
  TDoc Doc{true};
  TScriptedMessagePresenter Presenter;
  testsupport::TScriptedStyleHotKeyOwners Keys;
};

// Each block builds its own sheet from the same document. The document keeps its five styles
// throughout, so a deletion in one block does not show in the next.
TEST_F(StyleSheetEditTest, DeletingAStyleWithDerivedStylesAsksWhetherTheyGoToo) {
  ASSERT_EQ(Doc.Styles()[1]->BuiltinId, bsHeading1);
  // Yes: "heading 1" goes with both styles derived from it.
  {
    TStyleSheetEdit sheet(Doc);
    Presenter.Click(mbkYes);
    int32_t index = 1;
    // index goes in as the style to delete and comes back as the one to highlight, so it must be a
    // variable that the caller reads again.
    ASSERT_TRUE(sheet.DeleteStyle(index));
    ASSERT_FALSE(Presenter.Shown.empty());
    const std::string& question = Presenter.Shown.back().Text;
    // "heading 3" is listed although its base is "heading 2": the question counts indirect
    // descendants as well as direct ones.
    EXPECT_NE(question.find("based on the \"Heading 1\" style:\r\r\rHeading 2, Heading 3\r\r\r"), std::string::npos) << question;
    EXPECT_EQ(sheet.Styles().Count(), 2);
    EXPECT_EQ(IndexOf(sheet, "Heading 2"), -1);
    EXPECT_EQ(IndexOf(sheet, "Heading 3"), -1);
    // The recorded numbers are the document's indices from before the deletion. They do not shift
    // as the list shrinks from five styles to two.
    EXPECT_EQ(sheet.Info().DeletedStyles, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_TRUE(sheet.Info().RetainedStyles.empty());
    EXPECT_EQ(index, 0) << "the deleted style's base is highlighted next";
  }
  // No: "heading 1" alone; "heading 2" takes its base and is recorded as changed.
  {
    TStyleSheetEdit sheet(Doc);
    Presenter.Click(mbkNo);
    int32_t index = 1;
    ASSERT_TRUE(sheet.DeleteStyle(index));
    ASSERT_EQ(sheet.Styles().Count(), 4);
    // With index 1 gone the later styles move down by one, "heading 2" from 2 to 1, so it is
    // looked up by name.
    const int32_t second = IndexOf(sheet, "Heading 2");
    ASSERT_GE(second, 0);
    EXPECT_EQ(sheet.Styles()[second]->BasedOn, 0);
    EXPECT_EQ(sheet.Styles()[IndexOf(sheet, "Heading 3")]->BasedOn, second) << "links behind the gap close up";
    EXPECT_EQ(sheet.Info().DeletedStyles, std::vector<int32_t>{1});
    // The style now stands at 1 in the sheet but is recorded as 2, its index in the document.
    // "heading 3" is not recorded, although its BasedOn number was adjusted too.
    EXPECT_EQ(sheet.Info().RetainedStyles, std::vector<int32_t>{2});
  }
  // Cancel: nothing.
  {
    TStyleSheetEdit sheet(Doc);
    Presenter.Click(mbkCancel);
    int32_t index = 1;
    EXPECT_FALSE(sheet.DeleteStyle(index));
    EXPECT_EQ(sheet.Styles().Count(), 5);
    EXPECT_TRUE(sheet.Info().DeletedStyles.empty());
  }
}

TEST_F(StyleSheetEditTest, TheDefaultStyleStaysAndALoneStyleIsAskedAbout) {
  TStyleSheetEdit sheet(Doc);
  int32_t index = 0;
  // No answer is queued here because the refusal is a plain notice and not a question.
  EXPECT_FALSE(sheet.DeleteStyle(index));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  EXPECT_EQ(Presenter.Shown[0].Text, "Style \"Normal\" is the default style and cannot be deleted.");
  // A style below another's place: the pending style moves down with it.
  sheet.Info().StyleToApply = 4;
  Presenter.Click(mbkYes);
  index = 3;
  ASSERT_TRUE(sheet.DeleteStyle(index));
  EXPECT_EQ(Presenter.Shown.back().Text, "Are you sure that you want to delete style \"Quote\"?");
  // StyleToApply is an index into the edited list: removing 3 turns the pending 4 into 3, so it
  // still means "Heading 3".
  EXPECT_EQ(sheet.Info().StyleToApply, 3);
  EXPECT_EQ(sheet.Styles()[3]->DisplayName, "Heading 3");
  Presenter.Click(mbkNo);
  index = 3;
  // Index 3 is now "Heading 3", which has no derived styles. For such a style No means keep it,
  // whereas for one with derived styles No still deletes the style itself.
  EXPECT_FALSE(sheet.DeleteStyle(index)) << "No to a lone style changes nothing";
}

TEST_F(StyleSheetEditTest, DragsAndDropsThatCouldMakeACircleAreRefused) {
  TStyleSheetEdit sheet(Doc);
  struct Case {
    int32_t Dragged, Target;
    bool Allowed;
    const char* Why;
  } cases[] = {
      {0, 3, false, "the default style is never dragged"},
      {1, 2, false, "onto a style derived from it"},
      {1, 4, false, "onto a style derived from it further down"},
      {2, 2, false, "onto itself"},
      {2, 1, false, "onto its present base"},
      {2, 0, true, "onto the default style"},
      {3, 4, true, "onto an unrelated style"},
  };
  // CanDrop only answers and changes nothing, so all the cases are judged against the same
  // starting tree.
  for (const Case& c : cases) EXPECT_EQ(sheet.CanDrop(c.Dragged, c.Target), c.Allowed) << c.Why;
  EXPECT_FALSE(sheet.CanDrag(0));
  EXPECT_TRUE(sheet.CanDrag(2));
  TEditStyleListModel model(sheet, -1);
  // Drop applies the move that CanDrop allows: "heading 2" leaves "heading 1" and stands directly
  // under "Normal".
  ASSERT_TRUE(model.Drop(2, 0));
  EXPECT_EQ(sheet.Styles()[2]->BasedOn, 0);
  EXPECT_EQ(model.Highlighted(), 2);
  EXPECT_EQ(sheet.Info().RetainedStyles, (std::vector<int32_t>{2, 4})) << "the style and what derives from it";
  // Moving 2 under 4 would close the circle 2 -> 4 -> 2, since the earlier drop changed the base
  // of 2 and not that of 4.
  EXPECT_FALSE(model.Drop(2, 4)) << "heading 3 still derives from heading 2";
}

TEST_F(StyleSheetEditTest, OkWithoutAChangeDropsTheNewListAndKeepsOnlyThePendingStyle) {
  TStyleSheetEdit sheet(Doc);
  TEditStyleListModel model(sheet, 3);
  EXPECT_EQ(model.Highlighted(), 3) << "the selection's style";
  int32_t rename = -1;
  // The first argument tells Apply (true) from OK (false). rename is set when a style has to be
  // renamed first, and stays -1 otherwise.
  ASSERT_TRUE(model.Accept(true, rename));
  EXPECT_TRUE(sheet.Unchanged());
  // Release hands the collected changes to the caller as a unique_ptr. A null Styles in it means
  // that there is no new list to take, while StyleToApply can still be set.
  const std::unique_ptr<TFormatStyleListInfo> applied = sheet.Release();
  EXPECT_EQ(applied->StyleToApply, 3) << "Apply applies the highlighted style";
  EXPECT_EQ(applied->Styles, nullptr);

  TStyleSheetEdit changed(Doc);
  TEditStyleListModel edit(changed, -1);
  // One real change is enough for the new list to be handed over, unlike in the first half.
  edit.Drop(3, 1);
  ASSERT_TRUE(edit.Accept(false, rename));
  const std::unique_ptr<TFormatStyleListInfo> taken = changed.Release();
  EXPECT_EQ(taken->StyleToApply, -1) << "OK applies nothing";
  ASSERT_NE(taken->Styles, nullptr);
  EXPECT_EQ((*taken->Styles)[3]->BasedOn, 1);
}

TEST_F(StyleSheetEditTest, ASharedHotKeyIsKeptWithIgnoreAndADuplicateNameIsSentToRenaming) {
  // Both keys are set in the document before the sheet is built, so the conflict is already there
  // when the dialog opens and is found at Accept.
  Doc.Styles()[1]->HotKey = kCtrlShiftH;
  Doc.Styles()[3]->HotKey = kCtrlShiftH;
  TStyleSheetEdit sheet(Doc);
  TEditStyleListModel model(sheet, -1);
  int32_t rename = -1;
  Presenter.Click(mbkCancel);
  EXPECT_FALSE(model.Accept(false, rename));
  // A refusal over a hot key leaves rename at -1, which is how the caller tells it from a refusal
  // over a name.
  EXPECT_EQ(rename, -1);
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  // rfind with position 0 tests for a prefix; the spelling of the key after the bracket is left
  // out of the check.
  EXPECT_EQ(Presenter.Shown[0].Text.rfind("Styles \"Heading 1\" and \"Quote\" have same hot key (", 0), 0u);
  Presenter.Click(mbkIgnore);
  EXPECT_TRUE(model.Accept(false, rename));

  // Names are compared without regard to case, so this one collides with "Heading 2" at index 2.
  sheet.Styles()[3]->DisplayName = "HEADING 2";
  EXPECT_FALSE(model.Accept(false, rename));
  EXPECT_EQ(rename, 3) << "the second style of the pair";
  EXPECT_EQ(model.Highlighted(), 3);
  EXPECT_NE(Presenter.Shown.back().Text.find("several styles with the same \"HEADING 2\" name"), std::string::npos);
}

// Number 1 is taken as a shown name and number 2 as a stored name, so 3 is the first one free in
// both.
TEST_F(StyleSheetEditTest, NewStylesSkipStoredAndDisplayNames) {
  Doc.Styles()[3]->DisplayName = "Style 1";  // stored as "Quote", shown as Style 1
  Add("Style 2", 0).DisplayName = "Letter";  // shown otherwise, stored as Style 2
  TStyleSheetEdit sheet(Doc);
  EXPECT_EQ(sheet.NewStyleName(), "Style 3");
  const int32_t made = sheet.AddNewStyle();
  const TStyle& style = *sheet.Styles()[made];
  EXPECT_EQ(style.Name, "Style 3");
  EXPECT_EQ(style.BasedOn, 0);
  EXPECT_EQ(style.NextStyle, made);
  // -1 marks a style that has no counterpart in the document, and the new style is such a one.
  EXPECT_EQ(TStyleSheetEdit::DocumentIndex(style), -1);
  const AnsiString next = sheet.NewStyleName();
  EXPECT_NE(next, "Style 3") << "taken by the new style";
  // The exact next name is left open; what matters is that neither lookup finds it.
  EXPECT_LT(sheet.Styles().IndexOfName(next), 0);
  EXPECT_LT(sheet.Styles().IndexOfDisplayName(next), 0);
  sheet.RemoveNewStyle(made);
  EXPECT_EQ(sheet.Styles().Count(), Doc.Styles().Count());
  // RemoveNewStyle undoes AddNewStyle alone, so for index 1, which came from the document, it does
  // nothing.
  sheet.RemoveNewStyle(1);
  EXPECT_EQ(sheet.Styles().Count(), Doc.Styles().Count()) << "a document style is not taken back";
}

// A style name with carets: the questions show it as typed (the message markup reads nothing in
// it), and the style list, which reads no markup, shows it unchanged.
TEST_F(StyleSheetEditTest, AStyleNameWithCaretsShowsAsTyped) {
  Add("Big^b^pTitle^", 0);  // 5
  TStyleSheetEdit sheet(Doc);
  Presenter.Click(mbkNo);
  int32_t index = IndexOf(sheet, "Big^b^pTitle^");
  ASSERT_GE(index, 0);
  EXPECT_FALSE(sheet.DeleteStyle(index));
  ASSERT_EQ(Presenter.Shown.size(), 1u);
  // The message is compared after its markup has been resolved, since the raw text may spell the
  // carets differently.
  EXPECT_EQ(RichMessagePlainText(Presenter.Shown[0].Text), "Are you sure that you want to delete style \"Big^b^pTitle^\"?");
  TEditStyleListModel model(sheet, index);
  bool listed = false;
  // The arrows mark the style that the model was opened with, here the one with the carets.
  for (const TStyleViewItem& item : model.Items()) listed |= item.Text == ">>> Big^b^pTitle^ <<<";
  EXPECT_TRUE(listed);
}

TEST_F(StyleSheetEditTest, TheTreeStandsEachStyleUnderItsBaseInNameOrder) {
  TStyleSheetEdit sheet(Doc);
  TEditStyleListModel model(sheet, 3);
  // The view setting is static and so shared by all list models. The test switches it back to the
  // plain list further down.
  TEditStyleListModel::SetTreeView(true);
  const std::vector<TStyleViewItem> tree = model.Items();
  ASSERT_EQ(tree.size(), 5u);
  struct Row {
    int32_t Style, Parent;
    const char* Text;
  } rows[] = {{0, -1, "Normal"}, {1, 0, "Heading 1"}, {2, 1, "Heading 2"}, {4, 2, "Heading 3"}, {3, 0, ">>> Quote <<<"}};
  for (size_t i = 0; i < tree.size(); ++i) {
    EXPECT_EQ(tree[i].Style, rows[i].Style) << i;
    EXPECT_EQ(tree[i].Parent, rows[i].Parent) << i;
    EXPECT_EQ(tree[i].Text, rows[i].Text) << i;
  }
  TEditStyleListModel::SetTreeView(false);
  const std::vector<TStyleViewItem> list = model.Items();
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].Text, "Heading 1");
  // Sorting goes by the bare name. With the arrows counted in, this row would come first, since
  // '>' sorts before 'H'.
  EXPECT_EQ(list[4].Text, ">>> Quote <<<");
  for (const TStyleViewItem& item : list) EXPECT_EQ(item.Parent, -1);
}

TEST_F(StyleSheetEditTest, OneStylesNameBaseAndHotKeyRules) {
  TStyleSheetEdit sheet(Doc);
  // A built-in name is changed only when the caller allows it.
  TEditStyleModel heading(sheet.Styles(), 1, 0, Keys);
  EXPECT_FALSE(heading.NameEditable());
  // The flag lifts the ban for a built-in style; "Quote" in the next line needs no flag.
  EXPECT_TRUE(TEditStyleModel(sheet.Styles(), 1, esNameEditable, Keys).NameEditable());
  EXPECT_TRUE(TEditStyleModel(sheet.Styles(), 3, 0, Keys).NameEditable());
  EXPECT_FALSE(TEditStyleModel(sheet.Styles(), 0, 0, Keys).BaseEditable());
  // "heading 1" on its own descendant: refused, the base kept.
  EXPECT_FALSE(heading.SetBase(4));
  EXPECT_EQ(heading.Style().BasedOn, 0);
  EXPECT_EQ(Presenter.Shown.back().Text,
            "Style \"Heading 3\" is derived from style \"Heading 1\" and cannot be specified as base style for style "
            "\"Heading 1\".");
  // "Quote" derives from "Normal" and not from "heading 1", so no circle arises.
  EXPECT_TRUE(heading.SetBase(3));
  EXPECT_EQ(heading.Style().BasedOn, 3);

  // A name that is another style's stored name: refused with both names.
  sheet.Styles()[3]->DisplayName = "Citation";
  TEditStyleModel quote(sheet.Styles(), 3, 0, Keys);
  quote.SetName("heading 2");
  // The typed name matches the stored name of style 2. Its shown name differs from it in case
  // alone, and the message then gives one name; the next case shows both because they really
  // differ.
  EXPECT_EQ(quote.Validate(), TEditStyleModel::TRefusal::Name);
  EXPECT_EQ(Presenter.Shown.back().Text, "Style \"heading 2\" is already present in the style list being edited.");
  sheet.Styles()[2]->DisplayName = "Second level";
  TEditStyleModel again(sheet.Styles(), 3, 0, Keys);
  again.SetName("HEADING 2");
  EXPECT_EQ(again.Validate(), TEditStyleModel::TRefusal::Name);
  EXPECT_EQ(Presenter.Shown.back().Text,
            "Style \"HEADING 2(Second level)\" is already present in the style list being edited.");
  again.SetName("");
  EXPECT_EQ(again.Validate(), TEditStyleModel::TRefusal::Name);
  EXPECT_EQ(Presenter.Shown.back().Text, kBlankStyleName);
  // 256 is one character over the limit.
  again.SetName(AnsiString(256, 'x'));
  EXPECT_EQ(again.Validate(), TEditStyleModel::TRefusal::Name);
  EXPECT_EQ(Presenter.Shown.back().Text, "Style name cannot be longer than 255 characters.");
}

// "&List...": the level the list dialog opens at, the chosen list bound (an equal list keeps the
// bound one, any other is added), "no list" unbinding; Cancel of the style dialog gives back
// the list definitions the list dialog changed and takes away those it added.
TEST_F(StyleSheetEditTest, TheListButtonBindsTheChosenListAndCancelGivesTheDefinitionsBack) {
  // The document owns the list. The reference is used to the end of the test, and the last check
  // confirms that the list is still the same object.
  TAutoList& outline = *Doc.NewList();
  outline.Levels[3].StartValue = 5;
  TStyleSheetEdit sheet(Doc);
  sheet.Styles()[3]->ParFormat[psOutlineLevel] = 6;
  struct TLevelCase {
    int32_t Style;
    int32_t Level;
    const char* Why;
  } levels[] = {{1, 0, "heading 1: its number - 1"}, {4, 2, "heading 3"}, {3, 6, "the outline level"}, {0, 0, "none"}};
  // Without a bound list the level comes from the heading number less one ("heading 3" gives 2),
  // else from the outline level, else it is 0.
  for (const TLevelCase& c : levels) EXPECT_EQ(TEditStyleModel(sheet.Styles(), c.Style, 0, Keys).ListLevel(), c.Level) << c.Why;
  // A style refers to its list by handle, not by its position in the document.
  sheet.Styles()[2]->ParFormat[psList] = static_cast<int32_t>(outline.Handle);
  sheet.Styles()[2]->ParFormat[psListLevel] = 4;
  TEditStyleModel bound(sheet.Styles(), 2, 0, Keys);
  EXPECT_EQ(bound.BoundList(), &outline);
  EXPECT_EQ(bound.ListLevel(), 4) << "the bound level before the heading's";

  // OK with the bound list unchanged keeps it, at the level chosen.
  TAutoList same;
  same.Assign(outline);
  bound.BindList(&same, 7);
  EXPECT_EQ(Doc.ListCount(), 1);
  EXPECT_EQ(bound.Style().ParFormat[psList], static_cast<int32_t>(outline.Handle));
  EXPECT_EQ(bound.Style().ParFormat[psListLevel], 7);
  // An edited list is a new definition of the document; the sheet takes the binding at OK.
  TAutoList edited;
  edited.Assign(outline);
  edited.Levels[0].NumberFormat = nfLowerLetter;
  bound.BindList(&edited, 1);
  ASSERT_EQ(Doc.ListCount(), 2);
  EXPECT_EQ(bound.Style().ParFormat[psList], static_cast<int32_t>(Doc.ListAt(1)->Handle));
  EXPECT_TRUE(Doc.ListAt(1)->SameAs(edited, false));
  bound.Accept();
  // Until Accept the binding lives in the model's own copy of the style, although the new list is
  // already in the document.
  EXPECT_EQ(sheet.Styles()[2]->ParFormat[psList], static_cast<int32_t>(Doc.ListAt(1)->Handle));
  EXPECT_EQ(sheet.Styles()[2]->ParFormat[psListLevel], 1);
  // "No list" unbinds.
  TEditStyleModel unbound(sheet.Styles(), 2, 0, Keys);
  unbound.BindList(nullptr, 3);
  EXPECT_FALSE(unbound.Style().HasList());
  EXPECT_FALSE(IsDefined(unbound.Style().ParFormat[psListLevel]));
  EXPECT_EQ(unbound.BoundList(), nullptr);

  // Cancel after "&List...": a definition changed in place comes back, an added one goes.
  TAutoList before;
  before.Assign(outline);
  const int32_t lists = Doc.ListCount();
  {
    // The backup has to be taken before the first change, because Restore returns to the state at
    // this point.
    TListDefinitionsBackup backup(&Doc);
    outline.Levels[3].StartValue = 9;
    outline.Levels[0].LevelText = u"x";
    TEditStyleModel cancelled(sheet.Styles(), 3, 0, Keys);
    cancelled.BindList(&edited, 0);
    // BindList adds the list to the document at once, without waiting for Accept. "Quote" is bound
    // to no list, so even a definition equal to one already present is added again.
    EXPECT_EQ(Doc.ListCount(), lists + 1);
    backup.Restore();
  }
  EXPECT_EQ(Doc.ListCount(), lists);
  EXPECT_TRUE(outline.SameAs(before, false));
  // Restore writes the old values back into the existing object, so pointers to the list stay
  // valid.
  EXPECT_EQ(Doc.ListAt(0), &outline);
}

TEST_F(StyleSheetEditTest, HotKeyConflictsAreSettledOrTheOpeningKeyComesBack) {
  Doc.Styles()[3]->HotKey = kCtrlJ;
  Doc.Styles()[2]->HotKey = kCtrlShiftH;
  TStyleSheetEdit sheet(Doc);
  // Has the same layout as the constants at the top: 0x4B is 'K' and 04 is Ctrl.
  Keys.Owners[0x4B04] = "Insert hyperlink";
  struct Case {
    uint32_t Key;
    int Answer;  // to the reassignment question; -1 none asked
    TEditStyleModel::TRefusal Refusal;
    uint32_t Kept;
    const char* Message;
  } cases[] = {
      {0x4100, -1, TEditStyleModel::TRefusal::HotKey, kCtrlJ, "is reserved"},
      {kCtrlShiftH, -1, TEditStyleModel::TRefusal::HotKey, kCtrlJ, "is already assigned to style \"Heading 2\""},
      {0x4B04, mbkNo, TEditStyleModel::TRefusal::HotKey, kCtrlJ, "to the \"Insert hyperlink\" command.\rWould you"},
      {0x4B04, mbkYes, TEditStyleModel::TRefusal::None, 0x4B04, "to the \"Insert hyperlink\" command.\rWould you"},
      {kCtrlJ, -1, TEditStyleModel::TRefusal::None, kCtrlJ, nullptr},
  };
  for (const Case& c : cases) {
    // Each case opens the style anew. Accept is not called, so the sheet keeps Ctrl+J as the
    // opening key for all of them.
    TEditStyleModel quote(sheet.Styles(), 3, 0, Keys);
    quote.SetHotKey(c.Key);
    const size_t before = Presenter.Shown.size();
    if (c.Answer >= 0) Presenter.Click(static_cast<uint8_t>(c.Answer));
    EXPECT_EQ(quote.Validate(), c.Refusal) << c.Key;
    EXPECT_EQ(quote.Style().HotKey, c.Kept) << c.Key;
    if (c.Message) {
      ASSERT_GT(Presenter.Shown.size(), before) << c.Key;
      EXPECT_NE(Presenter.Shown.back().Text.find(c.Message), std::string::npos) << Presenter.Shown.back().Text;
    } else {
      EXPECT_EQ(Presenter.Shown.size(), before);
    }
  }
  // The command loses its key only after Yes; the case answered No leaves no entry here.
  EXPECT_EQ(Keys.Released, std::vector<uint32_t>{0x4B04});
}

// This model reads the document's styles directly, and an empty Refusal means that the name is
// accepted.
TEST_F(StyleSheetEditTest, TheStyleNameDialogTakesNamesInAnyCaseAndNothing) {
  const TStyleNameModel names(Doc.Styles());
  ASSERT_EQ(names.Names().size(), 5u);
  EXPECT_EQ(names.Names().front().first, "Heading 1");
  // The rows are in name order, three headings, "Normal", "Quote", so "Quote" is row 4 and not its
  // style index 3.
  EXPECT_EQ(names.RowOf("QUOTE"), 4);
  EXPECT_EQ(names.Refusal("QUOTE"), "") << "accepted as typed";
  EXPECT_EQ(names.Refusal(""), "") << "no style";
  EXPECT_EQ(names.RowOf(""), -1);
  EXPECT_EQ(names.Refusal("Missing"),
            "The \"Missing\" style is not present in the active document.\r\rPlease choose a style from the list, or "
            "clear the \"Style\" box.");
  EXPECT_FALSE(names.Description(names.RowOf("heading 2")).empty()) << "found in other letters";
  EXPECT_EQ(names.Description(-1), "");
}

}  // namespace
