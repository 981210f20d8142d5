#pragma once
// Fetching a web address into a file over HTTP or HTTPS (libcurl): no other scheme, neither
// first nor after a redirect; a size and a time limit end the transfer; only a success status
// counts.
#include <cstdint>
#include <filesystem>
#include <string>

// Fetches url into file (created or truncated, 0600). False when the address is no http(s)
// address, the server answered with an error, the body was larger than maxBytes or the
// transfer took longer than timeoutSeconds; error then says why. The file is left for the
// caller to delete. unreachable (when given) tells whether the failure was that no server
// could be reached at all (unknown host, refused or timed-out connection).
bool HttpDownload(const std::string& url, const std::filesystem::path& file, int64_t maxBytes, int32_t timeoutSeconds,
                  std::string& error, bool* unreachable = nullptr);

// One transfer of a download that may be resumed: only the schemes in Protocols are fetched,
// first and after a redirect; the peer's certificate and host name are verified against the
// system's authorities (or CaFile); a connection that makes no progress for StallSeconds counts
// as dropped.
struct THttpFetch {
  std::string Url;
  std::string Protocols = "https";  // libcurl's list, e.g. "https" or "http,https"
  std::string CaFile;               // empty: the system's authorities (or $SSL_CERT_FILE)
  int64_t MaxBytes = 0;             // the whole file, not just this transfer
  int32_t ConnectSeconds = 30;
  int32_t StallSeconds = 60;
  int32_t TotalSeconds = 1800;
  // A resumed transfer asks for the bytes from ResumeFrom on; the server's file must still be
  // ExpectedTotal bytes long, or the transfer ends as Changed. A server that sends the whole
  // file instead has it written from the start.
  int64_t ResumeFrom = 0;
  int64_t ExpectedTotal = -1;
  // Straight to the server: no proxy, not even one the environment names.
  bool Direct = false;
  // Called after each piece written with the bytes in the file and the file's length (-1 when
  // the server gave none); false stops the transfer.
  bool (*Progress)(void* context, int64_t received, int64_t total) = nullptr;
  // Asked while the transfer waits as well (connecting, a silent server): true stops it.
  bool (*StopAsked)(void* context) = nullptr;
  void* ProgressContext = nullptr;
};

enum class THttpFetchEnd : uint8_t {
  Done,         // the whole body is in the file
  Unreachable,  // no server could be reached (name, connection, TLS handshake)
  Dropped,      // the connection broke off during the transfer
  Changed,      // a resumed transfer found a file of another length on the server
  Refused,      // not fetched on purpose: scheme, certificate, status, size limit, too many redirects
  WriteFailed,  // the file could not be written
  Stopped,      // the progress function or StopAsked asked to stop
  Unavailable,  // the transfer library is missing
};

struct THttpFetchResult {
  THttpFetchEnd End = THttpFetchEnd::Unavailable;
  int64_t Received = 0;  // bytes of the file now written (from its start)
  int64_t Total = -1;    // the file's length as the server gave it; -1 unknown
  std::string Error;     // why, in a few words
};

// True when the transfer library is installed where the loader finds it (found, not loaded: a
// transfer loads it): without it the program downloads nothing.
bool HttpTransfersAvailable();

// True when the environment names a proxy for the address's scheme (or for every scheme): only
// then can a transfer without the proxy (Direct) take another way than one with it.
bool HttpProxyNamedFor(const std::string& url);

// Runs one transfer into fd, which is positioned at ResumeFrom (its bytes before stay).
THttpFetchResult HttpFetch(const THttpFetch& fetch, int fd);
