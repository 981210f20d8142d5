#pragma once
// Fetching one file of the maker's servers into a local file: over https only (also after a
// redirect), the server's certificate and name verified, within a size and time limit. A dropped
// connection resumes where it broke off once the user says Retry; a server that cannot be
// reached may be replaced by the download cache. Runs on the main thread (questions shown
// directly) or on a worker (questions handed to the dialog through its status record).
// Nothing downloaded is ever run.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "shell/desktop/ThreadStatus.h"

class TDownloadCache;

// Options (bits).
inline constexpr uint32_t kDownloadSilent = 1;          // no questions, no messages
inline constexpr uint32_t kDownloadFromCache = 2;       // a server out of reach: take the cached copy
inline constexpr uint32_t kDownloadNoServer = 4;        // never contact the server (with 2: cache only)
inline constexpr uint32_t kDownloadNoUpdateNotice = 8;  // no notice about cancelled updating after a failed connection
// Out flags (bits).
inline constexpr uint32_t kDownloadCameFromCache = 1;

struct TDownloadJob {
  std::string Host;  // the server, with ":port" when not the default
  std::string Path;  // on the server, without the leading "/"
  std::filesystem::path TargetFile;
  uint32_t Options = 0;
  // The worker's record shared with its dialog; nullptr on the main thread.
  TDownloadThreadStatus* Status = nullptr;
  // The download ends the worker: its end sets Status to Finished or Failed. A worker with more
  // to do after it clears this and reports the end itself.
  bool EndsWorker = true;
  // Progress: the bytes received and the file's length (2147483647 when the server gives none).
  std::function<void(int64_t position, int64_t maximum)> Progress;
  // nullptr: the program's download cache.
  TDownloadCache* Cache = nullptr;
  int64_t MaxBytes = int64_t{256} << 20;
  int32_t ConnectSeconds = 30;
  int32_t StallSeconds = 60;
  int32_t TotalSeconds = 3600;
};

// The address fetched: "https://" + Host + "/" + Path.
std::string DownloadAddress(const std::string& host, const std::string& path);

// True when the whole file was received and written; on false the target file does not exist
// (also when a resumed download failed). flags: kDownloadCameFromCache.
bool DownloadFile(const TDownloadJob& job, uint32_t& flags);

// Shows a download's message: directly on the main thread (status nullptr), else through the
// worker's status record. The modal result.
int ShowDownloadMessage(const std::string& text, uint8_t kind, uint16_t buttons, TDownloadThreadStatus* status);
