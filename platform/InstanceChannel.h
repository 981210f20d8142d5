#pragma once
// The channel between instances of the program run by one user: each instance listens on its
// own Unix socket in a private folder of $XDG_RUNTIME_DIR; another instance connects, sends one
// request and reads the answer.
//
// A request frame is a 32-bit code, a 32-bit length and that many bytes of UTF-8 absolute
// path, 4096 bytes at most; the answer is a 32-bit number. Peers of another user are refused
// (SO_PEERCRED); a frame cut short, too long or not complete within the time-out is dropped.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

inline constexpr size_t kInstanceFrameLimit = 4096;
inline constexpr int kInstanceTimeoutMs = 5000;

struct TInstanceRequest {
  int32_t Code = 0;
  std::string Path;
};

// "$XDG_RUNTIME_DIR/quillora", made 0700; nullopt when there is no runtime folder or the folder
// is not ours, not a real folder, or open to others.
std::optional<std::filesystem::path> InstanceFolder();

// The sockets of the other instances in the folder; stale ones (nobody listening) are removed.
std::vector<std::filesystem::path> RunningInstances(const std::filesystem::path& folder,
                                                    const std::filesystem::path& own = {});

// Sends one request; nullopt when the instance cannot be reached, is another user's, or does
// not answer within the time-out.
std::optional<int32_t> SendInstanceRequest(const std::filesystem::path& socket, const TInstanceRequest& request,
                                           int timeoutMs = kInstanceTimeoutMs);

class TInstanceServer {
public:
  // Listens on "<pid>.sock" in the folder.
  explicit TInstanceServer(const std::filesystem::path& folder);
  ~TInstanceServer();
  TInstanceServer(const TInstanceServer&) = delete;
  TInstanceServer& operator=(const TInstanceServer&) = delete;

  bool Listening() const { return FFd >= 0; }
  int Fd() const { return FFd; }
  const std::filesystem::path& SocketPath() const { return FPath; }
  // Accepts one waiting connection and answers its request through handler; a refused peer or
  // a bad frame gets no answer. False when nothing was waiting.
  bool ServeOne(const std::function<int32_t(const TInstanceRequest&)>& handler, int timeoutMs = kInstanceTimeoutMs);

private:
  int FFd = -1;
  std::filesystem::path FPath;
};

// Reads one frame from a connected socket within the time-out; nullopt for a frame cut short,
// longer than the limit, or with a path that is not absolute.
std::optional<TInstanceRequest> ReadInstanceFrame(int fd, int timeoutMs);
std::string EncodeInstanceFrame(const TInstanceRequest& request);
