#include <gtest/gtest.h>

#include "DocxTestSupport.h"
#include "support/CompoundFileBuilder.h"
#include "document/Section.h"
#include "document/StyleList.h"

using docxtest::TDocxRun;
using docxtest::TPackage;

namespace {

std::string PlainPar(const std::string& text) { return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>"; }

TEST(DocxReader, ReadsParagraphsOfADocumentAndATemplate) {
  rtftest::TFontEnvironment fonts;
  for (const bool asTemplate : {false, true}) {
    TDocxRun run(TPackage().Body(PlainPar("Hello") + PlainPar("World"), asTemplate).Build());
    ASSERT_TRUE(run.Ok);
    EXPECT_EQ(run.Text(), "Hello|World|");
    EXPECT_EQ(run.Messages.Count(), 0u);
  }
}

}  // namespace

namespace {

// A main part with three w:body elements (some programs write them, though the format allows
// one): every body's text is read, in order.
TEST(DocxMainPart, EveryBodyOfAMainPartIsRead) {
  docxtest::TPackage package;
  package.Body("");
  std::string bodies;
  for (const char* text : {"First body.", "Second body.", "Third body."})
    bodies += std::string("<w:body><w:p><w:r><w:t>") + text + "</w:t></w:r></w:p></w:body>";
  package.Parts["word/document.xml"] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<w:document" +
                                       std::string(docxtest::kNamespaces) + ">" + bodies + "</w:document>";
  rtftest::TFontEnvironment fonts;
  docxtest::TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  EXPECT_EQ(run.MainPlainText(), "First body. Second body. Third body.");
}

}  // namespace

namespace {

// Word files this program knows but does not read say what they are, instead of asking whether
// to open them as plain text: a DOCX package encrypted with a password (a compound file holding
// the encrypted package) and Word packages with macros.
TEST(DocxMainPart, EncryptedAndMacroPackagesSayWhatTheyAre) {
  rtftest::TFontEnvironment fonts;
  testsupport::TCompoundFileBuilder encrypted;
  encrypted.AddStream(u"EncryptionInfo", std::string(64, '\x04'));
  encrypted.AddStream(u"EncryptedPackage", std::string(5000, '\x5A'));
  docxtest::TDocxRun locked(encrypted.Build());
  EXPECT_FALSE(locked.Ok);
  ASSERT_EQ(locked.Messages.Count(), 1u);
  EXPECT_EQ(locked.Messages[0].Text,
            "Document \"/doc.docx\" cannot be opened because Quillora does not support MS Word encrypted documents.");
  for (const char* type : {"application/vnd.ms-word.document.macroEnabled.main+xml",
                           "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"}) {
    docxtest::TPackage package;
    package.Body("<w:p><w:r><w:t>macros</w:t></w:r></w:p>");
    package.MainType = type;
    docxtest::TDocxRun run(package.Build(), "/macros.docm");
    EXPECT_FALSE(run.Ok) << type;
    ASSERT_EQ(run.Messages.Count(), 1u) << type;
    EXPECT_EQ(run.Messages[0].Text, "Document \"/macros.docm\" cannot be opened because Quillora does not support MS "
                                    "Word documents with macros (.docm, .dotm).");
  }
  // A compound file without an encrypted package is no such thing.
  testsupport::TCompoundFileBuilder other;
  other.AddStream(u"Contents", "plain bytes");
  docxtest::TDocxRun plain(other.Build());
  for (size_t i = 0; i < plain.Messages.Count(); ++i)
    EXPECT_EQ(plain.Messages[i].Text.find("cannot be opened because"), std::string::npos);
}

}  // namespace

namespace {

// The main part is read as it is inflated: a part of several hundred kilobytes (many pieces,
// elements cut between them) reads every paragraph in order, a bookmark opened in the first
// paragraph and closed in the last spans them all, and the section properties at the body's end
// are read. A main part whose checksum fails is not read, as before; an empty body is an empty
// document.
TEST(DocxMainPart, ALongMainPartIsReadAsItIsInflated) {
  rtftest::TFontEnvironment fonts;
  std::string body = "<w:p><w:bookmarkStart w:id=\"1\" w:name=\"all\"/><w:r><w:t>start</w:t></w:r></w:p>";
  const int count = 6000;
  for (int i = 0; i < count; ++i)
    body += "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Paragraph " +
            std::to_string(i) + " of the long part, written out at some length </w:t></w:r></w:p>";
  body += "<w:p><w:r><w:t>end</w:t></w:r><w:bookmarkEnd w:id=\"1\"/></w:p>"
          "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>";
  TPackage package;
  package.Body(body);
  ASSERT_GT(package.Parts["word/document.xml"].size(), 700000u);
  docxtest::TDocxRun run(package.Build());
  ASSERT_TRUE(run.Ok);
  const std::vector<std::string> pars = run.Pars();
  ASSERT_EQ(pars.size(), static_cast<size_t>(count + 2));
  EXPECT_NE(pars[1].find("Paragraph 0 of the long part"), std::string::npos) << pars[1];
  EXPECT_NE(pars[count].find("Paragraph 5999 of the long part"), std::string::npos) << pars[count];
  EXPECT_NE(pars[count + 1].find("end"), std::string::npos);
  const TField* bookmark = nullptr;
  for (int32_t i = 0; i < run.Document.FieldCount(); ++i)
    if (run.Document.FieldAt(i)->Type == rtBookmark) bookmark = run.Document.FieldAt(i);
  ASSERT_NE(bookmark, nullptr);
  EXPECT_EQ(bookmark->Start.Par, 0);
  EXPECT_EQ(bookmark->End.Par, count + 1);
  ASSERT_NE(run.Document.SectionAt(0), nullptr);
  EXPECT_EQ(run.Document.SectionAt(0)->Page.Width, 11906);

  // The same package with one byte of the stored main part changed.
  testsupport::TZipBuilder zip;
  TPackage damaged;
  damaged.Body(body);
  std::string bytes;
  {
    std::string types = "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                        "content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/><Override "
                        "PartName=\"/word/document.xml\" ContentType=\"" + damaged.MainType + "\"/></Types>";
    zip.Add("[Content_Types].xml", types);
    zip.Add("word/document.xml", damaged.Parts["word/document.xml"], false);
    bytes = zip.Build();
    const size_t at = bytes.find("Paragraph 5000 ");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'p';
  }
  docxtest::TDocxRun broken(bytes);
  EXPECT_FALSE(broken.Ok);

  docxtest::TDocxRun empty(TPackage().Body("").Build());
  EXPECT_TRUE(empty.Ok);
}

}  // namespace
