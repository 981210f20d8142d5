// Bookmarks: proposed names, insertion over the selection, removal by name, going to previous
// and next bookmarks, and the jump history that survives deleted fields.
#include <gtest/gtest.h>

#include <functional>

#include "EditingTestSupport.h"
#include "document/Field.h"
#include "editing/Bookmarks.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "editing/JumpHistory.h"
#include "editing/TextEditActions.h"

using namespace edittest;

namespace {

// Exercises bookmarks on small documents built from strings: naming, inserting, deleting, and
// moving the caret between them. Changes go through ExecuteCommand and are checked by position, by
// name or by comparing the serialized model after Undo, while navigation is called directly and
// judged by the caret it leaves. The document remembers the last visited bookmark and the origins
// of jumps, so the order of calls within a test matters. Names are matched without regard to case
// throughout.
class BookmarksTest : public ::testing::Test {
protected:
  void SetUp() override {
    EnsureServices();
    RegisterTextEditActions();
  }
  static void Caret(TDoc& doc, int32_t par, int32_t ch) {
    doc.Edit.Caret = TDocPos{par, ch, 0, 0};
    doc.Edit.Selection.SetRange(par, ch, par, ch);
  }
  // Selects from..to in one paragraph and inserts over it, which leaves the caret wherever the
  // command puts it; tests that depend on the caret set it again afterwards. With from equal to to
  // the bookmark is empty.
  static void Bookmark(TDoc& doc, const std::string& name, int32_t par, int32_t from, int32_t to) {
    doc.Edit.Caret = TDocPos{par, to, 0, 0};
    doc.Edit.Selection.SetRange(par, from, par, to);
    TInsertBookmarkArgs insert;
    insert.Name = name;
    ExecuteCommand(doc, insert);
  }
};

TEST_F(BookmarksTest, ProposedNamesAreMadeFromTheText) {
  auto doc = MakeDoc({"2024 results, \"final\".", "Summary", "", "A sentence here. Another one follows"});
  struct Case {
    TDocRange Range;
    const char* Name;
  };
  // In the first case the comma, space and opening quote each become an underscore, giving three
  // before "final", while the closing quote and full stop are dropped. The underscore in front is
  // there because the text starts with a digit.
  const Case cases[] = {
      {{{0, 0, 0, 0}, {0, 22, 0, 0}}, "_2024_results___final"},  // leading digit, quotes, trailing delimiters
      {{{1, 0, 0, 0}, {1, 7, 0, 0}}, "Summary"},
      {{{2, 0, 0, 0}, {2, 0, 0, 0}}, "Bookmark_1"},  // nothing to name it after
  };
  for (const Case& c : cases) {
    Caret(*doc, c.Range.Start.Par, c.Range.Start.Char);
    EXPECT_EQ(UniqueBookmarkName(*doc, c.Range), c.Name);
  }
  // An empty range: the sentence from the caret on, cut to 40 characters.
  Caret(*doc, 3, 17);
  // The caret stands on the A of "Another" at 17. The sentence has 19 characters, so the limit of
  // 40 does not cut it here.
  EXPECT_EQ(UniqueBookmarkName(*doc, TDocRange{{3, 17, 0, 0}, {3, 17, 0, 0}}), "Another_one_follows");
  // Names in use get a number.
  Bookmark(*doc, "Summary", 1, 0, 7);
  EXPECT_EQ(UniqueBookmarkName(*doc, TDocRange{{1, 0, 0, 0}, {1, 7, 0, 0}}), "Summary_1");
  EXPECT_TRUE(IsBookmarkNameUsed(*doc, "SUMMARY"));
  Bookmark(*doc, "Bookmark_1", 2, 0, 0);
  // The fallback name counts up its own number, giving Bookmark_2 and not Bookmark_1_1.
  EXPECT_EQ(UniqueBookmarkName(*doc, TDocRange{{2, 0, 0, 0}, {2, 0, 0, 0}}), "Bookmark_2");
}

TEST_F(BookmarksTest, ThreeSelectedRangesGiveThreeNumberedBookmarksInOneStep) {
  auto doc = MakeDoc({"alpha beta gamma"});
  const std::string before = SerializeModel(*doc);
  doc->Edit.Selection.SetRange(0, 0, 0, 5);
  doc->Edit.Selection.Insert(1, TDocRange{{0, 6, 0, 0}, {0, 10, 0, 0}});
  doc->Edit.Selection.Insert(2, TDocRange{{0, 11, 0, 0}, {0, 16, 0, 0}});
  doc->Edit.Caret = TDocPos{0, 16, 0, 0};
  TInsertBookmarkArgs insert;
  insert.Name = "part";
  ExecuteCommand(*doc, insert);
  std::vector<std::string> names;
  for (TField* bookmark : BookmarksInDocumentOrder(*doc)) names.push_back(bookmark->Text);
  // The first range keeps the bare name and the next ones are numbered from 2, unlike
  // UniqueBookmarkName, which adds _1 to a name in use.
  EXPECT_EQ(names, (std::vector<std::string>{"part", "part_2", "part_3"}));
  TField* second = FindBookmarkByName(*doc, "Part_2");
  ASSERT_TRUE(second);
  const TDocRange range = GetFieldRange(*doc, *second);
  EXPECT_TRUE(SamePosition(range.Start, TDocPos{0, 6, 0, 0}));
  EXPECT_TRUE(SamePosition(range.End, TDocPos{0, 10, 0, 0}));
  Undo(*doc);
  const std::string after = SerializeModel(*doc);
  EXPECT_EQ(after, before) << FirstDifference(before, after);
}

TEST_F(BookmarksTest, DeletingByNameKeepsTheTextAndUnknownNamesDoNothing) {
  auto doc = MakeDoc({"keep this text"});
  Bookmark(*doc, "mark", 0, 5, 9);
  const std::string before = SerializeModel(*doc);
  // An unknown name must not record an empty undo step, so the index of the last done step has to
  // stay where it is.
  const int32_t steps = doc->Edit.LastDoneIndex;
  TDeleteBookmarkArgs remove;
  remove.Name = "nothing";
  ExecuteCommand(*doc, remove);
  EXPECT_EQ(doc->Edit.LastDoneIndex, steps);
  EXPECT_FALSE(GoToBookmark(*doc, "nothing", true));
  remove.Name = "MARK";
  ExecuteCommand(*doc, remove);
  EXPECT_EQ(FindBookmarkByName(*doc, "mark"), nullptr);
  EXPECT_EQ(ParText(*doc, 0), "keep this text<2>");
  Undo(*doc);
  EXPECT_EQ(SerializeModel(*doc), before);
}

TEST_F(BookmarksTest, PreviousAndNextWrapRound) {
  auto doc = MakeDoc({"p0", "p1", "p2 A", "p3", "p4", "p5", "p6", "p7", "p8 B"});
  Bookmark(*doc, "A", 2, 3, 4);
  Bookmark(*doc, "B", 8, 3, 4);
  Caret(*doc, 1, 1);
  // No bookmark lies before (1,1), so the search wraps to the last one, B, and puts the caret at
  // its start.
  ASSERT_TRUE(PrevBookmark(*doc));
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{8, 3, 0, 0}));
  EXPECT_EQ(LastVisitedBookmark(*doc), FindBookmarkByName(*doc, "B"));
  Caret(*doc, 1, 1);
  ASSERT_TRUE(NextBookmark(*doc));
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{2, 3, 0, 0}));
  // The caret already stands at the start of A; the search must move on to B and not find A again.
  ASSERT_TRUE(NextBookmark(*doc));
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{8, 3, 0, 0}));
  ASSERT_TRUE(PrevBookmark(*doc));
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{2, 3, 0, 0}));
  // Going to a bookmark by name selects it when asked.
  ASSERT_TRUE(GoToBookmark(*doc, "b", true));
  TDocRange selected;
  doc->Edit.Selection.GetBounds(selected);
  EXPECT_TRUE(SamePosition(selected.Start, TDocPos{8, 3, 0, 0}));
  EXPECT_TRUE(SamePosition(selected.End, TDocPos{8, 4, 0, 0}));

  auto empty = MakeDoc({"none"});
  EXPECT_FALSE(PrevBookmark(*empty));
  EXPECT_FALSE(NextBookmark(*empty));
}

TEST_F(BookmarksTest, TheJumpHistoryStepsOverDeletedFields) {
  auto doc = MakeDoc({"first link", "second link", "target"});
  Bookmark(*doc, "target", 2, 0, 6);
  Bookmark(*doc, "from1", 0, 0, 5);
  Bookmark(*doc, "from2", 1, 0, 6);
  TField* from1 = FindBookmarkByName(*doc, "from1");
  TField* from2 = FindBookmarkByName(*doc, "from2");
  // The last argument is the field the jump came from, which the history keeps as the place to go
  // back to.
  ASSERT_TRUE(GoToBookmark(*doc, "target", false, from1));
  ASSERT_TRUE(GoToBookmark(*doc, "target", false, from2));
  EXPECT_EQ(LastVisitedBookmark(*doc), FindBookmarkByName(*doc, "target"));
  // The second origin goes; Back steps over it to the first.
  TDeleteBookmarkArgs remove;
  remove.Name = "from2";
  ExecuteCommand(*doc, remove);
  ASSERT_TRUE(JumpBack(*doc));
  EXPECT_TRUE(SamePosition(doc->Edit.Caret, TDocPos{0, 0, 0, 0}));
  // from1 was the only origin left and has been used up, so there is nothing further back.
  EXPECT_FALSE(JumpBack(*doc));
  // A deleted last visited bookmark is none.
  remove.Name = "target";
  ExecuteCommand(*doc, remove);
  EXPECT_EQ(LastVisitedBookmark(*doc), nullptr);
}

}  // namespace
