#include "shell/documents/WebPictureDownloader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/DataLocations.h"
#include "platform/AtomicFile.h"
#include "platform/HttpDownload.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

// A cache entry holds the address on its first line, then the picture's bytes: an entry found
// under an address's name serves only that address.
constexpr const char* kEntryExtension = ".cached";

uint64_t AddressHash(const std::string& url) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char c : url) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

TWebPictureDownloader::TWebPictureDownloader(fs::path cacheFolder) : FCacheFolder(std::move(cacheFolder)) {}

fs::path TWebPictureDownloader::CacheFolder() {
  if (FCacheFolder.empty()) FCacheFolder = fs::path(GetCacheFolder()) / "WebPictures";
  ::mkdir(FCacheFolder.c_str(), 0700);
  return FCacheFolder;
}

fs::path TWebPictureDownloader::EntryOf(const std::string& url) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(AddressHash(url)));
  return CacheFolder() / (std::string(name) + kEntryExtension);
}

bool TWebPictureDownloader::ReadCached(const std::string& url, const fs::path& file, int64_t maxBytes) {
  std::string entry;
  const int64_t limit = maxBytes + static_cast<int64_t>(url.size()) + 1;
  if (!ReadWholeFile(EntryOf(url), limit, entry)) return false;
  if (entry.size() <= url.size() || entry.compare(0, url.size(), url) != 0 || entry[url.size()] != '\n') return false;
  return WriteWholeFile(file, entry.substr(url.size() + 1), TWholeFileOpen::Existing);
}

void TWebPictureDownloader::StoreCached(const std::string& url, const fs::path& file, int64_t maxBytes) {
  std::string bytes;
  if (url.find('\n') != std::string::npos || !ReadWholeFile(file, maxBytes, bytes)) return;
  // Entries are private: the folder is the user's alone and each file 0600.
  if (SaveFileAtomically(EntryOf(url), url + '\n' + bytes, 0600) == 0) TrimCache();
}

void TWebPictureDownloader::TrimCache() {
  std::vector<std::pair<fs::file_time_type, fs::path>> entries;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(CacheFolder(), error)) {
    if (item.path().extension() != kEntryExtension || !item.is_regular_file(error)) continue;
    entries.emplace_back(item.last_write_time(error), item.path());
  }
  if (static_cast<int>(entries.size()) <= kMaxCachedPictures) return;
  std::sort(entries.begin(), entries.end());
  for (size_t i = 0; i + kMaxCachedPictures < entries.size(); ++i) fs::remove(entries[i].second, error);
}

bool TWebPictureDownloader::Download(const std::string& url, const fs::path& file, int64_t maxBytes,
                                     int32_t timeoutSeconds, uint32_t options, uint32_t& outFlags) {
  outFlags = 0;
  FLastError.clear();
  const bool fallBack = (options & kFallBackToCache) != 0;
  if (options & kCacheOnly) {
    if (fallBack && ReadCached(url, file, maxBytes)) {
      outFlags |= 1;
      return true;
    }
    FLastError = "not in the download cache";
    return false;
  }
  bool unreachable = false;
  if (HttpDownload(url, file, maxBytes, timeoutSeconds, FLastError, &unreachable)) {
    StoreCached(url, file, maxBytes);
    return true;
  }
  if (fallBack && unreachable && ReadCached(url, file, maxBytes)) {
    FLastError.clear();
    outFlags |= 1;
    return true;
  }
  return false;
}
