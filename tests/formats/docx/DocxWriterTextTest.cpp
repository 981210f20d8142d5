// The DOCX writer's text: runs and their properties, special characters, fields, bookmarks,
// notes and sections, checked in the written parts and by reading the package back.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "DocxWriterSupport.h"
#include "document/Field.h"
#include "document/Section.h"

using namespace docxwritetest;

namespace {

// A document read from RTF and written as a package, with its parts at hand.
struct TWritten {
  explicit TWritten(const std::string& rtf, const TDocRange* range = nullptr, uint32_t situation = 0) {
    Read = ReadRtf(Doc, rtf);
    Write(range, situation);
  }
  TWritten() = default;
  void Write(const TDocRange* range = nullptr, uint32_t situation = 0) {
    TSaveServices services;
    services.Situation = situation;
    Bytes = WritePackage(Doc, sfCopy, services, range);
    TPackageView view(Bytes);
    Body = view.Part("word/document.xml");
    Footnotes = view.Part("word/footnotes.xml");
    Styles = view.Part("word/styles.xml");
  }
  // Empty when our reader gives the document back.
  std::string ReadBack() {
    docxtest::TDocxRun run(Bytes);
    if (!run.Ok) return "not read back";
    return CompareDocs(Doc, run.Document);
  }

  TEnvironment Environment;
  TDoc Doc{true};
  bool Read = false;
  std::string Bytes, Body, Footnotes, Styles;
};

TEST(DocxWriterText, BoldInsideAWordMakesThreeRunsAndOnlyABoldStyleGetsItsOffValue) {
  struct TCase {
    const char* What;
    const char* Rtf;
    int On, Off;
  };
  const TCase cases[] = {
      {"plain style", "{\\stylesheet{\\s0 Normal;}}ab{\\b cd}ef\\par", 1, 0},
      {"bold style", "{\\stylesheet{\\s0\\b Normal;}}\\b ab{\\b0 cd}ef\\par", 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TWritten written(c.Rtf);
    ASSERT_TRUE(written.Read);
    const std::string p = ElementText(written.Body, "w:p");
    EXPECT_EQ(CountOf(p, "<w:r>"), 3) << p;
    EXPECT_EQ(CountOf(p, "<w:b/>"), c.On) << p;
    EXPECT_EQ(CountOf(p, "<w:b w:val=\"0\"/>"), c.Off) << p;
    EXPECT_NE(p.find("<w:t>cd</w:t>"), std::string::npos) << p;
    EXPECT_EQ(written.ReadBack(), "");
  }
}

TEST(DocxWriterText, AFieldHasItsMarksInRunsOfTheirOwnWithoutFonts) {
  TWritten written("{\\fonttbl{\\f1 Arial;}}\\f1 a{\\field{\\*\\fldinst PAGE}{\\fldrslt 7}}b\\par");
  ASSERT_TRUE(written.Read);
  const std::string& body = written.Body;
  // One run holds begin, instruction and separate, without a font; the result has its own runs,
  // the end a run of its own.
  const std::regex marks("<w:r>(<w:rPr>(?:(?!rFonts)[\\s\\S])*?</w:rPr>)?<w:fldChar w:fldCharType=\"begin\"/>"
                         "<w:instrText xml:space=\"preserve\"> PAGE </w:instrText>"
                         "<w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:rPr><w:rFonts w:ascii=\"Arial\"");
  EXPECT_TRUE(std::regex_search(body, marks)) << body;
  const std::regex end("<w:t>7</w:t></w:r><w:r>(<w:rPr>(?:(?!rFonts)[\\s\\S])*?</w:rPr>)?<w:fldChar "
                       "w:fldCharType=\"end\"/></w:r><w:r>");
  EXPECT_TRUE(std::regex_search(body, end)) << body;
  EXPECT_EQ(CountOf(body, "<w:rFonts"), 4) << body;  // the text runs and the paragraph mark only
  EXPECT_EQ(written.ReadBack(), "");
}

TEST(DocxWriterText, SpecialCharactersBecomeTheirElementsAndCharacters) {
  TWritten written("a\\~b\\tab  c\\_d\\-e\\emdash\\endash\\line  f\\par");
  ASSERT_TRUE(written.Read);
  const std::string p = ElementText(written.Body, "w:p");
  EXPECT_NE(p.find("<w:t>a\xC2\xA0" "b</w:t><w:tab/><w:t xml:space=\"preserve\"> c</w:t><w:noBreakHyphen/>"
                   "<w:t>d</w:t><w:softHyphen/><w:t>e\xE2\x80\x94\xE2\x80\x93</w:t><w:br w:type=\"textWrapping\"/>"
                   "<w:t xml:space=\"preserve\"> f</w:t></w:r>"),
            std::string::npos)
      << p;
  EXPECT_EQ(written.ReadBack(), "");
}

// A character kept as a character of its own in the model stays one: as text when no code page
// holds it (a reader takes such text back as it was), as a symbol when a reader would take the
// text into a code page.
TEST(DocxWriterText, CharactersOfTheirOwnComeBackAsCharactersOfTheirOwn) {
  struct TCase {
    char16_t Char;
    const char* Written;
  };
  const TCase cases[] = {
      {u'\u00DA', "<w:sym w:char=\"00DA\"/>"},          // Western
      {u'\u0416', "<w:sym w:char=\"0416\"/>"},          // Cyrillic
      {u'\u00A0', "<w:sym w:char=\"00A0\"/>"},          // a special character's code
      {u'\uF0DA', "<w:t>a\xEF\x83\x9A" "b</w:t>"},     // private use: no page holds it
      {u'\u4E16', "<w:t>a\xE4\xB8\x96" "b</w:t>"},     // CJK
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Char));
    TWritten written;
    MakeDoc(written.Doc, {"a"});
    TPar& par = *written.Doc.ParAt(0);
    par.DeleteStream(0, par.Stream.Size());
    par.AppendText("a");
    par.AppendRecord(rcWideChar, c.Char);
    par.AppendText("b");
    par.AppendRecord(rcSpecialChar, ccParMark);
    written.Write();
    const std::string p = ElementText(written.Body, "w:p");
    EXPECT_NE(p.find(c.Written), std::string::npos) << p;
    EXPECT_EQ(written.ReadBack(), "");
  }
}

// The characters of a document's first paragraph, those in Wingdings as the font's name and
// the code (a byte of the font as U+F000 + byte), the rest as they are.
std::string CharsWithSymbolFonts(TDoc& doc) {
  TPar& par = *doc.ParAt(0);
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  int32_t font = -1;
  std::string out;
  const auto add = [&](uint32_t code) {
    const bool symbol = font >= 0 && font < FontManager->FontCount() && FontManager->FontName(font) == "Wingdings";
    char hex[16];
    std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(symbol && code < 0x100 ? 0xF000 + code : code));
    out += symbol ? "[" + FontManager->FontName(font) + " " + hex + "]" : code < 0x80 ? std::string(1, static_cast<char>(code)) : "[" + std::string(hex) + "]";
  };
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      for (int32_t i = 0; i < item.Length; ++i) add(par.Stream.Data()[item.Offset + i]);
    } else if (item.Kind == TStreamItemKind::Record && item.Code == csFont) {
      font = item.Value;
    } else if (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar) {
      add(static_cast<uint32_t>(item.Value & 0xFFFF));
    }
  }
  return out;
}

// A character of a symbol font, however it was read (a byte of the font, a character of its own,
// a symbol element of a package), is written once: another program shows every copy it finds.
TEST(DocxWriterText, ASymbolFontCharacterIsWrittenOnce) {
  struct TCase {
    const char* What;
    std::string Rtf;      // read as RTF when not empty
    std::string Package;  // else this body read as a package
  };
  const std::string fonts = "{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fnil\\fcharset2 Wingdings;}}";
  const TCase cases[] = {
      {"byte of the font", fonts + "a{\\f1 \\'fc}b\\par", ""},
      {"character of its own", fonts + "a{\\f1 \\u61692?}b\\par", ""},
      {"symbol field", fonts + "a{\\field{\\*\\fldinst SYMBOL 252 \\\\f \"Wingdings\" \\\\s 12}{\\fldrslt {\\f1 \\'fc}}}b\\par", ""},
      {"symbol element", "", "<w:p><w:r><w:t>a</w:t></w:r><w:r><w:sym w:font=\"Wingdings\" w:char=\"F0FC\"/></w:r>"
                             "<w:r><w:t>b</w:t></w:r></w:p>"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TEnvironment environment;
    TDoc fromRtf{true};
    std::unique_ptr<docxtest::TDocxRun> fromPackage;
    if (c.Rtf.empty()) {
      fromPackage = std::make_unique<docxtest::TDocxRun>(docxtest::TPackage().Body(c.Package).Build());
      ASSERT_TRUE(fromPackage->Ok);
    } else {
      ASSERT_TRUE(ReadRtf(fromRtf, c.Rtf));
    }
    TDoc& doc = fromPackage ? fromPackage->Document : fromRtf;
    const std::string bytes = WritePackage(doc, sfCopy);
    ASSERT_FALSE(bytes.empty());
    const std::string p = ElementText(TPackageView(bytes).Part("word/document.xml"), "w:p");
    // Every way the character could be there: a symbol element, the private-use character as
    // text, the byte taken for a Western letter, a SYMBOL field (another program makes the
    // character of its instruction and shows the result beside it).
    const int copies = CountOf(p, "<w:sym ") + CountOf(p, "\xEF\x83\xBC") + CountOf(p, "\xC3\xBC") + CountOf(p, "SYMBOL");
    EXPECT_EQ(copies, 1) << p;
    // Read back, the character keeps its font and code.
    docxtest::TDocxRun back(bytes);
    ASSERT_TRUE(back.Ok);
    EXPECT_EQ(CharsWithSymbolFonts(back.Document), "a[Wingdings F0FC]b");
    EXPECT_EQ(CharsWithSymbolFonts(doc), "a[Wingdings F0FC]b");
    // LibreOffice's text of the package, stored when it was written, is ours.
    std::ifstream stored(testsupport::SourceDir() / "tests" / "data" / "docx-text" / "written-symbol-once.txt");
    std::string libreOffice;
    ASSERT_TRUE(std::getline(stored, libreOffice));
    EXPECT_EQ(back.MainPlainText(), libreOffice);
  }
}

// Text in a note reference style beside a reference in the main text is a note label to our
// reader; written out, it keeps the reference style and so comes back as a label.
TEST(DocxWriterText, ALabelInTheMainTextKeepsTheReferenceStyle) {
  for (const bool endnote : {false, true}) {
    SCOPED_TRACE(endnote ? "endnote" : "footnote");
    const std::string kind = endnote ? "endnote" : "footnote";
    const std::string styleId = endnote ? "EndnoteReference" : "FootnoteReference";
    const std::string styled = "<w:rPr><w:rStyle w:val=\"" + styleId + "\"/></w:rPr>";
    docxtest::TPackage package;
    package.Styles("<w:style w:type=\"character\" w:styleId=\"" + styleId + "\"><w:name w:val=\"" + kind +
                   " reference\"/><w:rPr><w:vertAlign w:val=\"superscript\"/></w:rPr></w:style>");
    package.Body("<w:p><w:r><w:t>text</w:t></w:r><w:r>" + styled + "<w:t xml:space=\"preserve\"> </w:t></w:r><w:r>" +
                 styled + "<w:" + kind + "Reference w:id=\"2\"/></w:r></w:p>");
    package.Part("word/" + kind + "s.xml", kind + "s",
                 "<w:" + kind + " w:id=\"2\"><w:p><w:r>" + styled + "<w:" + kind + "Ref/></w:r><w:r><w:t xml:space=\"preserve\">"
                 " note</w:t></w:r></w:p></w:" + kind + ">",
                 "wordprocessingml." + kind + "s+xml");
    const std::string bytes = package.Build();
    TEnvironment environment;
    docxtest::TDocxRun first(bytes);
    ASSERT_TRUE(first.Ok);
    int labels = 0;
    for (int32_t i = 0; i < first.Document.FieldCount(); ++i)
      if (first.Document.FieldAt(i)->Type == rtNoteLabel && first.Document.FieldAt(i)->Start.Par < first.Document.StoryCount(stMain))
        ++labels;
    ASSERT_EQ(labels, 1) << "the styled space is a label";
    const std::string again = WritePackage(first.Document, sfCopy);
    const std::string body = TPackageView(again).Part("word/document.xml");
    const size_t space = body.find("<w:t xml:space=\"preserve\"> </w:t>");
    ASSERT_NE(space, std::string::npos) << body;
    const size_t run = body.rfind("<w:r>", space);
    EXPECT_NE(body.substr(run, space - run).find("<w:rStyle w:val="), std::string::npos) << body.substr(run, space - run);
    docxtest::TDocxRun second(again);
    ASSERT_TRUE(second.Ok);
    EXPECT_EQ(CompareDocs(first.Document, second.Document), "");
  }
}

// A field without a result shows a space in the font in force: the space is text, which comes
// back from our package in the Western variant of its face, so it is read in that variant in the
// first place (a face no font table names is read in no charset of its own).
TEST(DocxWriterText, AnEmptyFieldsSpaceReadsBackInItsFont) {
  const char* const fields[] = {
      "<w:fldSimple w:instr=\"REF figure\"/>",
      "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>REF figure</w:instrText></w:r>"
      "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>",
      "<w:hyperlink w:anchor=\"figure\"/>",
  };
  for (const char* field : fields) {
    TEnvironment environment;
    docxtest::TDocxRun first(
        docxtest::TPackage()
            .Styles("<w:style w:type=\"paragraph\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/>"
                    "<w:rPr><w:rFonts w:ascii=\"Aptos\" w:hAnsi=\"Aptos\"/></w:rPr></w:style>")
            .Body(std::string("<w:p><w:r><w:t>see</w:t></w:r>") + field + "</w:p>")
            .Build());
    ASSERT_TRUE(first.Ok) << field;
    docxtest::TDocxRun second(WritePackage(first.Document, sfCopy));
    ASSERT_TRUE(second.Ok) << field;
    EXPECT_EQ(CompareDocs(first.Document, second.Document), "") << field;
  }
}

TEST(DocxWriterText, AFieldEndingAfterItsLastParagraphMarkEndsAtTheNextParagraphsStart) {
  TWritten written;
  MakeDoc(written.Doc, {"", "after"});
  TField* field = written.Doc.NewField(rtField);
  field->Kind = 33;
  field->Text = "PAGE";
  TPar& first = *written.Doc.ParAt(0);
  first.DeleteStream(0, first.Stream.Size());
  first.AppendRecord(rcRangeStart, static_cast<int32_t>(field->Handle));
  first.AppendText("1");
  first.AppendRecord(rcSpecialChar, ccParMark);
  first.AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));
  written.Write();
  const std::string second = ElementText(written.Body, "w:p", written.Body.find("</w:p>"));
  const size_t end = second.find("<w:fldChar w:fldCharType=\"end\"/></w:r>");
  EXPECT_NE(end, std::string::npos) << second;
  EXPECT_LT(end, second.find("<w:t>after</w:t>")) << second;
  EXPECT_EQ(second.find("<w:t>"), second.find("<w:t>after</w:t>")) << second;
  EXPECT_EQ(CountOf(written.Body, "fldCharType=\"end\""), 1);
}

TEST(DocxWriterText, ABookmarkOpenAtTheEndOfASavedSelectionEndsInItsLastParagraph) {
  TWritten written("{\\*\\bkmkstart mark}ab\\par cd\\par ef{\\*\\bkmkend mark}\\par");
  ASSERT_TRUE(written.Read);
  TDocRange range;
  MakeDocRange(0, 0, 1, 1, range);
  written.Write(&range, ssSelectionSave);
  EXPECT_NE(written.Body.find("<w:bookmarkStart w:id=\"0\" w:name=\"mark\"/>"), std::string::npos) << written.Body;
  const std::string last = ElementText(written.Body, "w:p", written.Body.find("</w:p>"));
  EXPECT_NE(last.find("<w:t>c</w:t></w:r><w:bookmarkEnd w:id=\"0\"/></w:p>"), std::string::npos) << last;
  // A selection saved as a file ends without the document's section.
  EXPECT_EQ(written.Body.find("<w:sectPr"), std::string::npos) << written.Body;
  written.Write();
  EXPECT_EQ(CountOf(written.Body, "<w:sectPr"), 1);
  EXPECT_NE(written.Body.find("</w:sectPr></w:body>"), std::string::npos);
}

TEST(DocxWriterText, FootnotesGetTheirPartWithSeparatorsAndTheReferenceStyle) {
  TWritten written("text{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note one}more\\par");
  ASSERT_TRUE(written.Read);
  const std::string& notes = written.Footnotes;
  EXPECT_NE(notes.find("<w:footnote w:type=\"separator\" w:id=\"0\"><w:p><w:pPr><w:spacing w:after=\"0\" "
                       "w:line=\"240\" w:lineRule=\"auto\"/></w:pPr><w:r><w:separator/></w:r></w:p></w:footnote>"),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("<w:footnote w:type=\"continuationSeparator\" w:id=\"1\">"), std::string::npos);
  EXPECT_NE(notes.find("<w:footnote w:id=\"2\">"), std::string::npos) << notes;
  EXPECT_NE(notes.find("<w:footnoteRef/>"), std::string::npos) << notes;
  EXPECT_NE(written.Body.find("<w:rStyle w:val=\"FootnoteReference\"/>"), std::string::npos) << written.Body;
  EXPECT_NE(written.Body.find("<w:footnoteReference w:id=\"2\"/>"), std::string::npos) << written.Body;
  EXPECT_NE(written.Styles.find("<w:style w:type=\"character\" w:styleId=\"FootnoteReference\"><w:name "
                                "w:val=\"Footnote Reference\"/>"),
            std::string::npos)
      << written.Styles;
  // The added style is the writer's own: the document keeps its style list.
  EXPECT_EQ(written.Doc.Styles().IndexOfName("Footnote Reference"), -1);
  // Read back, the note's own mark becomes its label; from there the document stays itself.
  EXPECT_EQ(SecondRoundTrip(written.Bytes), "");
}

TEST(DocxWriterText, ANoteWithACustomMarkKeepsTheMarkInItsReferenceRun) {
  TWritten written;
  MakeDoc(written.Doc, {"x", "n"});
  TDoc& doc = written.Doc;
  // The note's text goes to the footnote story.
  TPar* notePar = doc.AppendPar(stFootnotes, DefaultParFormat);
  TField* body = doc.NewField(rtNoteText);
  TField* reference = doc.NewField(rtNoteRef);
  reference->Automatic = 0;
  reference->NoteText = body;
  body->Reference = reference;
  notePar->AppendRecord(rcRangeStart, static_cast<int32_t>(body->Handle));
  notePar->AppendText("note");
  notePar->AppendRecord(rcSpecialChar, ccParMark);
  notePar->AppendRecord(rcRangeEnd, static_cast<int32_t>(body->Handle));
  TPar& par = *doc.ParAt(0);
  par.DeleteStream(0, par.Stream.Size());
  par.AppendText("x");
  par.AppendRecord(rcRangeStart, static_cast<int32_t>(reference->Handle));
  par.AppendText("*");
  par.AppendRecord(rcRangeEnd, static_cast<int32_t>(reference->Handle));
  par.AppendRecord(rcSpecialChar, ccParMark);
  written.Write();
  EXPECT_NE(written.Body.find("<w:footnoteReference w:customMarkFollows=\"1\" w:id=\"2\"/><w:t>*</w:t></w:r>"),
            std::string::npos)
      << written.Body;
  EXPECT_NE(written.Footnotes.find("<w:t>note</w:t>"), std::string::npos) << written.Footnotes;
}

TEST(DocxWriterText, SectionsEndTheirLastParagraphsAndTheBody) {
  TWritten written("one\\sect\\sectd\\sbkodd two\\sect\\sectd three\\par");
  ASSERT_TRUE(written.Read);
  ASSERT_EQ(written.Doc.SectionCount(), 3);
  const std::string& body = written.Body;
  EXPECT_EQ(CountOf(body, "<w:sectPr>"), 3) << body;
  EXPECT_EQ(CountOf(body, "</w:sectPr></w:pPr>"), 2) << body;
  EXPECT_NE(body.find("</w:sectPr></w:body>"), std::string::npos) << body;
  // The kind of a break is kept by the section it ends and written with the section it starts.
  const size_t second = body.find("<w:sectPr>", body.find("<w:sectPr>") + 1);
  const std::string secondSection = ElementText(body, "w:sectPr", second);
  EXPECT_NE(secondSection.find("<w:type w:val=\"oddPage\"/>"), std::string::npos) << body;
  EXPECT_EQ(CountOf(body, "<w:type "), 1) << body;
  EXPECT_EQ(written.ReadBack(), "");
}

TEST(DocxWriterText, HeadersAndFootersGetPartsOfTheirOwn) {
  TWritten written("{\\header\\pard head\\par}{\\footer\\pard foot\\par}body\\par");
  ASSERT_TRUE(written.Read);
  TPackageView view(written.Bytes);
  EXPECT_NE(view.Part("word/header1.xml").find("<w:t>head</w:t>"), std::string::npos);
  EXPECT_NE(view.Part("word/footer1.xml").find("<w:t>foot</w:t>"), std::string::npos);
  EXPECT_NE(written.Body.find("<w:headerReference w:type=\"default\" r:id=\"rId"), std::string::npos) << written.Body;
  EXPECT_NE(written.Body.find("<w:footerReference w:type=\"default\" r:id=\"rId"), std::string::npos);
  EXPECT_EQ(written.ReadBack(), "");
}

// A document whose parts pass the size they are held to whole goes out as a stream, the document
// part and the notes part alike: each reads back as written, with its runs, tabs, bookmarks and
// notes, and the notes in the order of their references; written again, it reads back the same.
TEST(DocxWriterText, ALongDocumentReadsBackWhole) {
  constexpr int kCount = 5000;
  std::string rtf = "{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}";
  const std::string words = "Parts are written as they are made & deflated <as they come>. ";
  for (int i = 0; i < kCount; ++i) {
    rtf += "\\pard\\plain Paragraph " + std::to_string(i) + " {\\b " + words + "}\\tab {\\i\\f1 " + words + "}";
    if (i % 250 == 0) rtf += "{\\*\\bkmkstart mark" + std::to_string(i) + "}here{\\*\\bkmkend mark" + std::to_string(i) + "}";
    if (i % 100 == 0) rtf += "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} note " + std::to_string(i) + " " + words + "}";
    rtf += "\\par\n";
  }
  TWritten written(rtf);
  ASSERT_TRUE(written.Read);
  ASSERT_FALSE(written.Bytes.empty());
  EXPECT_GT(written.Body.size(), TZipDeflatedEntry::kDefaultHoldLimit);
  EXPECT_EQ(CountOf(written.Body, "<w:p>") + CountOf(written.Body, "<w:p/>"), 5000);
  EXPECT_EQ(CountOf(written.Body, "<w:bookmarkStart "), 20);
  EXPECT_EQ(CountOf(written.Footnotes, "<w:footnote w:id="), 50);
  EXPECT_LT(written.Footnotes.find("note 100 "), written.Footnotes.find("note 4900 "));
  EXPECT_NE(written.Body.rfind("Paragraph 4999 "), std::string::npos);
  docxtest::TDocxRun run(written.Bytes);
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.Document.StoryCount(stMain), written.Doc.StoryCount(stMain));
  EXPECT_EQ(run.Text(), rtftest::StoryChars(written.Doc, stMain));
  EXPECT_EQ(run.StoryText(stFootnotes), rtftest::StoryChars(written.Doc, stFootnotes));
  EXPECT_EQ(SecondRoundTrip(written.Bytes), "");
}

}  // namespace
