#pragma once
// TFileList: a most-recently-used list of files or folders (most recent first, at most 30),
// stored in a key of its own as Count and the values A, B, ... in stored short form.
#include <cstdint>
#include <string>
#include <vector>

class TSettingsStorage;

class TFileList {
public:
  enum TKind : uint8_t { Files = 0, Folders = 1 };
  static constexpr int kMaxEntries = 30;

  explicit TFileList(TKind kind) : FKind(kind) {}

  TKind Kind() const { return FKind; }
  const std::vector<std::string>& Paths() const { return FPaths; }
  int Count() const { return static_cast<int>(FPaths.size()); }
  const std::string& operator[](int index) const { return FPaths[index]; }
  // Only folder lists are ever locked; a locked list does not change.
  bool Locked = false;

  // The caller opens the list's key first.
  void LoadFromStorage(TSettingsStorage& storage);
  void SaveToStorage(TSettingsStorage& storage) const;

  // Puts the path on top (moving it when present, else first cutting the list to
  // docsToKeep - 1 entries); with docsToKeep 0 the list stays empty.
  void Add(const std::string& path, int docsToKeep);
  // Removes entries from the end until at most maxCount remain (none for a negative count).
  void Truncate(int maxCount);
  // Drops files that no longer exist; a folder list drops missing folders except those on
  // removable media, which may simply not be mounted now.
  void RemoveMissing();
  void Clear() { FPaths.clear(); }

private:
  TKind FKind;
  std::vector<std::string> FPaths;
};
