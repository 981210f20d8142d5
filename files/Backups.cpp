/*
 * Copies a file into the backup folder before it is overwritten and keeps that folder within
 * limits on age, number and size. BackupDocument drives the run: it checks the folder, trims the
 * groups that ListBackups returns, asks about space, and copies the file under a stamped name.
 * FormatBackupStamp writes the stamp that IsStampAt recognises, so the two must change together; a
 * mismatch would leave old backups unseen. Nothing is remembered between calls: each run reads the
 * folder again, and the settings passed in may come back with a raised size limit.
 */
#include "files/Backups.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <system_error>
#include <vector>

#include "core/DataLocations.h"
#include "core/Messages.h"
#include "core/OptionalMessageTable.h"
#include "core/Options.h"
#include "core/RichMessage.h"
#include "files/LoadMessages.h"
#include "platform/Mounts.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

// The entry -1 means unlimited. BackupCountLimit clamps to the last index, 9 here and 16 for the
// intervals below, so a longer or shorter table needs a new bound there.
constexpr int32_t kCountLimits[] = {1, 2, 3, 4, 6, 10, 20, 30, 50, -1};
constexpr int32_t kIntervals[] = {1, 2, 5, 10, 15, 20, 30, 45, 60, 120, 180, 240, 300, 360, 540, 720, 1440};
constexpr size_t kStampLength = 14;
constexpr uint8_t kOptMsgBackupFolderFull = 5;
constexpr int64_t kBackupMegabyte = 1048576;

constexpr std::string_view kMsgBackupFailed =
    "Error creating backup file (%s) for document \"%s\". Please, check whether file \"%s\" is not locked by another "
    "application and there is enough free space on the destination drive.";
constexpr std::string_view kMsgNameTooLong =
    "Quillora cannot back up\r\"%s\"\rbecause this filename is too long.\r\rPlease either disable the \"Create backup "
    "files\" option of Quillora (launch \"Tools | Options...\", \"Load/Save\", \"Backup Files...\"), or save this "
    "document with a shorter filename (use \"File | Save As...\").";
constexpr std::string_view kMsgFolderRefused = "The backup folder \"%s\" cannot be used: %s.";

bool IsStampAt(const std::string& stem, size_t at) {
  // " YY-MM-DD HHMM"
  static const char kPattern[] = " dd-dd-dd dddd";
  // Tests the shape, not the calendar, and reads 14 characters from at on, so the caller must have
  // checked that the stem is long enough.
  for (size_t i = 0; i < kStampLength; ++i) {
    const char c = stem[at + i];
    if (kPattern[i] == 'd' ? (c < '0' || c > '9') : c != kPattern[i]) return false;
  }
  return true;
}

std::string Folded(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

bool StatFile(const fs::path& path, TFileStat& out) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out.Modified = st.st_mtime;
  out.Allocated = static_cast<int64_t>(st.st_blocks) * 512;
  return true;
}

std::vector<TBackupFile> ListBackups(const fs::path& folder) {
  std::vector<TBackupFile> backups;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const fs::path stripped = StripBackupStamp(it->path());
    TFileStat stat;
    if (stripped.empty() || !StatFile(it->path(), stat)) continue;
    backups.push_back({it->path(), Folded(it->path().filename().string()), Folded(stripped.filename().string()), stat});
  }
  // Stamps have a fixed width and run from year to minute, so within a group text order is time
  // order: "24-03-15 1432" comes before "24-03-16 0900". BackupDocument relies on this when it
  // takes the last of a group as the newest.
  std::sort(backups.begin(), backups.end(), [](const TBackupFile& a, const TBackupFile& b) {
    return a.Group != b.Group ? a.Group < b.Group : a.Stamped < b.Stamped;
  });
  return backups;
}

// Every regular file found counts, stamped or not, so other files in the folder use up the size
// limit too.
int64_t BackupFolderSize(const fs::path& folder) {
  int64_t size = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    TFileStat stat;
    if (StatFile(it->path(), stat)) size += stat.Allocated;
  }
  return size;
}

void RemoveEmptySubfolders(const fs::path& folder) {
  // The folders are collected first, so that the tree does not change under the iterator.
  std::vector<fs::path> folders;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path());
  // Deepest first, so a folder whose only content was an empty folder goes too.
  std::sort(folders.begin(), folders.end(), [](const fs::path& a, const fs::path& b) {
    return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
  });
  for (const fs::path& sub : folders) ::rmdir(sub.c_str());  // fails, harmlessly, unless empty
}

bool CopyKeepingTime(const fs::path& source, const fs::path& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  bool ok = ::fstat(in, &st) == 0;
  // O_NOFOLLOW makes the open fail when the target is a link, instead of writing through it. An
  // existing file is truncated and keeps its mode, as 0600 applies on creation only.
  const int out = ok ? ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600) : -1;
  ok = out >= 0;
  int64_t left = ok ? st.st_size : 0;
  while (ok && left > 0) {
    // With null offsets both descriptors' own positions advance, so the read and write below can
    // carry on where this call stopped.
    const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, static_cast<size_t>(left), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      left -= n;
      continue;
    }
    // Not supported between these file systems, or the file shrank: plain reads and writes.
    char buffer[65536];
    const ssize_t r = ::read(in, buffer, sizeof buffer);
    if (r <= 0) {
      ok = r == 0;
      break;
    }
    ok = WriteToDescriptor(out, buffer, static_cast<size_t>(r));
    left -= r;
  }
  if (ok) {
    // Set after the last write, which would change the time again. BackupDocument later compares
    // this time with the source for the interval and sorts by it for the size limit.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ok = ::futimens(out, times) == 0;
  }
  // A delayed write error may show only at close, so its result decides too.
  if (out >= 0 && ::close(out) != 0) ok = false;
  ::close(in);
  if (!ok && out >= 0) ::unlink(target.c_str());
  return ok;
}

int32_t BackupCountLimit(int32_t index) { return kCountLimits[std::clamp(index, 0, 9)]; }

int32_t BackupIntervalMinutes(int32_t index) { return kIntervals[std::clamp(index, 0, 16)]; }

std::string FormatBackupStamp(std::time_t lastWrite) {
  struct tm local {};
  ::localtime_r(&lastWrite, &local);
  char stamp[32];
  // tm_year counts from 1900 and tm_mon from 0: March 2024 is 124 and 2, written as 24 and 03.
  std::snprintf(stamp, sizeof stamp, " %02d-%02d-%02d %02d%02d", local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                local.tm_hour, local.tm_min);
  return stamp;
}

fs::path BackupFileName(const fs::path& origName, std::time_t sourceLastWrite) {
  fs::path name = origName;
  name.replace_filename(origName.stem().string() + FormatBackupStamp(sourceLastWrite) + origName.extension().string());
  return name;
}

fs::path StripBackupStamp(const fs::path& backup) {
  const std::string stem = backup.stem().string();
  // The length test must come first, as IsStampAt does not check it. "Report 24-03-15 1432" has 20
  // characters, so the stamp is looked for at 6 and "Report" remains.
  if (stem.size() < kStampLength || !IsStampAt(stem, stem.size() - kStampLength)) return {};
  fs::path name = backup;
  name.replace_filename(stem.substr(0, stem.size() - kStampLength) + backup.extension().string());
  return name;
}

std::string RefuseBackupFolder(const fs::path& folder) {
  if (!folder.is_absolute()) return "it is not an absolute path";
  std::error_code ec;
  // Links and ".." are resolved before comparing, so a link to the home folder is refused as well;
  // the folder need not exist yet.
  const fs::path real = fs::weakly_canonical(folder, ec);
  if (ec) return "it cannot be resolved";
  if (real == real.root_path()) return "it is the root folder";
  if (const char* home = std::getenv("HOME"); home && *home && real == fs::weakly_canonical(home, ec))
    return "it is the home folder";
  if (fs::exists(real, ec) && MountRootOf(real) == real.string()) return "it is a mount point";
  return {};
}

TBackupResult BackupDocument(const TBackupRequest& request, TBackupSettings& settings, const TBackupHost& host) {
  TBackupResult result;
  if (!settings.CreateBackup && !request.Forced) return result;
  TFileStat source;
  if (!StatFile(request.SourceFile, source)) return result;  // nothing there to keep

  const std::string refused = RefuseBackupFolder(settings.Folder);
  if (!refused.empty()) {
    ShowErrorMsg(FormatMessage(kMsgFolderRefused, settings.Folder.string(), refused));
    result.MayOverwrite = false;
    return result;
  }
  std::error_code ec;
  fs::create_directories(settings.Folder, ec);
  const fs::path folder = fs::weakly_canonical(settings.Folder, ec);

  // Each document's backups, oldest first; the interval and the count limit per group.
  const std::vector<TBackupFile> backups = ListBackups(folder);
  const std::string ownGroup = Folded(request.OrigName.filename().string());
  const int32_t limit = BackupCountLimit(settings.MaxFilesIndex);
  for (size_t first = 0; first < backups.size();) {
    size_t end = first;
    while (end < backups.size() && backups[end].Group == backups[first].Group) ++end;
    const bool own = backups[first].Group == ownGroup;
    if (own && !request.Forced) {
      const std::time_t newest = backups[end - 1].Stat.Modified;
      // With index 2 the interval is 5 minutes: a source 299 seconds away from the newest backup,
      // earlier or later, makes no new one, and 300 seconds does.
      if (std::llabs(static_cast<long long>(source.Modified - newest)) <
          static_cast<long long>(BackupIntervalMinutes(settings.MinDiffIndex)) * 60)
        return result;  // recent enough: no backup, and later groups are left as they are
    }
    if (limit > 0) {
      // The document's own group leaves a place for the new backup: with limit 3 and 5 backups,
      // keep is 2 and the 3 oldest go. The other groups keep the full limit.
      const size_t keep = static_cast<size_t>(own ? limit - 1 : limit);
      for (size_t i = first; end - i > keep; ++i) fs::remove(backups[i].Path, ec);
    }
    first = end;
  }

  // The size limit, with room for the new backup.
  int64_t limitBytes = int64_t(settings.MaxAmountMegabytes) * kBackupMegabyte;
  int64_t used = BackupFolderSize(folder);
  if (used > limitBytes - source.Allocated) {
    const int answer =
        ShowOptionalMessage(OptionalMessageText(kOptMsgBackupFolderFull), mtConfirmation, kOptMsgBackupFolderFull);
    if (answer == mrYes) {
      // Listed again because the first list still names trimmed files; sorted by time across the
      // documents, so the oldest go first whichever document they belong to.
      std::vector<TBackupFile> byAge = ListBackups(folder);
      std::stable_sort(byAge.begin(), byAge.end(),
                       [](const TBackupFile& a, const TBackupFile& b) { return a.Stat.Modified < b.Stat.Modified; });
      for (const TBackupFile& old : byAge) {
        if (used <= limitBytes - source.Allocated) break;
        // Only a file really removed lowers the sum. If the backups run out before there is room,
        // the new one is still made.
        if (fs::remove(old.Path, ec)) used -= old.Stat.Allocated;
      }
    } else if (answer == mrNo) {
      int64_t megabytes = settings.MaxAmountMegabytes;
      // Grows by a fifth, and by at least 1 where the division rounds that away: 100, 120, 144,
      // but 3 becomes 4. The 64-bit sum and the cap at INT32_MAX keep the stored value from
      // overflowing.
      while (used > megabytes * kBackupMegabyte - source.Allocated && megabytes < INT32_MAX)
        megabytes = std::min<int64_t>(INT32_MAX, std::max(megabytes + 1, megabytes * 120 / 100));
      settings.MaxAmountMegabytes = static_cast<int32_t>(megabytes);
      if (host.SettingsChanged) host.SettingsChanged(settings);
    } else {
      if (host.EditBackupOptions) host.EditBackupOptions();
      result.MayOverwrite = false;
      return result;
    }
  }

  // Must run before the document's subfolder is created below, or that folder, still empty, would
  // go too.
  RemoveEmptySubfolders(folder);
  fs::path target = folder;
  if (settings.SeparateFolders && limit != 1) target /= request.OrigName.filename();
  // Only the name is kept: appending an absolute path to target would replace the backup folder.
  const fs::path name = BackupFileName(request.OrigName, source.Modified).filename();
  target /= name;
  // PATH_MAX includes the closing null, hence >=. The stamp adds 14 bytes, so with a NAME_MAX of
  // 255 a document name may have up to 241.
  if (name.string().size() > NAME_MAX || target.string().size() >= PATH_MAX) {
    ShowInfoMsg(FormatMessage(kMsgNameTooLong, request.OrigName.string()));
    result.MayOverwrite = false;
    return result;
  }
  fs::create_directories(target.parent_path(), ec);
  while (!CopyKeepingTime(request.SourceFile, target)) {
    const std::string text = FillInValues(kMsgBackupFailed, {target.filename().string(), request.OrigName.string(),
                                                             target.filename().string()});
    if (ShowMessageDlg(text, mtError, mbRetryCancel) != mrRetry) {
      result.MayOverwrite = false;
      return result;
    }
  }
  result.Made = true;
  result.Backup = target;
  return result;
}

TBackupSettings BackupSettingsOf(const TLoadSaveOptions& options) {
  TBackupSettings settings;
  settings.CreateBackup = options.CreateBackup;
  settings.Folder = options.BackupFolder.empty() ? fs::path(GetDataFolder(4)) / "Backup" : fs::path(options.BackupFolder);
  settings.MaxFilesIndex = options.Backup_MaxFiles;
  settings.SeparateFolders = options.Backup_SepFolders;
  settings.MinDiffIndex = options.Backup_MinDiff;
  settings.MaxAmountMegabytes = options.Backup_MaxAmount;
  return settings;
}

void StoreBackupSettings(const TBackupSettings& settings, TLoadSaveOptions& options) {
  options.CreateBackup = settings.CreateBackup;
  // The default folder stays stored as the default, so it follows the documents folder.
  const fs::path standard = fs::path(GetDataFolder(4)) / "Backup";
  // The empty value is kept only when it was empty before: a folder stored by name is written
  // again by name, even if it equals the default.
  if (!(options.BackupFolder.empty() && settings.Folder == standard)) options.BackupFolder = settings.Folder.string();
  options.Backup_MaxFiles = settings.MaxFilesIndex;
  options.Backup_SepFolders = settings.SeparateFolders;
  options.Backup_MinDiff = settings.MinDiffIndex;
  options.Backup_MaxAmount = settings.MaxAmountMegabytes;
}
