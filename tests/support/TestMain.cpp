// The main of every test executable. Each test process runs in a home of its own: HOME, the XDG
// configuration, data, cache and state folders and a private runtime folder (0700) in a fresh
// temporary folder that goes when the process ends, so that no test reads or writes the real
// user's settings, Safe Copies or recent files, and Qt finds the runtime folder it asks for.
// TMPDIR points into that home too, so every scratch folder a test or the program makes below
// the temporary folder goes with it, also one a file dialog's settings bring back late (Qt keeps
// the configuration path it found first and writes there as a dialog closes, even after the
// folder a test used as home has gone).
// Every test starts in the folder the process started in (the source root, where the tests find
// tests/data): the program's start-up enters the folder its settings name, and a test that starts
// it must not leave a later test in a folder that has since gone.
// A skipped test is reported on one line with its reason, which scripts/test gathers into its
// summary. A test that runs far longer than any test should is named, with the stacks of its
// threads when gdb is at hand, and the process ends: a hang then says where it is instead of
// running into ctest's timeout silently.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;

// The leak checker's suppressions, from support/leak-suppressions.txt (each with its reason there).
extern "C" const char* __lsan_default_suppressions() { return QUILLORA_LEAK_SUPPRESSIONS; }

namespace {

fs::path MakePrivateHome() {
  std::string pattern = (fs::temp_directory_path() / "quillora-home-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a private home below " + pattern);
  const fs::path home = pattern;
  const struct {
    const char* variable;
    const char* folder;
  } folders[] = {{"XDG_CONFIG_HOME", ".config"}, {"XDG_DATA_HOME", ".local/share"},
                 {"XDG_CACHE_HOME", ".cache"},   {"XDG_STATE_HOME", ".local/state"},
                 {"XDG_RUNTIME_DIR", "run"},     {"TMPDIR", "tmp"}};
  setenv("HOME", home.c_str(), 1);
  for (const auto& [variable, folder] : folders) {
    fs::create_directories(home / folder);
    setenv(variable, (home / folder).c_str(), 1);
  }
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  // Tests that act as another user reach their scratch folders below the home: others may pass
  // through the home and its temporary folder, never list them.
  const fs::perms passThrough = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
  fs::permissions(home, passThrough, fs::perm_options::replace);
  fs::permissions(home / "tmp", passThrough, fs::perm_options::replace);
  return home;
}

class TSkipReporter : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo& info) override {
    const ::testing::TestResult& result = *info.result();
    if (!result.Skipped()) return;
    std::string reason;
    for (int i = 0; i < result.total_part_count(); ++i)
      if (result.GetTestPartResult(i).skipped()) reason = result.GetTestPartResult(i).message();
    for (char& c : reason)
      if (c == '\n') c = ' ';
    std::cout << "[ SKIPPED  ] " << info.test_suite_name() << "." << info.name() << ": " << reason << std::endl;
  }
};

// Watches the running test from a thread of its own. The limit is QUILLORA_TEST_STALL_SECONDS
// (default 240, below ctest's 600 s for a whole shard); 0 turns the watch off.
class TStallWatch : public ::testing::EmptyTestEventListener {
public:
  explicit TStallWatch(int seconds) : FLimit(seconds) {
    FThread = std::thread([this] { Watch(); });
  }
  ~TStallWatch() override {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FQuit = true;
    }
    FWake.notify_all();
    FThread.join();
  }

private:
  void OnTestStart(const ::testing::TestInfo& info) override {
    std::lock_guard<std::mutex> lock(FMutex);
    FName = std::string(info.test_suite_name()) + "." + info.name();
    FDeadline = std::chrono::steady_clock::now() + FLimit;
    ++FRun;
    FWake.notify_all();
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    std::lock_guard<std::mutex> lock(FMutex);
    FName.clear();
    ++FRun;
    FWake.notify_all();
  }

  void Watch() {
    std::unique_lock<std::mutex> lock(FMutex);
    while (!FQuit) {
      if (FName.empty()) {
        FWake.wait(lock);
        continue;
      }
      const unsigned run = FRun;
      if (FWake.wait_until(lock, FDeadline, [&] { return FQuit || FRun != run; })) continue;
      std::fprintf(stderr, "\n[ STALLED  ] %s ran for more than %lld s; its threads:\n", FName.c_str(),
                   static_cast<long long>(FLimit.count()));
      std::fflush(stderr);
      PrintStacks();
      std::fprintf(stderr, "[ STALLED  ] %s: ended\n", FName.c_str());
      std::fflush(stderr);
      std::_Exit(3);
    }
  }

  // gdb attached to this process prints every thread's stack; without gdb (or without the right
  // to attach) only the name above is printed.
  static void PrintStacks() {
    std::string pid = std::to_string(::getpid());
    std::string words[] = {"gdb", "-p", pid, "-batch", "-nx", "-ex", "thread apply all bt 30"};
    char* argv[std::size(words) + 1] = {};
    for (std::size_t i = 0; i < std::size(words); ++i) argv[i] = words[i].data();
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(2, 1);
      ::execvp(argv[0], argv);
      ::_exit(127);
    }
    if (child < 0) return;
    for (int waited = 0; waited < 120; ++waited) {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG) == child) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }

  const std::chrono::seconds FLimit;
  std::mutex FMutex;
  std::condition_variable FWake;
  std::string FName;
  std::chrono::steady_clock::time_point FDeadline;
  unsigned FRun = 0;
  bool FQuit = false;
  std::thread FThread;
};

class TFolderKeeper : public ::testing::EmptyTestEventListener {
public:
  explicit TFolderKeeper(fs::path folder) : FFolder(std::move(folder)) {}

private:
  void OnTestEnd(const ::testing::TestInfo& info) override {
    std::error_code ec;
    if (fs::current_path(ec) == FFolder && !ec) return;
    fs::current_path(FFolder, ec);
    if (ec) std::cerr << "cannot go back to " << FFolder << " after " << info.name() << ": " << ec.message() << std::endl;
  }

  const fs::path FFolder;
};

int StallSeconds() {
  const char* text = std::getenv("QUILLORA_TEST_STALL_SECONDS");
  if (!text || !*text) return 240;
  return std::atoi(text);
}

// Removed after every static made while the tests ran has gone: Qt writes settings as its last
// objects go, and those would otherwise bring the folder back.
fs::path gHome;

void RemoveHome() {
  std::error_code ec;
  fs::remove_all(gHome, ec);
}

}  // namespace

int main(int argc, char** argv) {
  gHome = MakePrivateHome();
  std::atexit(RemoveHome);
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TSkipReporter);
  ::testing::UnitTest::GetInstance()->listeners().Append(new TFolderKeeper(fs::current_path()));
  if (const int seconds = StallSeconds(); seconds > 0)
    ::testing::UnitTest::GetInstance()->listeners().Append(new TStallWatch(seconds));
  return RUN_ALL_TESTS();
}
