/*
 * Passes picture requests on to HttpDownload along with the string for its error text, and refuses
 * cache-only requests before any network access.
 */
#include "shell/WebPictureDownloader.h"

#include "platform/HttpDownload.h"

namespace {

constexpr uint32_t kCacheOnly = 4;

}  // namespace

bool TWebPictureDownloader::Download(const std::string& url, const std::filesystem::path& file, int64_t maxBytes,
                                     int32_t timeoutSeconds, uint32_t options, uint32_t& outFlags) {
  outFlags = 0;
  if (options & kCacheOnly) {
    FLastError = "no download cache";
    return false;
  }
  return HttpDownload(url, file, maxBytes, timeoutSeconds, FLastError);
}
