/*
 * Exercises the request channel between running instances over Unix sockets in temporary folders.
 * Most tests start a server, let a client connect, and serve that one connection through a helper
 * that records the requests reaching the handler. Well-formed requests go through the real client;
 * damaged frames and a foreign user's frame are written to a raw socket. The remaining tests cover
 * finding live instances and the conditions on the folder that holds their sockets.
 */
#include "platform/InstanceChannel.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "support/TestSupport.h"

namespace {

// Serves the next connection when one comes within a second.
bool ServeNext(TInstanceServer& server, std::vector<TInstanceRequest>& seen, int32_t answer = 7) {
  // Waiting with poll makes a client that never connects fail the test instead of blocking it. A
  // true result does not mean a request was accepted: dropped frames give true too, so callers
  // also look at what was recorded.
  pollfd waiting{server.Fd(), POLLIN, 0};
  if (poll(&waiting, 1, 1000) <= 0) return false;
  return server.ServeOne(
      [&](const TInstanceRequest& request) {
        seen.push_back(request);
        return answer;
      },
      300);
}

// Connects without the client code, so a test can send any bytes. The path must fit in sun_path
// with its terminating zero. The caller closes the descriptor; -1 means the connection failed.
int RawConnect(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

TEST(InstanceChannel, ARequestCarriesItsCodeAndAbsolutePath) {
  testsupport::TempDir folder;
  TInstanceServer server(folder.Path());
  ASSERT_TRUE(server.Listening());
  std::vector<TInstanceRequest> seen;
  std::optional<int32_t> answer;
  const std::string longPath = "/" + std::string(3000, 'a') + "/b.rtf";  // far beyond 255
  // The client waits for its answer, so it needs a thread of its own while this one serves. Its
  // result may only be read after the join.
  std::thread client([&] { answer = SendInstanceRequest(server.SocketPath(), {2, longPath}); });
  EXPECT_TRUE(ServeNext(server, seen));
  client.join();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].Code, 2);
  EXPECT_EQ(seen[0].Path, longPath);
  EXPECT_EQ(answer, std::optional<int32_t>(7));
  // A path the frame cannot carry is not sent at all.
  EXPECT_EQ(SendInstanceRequest(server.SocketPath(), {2, "/" + std::string(5000, 'x')}), std::nullopt);
}

TEST(InstanceChannel, CutOverLongAndRelativeFramesAreDropped) {
  testsupport::TempDir folder;
  TInstanceServer server(folder.Path());
  std::vector<TInstanceRequest> seen;
  auto sendRaw = [&](const std::string& bytes) {
    const int fd = RawConnect(server.SocketPath());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_TRUE(ServeNext(server, seen));
    char reply[4];
    // Zero is an orderly close and -1 a reset, which can happen when the server closes with bytes
    // still unread; both mean no answer.
    EXPECT_LE(read(fd, reply, sizeof reply), 0);  // closed without an answer
    close(fd);
  };
  std::string cut = EncodeInstanceFrame({2, "/tmp/a.rtf"});
  // The client's end stays open until the server is done, so no end of file tells the server that
  // these last three bytes are missing.
  cut.resize(cut.size() - 3);
  sendRaw(cut);
  std::string overLong = EncodeInstanceFrame({2, "/tmp/a.rtf"});
  overLong[4] = '\xFF';
  overLong[5] = '\xFF';
  sendRaw(overLong);
  sendRaw(EncodeInstanceFrame({2, "relative.rtf"}));
  sendRaw(std::string(3, '\0'));
  EXPECT_TRUE(seen.empty());
}

TEST(InstanceChannel, APeerOfAnotherUserGetsNoAnswer) {
  if (getuid() != 0) GTEST_SKIP() << "needs to change user";
  testsupport::TempDir folder;
  // The folder and the socket are opened to everyone so that the other user can get as far as
  // connecting.
  chmod(folder.Path().c_str(), 0755);
  TInstanceServer server(folder.Path());
  chmod(server.SocketPath().c_str(), 0777);  // only the credentials check stands in the way
  const pid_t child = fork();
  // The child leaves through _exit so that it does not run the parent's destructors or the rest of
  // the tests. Its status tells the outcome: 0 no answer, 1 an answer, 3 the user could not be
  // changed, 4 no connection.
  if (child == 0) {
    // The group goes first: once the user is no longer root, changing it is not permitted.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    const int fd = RawConnect(server.SocketPath());
    if (fd < 0) _exit(4);
    const std::string frame = EncodeInstanceFrame({2, "/tmp/a.rtf"});
    // The server may have closed already: a refused write is no answer either.
    if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) _exit(0);
    char reply[4];
    _exit(read(fd, reply, sizeof reply) == 4 ? 1 : 0);
  }
  std::vector<TInstanceRequest> seen;
  EXPECT_TRUE(ServeNext(server, seen));
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(seen.empty());
}

TEST(InstanceChannel, AKilledInstancesSocketIsRemoved) {
  testsupport::TempDir folder;
  // A socket nobody listens on any more.
  const std::filesystem::path stale = folder / "999999.sock";
  {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, stale.c_str());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file, and closing the descriptor does not remove it.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  TInstanceServer live(folder.Path());
  // Starting a server leaves the stale file alone; the search below is what removes it.
  ASSERT_TRUE(std::filesystem::exists(stale));
  const std::vector<std::filesystem::path> found = RunningInstances(folder.Path());
  EXPECT_EQ(found, std::vector<std::filesystem::path>{live.SocketPath()});
  EXPECT_FALSE(std::filesystem::exists(stale));
  // The second argument leaves out the caller's own socket, so an instance does not find itself.
  EXPECT_TRUE(RunningInstances(folder.Path(), live.SocketPath()).empty());
}

TEST(InstanceChannel, TheFolderMustBeOursAndPrivate) {
  testsupport::TempDir runtime;
  setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  const std::optional<std::filesystem::path> folder = InstanceFolder();
  ASSERT_TRUE(folder);
  struct stat info{};
  ASSERT_EQ(stat(folder->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  chmod(folder->c_str(), 0755);
  EXPECT_FALSE(InstanceFolder());
  std::filesystem::remove(*folder);
  // The link leads to a folder of our own, yet it is refused.
  std::filesystem::create_directory_symlink(runtime.Path(), *folder);
  EXPECT_FALSE(InstanceFolder());
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(InstanceFolder());
}

}  // namespace
