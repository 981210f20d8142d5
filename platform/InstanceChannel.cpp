/*
 * Passes one small request and one numeric answer between processes of the same user over Unix
 * stream sockets. The sender encodes the request, connects, checks who is at the other end, writes
 * the frame and waits for four bytes; the listening side accepts, makes the same check, decodes
 * the frame and sends back what its handler returns. Both sides share the integer coding, the
 * frame limit and the deadline-driven reads. A connection carries a single exchange and is closed
 * by the function that opened or accepted it.
 */
#include "platform/InstanceChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace {

using TClock = std::chrono::steady_clock;

// The size test uses >= because the copy includes the terminating zero: with Linux's 108-byte
// sun_path, the longest path that fits is 107 bytes.
bool FillAddress(const std::filesystem::path& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  const std::string text = path.string();
  if (text.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// Clamped at 0 because a negative time-out makes poll wait without end.
int RemainingMs(TClock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Reads exactly size bytes before the deadline.
bool ReadAll(int fd, char* data, size_t size, TClock::time_point deadline) {
  // The remaining time is worked out anew before each poll, so a peer that sends byte by byte
  // cannot stretch the deadline. A read of 0 means the peer closed early and fails like an error.
  size_t done = 0;
  while (done < size) {
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, RemainingMs(deadline));
    if (ready <= 0) return false;
    const ssize_t got = read(fd, data + done, size - done);
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

bool WriteAll(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    // Without MSG_NOSIGNAL, writing to a peer that has already closed would raise SIGPIPE, which
    // ends the process by default. send may take only part of the data, hence the loop.
    const ssize_t put = send(fd, data + done, size - done, MSG_NOSIGNAL);
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

bool PeerIsUs(int fd) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  // The kernel supplies these credentials, so the user id does not depend on anything the peer
  // sends.
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
  return credentials.uid == getuid();
}

// Lowest byte first whatever the machine's own order: 258 (0x0102) is written as 02 01 00 00.
void PutInt(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
}

uint32_t GetInt(const char* data) {
  uint32_t value = 0;
  // Starts from the highest byte. The cast to unsigned char matters: a byte such as 0x80 in a
  // signed char would spread its sign over the upper bits.
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(data[i]);
  return value;
}

// On success the caller owns the descriptor and must close it; every failure gives -1 with nothing
// left open.
int Connect(const std::filesystem::path& socketPath) {
  sockaddr_un address;
  if (!FillAddress(socketPath, address)) return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::optional<std::filesystem::path> InstanceFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return std::nullopt;
  const std::filesystem::path folder = std::filesystem::path(runtime) / "quillora";
  mkdir(folder.c_str(), 0700);  // an existing folder is checked below
  struct stat info{};
  // lstat does not follow a symbolic link, so a link to a folder fails the S_ISDIR test.
  if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return std::nullopt;
  // Any permission bit for group or others refuses the folder: 0750 & 077 leaves 050.
  if (info.st_uid != getuid() || (info.st_mode & 077) != 0) return std::nullopt;
  return folder;
}

std::string EncodeInstanceFrame(const TInstanceRequest& request) {
  std::string frame;
  PutInt(frame, static_cast<uint32_t>(request.Code));
  PutInt(frame, static_cast<uint32_t>(request.Path.size()));
  frame += request.Path;
  return frame;
}

std::optional<TInstanceRequest> ReadInstanceFrame(int fd, int timeoutMs) {
  // One deadline covers header and path together, so the path gets only the time the header left
  // over.
  const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(timeoutMs);
  char head[8];
  if (!ReadAll(fd, head, sizeof head, deadline)) return std::nullopt;
  TInstanceRequest request;
  request.Code = static_cast<int32_t>(GetInt(head));
  const uint32_t length = GetInt(head + 4);
  // Checked before the resize, so the length a peer claims cannot make us allocate more than 4096
  // - 8 = 4088 bytes.
  if (length > kInstanceFrameLimit - sizeof head) return std::nullopt;
  request.Path.resize(length);
  if (length > 0 && !ReadAll(fd, request.Path.data(), length, deadline)) return std::nullopt;
  // An empty path is valid, for a request that needs none. An embedded zero is refused because it
  // would cut the path short wherever it is used as a C string.
  if (!request.Path.empty() && (request.Path[0] != '/' || request.Path.find('\0') != std::string::npos))
    return std::nullopt;
  return request;
}

std::optional<int32_t> SendInstanceRequest(const std::filesystem::path& socketPath, const TInstanceRequest& request,
                                           int timeoutMs) {
  const std::string frame = EncodeInstanceFrame(request);
  if (frame.size() > kInstanceFrameLimit) return std::nullopt;
  const int fd = Connect(socketPath);
  if (fd < 0) return std::nullopt;
  std::optional<int32_t> answer;
  char reply[4];
  // Evaluated left to right: nothing is sent until the peer's user id matches, and the time-out
  // starts only once the whole frame is written.
  if (PeerIsUs(fd) && WriteAll(fd, frame.data(), frame.size()) &&
      ReadAll(fd, reply, sizeof reply, TClock::now() + std::chrono::milliseconds(timeoutMs)))
    answer = static_cast<int32_t>(GetInt(reply));
  close(fd);
  return answer;
}

std::vector<std::filesystem::path> RunningInstances(const std::filesystem::path& folder,
                                                    const std::filesystem::path& own) {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::filesystem::path path = entry.path();
    if (path == own || path.extension() != ".sock" || !entry.is_socket(error)) continue;
    const int fd = Connect(path);
    if (fd < 0) {
      std::filesystem::remove(path, error);  // nobody listens: a killed instance's socket
      continue;
    }
    // The probe sends nothing. The other instance reads the end of the stream, drops the
    // connection and does not call its handler.
    close(fd);
    found.push_back(path);
  }
  return found;
}

TInstanceServer::TInstanceServer(const std::filesystem::path& folder) {
  FPath = folder / (std::to_string(getpid()) + ".sock");
  sockaddr_un address;
  if (!FillAddress(FPath, address)) return;
  // A socket file left by an earlier process with the same id would make bind fail.
  unlink(FPath.c_str());
  // Non-blocking, so that accept4 in ServeOne returns at once when no connection waits.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return;
  }
  // Set only after bind and listen have both succeeded; until then FFd stays -1, which Listening,
  // ServeOne and the destructor take as not listening.
  FFd = fd;
}

TInstanceServer::~TInstanceServer() {
  if (FFd < 0) return;
  close(FFd);
  unlink(FPath.c_str());
}

bool TInstanceServer::ServeOne(const std::function<int32_t(const TInstanceRequest&)>& handler, int timeoutMs) {
  if (FFd < 0) return false;
  const int client = accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (client < 0) return false;
  if (PeerIsUs(client)) {
    if (const std::optional<TInstanceRequest> request = ReadInstanceFrame(client, timeoutMs)) {
      std::string reply;
      // The handler runs on the calling thread while the client waits, so a slow one uses up the
      // client's time-out.
      PutInt(reply, static_cast<uint32_t>(handler(*request)));
      WriteAll(client, reply.data(), reply.size());
    }
  }
  close(client);
  // Also true for a refused peer or a bad frame: a connection was taken off the queue, and more
  // may be waiting.
  return true;
}
