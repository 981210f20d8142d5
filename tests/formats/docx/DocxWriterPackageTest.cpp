// The DOCX writer's package: its parts, content types, relationships, settings and properties,
// and the document read back by our own reader.
#include <gtest/gtest.h>

#include <algorithm>

#include "DocxWriterSupport.h"
#include "core/DateTime.h"
#include "support/DocPropertiesSamples.h"

using namespace docxwritetest;

namespace {

// Nothing optional may appear for plain text: no numbering, no font table. The list is compared
// whole, so a new part that is always written has to be added here.
TEST(DocxWriterPackage, APlainDocumentHasExactlyTheEightParts) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {"Hello world"});
  const std::string bytes = WritePackage(doc);
  ASSERT_FALSE(bytes.empty());
  TPackageView package(bytes);
  std::vector<std::string> names = package.Names();
  // The order of the zip entries is not under test, so the names are sorted; the expected list
  // must be in byte order too, with "[" before "_" before the lower-case letters.
  std::sort(names.begin(), names.end());
  const std::vector<std::string> expected = {"[Content_Types].xml", "_rels/.rels", "docProps/app.xml",
                                             "docProps/core.xml", "word/_rels/document.xml.rels",
                                             "word/document.xml", "word/settings.xml", "word/styles.xml"};
  EXPECT_EQ(names, expected);
  const std::string types = package.Part("[Content_Types].xml");
  // rfind with position 0 matches only at the very beginning, so this asks whether the part starts
  // with the declaration, a single carriage return and the root element.
  EXPECT_EQ(types.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r<Types ", 0), 0u) << types;
  EXPECT_EQ(CountOf(types, "<Default "), 2);
  // Five of the eight entries need their own type: all but [Content_Types].xml itself and the two
  // .rels parts.
  EXPECT_EQ(CountOf(types, "<Override "), 5);
  // The settings are the document part's first relationship, with the counter's first id.
  const std::string rels = package.Part("word/_rels/document.xml.rels");
  EXPECT_NE(rels.find("<Relationship Id=\"rId0\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/settings\" Target=\"settings.xml\"/>"),
            std::string::npos)
      << rels;
  const std::string packageRels = package.Part("_rels/.rels");
  EXPECT_NE(packageRels.find("Id=\"rId1\""), std::string::npos);
  EXPECT_NE(packageRels.find("Target=\"docProps/app.xml\""), std::string::npos);
}

// The second paragraph has the characters that XML reserves, so it fails if the writer leaves one
// unescaped or the reader does not turn it back. In Text() a "|" follows each paragraph, the last
// one included.
TEST(DocxWriterPackage, ThePackageReadsBackAsTheSameDocument) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {"First paragraph", "Second & <third> \"quoted\""});
  const std::string bytes = WritePackage(doc);
  ASSERT_FALSE(bytes.empty());
  docxtest::TDocxRun run(bytes);
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(CompareDocs(doc, run.Document), "");
  EXPECT_EQ(run.Text(), "First paragraph|Second & <third> \"quoted\"|");
}

TEST(DocxWriterPackage, CoreDatesAndPeopleAsTheirConditionsSay) {
  TEnvironment environment;
  struct TCase {
    const char* What;
    TDateTime Created, Revised;
    const char16_t* Author;
    const char16_t* LastSavedBy;
    bool HasCreated, HasModified, HasLastModifiedBy;
  };
  // A date of 0 counts as not set. A modified date equal to the created one is left out, and in
  // that row the last person, who is also the author, is left out as well. The last row shows that
  // a modified date does not depend on a created one.
  const TCase cases[] = {
      {"no dates", 0, 0, u"", u"", false, false, false},
      {"modified equal to created", 46000.5, 46000.5, u"Ann", u"Ann", true, false, false},
      {"modified later", 46000.5, 46001.25, u"Ann", u"Bob", true, true, true},
      {"only modified", 0, 46001.25, u"", u"Bob", false, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TDoc doc(true);
    MakeDoc(doc, {"x"});
    doc.Properties.Created = c.Created;
    doc.Properties.Revised = c.Revised;
    doc.Properties.Author = c.Author;
    doc.Properties.LastSavedBy = c.LastSavedBy;
    TPackageView package(WritePackage(doc, sfCopy));
    const std::string core = package.Part("docProps/core.xml");
    // Each check compares presence with the expected flag, so an element written where it should
    // be missing fails too.
    EXPECT_EQ(core.find("<dcterms:created xsi:type=\"dcterms:W3CDTF\">") != std::string::npos, c.HasCreated) << core;
    EXPECT_EQ(core.find("<dcterms:modified") != std::string::npos, c.HasModified) << core;
    EXPECT_EQ(core.find("<cp:lastModifiedBy>") != std::string::npos, c.HasLastModifiedBy) << core;
    // The author is turned into a string first, since comparing the two pointers would compare
    // addresses, not text.
    EXPECT_EQ(core.find("<dc:creator>Ann</dc:creator>") != std::string::npos, std::u16string(c.Author) == u"Ann") << core;
  }
}

TEST(DocxWriterPackage, TheCaretIsKeptOnlyWhenAskedForAndNotInACopy) {
  TEnvironment environment;
  struct TCase {
    bool SaveCaretPos;
    uint8_t Flags;
    int32_t Par, Char;
    const char* Expected;
  };
  // A caret index of 0 is not written, so each of the two can appear alone. Where no caret is
  // expected, the text runs from the version comment straight to the closing tag, which leaves no
  // room for one between them. The fourth row has the setting on and sfCopy still suppresses it.
  const TCase cases[] = {
      {true, 0, 1, 3, "<!-- qrw:caretPosPar=1 --><!-- qrw:caretPosChar=3 -->"},
      {true, 0, 0, 3, "<!-- qrw:caretPosChar=3 -->"},
      {true, 0, 1, 0, "<!-- qrw:caretPosPar=1 --></Properties>"},
      {true, sfCopy, 1, 3, "<!-- qrw:appVersion=2.0.1.0 --></Properties>"},
      {false, 0, 1, 3, "<!-- qrw:appVersion=2.0.1.0 --></Properties>"},
  };
  for (const TCase& c : cases) {
    // The flags are cast because a uint8_t would be printed as a character.
    SCOPED_TRACE(testing::Message() << c.SaveCaretPos << " " << int(c.Flags) << " " << c.Par << " " << c.Char);
    TDoc doc(true);
    MakeDoc(doc, {"one", "two three"});
    // The positions lie inside the text: paragraph 1 is "two three", and in the row with paragraph
    // 0 character 3 is the end of "one".
    doc.Edit.Caret.Par = c.Par;
    doc.Edit.Caret.Char = c.Char;
    TSaveServices services;
    services.Settings.SaveCaretPos = c.SaveCaretPos;
    TPackageView package(WritePackage(doc, c.Flags, services));
    const std::string app = package.Part("docProps/app.xml");
    EXPECT_NE(app.find(c.Expected), std::string::npos) << app;
    EXPECT_NE(app.find("<Application>Quillora Word Processor</Application>"), std::string::npos) << app;
  }
}

// XML readers may drop blanks at the ends of w:t unless xml:space="preserve" is there. A blank
// between words needs no such mark, and the third paragraph checks that none is written for it.
TEST(DocxWriterPackage, TextWithOuterSpacesKeepsThem) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {" leading", "trailing ", "in side"});
  const std::string bytes = WritePackage(doc);
  const std::string body = TPackageView(bytes).Part("word/document.xml");
  EXPECT_NE(body.find("<w:t xml:space=\"preserve\"> leading</w:t>"), std::string::npos) << body;
  EXPECT_NE(body.find("<w:t xml:space=\"preserve\">trailing </w:t>"), std::string::npos) << body;
  EXPECT_NE(body.find("<w:t>in side</w:t>"), std::string::npos) << body;
  docxtest::TDocxRun run(bytes);
  EXPECT_EQ(run.Text(), " leading|trailing |in side|");
}

// Both packages come from one unchanged document in one process, so this fails if the writer puts
// in something random or lets a counter run on from one save to the next.
TEST(DocxWriterPackage, TheSameDocumentGivesTheSameBytes) {
  TEnvironment environment;
  TDoc doc(true);
  MakeDoc(doc, {"Stable"});
  EXPECT_EQ(WritePackage(doc), WritePackage(doc));
}

// The six texts in Greek and Japanese go into core.xml as UTF-8 and come back as written.
TEST(DocxWriterPackage, DocumentInformationInAnyScriptReadsBack) {
  TEnvironment environment;
  for (const testsupport::TPropertiesSample& sample : testsupport::ScriptPropertiesSamples()) {
    SCOPED_TRACE(sample.What);
    TDoc doc(true);
    MakeDoc(doc, {"x"});
    // Replaces all the properties at once, dates included, so nothing from the new document mixes
    // with the sample.
    doc.Properties = sample.Properties;
    const std::string bytes = WritePackage(doc, sfCopy);
    const std::string core = TPackageView(bytes).Part("docProps/core.xml");
    // Only the title is looked up in the raw part, to prove that it stands there as UTF-8 text;
    // the other texts are covered by the comparison after reading.
    EXPECT_NE(core.find("<dc:title>" + WideToUtf8String(sample.Properties.Title) + "</dc:title>"), std::string::npos)
        << core;
    docxtest::TDocxRun run(bytes);
    ASSERT_TRUE(run.Ok);
    // An empty result means no difference; otherwise the failure message shows it together with
    // the whole part.
    EXPECT_EQ(testsupport::PropertiesTextDifference(doc.Properties, run.Document.Properties), "") << core;
  }
}

}  // namespace
