/*
 * Checks how a starting run passes its documents to one already running, by the exact sequence of
 * request codes that arrives. A fake instance serves a real channel in a temporary folder from its
 * own thread and records what it receives. A complete hand-off sends 1, 4 and 0, then one request
 * for each document: 2 in mode 1, 3 in mode 2. A final 5 follows in mode 2 when 4 was answered
 * with 1. Whatever was not delivered must come back in Remaining, in its order.
 */
#include "shell/desktop/InstanceHandOff.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/InstanceChannel.h"
#include "support/TestSupport.h"

namespace {

// A running instance on a thread of its own: answers request 1 with CanTake, 4 with Minimised,
// and stops listening after StopAfter requests.
class TFakeInstance {
public:
  // The server exists before the constructor returns, so a test can send at once. The thread
  // starts in the body because Serve uses members declared after FThread.
  explicit TFakeInstance(const std::filesystem::path& folder) : FServer(std::make_unique<TInstanceServer>(folder)) {
    FThread = std::thread([this] { Serve(); });
  }
  // The thread must be joined before the members go; the 20 ms poll limit lets it notice FStop
  // soon.
  ~TFakeInstance() {
    FStop = true;
    FThread.join();
  }

  std::vector<TInstanceRequest> Seen() {
    std::lock_guard lock(FMutex);
    return FSeen;
  }

  std::atomic<int32_t> CanTake{1}, Minimised{0};
  std::atomic<int> StopAfter{1000};

private:
  void Serve() {
    while (!FStop && FServer) {
      pollfd waiting{FServer->Fd(), POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      // Checked only once another request is waiting, and before answering it. With StopAfter 4
      // the codes 1, 4, 0 and the first 2 are served, and the second document finds the channel
      // closed.
      if (static_cast<int>(Seen().size()) >= StopAfter) {
        FServer.reset();  // the instance ends: its socket goes with it
        break;
      }
      FServer->ServeOne([this](const TInstanceRequest& request) {
        std::lock_guard lock(FMutex);
        FSeen.push_back(request);
        return request.Code == 1 ? CanTake.load() : request.Code == 4 ? Minimised.load() : 1;
      });
    }
  }

  std::unique_ptr<TInstanceServer> FServer;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::mutex FMutex;
  std::vector<TInstanceRequest> FSeen;
};

std::vector<int32_t> Codes(const std::vector<TInstanceRequest>& requests) {
  std::vector<int32_t> codes;
  for (const TInstanceRequest& request : requests) codes.push_back(request.Code);
  return codes;
}

TEST(InstanceHandOff, DocumentsGoOverAndTheRunEnds) {
  testsupport::TempDir folder;
  TFakeInstance instance(folder.Path());
  const THandOffResult result = PassToRunningInstance({"/docs/a.rtf", "/docs/b.rtf"}, 1, folder.Path());
  EXPECT_TRUE(result.Ended);
  EXPECT_TRUE(result.Remaining.empty());
  const std::vector<TInstanceRequest> seen = instance.Seen();
  EXPECT_EQ(Codes(seen), (std::vector<int32_t>{1, 4, 0, 2, 2}));
  EXPECT_EQ(seen[3].Path, "/docs/a.rtf");
  EXPECT_EQ(seen[4].Path, "/docs/b.rtf");
}

TEST(InstanceHandOff, PrintingMinimisesTheMinimisedInstanceAgain) {
  testsupport::TempDir folder;
  TFakeInstance instance(folder.Path());
  instance.Minimised = 1;
  EXPECT_TRUE(PassToRunningInstance({"/docs/a.rtf"}, 2, folder.Path()).Ended);
  EXPECT_EQ(Codes(instance.Seen()), (std::vector<int32_t>{1, 4, 0, 3, 5}));
}

TEST(InstanceHandOff, ThisRunKeepsWhatCannotGoOver) {
  testsupport::TempDir folder;
  {
    // A path the frame cannot carry stays; the others go.
    TFakeInstance instance(folder.Path());
    const std::string tooLong = "/" + std::string(5000, 'x') + ".rtf";
    const THandOffResult result = PassToRunningInstance({"/docs/a.rtf", tooLong, "/docs/c.rtf"}, 1, folder.Path());
    EXPECT_FALSE(result.Ended);
    EXPECT_EQ(result.Remaining, std::vector<std::string>{tooLong});
    EXPECT_EQ(Codes(instance.Seen()), (std::vector<int32_t>{1, 4, 0, 2, 2}));
  }
  {
    // The instance goes away after the first document: the rest open here.
    TFakeInstance instance(folder.Path());
    instance.StopAfter = 4;
    const THandOffResult result = PassToRunningInstance({"/docs/a.rtf", "/docs/b.rtf", "/docs/c.rtf"}, 1, folder.Path());
    EXPECT_FALSE(result.Ended);
    EXPECT_EQ(result.Remaining, (std::vector<std::string>{"/docs/b.rtf", "/docs/c.rtf"}));
  }
}

TEST(InstanceHandOff, NothingGoesToABusyInstanceNorWithAProjectNorInOtherModes) {
  testsupport::TempDir folder;
  TFakeInstance instance(folder.Path());
  instance.CanTake = 0;
  THandOffResult result = PassToRunningInstance({"/docs/a.rtf"}, 1, folder.Path());
  EXPECT_FALSE(result.Ended);
  EXPECT_EQ(result.Remaining, std::vector<std::string>{"/docs/a.rtf"});
  EXPECT_EQ(Codes(instance.Seen()), std::vector<int32_t>{1});
  instance.CanTake = 1;
  // One project in the list holds back the whole list, the plain document included.
  EXPECT_FALSE(PassToRunningInstance({"/docs/a.rtf", "/docs/p.qdpr"}, 1, folder.Path()).Ended);
  EXPECT_FALSE(PassToRunningInstance({"/docs/a.rtf"}, 0, folder.Path()).Ended);
  EXPECT_FALSE(PassToRunningInstance({}, 1, folder.Path()).Ended);
  // Still the single request of the first call: the three calls above were refused without
  // contacting the instance.
  EXPECT_EQ(instance.Seen().size(), 1u);
}

}  // namespace
