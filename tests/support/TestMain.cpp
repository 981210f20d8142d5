// The main of every test executable. Each test process runs in a home of its own: HOME, the XDG
// configuration, data, cache and state folders and a private runtime folder (0700) in a fresh
// temporary folder that goes when the process ends, so that no test reads or writes the real
// user's settings, Safe Copies or recent files, and Qt finds the runtime folder it asks for.
// TMPDIR points into that home too, so every scratch folder a test or the program makes below
// the temporary folder goes with it, also one a file dialog's settings bring back late (Qt keeps
// the configuration path it found first and writes there as a dialog closes, even after the
// folder a test used as home has gone).
// A skipped test is reported on one line with its reason, which scripts/test gathers into its
// summary.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

// The leak checker's suppressions: the CUPS library keeps the PPD caches it builds for the printer
// queues Qt asks about (the printing tests' private queue) and never frees them.
extern "C" const char* __lsan_default_suppressions() { return "leak:_ppdCacheCreateWithPPD\n"; }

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
  return RUN_ALL_TESTS();
}
