// The list commands through the edit dispatcher on documents with the fake window: which
// paragraphs join a list, what typed markers go, continuing a list nearby, number sizes, numbers
// turned into text, list levels, and that undo brings the model back byte for byte.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/EditDispatcher.h"
#include "editing/EditingServices.h"
#include "editing/EditingState.h"
#include "editing/Operation.h"
#include "editing/ListCommands.h"
#include "editing/ListNumbering.h"
#include "editing/TextEditActions.h"
#include "editing/UndoHistory.h"
#include "support/MessageScript.h"
#include "support/ScriptedEditingDialogs.h"

using namespace edittest;

namespace {

// Exercises the list commands on small documents built in memory, checking paragraph formats,
// labels, text, caret and undo. Most tests add a list definition directly to the document, put
// paragraphs into it by command or by setting their format, run one command and compare.
// Definitions added directly are not undo steps, so a snapshot meant for comparison after undo is
// taken once the list exists. Paragraphs put into a list by format alone have no up-to-date label
// until a numbering pass runs.
class ListCommandsTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
    RegisterListEditActions();
  }
  static void Select(TDoc& doc, int32_t par, int32_t toPar) {
    doc.Edit.Caret = TDocPos{toPar, 0, 0, 0};
    // The selection ends before the last paragraph's mark: "two" has 4 characters with its mark,
    // so the end is 3. The caret stays at the start of that paragraph.
    doc.Edit.Selection.SetRange(par, 0, toPar, doc.ParAt(toPar)->CharCount() - 1);
  }
  static void Caret(TDoc& doc, int32_t par, int32_t ch = 0) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.SetRange(par, ch, par, ch);
  }
  // A one-level numbered list: "1." with a tab, hanging indent.
  static TAutoList& Numbered(TDoc& doc) {
    TAutoList& list = *doc.NewList();
    // Every level first gets the text and indents of the top level. The character with value 0
    // stands for the number of level 0, so the label of the first item reads "1.".
    for (TListLevel& level : list.Levels) {
      level.LevelText = std::u16string(1, u'\0') + u".";
      level.ParFormat[psFirstIndent] = -360;
      level.ParFormat[psLeftIndent] = 720;
    }
    // Level 1 shows its own number and has twice the left indent, so a test can tell from the
    // indent alone that a level change took effect.
    list.Levels[1].LevelText = std::u16string(1, u'\1') + u".";
    list.Levels[1].ParFormat[psLeftIndent] = 1440;
    return list;
  }
  static void Apply(TDoc& doc, TAutoList& list) {
    TApplyListToSelectionArgs args;
    args.List = &list;
    ExecuteCommand(doc, args);
  }
  static bool InList(const TDoc& doc, int32_t par, const TAutoList& list) {
    // The paragraph format stores the list's handle as a signed number, hence the cast; 0 there
    // means no list.
    return doc.ParAt(par)->Format[psList] == static_cast<int32_t>(list.Handle);
  }
  // The paragraph's text with UTF-16 characters as themselves (ASCII here), records as "<code>".
  static std::string Text(const TDoc& doc, int32_t index) {
    TPar* par = doc.ParAt(index);
    // The wide characters are read from this built text below, so it has to be brought up to date
    // first.
    par->BuildUnicodeText();
    std::string text;
    for (int32_t i = 0; i < par->CharCount(); ++i) {
      const uint8_t code = par->CharCodes().Data()[i];
      // A wide character is shown by its own value and not by its record code, while a tab appears
      // as "<9>" and the paragraph mark as "<2>".
      if (code == ccWideChar) text += static_cast<char>(par->UnicodeChars()[i]);
      else text += code >= 32 ? std::string(1, static_cast<char>(code)) : "<" + std::to_string(code) + ">";
    }
    return text;
  }
  // A paragraph of text with a tab after its first characters.
  static void TabbedText(TDoc& doc, int32_t index, const std::string& before, const std::string& after) {
    TPar* par = doc.ParAt(index);
    // Clearing the stream removes the paragraph mark as well, which is why the last append puts
    // one back.
    par->AssignStream(nullptr, 0);
    par->AppendText(before);
    par->AppendRecord(rcSpecialChar, ccTab);
    par->AppendText(after);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  static void ExpectUndoAllRestores(TDoc& doc, const std::string& before) {
    UndoAll(doc);
    const std::string after = SerializeModel(doc);
    EXPECT_EQ(after, before) << FirstDifference(before, after);
  }
};

TEST_F(ListCommandsTest, EmptyParagraphsJoinAListOnlyWhenAllAreEmpty) {
  auto doc = MakeDoc({"one", "two", "", "three"});
  TAutoList& list = Numbered(*doc);
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 3);
  Apply(*doc, list);
  EXPECT_TRUE(InList(*doc, 0, list));
  EXPECT_TRUE(InList(*doc, 1, list));
  // The empty paragraph is passed over because others in the selection have text.
  EXPECT_FALSE(InList(*doc, 2, list));
  EXPECT_TRUE(InList(*doc, 3, list));
  EXPECT_EQ(doc->ParAt(3)->Format[psFirstIndent], -360);
  EXPECT_EQ(doc->ParAt(3)->Format[psLeftIndent], 720);
  ASSERT_TRUE(doc->ParAt(3)->ListLabel());
  ExpectUndoAllRestores(*doc, before);
  // Undo has to take away the label as well as the list format.
  EXPECT_FALSE(doc->ParAt(0)->ListLabel());

  auto empty = MakeDoc({"", "", ""});
  TAutoList& other = Numbered(*empty);
  Select(*empty, 0, 2);
  Apply(*empty, other);
  for (int32_t p = 0; p < 3; ++p) EXPECT_TRUE(InList(*empty, p, other)) << p;
}

TEST_F(ListCommandsTest, TypedBulletsAndNumbersAtTheStartGo) {
  auto doc = MakeDoc({"", "IV. roman item", "", "- ", "x. no number here"});
  // The tab is a special character record, so these two paragraphs are built by hand. Together
  // with the plain ones they cover markers followed by a tab and by a space.
  TabbedText(*doc, 0, "-", "dash item");
  TabbedText(*doc, 2, "1)", "number");
  TAutoList& list = Numbered(*doc);
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 4);
  Apply(*doc, list);
  EXPECT_EQ(ParText(*doc, 0), "dash item<2>");
  EXPECT_EQ(ParText(*doc, 1), "roman item<2>");
  EXPECT_EQ(ParText(*doc, 2), "number<2>");
  EXPECT_EQ(ParText(*doc, 3), "- <2>");  // no letter or digit after the bullet
  EXPECT_EQ(ParText(*doc, 4), "no number here<2>");  // "x." reads as a letter number
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(ListCommandsTest, AOneParagraphListContinuesTenParagraphsAwayButNotEleven) {
  for (const int32_t distance : {10, 11, 1}) {
    // One paragraph more than the distance, so the list item at 0 and the target at the end are
    // exactly that far apart.
    std::vector<std::string> texts(static_cast<size_t>(distance) + 1, "text");
    auto doc = MakeDoc(texts, true);
    TAutoList& existing = Numbered(*doc);
    doc->ParAt(0)->Format.Set(psList, static_cast<int32_t>(existing.Handle));
    // A separate list with the same definition: the search has to match by content, since the
    // handles differ.
    TAutoList& fresh = Numbered(*doc);
    TCompoundFragment fragment;
    fragment.SetRange(distance, 0, distance, 0);
    TAutoList* found = FindContinuedList(*doc, fresh, fragment);
    // Distances 1 and 10 find the existing list, 11 finds none.
    EXPECT_EQ(found, distance <= 10 ? &existing : nullptr) << distance;
    // A list that differs in a start value is never continued.
    fresh.Levels[0].StartValue = 5;
    EXPECT_EQ(FindContinuedList(*doc, fresh, fragment), nullptr) << distance;
  }
}

TEST_F(ListCommandsTest, AListWithGapsReachesTwiceItsAverageSpacing) {
  // Items at 0, 4 and 8 (average spacing 4): a paragraph 8 after the last is near, 9 is not.
  for (const int32_t at : {16, 17}) {
    std::vector<std::string> texts(18, "text");
    auto doc = MakeDoc(texts, true);
    TAutoList& existing = Numbered(*doc);
    for (const int32_t p : {0, 4, 8}) doc->ParAt(p)->Format.Set(psList, static_cast<int32_t>(existing.Handle));
    TAutoList& fresh = Numbered(*doc);
    TCompoundFragment fragment;
    fragment.SetRange(at, 0, at, 0);
    // The spacing is (8 - 0) / 2 = 4, so the reach is 8 and ends at paragraph 16. That is shorter
    // than the ten paragraphs a single item reaches, so spacing takes over once a list has several
    // items.
    EXPECT_EQ(FindContinuedList(*doc, fresh, fragment), at == 16 ? &existing : nullptr) << at;
  }
}

TEST_F(ListCommandsTest, NumberSizesGrowByFifteenPercentAtLeastFourHalfPoints) {
  struct TCase {
    int32_t Size;
    bool Grow;
    int32_t Expected;
  };
  // 15% of 20 is 3, so the minimum step of 4 applies and gives 24; 100 moves by 15 either way.
  // 1990 would pass the upper limit and stops at 2000, and 5 - 4 = 1 is raised to the lower limit
  // of 2.
  for (const TCase c : {TCase{20, true, 24}, TCase{100, true, 115}, TCase{1990, true, 2000}, TCase{5, false, 2},
                        TCase{100, false, 85}}) {
    auto doc = MakeDoc({"item"});
    TAutoList& list = Numbered(*doc);
    list.Levels[0].CharFormat[csSize] = c.Size;
    doc->ParAt(0)->Format.Set(psList, static_cast<int32_t>(list.Handle));
    // The list was set on the paragraph directly, so this pass creates the label that is read
    // after the command.
    RenumberLists(*doc);
    const std::string before = SerializeModel(*doc);
    Caret(*doc, 0);
    // With false as the last argument the call only reports whether the change is possible.
    EXPECT_TRUE(ChangeListNumberSize(*doc, c.Grow, false));
    EXPECT_EQ(list.Levels[0].CharFormat[csSize], c.Size);  // the command state changes nothing
    TChangeListNumberSizeArgs args;
    args.Grow = c.Grow ? 1 : 0;
    ExecuteCommand(*doc, args);
    EXPECT_EQ(list.Levels[0].CharFormat[csSize], c.Expected) << c.Size;
    TCharFormat label;
    // The size must reach the label already in the paragraph, not just the list's definition.
    doc->ParAt(0)->ListLabel()->CharAttrsAt(0, label);
    EXPECT_EQ(label[csSize], c.Expected);
    Undo(*doc);
    EXPECT_EQ(list.Levels[0].CharFormat[csSize], c.Size);
  }
  // Unset, the size is the largest at the ends of the level's paragraphs.
  auto doc = MakeDoc({"item"});
  TAutoList& list = Numbered(*doc);
  doc->ParAt(0)->Format.Set(psList, static_cast<int32_t>(list.Handle));
  Caret(*doc, 0);
  TCharFormat end;
  // The attributes at the end of the stream are those of the paragraph's end, which supply the
  // starting size when the level sets none.
  doc->ParAt(0)->AttrsAtOffset(doc->ParAt(0)->Stream.Size(), end);
  TChangeListNumberSizeArgs args;
  args.Grow = 1;
  ExecuteCommand(*doc, args);
  // The same step rule in whole numbers: an end size of 20 would give 20 + max(3, 4) = 24.
  EXPECT_EQ(list.Levels[0].CharFormat[csSize], end[csSize] + std::max(end[csSize] * 15 / 100, 4));
}

TEST_F(ListCommandsTest, ResizingTheNumbersKeepsTheSelectionAndTheCaret) {
  auto doc = MakeDoc({"one", "two", "three"});
  TAutoList& list = Numbered(*doc);
  for (int32_t p = 0; p < 3; ++p) doc->ParAt(p)->Format.Set(psList, static_cast<int32_t>(list.Handle));
  RenumberLists(*doc);
  for (const bool grow : {true, false}) {
    // The last two items selected from the middle of "two" to the middle of "three".
    doc->Edit.Caret = TDocPos{2, 3, 0, 0};
    doc->Edit.Selection.SetRange(1, 1, 2, 3);
    TChangeListNumberSizeArgs args;
    args.Grow = grow ? 1 : 0;
    ExecuteCommand(*doc, args);
    // Stops here if the selection is gone, because the next line dereferences its first range.
    ASSERT_TRUE(doc->Edit.HasSelection()) << grow;
    const TDocRange& range = *doc->Edit.Selection.GetRange(0);
    EXPECT_TRUE(SamePosition(range.Start, TDocPos{1, 1, 0, 0})) << grow;
    EXPECT_TRUE(SamePosition(range.End, TDocPos{2, 3, 0, 0})) << grow;
    EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{2, 3, 0, 0})) << grow;
  }
}

TEST_F(ListCommandsTest, ConvertingAListToTextLeavesItsNumbersAsCharacters) {
  auto doc = MakeDoc({"one", "two"});
  TAutoList& list = Numbered(*doc);
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 1);
  Apply(*doc, list);
  // Places the caret before the "o" of "two".
  Caret(*doc, 1, 2);
  TConvertListToTextArgs args;
  args.List = &list;
  ExecuteCommand(*doc, args);
  EXPECT_EQ(Text(*doc, 0), "1.<9>one<2>");
  EXPECT_EQ(Text(*doc, 1), "2.<9>two<2>");
  EXPECT_FALSE(InList(*doc, 0, list));
  EXPECT_FALSE(doc->ParAt(0)->ListLabel());
  EXPECT_EQ(doc->ParAt(0)->Format[psLeftIndent], 720);  // the indents stay
  // The number becomes three characters in front of the text, "2", "." and a tab, so position 2
  // moves to 5.
  EXPECT_EQ(doc->Edit.Caret.Char, 5);  // the caret stays before the same character
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(ListCommandsTest, RemovingAListTakesTheIndentsOfTheParagraphBefore) {
  auto doc = MakeDoc({"before", "one", "two"});
  doc->ParAt(0)->Format.Set(psLeftIndent, 200);
  TAutoList& list = Numbered(*doc);
  Select(*doc, 1, 2);
  Apply(*doc, list);
  TRemoveListFormatArgs remove;
  ExecuteCommand(*doc, remove);
  // Both paragraphs end with the indent of "before", although the second one followed another list
  // item and not "before" itself.
  for (int32_t p : {1, 2}) {
    EXPECT_FALSE(InList(*doc, p, list));
    EXPECT_EQ(doc->ParAt(p)->Format[psLeftIndent], 200);
    EXPECT_EQ(doc->ParAt(p)->Format[psFirstIndent], 0);
    EXPECT_FALSE(doc->ParAt(p)->ListLabel());
  }
}

TEST_F(ListCommandsTest, EnterOnAnEmptyItemEndsTheList) {
  auto doc = MakeDoc({"one", ""});
  TAutoList& list = Numbered(*doc);
  Select(*doc, 0, 1);
  doc->Edit.Selection.SetRange(0, 0, 1, 0);
  TApplyListToSelectionArgs apply;
  apply.List = &list;
  ExecuteCommand(*doc, apply);
  // The list has to be set by hand here: applied to a selection that also holds text, the command
  // passes over empty paragraphs.
  doc->ParAt(1)->Format.Set(psList, static_cast<int32_t>(list.Handle));  // an empty item
  RenumberLists(*doc);
  Caret(*doc, 1);
  TTypeTextArgs enter;
  enter.Text = u"\r";
  ExecuteCommand(*doc, enter);
  EXPECT_TRUE(InList(*doc, 0, list));
  EXPECT_FALSE(InList(*doc, 1, list));
  EXPECT_FALSE(InList(*doc, 2, list));
}

TEST_F(ListCommandsTest, ListLevelsChangeByOneWithTheLevelsIndents) {
  auto doc = MakeDoc({"one", "two"});
  TAutoList& list = Numbered(*doc);
  const std::string before = SerializeModel(*doc);
  Select(*doc, 0, 1);
  Apply(*doc, list);
  Caret(*doc, 1);
  TChangeParagraphByArgs down;
  down.Mode = 7;
  TCompoundFragment second;
  second.SetRange(1, 0, 1, 0);
  // An explicit fragment names the paragraph to change. The later copy of these arguments shares
  // the pointer, so the fragment must outlive both commands.
  down.Fragment = &second;
  ExecuteCommand(*doc, down);
  EXPECT_EQ(doc->ParAt(1)->Format[psListLevel], 1);
  // Changing the level also brings the indents of the new level, 1440 here and 720 again on the
  // way back.
  EXPECT_EQ(doc->ParAt(1)->Format[psLeftIndent], 1440);
  TChangeParagraphByArgs up = down;
  up.Mode = 6;
  ExecuteCommand(*doc, up);
  ExecuteCommand(*doc, up);  // already at the top level: nothing more
  EXPECT_EQ(doc->ParAt(1)->Format[psListLevel], 0);
  EXPECT_EQ(doc->ParAt(1)->Format[psLeftIndent], 720);
  ExpectUndoAllRestores(*doc, before);
}

TEST_F(ListCommandsTest, ACopyOfAListKeepsItsParagraphsFormats) {
  auto doc = MakeDoc({"one", "two", "three"});
  TAutoList& list = Numbered(*doc);
  Select(*doc, 0, 1);
  Apply(*doc, list);
  // The count before the command is also the index at which the copy is expected afterwards.
  const int32_t lists = doc->ListCount();
  Caret(*doc, 2);
  TApplyListCopyArgs copy;
  copy.List = &list;
  ExecuteCommand(*doc, copy);
  ASSERT_EQ(doc->ListCount(), lists + 1);
  TAutoList& added = *doc->ListAt(lists);
  EXPECT_TRUE(InList(*doc, 2, added));
  // The copy equals its source in content but is a list of its own, so the third paragraph does
  // not continue the first two.
  EXPECT_TRUE(added.SameAs(list, false));
  EXPECT_EQ(doc->ParAt(2)->Format[psLeftIndent], 720);
}

TEST_F(ListCommandsTest, AStyleControlledListIsChangedThroughItsStyleAfterAQuestion) {
  testsupport::TMessageScript script;
  testsupport::TScriptedEditingDialogs dialog;  // the first list copy at level 1, or Cancel
  RegisterEditingDialogs(&dialog);
  auto doc = MakeDoc({"one", "two"});
  TAutoList& list = Numbered(*doc);
  TStyleList& styles = doc->Styles();
  TStyle& heading = *styles[styles.IndexOfName("Heading 2")];
  // Only this paragraph gets the style; the first one shows later that other paragraphs are left
  // alone.
  doc->ParAt(1)->Format.Set(psStyle, heading.Index());

  // A style without a list: direct formatting is fine.
  Caret(*doc, 0);
  EXPECT_TRUE(CanFormatListDirectly(*doc));
  EXPECT_TRUE(script.Presenter.Shown.empty());

  // A style with a list: the question; No changes nothing.
  heading.ParFormat[psList] = static_cast<int32_t>(list.Handle);
  heading.ParFormat[psListLevel] = 0;
  Caret(*doc, 1);
  // The answer is set before the call that asks the question.
  script.Presenter.Click(mbkNo);
  EXPECT_FALSE(CanFormatListDirectly(*doc));
  ASSERT_EQ(script.Presenter.Shown.size(), 1u);
  EXPECT_NE(script.Presenter.Shown[0].Text.find("the associated \"Heading 2\" style"), std::string::npos);
  EXPECT_TRUE(dialog.ListRequests.empty());

  // Yes: the style's list format dialog; OK gives the style (and its paragraph) the level chosen.
  script.Presenter.Click(mbkYes);
  // False even after Yes: the change has been made through the style, so the caller must not
  // format the paragraph directly as well.
  EXPECT_FALSE(CanFormatListDirectly(*doc));
  ASSERT_EQ(dialog.ListRequests.size(), 1u);
  EXPECT_EQ(dialog.ListRequests[0], "\"Heading 2\" Style - List Format");
  // The style is looked up again by name, so the checks read the document's current style whatever
  // the dialog did to the earlier one.
  const TStyle& now = *doc->Styles()[doc->Styles().IndexOfName("Heading 2")];
  EXPECT_EQ(now.ParFormat[psList], static_cast<int32_t>(doc->ListAt(0)->Handle));
  EXPECT_EQ(now.ParFormat[psListLevel], 1);
  EXPECT_EQ(doc->ParAt(1)->Format[psList], static_cast<int32_t>(doc->ListAt(0)->Handle));
  EXPECT_EQ(doc->ParAt(1)->Format[psListLevel], 1);
  EXPECT_EQ(doc->ParAt(0)->Format[psList], 0);

  // Cancel changes nothing.
  dialog.ListOk = false;
  const std::string before = SerializeModel(*doc);
  // Called directly, this goes to the dialog without the question.
  EditStyleListFormat(*doc, now.Index());
  EXPECT_EQ(SerializeModel(*doc), before);
  // The dialogs object is local to this test, so its registration must not outlast it.
  RegisterEditingDialogs(nullptr);
}

TEST_F(ListCommandsTest, PastedListsJoinTheListTheyContinueButNotEachOther) {
  auto doc = MakeDoc({"one", "two", "three", "four", "five", "six", "seven"});
  // All three lists have the same definition, so only the record of pasted handles tells the
  // pasted ones from the existing one.
  TAutoList& existing = Numbered(*doc);
  TAutoList& pastedA = Numbered(*doc);
  TAutoList& pastedB = Numbered(*doc);
  for (int32_t p : {0, 1, 2}) doc->ParAt(p)->Format.Set(psList, static_cast<int32_t>(existing.Handle));
  for (int32_t p : {3, 4}) doc->ParAt(p)->Format.Set(psList, static_cast<int32_t>(pastedA.Handle));
  doc->ParAt(5)->Format.Set(psList, static_cast<int32_t>(pastedB.Handle));
  Caret(*doc, 6, 2);
  // Only the paragraphs in the range join; the pasted lists are forgotten either way.
  TEditingState& state = EditingStateOf(*doc);
  // Sets by hand the handles that joining reads. Joining empties this record, which is why it is
  // filled again before the second call.
  state.PastedLists = {pastedA.Handle, pastedB.Handle};
  const TDocRange range{{3, 0, 0, 0}, {3, 3, 0, 0}};
  auto op = std::make_unique<TOperation>(*doc, 1);
  BeginOperation(*doc, op.get());
  // The range covers only paragraph 3, so paragraph 4 keeps the pasted list although it belongs to
  // the same one.
  JoinPastedLists(*doc, &range);
  EndOperation(*doc);
  EXPECT_TRUE(InList(*doc, 3, existing));
  EXPECT_TRUE(InList(*doc, 4, pastedA));
  EXPECT_TRUE(InList(*doc, 5, pastedB));
  EXPECT_TRUE(state.PastedLists.empty());
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{6, 2, 0, 0}));
  // Without a range every pasted paragraph joins.
  state.PastedLists = {pastedA.Handle, pastedB.Handle};
  auto op2 = std::make_unique<TOperation>(*doc, 1);
  BeginOperation(*doc, op2.get());
  JoinPastedLists(*doc, nullptr);
  EndOperation(*doc);
  for (int32_t p : {3, 4, 5}) EXPECT_TRUE(InList(*doc, p, existing)) << p;
  // Two pasted lists alone never join each other.
  auto lone = MakeDoc({"a", "b", "c"});
  TAutoList& first = Numbered(*lone);
  TAutoList& second = Numbered(*lone);
  lone->ParAt(0)->Format.Set(psList, static_cast<int32_t>(first.Handle));
  lone->ParAt(1)->Format.Set(psList, static_cast<int32_t>(second.Handle));
  EditingStateOf(*lone).PastedLists = {first.Handle, second.Handle};
  // Each list would match the other by content, but both are recorded as pasted and so neither is
  // a list to continue.
  JoinPastedLists(*lone, nullptr);
  EXPECT_TRUE(InList(*lone, 0, first));
  EXPECT_TRUE(InList(*lone, 1, second));
}

TEST_F(ListCommandsTest, ListQueriesForPanesAndDialogs) {
  auto doc = MakeDoc({"one", "two", "three", "four"});
  TAutoList& list = Numbered(*doc);
  TAutoList& other = Numbered(*doc);
  for (int32_t p : {0, 1}) doc->ParAt(p)->Format.Set(psList, static_cast<int32_t>(list.Handle));
  doc->ParAt(1)->Format.Set(psListLevel, 1);
  doc->ParAt(2)->Format.Set(psList, static_cast<int32_t>(other.Handle));
  EXPECT_TRUE(ParsInSameList(*doc, 0, 1));
  EXPECT_FALSE(ParsInSameList(*doc, 1, 2));
  // Comparing a paragraph with itself is still false when it has no list.
  EXPECT_FALSE(ParsInSameList(*doc, 3, 3));  // no list at all
  struct TCase {
    int32_t From, To, Level;
    bool Whole;
  };
  // Items of the list are paragraph 0 at level 0 and paragraph 1 at level 1. Selecting only 0
  // misses one item for any level but is whole for level 0, and 1 to 3 is whole for level 1 only.
  // No item has level 4, and that counts as not whole.
  for (const TCase& c : {TCase{0, 1, kAnyListLevel, true}, TCase{0, 0, kAnyListLevel, false}, TCase{0, 0, 0, true},
                         TCase{1, 3, 1, true}, TCase{1, 3, 0, false}, TCase{2, 3, 4, false}}) {
    Select(*doc, c.From, c.To);
    EXPECT_EQ(IsWholeListSelected(*doc, list, c.Level), c.Whole) << c.From << "-" << c.To << " level " << c.Level;
  }
  EXPECT_FALSE(IsListUsedByStyle(*doc, list));
  TStyle& style = *doc->Styles().AddNew();
  style.Name = "Numbered Steps";
  // The style alone makes the list count as used; no paragraph has been given this style.
  style.ParFormat[psList] = static_cast<int32_t>(list.Handle);
  style.ParFormat[psListLevel] = 0;
  EXPECT_TRUE(IsListUsedByStyle(*doc, list));
  EXPECT_FALSE(IsListUsedByStyle(*doc, other));
}

}  // namespace
