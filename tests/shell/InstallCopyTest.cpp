// Installing a copy: the destination a person types is normalised by the kind of mount it is on;
// the copy lists hold what each kind of copy takes; the worker copies, and a copy that fails is
// asked about through the status record (Retry, Ignore leaves the file out and goes on, Abort
// ends the copy).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "core/Messages.h"
#include "shell/desktop/InstallCopy.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// "/" fixed, "/home" fixed, "/media/stick" removable.
TInstallMounts FakeMounts() {
  // DriveOf gives "" for what is on the root mount, which is why the case for "/" below selects
  // "".
  TInstallMounts mounts;
  mounts.DriveOf = [](const std::string& path) -> std::string {
    // A path belongs to a drive when it is the drive itself or continues with a slash: "/home/me"
    // is on "/home", "/homework" falls through to the root mount.
    for (const char* drive : {"/media/stick", "/home"})
      if (path == drive || path.rfind(std::string(drive) + "/", 0) == 0) return drive;
    return "";
  };
  mounts.Removable = [](const std::string& path) { return path.rfind("/media/stick", 0) == 0; };
  return mounts;
}

// A bare mount or the programs folder gets the program's name appended, other paths lose spaces
// and the closing slash. A relative path lands on the selected mount. A path on a different mount
// trades its own mount for the selected one: "/home/me/Quillora" with "/media/stick" selected
// loses "/home" and becomes "/media/stick/me/Quillora".
TEST(InstallCopy, TheDestinationIsNormalisedByTheKindOfItsMount) {
  struct TCase {
    const char* Text;
    bool ToPC;
    const char* Selected;
    const char* Destination;
  };
  const std::string programs = "/home/me/.local/opt";
  for (const TCase& c : {
           TCase{"  /media/stick  ", false, "/media/stick", "/media/stick/Quillora"},
           TCase{"/media/stick/", false, "/media/stick", "/media/stick/Quillora"},
           TCase{"Apps/Quillora", false, "/media/stick", "/media/stick/Apps/Quillora"},
           TCase{"/home/me/Quillora", false, "/media/stick", "/media/stick/me/Quillora"},
           TCase{"/media/stick/Tools/", false, "/media/stick", "/media/stick/Tools"},
           TCase{"/media/stick/Q", true, "/home", "/home/Q"},
           TCase{"/home/me/.local/opt/", true, "/home", "/home/me/.local/opt/Quillora"},
           TCase{"/home", true, "/home", "/home/Quillora"},
           TCase{"/", true, "", "/Quillora"},
           TCase{"/home/me/Apps", true, "/home", "/home/me/Apps"},
       }) {
    // The call takes the selected mount before the flag, the reverse of their order in TCase.
    EXPECT_EQ(NormaliseInstallDestination(c.Text, c.Selected, c.ToPC, FakeMounts(), programs), c.Destination)
        << '"' << c.Text << '"';
  }
}

// Neither the program files nor the settings file are created here, yet the list names them: it is
// built without looking whether they exist. A folder with nothing in it gets an entry of its own,
// marked by the closing slash of its target; Templates has none, since its file implies it.
TEST(InstallCopy, APortableCopyTakesTheProgramTheDocumentsDataAndTheSettings) {
  testsupport::TempDir root;
  fs::create_directories(root / "docs/Templates");
  fs::create_directories(root / "docs/Empty");
  testsupport::WriteFileBytes(root / "docs/Templates/Letter.rtf", "letter");
  const auto entries = PortableCopyList((root / "program").string() + "/", "quillora", (root / "docs").string(),
                                        (root / "settings.ini").string(), "/media/stick/Quillora");
  std::vector<std::string> targets;
  for (const TInstallEntry& entry : entries) targets.push_back(entry.Target);
  // The documents' files come in the order the folder lists them.
  std::sort(targets.begin() + 3, targets.end() - 1);
  // Three program files come first and the settings last, so just the entries between them were
  // sorted, here "Empty/" before "Templates/Letter.rtf".
  EXPECT_EQ(targets, (std::vector<std::string>{"/media/stick/Quillora/quillora", "/media/stick/Quillora/Hyphenation.dat",
                                               "/media/stick/Quillora/License.txt", "/media/stick/Quillora/Empty/",
                                               "/media/stick/Quillora/Templates/Letter.rtf",
                                               "/media/stick/Quillora/Quillora.ini"}));
  EXPECT_EQ(entries.back().Source, (root / "settings.ini").string());
}

class InstallWorkerTest : public ::testing::Test {
protected:
  // Runs the worker while this thread plays the dialog, answering each question in turn.
  std::vector<std::string> Run(const std::vector<TInstallEntry>& entries, std::vector<int> answers) {
    TInstallThreadStatus status;
    status.SetState(TThreadState::Running);
    // The worker holds entries and status by reference, so both have to outlive it; the join below
    // sees to that before Run returns.
    std::thread worker([&] { RunInstallCopy(entries, status); });
    std::vector<std::string> asked;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      // The value returned here is the answer the waiting worker goes on with, and the texts are
      // kept in the order they were asked.
      status.AnswerQuestion([&](const std::string& text, uint8_t, uint16_t buttons) {
        asked.push_back(text);
        EXPECT_EQ(buttons, mbAbort | mbRetry | mbIgnore);
        // Once the prepared answers are used up, a further question gets Abort, so an unexpected
        // one ends the copy as Failed instead of being repeated.
        const int answer = answers.empty() ? mrAbort : answers.front();
        if (!answers.empty()) answers.erase(answers.begin());
        return answer;
      });
      // Read once into a local, so both comparisons see the same state even if the worker changes
      // it in between.
      const TThreadState state = status.State();
      if (state == TThreadState::Finished || state == TThreadState::Failed) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    worker.join();
    // Taken after the join, when the worker has stopped writing, so these are its final values.
    end = status.State();
    done = status.Position;
    return asked;
  }
  testsupport::TempDir root;
  // Each Run overwrites end and done, so a test may call it several times without resetting them.
  TThreadState end = TThreadState::Idle;
  int64_t done = 0;
};

TEST_F(InstallWorkerTest, IgnoreLeavesAFileOutRetryTriesAgainAbortEndsTheCopy) {
  testsupport::WriteFileBytes(root / "a.txt", "a");
  testsupport::WriteFileBytes(root / "b.txt", "b");
  // A file where a folder would have to be: its target cannot be written.
  testsupport::WriteFileBytes(root / "blocker", "");
  const std::string blocked = (root / "blocker/b.txt").string();
  const std::vector<TInstallEntry> entries = {{(root / "a.txt").string(), (root / "out/a.txt").string()},
                                              {(root / "b.txt").string(), blocked},
                                              {(root / "missing.txt").string(), (root / "out/missing.txt").string()},
                                              {"", (root / "out/Empty/").string()},
                                              {(root / "b.txt").string(), (root / "out/b.txt").string()}};
  // The blocked file uses up both answers: it fails, is retried, fails again and is ignored. The
  // missing source raises no question; if it did, it would get Abort and the state would be
  // Failed.
  std::vector<std::string> asked = Run(entries, {mrRetry, mrIgnore});
  EXPECT_EQ(end, TThreadState::Finished);
  // All five entries count, including the ignored one and the one whose source is missing.
  EXPECT_EQ(done, 5);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], "Error writing file \"" + blocked + "\".");
  EXPECT_EQ(testsupport::ReadFileBytes(root / "out/a.txt"), "a");
  EXPECT_EQ(testsupport::ReadFileBytes(root / "out/b.txt"), "b");
  EXPECT_FALSE(fs::exists(root / "out/missing.txt"));
  EXPECT_TRUE(fs::is_directory(root / "out/Empty"));

  // Abort: the copy ends there.
  fs::remove_all(root / "out");
  // The folder "out" was removed first, so what is found there afterwards comes from this run
  // alone, and the worker has to create it again.
  asked = Run(entries, {mrAbort});
  EXPECT_EQ(end, TThreadState::Failed);
  EXPECT_EQ(asked.size(), 1u);
  // Just a.txt was finished; the entry that was aborted is not counted.
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(fs::exists(root / "out/a.txt"));
  EXPECT_FALSE(fs::exists(root / "out/b.txt"));
}

}  // namespace
