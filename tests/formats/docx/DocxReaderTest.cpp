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
