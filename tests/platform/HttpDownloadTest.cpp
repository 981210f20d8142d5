// Web downloads against a small server on the loopback interface: a body arrives whole; an error
// status, a body over the size limit, a server that does not answer in time and a redirect to a
// local file all fail; addresses of other schemes are never fetched.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

#include "platform/HttpDownload.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

class HttpDownloadTest : public ::testing::Test {
protected:
  void SetUp() override { ::setenv("no_proxy", "127.0.0.1", 1); }
  testsupport::TempDir folder;
  testsupport::TLoopbackHttpServer server;
};

TEST_F(HttpDownloadTest, ABodyArrivesWholeAlsoAfterARedirect) {
  for (const char* path : {"/picture.png", "/moved"}) {
    const auto file = folder / "picture.png";
    std::string error;
    ASSERT_TRUE(HttpDownload(server.Url(path), file, 4096, 10, error)) << error;
    EXPECT_EQ(testsupport::ReadFileBytes(file), std::string(1000, 'p'));
    EXPECT_TRUE(error.empty());
  }
}

TEST_F(HttpDownloadTest, FailuresSayWhy) {
  struct Case {
    std::string Url;
    const char* Error;  // a part of the reason
  };
  const Case cases[] = {
      {server.Url("/missing"), "HTTP"},
      {server.Url("/large"), "larger than the limit"},
      {server.Url("/to-file"), ""},
      {server.Url("/slow"), "timed out"},
      {"file:///etc/hostname", "not an http or https address"},
      {"ftp://127.0.0.1/x", "not an http or https address"},
      {"no address", "not an http or https address"},
  };
  for (const Case& c : cases) {
    const auto file = folder / "download";
    std::string error;
    EXPECT_FALSE(HttpDownload(c.Url, file, 4096, 1, error)) << c.Url;
    EXPECT_FALSE(error.empty()) << c.Url;
    EXPECT_NE(error.find(c.Error), std::string::npos) << c.Url << ": " << error;
  }
}

// The availability that greys the update command is found without loading the library, and it
// agrees with what loading it gives.
TEST(HttpTransfersAvailableTest, AgreesWithLoadingTheLibrary) {
  const bool available = HttpTransfersAvailable();
  void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
  EXPECT_EQ(available, handle != nullptr) << (handle ? "" : dlerror());
  if (handle) dlclose(handle);
}

}  // namespace
