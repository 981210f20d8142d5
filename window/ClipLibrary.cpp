/*
 * Reads a folder tree from disk into linked folder objects and answers lookups, prefix searches
 * and comparisons over it. Refresh scans into a second tree and lets CompareClipFolders decide how
 * much of the old one stays: it is kept as it is, takes over the new file lists, or gives way to
 * the new tree. A replaced tree takes its folder objects with it, so pointers from FindByPath,
 * SearchClips or FolderOfClip hold only until a Refresh returns 2. Folders own their subfolders;
 * Parent is a plain back pointer.
 */
#include "window/ClipLibrary.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "core/DataLocations.h"
#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "pictures/PictureFormats.h"
#include "core/CodePages.h"
#include "window/InlinePreviewCache.h"

namespace fs = std::filesystem;

namespace {

// Sorted as the library's string lists sort: locale-aware, case ignored.
bool NameBefore(const std::string& a, const std::string& b) { return LangStrIComp(a.c_str(), b.c_str()) < 0; }

bool SameTextNoCase(const std::string& a, const std::string& b) {
  // The byte lengths must match too, so two spellings of different length never count as the same,
  // even if the comparison ranks them equal.
  return a.size() == b.size() && LangStrIComp(a.c_str(), b.c_str()) == 0;
}

WideString Wide(const std::string& utf8) { return Utf8ToWideString(utf8); }

// The name's first characters (as many as the text has) equal the text, case ignored.
bool StartsWithNoCase(const std::string& name, const WideString& upperText) {
  // Lengths are counted in UTF-16 units, not UTF-8 bytes, so the cut cannot fall inside a
  // multi-byte sequence. An empty text matches every name.
  const WideString wide = Wide(name);
  if (wide.size() < upperText.size()) return false;
  return LangUpperCaseW(wide.substr(0, upperText.size())) == upperText;
}

std::string WithoutExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // A leading dot starts no extension: ".abc" stays whole, while "a.b.png" becomes "a.b".
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

const TClipLibFolder* TopLevelAncestor(const TClipLibFolder* folder) {
  // The library folder has no top-level ancestor. From B in Images/A/B the loop climbs to A, then
  // to Images, and stops there because the parent of Images has no parent.
  if (!folder || !folder->Parent) return nullptr;
  while (folder->Parent->Parent) folder = folder->Parent;
  return folder;
}

void SearchInto(TClipLibFolder& folder, const WideString& upperText, int32_t mode, bool descend,
                std::vector<TClipMatch>& found) {
  if (mode == 1 || mode == 3) {
    for (auto file = folder.Files.rbegin(); file != folder.Files.rend(); ++file)
      if (StartsWithNoCase(WithoutExtension(file->Name), upperText))
        found.push_back({folder.Path + file->Name, &folder});
  } else if (StartsWithNoCase(folder.Name, upperText)) {
    found.push_back({folder.Path, &folder});
  }
  if (descend)
    for (auto& sub : folder.Folders) SearchInto(*sub, upperText, mode, true, found);
}

// The pairs of corresponding folders of two trees of the same shape: the old one takes the new
// one's file list.
void TakeFiles(TClipLibFolder& old, TClipLibFolder& fresh) {
  old.Files = std::move(fresh.Files);
  for (size_t i = 0; i < old.Folders.size() && i < fresh.Folders.size(); ++i) TakeFiles(*old.Folders[i], *fresh.Folders[i]);
}

}  // namespace

std::string ClipLibraryFolderPath() {
  // An empty data folder gets no separator, so the result is then a relative path and not one at
  // the file system's root.
  std::string folder = GetDataFolder(4);
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "Clip Library/";
}

namespace {

// The last-write time of day of what the status describes, milliseconds since local midnight.
int32_t TimeOfDayOf(const struct stat& info) {
  const time_t seconds = info.st_mtim.tv_sec;
  struct tm local {};
  if (!::localtime_r(&seconds, &local)) return -1;
  // 01:02:03.456 gives 3723 seconds and so 3723456. Real times start at 0, which leaves -1 free to
  // mean failure.
  return ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 +
         static_cast<int32_t>(info.st_mtim.tv_nsec / 1000000);
}

}  // namespace

int32_t ClipTimeOfDay(const std::string& path) {
  // This follows a symbolic link to its target, unlike the scan, which skips links.
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return -1;
  return TimeOfDayOf(info);
}

struct TClipLibFolder::TScanState {
  // One set serves the whole recursion. The device belongs in the key because inode numbers are
  // unique only within one file system.
  std::set<std::pair<dev_t, ino_t>> Visited;
};

void TClipLibFolder::Scan(const std::string& path) {
  TScanState state;
  ScanFrom(path, state, 0);
}

void TClipLibFolder::ScanFrom(const std::string& path, TScanState& state, int32_t depth) {
  std::error_code error;
  // Trailing slashes go first: the name is what follows the last slash, and O_NOFOLLOW would not
  // stop a link written as "link/".
  std::string base = path;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  if (!Parent) {
    // Making "Images" also makes the library folder above it. A failure is not reported here; the
    // open below then finds no folder.
    fs::create_directories(fs::path(base) / "Images", error);
    error.clear();
  }
  Name = base.substr(base.rfind('/') + 1);
  Folders.clear();
  Files.clear();
  Path = base + "/";
  // The folder itself, never a link in its place. A folder entered once is never entered again,
  // whatever path leads to it.
  const int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  // A folder that cannot be opened, or was entered before, stays in its parent's list with its
  // name and path but without contents.
  if (fd < 0) return;
  struct stat self {};
  // The identity comes from the open descriptor and not from the path, so the folder checked is
  // the very one that is read.
  if (::fstat(fd, &self) != 0 || !S_ISDIR(self.st_mode) || !state.Visited.insert({self.st_dev, self.st_ino}).second) {
    ::close(fd);
    return;
  }
  // On success the stream owns the descriptor and closedir closes it; only on failure must it be
  // closed by hand.
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    ::close(fd);
    return;
  }
  std::vector<std::unique_ptr<TClipLibFolder>> folders;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.empty() || name[0] == '.') continue;  // hidden
    // Each entry's own status, read beside the folder (no walk down the whole path again): a
    // link is a link, whatever it points to; only real files and folders count.
    struct stat info {};
    if (::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      // The library folder is depth 0, so a folder at depth 24 still lists its files but none of
      // its subfolders.
      if (depth >= kClipLibraryMaxDepth) continue;
      auto folder = std::make_unique<TClipLibFolder>();
      // Parent must be set before the scan: without it the subfolder would take itself for the
      // library folder and create an "Images" of its own.
      folder->Parent = this;
      folder->ScanFrom(Path + name, state, depth + 1);
      folders.push_back(std::move(folder));
    } else if (S_ISREG(info.st_mode)) {
      Files.push_back({name, TimeOfDayOf(info)});
    }
  }
  ::closedir(dir);
  std::stable_sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return NameBefore(a->Name, b->Name); });
  std::vector<std::unique_ptr<TClipLibFolder>> special;
  if (!Parent) {
    for (const char* wanted : {"Images", "Symbols"}) {
      const auto at = std::find_if(folders.begin(), folders.end(), [&](const auto& f) { return SameTextNoCase(f->Name, wanted); });
      if (at != folders.end()) {
        special.push_back(std::move(*at));
        // The emptied pointer has to leave the list, since the next search and the code after it
        // read through the entries.
        folders.erase(at);
      }
    }
  }
  Folders = std::move(folders);
  for (auto& folder : special) Folders.push_back(std::move(folder));
  std::stable_sort(Files.begin(), Files.end(), [](const TClipFile& a, const TClipFile& b) { return NameBefore(a.Name, b.Name); });
}

namespace {

TClipLibFolder* FindFolderByPath(TClipLibFolder& folder, const std::string& path, bool exact) {
  if (exact ? folder.Path == path : SameTextNoCase(folder.Path, path)) return &folder;
  for (auto it = folder.Folders.rbegin(); it != folder.Folders.rend(); ++it)
    if (TClipLibFolder* found = FindFolderByPath(**it, path, exact)) return found;
  return nullptr;
}

}  // namespace

TClipLibFolder* TClipLibFolder::FindByPath(const std::string& path) {
  // File names keep their case here: two folders whose names differ only in case are two
  // folders, and a path names the one it spells. A path that matches no folder exactly (a
  // stored setting typed by hand) may still name one with other case.
  if (TClipLibFolder* exact = FindFolderByPath(*this, path, true)) return exact;
  return FindFolderByPath(*this, path, false);
}

bool IsImagesFolder(const TClipLibFolder* folder) {
  const TClipLibFolder* top = TopLevelAncestor(folder);
  return top && SameTextNoCase(top->Name, "Images");
}

bool IsSymbolsFolder(const TClipLibFolder* folder) {
  const TClipLibFolder* top = TopLevelAncestor(folder);
  return top && SameTextNoCase(top->Name, "Symbols");
}

bool IsPictureClip(const std::string& fileName) {
  // The extension comes with its dot: "a.png" gives ".png", and "png" is looked up. A lone dot
  // counts as no extension.
  const std::string extension = fs::path(fileName).extension().string();
  return extension.size() > 1 && PictureKindOfExtension(std::string_view(extension).substr(1)) >= 0;
}

std::vector<TClipMatch> SearchClips(TClipLibFolder& folder, const WideString& text, int32_t mode) {
  std::vector<TClipMatch> found;
  // The text is raised to upper case once, as StartsWithNoCase expects it.
  SearchInto(folder, LangUpperCaseW(text), mode, mode != 3, found);
  return found;
}

int32_t CompareClipFolders(const TClipLibFolder& fresh, const TClipLibFolder& old) {
  // Names are compared exactly, so "Art" and "art" are different folders here.
  if (fresh.Name != old.Name || fresh.Folders.size() != old.Folders.size()) return 2;
  if (fresh.Files.size() != old.Files.size()) return 1;
  int32_t result = 0;
  for (size_t i = fresh.Folders.size(); i-- > 0;) {
    const int32_t sub = CompareClipFolders(*fresh.Folders[i], *old.Folders[i]);
    if (sub == 2) return 2;
    // Only remembered, because a sibling still to come may return 2, which outranks it.
    if (sub == 1) result = 1;
  }
  for (size_t i = fresh.Files.size(); i-- > 0;)
    if (fresh.Files[i] != old.Files[i]) return 1;
  return result;
}

TClipLibrary::TClipLibrary(std::string folder, TInlinePreviewCache& thumbnails)
    : FFolder(std::move(folder)), FThumbnails(thumbnails) {
  if (!FFolder.empty() && FFolder.back() != '/') FFolder += '/';
}

TClipLibrary::~TClipLibrary() = default;

int32_t TClipLibrary::Refresh() {
  auto fresh = std::make_unique<TClipLibFolder>();
  fresh->Scan(FFolder);
  // Without an old tree the result stays 2, so the first scan is installed like a changed one.
  int32_t result = 2;
  if (FRoot) result = CompareClipFolders(*fresh, *FRoot);
  if (result == 1) {
    TakeFiles(*FRoot, *fresh);
  } else if (result == 2) {
    FRoot = std::move(fresh);
  }
  // This comes after the merge or replacement, so the cache is checked against the new file lists.
  if (result != 0) FThumbnails.DropStale(*FRoot);
  return result;
}

TClipLibFolder* TClipLibrary::FolderOfClip(const std::string& clip) const {
  if (!FRoot) return nullptr;
  const size_t slash = clip.rfind('/');
  if (slash == std::string::npos) return nullptr;
  // The slash stays on because folder paths end with one: "/L/Art/x.png" looks up "/L/Art/".
  return FRoot->FindByPath(clip.substr(0, slash + 1));
}

TClipLibrary& ClipLibrary() {
  // Making the library scans nothing; Root stays null until the first Refresh.
  static TClipLibrary library(ClipLibraryFolderPath(), InlinePreviewCache());
  return library;
}
