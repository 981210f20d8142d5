/*
 * Checks that a save either replaces a file completely or leaves the folder as it was, and that
 * file locks exclude each other even between lock objects of one process. Each test works in its
 * own temporary folder, so counting the folder's entries after a save shows whether a temporary
 * file stayed behind.
 */
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

int EntryCount(const fs::path& folder) {
  int n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesContentAndKeepsExistingMode) {
  TempDir dir;
  const fs::path file = dir / "a.txt";
  ASSERT_EQ(SaveFileAtomically(file, "first", 0600), 0);
  EXPECT_EQ(ReadFileBytes(file), "first");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ::chmod(file.c_str(), 0640);
  // The mode passed in, 0600, differs from the 0640 just set, so the check below can tell a kept
  // mode from one applied anew.
  ASSERT_EQ(SaveFileAtomically(file, "second, longer", 0600), 0);
  EXPECT_EQ(ReadFileBytes(file), "second, longer");
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(EntryCount(dir.Path()), 1) << "no temporary file is left behind";
}

TEST(AtomicFile, FailureLeavesTargetAndNoTemporaryFile) {
  TempDir dir;
  // A non-empty folder cannot be replaced by a file: the rename fails after the data was
  // written, which is the last moment a save can fail.
  const fs::path target = dir / "target";
  fs::create_directory(target);
  WriteFileBytes(target / "inside", "kept");
  EXPECT_NE(SaveFileAtomically(target, "new"), 0);
  EXPECT_EQ(ReadFileBytes(target / "inside"), "kept");
  EXPECT_EQ(EntryCount(dir.Path()), 1);

  EXPECT_NE(SaveFileAtomically(dir / "missing" / "file", "x"), 0);
}

TEST(FileLock, ExclusiveLockKeepsOthersOutUntilReleased) {
  TempDir dir;
  const fs::path lockFile = dir / "x.lock";
  TFileLock a, b;
  ASSERT_TRUE(a.Lock(lockFile, true));
  EXPECT_FALSE(b.TryLock(lockFile, false));
  EXPECT_FALSE(b.TryLock(lockFile, true));
  a.Unlock();
  EXPECT_TRUE(b.TryLock(lockFile, false));
  TFileLock c;
  EXPECT_TRUE(c.TryLock(lockFile, false)) << "shared locks coexist";
  // b and c still hold shared locks, so an exclusive request fails even for the object that held
  // the lock first.
  EXPECT_FALSE(a.TryLock(lockFile, true));
}

}  // namespace
