// Damaged copies of the corpus's documents: each file cut short at three places and with bytes
// flipped at seeded places is read from memory with the format its extension names, under the
// sanitizers. A reader either refuses the bytes or gives a document that lays out; it never
// crashes, reads outside its input or hangs. One test per format, so that the shards share them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "document/Doc.h"
#include "document/Par.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "services/DocumentServices.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

struct TFormatCase {
  const char* Folder;
  int32_t Format;
};

// The variants of one file: cut at a quarter, a half and near the end, and three copies with
// eight bytes flipped each (in the first kilobyte, where headers and tables stand, and anywhere).
std::vector<std::pair<std::string, std::string>> Variants(const std::string& bytes, uint32_t seed) {
  std::vector<std::pair<std::string, std::string>> result;
  const size_t size = bytes.size();
  for (const size_t cut : {size / 4, size / 2, size - std::min<size_t>(size, 7)})
    result.emplace_back("cut at " + std::to_string(cut), bytes.substr(0, cut));
  std::mt19937 random(seed);
  for (int copy = 0; copy < 3 && size > 0; ++copy) {
    std::string damaged = bytes;
    std::string where;
    for (int flip = 0; flip < 8; ++flip) {
      const size_t span = copy == 0 ? std::min<size_t>(size, 1024) : size;
      const size_t at = random() % span;
      damaged[at] = static_cast<char>(damaged[at] ^ static_cast<char>(1u << (random() % 8)));
      where += " " + std::to_string(at);
    }
    result.emplace_back("bits flipped at" + where, std::move(damaged));
  }
  return result;
}

class DamagedVariants : public ::testing::TestWithParam<TFormatCase> {
protected:
  const TDocumentServices FServices;
};

// Reads a file as the program opens one: from the disk, the format given, no question asked.
bool Load(TDoc& doc, const fs::path& file, int32_t format) {
  TSilentLoadUi ui;
  TLoadServices services;
  services.Ui = &ui;
  TDocLoadTarget target(doc);
  TDocOpeningOptions options;
  options.Format = format;
  options.FileName = file;
  return LoadDocument(target, options, services);
}

TEST_P(DamagedVariants, AreRefusedOrReadWhole) {
  const fs::path folder = testsupport::CorpusDir() / GetParam().Folder;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no corpus folder " << folder;
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.file_size() <= 2 * 1024 * 1024) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << folder;
  testsupport::TempDir dir;
  const fs::path damagedFile = dir / ("damaged" + fs::path(files.front()).extension().string());
  int whole = 0, refused = 0, read = 0;
  uint32_t seed = 20261216;
  for (const fs::path& file : files) {
    // The file itself first: the sweep reaches the reader only if the reader takes the file.
    {
      TDoc doc(true);
      whole += Load(doc, file, GetParam().Format) ? 1 : 0;
    }
    const std::string bytes = testsupport::ReadFileBytes(file);
    for (const auto& [what, damaged] : Variants(bytes, seed++)) {
      SCOPED_TRACE(file.filename().string() + ", " + what);
      testsupport::WriteFileBytes(damagedFile, damaged);
      TDoc doc(true);
      if (!Load(doc, damagedFile, GetParam().Format)) {
        ++refused;
        continue;
      }
      ++read;
      ASSERT_GT(doc.ParCount(), 0);
      doc.Paginate(0, TDoc::kPaginateAll);
      EXPECT_GE(doc.PageCount(), 1);
    }
  }
  RecordProperty("whole", whole);
  RecordProperty("refused", refused);
  RecordProperty("read", read);
  // Most files of each folder open whole (the rest are encrypted or damaged on purpose).
  EXPECT_GT(whole * 2, static_cast<int>(files.size())) << whole << " of " << files.size();
}

INSTANTIATE_TEST_SUITE_P(Corpus, DamagedVariants,
                         ::testing::Values(TFormatCase{"rtf", kFormatRtf}, TFormatCase{"docx", kFormatDocx},
                                           TFormatCase{"odt", kFormatOdt}, TFormatCase{"doc", kFormatWordBinary},
                                           TFormatCase{"wri", kFormatWrite}),
                         [](const ::testing::TestParamInfo<TFormatCase>& info) { return std::string(info.param.Folder); });

}  // namespace
