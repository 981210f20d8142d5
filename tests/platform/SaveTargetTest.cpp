// Saving through a temporary file beside the target: the target changes only on commit, keeps
// its mode, and the saved file comes back open and locked.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/FakeFileService.h"
#include "platform/FileService.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// Counts everything in a folder, which shows whether a temporary file is still lying beside the
// target.
int EntriesIn(const fs::path& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++count;
  return count;
}

TEST(SystemSaveTarget, CommitReplacesTheTargetAndHandsBackALockedFile) {
  TempDir dir;
  const fs::path file = dir / "doc.rtf";
  WriteFileBytes(file, "old contents");
  ::chmod(file.c_str(), 0640);
  TFileService& files = SystemFileService();
  // This handle stays open across the save, as it does when an open document is saved over its own
  // file.
  TFileOpenResult kept = files.OpenReadWrite(file);  // the document's own handle
  ASSERT_EQ(kept.Status, TFileOpenStatus::Ok);

  TSaveTargetResult save = files.CreateSaveTarget(file);
  ASSERT_EQ(save.Error, 0);
  EXPECT_EQ(save.Target->TempPath().parent_path(), dir.Path());
  ASSERT_EQ(save.Target->Write("new", 3), 3);
  EXPECT_EQ(ReadFileBytes(file), "old contents");  // nothing in place before the commit
  TFileOpenResult saved = save.Target->Commit();
  ASSERT_EQ(saved.Status, TFileOpenStatus::Ok);
  EXPECT_EQ(ReadFileBytes(file), "new");
  EXPECT_EQ(EntriesIn(dir.Path()), 1);  // no temporary file left
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The mask includes the set-id and sticky bits, so the new file must have exactly the old one's
  // mode.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_TRUE(saved.File->Writable());
  EXPECT_EQ(saved.File->Path(), file);
  EXPECT_EQ(saved.File->OpenedIdentity(), files.IdentityOf(file));
  EXPECT_NE(kept.File->OpenedIdentity(), files.IdentityOf(file));  // the old handle sees another file
  // Not all file systems support locks, so the refusal is tested only when the lock was obtained.
  // The old handle is closed first, which leaves the saved file's lock as the only cause of InUse.
  if (saved.File->Locked()) {
    kept.File.reset();
    EXPECT_EQ(files.OpenReadWrite(file).Status, TFileOpenStatus::InUse);
  }
  // The fourth byte stays zero and ends the text for the comparison below.
  char bytes[4] = {};
  EXPECT_EQ(saved.File->ReadAt(0, bytes, 3), 3);
  EXPECT_EQ(std::string(bytes), "new");
}

TEST(SystemSaveTarget, AbortAndDestructionLeaveTheTargetAndNoTemporaryFile) {
  TempDir dir;
  const fs::path file = dir / "doc.txt";
  WriteFileBytes(file, "keep me");
  {
    TSaveTargetResult save = SystemFileService().CreateSaveTarget(file);
    ASSERT_EQ(save.Error, 0);
    save.Target->Write("partial", 7);
    EXPECT_EQ(EntriesIn(dir.Path()), 2);
    // Abort removes the temporary file at once: the count drops while the save target is still
    // alive.
    save.Target->Abort();
    EXPECT_EQ(EntriesIn(dir.Path()), 1);
  }
  {
    // Neither Commit nor Abort is called here, so the cleanup is left to the destructor at the end
    // of the block.
    TSaveTargetResult save = SystemFileService().CreateSaveTarget(file);
    save.Target->Write("partial", 7);
  }
  EXPECT_EQ(EntriesIn(dir.Path()), 1);
  EXPECT_EQ(ReadFileBytes(file), "keep me");
}

TEST(SystemSaveTarget, ANewFileIsCreatedOnCommitAndAMissingFolderFails) {
  TempDir dir;
  TSaveTargetResult save = SystemFileService().CreateSaveTarget(dir / "new.txt");
  ASSERT_EQ(save.Error, 0);
  save.Target->Write("x", 1);
  ASSERT_EQ(save.Target->Commit().Status, TFileOpenStatus::Ok);
  EXPECT_EQ(ReadFileBytes(dir / "new.txt"), "x");
  // A missing folder is reported when the target is created, before any contents are written.
  EXPECT_NE(SystemFileService().CreateSaveTarget(dir / "missing" / "a.txt").Error, 0);
}

TEST(SystemSaveTarget, SavingThroughASymbolicLinkReplacesTheFileItNames) {
  TempDir dir;
  const fs::path real = dir / "real.rtf";
  const fs::path link = dir / "link.rtf";
  WriteFileBytes(real, "old");
  fs::create_symlink(real, link);
  TSaveTargetResult save = SystemFileService().CreateSaveTarget(link);
  ASSERT_EQ(save.Error, 0);
  save.Target->Write("new", 3);
  // The new contents must go to the file behind the link. Replacing the link itself would leave
  // real.rtf with the old text and turn the link into a separate file.
  TFileOpenResult saved = save.Target->Commit();
  ASSERT_EQ(saved.Status, TFileOpenStatus::Ok);
  EXPECT_EQ(saved.File->Path(), link);  // the name the document goes by
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadFileBytes(real), "new");
  EXPECT_EQ(ReadFileBytes(link), "new");
}

TEST(FakeSaveTarget, FaultsTruncateWritesAndCommitMovesTheTemporaryFile) {
  TFakeFileService files;
  files.AddFile("/d/a.rtf", "original");
  TFileOpenResult kept = files.OpenReadWrite("/d/a.rtf");
  // The write stops once five bytes are in, and Failures limits this to a single time.
  files.WriteFaults.FailWritesAfter = 5;
  files.WriteFaults.Failures = 1;
  TSaveTargetResult save = files.CreateSaveTarget("/d/a.rtf");
  ASSERT_EQ(save.Error, 0);
  EXPECT_EQ(save.Target->Write("abcdefgh", 8), 5);
  EXPECT_NE(save.Target->LastError(), 0);
  // Five of the eight bytes were taken, so the caller goes on with the remaining three and the
  // file ends up whole.
  EXPECT_EQ(save.Target->Write("fgh", 3), 3);  // the one failure is spent
  // Until the commit the fake holds two files, the target and the temporary one.
  EXPECT_EQ(files.FileNames().size(), 2u);
  TFileOpenResult saved = save.Target->Commit();
  ASSERT_EQ(saved.Status, TFileOpenStatus::Ok);
  EXPECT_EQ(files.Find("/d/a.rtf")->Data, "abcdefgh");
  EXPECT_EQ(files.FileNames().size(), 1u);
  // As on disk, the commit puts a different file under the name, so the handle opened earlier no
  // longer matches it.
  EXPECT_NE(kept.File->OpenedIdentity(), files.IdentityOf("/d/a.rtf"));
  EXPECT_EQ(saved.File->OpenedIdentity(), files.IdentityOf("/d/a.rtf"));
}

TEST(FakeSaveTarget, AFailedCommitLeavesTheOriginal) {
  TFakeFileService files;
  files.AddFile("/d/a.rtf", "original");
  files.WriteFaults.FailCommit = true;
  TSaveTargetResult save = files.CreateSaveTarget("/d/a.rtf");
  save.Target->Write("new", 3);
  EXPECT_NE(save.Target->Commit().Status, TFileOpenStatus::Ok);
  EXPECT_EQ(files.Find("/d/a.rtf")->Data, "original");
  // The failed commit also cleared away its temporary file, leaving only the original.
  EXPECT_EQ(files.FileNames().size(), 1u);
}

}  // namespace
