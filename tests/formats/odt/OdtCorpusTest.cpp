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
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using odttest::TOdtRun;

namespace {

TEST(OdtCorpus, EveryFileOpensWithItsMainText) {
  rtftest::TFontEnvironment fonts;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "odt"))
    if (entry.path().extension() == ".odt") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 40u);
  int compared = 0;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    if (name == "testODTEncrypted.odt") continue;
    TOdtRun run(testsupport::ReadFileBytes(file), "/" + name);
    ASSERT_TRUE(run.Ok) << name;
    EXPECT_EQ(run.Document.FormatId, kFormatOdt) << name;
    const TDoc& doc = run.Document;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      const TPar& par = *doc.ParAt(i);
      uint32_t flags = scHandles;
      if (i != doc.StoryCount(stMain) - 1) flags |= scParagraph;
      EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), flags, &doc).Ok()) << name << " paragraph " << i;
    }
    const fs::path expectedFile = testsupport::SourceDir() / "tests/data/odt-text" / (file.stem().string() + ".txt");
    ASSERT_TRUE(fs::exists(expectedFile)) << expectedFile;
    const std::string libreOffice = testsupport::ReadFileBytes(expectedFile);
    const std::string actual = rtftest::NormalizeWhiteSpace(run.PlainText());
    const bool matches = libreofficetext::MatchesBarListLabels(actual, libreOffice);
    if (libreofficetext::OdtTextExceptions().count(name) != 0) {
      EXPECT_FALSE(matches) << name << " is listed as differing but matches now";
      continue;
    }
    EXPECT_TRUE(matches) << name << "\nours:        " << actual
                         << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(libreOffice);
    ++compared;
  }
  EXPECT_GE(compared, 35);
}

TEST(OdtCorpus, EncryptedDocumentFailsWithTheMessage) {
  TOdtRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "odt" / "testODTEncrypted.odt"), "/enc.odt");
  EXPECT_FALSE(run.Ok);
  EXPECT_TRUE(run.Messages.Shown("Error opening document \"%s\"."));
}

TEST(OdtCorpus, AFileThatIsNoZipIsNotTakenForAPackage) {
  loadfakes::TMessages messages;
  TOdtRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "bad" / "testODTnotaZipFile.odt"), "/bad.odt");
  EXPECT_NE(run.Document.FormatId, kFormatOdt);
}

}  // namespace
