/*
 * Checks how a path is traced to its mount and from there to removable or fixed media. A mount
 * table in the format of Linux's mountinfo is parsed, the longest mount point that contains the
 * path is picked, and its device number leads through a sysfs tree to the disk. The same sample
 * table serves the parser tests and the fixture, whose fake sysfs uses the table's device numbers.
 */
#include "platform/Mounts.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::WriteFileBytes;

namespace {

// The kernel writes a space in a path as \040. The garbage line and the one with device x:y must
// be skipped without losing the entry after them, which also lacks a final newline.
const char kMountInfo[] =
    "22 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
    "30 22 8:17 / /media/u/MY\\040STICK rw,nosuid shared:2 - vfat /dev/sdb1 rw\n"
    "31 22 0:45 / /home/u/net rw - nfs server:/x rw\n"
    "garbage line\n"
    "32 22 x:y / /bad rw - ext4 /dev/x rw\n"
    "33 22 8:33 / /media/u/MY\\040STICK/inner rw - ext4 /dev/sdc1 rw";

TEST(Mounts, ParsesMountInfoAndFindsTheLongestMountPoint) {
  const auto mounts = ParseMountInfo(kMountInfo);
  ASSERT_EQ(mounts.size(), 4u);
  EXPECT_EQ(mounts[1].MountPoint, "/media/u/MY STICK");
  EXPECT_EQ(mounts[1].Major, 8u);
  EXPECT_EQ(mounts[1].Minor, 17u);
  EXPECT_EQ(mounts[0].FileSystemType, "ext4");
  EXPECT_EQ(mounts[0].Source, "/dev/sda2");
  EXPECT_EQ(mounts[1].FileSystemType, "vfat");
  EXPECT_EQ(mounts[2].FileSystemType, "nfs");
  EXPECT_EQ(mounts[2].Source, "server:/x");
  // An entry that ends at the separator is still kept, with an empty file system type.
  EXPECT_EQ(ParseMountInfo("40 22 8:1 / /a rw shared:3 -").at(0).FileSystemType, "");
  TempDir dir;
  WriteFileBytes(dir / "mountinfo", kMountInfo);
  EXPECT_EQ(ReadMountTable(dir / "mountinfo").size(), 4u);
  EXPECT_TRUE(ReadMountTable(dir / "missing").empty());
  struct Case {
    const char* path;
    const char* mount;
  } const cases[] = {
      {"/home/u/a.rtf", "/"},
      {"/media/u/MY STICK/Docs/a.rtf", "/media/u/MY STICK"},
      {"/media/u/MY STICK", "/media/u/MY STICK"},
      {"/media/u/MY STICKER/a", "/"},
      {"/media/u/MY STICK/inner/z", "/media/u/MY STICK/inner"},
      {"/home/u/net/q", "/home/u/net"},
  };
  // A mount point matches only at a whole path component, so MY STICKER falls back to the root
  // although its text begins with MY STICK. For inner/z three mount points match and the longest
  // wins.
  for (const Case& c : cases) {
    const TMountEntry* m = FindMountOf(mounts, c.path);
    ASSERT_NE(m, nullptr) << c.path;
    EXPECT_EQ(m->MountPoint, c.mount) << c.path;
  }
  EXPECT_EQ(FindMountOf(mounts, "relative/path"), nullptr);
  EXPECT_EQ(FindMountOf({}, "/x"), nullptr);
}

// A fake /sys: sda is a fixed disk, sdb a USB stick (by its bus), sdc a card reader that
// reports removable media on the disk that holds the partition.
class FakeSys : public testing::Test {
protected:
  // Builds the disks as directories and links them by major:minor under dev/block, as sysfs does.
  // The links lead to partitions while the removable flag lies one level up on the disk, so a
  // lookup has to climb from sdb1 to sdb.
  void SetUp() override {
    const fs::path root = Dir.Path() / "sys";
    const fs::path sda = root / "devices/pci0000:00/0000:00:17.0/ata1/host0/block/sda";
    const fs::path sdb = root / "devices/pci0000:00/0000:00:14.0/usb2/2-1/host6/block/sdb";
    const fs::path sdc = root / "devices/platform/mmc/block/sdc";
    for (const fs::path& p : {sda / "sda2", sdb / "sdb1", sdc / "sdc1"}) fs::create_directories(p);
    WriteFileBytes(sda / "removable", "0\n");
    // The flag says fixed, so only the usb2 part of the path can mark this disk as removable.
    WriteFileBytes(sdb / "removable", "0\n");
    WriteFileBytes(sdc / "removable", "1\n");
    fs::create_directories(root / "dev/block");
    fs::create_directory_symlink(sda / "sda2", root / "dev/block/8:2");
    fs::create_directory_symlink(sdb / "sdb1", root / "dev/block/8:17");
    fs::create_directory_symlink(sdc / "sdc1", root / "dev/block/8:33");
    Sys = root;
    WriteFileBytes(Dir / "mountinfo", kMountInfo);
  }
  TempDir Dir;
  fs::path Sys;
};

TEST_F(FakeSys, RemovableMediaByBusOrFlag) {
  EXPECT_FALSE(IsRemovableBlockDevice(8, 2, Sys));
  EXPECT_TRUE(IsRemovableBlockDevice(8, 17, Sys));
  EXPECT_TRUE(IsRemovableBlockDevice(8, 33, Sys));
  EXPECT_FALSE(IsRemovableBlockDevice(0, 45, Sys)) << "no device: a network file system";
  EXPECT_FALSE(IsOnRemovableMedia("/home/u/a.rtf", Dir / "mountinfo", Sys));
  EXPECT_TRUE(IsOnRemovableMedia("/media/u/MY STICK/Docs/a.rtf", Dir / "mountinfo", Sys));
  EXPECT_FALSE(IsOnRemovableMedia("/home/u/net/a.rtf", Dir / "mountinfo", Sys));
  // With no table to read there is no mount and no device, and the answer is that the media is not
  // removable.
  EXPECT_FALSE(IsOnRemovableMedia("/x", Dir / "missing-mountinfo", Sys));
}

TEST_F(FakeSys, MountRootOfUsesTheGivenTable) {
  EXPECT_EQ(MountRootOf("/media/u/MY STICK/Docs/a.rtf", Dir / "mountinfo"), "/media/u/MY STICK");
  // Without a table the root folder is the answer, so callers still get a usable path.
  EXPECT_EQ(MountRootOf("/nowhere", Dir / "missing-mountinfo"), "/");
}

}  // namespace
