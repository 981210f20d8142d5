// The Lists page's model on a document with five lists: a bulleted and a numbered list of its
// own paragraphs, an outline list that a heading style carries and a paragraph uses directly, a
// bulleted list only a style carries, and a numbered list only the header uses. Which lists the
// filter shows in which order and with which marks, when the answer changed, the layout in rows
// and columns, the highlight, the titles and style names, and selecting a list's paragraphs.
#include "dialogs/ListManagerModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Options.h"
#include "dialogs/ListPreview.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/CaretMoves.h"
#include "editing/EditingTestSupport.h"
#include "editing/Selection.h"
#include "support/Fixtures.h"
#include "support/MessageScript.h"
#include "support/TestSupport.h"

namespace {

// Every test gets its own copy of the loaded document, so a test may change levels and paragraph
// formats in place without disturbing the others. The tests address main-text paragraphs by fixed
// offsets (0, 1, 2, 3 and 5), so a paragraph inserted into or removed from lists-page.rtf shifts
// what they look at.
class ListManagerModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    Doc = edittest::LoadRtf(testsupport::DataDir() / "dialogs" / "lists-page.rtf");
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs with a null
    // Doc or with another number of lists than its indexes expect.
    ASSERT_NE(Doc, nullptr);
    ASSERT_EQ(Doc->ListCount(), 5);
  }
  // The list of a main-text paragraph.
  TAutoList* ListOfPar(int32_t par) const {
    // The list slot of a paragraph format holds the handle of the list as a signed number, hence
    // the cast before the lookup. ParAt counts paragraphs through the whole document, so the
    // offset is added to the start of the main story.
    return Doc->ListOfHandle(static_cast<uint32_t>(Doc->ParAt(Doc->StoryStart(stMain) + par)->Format[psList]));
  }
  TAutoList* StyleList(const char* name) const {
    // A name that yields no style gives a null list instead of a crash here; the first test
    // asserts that its lists are not null before it compares them.
    const TStyle* style = Doc->Styles().At(Doc->Styles().IndexOfDisplayName(name));
    return style ? Doc->ListOfHandle(static_cast<uint32_t>(style->ParFormat[psList])) : nullptr;
  }
  TAutoList* HeaderList() const {
    // StoryEnd is the last paragraph of the story, not one past it, so the loop includes it. The
    // first paragraph whose handle resolves to a list decides.
    for (int32_t p = Doc->StoryStart(stHeadersFooters); p <= Doc->StoryEnd(stHeadersFooters); ++p)
      if (TAutoList* list = Doc->ListOfHandle(static_cast<uint32_t>(Doc->ParAt(p)->Format[psList]))) return list;
    return nullptr;
  }

  // Records the messages shown during a test, so that a test can check both that a message came
  // and that none did.
  testsupport::TMessageScript Messages;
  std::unique_ptr<TDoc> Doc;
};

TEST_F(ListManagerModelTest, TheFilterShowsParagraphListsInOrderThenThoseOnlyStylesCarry) {
  TAutoList* bullets = ListOfPar(0);
  TAutoList* outline = ListOfPar(2);
  TAutoList* numbers = ListOfPar(3);
  TAutoList* styleOnly = StyleList("Bulleted Style");
  TAutoList* header = HeaderList();
  // Must come before the comparisons: two lists that were both not found would be equal null
  // pointers and would pass as one list.
  ASSERT_TRUE(bullets && outline && numbers && styleOnly && header);
  ASSERT_EQ(outline, ListOfPar(5)) << "the heading's list and the item's are one";
  ASSERT_EQ(outline, StyleList("heading 1"));

  struct TCase {
    int32_t Filter;
    // Compared by address and in order: the model has to hand out the document's own lists, not
    // equal copies of them.
    std::vector<TAutoList*> Expected;
  };
  // The header's list comes after those of the main text, and the list that only a style carries
  // comes last. The kinds keep this relative order under a filter: bulleted picks entries 0 and 4
  // of the full row, numbered picks 2 and 3.
  const TCase cases[] = {
      {lmfAllKinds, {bullets, outline, numbers, header, styleOnly}},
      {lmfBulleted, {bullets, styleOnly}},
      {lmfNumbered, {numbers, header}},
      {lmfOutline, {outline}},
  };
  for (const TCase& c : cases) {
    const std::vector<TShownList> shown = TListManagerModel::CollectLists(*Doc, c.Filter);
    std::vector<TAutoList*> lists;
    for (const TShownList& item : shown) lists.push_back(item.List);
    EXPECT_EQ(lists, c.Expected) << "filter " << c.Filter;
  }
  // The marks: own formatting bit 1, through a style bit 2 with the first such style.
  const std::vector<TShownList> all = TListManagerModel::CollectLists(*Doc, lmfAllKinds);
  // Usage is a mask in which bit 1 has the value 2 and bit 2 the value 4. The bullets have only
  // the first and therefore no style, which is -1; the outline list has both, 2 | 4 = 6, and names
  // its style.
  EXPECT_EQ(all[0].Usage, 2);
  EXPECT_EQ(all[0].Style, -1);
  EXPECT_EQ(all[1].Usage, 2 | 4) << "a heading takes it from its style, an item has it of its own";
  EXPECT_EQ(all[1].Style, Doc->Styles().IndexOfDisplayName("heading 1"));
  EXPECT_EQ(all[4].Usage, 0) << "no paragraph uses the style-only list";
}

TEST_F(ListManagerModelTest, TheShownListsAreRebuiltOnlyWhenTheyChange) {
  // Each answer of Follow is relative to the call before it, so the calls in this test form one
  // sequence and can't be reordered.
  TListManagerModel model;
  EXPECT_TRUE(model.Follow(Doc.get(), lmfAllKinds)) << "the first look";
  EXPECT_EQ(model.Count(), 5);
  EXPECT_FALSE(model.Follow(Doc.get(), lmfAllKinds)) << "nothing changed";
  // A level changed in place: the copy tells.
  TAutoList* outline = ListOfPar(2);
  // The list keeps its address and its place, so comparing pointers would miss this change. The
  // second call after it answers false, which shows that the model has taken over the new state.
  outline->Levels[1].StartValue = 4;
  EXPECT_TRUE(model.Follow(Doc.get(), lmfAllKinds));
  EXPECT_FALSE(model.Follow(Doc.get(), lmfAllKinds));
  // A paragraph leaves its list: the mark of the list changes although the lists stay.
  TPar* own = Doc->ParAt(Doc->StoryStart(stMain) + 5);
  // Paragraph 5 was the one using the outline list by its own formatting. Setting its slot to 0
  // takes the 2 out of 6 and leaves 4, from the heading at paragraph 2, which also keeps the list
  // at index 1.
  own->Format.Set(psList, 0);
  EXPECT_TRUE(model.Follow(Doc.get(), lmfAllKinds));
  EXPECT_EQ(model.Shown()[1].Usage, 4);
  // Another filter, and no document.
  EXPECT_TRUE(model.Follow(Doc.get(), lmfOutline));
  EXPECT_EQ(model.Count(), 1);
  // Losing the document counts as a change because a list was shown before; the next call finds
  // nothing shown and nothing to show, and answers false.
  EXPECT_TRUE(model.Follow(nullptr, lmfOutline));
  EXPECT_EQ(model.Count(), 0);
  EXPECT_FALSE(model.Follow(nullptr, lmfOutline));
}

TEST_F(ListManagerModelTest, ABulletedOnlyDocumentShowsNothingUnderTheOutlineFilter) {
  // Uses a small document of its own in place of the fixture's, because that one has an outline
  // list.
  auto doc = edittest::MakeDoc({"one", "two"});
  TAutoList& list = *doc->NewList();
  list.Type = ltSingleLevel;
  list.Levels[0].NumberFormat = nfBullet;
  list.Levels[0].LevelText = u"\u00B7";
  // Both paragraphs carry the same handle, yet the list is counted once under the bulleted filter.
  for (int32_t p = 0; p < 2; ++p) doc->ParAt(doc->StoryStart(stMain) + p)->Format.Set(psList, static_cast<int32_t>(list.Handle));
  TListManagerModel model;
  model.Follow(doc.get(), lmfOutline);
  EXPECT_EQ(model.Count(), 0);
  model.Follow(doc.get(), lmfBulleted);
  EXPECT_EQ(model.Count(), 1);
}

TEST_F(ListManagerModelTest, TilesStandInRowsOf150AndOnAWidePageInColumnsOf140) {
  constexpr int32_t kLabel = 40, kFilter = 22, kScroll = 16;
  // The box's room below the filter box: height - (3 + 22 + 6).
  constexpr int32_t kAbove = 3 + kFilter + 6;
  struct TCase {
    int32_t Width, Room;
    int32_t Columns, Rows, ItemHeight;
    const char* Why;
  } cases[] = {
      {279, 299, 1, 1, 299, "narrower than 280: one column; 299 pixels: one row"},
      {279, 300, 1, 2, 150, "300 pixels: two rows of 150"},
      {279, 100, 1, 1, 100, "little room: one row of it all"},
      {280, 299, 2, 1, (299 - kScroll - 2), "280: two columns, the scroll bar's height taken"},
      {420, 460, 3, 3, (460 - kScroll - 2) / 3, "three columns of three rows"},
      {172, 0, 1, 1, 1, "no room at all"},
  };
  // Columns are the width divided by 140, at least one. Rows are the room divided by 150, counted
  // before the scroll bar is taken off: 460 gives 3 rows, while the 442 left after 16 + 2 would
  // give only 2. The items then share those 442 pixels, 147 each. With no room at all there is
  // still one row, 1 pixel high.
  for (const TCase& c : cases) {
    // The height passed is the room plus the 31 pixels above it, so that the table can state the
    // room itself.
    const TListManagerLayout layout = TListManagerModel::Arrange(c.Width, c.Room + kAbove, kLabel, kFilter, kScroll);
    EXPECT_EQ(layout.Columns, c.Columns) << c.Why;
    EXPECT_EQ(layout.Rows, c.Rows) << c.Why;
    EXPECT_EQ(layout.ItemHeight, c.ItemHeight) << c.Why;
    EXPECT_EQ(layout.ColumnWidth, c.Width / c.Columns) << c.Why;
    EXPECT_EQ(layout.ListBox.Left, 0);
    EXPECT_EQ(layout.ListBox.Right, c.Width) << "the box spans the page";
    EXPECT_EQ(layout.ListBox.Top, layout.Filter.Bottom + 2);
    EXPECT_EQ(layout.Label.Left, 2);
    EXPECT_EQ(layout.Label.Top, 7);
    EXPECT_EQ(layout.Filter.Left, layout.Label.Right) << "the filter box starts at the label's right edge";
    EXPECT_EQ(layout.Filter.Right, c.Width - 2);
    EXPECT_EQ(layout.Filter.Top, 3);
  }
}

TEST_F(ListManagerModelTest, TheHighlightIsTheRememberedListElseTheCaretsAndTitlesNameTheKind) {
  TListManagerModel model;
  model.Follow(Doc.get(), lmfAllKinds);
  const int32_t start = Doc->StoryStart(stMain);
  SetCaretPos(*Doc, TDocPos{start + 3, 0, 0, 0}, cmDeselect);  // "Number one"
  // The caret has just moved, so the current format is brought up to date before the model is
  // asked for the caret's list.
  UpdateCurrentFormat(*Doc);
  // The answer is an index into the shown lists, not a handle: with all kinds shown, 0 is the
  // bullets, 1 the outline and 2 the numbers. A remembered handle of 0 stands for none.
  EXPECT_EQ(model.HighlightFor(*Doc, 0), 2) << "nothing remembered: the caret's list";
  EXPECT_EQ(model.HighlightFor(*Doc, ListOfPar(0)->Handle), 0) << "the remembered list";
  EXPECT_EQ(model.HighlightFor(*Doc, 0xFFFFFFF0u), 2) << "a list gone since";
  SetCaretPos(*Doc, TDocPos{start + 1, 0, 0, 0}, cmDeselect);  // plain text
  UpdateCurrentFormat(*Doc);
  // Neither a remembered list nor one at the caret: -1, no highlight.
  EXPECT_EQ(model.HighlightFor(*Doc, 0), -1);

  EXPECT_EQ(model.TileTitle(0), "List 1 (simple bulleted)");
  EXPECT_EQ(model.TileTitle(1), "List 2 (outline)");
  EXPECT_EQ(model.TileTitle(2), "List 3 (simple numbered)");
  model.Follow(Doc.get(), lmfOutline);
  // The number in a title is the position among the shown lists, so the same outline list is List
  // 2 with all kinds shown and List 1 here.
  EXPECT_EQ(model.TileTitle(0), "List 1") << "one kind shown: no kind in the title";

  TGenerateListPreviewOptions options;
  TListManagerModel::CollectStyleNames(*Doc, *ListOfPar(2), options);
  ASSERT_EQ(options.StyleNames.Count(), 1);
  // The style is looked up as "heading 1" above but listed with a capital. LevelOfEntry takes the
  // index of an entry and returns the list level it belongs to.
  EXPECT_EQ(options.StyleNames[0], "Heading 1");
  EXPECT_EQ(TGenerateListPreviewOptions::LevelOfEntry(options.StyleNames, 0), 0);
}

TEST_F(ListManagerModelTest, SelectingAListsParagraphsTakesTheEditedPartOnly) {
  const int32_t start = Doc->StoryStart(stMain);
  // The caret starts inside the plain paragraph between the bullets, so the checks on the caret
  // below can tell a moved caret from one left alone.
  SetCaretPos(*Doc, TDocPos{start + 1, 2, 0, 0}, cmDeselect);
  ASSERT_TRUE(TListManagerModel::SelectListParagraphs(*Doc, *ListOfPar(0)));
  // The plain paragraph after the first bullet keeps the two apart, so each has a range of its
  // own. The caret goes to the first range, and the current paragraph format follows without a
  // call from the test.
  ASSERT_EQ(Doc->Edit.Selection.Count(), 2) << "the two bullet paragraphs";
  EXPECT_EQ(Doc->Edit.Selection.FirstRange()->Start.Par, start);
  EXPECT_EQ(Doc->Edit.Caret.Par, start);
  EXPECT_EQ(Doc->Edit.CurrentParFormat[psList], static_cast<int32_t>(ListOfPar(0)->Handle));
  EXPECT_TRUE(Messages.Presenter.Shown.empty());

  // A list whose paragraphs all lie in the header, while the main text is edited: the message,
  // and the selection stays.
  SetCaretPos(*Doc, TDocPos{start + 1, 2, 0, 0}, cmDeselect);
  // Setting the caret with cmDeselect has dropped the earlier selection; otherwise the check for
  // no selection would fail even if this call changed nothing.
  EXPECT_FALSE(TListManagerModel::SelectListParagraphs(*Doc, *HeaderList()));
  ASSERT_EQ(Messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(Messages.Presenter.Shown[0].Text, kNoListParagraphs);
  EXPECT_EQ(Doc->Edit.Caret.Par, start + 1);
  EXPECT_EQ(Doc->Edit.Caret.Char, 2);
  EXPECT_FALSE(Doc->Edit.HasSelection());
  // A list only a style carries has no paragraphs either.
  EXPECT_FALSE(TListManagerModel::SelectListParagraphs(*Doc, *StyleList("Bulleted Style")));
  // The recorded messages add up over the test: this is the second one, after the header list's.
  EXPECT_EQ(Messages.Presenter.Shown.size(), 2u);
}

TEST_F(ListManagerModelTest, ATileShowsTheIndentsItsParagraphsShareAndTheListGetsItsOwnBack) {
  TAutoList* numbers = ListOfPar(3);
  // Read before the loan exists, since the level holds the borrowed value while it lasts.
  const int32_t own = numbers->Levels[0].ParFormat[psLeftIndent];
  TPar* par = Doc->ParAt(Doc->StoryStart(stMain) + 3);
  par->Format.Set(psLeftIndent, 2000);
  par->Format.Set(psFirstIndent, -500);
  {
    // The loan writes the paragraph's indents into the list's own level for as long as it lives.
    // The inner block ends it, and its destructor puts back both the left indent and the
    // first-line indent of -360.
    TSharedIndentsLoan loan(*Doc, *numbers);
    EXPECT_EQ(numbers->Levels[0].ParFormat[psLeftIndent], 2000);
    EXPECT_EQ(numbers->Levels[0].ParFormat[psFirstIndent], -500);
  }
  EXPECT_EQ(numbers->Levels[0].ParFormat[psLeftIndent], own);
  EXPECT_EQ(numbers->Levels[0].ParFormat[psFirstIndent], -360);
}

}  // namespace
