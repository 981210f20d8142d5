// Every document of the corpus of real files (and every damaged one) opened as the program opens
// a file, laid out and closed again, with the leak checker asked after each file: a leak the
// program owns fails the test naming the file that caused it. What libraries keep by design is
// suppressed in support/leak-suppressions.txt, each with its reason. One test per folder, so
// that the shards share them.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// True when the leak checker finds memory that nothing reaches any more. The checker itself is
// checked first: a block hidden from it (its address kept only scrambled) must be reported, and
// is then freed, so that a run with the checker off cannot pass for a clean one.
bool LeakCheckerWorks() {
  std::fputs("The leak checker is tried on a block hidden from it: the leak report that follows is expected.\n", stderr);
  volatile uintptr_t hidden = reinterpret_cast<uintptr_t>(new char[48]) ^ 0x5A5A5A5A5A5A5A5Au;
  const bool reported = __lsan_do_recoverable_leak_check() != 0;
  delete[] reinterpret_cast<char*>(hidden ^ 0x5A5A5A5A5A5A5A5Au);
  return reported;
}

class CorpusLeaks : public ::testing::TestWithParam<const char*> {
protected:
  const TDocumentServices FServices;
};

TEST_P(CorpusLeaks, NoFileLeavesMemoryBehind) {
  const fs::path folder = testsupport::CorpusDir() / GetParam();
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.file_size() <= 4 * 1024 * 1024) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << folder;
  ASSERT_TRUE(LeakCheckerWorks()) << "the leak checker is off (ASAN_OPTIONS detect_leaks=1)";
  ASSERT_EQ(__lsan_do_recoverable_leak_check(), 0) << "memory leaked before the sweep";
  // The first file after which memory leaked: the checker reports everything unreachable, so a
  // leak would be reported again after every later file.
  std::string leaking;
  for (const fs::path& file : files) {
    {
      TSilentLoadUi ui;
      TLoadServices services;
      services.Ui = &ui;
      TDoc doc(true);
      TDocLoadTarget target(doc);
      TDocOpeningOptions options;
      options.Format = kFormatDetect;
      options.FileName = file;
      if (LoadDocument(target, options, services)) doc.Paginate(0, TDoc::kPaginateAll);
    }
    if (__lsan_do_recoverable_leak_check() != 0) {
      leaking = file.filename().string();
      break;
    }
  }
  EXPECT_EQ(leaking, "") << "memory leaked after opening this file (the report above names the allocations)";
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusLeaks, ::testing::Values("rtf", "doc", "docx", "odt", "wri", "html", "epub", "bad"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
