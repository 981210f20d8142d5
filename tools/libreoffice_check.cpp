// Developer check, run by hand where LibreOffice is installed (build/test/tools/libreoffice_check;
// not part of ctest or CI): every corpus RTF is read, written by our RTF writer, and the written file is converted to text by LibreOffice (soffice --headless
// --convert-to txt). The text LibreOffice finds in our file must be the text of our document.
// White space is normalised as in the reader's comparison with LibreOffice.
//
// DOCX: LibreOffice converts every corpus package to text and our reader must find the same
// main text. With QUILLORA_REWRITE_FIXTURES=1 LibreOffice's texts replace the fixtures of
// tests/data/docx-text that the DOCX corpus test compares with.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "DocxTestSupport.h"
#include "LoadFakes.h"
#include "rtf/RtfReaderSupport.h"
#include "rtf/RtfReadBack.h"
#include "SaveSupport.h"
#include "files/DocLoadTarget.h"
#include "support/TestSupport.h"

extern char** environ;

using rtftest::TFontEnvironment;
namespace fs = std::filesystem;

using rtftest::ReadInto;

namespace {

// Files whose text LibreOffice shows differently, each with the reason.
const std::map<std::string, std::string> kExceptions = {
    {"list_complex.rtf", "LibreOffice writes the list labels from our list table as text"},
    {"list_multiparagraph.rtf", "LibreOffice writes the bullet labels as text"},
    {"testRTFListLibreOffice.rtf", "LibreOffice writes the list labels as text"},
    {"testRTFTIKA_2899.rtf", "LibreOffice writes the bullet labels as text"},
};

// Runs a program from an argument list and waits for it; its exit status.
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string MainText(const TDoc& doc) {
  std::vector<const TPar*> pars;
  for (int32_t i = 0; i < doc.StoryCount(stMain); ++i) pars.push_back(doc.ParAt(i));
  return rtftest::NormalizeWhiteSpace(rtftest::PlainTextOf(pars));
}

TEST(RtfLibreOffice, OurRtfShowsOurTextInLibreOffice) {
  TFontEnvironment fonts;
  loadfakes::TMessages messages;
  testsupport::TempDir dir;
  const fs::path written = dir / "written";
  const fs::path converted = dir / "converted";
  fs::create_directories(written);
  std::map<std::string, std::string> expected;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "rtf")) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".rtf" || kExceptions.count(name) != 0) continue;
    TDoc doc(true);
    if (!ReadInto(doc, testsupport::ReadFileBytes(entry.path()))) continue;
    TSaveServices services;
    TDocSavingOptions options;
    options.Flags = sfCopy;
    options.FileName = written / name;
    options.Range = MainTextRange(doc);
    ASSERT_EQ(WriteDocument(doc, options, services), srSaved) << name;
    expected[name] = MainText(doc);
  }
  ASSERT_GE(expected.size(), 30u);
  std::vector<std::string> args = {"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                   converted.string()};
  for (const auto& [name, text] : expected) args.push_back((written / name).string());
  ASSERT_EQ(RunProgram(args), 0) << "soffice could not be run";
  for (const auto& [name, text] : expected) {
    const fs::path txt = converted / (fs::path(name).stem().string() + ".txt");
    ASSERT_TRUE(fs::exists(txt)) << "LibreOffice did not open our " << name;
    std::string seen = testsupport::ReadFileBytes(txt);
    if (seen.compare(0, 3, "\xEF\xBB\xBF") == 0) seen.erase(0, 3);
    EXPECT_EQ(rtftest::NormalizeWhiteSpace(seen), text) << name;
  }
}

TEST(DocxLibreOffice, OurMainTextIsLibreOfficesText) {
  TFontEnvironment fonts;
  testsupport::TempDir dir;
  const fs::path converted = dir / "converted";
  std::vector<fs::path> packages;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / "docx")) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".docx" || extension == ".dotx") packages.push_back(entry.path());
  }
  std::sort(packages.begin(), packages.end());
  ASSERT_GE(packages.size(), 100u);
  std::vector<std::string> args = {"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                   converted.string()};
  for (const fs::path& package : packages) args.push_back(package.string());
  ASSERT_EQ(RunProgram(args), 0) << "soffice could not be run";
  const char* rewrite = std::getenv("QUILLORA_REWRITE_FIXTURES");
  const fs::path fixtures = testsupport::SourceDir() / "tests" / "data" / "docx-text";
  for (const fs::path& package : packages) {
    const fs::path txt = converted / (package.stem().string() + ".txt");
    if (!fs::exists(txt)) continue;  // LibreOffice refused it (an encrypted package)
    std::string seen = testsupport::ReadFileBytes(txt);
    if (seen.compare(0, 3, "\xEF\xBB\xBF") == 0) seen.erase(0, 3);
    if (rewrite != nullptr && std::string(rewrite) == "1") {
      testsupport::WriteFileBytes(fixtures / txt.filename(), seen);
      continue;
    }
    docxtest::TDocxRun run(testsupport::ReadFileBytes(package));
    ASSERT_TRUE(run.Ok) << package;
    EXPECT_EQ(run.MainPlainText(), rtftest::NormalizeWhiteSpace(seen)) << package.filename();
  }
}

}  // namespace
