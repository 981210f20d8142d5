/*
 * Measures, compares, lists, copies and deletes files and folder trees, and turns sizes and paths
 * into display text. Listing, searching, sizing and copying all rest on ListEntries, which sorts a
 * folder's entries by name and puts symbolic links among the files, so the recursion does not
 * descend through a link. CopyFolderTree first takes the whole list from ListFolderTree and relies
 * on its order, parents before their contents. Most failures are answered by -1, false or a
 * fallback value, or the entry is passed over.
 */
#include "core/FileRoutines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "core/DataLocations.h"
#include "platform/AtomicFile.h"
#include "platform/CivilDays.h"
#include "platform/PrivateTemp.h"
#include "platform/Trash.h"

namespace fs = std::filesystem;

namespace {

// Fixed decimals, digits grouped by three with a blank.
std::string Grouped(double value, int decimals, char decimalSeparator) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  size_t dot = text.find('.');
  if (dot != std::string::npos) text[dot] = decimalSeparator;
  else dot = text.size();
  // Built front to back: a blank before every third digit counted back from the separator.
  const size_t digitsStart = text[0] == '-' ? 1 : 0;
  std::string grouped(text, 0, digitsStart);
  // For 1234567.50 the separator is at 7, so blanks go in at 1 and 4, giving "1 234 567.50".
  for (size_t i = digitsStart; i < dot; ++i) {
    if (i > digitsStart && (dot - i) % 3 == 0) grouped += ' ';
    grouped += text[i];
  }
  grouped.append(text, dot, std::string::npos);
  return grouped;
}

double LocalDateTime(std::time_t t, bool dosResolution) {
  std::tm local {};
  ::localtime_r(&t, &local);
  // An odd second is rounded down, 7 becoming 6. The time of day is then added as a fraction, so
  // 18:00:00 adds 0.75 to the day number.
  if (dosResolution) local.tm_sec -= local.tm_sec % 2;
  const int64_t days = DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + kUnixEpochDays;
  return static_cast<double>(days) + (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

void ListEntries(const fs::path& folder, std::vector<fs::directory_entry>& files, std::vector<fs::directory_entry>& folders) {
  std::error_code ec;
  // With ec given, a folder that cannot be opened gives two empty lists instead of an exception,
  // so callers treat it as empty.
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::error_code e2;
    if (entry.is_symlink(e2)) files.push_back(entry);  // a link is an entry, never a way down
    else if (entry.is_directory(e2)) folders.push_back(entry);
    else files.push_back(entry);
  }
  // Listing order is the file system's; sort by name so results do not depend on it.
  auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); };
  std::sort(files.begin(), files.end(), byName);
  std::sort(folders.begin(), folders.end(), byName);
}

}  // namespace

int64_t FileSizeByName(const std::string& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

int64_t ClusterSizeOf(const std::string& folder) {
  struct statvfs vfs {};
  // The parent of a bare file name is empty and means the current folder. On failure the unit is
  // 1, which leaves sizes unrounded.
  if (::statvfs(folder.empty() ? "." : folder.c_str(), &vfs) != 0) return 1;
  const int64_t size = static_cast<int64_t>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
  return size > 0 ? size : 1;
}

int64_t GetAllocatedFileSize(const std::string& fileName) {
  const int64_t size = FileSizeByName(fileName);
  if (size < 0) return -1;
  const int64_t cluster = ClusterSizeOf(fs::path(fileName).parent_path().string());
  // With units of 4096, 5000 bytes become 8192, exactly 4096 stay 4096 and an empty file stays 0.
  return (size + cluster - 1) / cluster * cluster;
}

bool FilesEqual(const std::string& fileName1, const std::string& fileName2) {
  const int64_t size = FileSizeByName(fileName1);
  if (size < 0 || size != FileSizeByName(fileName2)) return false;
  std::ifstream a(fileName1, std::ios::binary), b(fileName2, std::ios::binary);
  if (!a || !b) return false;
  char x[65536], y[65536];
  // The last block is usually short, so the byte counts are compared as well as the contents. When
  // the size is an exact multiple of the buffer, one more read of 0 bytes sets the end-of-file
  // state that the final test needs.
  while (a && b) {
    a.read(x, sizeof x);
    b.read(y, sizeof y);
    if (a.gcount() != b.gcount() || !std::equal(x, x + a.gcount(), y)) return false;
  }
  return a.eof() && b.eof();
}

std::string FileSizeText(int64_t size, char decimalSeparator) {
  constexpr int64_t kMB = 1048576;
  // Below 65535 the exact count is shown, and from 16777215 megabytes with two decimals. Between
  // them a whole number of megabytes is shown as such and the rest as rounded kilobytes: 2097152
  // is "2 MB", but 1572864 is "1 536 KB".
  if (size < 65535) return Grouped(static_cast<double>(size), 0, decimalSeparator) + " bytes";
  if (size >= 16777215) return Grouped(std::round(static_cast<double>(size) / kMB * 100) / 100, 2, decimalSeparator) + " MB";
  if (size % kMB == 0) return Grouped(static_cast<double>(size / kMB), 0, decimalSeparator) + " MB";
  return Grouped(std::round(static_cast<double>(size) / 1024), 0, decimalSeparator) + " KB";
}

std::string GetFileSizeText(const std::string& fileName, char decimalSeparator) {
  return FileSizeText(FileSizeByName(fileName), decimalSeparator);
}

std::string GetFolderSizeText(const std::string& folder, char decimalSeparator) {
  return FileSizeText(GetFolderSize(folder), decimalSeparator);
}

double GetFileTime(const std::string& fileName, bool lastWrite) {
  struct statx stx {};
  if (::statx(AT_FDCWD, fileName.c_str(), 0, STATX_MTIME | STATX_BTIME | STATX_CTIME, &stx) != 0)
    return LocalDateTime(std::time(nullptr), false);
  std::time_t t;
  if (lastWrite) t = stx.stx_mtime.tv_sec;
  else if (stx.stx_mask & STATX_BTIME) t = stx.stx_btime.tv_sec;
  else t = stx.stx_ctime.tv_sec;
  return LocalDateTime(t, true);
}

bool SaveStringToFile(const std::string& fileName, const std::string& text) {
  return SaveFileAtomically(fileName, text) == 0;
}

bool RewindFile(int handle) { return ::lseek(handle, 0, SEEK_SET) == 0; }

int64_t GetFolderSize(const std::string& folder) {
  // Asked again for each folder, so a subfolder on another mounted file system is rounded by that
  // system's unit.
  const int64_t cluster = ClusterSizeOf(folder);
  std::vector<fs::directory_entry> files, folders;
  ListEntries(folder, files, folders);
  int64_t total = 0;
  for (const auto& f : files) {
    std::error_code ec;
    // is_regular_file follows links, so links are ruled out first; otherwise the size of a link's
    // target would be added.
    if (f.is_symlink(ec) || !f.is_regular_file(ec)) continue;
    const auto size = static_cast<int64_t>(f.file_size(ec));
    if (!ec) total += (size + cluster - 1) / cluster * cluster;
  }
  for (const auto& sub : folders) total += GetFolderSize(sub.path().string());
  return total;
}

namespace {

// True when something was found in the folder (a match or a subfolder).
bool FindIn(const fs::path& folder, const std::string& mask, std::vector<std::string>& list, bool addEmpty, bool top) {
  std::vector<fs::directory_entry> files, folders;
  ListEntries(folder, files, folders);
  for (const auto& sub : folders) FindIn(sub.path(), mask, list, addEmpty, false);
  // A folder with subfolders counts as having something in it whatever they hold, so only a folder
  // without subfolders can be listed as empty.
  bool found = !folders.empty();
  for (const auto& f : files) {
    // FNM_PERIOD makes a leading dot match only a dot in the mask, so "*.rtf" passes over
    // ".draft.rtf".
    if (::fnmatch(mask.c_str(), f.path().filename().c_str(), FNM_PERIOD) == 0) {
      list.push_back(f.path().string());
      found = true;
    }
  }
  if (addEmpty && !top && !found) list.push_back(WithTrailingSlash(folder.string()));
  return found;
}

}  // namespace

void FindFilesInTree(const std::string& folder, const std::string& mask, std::vector<std::string>& list,
                     bool addEmptyFolders) {
  FindIn(folder, mask, list, addEmptyFolders, true);
}

void ListFolderTree(const std::string& folder, std::vector<std::string>& list) {
  std::vector<fs::directory_entry> files, folders;
  ListEntries(folder, files, folders);
  for (const auto& f : files) list.push_back(f.path().string());
  for (const auto& sub : folders) {
    // The folder goes in before its contents. CopyFolderTree needs this to create a folder before
    // copying into it and, reading backwards, to remove the contents first.
    list.push_back(WithTrailingSlash(sub.path().string()));
    ListFolderTree(sub.path().string(), list);
  }
}

void CopyFolderTree(const std::string& source, const std::string& target, bool overwrite, bool deleteSource) {
  std::vector<std::string> listed;
  ListFolderTree(source, listed);  // everything is decided from this list
  const std::string src = WithTrailingSlash(source), dst = WithTrailingSlash(target);
  std::error_code ec;
  fs::create_directories(dst, ec);
  std::vector<std::string> folders;
  for (const std::string& entry : listed) {
    if (entry.compare(0, src.size(), src) != 0) continue;
    // What follows the source prefix is the same path below the target: with source "/a",
    // "/a/b/c.txt" gives "b/c.txt".
    const std::string relative = entry.substr(src.size());
    if (!entry.empty() && entry.back() == '/') {
      fs::create_directories(dst + relative, ec);
      folders.push_back(entry);
      continue;
    }
    std::error_code copyError;
    // symlink_status looks at the link itself, so a link in the target that points nowhere still
    // counts as existing.
    const bool existed = fs::exists(fs::symlink_status(dst + relative, copyError));
    bool copied = false;
    if (!existed || overwrite) {
      copied = fs::copy_file(entry, dst + relative,
                             overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, copyError);
      // A link that copy_file cannot copy, such as one to a folder or to nothing, is recreated as
      // a link.
      if (!copied && fs::is_symlink(fs::symlink_status(entry, ec))) {
        fs::copy_symlink(entry, dst + relative, copyError);
        copied = !copyError;
      }
    }
    // After a failed copy the source file stays, and so do the folders above it.
    if (deleteSource && (copied || (existed && !overwrite))) fs::remove(entry, ec);
  }
  // Going backwards removes inner folders before outer ones. The source folder itself is not in
  // the list and remains.
  if (deleteSource)
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(*it, ec);  // only when empty
}

void RemoveEmptySubfolders(const std::string& folder) {
  std::vector<fs::directory_entry> files, folders;
  ListEntries(folder, files, folders);
  std::error_code ec;
  // Only one level is looked at: a subfolder that holds nothing but empty folders is not empty
  // itself and stays.
  for (const auto& sub : folders)
    if (fs::is_empty(sub.path(), ec) && !ec) fs::remove(sub.path(), ec);
}

void DeleteFolderTree(const std::string& folder) { RemoveTreeNoFollow(folder); }

bool DeleteToRecycleBin(const std::string& path) { return MoveToTrash(path); }

std::string FitPathToWidth(const std::string& fileName, const std::function<int(const std::string&)>& width,
                           int maxWidth, bool fullPaths) {
  const bool isFolder = !fileName.empty() && fileName.back() == '/';
  std::string text = fileName;
  if (!fullPaths && !isFolder) {
    const size_t slash = fileName.rfind('/');
    text = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
  }
  if (width(text) <= maxWidth) return text;

  std::string root;
  size_t first = text.find('/');
  if (first != std::string::npos) {
    size_t end = first + 1;
    while (end < text.size() && text[end] == '/') ++end;
    // The root is everything up to and including the first run of slashes, "/" for "/home/a.rtf".
    // It is never shortened, so its width is taken off the limit. A bare name has no root.
    root = text.substr(0, end);
  }
  maxWidth -= width(root);
  std::vector<std::string> parts;
  {
    const std::string rest = text.substr(root.size());
    size_t start = 0;
    for (;;) {
      const size_t slash = rest.find('/', start);
      parts.push_back(rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
      if (slash == std::string::npos) break;
      start = slash + 1;
    }
  }
  auto joined = [&]() {
    std::string s;
    for (size_t i = 0; i < parts.size(); ++i) s += (i ? "/" : "") + parts[i];
    return s;
  };
  const int ellipsis = width("...");
  if (parts.size() >= 2) {
    bool removed = false;
    size_t lastRemoved = 0;
    // The second part goes first, again and again, so the first folder and the end of the path
    // last longest; when two parts are left the first goes too. At one unit a character and a
    // limit of 23, "/home/user/docs/letters/a.rtf" loses "user" and "docs" and becomes
    // "/home/.../letters/a.rtf".
    while (parts.size() >= 2) {
      const int w = width(joined()) + (removed ? ellipsis + width("/") : 0);
      if (w <= maxWidth) break;
      lastRemoved = parts.size() > 2 ? 1 : 0;
      parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(lastRemoved));
      removed = true;
    }
    if (removed) parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(lastRemoved), "...");
  }
  std::string& last = parts.back();
  bool shortened = false;
  // Characters go from the front so that the extension survives. The loop stops once fewer than 11
  // bytes are left, so the result can still be wider than the limit. At one unit a character and a
  // limit of 15, "annual-report.rtf" becomes "...l-report.rtf".
  while (last.size() >= 11 && width(joined()) + (shortened ? ellipsis : 0) > maxWidth) {
    size_t n = 1;  // a whole UTF-8 character
    while (n < last.size() && (static_cast<unsigned char>(last[n]) & 0xC0) == 0x80) ++n;
    last.erase(0, n);
    shortened = true;
  }
  if (shortened) last = "..." + last;
  return root + joined();
}

bool IsPathInFolder(const std::string& folder, const std::string& path) {
  std::error_code ec;
  // weakly_canonical resolves the part of a path that exists and tidies the rest, so a file not
  // yet created can be tested too.
  const std::filesystem::path outer = std::filesystem::weakly_canonical(folder, ec);
  const std::filesystem::path inner = std::filesystem::weakly_canonical(path, ec);
  auto o = outer.begin(), i = inner.begin();
  // Only the components of the folder are compared, so deeper ones in path do not matter and the
  // folder counts as lying in itself.
  for (; o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *o != *i) return false;
  }
  return true;
}
