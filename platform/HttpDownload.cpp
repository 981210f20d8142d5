#include "platform/HttpDownload.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace {

struct TTransfer {
  int Fd = -1;
  int64_t Written = 0;
  int64_t MaxBytes = 0;
  bool TooLarge = false;
  bool WriteFailed = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer.Written + static_cast<int64_t>(bytes) > transfer.MaxBytes) {
    transfer.TooLarge = true;
    return 0;  // ends the transfer
  }
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(transfer.Fd, data + done, bytes - done);
    if (n <= 0) {
      transfer.WriteFailed = true;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  transfer.Written += static_cast<int64_t>(bytes);
  return bytes;
}

bool IsWebAddress(const std::string& url) {
  std::string scheme;
  for (const char c : url.substr(0, url.find(':')))
    scheme += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

class TEasyHandle {
public:
  TEasyHandle() : FHandle(curl_easy_init()) {}
  ~TEasyHandle() {
    if (FHandle) curl_easy_cleanup(FHandle);
  }
  TEasyHandle(const TEasyHandle&) = delete;
  TEasyHandle& operator=(const TEasyHandle&) = delete;
  CURL* Get() const { return FHandle; }

private:
  CURL* FHandle;
};

}  // namespace

bool HttpDownload(const std::string& url, const std::filesystem::path& file, int64_t maxBytes, int32_t timeoutSeconds,
                  std::string& error, bool* unreachable) {
  error.clear();
  if (unreachable) *unreachable = false;
  if (!IsWebAddress(url)) {
    error = "not an http or https address";
    return false;
  }
  static std::once_flag initialised;
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  TEasyHandle easy;
  if (!easy.Get()) {
    error = "the transfer library could not start";
    return false;
  }
  TTransfer transfer;
  transfer.MaxBytes = maxBytes;
  transfer.Fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (transfer.Fd < 0) {
    error = "the file could not be written";
    return false;
  }
  CURL* curl = easy.Get();
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  const CURLcode result = curl_easy_perform(curl);
  const bool closed = ::close(transfer.Fd) == 0;
  if (unreachable) {
    // A time-out before any connection was made is a server that cannot be reached.
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    *unreachable = result == CURLE_COULDNT_RESOLVE_HOST || result == CURLE_COULDNT_RESOLVE_PROXY ||
                   result == CURLE_COULDNT_CONNECT || (result == CURLE_OPERATION_TIMEDOUT && connectTime == 0);
  }
  if (transfer.TooLarge || result == CURLE_FILESIZE_EXCEEDED) {
    error = "larger than the limit";
    return false;
  }
  if (result == CURLE_OPERATION_TIMEDOUT) {
    error = "timed out";
    return false;
  }
  if (transfer.WriteFailed || !closed) {
    error = "the file could not be written";
    return false;
  }
  if (result != CURLE_OK) {
    error = curl_easy_strerror(result);
    return false;
  }
  return true;
}
