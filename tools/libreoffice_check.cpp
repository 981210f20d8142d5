// Developer check, run by hand where LibreOffice is installed (build/test/tools/libreoffice_check;
// not part of ctest or CI): every corpus RTF is read, written by our RTF writer, and the written file is converted to text by LibreOffice (soffice --headless
// --convert-to txt). The text LibreOffice finds in our file must be the text of our document.
// White space is normalised as in the reader's comparison with LibreOffice.
//
// DOCX: LibreOffice converts every corpus package to text and our reader must find the same
// main text, list labels passed over, bar the files listed in tests/formats/LibreOfficeText.h.
// With QUILLORA_REWRITE_FIXTURES=1 LibreOffice's texts replace the fixtures of
// tests/data/docx-text that the DOCX corpus test compares with.
//
// OpenDocument: the same for every corpus .odt and the fixtures of tests/data/odt-text.
//
// Word binary: the same for every corpus .doc (and the .docm that holds one) and the fixtures of
// tests/data/doc-text.
//
// CorpusTextShare (needs no LibreOffice): for RTF, DOCX, Word binary and OpenDocument, the share of corpus files
// whose main text equals the stored LibreOffice text (tests/data/<format>-text): equal but for list
// labels, as the corpus tests compare; and with a word ratio of at least 0.99, the list labels
// LibreOffice writes counted as words and set aside (the ratio is twice the words both texts hold,
// counted as multisets, over the words of both). Files listed for the text boxes and frames that
// LibreOffice's text export leaves out are counted once more with those left out of ours too.
//   build/test/tools/libreoffice_check --gtest_filter='CorpusTextShare.*'
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DocxTestSupport.h"
#include "WordTestSupport.h"
#include "LoadFakes.h"
#include "rtf/RtfReaderSupport.h"
#include "rtf/RtfReadBack.h"
#include "SaveSupport.h"
#include "files/DocLoadTarget.h"
#include "OdtSupport.h"
#include "formats/LibreOfficeText.h"
#include "support/Fixtures.h"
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

// Converts every corpus file of the folder with one of the extensions by LibreOffice and hands
// each text LibreOffice wrote to check with the file; with QUILLORA_REWRITE_FIXTURES=1 the texts
// are written into tests/data/<fixtures> instead. Files LibreOffice refused (encrypted packages)
// are passed over.
void CompareWithLibreOffice(const std::string& folder, const std::vector<std::string>& extensions,
                            size_t minimumCount, const std::string& fixtures,
                            const std::function<void(const fs::path&, const std::string&)>& check) {
  testsupport::TempDir dir;
  const fs::path converted = dir / "converted";
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder)) {
    const std::string extension = entry.path().extension().string();
    if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), minimumCount);
  std::vector<std::string> args = {"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                   converted.string()};
  for (const fs::path& file : files) args.push_back(file.string());
  ASSERT_EQ(RunProgram(args), 0) << "soffice could not be run";
  const char* rewrite = std::getenv("QUILLORA_REWRITE_FIXTURES");
  const fs::path fixtureFolder = testsupport::SourceDir() / "tests" / "data" / fixtures;
  for (const fs::path& file : files) {
    const fs::path txt = converted / (file.stem().string() + ".txt");
    if (!fs::exists(txt)) continue;
    std::string seen = testsupport::ReadFileBytes(txt);
    if (seen.compare(0, 3, "\xEF\xBB\xBF") == 0) seen.erase(0, 3);
    if (rewrite != nullptr && std::string(rewrite) == "1") testsupport::WriteFileBytes(fixtureFolder / txt.filename(), seen);
    else check(file, seen);
  }
}

TEST(DocxLibreOffice, OurMainTextIsLibreOfficesText) {
  TFontEnvironment fonts;
  CompareWithLibreOffice("docx", {".docx", ".dotx"}, 100, "docx-text", [](const fs::path& package, const std::string& seen) {
    if (libreofficetext::DocxTextExceptions().count(package.filename().string()) != 0) return;
    docxtest::TDocxRun run(testsupport::ReadFileBytes(package));
    if (!run.Ok) return;  // refused (an encrypted package LibreOffice could open); the corpus test covers it
    EXPECT_TRUE(libreofficetext::MatchesBarListLabels(run.MainPlainText(), seen))
        << package.filename() << "\nours:        " << run.MainPlainText()
        << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(seen);
  });
}

// The live mode of the Word binary fixtures (tests/data/doc-text).
TEST(DocLibreOffice, OurMainTextIsLibreOfficesText) {
  TFontEnvironment fonts;
  CompareWithLibreOffice("doc", {".doc", ".docm"}, 100, "doc-text", [](const fs::path& file, const std::string& seen) {
    if (libreofficetext::DocTextExceptions().count(file.filename().string()) != 0) return;
    wordread::TWordRun run(testsupport::ReadFileBytes(file));
    if (!run.Ok) return;  // refused (encrypted, or no Word 6 to 2003 document); the corpus test covers it
    EXPECT_TRUE(libreofficetext::MatchesBarListLabels(run.MainPlainText(), seen))
        << file.filename() << "\nours:        " << run.MainPlainText()
        << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(seen);
  });
}

// The live mode of the OpenDocument fixtures (tests/data/odt-text).
TEST(OdtLibreOffice, OurMainTextIsLibreOfficesText) {
  TFontEnvironment fonts;
  CompareWithLibreOffice("odt", {".odt"}, 40, "odt-text", [](const fs::path& package, const std::string& seen) {
    if (libreofficetext::OdtTextExceptions().count(package.filename().string()) != 0) return;
    odttest::TOdtRun run(testsupport::ReadFileBytes(package), "/" + package.filename().string());
    ASSERT_TRUE(run.Ok) << package;
    const std::string ours = rtftest::NormalizeWhiteSpace(run.PlainText());
    EXPECT_TRUE(libreofficetext::MatchesBarListLabels(ours, seen))
        << package.filename() << "\nours:        " << ours << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(seen);
  });
}

// Twice the words both texts hold (as multisets) over the words of both.
double WordRatio(const std::vector<std::string>& ours, const std::vector<std::string>& theirs) {
  if (ours.empty() && theirs.empty()) return 1.0;
  std::map<std::string, int> counts;
  for (const std::string& word : ours) ++counts[word];
  size_t common = 0;
  for (const std::string& word : theirs) {
    auto it = counts.find(word);
    if (it != counts.end() && it->second > 0) {
      --it->second;
      ++common;
    }
  }
  return 2.0 * static_cast<double>(common) / static_cast<double>(ours.size() + theirs.size());
}

std::vector<std::string> WordsOf(const std::string& normalised) {
  std::vector<std::string> words;
  for (size_t at = 0; at < normalised.size();) {
    size_t end = normalised.find(' ', at);
    if (end == std::string::npos) end = normalised.size();
    if (end > at) words.push_back(normalised.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

TEST(CorpusTextShare, OfFilesEqualToTheStoredLibreOfficeText) {
  QUILLORA_NEEDS_CORPUS();
  TFontEnvironment fonts;
  struct TFormat {
    const char* Folder;
    const char* Fixtures;
    std::function<bool(const fs::path&, std::string&)> Read;
    // The text with the text boxes and frames LibreOffice's text export leaves out left out too,
    // for the files listed for them (none for RTF).
    std::function<bool(const fs::path&, std::string&)> ReadWithoutBoxes;
  };
  const TFormat formats[] = {
      {"rtf", "rtf-text",
       [](const fs::path& file, std::string& text) {
         TDoc doc(true);
         if (!ReadInto(doc, testsupport::ReadFileBytes(file))) return false;
         text = MainText(doc);
         return true;
       },
       nullptr},
      {"docx", "docx-text",
       [](const fs::path& file, std::string& text) {
         docxtest::TDocxRun run(testsupport::ReadFileBytes(file));
         text = run.MainPlainText();
         return run.Ok;
       },
       [](const fs::path& file, std::string& text) {
         const auto listed = libreofficetext::DocxTextExceptions().find(file.filename().string());
         if (listed == libreofficetext::DocxTextExceptions().end() || listed->second != libreofficetext::kTextBoxes)
           return false;
         docxtest::TDocxRun run(libreofficetext::DocxWithoutTextBoxes(testsupport::ReadFileBytes(file)));
         text = run.MainPlainText();
         return run.Ok;
       }},
      {"doc", "doc-text",
       [](const fs::path& file, std::string& text) {
         wordread::TWordRun run(testsupport::ReadFileBytes(file));
         text = run.MainPlainText();
         return run.Ok;
       },
       nullptr},
      {"odt", "odt-text",
       [](const fs::path& file, std::string& text) {
         odttest::TOdtRun run(testsupport::ReadFileBytes(file), "/" + file.filename().string());
         text = rtftest::NormalizeWhiteSpace(run.PlainText());
         return run.Ok;
       },
       [](const fs::path& file, std::string& text) {
         const auto listed = libreofficetext::OdtTextExceptions().find(file.filename().string());
         if (listed == libreofficetext::OdtTextExceptions().end() || listed->second != libreofficetext::kTextBoxes)
           return false;
         odttest::TOdtRun run(libreofficetext::OdtWithoutTextBoxes(testsupport::ReadFileBytes(file)),
                              "/" + file.filename().string());
         text = rtftest::NormalizeWhiteSpace(run.PlainText());
         return run.Ok;
       }},
  };
  for (const TFormat& format : formats) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / format.Folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    int total = 0, equal = 0, ratioCounted = 0, ratioAside = 0, equalBoxesAside = 0;
    std::string differing;
    for (const fs::path& file : files) {
      const fs::path fixture = testsupport::SourceDir() / "tests" / "data" / format.Fixtures / (file.stem().string() + ".txt");
      if (!fs::exists(fixture)) continue;
      std::string theirs = testsupport::ReadFileBytes(fixture);
      if (theirs.compare(0, 3, "\xEF\xBB\xBF") == 0) theirs.erase(0, 3);
      for (size_t at = theirs.find("\xE2\x80\x86"); at != std::string::npos; at = theirs.find("\xE2\x80\x86", at))
        theirs.replace(at, 3, " ");
      ++total;
      std::string ours;
      if (!format.Read(file, ours)) {
        differing += " " + file.filename().string() + "(unread)";
        continue;
      }
      const bool same = libreofficetext::MatchesBarListLabels(ours, theirs);
      equal += same ? 1 : 0;
      std::string boxless;
      equalBoxesAside += same || (format.ReadWithoutBoxes && format.ReadWithoutBoxes(file, boxless) &&
                                  libreofficetext::MatchesBarListLabels(boxless, theirs))
                             ? 1
                             : 0;
      const std::vector<std::string> ourWords = WordsOf(ours);
      std::vector<std::string> all, aside;
      for (const libreofficetext::TToken& token : libreofficetext::LibreOfficeTokens(theirs)) {
        all.push_back(token.Text);
        if (!token.Label) aside.push_back(token.Text);
      }
      const double counted = WordRatio(ourWords, all);
      const double setAside = WordRatio(ourWords, aside);
      ratioCounted += counted >= 0.99 ? 1 : 0;
      ratioAside += setAside >= 0.99 ? 1 : 0;
      if (!same) {
        char ratio[32];
        std::snprintf(ratio, sizeof ratio, "(%.3f)", setAside);
        differing += " " + file.filename().string() + ratio;
      }
    }
    const auto percent = [total](int n) { return total == 0 ? 0 : (100 * n + total / 2) / total; };
    std::printf("%-5s %3d files: equal bar list labels %3d (%d %%), and with the text boxes LibreOffice leaves out "
                "set aside %3d (%d %%); word ratio >= 0.99 with labels %3d (%d %%), labels set aside %3d (%d %%)\n"
                "      differing:%s\n",
                format.Folder, total, equal, percent(equal), equalBoxesAside, percent(equalBoxesAside), ratioCounted,
                percent(ratioCounted), ratioAside, percent(ratioAside), differing.c_str());
    EXPECT_GT(total, 0) << format.Folder;
  }
}

}  // namespace
