/*
 * Feeds short RTF bodies to the reader and checks the tables, sections and document options that
 * come out in the document model. Each test builds its own run and then looks at two sides of the
 * result: the paragraph texts, where cell, row and section ends show as single marks, and the row
 * or section objects with their values. Rows are reached through the text, since a row end record
 * in a paragraph's stream carries the handle of its row. Sections are read from the document by
 * index.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RtfReaderSupport.h"
#include "document/Doc.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/TableRow.h"

using rtftest::TRtfRun;
using Pars = std::vector<std::string>;

namespace {

using rtftest::Rtf;

// The rows of the document in the order their row ends stand in the text.
std::vector<const TTableRow*> RowsInText(const TDoc& doc) {
  std::vector<const TTableRow*> rows;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    // A row has no index of its own here: the record's value is a handle, and TableRowFromHandle
    // turns it into the row. A document without row ends gives an empty vector, so callers check
    // the size or use at() before they read a row.
    TStreamWalker walker(doc.ParAt(i)->Stream);
    TStreamItem item;
    while (walker.Next(item))
      if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd)
        rows.push_back(TableRowFromHandle(static_cast<uint32_t>(item.Value)));
  }
  return rows;
}

// Characters of a paragraph with cell ends as "^" and row ends as "#".
std::string CellText(const TPar& par) {
  std::string out;
  // Text items give an offset and a length into the stream's own bytes, so text is copied from
  // there, while records add one mark each. Records not named below add nothing, so formatting
  // never shows in the expected strings.
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text)
      out.append(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, static_cast<size_t>(item.Length));
    else if (item.Code == rcCellEnd) out += "^";
    else if (item.Code == rcRowEnd) out += "#";
    else if (item.Code == rcSpecialChar && item.Value == ccParMark) out += "|";
    else if (item.Code == rcSectionBreak) out += "$";
  }
  return out;
}

std::vector<std::string> CellTexts(const TRtfRun& run) {
  std::vector<std::string> out;
  // The count is that of the main story alone, whose paragraphs stand first in the document, so
  // paragraphs of other stories stay out of the comparison.
  for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i) out.push_back(CellText(*run.Document.ParAt(i)));
  return out;
}

TEST(RtfTables, RowsCellsAndTheirFormats) {
  TRtfRun run(Rtf("{\\colortbl;\\red255\\green0\\blue0;}"
                  "\\trowd\\trqc\\trleft-108\\trrh-400\\trgaph108\\trpaddt20\\trhdr\\trkeep"
                  "\\trbrdrt\\brdrs\\brdrw15\\brdrcf1"
                  "\\clvmgf\\clvertalc\\clcbpat1\\clshdng2500\\clpadl50\\clbrdrb\\brdrdb\\brdrw30\\cellx2000"
                  "\\clvmrg\\clftsWidth1\\cellx4000"
                  "\\pard\\intbl a\\cell b\\cell\\row\\pard after\\par"));
  ASSERT_TRUE(run.Ok);
  // The row end stands in a paragraph of its own after the cells, and the closing \par leaves an
  // empty last paragraph.
  EXPECT_EQ(CellTexts(run), (Pars{"a^", "b^", "#", "after|", ""}));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(run.Document.ParAt(i)->Format[psInTable], 1) << i;
  EXPECT_NE(run.Document.ParAt(3)->Format[psInTable], 1);
  const std::vector<const TTableRow*> rows = RowsInText(run.Document);
  ASSERT_EQ(rows.size(), 1u);
  const TTableRow& row = *rows[0];
  EXPECT_EQ(row.Alignment, 1);
  EXPECT_EQ(row.LeftEdge, -108);
  // The sign has to survive: in RTF a negative \trrh is an exact height and a positive one a
  // minimum.
  EXPECT_EQ(row.RowHeight, -400);
  // Sides are numbered left, top, right, bottom. \trgaph108 sets both left and right, and
  // \trpaddt20 the top only. Borders use the same order, so \trbrdrt is 1 and \clbrdrb is 3.
  EXPECT_EQ(row.CellMargins[0], 108);
  EXPECT_EQ(row.CellMargins[1], 20);
  EXPECT_EQ(row.CellMargins[2], 108);
  EXPECT_EQ(row.HeaderRow, 1);
  EXPECT_EQ(row.CantSplit, 1);
  EXPECT_EQ(row.Borders[1].Style, 1);
  EXPECT_EQ(row.Borders[1].Width, 15);
  // Colours keep red in the lowest byte, so \red255\green0\blue0 reads as 0x0000FF. The left
  // border, which no word mentions, keeps the automatic colour.
  EXPECT_EQ(row.Borders[1].Color, 0x0000FF);
  EXPECT_EQ(row.Borders[0].Color, static_cast<int32_t>(kAutoColor));
  ASSERT_EQ(row.CellCount, 2);
  EXPECT_EQ(row.Cells[0].RightBoundary, 2000);
  // The cell that starts a vertical merge is itself marked as merged. A continuing cell, as the
  // second one here, has Merged without MergeStart.
  EXPECT_EQ(row.Cells[0].MergeStart, 1);
  EXPECT_EQ(row.Cells[0].Merged, 1);
  EXPECT_EQ(row.Cells[0].VerticalAlignment, 1);
  EXPECT_EQ(row.Cells[0].Background, 0x0000FF);
  EXPECT_EQ(row.Cells[0].Shading, 2500);
  EXPECT_EQ(row.Cells[0].Margins[0], 50);
  EXPECT_EQ(row.Cells[0].Borders[3].Style, 3);
  EXPECT_EQ(row.Cells[0].Borders[3].Width, 30);
  EXPECT_EQ(row.Cells[1].RightBoundary, 4000);
  EXPECT_EQ(row.Cells[1].MergeStart, 0);
  EXPECT_EQ(row.Cells[1].Merged, 1);
  // Each cell definition starts afresh.
  EXPECT_EQ(row.Cells[1].Borders[3].Style, 0);
}

TEST(RtfTables, RowEndFillsUpCellsAndDefinitions) {
  // Two cells ended, one defined: a second cell 720 twips wide is added.
  TRtfRun more(Rtf("\\trowd\\cellx2000\\intbl a\\cell b\\cell\\row"));
  ASSERT_EQ(RowsInText(more.Document).size(), 1u);
  // The vector is a temporary, but its element points to a row that belongs to the run's document,
  // so the reference outlives the vector.
  const TTableRow& row = *RowsInText(more.Document)[0];
  ASSERT_EQ(row.CellCount, 2);
  // The new boundary counts on from the last defined one: 2000 + 720 = 2720.
  EXPECT_EQ(row.Cells[1].RightBoundary, 2720);
  // The first added cell of a row without definitions starts at the row's left edge.
  TRtfRun none(Rtf("\\trowd\\trleft100\\intbl a\\cell\\row"));
  ASSERT_EQ(RowsInText(none.Document).size(), 1u);
  EXPECT_EQ(RowsInText(none.Document)[0]->Cells[0].RightBoundary, 820);
  // Three defined, one ended: two empty cells are added to the text.
  TRtfRun fewer(Rtf("\\trowd\\cellx1000\\cellx2000\\cellx3000\\intbl a\\cell\\row x"));
  // The empty cells go in before the row end, so that the text has as many cell ends as the row
  // has definitions.
  EXPECT_EQ(CellTexts(fewer), (Pars{"a^", "^", "^", "#", "x"}));
  // Text between the last cell and the row end becomes a cell of its own.
  TRtfRun stray(Rtf("\\trowd\\cellx1000\\intbl a\\cell b\\row"));
  EXPECT_EQ(CellTexts(stray), (Pars{"a^", "b^", "#", ""}));
  // One \cellx was given, so the cell made from "b" also brought a second definition.
  EXPECT_EQ(RowsInText(stray.Document)[0]->CellCount, 2);
}

TEST(RtfTables, AtMostSixtyThreeCells) {
  std::string body = "\\trowd";
  // Both the definitions and the cell ends go one past the limit, so each has to be cut to 63 for
  // the row and its text to agree.
  for (int i = 1; i <= 64; ++i) body += "\\cellx" + std::to_string(i * 100);
  body += "\\intbl";
  for (int i = 1; i <= 64; ++i) body += " c\\cell";
  body += "\\row";
  TRtfRun run(Rtf(body));
  ASSERT_TRUE(run.Ok);
  const std::vector<const TTableRow*> rows = RowsInText(run.Document);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]->CellCount, 63);
  // The 64th cell ends a paragraph instead.
  EXPECT_EQ(CellText(*run.Document.ParAt(62)), "c^");
  // Paragraphs 0 to 62 are the 63 cells, so the surplus one is 63 and the row end 64.
  EXPECT_EQ(CellText(*run.Document.ParAt(63)), "c|");
  EXPECT_EQ(CellText(*run.Document.ParAt(64)), "#");
  for (int32_t i = 0; i < run.Document.StoryCount(stMain); ++i) {
    const TPar& par = *run.Document.ParAt(i);
    // Turning a cell end into a paragraph end must still leave every stream well formed.
    EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), 0).Ok()) << i;
  }
}

TEST(RtfTables, ValuesAreClamped) {
  TRtfRun run(Rtf("\\trowd\\trleft-99999\\trrh99999\\trgaph-5\\clpadt99999\\clbrdrl\\brdrs\\brdrw9999\\cellx99999"
                  "\\clshdng20000\\cellx-5\\intbl a\\cell b\\cell\\row"));
  // at() throws if no row was read, where an index would read past the end of an empty vector.
  const TTableRow& row = *RowsInText(run.Document).at(0);
  EXPECT_EQ(row.LeftEdge, -31680);
  EXPECT_EQ(row.RowHeight, 31680);
  EXPECT_EQ(row.CellMargins[0], 0);
  EXPECT_EQ(row.Cells[0].RightBoundary, 31680);
  EXPECT_EQ(row.Cells[0].Margins[1], 31680);
  EXPECT_EQ(row.Cells[0].Borders[0].Width, 640);
  // Each boundary is limited by itself to 0 to 31680: 99999 becomes 31680 and -5 becomes 0.
  EXPECT_EQ(row.Cells[1].RightBoundary, 0);
  // Shading counts hundredths of a percent, so 20000 would be 200 percent. Unlike the lengths it
  // is dropped and not cut to the nearest limit.
  EXPECT_EQ(row.Cells[1].Shading, kUndefined);
}

TEST(RtfTables, BorderWordsWithoutAPositionChangeNothing) {
  TRtfRun run(Rtf("\\trowd\\brdrs\\brdrw40\\cellx1000\\clbrdrt\\brdrdb\\brdrs\\cellx2000\\intbl a\\cell b\\cell\\row"));
  const TTableRow& row = *RowsInText(run.Document).at(0);
  // \brdrs and \brdrw40 come before any word that names a side, so they have no border to go to
  // and must not reach the cell defined next.
  EXPECT_EQ(row.Cells[0].Borders[1].Style, 0);
  EXPECT_EQ(row.Cells[0].Borders[1].Width, 0);
  // The style target is used once: the second style word finds none.
  EXPECT_EQ(row.Cells[1].Borders[1].Style, 3);
}

TEST(RtfTables, ShapeTextFlattensTables) {
  TRtfRun run(Rtf("a{\\shp{\\*\\shpinst{\\shptxt\\trowd\\cellx1000\\intbl x\\cell\\row}}}b"));
  ASSERT_TRUE(run.Ok);
  EXPECT_TRUE(RowsInText(run.Document).empty());
  // The shape's text joins the paragraph around it, "a" before "x", and the cell and row ends
  // together leave one paragraph end.
  EXPECT_EQ(CellTexts(run), (Pars{"ax|", "b"}));
  EXPECT_NE(run.Document.ParAt(1)->Format[psInTable], 1);
}

TEST(RtfSections, BreaksPageParametersAndBreakKinds) {
  TRtfRun run(Rtf("\\paperw11906\\paperh16838\\margl1000\\margr1100\\margt1200\\margb1300\\margmirror\\facingp"
                  "\\sectd\\cols2\\colsx500\\titlepg\\pgnucrm\\pgnstarts5 one\\sect"
                  "\\sectd\\sbkodd\\lndscpsxn\\pgwsxn16838\\pghsxn11906\\pgnlcltr\\pgncont two\\sect"
                  "\\sectd\\sbknone three"));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(CellTexts(run), (Pars{"one$", "two$", "three"}));
  TDoc& doc = run.Document;
  ASSERT_EQ(doc.SectionCount(), 3);
  const TSection& first = *doc.SectionAt(0);
  EXPECT_EQ(first.Page.Width, 11906);
  EXPECT_EQ(first.Page.Height, 16838);
  EXPECT_EQ(first.Page.Left, 1000);
  EXPECT_EQ(first.Page.Bottom, 1300);
  EXPECT_EQ(first.Page.MirrorMargins, 1);
  EXPECT_EQ(first.Page.DiffOddEven, 1);
  EXPECT_EQ(first.Page.DiffFirstPage, 1);
  EXPECT_EQ(first.Format.ColumnCount, 2);
  EXPECT_EQ(first.Format.Spacing, 500);
  EXPECT_EQ(first.PageNumberFormat, pnUpperRoman);
  EXPECT_EQ(first.PageNumberRestart, 5);
  // A section's break kind is that of the break that ends it, so \sbkodd, written in the second
  // section, lands on the first, and the third section's \sbknone on the second.
  EXPECT_EQ(first.Format.BreakKind, sbOddPage);
  const TSection& second = *doc.SectionAt(1);
  // "\sectd" in a later section starts from the defaults and the first section's page.
  EXPECT_EQ(second.Format.ColumnCount, 1);
  EXPECT_EQ(second.Page.Landscape, 1);
  EXPECT_EQ(second.Page.Width, 16838);
  EXPECT_EQ(second.Page.Left, 1000);
  EXPECT_EQ(second.PageNumberFormat, pnLowerLetters);
  // -1 means that page numbers run on from the section before, so the first section's restart at 5
  // is not inherited.
  EXPECT_EQ(second.PageNumberRestart, -1);
  EXPECT_EQ(second.Format.BreakKind, sbContinuous);
  const TSection& third = *doc.SectionAt(2);
  // \sectd goes back to the first section's page, not to that of the section just before, so the
  // landscape size of 16838 ends with the second section.
  EXPECT_EQ(third.Page.Width, 11906);
  EXPECT_EQ(third.Page.Landscape, 0);
  // The section break records carry the section they end.
  TStreamWalker walker(doc.ParAt(0)->Stream);
  TStreamItem item;
  uint32_t handle = 0;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcSectionBreak) handle = static_cast<uint32_t>(item.Value);
  // Compares addresses: the handle must lead to the very section object the document lists, not to
  // an equal copy.
  EXPECT_EQ(SectionFromHandle(handle), doc.SectionAt(0));
}

// Only a section that says "\sectfullsaved" carries its whole setup; "\sectd" does not take the
// mark away, and a section after a break starts without it.
TEST(RtfSections, FullSetupMarkIsReadPerSection) {
  TRtfRun run(Rtf("\\sectfullsaved one\\sect\\sectd two\\sect\\sectd\\sectfullsaved\\sectd three"));
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.SectionCount(), 3);
  EXPECT_EQ(run.Document.SectionAt(0)->Page.FullSetup, 1);
  EXPECT_EQ(run.Document.SectionAt(1)->Page.FullSetup, 0);
  EXPECT_EQ(run.Document.SectionAt(2)->Page.FullSetup, 1);
  // A page size alone does not count as a full setup.
  TRtfRun fragment(Rtf("\\paperw9000 a"));
  EXPECT_EQ(fragment.Document.SectionAt(0)->Page.FullSetup, 0);
}

TEST(RtfSections, BreakKindInTheFirstSectionAndSectionEndsInTables) {
  TRtfRun first(Rtf("\\sbkodd a"));
  EXPECT_EQ(first.Document.SectionCount(), 1);
  // No break stands before the first section, so \sbkodd has nothing to act on and the kind stays
  // at new page.
  EXPECT_EQ(first.Document.SectionAt(0)->Format.BreakKind, sbNewPage);
  // "\sect" inside a table ends a paragraph only.
  TRtfRun table(Rtf("\\trowd\\cellx1000\\intbl a\\sect b\\cell\\row"));
  EXPECT_EQ(table.Document.SectionCount(), 1);
  EXPECT_EQ(CellTexts(table), (Pars{"a|", "b^", "#", ""}));
}

TEST(RtfSections, ColumnsNotesAndDocumentOptions) {
  TRtfRun run(Rtf("\\deftab0\\hyphauto\\hyphcaps0\\hyphconsec3\\hyphhotz200\\viewscale150\\viewzk2\\widowctrl"
                  "\\ftnbj\\ftnnrlc\\ftnstart0\\ftnrstpg\\aenddoc\\aftnnchi\\aftnstart99999"
                  "\\cols3\\colno2\\colw3000\\colsr400\\linebetcol\\endnhere text"));
  TDoc& doc = run.Document;
  // A tab width of zero is not taken, and 720 twips stand in its place.
  EXPECT_EQ(doc.DefaultTabWidth, 720);
  EXPECT_EQ(doc.AutoHyphenation, 1);
  EXPECT_EQ(doc.HyphenateCaps, 0);
  EXPECT_EQ(doc.ConsecutiveHyphens, 3);
  EXPECT_EQ(doc.HyphenationZone, 200);
  EXPECT_EQ(doc.SavedView.Scale, 150);
  EXPECT_EQ(doc.SavedView.Fit, zmPageWidth);
  const TSection& section = *doc.SectionAt(0);
  EXPECT_EQ(section.Footnotes.Position, 1);
  EXPECT_EQ(section.Footnotes.NumberFormat, 2);
  // First note numbers are held to 1 to 16383: \ftnstart0 is raised to 1 and \aftnstart99999 cut
  // to 16383.
  EXPECT_EQ(section.Footnotes.FirstNumber, 1);
  EXPECT_EQ(section.Footnotes.Restart, 2);
  EXPECT_EQ(section.Endnotes.Position, 3);
  EXPECT_EQ(section.Endnotes.NumberFormat, 9);
  EXPECT_EQ(section.Endnotes.FirstNumber, 16383);
  EXPECT_EQ(section.Format.ColumnCount, 3);
  EXPECT_EQ(section.Format.EqualWidths, 0);
  // \colno counts from one and the array from zero, so \colno2 fills entry 1.
  EXPECT_EQ(section.Format.Columns[1].Width, 3000);
  EXPECT_EQ(section.Format.Columns[1].SpaceAfter, 400);
  EXPECT_EQ(section.Format.LineBetween, 1);
  // Endnotes are suppressed in a section unless \endnhere says otherwise, as the plain document
  // below shows.
  EXPECT_EQ(section.Page.SuppressEndnotes, 0);
  TRtfRun plain(Rtf("x"));
  EXPECT_EQ(plain.Document.SectionAt(0)->Page.SuppressEndnotes, 1);
}

}  // namespace
