/*
 * Keeps copies of downloaded files in one folder, each under a name made from a hash of its
 * address. Store writes an entry and then trims the folder; Read looks under the same name, checks
 * the address held in the entry and only then writes the bytes to the target. The folder path is
 * settled on first use.
 */
#include "shell/desktop/DownloadCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/DataLocations.h"
#include "platform/AtomicFile.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

// An entry holds the address on its first line, then the file's bytes: an entry found under an
// address's name serves only that address.
constexpr const char* kCacheEntryExtension = ".cached";

uint64_t CacheAddressHash(const std::string& url) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (const char c : url) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace

TDownloadCache::TDownloadCache(fs::path folder) : FFolder(std::move(folder)) {}

fs::path TDownloadCache::Folder() {
  if (FFolder.empty()) FFolder = fs::path(GetCacheFolder()) / "Downloads";
  ::mkdir(FFolder.c_str(), 0700);
  return FFolder;
}

fs::path TDownloadCache::EntryOf(const std::string& url) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(CacheAddressHash(url)));
  return Folder() / (std::string(name) + kCacheEntryExtension);
}

bool TDownloadCache::Read(const std::string& url, const fs::path& file, int64_t maxBytes) {
  std::string entry;
  // An entry is longer than its file by the address and the newline: with a 30 byte address and
  // maxBytes 1000 it may have 1031 bytes.
  const int64_t limit = maxBytes + static_cast<int64_t>(url.size()) + 1;
  if (!ReadWholeFile(EntryOf(url), limit, entry)) return false;
  // Two addresses may hash to one name, and the later Store then holds it; this check makes a Read
  // for the other one a miss instead of handing out foreign bytes.
  if (entry.size() <= url.size() || entry.compare(0, url.size(), url) != 0 || entry[url.size()] != '\n') return false;
  return WriteWholeFile(file, entry.substr(url.size() + 1), TWholeFileOpen::Replace);
}

void TDownloadCache::Store(const std::string& url, const fs::path& file, int64_t maxBytes) {
  std::string bytes;
  if (url.find('\n') != std::string::npos || !ReadWholeFile(file, maxBytes, bytes)) return;
  // Entries are private: the folder is the user's alone and each file 0600.
  if (SaveFileAtomically(EntryOf(url), url + '\n' + bytes, 0600) == 0) Trim();
}

void TDownloadCache::Trim() {
  std::vector<std::pair<fs::file_time_type, fs::path>> entries;
  std::error_code error;
  for (const auto& item : fs::directory_iterator(Folder(), error)) {
    if (item.path().extension() != kCacheEntryExtension || !item.is_regular_file(error)) continue;
    entries.emplace_back(item.last_write_time(error), item.path());
  }
  if (static_cast<int>(entries.size()) <= kMaxEntries) return;
  std::sort(entries.begin(), entries.end());
  // Sorted oldest first: with 203 entries i runs from 0 to 2, and the newest 200 stay.
  for (size_t i = 0; i + kMaxEntries < entries.size(); ++i) fs::remove(entries[i].second, error);
}

TDownloadCache& ProgramDownloadCache() {
  static TDownloadCache cache;
  return cache;
}
