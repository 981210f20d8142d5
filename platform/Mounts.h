#pragma once
// Mount points and removable media. The mount table comes from /proc/self/mountinfo and the
// device facts from /sys; both locations can be given so that tests use a fake tree.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TMountEntry {
  std::string MountPoint;  // unescaped, absolute
  uint32_t Major = 0;
  uint32_t Minor = 0;
  std::string FileSystemType;  // "ext4", "vfat", "nfs" ...; empty when the line has none
  std::string Source;          // the device or remote share, unescaped
};

// Parses mountinfo text; lines that cannot be read are skipped.
std::vector<TMountEntry> ParseMountInfo(std::string_view text);

// The running system's mount table (empty when it cannot be read).
std::vector<TMountEntry> ReadMountTable(const std::filesystem::path& mountInfoFile = "/proc/self/mountinfo");

// The mount that holds an absolute path: the entry with the longest mount point that is the
// path itself or one of its folders (later entries win over earlier ones at the same point).
// Nothing when the table is empty or the path is relative.
const TMountEntry* FindMountOf(const std::vector<TMountEntry>& mounts, const std::string& absolutePath);

// The mount root ("drive") of a path from the running system's table; "/" when unknown.
std::string MountRootOf(const std::filesystem::path& path,
                        const std::filesystem::path& mountInfoFile = "/proc/self/mountinfo");

// True when the block device major:minor is removable media: its disk (the device itself or,
// for a partition, its parent) reports removable in sysRoot/dev/block/M:m, or sits on a USB or
// FireWire bus. False when /sys knows no such device (network and virtual file systems).
bool IsRemovableBlockDevice(uint32_t major, uint32_t minor, const std::filesystem::path& sysRoot = "/sys");

// Whether the file system holding a path is on removable media.
bool IsOnRemovableMedia(const std::filesystem::path& path,
                        const std::filesystem::path& mountInfoFile = "/proc/self/mountinfo",
                        const std::filesystem::path& sysRoot = "/sys");
