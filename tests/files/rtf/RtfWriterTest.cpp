// The RTF writer's output for the cases that matter, byte for byte where the form is fixed.
#include <gtest/gtest.h>

#include "../LoadFakes.h"
#include "RtfReaderSupport.h"
#include "../SaveSupport.h"
#include "document/AutoList.h"
#include "document/Field.h"
#include "document/Section.h"
#include "document/StyleList.h"
#include "platform/FakeFileService.h"

using namespace savetest;
using rtftest::TFontEnvironment;

namespace {

// The body after the format reset of the prologue.
std::string Body(const std::string& rtf) {
  // The search runs from the back, so the result starts at the last reset in the output. Text
  // without a reset, such as the "#failed" of SaveThroughFile, comes back whole and shows up in
  // the failed comparison.
  const std::string reset = "\\pard\\plain";
  const size_t at = rtf.rfind(reset);
  return at == std::string::npos ? rtf : rtf.substr(at);
}

// A document saved to a fake file with the dispatcher.
std::string SaveThroughFile(TDoc& doc, const TSaveServices& base = {}) {
  TFakeFileService files;
  // The services are copied so that a test's settings are kept while the file service is replaced.
  // The fake files live only as long as this call, so the written bytes are returned by value.
  TSaveServices services = base;
  services.Files = &files;
  TDocSavingOptions options;
  options.Format = kFormatRtf;
  options.Range = MainTextRange(doc);
  options.Flags = sfCopy;
  options.FileName = "/out.rtf";
  if (WriteDocument(doc, options, services) != srSaved) return "#failed";
  return files.Find("/out.rtf")->Data;
}

class RtfWriter : public ::testing::Test {
protected:
  // Fonts is declared before Doc, so the font environment exists before the document is built and
  // outlives it.
  RtfWriter() : Doc(true) {}
  TFontEnvironment Fonts;
  TDoc Doc;
};

TEST_F(RtfWriter, FrameAndTablesOfAPlainDocument) {
  SetMainText(Doc, {"Hello", "world"});
  const std::string rtf = WriteToMemory(Doc);
  // A backward search from position 0 can only match at position 0, so this checks that the output
  // starts with the frame rather than merely contains it.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\deflang", 0), 0u) << rtf;
  // Without styles there is no style sheet to write.
  EXPECT_TRUE(Has(rtf, "{\\fonttbl{\\f0\\fcharset0 Aaa Default;}}{\\colortbl;}{\\*\\generator")) << rtf;
  EXPECT_TRUE(Has(rtf, "{\\*\\generator Quillora Word Processor 2.0.1.0;}{\\info}")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\htmautsp\\useltbaln\\alntblind")) << rtf;
  // The measures are in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches, with side
  // margins of 1.25 inches and 1 inch above and below.
  EXPECT_TRUE(Has(rtf, "\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440")) << rtf;
  // Font and size are written once. The second paragraph changes neither, so its text follows the
  // line break without any control word.
  EXPECT_EQ(Body(rtf), "\\pard\\plain\\f0\\fs24 Hello\\par\r\nworld\\par\r\n}");
}

TEST_F(RtfWriter, BoldBetweenRecordsThatSetItBackIsAGroup) {
  SetMainText(Doc, {"a"});
  TPar& par = *Doc.ParAt(0);
  // The stream is emptied and rebuilt by hand so that format records can stand between the
  // characters. The paragraph mark then has to be appended by hand too, as the last record.
  par.DeleteStream(0, par.Stream.Size());
  par.AppendText("a");
  par.AppendRecord(csBold, 1);
  par.AppendText("bold");
  par.AppendRecord(csBold, 0);
  par.AppendText("c");
  par.AppendRecord(csItalic, 1);
  par.AppendText("italic");
  par.AppendRecord(rcSpecialChar, ccParMark);
  // The italic run is not set back before the paragraph ends: no group.
  EXPECT_EQ(Body(WriteToMemory(Doc)), "\\pard\\plain\\f0\\fs24 a{\\b bold}c\\i italic\\par\r\n}");
}

TEST_F(RtfWriter, SpecialAndUtf16CharactersAsTheyAreWritten) {
  SetMainText(Doc, {""});
  TPar& par = *Doc.ParAt(0);
  par.DeleteStream(0, par.Stream.Size());
  par.AppendText("x");
  par.AppendRecord(rcSpecialChar, ccEmSpace);
  par.AppendText("y");
  par.AppendRecord(rcWideChar, 0xFF21);
  par.AppendRecord(rcWideChar, 0x20AC);
  par.AppendRecord(rcSpecialChar, ccTab);
  par.AppendRecord(rcSpecialChar, ccNonBreakingSpace);
  // These three characters are RTF syntax, so each must get a backslash in front of it or the
  // reader would see a group or a control word.
  par.AppendText("{\\}");
  par.AppendRecord(rcSpecialChar, ccParMark);
  EXPECT_EQ(Body(WriteToMemory(Doc)),
            "\\pard\\plain\\f0\\fs24 x\\u8195  y\\u-223?\\u8364?\\tab\\~\\{\\\\\\}\\par\r\n}");
}

TEST_F(RtfWriter, EightBitTextIsRawOnlyInFilesWithoutDoubleByteFonts) {
  SetMainText(Doc, {"caf\xe9"});
  // The same text takes three forms: escaped in memory; with the default settings in a file, the
  // raw byte and a backslash with CR as the short form of \par; and escaped with the long \par
  // again once SuperCompactSave is off.
  EXPECT_EQ(Body(WriteToMemory(Doc)), "\\pard\\plain\\f0\\fs24 caf\\'e9\\par\r\n}");
  EXPECT_EQ(Body(SaveThroughFile(Doc)), "\\pard\\plain\\f0\\fs24 caf\xe9\\\r}");
  TSaveServices services;
  services.Settings.SuperCompactSave = false;
  EXPECT_EQ(Body(SaveThroughFile(Doc, services)), "\\pard\\plain\\f0\\fs24 caf\\'e9\\par\r\n}");
  // A font of a double-byte charset anywhere in the range forces escapes even in files.
  Doc.ParAt(0)->InsertRecord(0, csFont, Fonts.Font("MS Mincho", 128));
  // With the record inserted at the start, the whole text lies in the charset 128 font. That
  // charset is Shift-JIS, where 0xE9 is a lead byte, so a raw "é" could be read together with the
  // byte after it. The long \par form returns along with the escapes.
  Doc.ParAt(0)->AppendRecord(csFont, 0);
  const std::string rtf = SaveThroughFile(Doc);
  EXPECT_TRUE(Has(rtf, "\\fcharset128 MS Mincho;}")) << rtf;
  EXPECT_TRUE(Has(rtf, "caf\\'e9\\par\r\n")) << rtf;
}

TEST_F(RtfWriter, EmptyInformationFieldsWriteNoGroup) {
  SetMainText(Doc, {"x"});
  Doc.Properties = TDocProperties{};
  EXPECT_TRUE(Has(WriteToMemory(Doc), "{\\info}"));
  Doc.Properties.Title = u"Report";
  Doc.Properties.Author = u"Ann";
  Doc.Properties.LastSavedBy = u"Ann";
  Doc.Properties.Keywords = u"caf\xe9";
  const std::string rtf = WriteToMemory(Doc);
  EXPECT_TRUE(Has(rtf, "{\\info{\\title Report}{\\author Ann}"
                       "{\\upr{\\keywords caf\\'e9}{\\*\\ud{\\keywords caf\\u233?}}}}"))
      << rtf;
  EXPECT_FALSE(Has(rtf, "\\subject"));
  EXPECT_FALSE(Has(rtf, "\\operator"));  // the same as the author
}

TEST_F(RtfWriter, TheThirdUsedListIsListId65538AndLs3) {
  SetMainText(Doc, {"one", "two", "three"});
  Doc.NewList();  // not used by any paragraph: gets no number
  for (int i = 0; i < 3; ++i) {
    // Only lists that a paragraph refers to are counted. The third of them gets id 65538 and \ls3;
    // had the unused list above taken a number, 65539 would appear, which the last check rules
    // out.
    TAutoList* list = Doc.NewList();
    list->Type = ltSingleLevel;
    list->Levels[0].NumberFormat = i == 0 ? nfBullet : nfArabic;
    // The level text starts with U+0000, the placeholder for the number of level 0, so its length
    // must be given or the string would end there. It is written as \'02\'00. with the length 2
    // first, and \levelnumbers \'01 gives the placeholder's position.
    list->Levels[0].LevelText = i == 0 ? WideString(u"\u2022") : WideString(u"\x00.", 2);
    Doc.ParAt(i)->Format.Set(psList, static_cast<int32_t>(list->Handle));
  }
  const std::string rtf = WriteToMemory(Doc);
  EXPECT_TRUE(Has(rtf, "{\\list\\listsimple{\\listlevel\\levelstartat1\\levelnfc0\\leveljc0"
                       "{\\leveltext \\'02\\'00.;}{\\levelnumbers \\'01;}\\levelfollow0}\\listid65538}"))
      << rtf;
  // A bullet has one character and no placeholder, hence the length \'01 and an empty
  // \levelnumbers. U+2022 is decimal 8226.
  EXPECT_TRUE(Has(rtf, "{\\leveltext \\'01\\u8226 ?;}{\\levelnumbers ;}")) << rtf;
  EXPECT_TRUE(Has(rtf, "{\\listoverride\\listid65538\\listoverridecount0\\ls3}")) << rtf;
  EXPECT_TRUE(Has(rtf, "\\ls3 three\\par")) << rtf;
  EXPECT_FALSE(Has(rtf, "\\listid65539"));
}

TEST_F(RtfWriter, ClearingKeepWithNextResetsTheParagraph) {
  SetMainText(Doc, {"kept", "free"});
  Doc.ParAt(0)->Format.Set(psKeepNext, 1);
  Doc.ParAt(0)->Format.Set(psLeftIndent, 360);
  // Both paragraphs have the same indent, so keep-with-next is the only difference. It is dropped
  // by \pard, which clears the indent as well, and therefore \li360 has to be written a second
  // time.
  Doc.ParAt(1)->Format.Set(psLeftIndent, 360);
  EXPECT_EQ(Body(WriteToMemory(Doc)),
            "\\pard\\plain\\f0\\fs24\\li360\\keepn kept\\par\r\n\\pard\\li360 free\\par\r\n}");
}

TEST_F(RtfWriter, AFieldIsWrittenWithItsInstructionAndResult) {
  SetMainText(Doc, {""});
  TField* field = Doc.NewField(rtField);
  field->Kind = fkDate;
  field->Text = "DATE \\@ \"d\"";
  TPar& par = *Doc.ParAt(0);
  par.DeleteStream(0, par.Stream.Size());
  par.AppendText("on ");
  // The start and end records carry the same field handle, which ties the text between them to the
  // field as its result.
  par.AppendRecord(rcRangeStart, static_cast<int32_t>(field->Handle));
  // Bold is switched on inside the field and never off. The group around the field carries \b, and
  // as closing that group ends its formatting, \b must be repeated for the full stop that follows.
  par.AppendRecord(csBold, 1);
  par.AppendText("7");
  par.AppendRecord(rcRangeEnd, static_cast<int32_t>(field->Handle));
  par.AppendText(".");
  par.AppendRecord(rcSpecialChar, ccParMark);
  EXPECT_EQ(Body(WriteToMemory(Doc)),
            "\\pard\\plain\\f0\\fs24 on {\\b{\\field{\\*\\fldinst{\\f0  DATE \\\\@ \"d\" }}{\\fldrslt{\\f0 7}}}}\\b .\\par\r\n}");
  // Without markup, only the result stays.
  EXPECT_EQ(Body(WriteToMemory(Doc, kFormatRtf, sfPlainContent)), "\\pard\\plain\\f0\\fs24 on \\b 7.\\par\r\n}");
}

}  // namespace

namespace {

TEST_F(RtfWriter, ARangeEndingInsideTheFirstSectionWritesNoSectionProperties) {
  SetMainText(Doc, {"one", "two"});
  TMemory memory;
  TDocSavingOptions options = MemoryOptions(Doc, memory);
  // The range covers the first two characters of "one". It stops before the paragraph mark, so the
  // body ends without \par.
  MakeDocRange(0, 0, 0, 2, options.Range);
  ASSERT_EQ(WriteDocument(Doc, options, TSaveServices{}), srSaved);
  const std::string rtf(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Size()));
  EXPECT_FALSE(Has(rtf, "\\paperw")) << rtf;
  EXPECT_FALSE(Has(rtf, "\\sectfullsaved")) << rtf;
  EXPECT_EQ(Body(rtf), "\\pard\\plain\\f0\\fs24 on\r\n}");
  // Saving the whole document does write the page size, which shows that its absence above comes
  // from the range and not from the document.
  EXPECT_TRUE(Has(WriteToMemory(Doc), "\\paperw12240"));
}

TEST_F(RtfWriter, TheCaretIsKeptWhenTheSettingAsksAndNotInCopies) {
  SetMainText(Doc, {"one", "two"});
  MakeDocPos(1, 2, Doc.Edit.Caret);
  TSaveServices services;
  EXPECT_FALSE(Has(WriteToMemory(Doc, kFormatRtf, 0, services), "\\dskparnr"));
  services.Settings.SaveCaretPos = true;
  EXPECT_TRUE(Has(WriteToMemory(Doc, kFormatRtf, 0, services), "\\dskparnr1\\dskcharnr2}"));
  // A copy leaves the caret out even though the setting is still on.
  EXPECT_FALSE(Has(WriteToMemory(Doc, kFormatRtf, sfCopy, services), "\\dskparnr"));
  services.Settings.SaveCaretPos = false;
  // A safe copy is the exception: the caret is written although the setting is off and sfCopy is
  // passed.
  services.Situation = ssSafeCopy;
  EXPECT_TRUE(Has(WriteToMemory(Doc, kFormatRtf, sfCopy, services), "\\dskparnr1\\dskcharnr2}"));
}

}  // namespace

namespace {

TEST_F(RtfWriter, StyleSheetEntries) {
  SetMainText(Doc, {"title", "text"});
  TStyleList& styles = Doc.Styles();
  // Styles refer to each other by index, so the order of the AddNew calls matters: Normal is 0,
  // the heading 1 and the quote 2.
  TStyle* normal = styles.AddNew();
  normal->Name = "Normal";
  normal->DisplayName = "Normal";
  normal->BuiltinId = bsNormal;
  normal->CharFormat[csSize] = 22;
  TStyle* heading = styles.AddNew();
  heading->Name = "Heading 1";
  heading->BuiltinId = bsHeading1;
  heading->BasedOn = 0;
  heading->NextStyle = 0;
  heading->CharFormat[csBold] = 1;
  heading->ParFormat[psKeepNext] = 1;
  heading->ParFormat[psOutlineLevel] = 0;
  // The low byte holds the modifiers (1 Shift, 2 Alt, 4 Ctrl) and the next byte the key. The shift
  // binds tighter than the bitwise or, giving 0x7105, where 0x71 is the virtual key code of F2 and
  // is written as \fn2.
  heading->HotKey = 0x04 | 0x01 | 0x71 << 8;  // Ctrl+Shift+F2
  TStyle* quote = styles.AddNew();
  quote->Name = "Quote";
  quote->BasedOn = 0;
  quote->ParFormat[psLeftIndent] = 720;
  quote->HotKey = 0x02 | 'Q' << 8;  // Alt+Q
  Doc.ParAt(0)->Format.Set(psStyle, 1);
  Doc.ParAt(0)->Format.Set(psOutlineLevel, 0);
  // The document's styles take the numbers 0 to 2, so the character styles that the writer adds by
  // itself start at 3.
  const std::string rtf = WriteToMemory(Doc);
  // Style 0 has no \s; every style has \snext (its own index when it names none); the resolved
  // formatting, then what the style sets itself; built-in names in lower case.
  EXPECT_TRUE(Has(rtf, "{\\stylesheet{\\snext0\\f0\\fs22\\fi0\\li0\\ri0\\ql{\\*\\stloverrides\\fs22} Normal;}"
                       "{\\s1{\\*\\keycode\\shift\\ctrl \\fn2}\\sbasedon0\\snext0\\f0\\fs22\\b\\fi0\\li0\\ri0\\ql"
                       "\\keepn{\\*\\stloverrides\\b\\keepn\\outlinelevel0} heading 1;}"
                       "{\\s2{\\*\\keycode\\alt Q}\\sbasedon0\\snext2\\f0\\fs22\\fi0\\li720\\ri0\\ql"
                       "{\\*\\stloverrides\\li720} Quote;}"
                       "{\\*\\cs3\\additive Default Paragraph Font;}{\\*\\cs4\\additive\\sbasedon3 Footnote Reference;}"
                       "{\\*\\cs5\\additive\\sbasedon3 Endnote Reference;}}"))
      << rtf;
  // A paragraph of a heading style carries no outline level of its own.
  EXPECT_EQ(Body(rtf), "\\pard\\plain\\f0\\fs24\\s1 title\\par\r\n\\pard text\\par\r\n}");
}

}  // namespace

namespace {

TEST_F(RtfWriter, AFieldLeftOpenIsClosedWithinItsGroup) {
  SetMainText(Doc, {""});
  TField* field = Doc.NewField(rtField);
  field->Kind = fkPage;
  field->Text = "PAGE";
  TPar& par = *Doc.ParAt(0);
  par.DeleteStream(0, par.Stream.Size());
  par.AppendRecord(rcRangeStart, static_cast<int32_t>(field->Handle));
  par.AppendText("1");
  par.AppendRecord(rcSpecialChar, ccParMark);  // no end mark in the text
  const std::string body = Body(WriteToMemory(Doc));
  EXPECT_EQ(body, "\\pard\\plain\\f0\\fs24{{\\field{\\*\\fldinst{\\f0  PAGE }}{\\fldrslt{\\f0 1\\par\r\n}}}}}");
  // Body cuts off the prologue and with it the brace that opens the file, so a balanced output has
  // exactly one more closing brace here: 7 against 6.
  EXPECT_EQ(std::count(body.begin(), body.end(), '{'), std::count(body.begin(), body.end(), '}') - 1);
}

}  // namespace

namespace {

// Each page-number format goes out as its own word, so a roman or letter numbering shows the
// same after the file is read back.
TEST_F(RtfWriter, PageNumberFormatsWriteTheirOwnWord) {
  SetMainText(Doc, {"one"});
  const struct {
    uint8_t Format;
    const char* Word;
  } cases[] = {{pnDecimal, "\\pgndec"},      {pnLowerLetters, "\\pgnlcltr"}, {pnUpperLetters, "\\pgnucltr"},
               {pnLowerRoman, "\\pgnlcrm"}, {pnUpperRoman, "\\pgnucrm"}};
  for (const auto& c : cases) {
    // The one document is reused with a new format each time. None of the five words is contained
    // in another, so the substring search cannot take one for the other.
    Doc.SectionAt(0)->PageNumberFormat = c.Format;
    EXPECT_TRUE(Has(WriteToMemory(Doc), c.Word)) << c.Word;
  }
}

}  // namespace
