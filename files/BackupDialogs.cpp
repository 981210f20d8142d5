/*
 * Carries out changes to the backup settings on the files on disk, and deletes the backups of
 * chosen documents. Where a new setting would cost existing files, TBackupOptionsEdit asks first;
 * a refusal returns false with setting and files untouched. ChangeFolder does no checks itself, so
 * RefuseNewFolder has to be asked before it. TBackupDeletion lists the groups at construction and
 * reads the folder again when it deletes. Trimming and listing both need ListBackups to return the
 * files of a group side by side.
 */
#include "files/BackupDialogs.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "files/DocOpening.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMsgRemoveExcess = "Quillora is about to remove excess backup files.\rWould you like to proceed?";
constexpr std::string_view kMsgRemoveAll =
    "Toggling this option will remove all current backup files.\rWould you like to proceed?";
constexpr std::string_view kMsgDriveRoot = "Backups cannot be saved to a drive root. Please select another folder.";
constexpr std::string_view kMsgHomeFolder = "Backups cannot be saved to your home folder. Please select another folder.";
constexpr std::string_view kMsgNested =
    "Backup files cannot be copied or moved into a folder inside the current backup folder, nor into one that "
    "holds it. Please select another folder.";
constexpr std::string_view kMsgSpaceUsed = "Disk space currently used by the backups: ";
constexpr std::string_view kMsgDeleting = "Deleting Backup Files...";
constexpr std::string_view kMsgNoneChecked = "Please specify documents whose backup files you want to delete.";
constexpr int32_t kUnlimitedIndex = 9;
constexpr int64_t kMegabyte = 1048576;

bool Ask(std::string_view text) { return ShowMessageDlg(std::string(text), mtConfirmation, mbYesNo) == mrYes; }

// Follows links in the part of the path that exists, so two spellings of one folder compare equal
// even when its last parts are yet to be created. On an error only the text is tidied and links
// stay unresolved.
fs::path Resolved(const fs::path& path) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : real;
}

// Copies the regular files of from's tree into to's; links and other kinds are left alone.
void CopyTree(const fs::path& from, const fs::path& to, bool overwrite, bool move) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    TFileStat stat;
    if (!StatFile(it->path(), stat)) continue;
    const fs::path target = to / it->path().lexically_relative(from);
    std::error_code made;
    fs::create_directories(target.parent_path(), made);
    // The link itself is looked at, not what it points to, so even a dangling link at the target
    // counts as taken. A file skipped here also stays in the old folder during a move.
    if (!overwrite && fs::symlink_status(target, made).type() != fs::file_type::not_found) continue;
    // The source goes only after its copy succeeded.
    if (CopyKeepingTime(it->path(), target) && move) ::unlink(it->path().c_str());
  }
}

}  // namespace

void DeleteAllBackups(const fs::path& folder) {
  std::error_code ec;
  // With an error code remove doesn't throw: a file that can't be deleted is passed over and the
  // rest still go.
  for (const TBackupFile& backup : ListBackups(folder)) fs::remove(backup.Path, ec);
  RemoveEmptySubfolders(folder);
}

// Keeps the last limit files of each group in ListBackups' order; a negative limit removes no
// backups, while 0 removes them all.
void TrimBackupGroups(const fs::path& folder, int32_t limit) {
  if (limit >= 0) {
    const std::vector<TBackupFile> backups = ListBackups(folder);
    std::error_code ec;
    for (size_t first = 0; first < backups.size();) {
      size_t end = first;
      while (end < backups.size() && backups[end].Group == backups[first].Group) ++end;
      // For a group at 4 to 8 (end 9) and a limit of 3, files 4 and 5 go; at 6 the difference is 3
      // and the loop stops.
      for (size_t i = first; end - i > static_cast<size_t>(limit); ++i) fs::remove(backups[i].Path, ec);
      first = end;
    }
  }
  RemoveEmptySubfolders(folder);
}

// ---- TBackupOptionsEdit ----

TBackupOptionsEdit::TBackupOptionsEdit(const TBackupSettings& settings) : Settings(settings) {}

bool TBackupOptionsEdit::HasBackups() const { return !ListBackups(Settings.Folder).empty(); }

std::string TBackupOptionsEdit::SpaceText() const {
  return std::string(kMsgSpaceUsed) + FileSizeText(BackupFolderSize(Settings.Folder));
}

// A fifth of the disk's size, at least 1: a disk of 500000 megabytes gives 100000. The root's file
// system stands in when the folder's can't be read.
int32_t TBackupOptionsEdit::SizeRangeMegabytes() const {
  struct statvfs disk {};
  if (::statvfs(Settings.Folder.c_str(), &disk) != 0 && ::statvfs("/", &disk) != 0) return 1;
  const double megabytes = static_cast<double>(disk.f_blocks) * disk.f_frsize / kMegabyte;
  return static_cast<int32_t>(std::clamp(std::llround(megabytes * 0.2), 1LL, 2147483647LL));
}

bool TBackupOptionsEdit::SetCountIndex(int32_t index) {
  index = std::clamp(index, 0, kUnlimitedIndex);
  // A higher or equal index, or an empty folder, leaves nothing to delete, so no question is
  // asked.
  if (index >= Settings.MaxFilesIndex || !HasBackups()) {
    Settings.MaxFilesIndex = index;
    return true;
  }
  if (index > 0 || !Settings.SeparateFolders) {
    if (!Ask(kMsgRemoveExcess)) return false;
    Settings.MaxFilesIndex = index;
    TrimBackupGroups(Settings.Folder, BackupCountLimit(index));
    return true;
  }
  // Only index 0 with separate folders gets here.
  if (!Ask(kMsgRemoveAll)) return false;
  Settings.MaxFilesIndex = index;
  DeleteAllBackups(Settings.Folder);
  return true;
}

// Existing backups aren't rearranged for the other layout: they are deleted once the user agrees,
// before the flag changes.
bool TBackupOptionsEdit::SetSeparateFolders(bool on) {
  if (on == Settings.SeparateFolders) return true;
  if (HasBackups()) {
    if (!Ask(kMsgRemoveAll)) return false;
    DeleteAllBackups(Settings.Folder);
  }
  Settings.SeparateFolders = on;
  return true;
}

bool TBackupOptionsEdit::IsCurrentFolder(const fs::path& picked) const {
  return Resolved(picked) == Resolved(Settings.Folder);
}

// An empty result means the folder is accepted.
std::string TBackupOptionsEdit::RefuseNewFolder(const fs::path& picked, int32_t action) const {
  const fs::path real = Resolved(picked);
  if (!RefuseBackupFolder(real).empty()) {
    const char* home = std::getenv("HOME");
    if (home && *home && real == Resolved(home)) return std::string(kMsgHomeFolder);
    return std::string(kMsgDriveRoot);
  }
  const fs::path current = Resolved(Settings.Folder);
  // Checked both ways round, as a copy between nested folders could meet its own output. Action 0
  // transfers no files, so nesting is allowed there.
  if (action != 0 && (IsPathInFolder(current.string(), real.string()) || IsPathInFolder(real.string(), current.string())))
    return std::string(kMsgNested);
  return {};
}

// Action 1 copies the backups, 2 moves them, and any other value just switches folders.
void TBackupOptionsEdit::ChangeFolder(const fs::path& picked, int32_t action, bool overwrite) {
  const fs::path old = Resolved(Settings.Folder);
  const fs::path target = Resolved(picked);
  std::error_code ec;
  fs::create_directories(target, ec);
  if (action == 1 || action == 2) {
    CopyTree(old, target, overwrite, action == 2);
    if (action == 2) {
      RemoveEmptySubfolders(old);
      fs::create_directories(old, ec);
    }
  }
  Settings.Folder = target;
  FFolderChanged = true;
}

// ---- TBackupDeletion ----

TBackupDeletion::TBackupDeletion(fs::path folder) : FFolder(std::move(folder)) {
  for (const TBackupFile& backup : ListBackups(FFolder)) {
    // Comparing with the last group is enough while groups are contiguous: A, A, B gives two
    // lines. FGroups, Lines and Checked share their indexes.
    if (!FGroups.empty() && backup.Group == FGroups.back()) continue;
    FGroups.push_back(backup.Group);
    Lines.push_back(StripBackupStamp(backup.Path.filename()).string());
  }
  Checked.assign(Lines.size(), false);
}

void TBackupDeletion::SelectAll() { std::fill(Checked.begin(), Checked.end(), true); }

// False only when nothing was checked.
bool TBackupDeletion::Delete(TLoadUi& progress) {
  const size_t checked = static_cast<size_t>(std::count(Checked.begin(), Checked.end(), true));
  if (checked == 0) {
    ShowInfoMsg(std::string(kMsgNoneChecked));
    return false;
  }
  // An empty list has already returned above, so equal counts mean at least one group here.
  if (checked == FGroups.size()) {
    DeleteAllBackups(FFolder);
    return true;
  }
  const std::vector<TBackupFile> backups = ListBackups(FFolder);
  progress.StartProgress(static_cast<int64_t>(FGroups.size()), std::string(kMsgDeleting));
  std::error_code ec;
  for (size_t i = 0; i < FGroups.size(); ++i) {
    if (Checked[i])
      for (const TBackupFile& backup : backups)
        if (backup.Group == FGroups[i]) fs::remove(backup.Path, ec);
    progress.SetProgress(static_cast<int64_t>(i + 1));
  }
  progress.EndProgress(true);
  RemoveEmptySubfolders(FFolder);
  return true;
}
