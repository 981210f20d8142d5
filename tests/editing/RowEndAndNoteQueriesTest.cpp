// The selection questions the commands ask about table row-end marks and the ends of notes.
#include <gtest/gtest.h>

#include "EditingTestSupport.h"
#include "editing/Selection.h"
#include "support/TestSupport.h"

using namespace edittest;

namespace {

// Loads a short RTF body into a document the fixture owns, sets selection and caret by hand, and
// asks the queries about them.
class RowEndAndNoteQueriesTest : public ::testing::Test {
protected:
  // Wraps the body in the RTF header and font table, writes it to the temporary folder and loads
  // it from there. The reference returned is valid until the next Load replaces the document.
  TDoc& Load(const std::string& body) {
    const std::filesystem::path file = home / "doc.rtf";
    testsupport::WriteFileBytes(file, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}" + body + "}");
    doc = LoadRtf(file);
    EXPECT_NE(doc, nullptr);
    return *doc;
  }
  // The caret goes to the end of the selection, which matters because AtRowEndMark is also asked
  // without a selection.
  static void Select(TDoc& d, int32_t par, int32_t from, int32_t toPar, int32_t to) {
    d.Edit.Selection.SetRange(par, from, toPar, to);
    d.Edit.Caret = TDocPos{toPar, to, 0, 0};
  }
  testsupport::TempDir home;
  std::unique_ptr<TDoc> doc;
};

TEST_F(RowEndAndNoteQueriesTest, RowEndMarksAloneAreTold) {
  TDoc& d = Load("\\pard Before\\par\\trowd\\cellx2000\\cellx4000\\pard\\intbl One\\cell Two\\cell\\row\\pard After\\par");
  int32_t rowEnd = -1;
  for (int32_t p = 0; p < d.ParCount(); ++p)
    if (d.IsRowEndPar(p)) rowEnd = p;
  // Greater than zero rules out both "not found" (-1) and paragraph 0, which holds "Before".
  ASSERT_GT(rowEnd, 0);
  const int32_t marks = d.ParAt(rowEnd)->CharCount();
  Select(d, rowEnd, 0, rowEnd, marks);
  EXPECT_TRUE(SelectionOnRowEndsOnly(d));
  EXPECT_TRUE(AtRowEndMark(d));
  // Starts one paragraph earlier, in the last cell of the row, so cell text joins the row end.
  Select(d, rowEnd - 1, 0, rowEnd, marks);
  EXPECT_FALSE(SelectionOnRowEndsOnly(d)) << "a cell's text is more than the row end";
  d.Edit.Selection.Clear();
  d.Edit.Caret = TDocPos{rowEnd, 0, 0, 0};
  EXPECT_FALSE(SelectionOnRowEndsOnly(d)) << "a caret is no selection";
  EXPECT_TRUE(AtRowEndMark(d)) << "but stands on the mark";
  d.Edit.Caret = TDocPos{0, 1, 0, 0};
  EXPECT_FALSE(AtRowEndMark(d));
}

TEST_F(RowEndAndNoteQueriesTest, WithoutTablesNothingIsARowEnd) {
  TDoc& d = Load("\\pard One\\par\\pard Two\\par");
  Select(d, 0, 0, 1, 2);
  EXPECT_FALSE(SelectionOnRowEndsOnly(d));
  EXPECT_FALSE(AtRowEndMark(d));
}

TEST_F(RowEndAndNoteQueriesTest, TheLastCharacterOfANoteIsItsEnd) {
  TDoc& d = Load("\\pard Text{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} Note text}\\par");
  const int32_t note = d.StoryEnd(stFootnotes);
  // A story without paragraphs would end before it starts; this makes sure the note was loaded.
  ASSERT_GE(note, d.StoryStart(stFootnotes));
  const int32_t last = d.ParAt(note)->CharCount() - 1;
  EXPECT_TRUE(IsAtNoteTextEnd(d, TDocPos{note, last, 0, 0}));
  EXPECT_FALSE(IsAtNoteTextEnd(d, TDocPos{note, last - 1, 0, 0}));
  // Range ends are exclusive: last + 1 takes in the final character of the note, while last stops
  // just before it.
  EXPECT_TRUE(RangeHasNoteEnd(d, TDocRange{{note, 2, 0, 0}, {note, last + 1, 0, 0}}));
  EXPECT_FALSE(RangeHasNoteEnd(d, TDocRange{{note, 2, 0, 0}, {note, last, 0, 0}}));
  EXPECT_FALSE(RangeHasNoteEnd(d, TDocRange{{0, 0, 0, 0}, {0, 3, 0, 0}})) << "main text holds no note end";
  Select(d, note, 1, note, last + 1);
  EXPECT_TRUE(SelectionHasNoteEnd(d));
  EXPECT_TRUE(InNoteStory(d));
  Select(d, 0, 0, 0, 2);
  EXPECT_FALSE(InNoteStory(d));
}

TEST_F(RowEndAndNoteQueriesTest, TouchingRangesCountAsOneOnceNormalised) {
  TDoc& d = Load("\\pard One two three\\par");
  d.Edit.Selection.SetRange(0, 0, 0, 3);
  // 0 to 3 and 3 to 7 meet at 3 and merge; 9 to 12 is separated by a gap of two characters. Three
  // ranges thus count as two.
  d.Edit.Selection.Insert(1, TDocRange{{0, 3, 0, 0}, {0, 7, 0, 0}});
  d.Edit.Selection.Insert(2, TDocRange{{0, 9, 0, 0}, {0, 12, 0, 0}});
  EXPECT_EQ(NormalizedSelectionCount(d), 2);
  EXPECT_EQ(d.Edit.Selection.Count(), 3) << "the selection itself stays";
}

}  // namespace
