#include "platform/HttpDownload.h"

// The transfer library is loaded when the first transfer starts: linked to the program it
// would bring some twenty shared objects (TLS, Kerberos, LDAP ...) into every start-up.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <type_traits>

namespace {

struct TCurlLibrary {
  CURLcode (*GlobalInit)(long) = nullptr;
  CURL* (*EasyInit)() = nullptr;
  void (*EasyCleanup)(CURL*) = nullptr;
  CURLcode (*EasySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*EasyPerform)(CURL*) = nullptr;
  CURLcode (*EasyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*EasyStrerror)(CURLcode) = nullptr;
  bool Loaded = false;
};

// Loaded and initialised once; never unloaded.
const TCurlLibrary& CurlLibrary() {
  static const TCurlLibrary library = [] {
    TCurlLibrary lib;
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return lib;
    auto bind = [handle](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
      return function != nullptr;
    };
    lib.Loaded = bind(lib.GlobalInit, "curl_global_init") && bind(lib.EasyInit, "curl_easy_init") &&
                 bind(lib.EasyCleanup, "curl_easy_cleanup") && bind(lib.EasySetopt, "curl_easy_setopt") &&
                 bind(lib.EasyPerform, "curl_easy_perform") && bind(lib.EasyGetinfo, "curl_easy_getinfo") &&
                 bind(lib.EasyStrerror, "curl_easy_strerror");
    if (lib.Loaded) lib.GlobalInit(CURL_GLOBAL_DEFAULT);
    return lib;
  }();
  return library;
}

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
  explicit TEasyHandle(const TCurlLibrary& lib) : FLib(lib), FHandle(lib.EasyInit()) {}
  ~TEasyHandle() {
    if (FHandle) FLib.EasyCleanup(FHandle);
  }
  TEasyHandle(const TEasyHandle&) = delete;
  TEasyHandle& operator=(const TEasyHandle&) = delete;
  CURL* Get() const { return FHandle; }

private:
  const TCurlLibrary& FLib;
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
  const TCurlLibrary& lib = CurlLibrary();
  if (!lib.Loaded) {
    error = "the transfer library (libcurl) could not be loaded";
    return false;
  }
  TEasyHandle easy(lib);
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
  lib.EasySetopt(curl, CURLOPT_URL, url.c_str());
  lib.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.EasySetopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib.EasySetopt(curl, CURLOPT_FAILONERROR, 1L);
  lib.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.EasySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
  lib.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
  lib.EasySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  lib.EasySetopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  lib.EasySetopt(curl, CURLOPT_WRITEDATA, &transfer);
  const CURLcode result = lib.EasyPerform(curl);
  const bool closed = ::close(transfer.Fd) == 0;
  if (unreachable) {
    // A time-out before any connection was made is a server that cannot be reached.
    curl_off_t connectTime = 0;
    lib.EasyGetinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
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
    error = lib.EasyStrerror(result);
    return false;
  }
  return true;
}
