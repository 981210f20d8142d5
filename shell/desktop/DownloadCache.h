#pragma once
// The program's download cache: every file fetched from the web is kept here, so that a later
// download may fall back to it when the server cannot be reached, or ask for the cache alone.
// Downloads of the update check and the pictures documents link to share it.
#include <cstdint>
#include <filesystem>
#include <string>

class TDownloadCache {
public:
  // The cache keeps at most this many entries; the oldest go first.
  static constexpr int kMaxEntries = 200;

  // folder empty: "Downloads" in the user's cache folder. It is made (0700) on first use.
  explicit TDownloadCache(std::filesystem::path folder = {});
  // Copies the cached copy of url (at most maxBytes) into file; false when there is none.
  bool Read(const std::string& url, const std::filesystem::path& file, int64_t maxBytes);
  // Keeps file (at most maxBytes) as url's copy, replacing an older one.
  void Store(const std::string& url, const std::filesystem::path& file, int64_t maxBytes);
  // The cache file that holds an address's entry: the address on its first line, then the
  // file's bytes (the cache folder is made when missing).
  std::filesystem::path EntryOf(const std::string& url);

private:
  std::filesystem::path Folder();
  void Trim();

  std::filesystem::path FFolder;
};

// The program's cache, made on first use.
TDownloadCache& ProgramDownloadCache();
