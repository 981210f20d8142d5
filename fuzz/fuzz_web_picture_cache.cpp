// The web-picture downloader's cache over arbitrary bytes: each input stands as the cached entry
// of one address and is asked for from the cache alone, as a load does once the server cannot be
// reached. Only the entry of the address itself may answer, with the bytes after its first line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/WholeFiles.h"
#include "shell/documents/WebPictureDownloader.h"

namespace fs = std::filesystem;

namespace {

const std::string kAddress = "https://example.com/picture.png";

const fs::path& Folder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/quillora-fuzz-cacheXXXXXX";
    const char* made = mkdtemp(pattern);
    return fs::path(made != nullptr ? made : "/tmp");
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fs::path cache = Folder() / "cache";
  const fs::path out = Folder() / "picture";
  std::error_code error;
  fs::remove_all(cache, error);
  TWebPictureDownloader downloader(cache);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  uint32_t flags = 0;
  const uint32_t options = TWebPictureDownloader::kCacheOnly | TWebPictureDownloader::kFallBackToCache;
  // An empty cache answers nothing.
  if (downloader.Download(kAddress, out, 1 << 20, 1, options, flags)) __builtin_trap();
  if (!WriteWholeFile(downloader.EntryOf(kAddress), bytes, TWholeFileOpen::Replace)) return 0;
  // The downloader writes into a file its caller made.
  if (!WriteWholeFile(out, std::string(), TWholeFileOpen::Replace)) return 0;
  if (downloader.Download(kAddress, out, 1 << 20, 1, options, flags)) {
    std::string read;
    if (!ReadWholeFile(out, 1 << 21, read)) __builtin_trap();
    if (bytes.compare(0, kAddress.size() + 1, kAddress + "\n") != 0 || read != bytes.substr(kAddress.size() + 1))
      __builtin_trap();
  }
  return 0;
}
