/*
 * Fetches a linked picture from the web or the download cache, as the option bits direct. Each
 * call first resets the flags and the last error, so both describe that call alone.
 */
#include "shell/documents/WebPictureDownloader.h"

#include <string>
#include <utility>

#include "platform/HttpDownload.h"

namespace fs = std::filesystem;

TWebPictureDownloader::TWebPictureDownloader(fs::path cacheFolder)
    : FOwnCache(cacheFolder.empty() ? nullptr : std::make_unique<TDownloadCache>(std::move(cacheFolder))) {}

bool TWebPictureDownloader::Download(const std::string& url, const fs::path& file, int64_t maxBytes,
                                     int32_t timeoutSeconds, uint32_t options, uint32_t& outFlags) {
  outFlags = 0;
  FLastError.clear();
  const bool fallBack = (options & kFallBackToCache) != 0;
  // Options 6 (4 + 2) read the cache alone; 4 without 2 fails at once.
  if (options & kCacheOnly) {
    if (fallBack && Cache().Read(url, file, maxBytes)) {
      outFlags |= 1;
      return true;
    }
    FLastError = "not in the download cache";
    return false;
  }
  bool unreachable = false;
  if (HttpDownload(url, file, maxBytes, timeoutSeconds, FLastError, &unreachable)) {
    Cache().Store(url, file, maxBytes);
    return true;
  }
  // A failure other than an unreachable server does not bring back the cached copy.
  if (fallBack && unreachable && Cache().Read(url, file, maxBytes)) {
    FLastError.clear();
    outFlags |= 1;
    return true;
  }
  return false;
}
