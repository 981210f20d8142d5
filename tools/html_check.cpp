// Developer check, run by hand where tidy and LibreOffice are installed (build/test/tools/html_check;
// not part of ctest or CI): every corpus RTF, DOCX and OpenDocument file is written as a web page;
// tidy (tidy -e -q) must report no error in any page, and the text LibreOffice reads from each
// page (soffice --headless --infilter="HTML (StarWriter)" --convert-to txt) must be the text of
// our document (main text, then the notes), white space normalised, list labels passed over, bar
// the files listed with their reasons.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Par.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "files/rtf/RtfReaderSupport.h"
#include "formats/LibreOfficeText.h"
#include "formats/html/HtmlPageText.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

extern char** environ;
namespace fs = std::filesystem;

namespace {

// Pages whose text LibreOffice shows differently, each with the reason.
const std::map<std::string, std::string> kLibreOfficeExceptions = {
};

// Runs a program from an argument list, its output into a file; its exit status.
int RunProgram(const std::vector<std::string>& args, const fs::path& output = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(HtmlPages, TidyFindsNoErrorAndLibreOfficeReadsOurText) {
  static TDocumentServices services;
  testsupport::TempDir dir;
  const fs::path written = dir / "written";
  const fs::path converted = dir / "converted";
  fs::create_directories(written);
  std::map<std::string, std::string> expected;  // page name -> text
  int tidyErrors = 0;
  for (const char* folder : {"rtf", "docx", "odt"}) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(testsupport::CorpusDir() / folder)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      const std::string extension = file.extension().string();
      if (extension != ".rtf" && extension != ".docx" && extension != ".odt") continue;
      TDoc doc(true);
      if (!ReadDocumentFile(doc, file)) continue;
      const std::string page = file.stem().string() + "_" + extension.substr(1) + ".htm";
      TDocSavingOptions options;
      options.Flags = sfHtml | sfCopy;
      options.FileName = written / page;
      options.Range = MainTextRange(doc);
      TSaveServices saving;
      ASSERT_EQ(WriteDocument(doc, options, saving), srSaved) << file;
      const fs::path report = dir / (page + ".tidy");
      const int status = RunProgram({"tidy", "-e", "-q", (written / page).string()}, report);
      if (status >= 2) {
        ++tidyErrors;
        ADD_FAILURE() << "tidy finds errors in the page of " << file.filename() << ":\n" << testsupport::ReadFileBytes(report);
      }
      expected[page] = htmltest::DocumentText(doc);
    }
  }
  std::printf("%zu pages written, %d with tidy errors\n", expected.size(), tidyErrors);
  ASSERT_GE(expected.size(), 100u);
  std::vector<std::string> args = {"soffice", "-env:UserInstallation=file://" + (dir / "profile").string(),
                                   "--headless", "--infilter=HTML (StarWriter)", "--convert-to",
                                   "txt:Text (encoded):UTF8", "--outdir", converted.string()};
  for (const auto& [page, text] : expected) args.push_back((written / page).string());
  ASSERT_EQ(RunProgram(args), 0) << "soffice could not be run";
  int differing = 0;
  for (const auto& [page, text] : expected) {
    const fs::path txt = converted / (fs::path(page).stem().string() + ".txt");
    ASSERT_TRUE(fs::exists(txt)) << "LibreOffice did not open our " << page;
    if (kLibreOfficeExceptions.count(page) != 0) continue;
    std::string seen = testsupport::ReadFileBytes(txt);
    if (seen.compare(0, 3, "\xEF\xBB\xBF") == 0) seen.erase(0, 3);
    if (!libreofficetext::MatchesBarListLabels(text, seen)) {
      ++differing;
      ADD_FAILURE() << page << "\nours:        " << text.substr(0, 800)
                    << "\nLibreOffice: " << rtftest::NormalizeWhiteSpace(seen).substr(0, 800);
    }
  }
  std::printf("%d pages whose text LibreOffice reads differently\n", differing);
}

}  // namespace
