// Every OpenDocument file of the corpus opens through the loading pipeline; its main text equals
// LibreOffice's text conversion in tests/data/odt-text (white space normalised, list labels passed
// over), bar the files listed with their reasons in LibreOfficeText.h.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "OdtSupport.h"
#include "document/ContentStream.h"
#include "formats/LibreOfficeText.h"
#include "support/Fixtures.h"
#include "support/TestSupport.h"
#include "support/ZipBuilder.h"

namespace fs = std::filesystem;
using odttest::TOdtRun;

namespace {

TEST(OdtCorpus, EveryFileOpensWithItsMainText) {
  // Has to stand before the directory is read, since directory_iterator throws when the directory
  // does not exist.
  QUILLORA_NEEDS_CORPUS();
  rtftest::TFontEnvironment fonts;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "odt"))
    if (entry.path().extension() == ".odt") files.push_back(entry.path());
  // The order of directory_iterator is unspecified; sorting makes the files run, and fail, in the
  // same order everywhere.
  std::sort(files.begin(), files.end());
  // Keeps an empty or partly copied corpus from passing with little or nothing tested.
  ASSERT_GE(files.size(), 40u);
  int compared = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // This file must fail to open, which the next test checks.
    if (name == "testODTEncrypted.odt") continue;
    TOdtRun run(testsupport::ReadFileBytes(file), "/" + name);
    ASSERT_TRUE(run.Ok) << name;
    EXPECT_EQ(run.Document.FormatId, kFormatOdt) << name;
    const TDoc& doc = run.Document;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      const TPar& par = *doc.ParAt(i);
      // Each paragraph's stream is checked with scParagraph except the last one of the main story.
      // With five main paragraphs that is index 4; the paragraphs of later stories, from index 5
      // on, have the flag again.
      uint32_t flags = scHandles;
      if (i != doc.StoryCount(stMain) - 1) flags |= scParagraph;
      EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), flags, &doc).Ok()) << name << " paragraph " << i;
    }
    const fs::path expectedFile = testsupport::SourceDir() / "tests/data/odt-text" / (file.stem().string() + ".txt");
    // Every file that opens needs its expected text, so a new corpus file has to come with one,
    // even if it is listed as an exception.
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile;
    const std::string libreOffice = testsupport::ReadFileBytes(expectedFile);
    const std::string actual = rtftest::NormalizeWhiteSpace(run.PlainText());
    const bool matches = libreofficetext::MatchesBarListLabels(actual, libreOffice);
    const auto exception = libreofficetext::OdtTextExceptions().find(name);
    if (exception != libreofficetext::OdtTextExceptions().end()) {
      // A listed file that matches fails the test, so the list cannot keep entries that are no
      // longer needed.
      EXPECT_FALSE(matches) << name << " is listed as differing but matches now";
      // Files that differ for another reason end here and are not counted as compared; the checks
      // on opening and on their streams have been made by then.
      if (exception->second != libreofficetext::kTextBoxes) continue;
      // Only the text boxes differ: with their content left out, the rest is LibreOffice's text.
      TOdtRun boxless(libreofficetext::OdtWithoutTextBoxes(testsupport::ReadFileBytes(file)), "/" + name);
      ASSERT_TRUE(boxless.Ok) << name;
      const std::string rest = rtftest::NormalizeWhiteSpace(boxless.PlainText());
      EXPECT_TRUE(libreofficetext::MatchesBarListLabels(rest, libreOffice))
          << name << " without its text boxes\n" << libreofficetext::FirstDifference(rest, libreOffice);
      ++compared;
      continue;
    }
    EXPECT_TRUE(matches) << name << "\nours:        " << actual
                         << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(libreOffice);
    ++compared;
  }
  // Sets a limit to the exceptions: if too many files were listed, fewer than 35 would be left and
  // the test would fail.
  EXPECT_GE(compared, 35);
}

TEST(OdtCorpus, EncryptedDocumentFailsWithTheMessage) {
  QUILLORA_NEEDS_CORPUS();
  TOdtRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "odt" / "testODTEncrypted.odt"), "/enc.odt");
  EXPECT_FALSE(run.Ok);
  // Exactly one message is wanted, so a general error shown on top of this one would fail. The
  // assertion also guards the index below.
  ASSERT_EQ(run.Messages.Count(), 1u);
  EXPECT_EQ(run.Messages[0].Text,
            "Document \"/enc.odt\" cannot be opened because Quillora does not support encrypted OpenDocument documents.");
}

TEST(OdtCorpus, AFileThatIsNoZipIsNotTakenForAPackage) {
  QUILLORA_NEEDS_CORPUS();
  loadfakes::TMessages messages;
  TOdtRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "bad" / "testODTnotaZipFile.odt"), "/bad.odt");
  // Only the format is checked: the test says nothing on whether the file opens as something else.
  EXPECT_NE(run.Document.FormatId, kFormatOdt);
}

// The same two cases in files of our own: a package whose content is encrypted, and text under
// a document's name.
TEST(OdtPackage, AnEncryptedContentFailsWithTheMessage) {
  testsupport::TZipBuilder zip;
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  // The encryption-data element in the entry of content.xml is what marks the part as encrypted.
  // The checksum, vector and salt are mere fillers, and the size of 512 agrees with the bytes
  // added below.
  zip.Add("META-INF/manifest.xml",
          "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
          "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
          "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\" manifest:size=\"512\">"
          "<manifest:encryption-data manifest:checksum-type=\"SHA1/1K\" manifest:checksum=\"AAAA\">"
          "<manifest:algorithm manifest:algorithm-name=\"Blowfish CFB\" manifest:initialisation-vector=\"AAAA\"/>"
          "<manifest:key-derivation manifest:key-derivation-name=\"PBKDF2\" manifest:iteration-count=\"1024\" manifest:salt=\"AAAA\"/>"
          "</manifest:encryption-data></manifest:file-entry></manifest:manifest>");
  std::string cipher(512, '\0');
  // Fills the part with a fixed pattern in place of real cipher text: 11, 48, 85 and so on, cut to
  // one byte, so that every run gets the same content and it is no XML.
  for (size_t k = 0; k < cipher.size(); ++k) cipher[k] = static_cast<char>(k * 37 + 11);
  zip.Add("content.xml", cipher, false);
  TOdtRun run(zip.Build(), "/enc.odt");
  EXPECT_FALSE(run.Ok);
  ASSERT_EQ(run.Messages.Count(), 1u);
  EXPECT_EQ(run.Messages[0].Text,
            "Document \"/enc.odt\" cannot be opened because Quillora does not support encrypted OpenDocument documents.");
}

TEST(OdtPackage, TextUnderADocumentsNameIsNotTakenForAPackage) {
  loadfakes::TMessages messages;
  // The name ends in .odt but the bytes are plain text without a zip signature, so the extension
  // alone must not decide the format.
  TOdtRun run("This file has the name of a document but holds a line of text.\n", "/bad.odt");
  EXPECT_NE(run.Document.FormatId, kFormatOdt);
}

}  // namespace
