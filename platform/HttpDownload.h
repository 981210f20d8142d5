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
