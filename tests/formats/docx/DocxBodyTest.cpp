// Runs, text, fields, bookmarks, sections, headers, footers, notes and text boxes of DOCX
// packages, read through LoadDocument.
#include <gtest/gtest.h>

#include "DocxTestSupport.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/Services.h"

using docxtest::TDocxRun;
using docxtest::TPackage;
using docxtest::TTabEnvironment;

namespace {

// Keeps leading and trailing blanks through xml:space. The text goes into the XML as it is, so
// markup characters in it would have to be escaped by the caller.
std::string R(const std::string& text) { return "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r>"; }
// The properties have to stand before the runs, and an empty pPr writes no element at all. Passing
// a w:sectPr as pPr makes the paragraph the last one of its section.
std::string P(const std::string& runs, const std::string& pPr = {}) {
  return "<w:p>" + (pPr.empty() ? "" : "<w:pPr>" + pPr + "</w:pPr>") + runs + "</w:p>";
}
// Puts one field character into a run of its own. A complex field is built by joining "begin", the
// instruction, "separate", the result and "end" in that order; tests leave parts out to get broken
// fields.
std::string Fld(const char* type) { return std::string("<w:r><w:fldChar w:fldCharType=\"") + type + "\"/></w:r>"; }
std::string Instr(const std::string& text) {
  return "<w:r><w:instrText xml:space=\"preserve\">" + text + "</w:instrText></w:r>";
}

// The range objects of a type, in the order they were made.
std::vector<const TField*> FieldsOfType(const TDoc& doc, uint8_t type) {
  // The pointers belong to the document, so the result must not be used after the TDocxRun that
  // holds it is gone.
  std::vector<const TField*> out;
  for (int32_t i = 0; i < doc.FieldCount(); ++i)
    if (doc.FieldAt(i)->Type == type) out.push_back(doc.FieldAt(i));
  return out;
}

// Tests also ask FFonts for the numbers of fonts by name, since the paragraph dumps show fonts by
// number.
class DocxBody : public ::testing::Test {
protected:
  rtftest::TFontEnvironment FFonts;
  TTabEnvironment FTabs;
};

TEST_F(DocxBody, SpecialCharactersAndBreaks) {
  struct Case {
    const char* run;
    const char* expected;
  };
  // In the expected text, special characters appear as their code in braces and "|" ends a
  // paragraph. The no-break space literal is split before the "b" because b is a hex digit and
  // would otherwise be taken into the \xA0 escape. The two blank cases differ in xml:space alone:
  // without it the outer blanks are dropped.
  const Case cases[] = {
      {"<w:r><w:t>a</w:t><w:tab/><w:t>b</w:t></w:r>", "a{9}b|"},
      {"<w:r><w:br/><w:br w:type=\"page\"/><w:br w:type=\"column\"/></w:r>", "{7}{8}{6}|"},
      {"<w:r><w:noBreakHyphen/><w:softHyphen/></w:r>", "{13}{16}|"},
      {"<w:r><w:t>a\xC2\xA0" "b\xE2\x80\x94</w:t></w:r>", "a{12}b{14}|"},  // no-break space, em dash
      {"<w:r><w:t>  trimmed  </w:t></w:r>", "trimmed|"},
      {"<w:r><w:t xml:space=\"preserve\"> kept </w:t></w:r>", " kept |"},
      {"<w:r><w:pgNum/></w:r>", "1|"},
  };
  for (const Case& c : cases) {
    TDocxRun run(TPackage().Body(P(c.run)).Build());
    ASSERT_TRUE(run.Ok) << c.run;
    EXPECT_EQ(run.Text(), c.expected) << c.run;
  }
}

TEST_F(DocxBody, MixedScriptsGiveOneRunPerCodePage) {
  TDocxRun run(TPackage()
                   .Body(P("<w:r><w:rPr><w:rFonts w:ascii=\"Arial\"/></w:rPr><w:t>Ab \xCE\xB1\xCE\xB2 \xD0\xB0\xD0\xB1</w:t></w:r>"))
                   .Build());
  ASSERT_TRUE(run.Ok);
  const int32_t arial = FFonts.Font("Arial", 0);
  // The text is held as one byte per character, read through the charset of its font, so a change
  // of script needs a change of font: 161 is the Greek charset and 204 the Cyrillic one, each
  // looked up as a variant of Arial.
  const int32_t greek = FFonts.Manager->GetCharsetVariant(FFonts.Manager->Font(arial).FontNumber, 161);
  const int32_t cyrillic = FFonts.Manager->GetCharsetVariant(FFonts.Manager->Font(arial).FontNumber, 204);
  // The byte 0xE1 occurs twice with different meanings: Greek alpha in the second run, Cyrillic be
  // in the last. The blank between the two words goes back to the plain Arial run, which makes
  // four runs in all.
  const std::string expected = "[0:" + std::to_string(arial) + "]Ab [0:" + std::to_string(greek) + "]\xE1\xE2[0:" +
                               std::to_string(arial) + "] [0:" + std::to_string(cyrillic) + "]\xE0\xE1";
  ASSERT_EQ(run.Pars().size(), 1u);
  const std::string first = run.Pars()[0];
  EXPECT_NE(first.find(expected), std::string::npos) << first << " / " << expected;
  // Converted back to UTF-8 through the fonts, the text has to equal the input, which proves that
  // bytes and charsets fit together.
  EXPECT_EQ(run.MainPlainText(), "Ab \xCE\xB1\xCE\xB2 \xD0\xB0\xD0\xB1");
}

TEST_F(DocxBody, SymbolsGiveTheirFontAndCharacter) {
  TDocxRun run(TPackage().Body(P("<w:r><w:t>a</w:t><w:sym w:font=\"Symbol\" w:char=\"F0E0\"/><w:t>b</w:t></w:r>")).Build());
  ASSERT_TRUE(run.Ok);
  const std::string par = run.Pars()[0];
  const int32_t symbol = FFonts.Font("Symbol", kUndefined);
  // The symbol keeps its private-use code F0E0 and isn't mapped to a Unicode arrow. The trailing
  // "[0:" demands a new run right after it, so the symbol font doesn't spread to the "b".
  const size_t at = par.find("[0:" + std::to_string(symbol) + "]<U+F0E0>[0:");
  ASSERT_NE(at, std::string::npos) << par;
  // Searches from the symbol onwards, so that the "b" is found behind it.
  EXPECT_NE(par.find("b|", at), std::string::npos);
}

TEST_F(DocxBody, ComplexFields) {
  struct Case {
    std::string body;
    const char* text;
    int fields;
    const char* instruction;
  };
  // The instruction is kept without its outer blanks: " PAGE " becomes "PAGE". In the nested case
  // the inner instruction "REF x" is dropped, and the two blanks in "PAGEREF  mark" are the ones
  // on either side of the gap it leaves. The inner result still goes to the text, hence "inout".
  const Case cases[] = {
      // begin, instruction, separate, result, end.
      {P(Fld("begin") + Instr(" PAGE ") + Fld("separate") + R("7") + Fld("end")), "7|", 1, "PAGE"},
      // No "separate": no field; the runs between stay text.
      {P(Fld("begin") + Instr("PAGE") + R("x") + Fld("end")), "x|", 0, ""},
      // An empty result gets a space.
      {P(Fld("begin") + Instr("DATE") + Fld("separate") + Fld("end")), " |", 1, "DATE"},
      // A field nested in the instruction of another: only the outer one is made.
      {P(Fld("begin") + Instr("PAGEREF ") + Fld("begin") + Instr("REF x") + Fld("separate") + R("in") + Fld("end") +
         Instr(" mark") + Fld("separate") + R("out") + Fld("end")),
       "inout|", 1, "PAGEREF  mark"},
      // A simple field.
      {P("<w:fldSimple w:instr=\" NUMPAGES \">" + R("3") + "</w:fldSimple>"), "3|", 1, "NUMPAGES"},
  };
  for (const Case& c : cases) {
    TDocxRun run(TPackage().Body(c.body).Build());
    ASSERT_TRUE(run.Ok) << c.body;
    EXPECT_EQ(run.Text(), c.text) << c.body;
    const auto fields = FieldsOfType(run.Document, rtField);
    ASSERT_EQ(static_cast<int>(fields.size()), c.fields) << c.body;
    // With no field expected there is no element 0 to look at.
    if (c.fields > 0) {
      EXPECT_EQ(fields[0]->Text, c.instruction);
    }
  }
}

// The "end" mark is the first thing in the second paragraph, so the field's end is drawn back into
// paragraph 0. The paragraphs stay separate, and "after" isn't taken into the result.
TEST_F(DocxBody, AFieldEndingInTheNextParagraphEndsInTheOneBefore) {
  TDocxRun run(TPackage()
                   .Body(P(Fld("begin") + Instr("TOC") + Fld("separate") + R("entry")) + P(Fld("end") + R("after")))
                   .Build());
  ASSERT_TRUE(run.Ok);
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->End.Par, 0);
  EXPECT_EQ(run.Text(), "entry|after|");
}

TEST_F(DocxBody, FieldsNestedBeyondTheDeepestLevelAreReadAsText) {
  std::string body;
  // Each field opens inside the result of the one before it, not inside its instruction, so
  // nesting alone doesn't keep the inner ones from being made. The 40 levels have to stay above
  // kDocxMaxFieldDepth for the limit to be reached.
  for (int i = 0; i < 40; ++i) body += Fld("begin") + Instr("PAGE") + Fld("separate");
  body += R("deep");
  // One "end" for each "begin", also for those past the limit. The reader has to keep count of the
  // levels it doesn't create; the paragraph "next" shows that normal reading goes on afterwards.
  for (int i = 0; i < 40; ++i) body += Fld("end");
  TDocxRun run(TPackage().Body(P(body) + P(R("next"))).Build());
  ASSERT_TRUE(run.Ok);
  // The instructions of the levels past the limit don't leak into the text either, or "PAGE" would
  // stand before "deep".
  EXPECT_EQ(run.Text(), "deep|next|");
  // The first level is created, the ones inside its result too, up to the deepest level.
  EXPECT_EQ(FieldsOfType(run.Document, rtField).size(), static_cast<size_t>(kDocxMaxFieldDepth));
}

TEST_F(DocxBody, HyperlinksAndBookmarks) {
  // The link names its target by relationship id, so the address reaches the field through the
  // document part's relationships. Its blank has to survive. The two bookmarks have different ids
  // but the same name, and the name decides which are duplicates.
  TPackage package;
  package.Body(P("<w:hyperlink r:id=\"rId5\" w:tooltip=\"tip\">" + R("link") + "</w:hyperlink>") +
               P("<w:bookmarkStart w:id=\"1\" w:name=\"here\"/>" + R("mark") + "<w:bookmarkEnd w:id=\"1\"/>"
                 "<w:bookmarkStart w:id=\"2\" w:name=\"here\"/><w:bookmarkEnd w:id=\"2\"/>"));
  package.Relationship("word/document.xml", "rId5", "http://example.com/a b", true);
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  const auto links = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->Kind, fkHyperlink);
  EXPECT_NE(links[0]->Text.find("http://example.com/a b"), std::string::npos) << links[0]->Text;
  const auto bookmarks = FieldsOfType(run.Document, rtBookmark);
  ASSERT_EQ(bookmarks.size(), 1u);  // the second "here" is ignored
  EXPECT_EQ(bookmarks[0]->Text, "here");
}

TEST_F(DocxBody, SectionsAndTheirProperties) {
  // Passed as paragraph properties, this ends the first section with the paragraph "one". The
  // second w:sectPr stands directly in the body after the last paragraph and describes the section
  // that runs to the end.
  const std::string first =
      "<w:sectPr><w:type w:val=\"nextColumn\"/><w:cols w:num=\"3\"/><w:pgMar w:top=\"-1440\" w:bottom=\"720\" w:left=\"1000\"/>"
      "<w:pgSz w:w=\"15840\" w:h=\"12240\" w:orient=\"landscape\"/><w:pgNumType w:start=\"4\" w:fmt=\"lowerRoman\"/>"
      "<w:titlePg/></w:sectPr>";
  const std::string last =
      "<w:sectPr><w:type w:val=\"continuous\"/><w:cols w:equalWidth=\"0\" w:space=\"500\"><w:col w:w=\"2000\" w:space=\"300\"/>"
      "<w:col w:w=\"0\"/><w:col w:w=\"3000\"/></w:cols></w:sectPr>";
  TDocxRun run(TPackage().Body(P(R("one"), first) + P(R("two")) + last).Build());
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Document.SectionCount(), 2);
  const TSection& a = *run.Document.SectionAt(0);
  const TSection& b = *run.Document.SectionAt(1);
  EXPECT_EQ(a.Format.ColumnCount, 3);
  // The first section's w:cols has no w:equalWidth, so equal widths are the default; the second
  // turns them off, and its own column list then counts instead of w:num.
  EXPECT_EQ(a.Format.EqualWidths, 1);
  EXPECT_EQ(a.Page.Top, 1440);  // the absolute value
  EXPECT_EQ(a.Page.Bottom, 720);
  EXPECT_EQ(a.Page.Left, 1000);
  EXPECT_EQ(a.Page.Landscape, 1);
  EXPECT_EQ(a.PageNumberRestart, 4);
  EXPECT_EQ(a.PageNumberFormat, pnLowerRoman);
  EXPECT_EQ(a.Page.DiffFirstPage, 1);
  // The last section's "type" is the kind of the break before it.
  EXPECT_EQ(a.Format.BreakKind, sbContinuous);
  EXPECT_EQ(b.Format.EqualWidths, 0);
  EXPECT_EQ(b.Format.ColumnCount, 2);  // the column of width 0 is skipped
  EXPECT_EQ(b.Format.Columns[0].Width, 2000);
  EXPECT_EQ(b.Format.Columns[0].SpaceAfter, 300);
  EXPECT_EQ(b.Format.Columns[1].Width, 3000);
  // The section break doesn't end the paragraph: both texts end up in one, and Text() doesn't show
  // the break.
  EXPECT_EQ(run.Text(), "onetwo|");
  // The dump does show it, as character 25 carrying the handle of the section that ends there,
  // directly behind "one".
  EXPECT_NE(run.Pars()[0].find("one[25:" + std::to_string(a.Handle) + "]"), std::string::npos) << run.Pars()[0];
}

TEST_F(DocxBody, ColumnsBeyondTheTableAreIgnored) {
  std::string columns;
  // The hundred columns have to outnumber kMaxColumns, or the test wouldn't reach the limit. The
  // surplus is dropped, and the document still loads.
  for (int i = 0; i < 100; ++i) columns += "<w:col w:w=\"100\"/>";
  TDocxRun run(TPackage().Body(P(R("x")) + "<w:sectPr><w:cols w:equalWidth=\"0\">" + columns + "</w:cols></w:sectPr>").Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Document.SectionAt(0)->Format.ColumnCount, kMaxColumns);
}

TEST_F(DocxBody, HeadersFootersAndNotes) {
  // Three references cover three situations: note 2 is ordinary, note 3 brings its own mark, and
  // id 99 has no note in the footnotes part. The relationship targets come in both spellings,
  // relative to the document part and absolute from the package root, and both have to resolve.
  TPackage package;
  package.Body(P(R("text") + "<w:r><w:footnoteReference w:id=\"2\"/></w:r>" +
                 "<w:r><w:footnoteReference w:customMarkFollows=\"1\" w:id=\"3\"/><w:t>*</w:t></w:r>" +
                 "<w:r><w:footnoteReference w:id=\"99\"/></w:r>") +
               "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/>"
               "<w:footerReference w:type=\"first\" r:id=\"rF\"/></w:sectPr>");
  package.Part("word/header1.xml", "hdr", P(R("head")), "wordprocessingml.header+xml");
  package.Part("word/footer1.xml", "ftr", P(R("foot")), "wordprocessingml.footer+xml");
  package.Part("word/footnotes.xml", "footnotes",
               "<w:footnote w:id=\"2\">" + P("<w:r><w:footnoteRef/></w:r>" + R(" note")) + "</w:footnote>"
               "<w:footnote w:id=\"3\">" + P(R("custom")) + "</w:footnote>",
               "wordprocessingml.footnotes+xml");
  package.Relationship("word/document.xml", "rH", "header1.xml");
  package.Relationship("word/document.xml", "rF", "/word/footer1.xml");
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  // The ordinary reference gives {17}, the custom one leaves its "*" as text with no {17}, and the
  // reference without a note still gives {17}.
  EXPECT_EQ(run.Text(), "text{17}*{17}|");
  EXPECT_EQ(run.StoryText(stHeadersFooters), "head|foot|");
  // One paragraph for each reference, in the order of the text. The missing note becomes one that
  // holds a single blank, so references and notes stay paired.
  EXPECT_EQ(run.StoryText(stFootnotes), "{17} note|custom| |");
  const TSection& section = *run.Document.SectionAt(0);
  // "default" lands in the odd-page slot and "first" in the first-page slot. Slots without a
  // reference stay null, which code reading them has to expect.
  EXPECT_NE(section.HeaderFooter[hfOddHeader], nullptr);
  EXPECT_NE(section.HeaderFooter[hfFirstFooter], nullptr);
  EXPECT_EQ(section.HeaderFooter[hfEvenHeader], nullptr);
  const auto references = FieldsOfType(run.Document, rtNoteRef);
  ASSERT_EQ(references.size(), 3u);
  // Automatic tells a numbered reference from one with its own mark: w:customMarkFollows turns it
  // off.
  EXPECT_EQ(references[0]->Automatic, 1);
  EXPECT_EQ(references[1]->Automatic, 0);
  // The custom mark is enclosed by its reference.
  EXPECT_EQ(references[1]->End.Char - references[1]->Start.Char, 1);
}

// The "footnote reference" character style gives the format of note marks, and its runs become
// the marks: the reference encloses its styled run, the number in the note text gets a label.
TEST_F(DocxBody, TheNoteReferenceStyleMarksTheReferencesAndLabels) {
  // Another character style stands before the reference style and sets no vertical position, so a
  // reader that took the first character style it found would fail the check of NoteRefFormats
  // below.
  TPackage package;
  package.Styles("<w:style w:type=\"character\" w:styleId=\"Emph\"><w:name w:val=\"Emphasis\"/><w:rPr><w:i/></w:rPr></w:style>"
                 "<w:style w:type=\"character\" w:styleId=\"FootnoteReference\"><w:name w:val=\"footnote reference\"/>"
                 "<w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr></w:style>");
  const std::string styled = "<w:rPr><w:rStyle w:val=\"FootnoteReference\"/></w:rPr>";
  package.Body(P(R("text") + "<w:r>" + styled + "<w:footnoteReference w:id=\"2\"/></w:r>" + R(" more")));
  package.Part("word/footnotes.xml", "footnotes",
               "<w:footnote w:id=\"2\">" + P("<w:r>" + styled + "<w:footnoteRef/></w:r>" + R(" note")) + "</w:footnote>",
               "wordprocessingml.footnotes+xml");
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  // The footnote style fills entry 0 alone. Entry 1 stays undefined because no style in the
  // package supplies it.
  EXPECT_EQ(run.Document.NoteRefFormats[0][csVertPos], 1);
  EXPECT_EQ(run.Document.NoteRefFormats[1][csVertPos], kUndefined);
  EXPECT_EQ(run.Text(), "text{17} more|");
  EXPECT_EQ(run.StoryText(stFootnotes), "{17} note|");
  const auto references = FieldsOfType(run.Document, rtNoteRef);
  ASSERT_EQ(references.size(), 1u);
  // "text" fills characters 0 to 3, so the mark is character 4 and the range ends at 5, before "
  // more".
  EXPECT_EQ(references[0]->Start.Char, 4);
  EXPECT_EQ(references[0]->End.Char, 5) << "the reference ends with its styled run";
  const auto labels = FieldsOfType(run.Document, rtNoteLabel);
  ASSERT_EQ(labels.size(), 1u);
  // The label is the counterpart in the note: it lies in the first paragraph of the footnote story
  // and covers the {17} there, not the text " note".
  EXPECT_EQ(labels[0]->Start.Par, run.Document.StoryStart(stFootnotes));
  EXPECT_EQ(labels[0]->End.Char - labels[0]->Start.Char, 1) << "the label holds the number";
}

TEST_F(DocxBody, AlternateContentIsReadOnceThroughItsFallback) {
  // The two branches hold different words, so the result shows which one was read. The box sits
  // inside a run, between the texts of its neighbours, which makes the reader leave a run for
  // whole paragraphs and then come back to it.
  const std::string textBox =
      "<mc:AlternateContent><mc:Choice Requires=\"wps\"><w:drawing><w:txbxContent>" + P(R("choice")) +
      "</w:txbxContent></w:drawing></mc:Choice><mc:Fallback><w:pict><v:shape><v:textbox><w:txbxContent>" +
      P(R("box1")) + P(R("box2")) + "</w:txbxContent></v:textbox></v:shape></w:pict></mc:Fallback></mc:AlternateContent>";
  TDocxRun run(TPackage().Body(P(R("before") + "<w:r>" + textBox + "</w:r>" + R("after"))).Build());
  ASSERT_TRUE(run.Ok);
  // The text box's first paragraph ends the anchor paragraph; the rest of it follows.
  EXPECT_EQ(run.Text(), "beforebox1|box2|after|");
  // Outside a run, the fallback's content is read, never the choice as well.
  TDocxRun body(TPackage()
                    .Body("<mc:AlternateContent><mc:Choice Requires=\"w14\">" + P(R("new")) +
                          "</mc:Choice><mc:Fallback>" + P(R("old")) + "</mc:Fallback></mc:AlternateContent>")
                    .Build());
  ASSERT_TRUE(body.Ok);
  EXPECT_EQ(body.Text(), "old|");
}

// A ruby gives its base text; the guide above it was read into the line as well before.
TEST_F(DocxBody, RubyGivesItsBaseTextOnly) {
  // Both the guide and the base are complete runs nested in an outer run, so a reader that simply
  // collects all text inside would give "guidebase". The blanks around it show that nothing else
  // is lost or added at the seams.
  const std::string ruby = "<w:r><w:ruby><w:rubyPr><w:hps w:val=\"11\"/></w:rubyPr><w:rt>" + R("guide") +
                           "</w:rt><w:rubyBase>" + R("base") + "</w:rubyBase></w:ruby></w:r>";
  TDocxRun run(TPackage().Body(P(R("before ") + ruby + R(" after"))).Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Text(), "before base after|");
}

TEST_F(DocxBody, LinkedPicturesStayIncludePictureFields) {
  // The blip has r:link and no r:embed, so the package holds no image data and the address is all
  // there is to keep.
  TPackage package;
  package.Body(P("<w:r><w:drawing><wp:inline><wp:extent cx=\"914400\" cy=\"914400\"/><a:graphic><a:graphicData><pic:pic>"
                 "<pic:blipFill><a:blip r:link=\"rL\"/></pic:blipFill></pic:pic></a:graphicData></a:graphic></wp:inline>"
                 "</w:drawing></w:r>"));
  package.Relationship("word/document.xml", "rL", "http://example.com/my%20picture.png", true);
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  const auto fields = FieldsOfType(run.Document, rtField);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->Kind, 67);
  // The escaped blank of the address is decoded, and the quotes keep the address one argument in
  // spite of it. The field has no result to show, so its text is a single blank, as with an empty
  // complex field.
  EXPECT_EQ(fields[0]->Text, "INCLUDEPICTURE \"http://example.com/my picture.png\"");
  EXPECT_EQ(run.Text(), " |");
}

}  // namespace

namespace {

// The characters of a header's or footer's range, as Chars shows them.
std::string ContainerChars(TDoc& doc, const TField* container) {
  // A missing container gives a text that can't contain the words the tests look for, so the check
  // fails with "#none" in its message instead of following a null pointer.
  if (container == nullptr) return "#none";
  const TDocRange range = FieldIndex().GetFieldRange(doc, *container);
  std::string out;
  // Takes whole paragraphs from the first to the last of the range, so a range that reaches one
  // paragraph too far shows the neighbour's text. The bound on ParCount() keeps a range that runs
  // past the document's end from reading beyond it.
  for (int32_t p = range.Start.Par; p <= range.End.Par && p < doc.ParCount(); ++p) out += rtftest::Chars(*doc.ParAt(p));
  return out;
}

// A header and a footer that hold tables (the footer's a table in a table, the header's with a
// PAGE field) each keep to their own range: neither area shows the other's text.
TEST_F(DocxBody, HeadersAndFootersWithTablesKeepToTheirOwnRanges) {
  // Builds a table of one cell. Nesting two calls gives the footer's table in a table, with "foot"
  // as the paragraph that follows the inner table in the outer cell.
  const auto table = [](const std::string& cells) { return "<w:tbl><w:tr><w:tc>" + cells + "</w:tc></w:tr></w:tbl>"; };
  TPackage package;
  package.Body(P(R("body")) + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/>"
                              "<w:footerReference w:type=\"default\" r:id=\"rF\"/></w:sectPr>");
  package.Part("word/header1.xml", "hdr",
               table(P(R("head ") + "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>9</w:t></w:r></w:fldSimple>")) + P(""),
               "wordprocessingml.header+xml");
  package.Part("word/footer1.xml", "ftr", table(table(P(R("inner foot"))) + P(R("foot"))) + P(R("after")),
               "wordprocessingml.footer+xml");
  package.Relationship("word/document.xml", "rH", "header1.xml");
  package.Relationship("word/document.xml", "rF", "footer1.xml");
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  const TSection& section = *run.Document.SectionAt(0);
  // Headers and footers share one story, one after the other, so a range whose ends were shifted
  // by the table's paragraphs would run into the other area. That is why each text is checked for
  // its own words and for the absence of the other's.
  const std::string header = ContainerChars(run.Document, section.HeaderFooter[hfOddHeader]);
  const std::string footer = ContainerChars(run.Document, section.HeaderFooter[hfOddFooter]);
  EXPECT_NE(header.find("head"), std::string::npos) << header;
  EXPECT_EQ(header.find("foot"), std::string::npos) << header;
  EXPECT_NE(footer.find("foot"), std::string::npos) << footer;
  EXPECT_NE(footer.find("after"), std::string::npos) << footer;
  EXPECT_EQ(footer.find("head"), std::string::npos) << footer;
}

}  // namespace

namespace {

// A header whose whole text stands in a VML text box (w:pict, a v:shape holding a table in its
// v:textbox), as older Word files keep their page furniture: the box's text is read in place,
// also in the body, and a VML picture beside it stays a picture.
TEST_F(DocxBody, VmlTextBoxesAreReadInPlace) {
  // The same box goes into the body and the header, so both paths through the reader are tested
  // with the same content. The w:pict also holds a v:shapetype, which has no text and has to be
  // passed over.
  const std::string box =
      "<w:r><w:pict><v:shapetype id=\"_x0000_t202\"/><v:shape id=\"s1\" type=\"#_x0000_t202\" "
      "style=\"position:absolute;margin-top:0;width:492pt;height:50pt\"><v:textbox><w:txbxContent>"
      "<w:tbl><w:tr><w:tc>" + P(R("CEDAW/C/BGD/6-7")) + "</w:tc><w:tc>" + P(R("second cell")) +
      "</w:tc></w:tr></w:tbl></w:txbxContent></v:textbox></v:shape></w:pict></w:r>";
  TPackage package;
  package.Body(P(R("before") + box + R("after")) + "<w:sectPr><w:headerReference w:type=\"default\" r:id=\"rH\"/></w:sectPr>");
  package.Part("word/header1.xml", "hdr", P(box), "wordprocessingml.header+xml");
  package.Relationship("word/document.xml", "rH", "header1.xml");
  TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  // As with the fallback text box, the first cell's paragraph joins the text before the box and
  // "after" gets a paragraph of its own. Each cell ends its own paragraph.
  EXPECT_EQ(run.Text(), "beforeCEDAW/C/BGD/6-7|second cell|after|");
  // The header is searched for the cell texts and not compared as a whole, because the dump also
  // contains the marks of the table around them.
  const std::string header = ContainerChars(run.Document, run.Document.SectionAt(0)->HeaderFooter[hfOddHeader]);
  EXPECT_NE(header.find("CEDAW/C/BGD/6-7"), std::string::npos) << header;
  EXPECT_NE(header.find("second cell"), std::string::npos) << header;
}

}  // namespace
