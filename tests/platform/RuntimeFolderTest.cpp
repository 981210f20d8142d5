/*
 * Checks how the program settles on its runtime folder. A private folder named by XDG_RUNTIME_DIR
 * is kept. Otherwise a folder named after the user id is made below the given base and the
 * variable is pointed at it, and if that name is taken by something not private there is no
 * result. The variable belongs to the whole process, so the fixture saves and restores it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/RuntimeFolder.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Restores the process's runtime folder variable after a case.
class RuntimeFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    // An unset variable leaves Saved empty, which TearDown tells apart from one that is set to an
    // empty text.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) Saved = runtime;
  }
  void TearDown() override {
    if (Saved) setenv("XDG_RUNTIME_DIR", Saved->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }
  // This has to match the folder name that EnsureRuntimeFolder builds.
  static std::string Own() { return "quillora-runtime-" + std::to_string(getuid()); }
  std::optional<std::string> Saved;
  testsupport::TempDir Dir;
};

TEST_F(RuntimeFolderTest, APrivateFolderInTheVariableIsKept) {
  fs::create_directory(Dir / "run");
  // The mode is set explicitly because the one from creation depends on the umask.
  fs::permissions(Dir / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (Dir / "run").c_str(), 1);
  EXPECT_EQ(EnsureRuntimeFolder(Dir / "base"), Dir / "run");
  EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), (Dir / "run").string());
  // The base was not even created, so the fallback never came into play.
  EXPECT_FALSE(fs::exists(Dir / "base"));
}

// Anything but a private folder of this user is replaced by the program's own below the base.
TEST_F(RuntimeFolderTest, AMissingOrUnsafeRuntimeFolderIsReplacedByAPrivateOne) {
  fs::create_directory(Dir / "open");
  fs::permissions(Dir / "open", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                                    fs::perms::group_exec | fs::perms::others_exec,
                  fs::perm_options::replace);
  fs::create_directory(Dir / "private");
  fs::permissions(Dir / "private", fs::perms::owner_all, fs::perm_options::replace);
  // The link's target is itself private, so the link alone is the reason for turning it down.
  fs::create_directory_symlink(Dir / "private", Dir / "link");
  testsupport::WriteFileBytes(Dir / "file", "x");
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {"not set", std::nullopt},
      {"empty", ""},
      {"relative", "relative/run"},
      {"missing", "/no/such/folder"},
      {"open to others", (Dir / "open").string()},
      {"a link", (Dir / "link").string()},
      {"a file", (Dir / "file").string()}};
  // The first case creates the fallback folder and the later ones find it there, so reusing an own
  // private folder is covered too.
  for (const auto& [why, value] : cases) {
    SCOPED_TRACE(why);
    if (value) setenv("XDG_RUNTIME_DIR", value->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    const fs::path expected = Dir / Own();
    EXPECT_EQ(EnsureRuntimeFolder(Dir.Path()), expected);
    ASSERT_NE(std::getenv("XDG_RUNTIME_DIR"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XDG_RUNTIME_DIR")), expected.string());
    EXPECT_TRUE(IsPrivateFolder(expected));
    EXPECT_EQ(fs::status(expected).permissions() & fs::perms::all, fs::perms::owner_all);
  }
}

// A fallback folder that others may enter, or a link planted in its place, is never taken.
TEST_F(RuntimeFolderTest, AFallbackOthersCouldEnterIsRefused) {
  unsetenv("XDG_RUNTIME_DIR");
  fs::create_directory(Dir / Own());
  fs::permissions(Dir / Own(), fs::perms::owner_all | fs::perms::others_all, fs::perm_options::replace);
  // The folder is refused and not repaired, and the variable stays unset so that nothing else
  // picks the folder up.
  EXPECT_EQ(EnsureRuntimeFolder(Dir.Path()), std::nullopt);
  EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
  // The name has to be free before the link can take it.
  fs::remove(Dir / Own());
  fs::create_directory(Dir / "elsewhere");
  fs::permissions(Dir / "elsewhere", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_directory_symlink(Dir / "elsewhere", Dir / Own());
  EXPECT_EQ(EnsureRuntimeFolder(Dir.Path()), std::nullopt);
  EXPECT_EQ(std::getenv("XDG_RUNTIME_DIR"), nullptr);
}

}  // namespace
