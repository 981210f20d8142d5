/*
 * Covers the data behind a drive list and a folder list. Drives are built from the text of a mount
 * table, with a callback deciding which of them are removable. The folder list gets its view of
 * mounts and file systems from an environment of callbacks, so one temporary folder can play two
 * drives with different file systems. SetDirectory and SetDrive both move the list, and the tests
 * follow the resulting folder, items and change events.
 */
#include "core/FolderLists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(FolderLists, DrivesAreDisksRemovableMediaAndSharesButNoDiscs) {
  // Seven mounts go in and four come out: proc, tmpfs and the iso9660 disc are dropped, the others
  // keep their order.
  const std::vector<TMountEntry> mounts = ParseMountInfo(
      "1 0 8:2 / / rw - ext4 /dev/sda2 rw\n"
      "2 1 0:22 / /proc rw - proc proc rw\n"
      "3 1 0:5 / /dev/shm rw - tmpfs tmpfs rw\n"
      "4 1 11:0 / /media/u/DVD ro - iso9660 /dev/sr0 ro\n"
      "5 1 8:17 / /media/u/STICK rw - vfat /dev/sdb1 rw\n"
      "6 1 0:50 / /mnt/share rw - cifs //server/share rw\n"
      "7 1 8:3 / /home rw - ext4 /dev/sda3 rw\n");
  // Only device 8:17, the stick, is called removable.
  const auto removable = [](const TMountEntry& mount) { return mount.Major == 8 && mount.Minor == 17; };
  std::vector<TDriveEntry> drives = BuildDriveList(mounts, TDriveKinds::All, removable);
  ASSERT_EQ(drives.size(), 4u);
  EXPECT_EQ(drives[0].MountPoint, "/");
  EXPECT_EQ(drives[1].MountPoint, "/media/u/STICK");
  EXPECT_TRUE(drives[1].Removable);
  // A share shows its source in brackets behind the mount point.
  EXPECT_EQ(DriveItemText(drives[2]), "/mnt/share [//server/share]");
  EXPECT_FALSE(drives[2].Removable);
  EXPECT_EQ(drives[3].MountPoint, "/home");

  drives = BuildDriveList(mounts, TDriveKinds::Removable, removable);
  ASSERT_EQ(drives.size(), 1u);
  EXPECT_EQ(drives[0].MountPoint, "/media/u/STICK");
  drives = BuildDriveList(mounts, TDriveKinds::Fixed, removable);
  // The network share counts as fixed, together with "/" and "/home".
  EXPECT_EQ(drives.size(), 3u);
}

TEST(FolderLists, CaseSensitivityByFileSystem) {
  // An empty type, meaning the file system is not known, is treated as case-sensitive.
  for (const char* type : {"ext4", "btrfs", "xfs", "nfs", ""}) EXPECT_TRUE(IsCaseSensitiveFileSystem(type)) << type;
  for (const char* type : {"vfat", "exfat", "ntfs", "ntfs3", "msdos"}) EXPECT_FALSE(IsCaseSensitiveFileSystem(type)) << type;
  // Two separate questions: vfat ignores case when comparing but keeps it in names, msdos does
  // neither.
  EXPECT_TRUE(PreservesCase("vfat"));
  EXPECT_FALSE(PreservesCase("msdos"));
}

// A folder tree with two "drives": the temporary folder itself and its "stick" sub-folder.
class DirectoryList : public ::testing::Test {
protected:
  void SetUp() override {
    // Resolved up front, so that comparisons with Root also hold when the temporary folder is
    // reached through a link.
    Root = fs::weakly_canonical(Temp.Path()).string();
    Stick = Root + "/stick";
    for (const char* folder : {"/Letters/2024/June", "/Letters/2023", "/Letters/.hidden", "/Letters/archive",
                               "/stick/Letters/2024", "/stick/Quillora", "/opt/Quillora"})
      fs::create_directories(Root + folder);
    testsupport::WriteFileBytes(Root + "/Letters/note.txt", "a file is no folder");
  }
  // The argument sets the file system of the main drive only; the stick is vfat in every
  // environment.
  TFolderListEnvironment Environment(const std::string& fileSystem = "ext4") {
    TFolderListEnvironment environment;
    // Copied into locals that the callbacks capture by value, so they stay valid after this
    // function returns.
    const std::string root = Root, stick = Stick;
    environment.MountRootOf = [root, stick](const std::string& path) {
      return path.rfind(stick, 0) == 0 ? stick : root;
    };
    environment.FileSystemTypeOf = [fileSystem, stick](const std::string& mount) {
      return mount == stick ? std::string("vfat") : fileSystem;
    };
    // The program lives on the stick unless a test changes it, which decides where SetDrive(Stick)
    // lands.
    environment.ProgramFolder = Stick + "/Quillora";
    return environment;
  }

  testsupport::TempDir Temp;
  std::string Root, Stick;
};

TEST_F(DirectoryList, ShowsTheChainThenTheSortedSubFolders) {
  TDirectoryList list(Environment());
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  list.SetDirectory(Root + "/Letters/");
  EXPECT_EQ(list.Directory(), Root + "/Letters");
  EXPECT_EQ(changes, 1);
  // Two items for the chain, Root and Letters, and three for its subfolders. ".hidden" and
  // "note.txt" are left out.
  ASSERT_EQ(list.Items().size(), 5u);
  EXPECT_EQ(list.CurrentIndex(), 1);
  EXPECT_EQ(list.ItemText(0), Root);
  EXPECT_EQ(list.ItemText(1), "Letters");
  EXPECT_TRUE(list.Items()[1].Opened);
  // Each level adds 12: Letters at level one has 15, its subfolders have 27.
  EXPECT_EQ(list.Items()[1].Indent, 15);
  EXPECT_EQ(list.ItemText(2), "2023");
  EXPECT_EQ(list.ItemText(3), "2024");
  EXPECT_EQ(list.ItemText(4), "archive");
  EXPECT_FALSE(list.Items()[4].Opened);
  EXPECT_EQ(list.Items()[4].Indent, 27);
  EXPECT_EQ(list.Items()[4].Path, Root + "/Letters/archive");
  // The same folder again changes nothing.
  list.SetDirectory(Root + "/Letters");
  EXPECT_EQ(changes, 1);
}

TEST_F(DirectoryList, AMissingFolderOpensItsNearestParent) {
  TDirectoryList list(Environment());
  // Both "July" and "Week 1" are missing, so the search climbs two steps to the first folder that
  // exists.
  list.SetDirectory(Root + "/Letters/2024/July/Week 1");
  EXPECT_EQ(list.Directory(), Root + "/Letters/2024");
  list.SetDirectory(Root + "/Gone/Also gone");
  EXPECT_EQ(list.Directory(), Root);
  // A file is no folder either.
  list.SetDirectory(Root + "/Letters/note.txt");
  EXPECT_EQ(list.Directory(), Root + "/Letters");
}

TEST_F(DirectoryList, ChangingDrives) {
  TDirectoryList list(Environment());
  std::vector<std::string> drives;
  list.OnDriveChange = [&](const std::string& drive) { drives.push_back(drive); };
  list.SetDirectory(Root + "/Letters/2024");
  // The drive that holds the program opens the program's folder.
  list.SetDrive(Stick);
  // "/Letters/2024" exists on the stick too, so this shows that the program's folder goes before
  // the same path.
  EXPECT_EQ(list.Directory(), Stick + "/Quillora");
  EXPECT_EQ(list.Drive(), Stick);
  // Another drive opens the same path when it exists there ...
  TFolderListEnvironment other = Environment();
  // With the program moved to the other drive, the stick has no program folder and the same path
  // is tried.
  other.ProgramFolder = Root + "/opt/Quillora";
  TDirectoryList second(other);
  second.SetDirectory(Root + "/Letters/2024");
  second.SetDrive(Stick);
  EXPECT_EQ(second.Directory(), Stick + "/Letters/2024");
  // ... else its mount point.
  second.SetDirectory(Stick + "/Quillora");
  second.SetDrive(Root);
  EXPECT_EQ(second.Directory(), Root + "/opt/Quillora");
  TFolderListEnvironment none = Environment();
  // Without a program folder, and with no "/Quillora" directly below Root, only the mount point is
  // left.
  none.ProgramFolder.clear();
  TDirectoryList third(none);
  third.SetDirectory(Stick + "/Quillora");
  third.SetDrive(Root);
  EXPECT_EQ(third.Directory(), Root);
  // A folder on another drive tells the drive list.
  EXPECT_EQ(drives, (std::vector<std::string>{Root}));
  list.SetDirectory(Root + "/Letters");  // back from the program's drive
  EXPECT_EQ(drives, (std::vector<std::string>{Root, Root}));
  EXPECT_EQ(list.Drive(), Root);
}

TEST_F(DirectoryList, NamesOnAFatVolumeCompareWithoutCase) {
  TDirectoryList list(Environment());
  list.SetDirectory(Stick + "/Letters");
  EXPECT_FALSE(list.CaseSensitive());
  EXPECT_TRUE(list.PreserveCase());
  EXPECT_EQ(list.ItemText(1), "Letters");
  EXPECT_TRUE(list.SameName(Stick + "/LETTERS", Stick + "/Letters"));
  int changes = 0;
  list.OnChange = [&] { ++changes; };
  // On a case-sensitive disk no folder of this name exists, so the names must be compared before
  // the disk is asked; otherwise the list would climb to the parent and report a change.
  list.SetDirectory(Stick + "/LETTERS");  // the same folder there
  EXPECT_EQ(changes, 0);

  // A volume that keeps no case shows names in lower case.
  TDirectoryList dos(Environment("msdos"));
  dos.SetDirectory(Root + "/Letters");
  EXPECT_EQ(dos.ItemText(1), "letters");
  EXPECT_EQ(dos.ItemText(4), "archive");
}

}  // namespace
