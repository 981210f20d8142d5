// The Go To window's model on a four-page document of two sections with an empty paragraph, two
// footnotes and two bookmarks: counting, the number box's "+n", "-n", n and empty, the range
// message, and the buttons' states.
#include "dialogs/GoToModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Options.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/Section.h"
#include "editing/CaretMoves.h"
#include "editing/EditingTestSupport.h"
#include "editing/NoteCommands.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"

namespace {

class GoToModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Options() is global and the bookmark test changes its sort order, so a copy is kept here and
    // put back in TearDown.
    Saved = Options();
    Doc = edittest::LoadRtf(testsupport::DataDir() / "dialogs" / "goto.rtf");
    ASSERT_NE(Doc, nullptr);
    // Pagination has to be finished before the page count and the caret's page can be relied on.
    Doc->PaginateRest();
    ASSERT_EQ(Doc->PageCount(), 4);
  }
  void TearDown() override {
    Doc.reset();
    Options() = Saved;
  }
  // Gives the caret's page counted from zero. The position is located on a copy, so asking does
  // not alter the document's own caret.
  int32_t CaretPage() {
    TDocPos caret = Doc->Edit.Caret;
    Doc->LocatePosition(caret, false);
    return caret.Page;
  }
  void CaretTo(int32_t par) { SetCaretPos(*Doc, TDocPos{par, 0, 0, 0}, cmDeselect); }
  // Follows what a user does: the text goes into the box, Refresh brings the model up to date with
  // the document, and Go acts on it. The text stays in the box afterwards, so a test that wants
  // Next or Previous has to empty it.
  TGoToResult Type(const std::string& text) {
    Model.SetNumberText(text);
    Model.Refresh(Doc.get());
    return Model.Go(*Doc);
  }

  TOptions Saved;
  std::unique_ptr<TDoc> Doc;
  TGoToModel Model;
};

TEST_F(GoToModelTest, TheDraftViewsListNoPages) {
  std::vector<int32_t> kinds = TGoToModel::ListedKinds(Doc.get());
  ASSERT_EQ(kinds.size(), 7u);
  EXPECT_EQ(kinds.front(), gkPage);
  // The draft view takes only the page kind off the list, so seven kinds become six and sections
  // come first.
  Doc->StoreViewMode(vmDraft1);
  kinds = TGoToModel::ListedKinds(Doc.get());
  ASSERT_EQ(kinds.size(), 6u);
  EXPECT_EQ(kinds.front(), gkSection);
  EXPECT_STREQ(kGoToTargets[kinds.front()].Line, "Section");
  // Page chosen before, then the view changed: the list's first kind takes its place.
  Model.SelectKind(gkPage);
  Model.Refresh(Doc.get());
  EXPECT_EQ(Model.Kind(), gkSection);
  EXPECT_STREQ(Model.NumCaption(), "&Enter section number:");
}

TEST_F(GoToModelTest, PagesByNumberAndByStep) {
  Model.SelectKind(gkPage);
  ASSERT_EQ(Type("2"), TGoToResult::Moved);
  // Typed numbers count from one, while CaretPage and Current count from zero: "2" gives index 1.
  // Maximum is a count, here 4.
  ASSERT_EQ(CaretPage(), 1);
  EXPECT_EQ(Model.Current(), 1);
  EXPECT_EQ(Model.Maximum(), 4);
  // "+3" on page 2 of 4 reaches page 4, and the box keeps "+3".
  ASSERT_EQ(Type("+3"), TGoToResult::Moved);
  // From index 1 the step would lead to 4, past the last index 3, so it stops there. Steps are
  // limited to the document's range, while plain numbers outside it are refused.
  EXPECT_EQ(CaretPage(), 3);
  EXPECT_EQ(Model.NumberText(), "+3");
  EXPECT_STREQ(Model.GoCaption(), "&Go");
  // "-5" on page 2 stops at page 1.
  ASSERT_EQ(Type("2"), TGoToResult::Moved);
  ASSERT_EQ(Type("-5"), TGoToResult::Moved);
  // 1 - 5 = -4 is limited to index 0.
  EXPECT_EQ(CaretPage(), 0);
  EXPECT_EQ(Doc->Edit.Caret.Par, 0);
  // A number out of range moves nothing and says the range; so does no number.
  ASSERT_EQ(Type("3"), TGoToResult::Moved);
  const TDocPos before = Doc->Edit.Caret;
  struct TCase {
    const char* Typed;
    const char* Message;
  };
  // "5" and "0" are numbers just outside the range, so the message names the range. "x2" is no
  // number and "+" has no count after it, so both are called invalid.
  for (const TCase& c : {TCase{"5", "The number must be between 1 and 4."}, TCase{"0", "The number must be between 1 and 4."},
                         TCase{"x2", "The specified number is invalid."}, TCase{"+", "The specified number is invalid."}}) {
    EXPECT_EQ(Type(c.Typed), TGoToResult::Refused) << c.Typed;
    EXPECT_EQ(Model.Message(), c.Message) << c.Typed;
    EXPECT_EQ(ComparePositions(Doc->Edit.Caret, before), 0) << c.Typed;
  }
}

TEST_F(GoToModelTest, NextAndPreviousFollowTheEmptyBox) {
  Model.SelectKind(gkPage);
  CaretTo(0);
  Model.Refresh(Doc.get());
  EXPECT_STREQ(Model.GoCaption(), "&Next");
  EXPECT_TRUE(Model.GoEnabled());
  EXPECT_FALSE(Model.PreviousEnabled()) << "on the first page";
  // Go with an empty box means Next. It also brings the model's state up to date, since Previous
  // is enabled below without another Refresh.
  ASSERT_EQ(Model.Go(*Doc), TGoToResult::Moved);
  EXPECT_EQ(CaretPage(), 1);
  EXPECT_TRUE(Model.PreviousEnabled());
  // On the last page Next is disabled.
  ASSERT_EQ(Type("4"), TGoToResult::Moved);
  // The "4" typed above is still in the box, and the caption would stay at Go if it were not
  // emptied.
  Model.SetNumberText("");
  Model.Refresh(Doc.get());
  EXPECT_STREQ(Model.GoCaption(), "&Next");
  EXPECT_FALSE(Model.GoEnabled());
  ASSERT_EQ(Model.Previous(*Doc), TGoToResult::Moved);
  EXPECT_EQ(CaretPage(), 2);
  // A typed number disables Previous.
  Model.SetNumberText("1");
  Model.Refresh(Doc.get());
  EXPECT_FALSE(Model.PreviousEnabled());
}

TEST_F(GoToModelTest, ParagraphsWithoutTextAreNotCounted) {
  // A character count of 1 is the paragraph mark alone.
  ASSERT_EQ(Doc->ParAt(1)->CharCount(), 1) << "the fixture's empty paragraph";
  Model.SelectKind(gkParagraph);
  ASSERT_EQ(Type("2"), TGoToResult::Moved);
  EXPECT_EQ(Doc->Edit.Caret.Par, 2) << "the second paragraph holding text";
  // Current counts only paragraphs holding text, so document paragraph 2 has index 1 here:
  // paragraph 1 is skipped.
  EXPECT_EQ(Model.Current(), 1);
  Model.SetNumberText("");
  ASSERT_EQ(Model.Previous(*Doc), TGoToResult::Moved);
  EXPECT_EQ(Doc->Edit.Caret.Par, 0) << "the empty paragraph is passed backwards too";
  // A number past the counted paragraphs is refused.
  Model.Refresh(Doc.get());
  EXPECT_EQ(Type(std::to_string(Model.Maximum() + 1)), TGoToResult::Refused);
}

TEST_F(GoToModelTest, SectionsAndLines) {
  Model.SelectKind(gkSection);
  Model.Refresh(Doc.get());
  EXPECT_EQ(Model.Maximum(), 2);
  ASSERT_EQ(Type("2"), TGoToResult::Moved);
  // Section "2" is index 1 in the document, and its first paragraph is where the caret lands.
  EXPECT_EQ(Doc->Edit.Caret.Par, Doc->SectionAt(1)->FirstPar);
  EXPECT_EQ(CaretPage(), 3);
  Model.SetNumberText("");
  ASSERT_EQ(Model.Previous(*Doc), TGoToResult::Moved);
  EXPECT_EQ(Doc->Edit.Caret.Par, 0);

  // The box is still empty from the step above, so the Go below moves to the next line.
  Model.SelectKind(gkLine);
  Model.Refresh(Doc.get());
  EXPECT_EQ(Model.Current(), 0);
  EXPECT_GE(Model.Maximum(), 6) << "the lines of the text and of both notes";
  ASSERT_EQ(Model.Go(*Doc), TGoToResult::Moved);
  EXPECT_EQ(Model.Current(), 1);
  EXPECT_EQ(Doc->Edit.Caret.Par, 1) << "the empty paragraph has a line of its own";
}

TEST_F(GoToModelTest, BeforeTheFirstFootnoteNextGoesToIt) {
  const std::vector<TField*> notes = GetNotes(*Doc, stFootnotes);
  ASSERT_EQ(notes.size(), 2u);
  CaretTo(0);
  Model.SelectKind(gkFootnote);
  Model.Refresh(Doc.get());
  // -1 stands for a caret before the first note: Next then leads to index 0, and there is nothing
  // for Previous.
  EXPECT_EQ(Model.Current(), -1);
  EXPECT_STREQ(Model.GoCaption(), "&Next");
  EXPECT_TRUE(Model.GoEnabled());
  EXPECT_FALSE(Model.PreviousEnabled());
  ASSERT_EQ(Model.Go(*Doc), TGoToResult::Moved);
  // The caret goes to the note's reference mark, not into the text of the note.
  EXPECT_EQ(ComparePositions(Doc->Edit.Caret, notes[0]->Reference->Start), 0);
  EXPECT_EQ(Model.Current(), 0);
  ASSERT_EQ(Model.Go(*Doc), TGoToResult::Moved);
  EXPECT_EQ(ComparePositions(Doc->Edit.Caret, notes[1]->Reference->Start), 0);
  EXPECT_FALSE(Model.GoEnabled()) << "no note after the last";
  // No endnotes: nothing to go to, whatever the box says.
  Model.SelectKind(gkEndnote);
  // A typed number would otherwise turn the caption to Go. With no items to count, the caption
  // stays at Next and the button is disabled.
  Model.SetNumberText("1");
  Model.Refresh(Doc.get());
  EXPECT_STREQ(Model.GoCaption(), "&Next");
  EXPECT_FALSE(Model.GoEnabled());
}

TEST_F(GoToModelTest, BookmarksAreListedInTheChosenOrderAndSelectedWhenGoneTo) {
  Model.SelectKind(gkBookmark);
  // Value 1 lists Zebra before Apple and value 0 sorts by name, so the two orders can be told
  // apart.
  Options().Internal.BkmkSort = 1;
  Model.Refresh(Doc.get());
  ASSERT_EQ(Model.BookmarkNames(), (std::vector<AnsiString>{"Zebra", "Apple"}));
  EXPECT_FALSE(Model.PreviousEnabled());
  EXPECT_STREQ(Model.GoCaption(), "&Go");
  Options().Internal.BkmkSort = 0;
  Model.Refresh(Doc.get());
  ASSERT_EQ(Model.BookmarkNames(), (std::vector<AnsiString>{"Apple", "Zebra"}));
  EXPECT_EQ(Model.BookmarkIndex(), 0) << "a new list starts at its first name";
  // The second name is chosen so that the check below can tell a kept choice from one reset to 0.
  Model.SetBookmarkIndex(1);
  ASSERT_EQ(Model.Go(*Doc), TGoToResult::Moved);
  const TField* zebra = Doc->FindBookmark("Zebra");
  ASSERT_NE(zebra, nullptr);
  EXPECT_EQ(ComparePositions(Doc->Edit.Caret, zebra->Start), 0);
  // A bookmark's whole range is selected, with the caret at its start.
  EXPECT_TRUE(Doc->Edit.HasSelection());
  EXPECT_EQ(Model.BookmarkIndex(), 1) << "an unchanged list keeps its choice";
}

TEST_F(GoToModelTest, WithoutADocumentNothingCanBeGoneTo) {
  // Refresh accepts a null document. Go and Previous take a reference, so the disabled buttons are
  // what keeps them from being called.
  Model.Refresh(nullptr);
  EXPECT_FALSE(Model.GoEnabled());
  EXPECT_FALSE(Model.PreviousEnabled());
}

}  // namespace
