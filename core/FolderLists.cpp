/*
 * Turns a mount table into the drives a user can pick, and keeps the state of a folder list: the
 * current folder, its drive and the items shown. SetDirectory and SetDrive settle FDirectory and
 * FDrive first; ReadDirectoryNames then rebuilds the items and both case flags from that pair, and
 * OnChange comes last. Mounts are asked for through TFolderListEnvironment, while folders are
 * looked up on the real file system. Paths are compared and cut as text, so they have to stay
 * absolute and without a final slash.
 */
#include "core/FolderLists.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/DataLocations.h"

namespace fs = std::filesystem;

namespace {

bool IsNetworkFileSystem(const std::string& type) {
  return type == "nfs" || type == "nfs4" || type == "cifs" || type == "smb3" || type == "smbfs" ||
         type == "fuse.sshfs" || type == "9p";
}

// Optical discs and read-only images: never listed.
bool IsDiscFileSystem(const std::string& type) { return type == "iso9660" || type == "udf" || type == "squashfs"; }

// Bytes outside A to Z stay as they are, so UTF-8 sequences pass whole and the locale plays no
// part; an accented capital does not match its small letter.
char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; }

std::string WithoutFinalSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

// path relative to root ("" for root itself); root is a folder that holds path.
std::string RelativeTo(const std::string& path, const std::string& root) {
  // The root brings its own slash, so one character goes; elsewhere the slash after root goes too:
  // "/mnt/d/x/y" under "/mnt/d" gives "x/y".
  if (root == "/") return path.size() > 1 ? path.substr(1) : std::string();
  return path.size() > root.size() + 1 ? path.substr(root.size() + 1) : std::string();
}

std::string Join(const std::string& folder, const std::string& name) {
  if (name.empty()) return folder;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::vector<TDriveEntry> BuildDriveList(const std::vector<TMountEntry>& mounts, TDriveKinds kinds,
                                        const std::function<bool(const TMountEntry&)>& isRemovable) {
  std::vector<TDriveEntry> drives;
  for (const TMountEntry& mount : mounts) {
    // Network mounts have no block device either; their type saves them from being dropped with
    // the virtual file systems below.
    const bool network = IsNetworkFileSystem(mount.FileSystemType);
    // Virtual file systems (proc, sysfs, tmpfs, overlay ...) have no block device.
    if ((mount.Major == 0 && !network) || IsDiscFileSystem(mount.FileSystemType)) continue;
    if (std::any_of(drives.begin(), drives.end(), [&](const TDriveEntry& d) { return d.MountPoint == mount.MountPoint; }))
      continue;
    // isRemovable is not asked about a network share, which therefore counts as fixed.
    TDriveEntry drive{mount.MountPoint, network ? mount.Source : std::string(), !network && isRemovable(mount)};
    if (kinds == TDriveKinds::Fixed && drive.Removable) continue;
    if (kinds == TDriveKinds::Removable && !drive.Removable) continue;
    drives.push_back(std::move(drive));
  }
  return drives;
}

std::string DriveItemText(const TDriveEntry& drive) {
  return drive.Name.empty() ? drive.MountPoint : drive.MountPoint + " [" + drive.Name + "]";
}

bool IsCaseSensitiveFileSystem(const std::string& type) {
  return !(type == "vfat" || type == "msdos" || type == "exfat" || type == "ntfs" || type == "ntfs3");
}

bool PreservesCase(const std::string& type) { return type != "msdos"; }

TFolderListEnvironment SystemFolderListEnvironment() {
  TFolderListEnvironment environment;
  environment.MountRootOf = [](const std::string& path) { return MountRootOf(path); };
  // Reads the mount table anew at each call, so drives mounted meanwhile are known. Without a
  // match the type equals none of the names tested, and the volume counts as case sensitive and
  // case preserving.
  environment.FileSystemTypeOf = [](const std::string& mountPoint) {
    const std::vector<TMountEntry> mounts = ReadMountTable();
    const TMountEntry* mount = FindMountOf(mounts, mountPoint);
    return mount ? mount->FileSystemType : std::string();
  };
  environment.ProgramFolder = WithoutFinalSlash(ProgramLocation().ProgramFolder);
  return environment;
}

TDirectoryList::TDirectoryList(TFolderListEnvironment environment) : FEnvironment(std::move(environment)) {}

std::string TDirectoryList::DisplayCase(const std::string& name) const {
  // Of the types known here just msdos clears both flags; vfat and NTFS ignore case but still show
  // names as stored.
  if (FPreserveCase || FCaseSensitive) return name;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

bool TDirectoryList::SameName(const std::string& a, const std::string& b) const {
  if (FCaseSensitive) return a == b;
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

void TDirectoryList::SetDirectory(const std::string& requested) {
  if (requested.empty() || requested[0] != '/') return;
  std::string path = WithoutFinalSlash(requested);
  // Goes by the case rule of the folder still open: on FAT, "/media/u/S/DOCS" does not reopen
  // "/media/u/S/docs", and no event is sent.
  if (!FDirectory.empty() && SameName(path, FDirectory)) return;
  // The nearest existing folder, never above the drive's mount point.
  const std::string drive = FEnvironment.MountRootOf(path);
  while (!IsFolder(path) && path.size() > drive.size()) path = ParentOf(path);
  FDirectory = path;
  const std::string newDrive = FEnvironment.MountRootOf(FDirectory);
  if (newDrive != FDrive) {
    // FDrive is already the new one when OnDriveChange runs, so a drive list that answers with
    // SetDrive(FDrive) changes nothing. For another drive FUpdating holds back the reading and
    // OnChange, which follow below.
    FUpdating = true;
    FDrive = newDrive;
    if (OnDriveChange) OnDriveChange(FDrive);
    FUpdating = false;
  }
  ReadDirectoryNames();
  if (OnChange) OnChange();
}

void TDirectoryList::SetDrive(const std::string& requested) {
  const std::string mountPoint = WithoutFinalSlash(requested);
  if (mountPoint.empty() || mountPoint == FDrive) return;
  const std::string program = FEnvironment.ProgramFolder;
  if (!program.empty() && FEnvironment.MountRootOf(program) == mountPoint && IsFolder(program)) {
    FDirectory = program;
  } else {
    // FDrive must still be the old drive here: going from "/media/a/x/y" to "/media/b", the
    // relative part is "x/y" and "/media/b/x/y" is tried.
    const std::string same = Join(mountPoint, RelativeTo(FDirectory, FDrive));
    FDirectory = !FDirectory.empty() && IsFolder(same) ? same : mountPoint;
  }
  FDrive = mountPoint;
  if (FUpdating) return;
  ReadDirectoryNames();
  if (OnChange) OnChange();
}

void TDirectoryList::ReadDirectoryNames() {
  FItems.clear();
  FCurrentIndex = -1;
  if (FDirectory.empty()) return;
  if (FDrive.empty()) FDrive = FEnvironment.MountRootOf(FDirectory);
  const std::string type = FEnvironment.FileSystemTypeOf(FDrive);
  FCaseSensitive = IsCaseSensitiveFileSystem(type);
  FPreserveCase = PreservesCase(type);

  // The chain from the mount point down to the current folder.
  std::vector<std::string> chain{FDirectory};
  // Climbs until the path is as short as the mount point. ParentOf("/") is "/" again, so the
  // second test ends the loop even when the environment gave an empty drive.
  for (std::string path = FDirectory; path.size() > FDrive.size() && path != "/";) {
    path = ParentOf(path);
    chain.push_back(path);
  }
  std::reverse(chain.begin(), chain.end());
  for (size_t i = 0; i < chain.size(); ++i)
    FItems.push_back({chain[i], true, static_cast<int32_t>(i) * 12 + 3});
  FCurrentIndex = static_cast<int>(chain.size()) - 1;

  // The sub-folders; hidden ones (".name") are left out.
  std::vector<std::string> names;
  std::error_code error;
  // With error codes an unreadable folder does not throw: the list keeps the chain and the names
  // read before the failure. Links to folders count as folders.
  for (fs::directory_iterator it(FDirectory, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (!it->is_directory(kindError)) continue;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
    if (FCaseSensitive) return a < b;
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
  });
  // One step deeper than the current folder: for "/mnt/d" and "/mnt/d/x" the chain stands at 3 and
  // 15, its sub-folders at 1 * 12 + 15 = 27.
  const int32_t indent = static_cast<int32_t>(chain.size() - 1) * 12 + 15;
  for (const std::string& name : names) FItems.push_back({Join(FDirectory, name), false, indent});
}

std::string TDirectoryList::ItemText(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= FItems.size()) return {};
  const std::string& path = FItems[static_cast<size_t>(index)].Path;
  if (index == 0) return path;
  return DisplayCase(path.substr(path.find_last_of('/') + 1));
}
