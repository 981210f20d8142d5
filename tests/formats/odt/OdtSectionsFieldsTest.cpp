// Master pages, sections, headers and footers, fields, links, bookmarks and notes of
// OpenDocument files.
#include <gtest/gtest.h>

#include "OdtSupport.h"
#include "document/FieldSyntax.h"
#include "document/Section.h"
#include "document/StyleList.h"

using odttest::Package;
using odttest::TOdtParts;
using odttest::TOdtRun;

namespace {

// Gives two page layouts for the styles part: pm1 feeds the checks on the first section, pm2 sets
// only a page width. The columns state relative shares of 5000* each, so their expected widths
// depend on the page width and the side margins; changing either moves them too.
std::string PageLayout() {
  return "<style:page-layout style:name='pm1'><style:page-layout-properties fo:page-width='8.5in'"
         " fo:page-height='11in' fo:margin-top='0.7874in' fo:margin-bottom='1in' fo:margin-left='1.25in'"
         " fo:margin-right='1.25in' style:print-orientation='landscape' style:num-format='i'>"
         "<style:columns fo:column-count='2' fo:column-gap='0.5in'><style:column style:rel-width='5000*'"
         " fo:start-indent='0in' fo:end-indent='0.25in'/><style:column style:rel-width='5000*'"
         " fo:start-indent='0.25in' fo:end-indent='0in'/><style:column-sep style:style='solid'/></style:columns>"
         "</style:page-layout-properties><style:header-style><style:header-footer-properties"
         " fo:min-height='0.1in' fo:margin-bottom='0.1965in'/></style:header-style></style:page-layout>"
         "<style:page-layout style:name='pm2'><style:page-layout-properties fo:page-width='5in'/></style:page-layout>";
}

// A new section starts where a paragraph's style names another master page. The first paragraph
// names no style and gets Standard; ToSmall leads to Small, so the second paragraph opens a
// section and the one before it carries the break.
TEST(OdtSections, MasterPagesGiveTheSectionsTheirPages) {
  TOdtParts parts;
  parts.StylesAutomatic = PageLayout();
  parts.MasterStyles = "<style:master-page style:name='Standard' style:page-layout-name='pm1'>"
                       "<style:header><text:p>head</text:p></style:header>"
                       "<style:header-left><text:p>even head</text:p></style:header-left></style:master-page>"
                       "<style:master-page style:name='Small' style:page-layout-name='pm2'/>";
  parts.Styles = "<style:style style:name='Standard' style:family='paragraph'/>"
                 "<style:style style:name='ToSmall' style:family='paragraph' style:master-page-name='Small'/>";
  parts.Body = "<text:p>first</text:p><text:p text:style-name='ToSmall'>second</text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  TDoc& doc = run.Document;
  ASSERT_EQ(doc.SectionCount(), 2);
  const TSection& first = *doc.SectionAt(0);
  // Lengths are in twips, 1440 to the inch: 8.5in gives 12240 here, and 5in gives 7200 for the
  // second section.
  EXPECT_EQ(first.Page.Width, 12240);
  EXPECT_EQ(first.Page.HeaderDistance, 1138);
  EXPECT_EQ(first.Page.Top, 1138 + 288);
  // The flag follows print-orientation and not the sizes, since this page is 8.5in wide and 11in
  // high.
  EXPECT_EQ(first.Page.Landscape, 1);
  EXPECT_EQ(first.PageNumberFormat, pnLowerRoman);
  // The header-left element is what turns on different odd and even pages.
  EXPECT_EQ(first.Page.DiffOddEven, 1);
  ASSERT_NE(first.HeaderFooter[hfOddHeader], nullptr);
  ASSERT_NE(first.HeaderFooter[hfEvenHeader], nullptr);
  // Two columns of 5000* with a 0.5in gap in 8640 twips: 4320 each, less 180 on the inner side.
  EXPECT_EQ(first.Format.ColumnCount, 2);
  // The page width less two margins of 1800 leaves 8640 twips. Each share is half of that, 4320,
  // and the 0.25in indent on the inner side takes off 360, which leaves 3960.
  EXPECT_EQ(first.Format.Columns[0].Width, 3960);
  EXPECT_EQ(first.Format.Columns[1].Width, 3960);
  EXPECT_EQ(first.Format.LineBetween, 1);
  const TSection& second = *doc.SectionAt(1);
  EXPECT_EQ(second.Page.Width, 7200);
  // The headers of the first section do not carry on: empty containers stand in; no footer was
  // there to stop.
  ASSERT_NE(second.HeaderFooter[hfEvenHeader], nullptr);
  ASSERT_NE(second.HeaderFooter[hfOddHeader], nullptr);
  EXPECT_EQ(second.HeaderFooter[hfOddFooter], nullptr);
  // The kind of a break is read from the section that the break closes, so this describes the step
  // from the first page layout to the second.
  EXPECT_EQ(first.Format.BreakKind, sbNewPage);
  // A bar marks a plain paragraph end. The last two entries are the empty containers of the second
  // section, and "first" below has no bar because it ends in a section break.
  EXPECT_EQ(run.Texts(stHeadersFooters), (std::vector<std::string>{"head|", "even head|", "|", "|"}));
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"first", "second|"}));
  EXPECT_EQ(doc.ParAt(0)->GetSectionBreak(), &first);
}

// A text section opens a document section without starting a new page. The body ends together with
// it, so no empty third section may follow.
TEST(OdtSections, TextSectionsAreContinuousAndTheLastOneEndsTheDocument) {
  TOdtParts parts;
  parts.AutomaticStyles = "<style:style style:name='Sect1' style:family='section'><style:section-properties>"
                          "<style:columns fo:column-count='3'/></style:section-properties></style:style>";
  parts.Body = "<text:p>before</text:p><text:section text:style-name='Sect1'><text:p>in one</text:p>"
               "<text:p>in two</text:p></text:section>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  TDoc& doc = run.Document;
  // The paragraph before the section ends with the break that closes the first section.
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"before", "in one|", "in two|"}));
  ASSERT_EQ(doc.SectionCount(), 2);
  EXPECT_EQ(doc.SectionAt(0)->Format.BreakKind, sbContinuous);
  EXPECT_EQ(doc.SectionAt(1)->Format.ColumnCount, 3);
  EXPECT_EQ(doc.ParAt(0)->GetSectionBreak(), doc.SectionAt(0));
  EXPECT_EQ(doc.ParAt(2)->GetSectionBreak(), nullptr);  // a plain paragraph end
}

// A page break asked for by a table's style is made with a section break before the table, so one
// page break gives two sections. The text:section in the footer must add none, though its
// paragraph is still read.
TEST(OdtSections, TablePageBreakAndSectionsInHeaders) {
  TOdtParts parts;
  parts.AutomaticStyles = "<style:style style:name='Tb' style:family='table'><style:table-properties"
                          " fo:break-before='page'/></style:style>";
  parts.MasterStyles = "<style:master-page style:name='Standard'><style:footer><text:section>"
                       "<text:p>foot</text:p></text:section></style:footer></style:master-page>";
  parts.Body = "<text:p>a</text:p><table:table table:style-name='Tb'><table:table-row><table:table-cell>"
               "<text:p>cell</text:p></table:table-cell></table:table-row></table:table>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Document.SectionCount(), 2);
  // Both sections use Standard, so the footer text appears once for each of them.
  EXPECT_EQ(run.Texts(stHeadersFooters), (std::vector<std::string>{"foot|", "foot|"}));
}

// ---- fields

TEST(OdtFields, ElementsBecomeInstructions) {
  TOdtParts parts;
  // The elements stand in the order of the expected instructions. The page count and the first
  // chapter have no content, and these two supply the two spaces after "iv" in the shown text.
  parts.Body = "<text:p><text:page-number style:num-format='i'>iv</text:page-number>"
               "<text:page-count/><text:chapter/><text:chapter text:outline-level='3'>c</text:chapter>"
               "<text:file-name text:display='full'>f</text:file-name><text:file-name>g</text:file-name>"
               "<text:title>t</text:title><text:word-count style:num-format='A'>W</text:word-count></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  std::vector<std::string> instructions;
  for (const TField* field : run.Fields(rtField)) instructions.push_back(field->Text);
  // A number format becomes a switch, so 'i' gives roman and 'A' gives ALPHABETIC, and the full
  // display of a file name gives \\p. A chapter without an outline level counts as level 1. This
  // test sets no styles, so the chapters name the standard headings.
  EXPECT_EQ(instructions, (std::vector<std::string>{"PAGE \\* roman", "NUMPAGES", "STYLEREF \"Heading 1\"",
                                                    "STYLEREF \"Heading 3\"", "FILENAME \\p", "FILENAME", "TITLE",
                                                    "NUMWORDS \\* ALPHABETIC"}));
  // The shown results stay; an empty field shows a space.
  EXPECT_EQ(run.Texts()[0], "iv  cfgtW|");
}

TEST(OdtFields, LinksSplitTheirTarget) {
  TOdtParts parts;
  // The third link has a target but no content, the fourth has content but no target.
  parts.Body = "<text:p><text:a xlink:href='doc.odt#Intro'>x</text:a><text:a xlink:href='#Intro'>y</text:a>"
               "<text:a xlink:href='http://example.com/'/><text:a>plain</text:a></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const auto fields = run.Fields(rtField);
  // The link without a target makes no field and leaves only its text; the one without content
  // still makes a field and shows a space.
  ASSERT_EQ(fields.size(), 3u);
  AnsiString target, bookmark, tooltip;
  // Reading the instruction back checks its meaning and not its spelling. The href is split at
  // '#', the left part being the file and the right part the bookmark.
  ParseHyperlinkInstruction(fields[0]->Text, target, bookmark, tooltip);
  EXPECT_EQ(target, "doc.odt");
  EXPECT_EQ(bookmark, "Intro");
  ParseHyperlinkInstruction(fields[1]->Text, target, bookmark, tooltip);
  // An href that starts with '#' points into the same document, so the target stays empty.
  EXPECT_EQ(target, "");
  EXPECT_EQ(bookmark, "Intro");
  EXPECT_EQ(run.Texts()[0], "xy plain|");
}

TEST(OdtFields, BookmarksEndWhereTheyShould) {
  TOdtParts parts;
  parts.MasterStyles = "<style:master-page style:name='Standard'><style:header><text:p>"
                       "<text:bookmark text:name='inheader'/>h</text:p></style:header></style:master-page>";
  // Covers a range across two paragraphs, a point, an end without a start and a start without an
  // end.
  parts.Body = "<text:p>one<text:bookmark-start text:name='b'/></text:p><text:p><text:bookmark-end text:name='b'/>"
               "two<text:bookmark text:name='point'/><text:bookmark-end text:name='never-opened'/>"
               "<text:bookmark-start text:name='open'/></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const auto bookmarks = run.Fields(rtBookmark);
  // The end without a start adds nothing, while the start without an end is kept. The bookmark in
  // the header is not in the list either.
  ASSERT_EQ(bookmarks.size(), 3u);
  EXPECT_EQ(bookmarks[0]->Text, "b");
  EXPECT_EQ(bookmarks[0]->End.Par, 0);  // kept inside the first paragraph
  EXPECT_EQ(bookmarks[1]->Text, "point");
  EXPECT_EQ(bookmarks[2]->Text, "open");
}

TEST(OdtFields, NotesGoToTheirStories) {
  TOdtParts parts;
  parts.MasterStyles = "<style:master-page style:name='Standard'><style:header><text:p>h<text:note"
                       " text:note-class='footnote'><text:note-citation>9</text:note-citation><text:note-body>"
                       "<text:p>dropped</text:p></text:note-body></text:note></text:p></style:header>"
                       "</style:master-page>";
  // The four notes are an automatic footnote, an endnote with its own label, a footnote with an
  // empty body and a note without a class.
  parts.Body = "<text:p>a<text:note text:note-class='footnote'><text:note-citation>1</text:note-citation>"
               "<text:note-body><text:p>foot text</text:p></text:note-body></text:note>"
               "b<text:note text:note-class='endnote'><text:note-citation text:label='*'>*</text:note-citation>"
               "<text:note-body><text:p>end one</text:p><text:p>end two</text:p></text:note-body></text:note>"
               "c<text:note text:note-class='footnote'><text:note-citation>2</text:note-citation>"
               "<text:note-body/></text:note><text:note><text:note-body><text:p>no class</text:p>"
               "</text:note-body></text:note></text:p>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  // Code 17 stands for an automatic number, so the citation text "1" is not copied; the label '*'
  // is kept as text. The note without a class leaves neither a mark here nor text in a story.
  EXPECT_EQ(run.Texts(), (std::vector<std::string>{"a{17}b*c{17}|"}));
  // An empty note body still gets a paragraph with its label and a space, so that the second
  // reference has a text to point to.
  EXPECT_EQ(run.Texts(stFootnotes), (std::vector<std::string>{"{17}foot text|", "{17} |"}));
  // The label stands only before the first paragraph of a note.
  EXPECT_EQ(run.Texts(stEndnotes), (std::vector<std::string>{"*end one|", "end two|"}));
  // The note inside the header vanishes with its mark and its text, and the header keeps its own
  // "h".
  EXPECT_EQ(run.Texts(stHeadersFooters), (std::vector<std::string>{"h|"}));
  const auto references = run.Fields(rtNoteRef);
  ASSERT_EQ(references.size(), 3u);
  // The text:label attribute makes the difference: without it the note is numbered automatically,
  // with it the label is fixed.
  EXPECT_EQ(references[0]->Automatic, 1);
  EXPECT_EQ(references[1]->Automatic, 0);
  ASSERT_NE(references[1]->NoteText, nullptr);
  EXPECT_EQ(references[1]->NoteText->Endnote, 1);
}

TEST(OdtFields, TableOfContentsLinksGoToTheHeadings) {
  TOdtParts parts;
  // The entries point to headings by number and title, as in '#1.Intro|outline', which is no
  // bookmark name. The import therefore has to place bookmarks on the headings and aim the links
  // at them.
  parts.Body =
      "<text:table-of-content><text:table-of-content-source text:outline-level='2'/><text:index-body>"
      "<text:p><text:a xlink:href='#1.Intro|outline'>Intro</text:a></text:p>"
      "<text:p><text:a xlink:href='#2.Details|outline'>Details</text:a></text:p></text:index-body>"
      "</text:table-of-content>"
      "<text:p><text:bookmark text:name='h1'/>x</text:p>"
      "<text:h text:outline-level='1'>Intro</text:h><text:h text:outline-level='3'>too deep</text:h>"
      "<text:h text:outline-level='2'>Details</text:h>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  std::vector<std::string> bookmarks;
  for (const TField* field : run.Fields(rtBookmark)) bookmarks.push_back(field->Text + "@" + std::to_string(field->Start.Par));
  // Paragraphs 0 and 1 are the entries, 2 holds the document's own h1, 3 is Intro and 5 is
  // Details. As h1 is taken, the headings get h2 and h3. The level 3 heading in paragraph 4, which
  // no entry links to, gets no bookmark.
  EXPECT_EQ(bookmarks, (std::vector<std::string>{"h1@2", "h2@3", "h3@5"}));
  const auto fields = run.Fields(rtField);
  // The field of the whole table comes first, then the links inside it.
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0]->Text, "TOC \\h \\o \"1-9\"");
  AnsiString target, bookmark, tooltip;
  ParseHyperlinkInstruction(fields[1]->Text, target, bookmark, tooltip);
  EXPECT_EQ(bookmark, "h2");
  ParseHyperlinkInstruction(fields[2]->Text, target, bookmark, tooltip);
  EXPECT_EQ(bookmark, "h3");
}

TEST(OdtFields, ChapterFieldsNameTheMostUsedHeadingStyle) {
  TOdtParts parts;
  // Two paragraph styles claim outline level 1, so the level alone does not settle which one the
  // chapter field names.
  parts.Styles = "<style:style style:name='Heading 1' style:family='paragraph' style:default-outline-level='1'/>"
                 "<style:style style:name='Title1' style:display-name='Chapter Title' style:family='paragraph'"
                 " style:default-outline-level='1'/>";
  parts.Body = "<text:p><text:chapter text:outline-level='1'>c</text:chapter></text:p>"
               "<text:h text:style-name='Title1' text:outline-level='1'>a</text:h>"
               "<text:h text:style-name='Title1' text:outline-level='1'>b</text:h>"
               "<text:h text:outline-level='1'>c</text:h>";
  TOdtRun run(Package(parts));
  ASSERT_TRUE(run.Ok);
  const auto fields = run.Fields(rtField);
  ASSERT_EQ(fields.size(), 1u);
  // Title1 wins with two headings, as the third names no style. The instruction carries the
  // display name, not the internal one.
  EXPECT_EQ(fields[0]->Text, "STYLEREF \"Chapter Title\"");
}

}  // namespace
