/*
 * Keeps recent paths newest first and moves them to and from a settings key, expanding each path
 * on loading and shortening it on saving. Add and Truncate do nothing while the list is locked.
 */
#include "core/FileList.h"

#include <algorithm>
#include <filesystem>

#include "core/DataLocations.h"
#include "core/SettingsStorage.h"

namespace fs = std::filesystem;

namespace {

std::string EntryName(int index) { return std::string(1, static_cast<char>('A' + index)); }

}  // namespace

void TFileList::LoadFromStorage(TSettingsStorage& storage) {
  const int32_t count = storage.ReadInteger("Count", 0, kMaxEntries, 0);
  // Reading from the last entry to the first and inserting each at the front leaves A on top.
  for (int n = count - 1; n >= 0; --n) {
    const std::string path = ExpandStoredPath(storage.ReadString(EntryName(n), std::string()));
    if (!path.empty()) FPaths.insert(FPaths.begin(), path);
  }
  if (FKind == Folders) Locked = storage.ReadBool("Locked", false);
}

void TFileList::SaveToStorage(TSettingsStorage& storage) const {
  // Clearing all 30 names first keeps a list that has become shorter from leaving old values
  // behind.
  for (int n = 0; n < kMaxEntries; ++n) storage.DeleteValue(EntryName(n));  // 'A' to '^'
  const int count = std::min(Count(), kMaxEntries);
  storage.WriteInteger("Count", count);
  for (int n = 0; n < count; ++n) storage.WriteString(EntryName(n), ShortenStoredPath(FPaths[n]));
  if (FKind == Folders) storage.WriteBool("Locked", Locked);
}

void TFileList::Add(const std::string& path, int docsToKeep) {
  if (Locked) return;
  const auto it = std::find(FPaths.begin(), FPaths.end(), path);
  // A path already present only moves, so nothing is cut. A new one in a full list of 10 first
  // cuts it to 9.
  if (it != FPaths.end()) FPaths.erase(it);
  else Truncate(docsToKeep - 1);
  if (docsToKeep > 0) FPaths.insert(FPaths.begin(), path);
}

void TFileList::Truncate(int maxCount) {
  if (Locked) return;
  const size_t keep = static_cast<size_t>(std::max(maxCount, 0));
  if (FPaths.size() > keep) FPaths.resize(keep);
}

void TFileList::RemoveMissing() {
  std::error_code ec;
  std::erase_if(FPaths, [&](const std::string& path) {
    if (FKind == Files) return !fs::exists(path, ec);
    return !fs::is_directory(path, ec) && !IsRemovableDrive(path);
  });
}
