/*
 * Checks how a document's selection is built, queried, inverted, repainted and scrolled into view.
 * The tests fill a small document through the fixture, select with SetSelection or by writing
 * Doc->Edit.Selection, and then read back the ranges and caret from Doc->Edit and the anchor from
 * EditingStateOf. Positions are zero-based paragraph and character pairs; a paragraph's mark
 * counts as a character, and a range's end lies just past its last character. Expected paragraph
 * numbers follow from the order in which paragraphs and rows are added.
 */
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "document/DocHost.h"
#include "editing/CaretMoves.h"
#include "editing/EditDispatcher.h"
#include "editing/UndoHistory.h"
#include "editing/EditingState.h"
#include "editing/Selection.h"
#include "document/ContentStream.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "editing/FieldMarks.h"

namespace {

using editingtest::EditingTest;

class SelectionTest : public EditingTest {
protected:
  // Five paragraphs of twelve characters (eleven letters and the mark).
  void FiveParagraphs() { MakeDoc({"paragraph 0", "paragraph 1", "paragraph 2", "paragraph 3", "paragraph 4"}); }

  // A missing range ends this helper but not the calling test, since ASSERT_NE returns from the
  // function it stands in. It keeps the null pointer from being read below.
  void ExpectRange(int32_t index, int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
    const TDocRange* range = Doc->Edit.Selection.GetRange(index);
    ASSERT_NE(range, nullptr) << index;
    EXPECT_EQ(range->Start.Par, sp) << index;
    EXPECT_EQ(range->Start.Char, sc) << index;
    EXPECT_EQ(range->End.Par, ep) << index;
    EXPECT_EQ(range->End.Char, ec) << index;
  }
};

TEST_F(SelectionTest, SetSelectionOrdersAndTidiesTheRange) {
  FiveParagraphs();
  // The arguments are the start as paragraph and character, the flags, and then the end with its
  // character before its paragraph. This call runs from (3, 5) back to (1, 2): the range is stored
  // in document order, while the anchor keeps the position passed first.
  SetSelection(*Doc, 3, 5, 0, 2, 1);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
  ExpectRange(0, 1, 2, 3, 5);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Par, 3);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Char, 5);

  struct Case {
    int32_t sp, sc, ep, ec;
    int32_t wsp, wsc, wep, wec;
    const char* what;
  };
  // Position 12 is the one after a paragraph's mark. The end (4, 0) takes nothing from paragraph 4
  // and becomes (3, 12); the start (1, 12) takes nothing from paragraph 1 and becomes (2, 0).
  const Case cases[] = {
      {1, 2, 4, 0, 1, 2, 3, 12, "an end at a paragraph's start: the end of the paragraph before"},
      {1, 12, 3, 4, 2, 0, 3, 4, "a start at a paragraph's end: the next paragraph's start"},
      {1, 2, 1, 99, 1, 2, 1, 12, "characters are clamped to the paragraph"},
      {4, 3, 0, 1, 0, 1, 4, 3, "a backwards range is exchanged"},
  };
  for (const Case& c : cases) {
    SetSelection(*Doc, c.sp, c.sc, 0, c.ec, c.ep);
    SCOPED_TRACE(c.what);
    ExpectRange(0, c.wsp, c.wsc, c.wep, c.wec);
  }
  // An empty range is only a caret: no selection, one zeroed range.
  SetSelection(*Doc, 2, 3, 0, 3, 2);
  // GetRange(0) still gives a range here, so a range that is not null does not mean that something
  // is selected; HasSelection tells.
  EXPECT_FALSE(HasSelection(*Doc));
  ExpectRange(0, 0, 0, 0, 0);
}

TEST_F(SelectionTest, TheAnchorStaysWhileTheSelectionIsExtended) {
  FiveParagraphs();
  // The second call moves just the end, from (1, 6) to (2, 2), so the anchor stays at (1, 4). The
  // third has another start and takes the anchor to (3, 1).
  SetSelection(*Doc, 1, 4, 0, 6, 1);
  SetSelection(*Doc, 1, 4, 0, 2, 2);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Char, 4);
  SetSelection(*Doc, 3, 1, 0, 2, 3);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Par, 3);
  EXPECT_EQ(EditingStateOf(*Doc).Anchor.Char, 1);
}

TEST_F(SelectionTest, ARangeFromOneCellIntoAnotherTakesTheBlockOfCells) {
  MakeDoc({"intro"});
  AddRow({1000, 2000, 3000});  // paragraphs 1 to 3, row end 4
  AddRow({1000, 2000, 3000});  // paragraphs 5 to 7, row end 8
  AddPar("after");
  // The corners are column one of the first row and column two of the second. The block is those
  // two columns in both rows, paragraphs 1, 2, 5 and 6, one range per cell; paragraph 3 lies
  // between them in the document but stays out. The ranges run from 0 to 3, whole cells with their
  // end marks, although character 1 was passed.
  SetSelection(*Doc, 1, 1, 0, 1, 6);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 4);
  ExpectRange(0, 1, 0, 1, 3);
  ExpectRange(1, 2, 0, 2, 3);
  ExpectRange(2, 5, 0, 5, 3);
  ExpectRange(3, 6, 0, 6, 3);
  EXPECT_TRUE(IsCellSelection(*Doc, Doc->Edit.Selection));
  EXPECT_TRUE(SelectionWithinOneTable(*Doc));

  // From the right column to the left one of the next row: the same block.
  SetSelection(*Doc, 2, 1, 0, 1, 5);
  // Paragraph 2 is column two and paragraph 5 column one, so the columns have to be ordered
  // separately from the rows.
  EXPECT_EQ(Doc->Edit.Selection.Count(), 4);
  // Within one cell it stays a plain range.
  SetSelection(*Doc, 2, 0, 0, 1, 2);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
  ExpectRange(0, 2, 0, 2, 1);
  EXPECT_FALSE(IsCellSelection(*Doc, Doc->Edit.Selection));
  // From the text before the table into a cell: whole rows.
  SetSelection(*Doc, 0, 2, 0, 1, 2);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
  ExpectRange(0, 0, 2, 4, 1);
}

TEST_F(SelectionTest, InvertingTwoRangesGivesUpToThreeGaps) {
  FiveParagraphs();
  const TDocRange bound{Pos(0, 0), Pos(4, 12)};
  TCompoundFragment fragment;
  fragment.SetRange(1, 2, 1, 5);
  fragment.Insert(1, TDocRange{Pos(3, 0), Pos(3, 4)});
  TCompoundFragment gaps;
  // The gaps are what the bound holds and the fragment does not: before (1, 2), between the two
  // ranges, and after (3, 4), so two ranges give 2 + 1 = 3.
  InvertFragment(*Doc, fragment, bound, gaps);
  ASSERT_EQ(gaps.Count(), 3);
  EXPECT_TRUE(SamePosition(gaps.GetRange(0)->End, Pos(1, 2)));
  // An end at a paragraph's start goes back to the end of the paragraph before.
  EXPECT_TRUE(SamePosition(gaps.GetRange(1)->Start, Pos(1, 5)));
  EXPECT_TRUE(SamePosition(gaps.GetRange(1)->End, Pos(2, 12)));
  EXPECT_TRUE(SamePosition(gaps.GetRange(2)->Start, Pos(3, 4)));
  EXPECT_TRUE(SamePosition(gaps.GetRange(2)->End, Pos(4, 12)));
  // A range at the bound's start leaves no gap before it.
  fragment.GetRange(0)->Start = Pos(0, 0);
  InvertFragment(*Doc, fragment, bound, gaps);
  // The same object held three gaps before this call, so a count of 2 also shows that
  // InvertFragment replaces its contents instead of adding to them.
  EXPECT_EQ(gaps.Count(), 2);
  // Covering the whole bound leaves one empty gap.
  fragment.SetRange(0, 0, 4, 12);
  InvertFragment(*Doc, fragment, bound, gaps);
  ASSERT_EQ(gaps.Count(), 1);
  // With nothing left over there is still one range, so callers have to test it with IsEmptyRange
  // and not expect a count of zero.
  EXPECT_TRUE(IsEmptyRange(*gaps.GetRange(0)));
}

TEST_F(SelectionTest, SelectionStoryAndHeadings) {
  MakeDoc({"main", "heading", "more"});
  AddPar("a note", 0, stFootnotes);
  Doc->ParAt(1)->Format.Set(psOutlineLevel, 1);
  TCompoundFragment& selection = Doc->Edit.Selection;
  selection.SetRange(0, 0, 0, 3);
  EXPECT_EQ(GetSelectionStory(*Doc), stMain);
  selection.Insert(1, TDocRange{Pos(3, 0), Pos(3, 2)});
  // 255 is the answer when the ranges lie in different stories, here paragraph 0 in the main text
  // and paragraph 3 in the footnotes. Neither range touches paragraph 1, the heading.
  EXPECT_EQ(GetSelectionStory(*Doc), 255);
  EXPECT_FALSE(SelectionHasHeading(*Doc));
  selection.SetRange(0, 0, 2, 2);
  EXPECT_TRUE(SelectionHasHeading(*Doc));
  selection.Clear();
  Doc->Edit.Caret = Pos(3, 1);
  EXPECT_EQ(GetSelectionStory(*Doc), stFootnotes);
}

TEST_F(SelectionTest, WordBoundariesAndSpecialCharacters) {
  MakeDoc({"one two three", "next"});
  struct Case {
    int32_t sp, sc, ep, ec;
    bool words, special;
  };
  // The words of paragraph 0 take 0-3, 4-7 and 8-13, and its mark is character 13. So 5-7 starts
  // inside a word, 8-14 takes in the mark yet still ends on a boundary, and (0, 8) to (1, 2)
  // crosses the mark and stops inside "next".
  const Case cases[] = {
      {0, 4, 0, 7, true, false},  {0, 5, 0, 7, false, false}, {0, 0, 0, 3, true, false},
      {0, 4, 0, 6, false, false}, {0, 8, 1, 2, false, true},  {0, 8, 0, 14, true, true},
  };
  for (const Case& c : cases) {
    const TDocRange range{Pos(c.sp, c.sc), Pos(c.ep, c.ec)};
    EXPECT_EQ(RangeOnWordBoundaries(*Doc, range), c.words) << c.sc << "-" << c.ec;
    EXPECT_EQ(RangeHasSpecialChars(*Doc, range), c.special) << c.sc << "-" << c.ec;
  }
}

TEST_F(SelectionTest, RepaintingGoesToTheWindow) {
  MakeDoc({"one two", "three"}, false);
  TFixedDocView* window = &Shown->Window;
  AddRow({1440});
  const int32_t repaints = window->Repaints;
  // A range that holds a cell's end mark repaints the whole window.
  RepaintFragment(*Doc, TDocRange{Pos(2, 0), Pos(2, 3)});
  EXPECT_EQ(window->Repaints, repaints + 1);
  // A caret repaints nothing.
  RepaintFragment(*Doc, TDocRange{Pos(0, 1), Pos(0, 1)});
  EXPECT_EQ(window->Repaints, repaints + 1);
  // A caret move that drops the selection repaints where it was, unless its caller repaints the
  // window afterwards.
  TViewFollow quiet;
  quiet.Repaint = false;
  for (const bool repaint : {false, true}) {
    SetSelection(*Doc, 2, 0, 0, 3, 2);
    ASSERT_TRUE(HasSelection(*Doc));
    const int32_t before = window->Repaints;
    // A default TViewFollow repaints, so a caller has to clear Repaint to hold it back; the
    // selection is dropped either way.
    SetCaretPos(*Doc, Pos(0, 1), cmDeselect, repaint ? TViewFollow{} : quiet);
    EXPECT_FALSE(HasSelection(*Doc));
    EXPECT_EQ(window->Repaints > before, repaint) << repaint;
  }
}

TEST_F(SelectionTest, DeselectAndSelectAll) {
  FiveParagraphs();
  SelectAll(*Doc);
  ExpectRange(0, 0, 0, 4, 12);
  Doc->Edit.Caret = Pos(2, 3);
  Deselect(*Doc, 0);
  EXPECT_FALSE(HasSelection(*Doc));
  SetSelection(*Doc, 1, 0, 0, 5, 1);
  EXPECT_TRUE(HasSingleSelection(*Doc));
  EXPECT_TRUE(IsInSelection(*Doc, Pos(1, 4)));
  EXPECT_FALSE(IsInSelection(*Doc, Pos(1, 5)));
  // Ctrl+drag adds a range to the kept base.
  KeepSelectionBase(*Doc);
  SetSelection(*Doc, 3, 0, ssAddToBase, 2, 3);
  EXPECT_EQ(Doc->Edit.Selection.Count(), 2);
  EXPECT_FALSE(HasSingleSelection(*Doc));
  // The start is that of the first range, (1, 0), not that of the range added last, (3, 0).
  CollapseToSelectionStart(*Doc);
  EXPECT_TRUE(SamePosition(Doc->Edit.Caret, Pos(1, 0)));
}


TEST_F(SelectionTest, SelectStoryInvertsTheSelectionWithinTheCaretsStory) {
  MakeDoc({"main one", "main two", "main three"});
  AddPar("note one", 0, stFootnotes);   // 3
  AddPar("note two", 0, stFootnotes);   // 4
  SetSelection(*Doc, 0, 2, 0, 5, 0);
  Doc->Edit.Caret = Pos(0, 5);
  // The caret decides the story, here the main text from (0, 0) to (2, 11), so the notes in
  // paragraphs 3 and 4 are not reached. Taking out (0, 2) to (0, 5) leaves a range on either side.
  SelectStory(*Doc);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 2);
  ExpectRange(0, 0, 0, 0, 2);
  ExpectRange(1, 0, 5, 2, 11);

  // In the notes the story is the notes only.
  SetSelection(*Doc, 3, 0, 0, 4, 3);
  Doc->Edit.Caret = Pos(3, 4);
  SelectStory(*Doc);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
  ExpectRange(0, 3, 4, 4, 9);

  // Nothing selected: the whole story.
  Doc->Edit.Selection.Clear();
  Doc->Edit.Caret = Pos(1, 3);
  SelectStory(*Doc);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 1);
  ExpectRange(0, 0, 0, 2, 11);
}

TEST_F(SelectionTest, PicturesAndObjectsOfTheSelection) {
  MakeDoc({"", "no objects"});
  TPar* par = Doc->ParAt(0);
  // This removes the paragraph mark too, so the records can be laid out by hand and a new mark has
  // to be appended last.
  par->DeleteStream(0, par->Stream.Size());
  TDocPicture* picture = Doc->NewPicture();
  par->AppendText("ab");
  // The bold record is in the stream but takes no character position: "ab" is 0 and 1, and the
  // picture after it is still 2.
  par->AppendRecord(csBold, 1);
  par->AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));  // 2
  par->AppendText("c");
  par->AppendRecord(rcPicture, 0x7654321);                               // 4: a stale handle
  par->AppendRecord(rcSpecialChar, ccParMark);
  AddPar("x");                                                              // 2
  TPar* third = Doc->ParAt(2);
  third->InsertRecord(0, rcPicture, static_cast<int32_t>(Doc->NewPicture()->Handle));

  EXPECT_EQ(GetObjectAt(*Doc, Pos(0, 2)), picture);
  EXPECT_EQ(GetObjectAt(*Doc, Pos(0, 1)), nullptr) << "a letter";
  EXPECT_EQ(GetObjectAt(*Doc, Pos(0, 4)), nullptr) << "a picture character without its picture";
  EXPECT_EQ(GetObjectAt(*Doc, Pos(0, 99)), nullptr);
  EXPECT_EQ(GetObjectAt(*Doc, Pos(9, 0)), nullptr);

  std::vector<TSelectedObject> objects;
  Doc->Edit.Selection.Clear();
  Doc->Edit.Caret = Pos(0, 2);
  EXPECT_FALSE(GetSelectedObjects(*Doc, &objects)) << "a caret selects nothing";
  SetSelection(*Doc, 0, 0, 0, 2, 0);
  EXPECT_FALSE(GetSelectedObjects(*Doc, &objects)) << "text only";
  SetSelection(*Doc, 1, 3, 0, 8, 1);
  EXPECT_FALSE(GetSelectedObjects(*Doc, &objects));
  SetSelection(*Doc, 0, 1, 0, 1, 2);
  EXPECT_TRUE(GetSelectedObjects(*Doc, nullptr));
  ASSERT_TRUE(GetSelectedObjects(*Doc, &objects));
  // The range from (0, 1) to (2, 1) covers three picture characters, but the one with the stale
  // handle at (0, 4) has no object and is left out. The others come in document order.
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].Object, picture);
  EXPECT_EQ(objects[0].Par, 0);
  EXPECT_EQ(objects[1].Object, GetObjectAt(*Doc, Pos(2, 0)));
  EXPECT_EQ(objects[1].Par, 2);
}

TEST_F(SelectionTest, RangesThatCutATable) {
  MakeDoc({"before"});
  AddRow({1000, 2000}, {"ab", "cd"});  // cells 1, 2, row end 3
  AddRow({1000, 2000}, {"ef", "gh"});  // cells 4, 5, row end 6
  AddPar("after");                     // 7
  const int32_t rowEnd = Doc->ParAt(3)->CharCount();
  struct Case {
    int32_t sp, sc, ep, ec;
    bool cuts;
    const char* what;
  };
  // A range cuts a table when it takes a cell's end mark or leaves a cell without taking whole
  // rows. Cell 1 is "ab" and its mark, so 0-2 is mere text while 0-3 cuts. A range from (4, 0) to
  // (7, 2) starts on a row boundary and does not cut, but one from (1, 1) leaves part of the first
  // row behind.
  const Case cases[] = {
      {0, 0, 0, 3, false, "outside tables"},
      {1, 0, 1, 2, false, "within one cell, its end mark left out"},
      {1, 1, 1, 2, false, "inside one cell"},
      {1, 0, 1, 3, true, "a whole cell with its end mark"},
      {2, 0, 2, 3, true, "the second cell with its end mark"},
      {1, 0, 3, rowEnd, false, "a whole row"},
      {1, 0, 6, rowEnd, false, "two whole rows"},
      {0, 2, 3, rowEnd, false, "from the text before to a row's end"},
      {0, 2, 1, 1, true, "from the text before into a cell"},
      {1, 1, 7, 2, true, "from inside a row to the text after"},
      {4, 0, 7, 2, false, "from a row's start to the text after"},
      {2, 1, 4, 1, true, "from one row into the next"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RangeCutsTable(*Doc, TDocRange{Pos(c.sp, c.sc), Pos(c.ep, c.ec)}), c.cuts) << c.what;
}

TEST_F(SelectionTest, RangesOverlappingFieldsOverSeveralParagraphs) {
  MakeDoc({"p0 text", "p1 text", "p2 text", "p3 text", "p4 text"});
  TField* long_ = Doc->NewField(rtBookmark);
  long_->Text = "long";
  InsertFieldMarks(*Doc, long_, Pos(1, 3), Pos(3, 2));
  TField* short_ = Doc->NewField(rtBookmark);
  short_->Text = "short";
  InsertFieldMarks(*Doc, short_, Pos(4, 0), Pos(4, 2));
  struct Case {
    int32_t sp, sc, ep, ec;
    bool overlaps;
    const char* what;
  };
  // A field counts when it begins and ends in different paragraphs and the range reaches one of
  // its ends. The long field runs from paragraph 1 to 3, so a range within paragraph 2 meets
  // neither end. The short one lies in paragraph 4 alone and does not count even when covered. A
  // caret at (1, 5) counts although the field starts before it, at (1, 3).
  const Case cases[] = {
      {0, 0, 1, 5, true, "the range reaches into the field's start"},
      {3, 0, 4, 1, true, "the field ends in the range's first paragraph"},
      {2, 1, 2, 4, false, "wholly inside the field, away from both of its ends"},
      {0, 0, 1, 2, false, "ending before the field starts"},
      {4, 0, 4, 3, false, "a field within one paragraph"},
      {1, 5, 1, 5, true, "a caret in the field's first paragraph"},
      {0, 0, 4, 5, true, "around the whole field"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RangeOverlapsField(*Doc, TDocRange{Pos(c.sp, c.sc), Pos(c.ep, c.ec)}), c.overlaps) << c.what;
}

TEST_F(SelectionTest, EveryRangeOnWordBoundaries) {
  MakeDoc({"one two three", "next"});
  TCompoundFragment fragment;
  fragment.SetRange(0, 0, 0, 3);
  fragment.Insert(1, TDocRange{Pos(0, 8), Pos(0, 13)});
  EXPECT_TRUE(AllRangesOnWordBoundaries(*Doc, fragment));
  fragment.Insert(2, TDocRange{Pos(1, 1), Pos(1, 3)});
  EXPECT_FALSE(AllRangesOnWordBoundaries(*Doc, fragment)) << "the last range cuts a word";
}

TEST_F(SelectionTest, RangesOutOfViewAreScrolledIntoView) {
  edittest::EnsureServices();  // laid out in pages, as in the program
  std::vector<std::string> texts;
  for (int k = 0; k < 300; ++k) texts.push_back("line " + std::to_string(k));
  MakeDoc(texts, false);
  TDocView& view = Shown->View;
  Doc->PaginateRest();
  SetSelection(*Doc, 0, 0, 0, 4, 0);
  KeepSelectionBase(*Doc);
  SetSelection(*Doc, 200, 0, ssAddToBase, 4, 200);
  ASSERT_EQ(Doc->Edit.Selection.Count(), 2);
  const TDocRange far{Pos(200, 0), Pos(200, 4)};
  const int32_t scrolled = view.ScrollY;
  // SetSelection has not brought the added range into view by itself; if it had, the scroll below
  // would prove nothing.
  ASSERT_FALSE(view.IsRangeVisible(far));

  ScrollSelectionIntoView(*Doc);
  EXPECT_GT(view.ScrollY, scrolled);
  EXPECT_TRUE(view.IsRangeVisible(far));
  EXPECT_EQ(Doc->Edit.Caret.Par, 200) << "the caret goes to the hidden range";
  EXPECT_EQ(Doc->Edit.Selection.Count(), 2) << "the selection stays";

  // Everything in view: nothing moves.
  const int32_t now = view.ScrollY;
  SetSelection(*Doc, 199, 0, 0, 2, 200);
  ScrollSelectionIntoView(*Doc);
  EXPECT_EQ(view.ScrollY, now);
}

TEST_F(SelectionTest, AnEditLeavingItsSelectionPartlyInViewKeepsTheViewStill) {
  edittest::EnsureServices();
  std::vector<std::string> texts;
  for (int k = 0; k < 300; ++k) texts.push_back("line " + std::to_string(k));
  MakeDoc(texts, false);
  TDocView& view = Shown->View;
  TFixedDocView& window = Shown->Window;
  window.Focused = true;  // the caret is placed on the window
  Doc->PaginateRest();
  // The edit types at the top and leaves a selection from there down to paragraph 200, the caret
  // at its far end, out of view.
  struct Case {
    const char* name;
    int32_t selectionStart;  // paragraph
    bool scrolls;
  };
  const Case cases[] = {
      {"the selection begins in view: the view stays still", 2, false},
      {"the selection lies wholly below: the view goes to it", 150, true},
  };
  for (const Case& c : cases) {
    view.ScrollTo(0, 0);
    ASSERT_EQ(view.ScrollY, 0) << c.name;
    SetSelection(*Doc, 2, 0, 0, 0, 2);
    const TDocRange far{Pos(200, 0), Pos(200, 4)};
    ASSERT_FALSE(view.IsRangeVisible(far)) << c.name;
    const int32_t start = c.selectionStart;
    // While this object lives, executing TTypeTextArgs runs the lambda, which holds a copy of this
    // case's start paragraph. The edit does not write Doc->Edit.Selection itself: it leaves the
    // wanted selection and caret in the post actions, and applying those is what may move the
    // view.
    const edittest::TScopedEditAction typing(
        static_cast<TTypeTextArgs*>(nullptr),
        std::function<void(TDoc&, TTypeTextArgs&)>([start](TDoc& doc, TTypeTextArgs&) {
          edittest::InsertAtCaret(doc, "x");
          TPostActions& post = GetPostActions(doc);
          post.Selection.SetRange(start, 0, 200, 4);
          post.Caret = TDocPos{200, 4, 0, 0};
        }));
    const size_t scrolls = window.Scrolls.size();
    const int32_t settings = window.ScrollBarSettings;
    TTypeTextArgs args;
    args.Text = u"x";
    ExecuteCommand(*Doc, args);
    // A view brought to the selection brings the caret to its start.
    EXPECT_EQ(Doc->Edit.Caret.Par, c.scrolls ? start : 200) << c.name;
    ASSERT_NE(Doc->Edit.Selection.FirstRange(), nullptr) << c.name;
    EXPECT_EQ(Doc->Edit.Selection.FirstRange()->Start.Par, start) << c.name;
    if (c.scrolls) {
      EXPECT_GT(view.ScrollY, 0) << c.name;
      EXPECT_TRUE(view.IsRangeVisible(TDocRange{Pos(start, 0), Pos(start, 4)})) << c.name;
    } else {
      // Neither the after-edit scroll nor the caret's placement at the end moves the view.
      EXPECT_EQ(view.ScrollY, 0) << c.name;
      // ScrollY alone would miss a view that moved away and came back, so the window's own record
      // of scrolls and scroll bar settings is compared as well.
      EXPECT_EQ(window.Scrolls.size(), scrolls) << c.name;
      EXPECT_EQ(window.ScrollBarSettings, settings) << c.name;
    }
  }
}

}  // namespace
