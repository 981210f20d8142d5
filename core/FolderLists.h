#pragma once
// The drive list and the folder list of the dialogs that choose a folder (portable
// installation, system folders, backups, the folder history editor). A drive is a mount point:
// local disks, removable media and network shares; optical discs and the system's virtual file
// systems are left out. The folder list shows the chain of folders from the drive's mount point
// down to the current folder, then the current folder's sub-folders, sorted.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Mounts.h"

struct TDriveEntry {
  std::string MountPoint;
  std::string Name;  // the remote share of a network drive, else empty
  bool Removable = false;
};

enum class TDriveKinds : uint8_t { All = 0, Fixed = 1, Removable = 2 };

// The drives of a mount table, in its order; isRemovable tells removable media by device.
std::vector<TDriveEntry> BuildDriveList(const std::vector<TMountEntry>& mounts, TDriveKinds kinds,
                                        const std::function<bool(const TMountEntry&)>& isRemovable);
// What the item of a drive shows: "/media/u/STICK", "/mnt/share [//server/share]".
std::string DriveItemText(const TDriveEntry& drive);

// File names differ only in case on these file systems (FAT, exFAT, NTFS).
bool IsCaseSensitiveFileSystem(const std::string& type);
// 8.3 FAT keeps no case: names show in lower case there.
bool PreservesCase(const std::string& type);

struct TFolderItem {
  std::string Path;    // absolute, without a final "/" (except the root)
  bool Opened = false;  // part of the chain down to the current folder
  int32_t Indent = 0;   // pixels from the left where the picture stands
};

// Where the list learns about drives and the program: the running system's, or a test's.
struct TFolderListEnvironment {
  std::function<std::string(const std::string& path)> MountRootOf;
  std::function<std::string(const std::string& mountPoint)> FileSystemTypeOf;
  std::string ProgramFolder;  // the folder the program's own drive opens
};
TFolderListEnvironment SystemFolderListEnvironment();

class TDirectoryList {
public:
  explicit TDirectoryList(TFolderListEnvironment environment);

  // Called when the folder changed; the drive list follows a change of drive.
  std::function<void()> OnChange;
  std::function<void(const std::string& mountPoint)> OnDriveChange;

  const std::string& Directory() const { return FDirectory; }
  const std::string& Drive() const { return FDrive; }
  const std::vector<TFolderItem>& Items() const { return FItems; }
  // The item of the current folder.
  int CurrentIndex() const { return FCurrentIndex; }
  bool CaseSensitive() const { return FCaseSensitive; }
  bool PreserveCase() const { return FPreserveCase; }

  // A folder that does not exist opens its nearest existing parent on the same drive.
  void SetDirectory(const std::string& path);
  // The program's own drive opens the program's folder; another drive the same path as now
  // when it exists there, else its mount point.
  void SetDrive(const std::string& mountPoint);
  // What an item shows: the drive's mount point for the first, else the folder's name, in
  // lower case on a volume that neither keeps case nor tells it apart.
  std::string ItemText(int index) const;
  std::string DisplayCase(const std::string& name) const;
  bool SameName(const std::string& a, const std::string& b) const;

  void ReadDirectoryNames();

private:
  TFolderListEnvironment FEnvironment;
  std::string FDirectory;
  std::string FDrive;
  std::vector<TFolderItem> FItems;
  int FCurrentIndex = -1;
  bool FCaseSensitive = true;
  bool FPreserveCase = true;
  bool FUpdating = false;
};
