// The picture downloader's cache against a small server on the loopback interface: a fetched
// picture is kept; a request that falls back to the cache gets it when the server is gone; a
// cache-only request never contacts the server; entries serve only their own address and stay
// private.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "shell/documents/WebPictureDownloader.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

class WebPictureDownloaderTest : public ::testing::Test {
protected:
  void SetUp() override { ::setenv("no_proxy", "127.0.0.1", 1); }

  // Fetches url into a fresh file; its bytes on success.
  bool Fetch(const std::string& url, uint32_t options, uint32_t& flags, std::string& bytes) {
    const auto file = folder / "download";
    testsupport::WriteFileBytes(file, "");
    const bool ok = downloader.Download(url, file, 4096, 5, options, flags);
    bytes = ok ? testsupport::ReadFileBytes(file) : std::string();
    return ok;
  }

  testsupport::TempDir folder;
  TWebPictureDownloader downloader{folder / "cache"};
};

TEST_F(WebPictureDownloaderTest, AFetchedPictureServesLaterRequestsFromTheCache) {
  auto server = std::make_unique<testsupport::TLoopbackHttpServer>();
  const std::string url = server->Url("/pic.png");
  const std::string other = server->Url("/other.png");
  server->Serve("/pic.png", "first picture");
  uint32_t flags = 99;
  std::string bytes;
  ASSERT_TRUE(Fetch(url, 1 | 2, flags, bytes)) << downloader.LastError();
  EXPECT_EQ(bytes, "first picture");
  EXPECT_EQ(flags, 0u);
  // Cache only: the server's new picture is not asked for.
  server->Serve("/pic.png", "second picture");
  ASSERT_TRUE(Fetch(url, 2 | 4, flags, bytes));
  EXPECT_EQ(bytes, "first picture");
  EXPECT_EQ(flags, 1u);
  // Without the fall-back, "do not contact the server" gives nothing.
  EXPECT_FALSE(Fetch(url, 4, flags, bytes));
  // An address never fetched is not in the cache.
  EXPECT_FALSE(Fetch(other, 2 | 4, flags, bytes));
  EXPECT_FALSE(downloader.LastError().empty());
  // A reachable server is asked again and its answer replaces the cached copy.
  ASSERT_TRUE(Fetch(url, 1 | 2, flags, bytes));
  EXPECT_EQ(bytes, "second picture");
  EXPECT_EQ(flags, 0u);
  // A server that answers with an error was reached: no fall-back.
  EXPECT_FALSE(Fetch(server->Url("/missing"), 1 | 2, flags, bytes));
  // The server goes away: falling back gives the cached copy, without the fall-back nothing.
  server.reset();
  ASSERT_TRUE(Fetch(url, 1 | 2, flags, bytes));
  EXPECT_EQ(bytes, "second picture");
  EXPECT_EQ(flags, 1u);
  EXPECT_FALSE(Fetch(url, 1, flags, bytes));
  EXPECT_EQ(flags, 0u);
}

TEST_F(WebPictureDownloaderTest, EntriesArePrivateAndServeOnlyTheirOwnAddress) {
  testsupport::TLoopbackHttpServer server;
  server.Serve("/a.png", "picture a");
  uint32_t flags = 0;
  std::string bytes;
  ASSERT_TRUE(Fetch(server.Url("/a.png"), 3, flags, bytes));
  struct stat info {};
  ASSERT_EQ(::stat((folder / "cache").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  int entries = 0;
  for (const auto& item : std::filesystem::directory_iterator(folder / "cache")) {
    ++entries;
    ASSERT_EQ(::stat(item.path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // An entry whose first line names another address (a name clash) serves nothing.
    std::string content = testsupport::ReadFileBytes(item.path());
    ASSERT_EQ(content.rfind(server.Url("/a.png") + "\n", 0), 0u);
    testsupport::WriteFileBytes(item.path(), "http://elsewhere/\npicture b");
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(Fetch(server.Url("/a.png"), 2 | 4, flags, bytes));
}

}  // namespace
