#pragma once
// Backups: a copy of the previous version of a file, made in the backup folder just before the
// file is overwritten. Its name carries a stamp of the copied file's last write before the
// extension ("Report 24-03-15 1432.rtf"); limits say how often a document gets one, how many each
// document keeps, and how large the folder may grow.
//
// Only files whose names carry the exact stamp are ever deleted, and only files: a backup folder
// may hold other things, and a wrong setting must never empty a folder tree. The backup folder
// may not be "/", the home folder or a mount point.
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct TFileStat {
  std::time_t Modified = 0;
  int64_t Allocated = 0;  // the space the file takes on disk (st_blocks)
};
// False for anything but a regular file (links are not followed).
bool StatFile(const std::filesystem::path& path, TFileStat& out);

// The backup settings of the LoadSave section.
struct TBackupSettings {
  bool CreateBackup = true;
  std::filesystem::path Folder;  // the backup folder, absolute
  int32_t MaxFilesIndex = 5;     // into 1, 2, 3, 4, 6, 10, 20, 30, 50, unlimited
  bool SeparateFolders = true;   // each document's backups in a subfolder named after its file
  int32_t MinDiffIndex = 2;      // into the interval table in minutes
  int32_t MaxAmountMegabytes = 100;
};

struct TLoadSaveOptions;
// The backup settings of the option store; an empty folder means the user's documents folder of
// the program + "Backup".
TBackupSettings BackupSettingsOf(const TLoadSaveOptions& options);
void StoreBackupSettings(const TBackupSettings& settings, TLoadSaveOptions& options);

// -1 for unlimited.
int32_t BackupCountLimit(int32_t index);
int32_t BackupIntervalMinutes(int32_t index);

// " YY-MM-DD HHMM" of a last-write time, in local time: always 14 characters.
std::string FormatBackupStamp(std::time_t lastWrite);
// The backup's name: origName without its extension + the stamp of source + the extension.
std::filesystem::path BackupFileName(const std::filesystem::path& origName, std::time_t sourceLastWrite);
// The document's file name of a backup: the stamp removed. A name without the exact stamp
// before its extension is no backup: empty.
std::filesystem::path StripBackupStamp(const std::filesystem::path& backup);

struct TBackupFile {
  std::filesystem::path Path;
  std::string Stamped;  // the file name, folded
  std::string Group;    // the document's file name, folded
  TFileStat Stat;
};
// Every backup of the tree, grouped by document, oldest first: regular files whose names carry
// the exact stamp. Links are not followed and anything else is left alone.
std::vector<TBackupFile> ListBackups(const std::filesystem::path& folder);
// The space the regular files of the tree take on disk.
int64_t BackupFolderSize(const std::filesystem::path& folder);
// Removes the empty folders below folder (never folder itself), deepest first.
void RemoveEmptySubfolders(const std::filesystem::path& folder);
// Copies source over target keeping its last-write time; the target is created 0600 and is no
// link. A failed copy leaves no target.
bool CopyKeepingTime(const std::filesystem::path& source, const std::filesystem::path& target);

// Why the backup folder is refused: "/", the home folder, a mount point, or not absolute. Empty
// when it may be used.
std::string RefuseBackupFolder(const std::filesystem::path& folder);

struct TBackupRequest {
  std::filesystem::path OrigName;    // the document's file
  std::filesystem::path SourceFile;  // the file about to be overwritten
  bool Forced = false;               // the Back Up command: made whatever the settings say
};

// What a backup run needs of the program around it.
struct TBackupHost {
  // The backup options command, when the user chose to review them.
  std::function<void()> EditBackupOptions;
  // The settings changed (a raised size limit) and must be stored.
  std::function<void(const TBackupSettings&)> SettingsChanged;
};

struct TBackupResult {
  bool MayOverwrite = true;  // false: the save must stop
  bool Made = false;         // a backup was written
  std::filesystem::path Backup;
};

// Makes the backup of a file about to be overwritten, within the limits. Questions and errors go
// through the message facility.
TBackupResult BackupDocument(const TBackupRequest& request, TBackupSettings& settings, const TBackupHost& host);
