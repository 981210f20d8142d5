#pragma once
// The program's download of pictures that documents and pasted web content link to: from the
// web over HTTP(S) within the given limits, through the program's download cache. Every picture
// fetched is kept there, so that a request may fall back to it when the server cannot be
// reached, or ask for the cache alone (what a load does once one picture came from the cache).
#include <filesystem>
#include <memory>

#include "files/LoadFixups.h"
#include "shell/desktop/DownloadCache.h"

class TWebPictureDownloader final : public TPictureDownloader {
public:
  // Options of Download (bits).
  static constexpr uint32_t kFallBackToCache = 2;
  static constexpr uint32_t kCacheOnly = 4;
  // cacheFolder empty: the program's download cache. It is made (0700) on first use.
  explicit TWebPictureDownloader(std::filesystem::path cacheFolder = {});
  // options: kFallBackToCache takes the cached copy when the server cannot be reached;
  // kCacheOnly never contacts the server (with kFallBackToCache: the cache alone). outFlags bit 0: the file came
  // from the cache.
  bool Download(const std::string& url, const std::filesystem::path& file, int64_t maxBytes, int32_t timeoutSeconds,
                uint32_t options, uint32_t& outFlags) override;
  // Why the last download failed (empty after a success).
  const std::string& LastError() const { return FLastError; }
  // The cache file that holds an address's entry: the address on its first line, then the
  // picture's bytes (the cache folder is made when missing).
  std::filesystem::path EntryOf(const std::string& url) { return Cache().EntryOf(url); }

private:
  TDownloadCache& Cache() { return FOwnCache ? *FOwnCache : ProgramDownloadCache(); }

  std::unique_ptr<TDownloadCache> FOwnCache;
  std::string FLastError;
};
