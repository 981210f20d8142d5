// Every file of the corpus as a clip: pictures of every kind, documents of every format, damaged
// files and files of kinds the program does not read. Each gives a 40 x 40 thumbnail, kept in the
// cache, or a white square that is not cached; none crashes, hangs or trips the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SuppressedMessages.h"
#include "services/DocumentServices.h"
#include "support/Fixtures.h"
#include "window/InlinePreviewCache.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> CorpusClips() {
  std::vector<std::string> files;
  const auto corpus = testsupport::FindCorpus();
  if (!corpus) return files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(*corpus, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    const std::string name = it->path().filename().string();
    if (name == "README.md" || name == "MANIFEST.tsv") continue;
    files.push_back(fs::relative(it->path(), *corpus).string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class ClipThumbnailCorpus : public ::testing::TestWithParam<std::string> {
protected:
  static void SetUpTestSuite() { Services = new TDocumentServices; }
  static void TearDownTestSuite() {
    delete Services;
    Services = nullptr;
  }
  static TDocumentServices* Services;
};
TDocumentServices* ClipThumbnailCorpus::Services = nullptr;

bool AllWhite(const TDecodedPicture& picture) {
  for (size_t i = 0; i + 3 < picture.Pixels.size(); i += 4)
    if (picture.Pixels[i] != 255 || picture.Pixels[i + 1] != 255 || picture.Pixels[i + 2] != 255) return false;
  return true;
}

TEST_P(ClipThumbnailCorpus, GivesAThumbnailOrAWhiteSquare) {
  const auto corpus = testsupport::FindCorpus();
  ASSERT_TRUE(corpus);
  const std::string clip = (*corpus / GetParam()).string();
  // Whatever a reader would tell stays untold, as it does for the clip page.
  const TSuppressedMessages quiet;
  TInlinePreviewCache cache;
  TDecodedPicture thumbnail;
  const bool built = cache.GetThumbnail(clip, nullptr, thumbnail);
  ASSERT_EQ(thumbnail.Width, 40) << GetParam();
  ASSERT_EQ(thumbnail.Height, 40) << GetParam();
  ASSERT_EQ(thumbnail.Pixels.size(), 40u * 40u * 4u);
  EXPECT_EQ(cache.Cached(clip), built) << GetParam();
  if (!built) {
    EXPECT_TRUE(AllWhite(thumbnail)) << GetParam() << ": a failure is a white square";
  }
  // Asked again: the cached copy, or another attempt that fails the same way.
  TDecodedPicture again;
  EXPECT_EQ(cache.GetThumbnail(clip, nullptr, again), built) << GetParam();
  EXPECT_EQ(again.Pixels, thumbnail.Pixels) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Corpus, ClipThumbnailCorpus, ::testing::ValuesIn(CorpusClips()), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name + "_" + std::to_string(info.index);
});
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ClipThumbnailCorpus);

TEST(ClipThumbnailCorpusPresent, TheSweepHasFiles) {
  if (!testsupport::FindCorpus()) GTEST_SKIP() << testsupport::NoCorpusReason();
  EXPECT_FALSE(CorpusClips().empty());
}

}  // namespace
