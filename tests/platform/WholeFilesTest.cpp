/*
 * Exercises whole-file writing and reading in a temporary folder: which open mode may create or
 * overwrite, what happens at symbolic links and other non-regular files, and how the size limit is
 * applied. Results are checked through separate helpers, so a fault in the writer is not hidden by
 * the reader.
 */
#include "platform/WholeFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

TEST(WholeFiles, EachWayOfOpeningWritesOnlyWhereItMay) {
  TempDir dir;
  WriteFileBytes(dir / "victim", "keep");
  // Writing through the link would change the victim, whose content is checked after all rows have
  // run.
  fs::create_symlink(dir / "victim", dir / "link");
  WriteFileBytes(dir / "existing", "old content");
  const struct {
    const char* Name;
    TWholeFileOpen How;
    bool Written;
  } cases[] = {
      {"existing", TWholeFileOpen::Existing, true}, {"missing", TWholeFileOpen::Existing, false},
      {"existing", TWholeFileOpen::Replace, true},  {"fresh", TWholeFileOpen::Replace, true},
      {"existing", TWholeFileOpen::New, false},     {"new", TWholeFileOpen::New, true},
      {"link", TWholeFileOpen::Existing, false},    {"link", TWholeFileOpen::Replace, false},
      {"link", TWholeFileOpen::New, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.Name) + " " + std::to_string(static_cast<int>(row.How)));
    // symlink_status looks at the link itself rather than its target.
    const bool existed = fs::exists(fs::symlink_status(dir / row.Name));
    const std::string before = existed ? ReadFileBytes(dir / row.Name) : std::string();
    EXPECT_EQ(WriteWholeFile(dir / row.Name, std::string("new bytes"), row.How), row.Written);
    if (row.Written) {
      EXPECT_EQ(ReadFileBytes(dir / row.Name), "new bytes");
      // Puts the old content back, because later rows use the same file and must not find the new
      // bytes there already.
      WriteFileBytes(dir / row.Name, "old content");
    } else if (existed) {
      EXPECT_EQ(ReadFileBytes(dir / row.Name), before);
    } else {
      EXPECT_FALSE(fs::exists(dir / row.Name));
    }
  }
  EXPECT_EQ(ReadFileBytes(dir / "victim"), "keep");
  // Cleared first, so that EEXIST can come only from the refused write.
  errno = 0;
  EXPECT_FALSE(WriteWholeFile(dir / "existing", nullptr, 0, TWholeFileOpen::New));
  EXPECT_EQ(errno, EEXIST);
  // A file this makes takes the permissions asked for.
  ASSERT_TRUE(WriteWholeFile(dir / "shared", std::string("x"), TWholeFileOpen::Replace, 0644));
  struct stat st {};
  ASSERT_EQ(::stat((dir / "shared").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(WholeFiles, ReadingTakesOnlyRegularFilesUpToTheLimit) {
  TempDir dir;
  std::string large(3 << 20, '\0');
  // The i / 4096 term shifts the pattern by one in each 4096-byte block; without it all blocks
  // would be alike and a misplaced one would go unnoticed.
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 7 + i / 4096);
  ASSERT_TRUE(WriteWholeFile(dir / "large", large, TWholeFileOpen::New));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(dir / "large", static_cast<int64_t>(large.size()), bytes));
  EXPECT_EQ(bytes, large);
  // The limit is inclusive: the exact size passed above, one byte less fails and also empties the
  // string that held the earlier content.
  EXPECT_FALSE(ReadWholeFile(dir / "large", static_cast<int64_t>(large.size()) - 1, bytes));
  EXPECT_TRUE(bytes.empty());
  fs::create_symlink(dir / "large", dir / "link");
  fs::create_directory(dir / "folder");
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  // The generous limit rules out size as the reason. The pipe has no writer, so a plain blocking
  // open for reading would hang the test here.
  for (const char* name : {"link", "folder", "pipe", "missing"}) EXPECT_FALSE(ReadWholeFile(dir / name, 1 << 30, bytes)) << name;
  ASSERT_TRUE(WriteWholeFile(dir / "empty", nullptr, 0, TWholeFileOpen::New));
  // An empty file is a success even with a limit of 0, unlike a failed read, which also leaves the
  // string empty.
  EXPECT_TRUE(ReadWholeFile(dir / "empty", 0, bytes));
  EXPECT_TRUE(bytes.empty());
}

}  // namespace
