// Real DOCX packages made by other programs, and damaged ones: every one opens or is refused
// cleanly, and the main text of each matches the text of its fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <map>

#include "DocxTestSupport.h"
#include "files/LoadMessages.h"
#include "document/ContentStream.h"
#include "document/Field.h"
#include "files/LoadFixups.h"
#include "formats/LibreOfficeText.h"
#include "support/Fixtures.h"
#include "support/ScriptedPictureDownloader.h"
#include "support/TestSupport.h"

using docxtest::TDocxRun;
namespace fs = std::filesystem;

namespace {

// Packages that are no DOCX documents to open: refused by detection or the reader.
const std::map<std::string, std::string> kRefused = {
    {"bug53475-password-is-solrcell.docx", "password-encrypted: a compound file, not a package"},
    {"protected_agile.docx", "password-encrypted: a compound file, not a package"},
    {"protected_upper_case.docx", "password-encrypted: a compound file, not a package"},
    {"testWORD_protected_passtika.docx", "password-encrypted: a compound file, not a package"},
};

std::vector<fs::path> DocxFilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".docx" || extension == ".dotx")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(DocxCorpus, EveryPackageOpensWithWellFormedParagraphs) {
  QUILLORA_NEEDS_CORPUS();
  rtftest::TFontEnvironment fonts;
  const std::vector<fs::path> files = DocxFilesIn(testsupport::CorpusDir() / "docx");
  ASSERT_GE(files.size(), 100u);
  // A package that takes minutes of processor time has met something quadratic (the largest,
  // 15 MB of XML, takes a few seconds of it under the sanitizers). Processor time rather than
  // wall time: other work on the machine does not make a package look slow.
  const auto processorSeconds = [] {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  };
  for (const fs::path& file : files) {
    const double started = processorSeconds();
    TDocxRun run(testsupport::ReadFileBytes(file));
    EXPECT_LT(processorSeconds() - started, 60.0) << file;
    if (kRefused.count(file.filename().string()) != 0) {
      EXPECT_FALSE(run.Ok) << file;
      EXPECT_TRUE(run.Messages.Shown(kMsgEncryptedWord)) << file;
      continue;
    }
    ASSERT_TRUE(run.Ok) << file;
    const TDoc& doc = run.Document;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      const TPar& par = *doc.ParAt(i);
      uint32_t flags = scHandles;
      if (i != doc.StoryCount(stMain) - 1) flags |= scParagraph;
      EXPECT_TRUE(CheckStream(par.Stream.Data(), par.Stream.Size(), flags, &doc).Ok()) << file << " paragraph " << i;
    }
    for (int32_t i = 0; i < doc.FieldCount(); ++i) {
      const TField& field = *doc.FieldAt(i);
      EXPECT_LE(ComparePositions(field.Start, field.End), 0) << file << " range object " << i;
    }
  }
}

// The main text equals LibreOffice's text conversion in tests/data/docx-text (white space
// normalised, list labels passed over), bar the files listed with their reasons in
// LibreOfficeText.h, which must still differ.
TEST(DocxCorpus, MainTextEqualsTheTextConversion) {
  QUILLORA_NEEDS_CORPUS();
  rtftest::TFontEnvironment fonts;
  int compared = 0;
  for (const fs::path& file : DocxFilesIn(testsupport::CorpusDir() / "docx")) {
    const std::string name = file.filename().string();
    const fs::path fixture = testsupport::SourceDir() / "tests" / "data" / "docx-text" / (file.stem().string() + ".txt");
    if (!fs::exists(fixture) || kRefused.count(name) != 0) continue;
    TDocxRun run(testsupport::ReadFileBytes(file));
    ASSERT_TRUE(run.Ok) << name;
    const std::string libreOffice = testsupport::ReadFileBytes(fixture);
    const std::string seen = run.MainPlainText();
    const bool matches = libreofficetext::MatchesBarListLabels(seen, libreOffice);
    const auto exception = libreofficetext::DocxTextExceptions().find(name);
    if (exception != libreofficetext::DocxTextExceptions().end()) {
      EXPECT_FALSE(matches) << name << " is listed as differing but matches now";
      if (exception->second != libreofficetext::kTextBoxes) continue;
      // Only the text boxes and frames differ: with them left out, the rest is LibreOffice's text.
      TDocxRun boxless(libreofficetext::DocxWithoutTextBoxes(testsupport::ReadFileBytes(file)));
      ASSERT_TRUE(boxless.Ok) << name;
      const std::string rest = boxless.MainPlainText();
      EXPECT_TRUE(libreofficetext::MatchesBarListLabels(rest, libreOffice))
          << name << " without its text boxes\n"
          << libreofficetext::FirstDifference(rest, libreOffice);
      ++compared;
      continue;
    }
    EXPECT_TRUE(matches) << name << "\nours:        " << seen.substr(0, 2000)
                         << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(libreOffice).substr(0, 2000);
    ++compared;
  }
  EXPECT_GE(compared, 150);
}

// Damaged files that still hold a sound package, each with the reason it opens.
const std::map<std::string, std::string> kSoundDamaged = {
    {"51921-Word-Crash067.docx", "a sound package that made another program crash"},
    {"clusterfuzz-testcase-minimized-POIXWPFFuzzer-6733884933668864.docx",
     "only the theme part is damaged (its checksum fails); the theme is optional and the main text reads whole"},
};

TEST(DocxCorpus, DamagedPackagesAreRefusedWithAMessage) {
  QUILLORA_NEEDS_CORPUS();
  rtftest::TFontEnvironment fonts;
  int refused = 0;
  for (const fs::path& file : DocxFilesIn(testsupport::CorpusDir() / "bad")) {
    const std::string name = file.filename().string();
    TDocxRun run(testsupport::ReadFileBytes(file));
    if (kSoundDamaged.count(name) != 0) {
      EXPECT_TRUE(run.Ok) << name;
      continue;
    }
    EXPECT_FALSE(run.Ok) << name;
    EXPECT_GE(run.Messages.Count(), 1u) << name;
    ++refused;
  }
  EXPECT_GE(refused, 12);
}

TEST(DocxCorpus, AnExternalEntityIsNeverFetched) {
  QUILLORA_NEEDS_CORPUS();
  rtftest::TFontEnvironment fonts;
  testsupport::TScriptedPictureDownloader downloader;  // counts every fetch a load asks for
  downloader.Succeed = false;
  TDocxRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "bad" / "ExternalEntityInText.docx"), "/doc.docx",
               &downloader);
  EXPECT_FALSE(run.Ok);
  EXPECT_GE(run.Messages.Count(), 1u);
  EXPECT_EQ(downloader.Urls.size(), 0u);
  // No file besides the package was made or opened.
  EXPECT_EQ(run.Files.FileNames(), std::vector<std::filesystem::path>{"/doc.docx"});
}

TEST(DocxCorpus, MacroEnabledDocumentsAreNoDocx) {
  QUILLORA_NEEDS_CORPUS();
  rtftest::TFontEnvironment fonts;
  for (const char* name : {"45690.docm", "SimpleMacro.docm"}) {
    TDocxRun run(testsupport::ReadFileBytes(testsupport::CorpusDir() / "docx" / name));
    EXPECT_NE(run.Document.FormatId, kFormatDocx) << name;
    EXPECT_TRUE(run.Messages.Shown(kMsgMacroWord)) << name;
  }
}

// The same two cases in packages of our own.
TEST(DocxPackage, AnExternalEntityOfOurOwnPackageIsNeverFetched) {
  rtftest::TFontEnvironment fonts;
  testsupport::TScriptedPictureDownloader downloader;  // counts every fetch a load asks for
  downloader.Succeed = false;
  docxtest::TPackage package;
  package.Body("<w:p><w:r><w:t>before &ext; after</w:t></w:r></w:p>");
  std::string& xml = package.Parts["word/document.xml"];
  xml.insert(xml.find("<w:document"), "<!DOCTYPE w:document [<!ENTITY ext SYSTEM \"http://127.0.0.1:9/entity.txt\">]>");
  TDocxRun run(package.Build(), "/doc.docx", &downloader);
  EXPECT_FALSE(run.Ok);
  EXPECT_GE(run.Messages.Count(), 1u);
  EXPECT_EQ(downloader.Urls.size(), 0u);
  EXPECT_EQ(run.Files.FileNames(), std::vector<std::filesystem::path>{"/doc.docx"});
}

TEST(DocxPackage, MacroEnabledMainPartsAreNoDocx) {
  rtftest::TFontEnvironment fonts;
  for (const char* type : {"application/vnd.ms-word.document.macroEnabled.main+xml",
                           "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"}) {
    docxtest::TPackage package;
    package.Body("<w:p><w:r><w:t>macros</w:t></w:r></w:p>");
    package.MainType = type;
    TDocxRun run(package.Build());
    EXPECT_NE(run.Document.FormatId, kFormatDocx) << type;
  }
}

}  // namespace
