#pragma once
// What the backup dialogs do to the backup folder: the "Backup Files" settings on a private copy,
// the list of documents whose backups "Delete Backup Files" removes, and moving the folder.
//
// Whatever a dialog says it removes, only files whose names carry the exact backup stamp are
// deleted, then empty subfolders: the backup folder may hold other things and is never removed
// as a tree. A new backup folder may not be "/", the home folder or a mount point, and a copy or
// move never goes into a folder inside the old one (nor the other way round).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "files/Backups.h"

class TLoadUi;

// Deletes every backup of the tree, then its empty subfolders.
void DeleteAllBackups(const std::filesystem::path& folder);
// Keeps the newest limit backups of each document (limit -1: all), then removes empty subfolders.
void TrimBackupGroups(const std::filesystem::path& folder, int32_t limit);

// "Backup Files": works on a copy of the settings; questions go through the message facility.
class TBackupOptionsEdit {
public:
  explicit TBackupOptionsEdit(const TBackupSettings& settings);

  TBackupSettings Settings;

  bool HasBackups() const;
  // "Disk space currently used by the backups: ..."
  std::string SpaceText() const;
  // The megabyte range of the size limit: a fifth of the size of the folder's file system.
  int32_t SizeRangeMegabytes() const;

  void SetCreateBackup(bool on) { Settings.CreateBackup = on; }
  void SetIntervalIndex(int32_t index) { Settings.MinDiffIndex = index; }
  void SetMaxAmount(int32_t megabytes) { Settings.MaxAmountMegabytes = megabytes; }
  // A lower limit asks before it trims the groups (or, for one backup kept in separate
  // subfolders, before it removes every backup). False when the change was refused.
  bool SetCountIndex(int32_t index);
  // Asks before it removes every backup. False when the change was refused.
  bool SetSeparateFolders(bool on);

  // Why picked cannot become the backup folder (its message), or empty. action as in
  // ChangeFolder: a copy or move may not go into a folder inside the current one or around it.
  std::string RefuseNewFolder(const std::filesystem::path& picked, int32_t action) const;
  // True when picked is the current folder (compared after resolving links).
  bool IsCurrentFolder(const std::filesystem::path& picked) const;
  // Makes picked the backup folder. action: 0 leaves the old folder's files, 1 copies them,
  // 2 moves them (a file is deleted only once its copy is in place); overwrite replaces files
  // of the same name. The change cannot be cancelled afterwards.
  void ChangeFolder(const std::filesystem::path& picked, int32_t action, bool overwrite);
  bool FolderChanged() const { return FFolderChanged; }

private:
  bool FFolderChanged = false;
};

// "Delete Backup Files": one line per document that has backups (names differing only in case
// are one document).
class TBackupDeletion {
public:
  explicit TBackupDeletion(std::filesystem::path folder);

  std::vector<std::string> Lines;
  std::vector<bool> Checked;

  void SelectAll();
  // Deletes the backups of the checked documents, the progress ("Deleting Backup Files...")
  // going line by line unless every line is checked. False, after its message, when none is
  // checked.
  bool Delete(TLoadUi& progress);

private:
  std::filesystem::path FFolder;
  std::vector<std::string> FGroups;  // each line's document name, folded
};
