#include "platform/HttpDownload.h"

// The transfer library is loaded when the first transfer starts: linked to the program it
// would bring some twenty shared objects (TLS, Kerberos, LDAP ...) into every start-up.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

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

namespace {

struct TFetchState {
  const THttpFetch* Fetch = nullptr;
  int Fd = -1;
  // The response being received (headers of redirects are replaced by the next response's).
  long Status = 0;
  int64_t ContentLength = -1;
  int64_t RangeStart = -1;
  int64_t RangeTotal = -1;
  bool BodyStarted = false;
  int64_t Received = 0;
  int64_t Total = -1;
  bool TooLarge = false;
  bool WriteFailed = false;
  bool Changed = false;
  bool Stopped = false;
};

std::string FetchLowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A decimal number of at most 18 digits; -1 otherwise.
int64_t FetchParseLength(const std::string& text, size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  int64_t value = 0;
  int digits = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (++digits > 18) return -1;
    value = value * 10 + (text[at++] - '0');
  }
  return digits ? value : -1;
}

size_t ReceiveHeader(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TFetchState*>(user);
  const size_t bytes = size * count;
  std::string line(data, bytes);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  const std::string lower = FetchLowerCase(line);
  if (lower.rfind("http/", 0) == 0) {
    // A new response (after a redirect or an interim answer) starts afresh.
    state.Status = 0;
    state.ContentLength = state.RangeStart = state.RangeTotal = -1;
    size_t at = lower.find(' ');
    if (at != std::string::npos) state.Status = static_cast<long>(FetchParseLength(lower, ++at));
  } else if (lower.rfind("content-length:", 0) == 0) {
    size_t at = 15;
    state.ContentLength = FetchParseLength(lower, at);
  } else if (lower.rfind("content-range:", 0) == 0) {
    // "bytes first-last/total"
    size_t at = lower.find("bytes", 14);
    if (at != std::string::npos) {
      at += 5;
      state.RangeStart = FetchParseLength(lower, at);
      const size_t slash = lower.find('/', at);
      if (slash != std::string::npos) {
        size_t totalAt = slash + 1;
        state.RangeTotal = FetchParseLength(lower, totalAt);
      }
    }
  }
  return bytes;
}

bool FetchWriteAll(int fd, const char* data, size_t bytes) {
  size_t done = 0;
  while (done < bytes) {
    const ssize_t n = ::write(fd, data + done, bytes - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// The length and the bytes already there are known before the first new byte: the progress
// shows them at once (a resumed file starts where it broke off; an empty one is complete).
bool ReportBodyStart(TFetchState& state) {
  const THttpFetch& fetch = *state.Fetch;
  if (!fetch.Progress || fetch.Progress(fetch.ProgressContext, state.Received, state.Total)) return true;
  state.Stopped = true;
  return false;
}

// Decides, at the first byte of the body, where it goes: after the bytes already in the file
// when the server resumes the same file, from the start when it sends the whole file, nowhere
// when its file changed length.
bool StartBody(TFetchState& state) {
  const THttpFetch& fetch = *state.Fetch;
  state.BodyStarted = true;
  if (state.Status == 206) {
    if (fetch.ResumeFrom <= 0 || state.RangeStart != fetch.ResumeFrom || state.RangeTotal < 0 ||
        (fetch.ExpectedTotal >= 0 && state.RangeTotal != fetch.ExpectedTotal)) {
      state.Total = state.RangeTotal;
      state.Changed = true;
      return false;
    }
    state.Total = state.RangeTotal;
    state.Received = fetch.ResumeFrom;
    return ReportBodyStart(state);
  }
  // The whole file: whatever was in the target goes.
  state.Total = state.ContentLength;
  state.Received = 0;
  if (fetch.ResumeFrom > 0 && (::ftruncate(state.Fd, 0) != 0 || ::lseek(state.Fd, 0, SEEK_SET) != 0)) {
    state.WriteFailed = true;
    return false;
  }
  return ReportBodyStart(state);
}

size_t ReceiveBody(char* data, size_t size, size_t count, void* user) {
  auto& state = *static_cast<TFetchState*>(user);
  const size_t bytes = size * count;
  if (!state.BodyStarted && !StartBody(state)) return 0;
  if (state.Received + static_cast<int64_t>(bytes) > state.Fetch->MaxBytes ||
      (state.Total > state.Fetch->MaxBytes)) {
    state.TooLarge = true;
    return 0;
  }
  if (!FetchWriteAll(state.Fd, data, bytes)) {
    state.WriteFailed = true;
    return 0;
  }
  state.Received += static_cast<int64_t>(bytes);
  if (state.Fetch->Progress && !state.Fetch->Progress(state.Fetch->ProgressContext, state.Received, state.Total)) {
    state.Stopped = true;
    return 0;
  }
  return bytes;
}

int CheckStop(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto& state = *static_cast<TFetchState*>(user);
  if (!state.Fetch->StopAsked || !state.Fetch->StopAsked(state.Fetch->ProgressContext)) return 0;
  state.Stopped = true;
  return 1;
}

}  // namespace

bool HttpProxyNamedFor(const std::string& url) {
  const std::string scheme = FetchLowerCase(url.substr(0, url.find("://")));
  auto named = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // The library reads "http_proxy" in lower case only; the others in either case.
  if (scheme == "http" && named("http_proxy")) return true;
  if (scheme == "https" && (named("https_proxy") || named("HTTPS_PROXY"))) return true;
  return named("all_proxy") || named("ALL_PROXY");
}

THttpFetchResult HttpFetch(const THttpFetch& fetch, int fd) {
  THttpFetchResult result;
  const TCurlLibrary& lib = CurlLibrary();
  if (!lib.Loaded) {
    result.Error = "the transfer library (libcurl) could not be loaded";
    return result;
  }
  result.Received = fetch.ResumeFrom;
  result.Total = fetch.ExpectedTotal;
  // The scheme is checked here as well as by the library, so that nothing else is ever tried.
  const std::string scheme = FetchLowerCase(fetch.Url.substr(0, fetch.Url.find("://")));
  bool allowed = fetch.Url.find("://") != std::string::npos && !scheme.empty();
  if (allowed) {
    allowed = false;
    size_t from = 0;
    while (from <= fetch.Protocols.size()) {
      const size_t comma = std::min(fetch.Protocols.find(',', from), fetch.Protocols.size());
      if (fetch.Protocols.substr(from, comma - from) == scheme) allowed = true;
      from = comma + 1;
    }
  }
  if (!allowed) {
    result.End = THttpFetchEnd::Refused;
    result.Error = "the address's scheme is not allowed";
    return result;
  }
  TEasyHandle easy(lib);
  if (!easy.Get()) {
    result.Error = "the transfer library could not start";
    return result;
  }
  TFetchState state;
  state.Fetch = &fetch;
  state.Fd = fd;
  state.Received = fetch.ResumeFrom;
  state.Total = fetch.ExpectedTotal;
  std::string caFile = fetch.CaFile;
  if (caFile.empty())
    if (const char* own = std::getenv("SSL_CERT_FILE"); own && *own) caFile = own;
  CURL* curl = easy.Get();
  lib.EasySetopt(curl, CURLOPT_URL, fetch.Url.c_str());
  lib.EasySetopt(curl, CURLOPT_PROTOCOLS_STR, fetch.Protocols.c_str());
  lib.EasySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, fetch.Protocols.c_str());
  lib.EasySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib.EasySetopt(curl, CURLOPT_MAXREDIRS, 5L);
  lib.EasySetopt(curl, CURLOPT_FAILONERROR, 1L);
  lib.EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  lib.EasySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  lib.EasySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) lib.EasySetopt(curl, CURLOPT_CAINFO, caFile.c_str());
  lib.EasySetopt(curl, CURLOPT_USERAGENT, "Quillora Word Processor");
  lib.EasySetopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(fetch.ConnectSeconds));
  lib.EasySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(fetch.TotalSeconds));
  lib.EasySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  lib.EasySetopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(fetch.StallSeconds));
  lib.EasySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(fetch.MaxBytes));
  if (fetch.Direct) lib.EasySetopt(curl, CURLOPT_NOPROXY, "*");
  if (fetch.ResumeFrom > 0) lib.EasySetopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(fetch.ResumeFrom));
  lib.EasySetopt(curl, CURLOPT_HEADERFUNCTION, ReceiveHeader);
  lib.EasySetopt(curl, CURLOPT_HEADERDATA, &state);
  lib.EasySetopt(curl, CURLOPT_WRITEFUNCTION, ReceiveBody);
  lib.EasySetopt(curl, CURLOPT_WRITEDATA, &state);
  if (fetch.StopAsked) {
    lib.EasySetopt(curl, CURLOPT_XFERINFOFUNCTION, CheckStop);
    lib.EasySetopt(curl, CURLOPT_XFERINFODATA, &state);
    lib.EasySetopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  const CURLcode code = lib.EasyPerform(curl);
  // An empty body never reaches the writer: its response still decides what the file holds.
  if (code == CURLE_OK && !state.BodyStarted) (void)StartBody(state);
  long status = 0;
  lib.EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  // A resumed transfer whose range the server cannot give (the file got shorter, or the server
  // gives no ranges) starts over.
  if (fetch.ResumeFrom > 0 && (code == CURLE_RANGE_ERROR || (code == CURLE_HTTP_RETURNED_ERROR && status == 416)))
    state.Changed = true;
  result.Received = state.Received;
  result.Total = state.Total;
  curl_off_t connectTime = 0;
  lib.EasyGetinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
  if (state.Changed) {
    result.End = THttpFetchEnd::Changed;
    result.Error = "the file changed on the server";
  } else if (state.Stopped) {
    result.End = THttpFetchEnd::Stopped;
    result.Error = "stopped";
  } else if (state.WriteFailed) {
    result.End = THttpFetchEnd::WriteFailed;
    result.Error = "the file could not be written";
  } else if (state.TooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.End = THttpFetchEnd::Refused;
    result.Error = "larger than the limit";
  } else if (code == CURLE_OK) {
    result.End = THttpFetchEnd::Done;
  } else if (code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY || code == CURLE_COULDNT_CONNECT ||
             code == CURLE_SSL_CONNECT_ERROR || (code == CURLE_OPERATION_TIMEDOUT && connectTime == 0)) {
    result.End = THttpFetchEnd::Unreachable;
    result.Error = lib.EasyStrerror(code);
  } else if (code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR ||
             code == CURLE_GOT_NOTHING || code == CURLE_OPERATION_TIMEDOUT) {
    result.End = THttpFetchEnd::Dropped;
    result.Error = lib.EasyStrerror(code);
  } else {
    result.End = THttpFetchEnd::Refused;
    result.Error = lib.EasyStrerror(code);
  }
  return result;
}

namespace {

// Whether the loader would find the transfer library, answered without loading it (loading it
// and its twenty shared objects took an eighth of a start-up, where the answer only greys a menu
// item): a readable file of its name in a folder of LD_LIBRARY_PATH, in the folder the C library
// was loaded from, or in a usual system library folder. A library found here that then fails to
// load makes its transfers end as Unavailable, which says so.
bool CurlLibraryFound() {
  constexpr char kName[] = "libcurl.so.4";
  std::vector<std::string> folders;
  if (const char* path = std::getenv("LD_LIBRARY_PATH")) {
    std::string list = path;
    for (size_t start = 0; start <= list.size();) {
      const size_t end = std::min(list.find(':', start), list.size());
      if (end > start) folders.push_back(list.substr(start, end - start));
      start = end + 1;
    }
  }
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&std::free), &info) != 0 && info.dli_fname) {
    const std::string libc = info.dli_fname;
    const size_t slash = libc.rfind('/');
    if (slash != std::string::npos && slash > 0) folders.push_back(libc.substr(0, slash));
  }
  for (const char* folder : {"/usr/local/lib", "/lib64", "/usr/lib64", "/lib", "/usr/lib"}) folders.push_back(folder);
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& folder) { return access((folder + "/" + kName).c_str(), R_OK) == 0; });
}

}  // namespace

bool HttpTransfersAvailable() {
  static const bool found = CurlLibraryFound();
  return found;
}
