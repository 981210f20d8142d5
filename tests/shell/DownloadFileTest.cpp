// Downloads against a web server over TLS on the loopback interface, with a certificate of its
// own: a connection dropped part-way resumes where it broke off, a file that changed meanwhile
// is fetched again whole, an unreachable server asks and Retry tries again, the download cache
// stands in when asked, a silent download shows nothing; plain http (also by a redirect), an
// untrusted certificate and an oversize body are refused, and a failed download leaves no file.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "platform/HttpDownload.h"
#include "shell/desktop/DownloadCache.h"
#include "shell/desktop/DownloadFile.h"
#include "support/LoopbackHttpServer.h"
#include "support/MessageScript.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// A file of some size whose bytes differ from place to place, so that a piece written at the
// wrong offset shows.
std::string Pattern(size_t size, char salt) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 977 + salt) & 0xff);
  return bytes;
}

class DownloadFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    ::setenv("no_proxy", "127.0.0.1", 1);
    // The one authority the downloads trust is the test server's.
    ::setenv("SSL_CERT_FILE", server.CertificateFile().c_str(), 1);
  }
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }

  TDownloadJob Job(const std::string& path, uint32_t options = 0) {
    TDownloadJob job;
    job.Host = server.Host();
    job.Path = path;
    job.TargetFile = target;
    job.Options = options;
    job.Cache = &cache;
    job.ConnectSeconds = 10;
    job.StallSeconds = 10;
    job.TotalSeconds = 60;
    job.Progress = [this](int64_t position, int64_t maximum) {
      lastPosition = position;
      lastMaximum = maximum;
    };
    return job;
  }

  testsupport::TempDir folder;
  testsupport::TLoopbackHttpsServer server{folder.Path()};
  TDownloadCache cache{folder / "cache"};
  testsupport::TMessageScript messages;
  fs::path target = folder / "download.bin";
  int64_t lastPosition = -1, lastMaximum = -1;
};

TEST_F(DownloadFileTest, ADroppedConnectionResumesAtItsByteAndAChangedFileStartsOver) {
  const std::string body = Pattern(100000, 1);
  server.Serve("/setup.bin", body);
  server.DropOnce("/setup.bin", 40960);
  messages.Presenter.Click(mbkRetry);
  uint32_t flags = 99;
  ASSERT_TRUE(DownloadFile(Job("setup.bin"), flags));
  EXPECT_EQ(flags, 0u);
  EXPECT_EQ(testsupport::ReadFileBytes(target), body);
  EXPECT_EQ(server.Requests("/setup.bin"), (std::vector<int64_t>{0, 40960}));
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_NE(messages.Presenter.Shown[0].Text.find("The connection to " + server.Host() + " has been closed."),
            std::string::npos);
  EXPECT_EQ(lastPosition, 100000);
  EXPECT_EQ(lastMaximum, 100000);

  // While the user is asked, the server's file is replaced by one of another length: the
  // download starts over and holds only the new bytes.
  const std::string changed = Pattern(70000, 2);
  server.DropOnce("/setup.bin", 40960);
  messages.Presenter.During([&] { server.Serve("/setup.bin", changed); });
  messages.Presenter.Click(mbkRetry);
  ASSERT_TRUE(DownloadFile(Job("setup.bin"), flags));
  EXPECT_EQ(testsupport::ReadFileBytes(target), changed);
  EXPECT_EQ(server.Requests("/setup.bin"), (std::vector<int64_t>{0, 40960, 0, 40960, 0}));
}

// The progress gets the file's length as soon as the server names it: an empty file fills its
// (empty) bar and is a file of its own.
TEST_F(DownloadFileTest, AnEmptyFileIsCompleteAtOnce) {
  server.Serve("/empty.txt", "");
  uint32_t flags = 99;
  ASSERT_TRUE(DownloadFile(Job("empty.txt"), flags));
  EXPECT_EQ(flags, 0u);
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_EQ(lastPosition, 0);
  EXPECT_EQ(lastMaximum, 0);
  EXPECT_TRUE(messages.Presenter.Shown.empty());
}

TEST_F(DownloadFileTest, AbortingAResumedDownloadLeavesNoPartialFile) {
  server.Serve("/setup.bin", Pattern(100000, 3));
  server.DropOnce("/setup.bin", 40960);
  messages.Presenter.Click(mbkAbort);
  messages.Presenter.Click(mbkOK);
  uint32_t flags = 0;
  EXPECT_FALSE(DownloadFile(Job("setup.bin"), flags));
  EXPECT_FALSE(fs::exists(target));
  ASSERT_EQ(messages.Presenter.Shown.size(), 2u);
  EXPECT_EQ(messages.Presenter.Shown[1].Text.rfind("You just canceled updating because of connection problems.", 0), 0u);
}

TEST_F(DownloadFileTest, ARefusedConnectionAsksAndRetryReachesTheServer) {
  server.Serve("/update.txt", "[General]\r\nUpdate_Count=0\r\n");
  server.SetRefusing(true);
  messages.Presenter.During([&] { server.SetRefusing(false); });
  messages.Presenter.Click(mbkRetry);
  uint32_t flags = 0;
  ASSERT_TRUE(DownloadFile(Job("update.txt"), flags));
  EXPECT_EQ(testsupport::ReadFileBytes(target), "[General]\r\nUpdate_Count=0\r\n");
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(messages.Presenter.Shown[0].Text.rfind("Cannot connect to the remote host " + server.Host() + ".", 0), 0u);

  // Abort: the notice about cancelled updating follows, unless the download is no update.
  server.SetRefusing(true);
  messages.Presenter.Click(mbkAbort);
  messages.Presenter.Click(mbkOK);
  EXPECT_FALSE(DownloadFile(Job("update.txt"), flags));
  EXPECT_EQ(messages.Presenter.Shown.size(), 3u);
  messages.Presenter.Click(mbkAbort);
  EXPECT_FALSE(DownloadFile(Job("update.txt", kDownloadNoUpdateNotice), flags));
  EXPECT_EQ(messages.Presenter.Shown.size(), 4u);
  EXPECT_FALSE(fs::exists(target));
}

// A port on the loopback interface where nothing listens: a proxy the system names that is gone.
std::string DeadProxy() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

// The proxy of the system's settings is tried first; when it leads nowhere the server is asked
// directly, and only when that fails too is the user asked.
TEST_F(DownloadFileTest, AProxyThatLeadsNowhereIsPassedByBeforeTheUserIsAsked) {
  struct TProxyScope {
    explicit TProxyScope(const std::string& proxy) {
      ::unsetenv("no_proxy");
      ::unsetenv("NO_PROXY");
      ::setenv("https_proxy", proxy.c_str(), 1);
    }
    ~TProxyScope() { ::unsetenv("https_proxy"); }
  } proxy(DeadProxy());
  server.Serve("/update.txt", "[General]\r\nUpdate_Count=0\r\n");
  uint32_t flags = 0;
  ASSERT_TRUE(DownloadFile(Job("update.txt"), flags));
  EXPECT_EQ(testsupport::ReadFileBytes(target), "[General]\r\nUpdate_Count=0\r\n");
  EXPECT_TRUE(messages.Presenter.Shown.empty());
  EXPECT_EQ(server.Requests("/update.txt").size(), 1u);

  // Neither way reaches the server: one question, and Retry tries both ways again.
  server.SetRefusing(true);
  messages.Presenter.During([&] { server.SetRefusing(false); });
  messages.Presenter.Click(mbkRetry);
  ASSERT_TRUE(DownloadFile(Job("update.txt"), flags));
  ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
  EXPECT_EQ(messages.Presenter.Shown[0].Text.rfind("Cannot connect to the remote host " + server.Host() + ".", 0), 0u);
  EXPECT_EQ(server.Requests("/update.txt").size(), 2u);
}

TEST_F(DownloadFileTest, TheCacheStandsInOnlyWhenAskedAndASilentDownloadShowsNothing) {
  server.Serve("/spell.bin", "cached bytes", /*withLength=*/false);
  uint32_t flags = 99;
  ASSERT_TRUE(DownloadFile(Job("spell.bin"), flags));
  EXPECT_EQ(flags, 0u);
  // Without a length the progress runs against the largest value.
  EXPECT_EQ(lastMaximum, 2147483647);
  server.Serve("/spell.bin", "new bytes");
  // Cache only: the server is not asked.
  ASSERT_TRUE(DownloadFile(Job("spell.bin", kDownloadFromCache | kDownloadNoServer), flags));
  EXPECT_EQ(flags, kDownloadCameFromCache);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "cached bytes");
  EXPECT_EQ(server.Requests("/spell.bin").size(), 1u);
  // The server out of reach: the cached copy with the fall-back, nothing without.
  server.SetRefusing(true);
  ASSERT_TRUE(DownloadFile(Job("spell.bin", kDownloadFromCache | kDownloadSilent), flags));
  EXPECT_EQ(flags, kDownloadCameFromCache);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "cached bytes");
  EXPECT_FALSE(DownloadFile(Job("spell.bin", kDownloadSilent), flags));
  EXPECT_EQ(flags, 0u);
  EXPECT_FALSE(fs::exists(target));
  // A silent download whose connection drops neither asks nor resumes.
  server.SetRefusing(false);
  server.Serve("/spell.bin", Pattern(60000, 4));
  server.DropOnce("/spell.bin", 40960);
  EXPECT_FALSE(DownloadFile(Job("spell.bin", kDownloadSilent), flags));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(messages.Presenter.Shown.empty());
}

TEST_F(DownloadFileTest, PlainHttpForeignCertificatesAndOversizeBodiesAreRefused) {
  testsupport::TLoopbackHttpServer plain;
  server.Redirect("/to-http", plain.Url("/picture.png"));
  server.Serve("/large", Pattern(5000, 5));
  testsupport::TLoopbackHttpsServer stranger(folder.Path());
  stranger.Serve("/update.txt", "spoofed");
  struct TCase {
    std::string Host, Path;
    int64_t MaxBytes;
  };
  for (const TCase& c : {TCase{server.Host(), "to-http", 4096}, TCase{server.Host(), "large", 4096},
                         TCase{stranger.Host(), "update.txt", 4096}}) {
    SCOPED_TRACE(c.Host + "/" + c.Path);
    messages.Presenter.Click(mbkOK);
    TDownloadJob job = Job(c.Path);
    job.Host = c.Host;
    job.MaxBytes = c.MaxBytes;
    uint32_t flags = 0;
    EXPECT_FALSE(DownloadFile(job, flags));
    EXPECT_FALSE(fs::exists(target));
    ASSERT_FALSE(messages.Presenter.Shown.empty());
    EXPECT_EQ(messages.Presenter.Shown.back().DlgType, mtError);
  }
  EXPECT_TRUE(stranger.Requests("/update.txt").empty());
  // The transfer itself fetches no plain http address.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  THttpFetch fetch;
  fetch.Url = plain.Url("/picture.png");
  fetch.MaxBytes = 4096;
  EXPECT_EQ(HttpFetch(fetch, fd).End, THttpFetchEnd::Refused);
  ::close(fd);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "");
}

// The refusal names the file, the host and the reason, each in its place and as it stands.
TEST_F(DownloadFileTest, ARefusalNamesTheFileAsTyped) {
  server.Serve("/large", Pattern(5000, 6));
  for (const char* name : {"down%sload.bin", "%s%s", "50%%.bin", "a^b%s.bin"}) {
    SCOPED_TRACE(name);
    messages.Presenter.Shown.clear();
    messages.Presenter.Click(mbkOK);
    TDownloadJob job = Job("large");
    job.TargetFile = folder / name;
    job.MaxBytes = 4096;
    uint32_t flags = 0;
    EXPECT_FALSE(DownloadFile(job, flags));
    ASSERT_EQ(messages.Presenter.Shown.size(), 1u);
    const std::string shown = RichMessagePlainText(messages.Presenter.Shown[0].Text);
    const std::string head = std::string("The file \"") + name + "\" could not be downloaded from " + server.Host() + ": ";
    EXPECT_EQ(shown.rfind(head, 0), 0u) << shown;
    EXPECT_GT(shown.size(), head.size() + 1) << "a reason follows";
    EXPECT_FALSE(fs::exists(job.TargetFile));
  }
}

// On a worker, the questions go through the status record to the thread that plays the dialog.
TEST_F(DownloadFileTest, AWorkerHandsItsQuestionToTheDialogAndResumesAfterTheAnswer) {
  const std::string body = Pattern(90000, 6);
  server.Serve("/setup.bin", body);
  server.DropOnce("/setup.bin", 40960);
  TDownloadThreadStatus status;
  status.SetState(TThreadState::Running);
  bool ok = false;
  std::thread worker([&] {
    TDownloadJob job = Job("setup.bin");
    job.Status = &status;
    job.Progress = [&status](int64_t position, int64_t maximum) {
      status.Position = position;
      status.Maximum = maximum;
    };
    uint32_t flags = 0;
    ok = DownloadFile(job, flags);
  });
  std::string asked;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    status.AnswerQuestion([&asked](const std::string& text, uint8_t, uint16_t buttons) {
      asked = text;
      return (buttons & mbRetry) ? mrRetry : mrOk;
    });
    const TThreadState state = status.State();
    if (state == TThreadState::Finished || state == TThreadState::Failed) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  worker.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(status.State(), TThreadState::Finished);
  EXPECT_NE(asked.find("has been closed"), std::string::npos);
  EXPECT_EQ(status.Position.load(), 90000);
  EXPECT_EQ(testsupport::ReadFileBytes(target), body);
  // The worker asked; the main thread's facility showed nothing itself.
  EXPECT_TRUE(messages.Presenter.Shown.empty());
}

// A dialog that stops its worker is never told the download finished.
TEST_F(DownloadFileTest, AStopAskedForEndsTheWorkerAsFailedWithoutAFile) {
  server.Serve("/setup.bin", Pattern(200000, 7));
  TDownloadThreadStatus status;
  status.SetState(TThreadState::StopAsked);
  TDownloadJob job = Job("setup.bin");
  job.Status = &status;
  uint32_t flags = 0;
  EXPECT_FALSE(DownloadFile(job, flags));
  EXPECT_EQ(status.State(), TThreadState::Failed);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_TRUE(messages.Presenter.Shown.empty());
}

}  // namespace
