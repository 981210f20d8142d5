// The clip library's costs the clip page and the clip chooser pay again and again: a rescan of an
// unchanged library of 5,000 clips in 200 folders (target: under 20 ms), which keeps the tree
// already shown, and a thumbnail that is cached already (target: under 50 µs).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "BenchServices.h"
#include "pictures/PngImage.h"
#include "window/ClipLibrary.h"
#include "window/InlinePreviewCache.h"

namespace fs = std::filesystem;

namespace {

// A folder of its own under the temporary folder, removed when the benchmark ends.
class TBenchFolder {
public:
  TBenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quillora-clip-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) FPath = pattern;
  }
  ~TBenchFolder() {
    std::error_code error;
    if (!FPath.empty()) fs::remove_all(FPath, error);
  }
  const fs::path& Path() const { return FPath; }

private:
  fs::path FPath;
};

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary);
  out << bytes;
}

std::string RedPng(int32_t width, int32_t height) {
  TPNGImage png;
  png.SetFormat(width, height, 24);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) png.SetPixel(x, y, 0xCC2020);
  std::vector<uint8_t> bytes;
  png.SaveToStream(bytes);
  return std::string(bytes.begin(), bytes.end());
}

// 200 folders of 25 clips each: 40 folders at the top, each with four subfolders.
void BM_ClipLibraryRefreshUnchanged(benchmark::State& state) {
  EnsureServices();
  TBenchFolder temp;
  const std::string folder = (temp.Path() / "Clip Library").string() + "/";
  int32_t files = 0;
  for (int32_t top = 0; top < 40; ++top) {
    const fs::path parent = fs::path(folder) / ("Folder " + std::to_string(top));
    for (int32_t sub = 0; sub < 5; ++sub) {
      const fs::path at = sub == 0 ? parent : parent / ("Part " + std::to_string(sub));
      fs::create_directories(at);
      for (int32_t clip = 0; clip < 25; ++clip, ++files)
        WriteFile(at / ("Clip " + std::to_string(clip) + ".rtf"), "{\\rtf1 x\\par}");
    }
  }
  TInlinePreviewCache thumbnails;
  TClipLibrary library(folder, thumbnails);
  library.Refresh();
  int32_t changed = 0;
  for (auto _ : state) changed += library.Refresh();
  if (changed != 0) state.SkipWithError("the unchanged library was seen as changed");
  state.counters["files"] = files;
}
BENCHMARK(BM_ClipLibraryRefreshUnchanged)->Unit(benchmark::kMillisecond);

// The clip list draws each visible thumbnail at every paint: the cached copy is handed out.
void BM_ClipThumbnailCached(benchmark::State& state) {
  EnsureServices();
  TBenchFolder temp;
  const fs::path clip = temp.Path() / "Star.png";
  WriteFile(clip, RedPng(400, 200));
  TInlinePreviewCache thumbnails;
  TDecodedPicture thumbnail;
  if (!thumbnails.GetThumbnail(clip.string(), nullptr, thumbnail)) {
    state.SkipWithError("the picture did not load");
    return;
  }
  for (auto _ : state) {
    thumbnails.GetThumbnail(clip.string(), nullptr, thumbnail);
    benchmark::DoNotOptimize(thumbnail.Pixels.data());
  }
}
BENCHMARK(BM_ClipThumbnailCached)->Unit(benchmark::kMicrosecond);

}  // namespace
