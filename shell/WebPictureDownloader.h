#pragma once
// The program's download of pictures that documents and pasted web content link to: straight
// from the web over HTTP(S) within the given limits. The program keeps no cache of its own, so a
// request for the cache alone finds nothing.
#include "files/LoadFixups.h"

class TWebPictureDownloader final : public TPictureDownloader {
public:
  bool Download(const std::string& url, const std::filesystem::path& file, int64_t maxBytes, int32_t timeoutSeconds,
                uint32_t options, uint32_t& outFlags) override;
  // Why the last download failed (empty after a success).
  const std::string& LastError() const { return FLastError; }

private:
  std::string FLastError;
};
