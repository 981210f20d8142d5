/*
 * Runs the system file service against real files in a temporary folder, then puts the fake
 * service through the same kinds of answers: in use, access denied, not found and failing reads.
 * Opening a file also locks it, for one writer or for several readers, so many tests hold one open
 * while trying another. Where the lock must belong to a different process, a forked child holds it
 * until it is killed. Permission checks run through a helper as an ordinary user, since root is
 * not bound by file modes.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/FakeFileService.h"
#include "platform/FileService.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::AsOrdinaryUser;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Another process that opens a file through the service and keeps it open until it is killed.
class TLockHolder {
public:
  // The child opens the file, reports the result as one byte through the pipe and sleeps. The
  // parent waits in read for that byte, so when the constructor returns the lock is either in
  // place or known to have failed. A failed fork also ends with Opened() false, because no byte
  // ever arrives.
  TLockHolder(const fs::path& file, bool writable) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    FPid = ::fork();
    if (FPid == 0) {
      ::close(ready[0]);
      TFileOpenResult opened = writable ? SystemFileService().OpenReadWrite(file) : SystemFileService().OpenReadOnly(file);
      const char status = opened.Status == TFileOpenStatus::Ok ? 'y' : 'n';
      // _exit skips the exit handlers and stdio buffers the child inherited from the test process,
      // which would otherwise run or be flushed twice.
      if (::write(ready[1], &status, 1) != 1) ::_exit(2);
      // The child never leaves this scope, so the opened file and its lock last until the kill.
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char status = 0;
    // If the child dies early, read returns 0 and the open counts as failed. This needs the
    // parent's own write end closed first, or read would wait forever.
    if (::read(ready[0], &status, 1) != 1) status = 0;
    ::close(ready[0]);
    FOpened = status == 'y';
  }
  // Waiting for the killed child ensures its lock is gone before the test goes on. The check on
  // FPid matters: kill with -1 would signal every process this user may signal.
  ~TLockHolder() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
    }
  }
  bool Opened() const { return FOpened; }

private:
  pid_t FPid = -1;
  bool FOpened = false;
};

class FileServiceTest : public ::testing::Test {
protected:
  void SetUp() override { WriteFileBytes(FFile, "0123456789abcdef"); }
  // Must stay declared before FFile, whose initializer uses it.
  TempDir FDir;
  fs::path FFile = FDir / "doc.rtf";
  TFileService& FService = SystemFileService();
};

TEST_F(FileServiceTest, ReadsAtOffsets) {
  TFileOpenResult opened = FService.OpenReadWrite(FFile);
  ASSERT_EQ(opened.Status, TFileOpenStatus::Ok);
  TOpenFile& file = *opened.File;
  EXPECT_TRUE(file.Writable());
  EXPECT_EQ(file.Size(), 16);
  char buffer[8] = {};
  EXPECT_EQ(file.ReadAt(10, buffer, 4), 4);
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(file.ReadAt(14, buffer, 8), 2);  // short only at the end
  EXPECT_EQ(std::string(buffer, 2), "ef");
  EXPECT_EQ(file.ReadAt(16, buffer, 8), 0);
  // A negative offset is an error, told apart from the 0 that marks the end of the file.
  EXPECT_EQ(file.ReadAt(-1, buffer, 8), -1);
  EXPECT_EQ(file.LastError(), EINVAL);
}

TEST_F(FileServiceTest, LockHeldByAnotherProcessMeansInUse) {
  {
    TLockHolder holder(FFile, true);
    ASSERT_TRUE(holder.Opened());
    EXPECT_EQ(FService.OpenReadWrite(FFile).Status, TFileOpenStatus::InUse);
    EXPECT_EQ(FService.OpenReadOnly(FFile).Status, TFileOpenStatus::InUse);
  }
  // The lock goes with the process.
  EXPECT_EQ(FService.OpenReadWrite(FFile).Status, TFileOpenStatus::Ok);
}

TEST_F(FileServiceTest, ReadersShareAndKeepWritersOut) {
  TLockHolder reader(FFile, false);
  ASSERT_TRUE(reader.Opened());
  EXPECT_EQ(FService.OpenReadOnly(FFile).Status, TFileOpenStatus::Ok);
  EXPECT_EQ(FService.OpenReadWrite(FFile).Status, TFileOpenStatus::InUse);
}

TEST_F(FileServiceTest, TwoOpensInOneProcessConflictToo) {
  // Locks belong to the open file, not the process: two documents of one file are kept apart.
  TFileOpenResult first = FService.OpenReadWrite(FFile);
  ASSERT_EQ(first.Status, TFileOpenStatus::Ok);
  EXPECT_EQ(FService.OpenReadWrite(FFile).Status, TFileOpenStatus::InUse);
  // Destroying the file object closes it and releases its lock, so the next open succeeds.
  first.File.reset();
  EXPECT_EQ(FService.OpenReadWrite(FFile).Status, TFileOpenStatus::Ok);
}

TEST_F(FileServiceTest, RefusesWhatIsNotARegularFile) {
  EXPECT_EQ(FService.OpenReadOnly(FDir / "missing.rtf").Status, TFileOpenStatus::NotFound);
  EXPECT_EQ(FService.OpenReadWrite(FDir / "missing.rtf").Status, TFileOpenStatus::NotFound);
  EXPECT_EQ(FService.OpenReadOnly(FDir.Path()).Status, TFileOpenStatus::Failed);
  // A FIFO would block a plain open until a writer came; it is refused at once.
  const fs::path fifo = FDir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(FService.OpenReadOnly(fifo).Status, TFileOpenStatus::Failed);
}

TEST_F(FileServiceTest, IdentityFollowsChanges) {
  TFileOpenResult opened = FService.OpenReadOnly(FFile);
  ASSERT_EQ(opened.Status, TFileOpenStatus::Ok);
  const auto atOpen = opened.File->Identity();
  ASSERT_TRUE(atOpen.has_value());
  EXPECT_EQ(atOpen, FService.IdentityOf(FFile));
  EXPECT_EQ(atOpen->Size, 16);
  opened.File.reset();

  // Replaced by another file of the same size: a different inode.
  WriteFileBytes(FDir / "new.rtf", "fedcba9876543210");
  // Both files exist until the rename, so the new one cannot have been given the old inode number.
  fs::rename(FDir / "new.rtf", FFile);
  EXPECT_NE(FService.IdentityOf(FFile), atOpen);
  EXPECT_FALSE(FService.IdentityOf(FDir / "missing.rtf").has_value());
}

TEST_F(FileServiceTest, CopyExclusiveKeepsBytesAndTime) {
  // The first entry is the access time, the second the modification time; only the second is
  // checked below, as 1234567890000000500 ns. The 500 ns would be lost by a copy that keeps whole
  // seconds.
  const struct timespec times[2] = {{1000000, 0}, {1234567890, 500}};
  ASSERT_EQ(::utimensat(AT_FDCWD, FFile.c_str(), times, 0), 0);
  TLockHolder holder(FFile, true);  // a locked file can still be copied
  ASSERT_TRUE(holder.Opened());

  const fs::path copy = FDir / "copy.tmp";
  int error = 0;
  ASSERT_TRUE(FService.CopyExclusive(FFile, copy, &error));
  EXPECT_EQ(ReadFileBytes(copy), "0123456789abcdef");
  EXPECT_EQ(FService.IdentityOf(copy)->ModifiedNs, 1234567890LL * 1000000000 + 500);

  // The target must not exist; it is left as it was.
  WriteFileBytes(copy, "keep");
  EXPECT_FALSE(FService.CopyExclusive(FFile, copy, &error));
  EXPECT_EQ(error, EEXIST);
  EXPECT_EQ(ReadFileBytes(copy), "keep");

  EXPECT_FALSE(FService.CopyExclusive(FDir / "missing", FDir / "other.tmp", &error));
  EXPECT_EQ(error, ENOENT);
  // A copy whose source is missing must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(FDir / "other.tmp"));
  EXPECT_TRUE(FService.RemoveFile(copy));
  EXPECT_FALSE(fs::exists(copy));
}

TEST_F(FileServiceTest, WhatMayNotBeWrittenOpensForReadingOnly) {
  // The folder and the file where another user can reach them.
  const fs::path folder = FDir / "shared";
  fs::create_directory(folder);
  const fs::path writable = folder / "writable.rtf", readOnly = folder / "read-only.rtf";
  WriteFileBytes(writable, "w");
  WriteFileBytes(readOnly, "r");
  // Other users need search permission on the outer folder; without it each open would fail there,
  // whatever the modes below it.
  ASSERT_EQ(::chmod(FDir.Path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(writable.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);
  // Packs both results into one number, read-write status in the tens and read-only status in the
  // ones: statuses 3 and 1 would give 31. The path is captured by value, so the returned function
  // owns its copy.
  auto opens = [](const fs::path& file) {
    return [file] {
      const TFileOpenStatus readWrite = SystemFileService().OpenReadWrite(file).Status;
      const TFileOpenStatus readOnly = SystemFileService().OpenReadOnly(file).Status;
      return static_cast<int>(readWrite) * 10 + static_cast<int>(readOnly);
    };
  };
  const int ok = static_cast<int>(TFileOpenStatus::Ok), denied = static_cast<int>(TFileOpenStatus::AccessDenied);
  // A writable folder: only the read-only file is refused for writing.
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  EXPECT_EQ(AsOrdinaryUser(opens(writable)), ok * 10 + ok);
  EXPECT_EQ(AsOrdinaryUser(opens(readOnly)), denied * 10 + ok);
  // A folder that may not be written: a writable file in it is refused for writing too, and
  // still opens for reading.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  EXPECT_EQ(AsOrdinaryUser(opens(writable)), denied * 10 + ok);
  // Restores the owner's write permission, without which an owner other than root could not delete
  // the files inside.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
}

TEST(FakeFileService, ScriptsLocksAccessAndFailures) {
  TFakeFileService service;
  // The returned reference stays in use below: changing its fields alters how later calls answer,
  // even for a file already open.
  TFakeFileService::TFile& file = service.AddFile("/doc.txt", "hello world");
  {
    TFileOpenResult first = service.OpenReadWrite("/doc.txt");
    ASSERT_EQ(first.Status, TFileOpenStatus::Ok);
    EXPECT_EQ(service.OpenHandles(), 1);
    EXPECT_EQ(service.OpenReadOnly("/doc.txt").Status, TFileOpenStatus::InUse);
  }
  EXPECT_EQ(service.OpenHandles(), 0);

  file.InUse = true;
  EXPECT_EQ(service.OpenReadWrite("/doc.txt").Status, TFileOpenStatus::InUse);
  file.InUse = false;
  file.ReadOnly = true;
  EXPECT_EQ(service.OpenReadWrite("/doc.txt").Status, TFileOpenStatus::AccessDenied);
  TFileOpenResult reader = service.OpenReadOnly("/doc.txt");
  ASSERT_EQ(reader.Status, TFileOpenStatus::Ok);

  // The first read covers bytes 0 to 4 and stays below offset 6, so it succeeds. The second
  // crosses it and gets -1 with EIO, not a short count of 6.
  file.FailReadsFrom = 6;
  char buffer[16];
  EXPECT_EQ(reader.File->ReadAt(0, buffer, 5), 5);
  EXPECT_EQ(reader.File->ReadAt(0, buffer, 16), -1);
  EXPECT_EQ(reader.File->LastError(), EIO);

  int error = 0;
  // The copy gets all 11 bytes although reads from offset 6 still fail and the reader is still
  // open.
  EXPECT_TRUE(service.CopyExclusive("/doc.txt", "/copy.tmp", &error));
  EXPECT_EQ(service.Find("/copy.tmp")->Data, "hello world");
  EXPECT_FALSE(service.CopyExclusive("/doc.txt", "/copy.tmp", &error));
  EXPECT_EQ(service.OpenReadOnly("/none").Status, TFileOpenStatus::NotFound);
}

}  // namespace
