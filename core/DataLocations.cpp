/*
 * Works out the program's folders, hands out temporary names and converts stored paths, all from
 * one process-wide state. SetProgramLocation must run before the folders are asked for, because
 * portable mode decides where they lie. GetDataFolder caches each folder, and the document,
 * temporary and stored-path functions build on it. The temporary folder is made on first demand
 * and removed by an exit handler, after which a new request makes another.
 */
#include "core/DataLocations.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "core/Options.h"
#include "platform/Mounts.h"
#include "platform/PrivateTemp.h"
#include "platform/XdgDirs.h"

namespace fs = std::filesystem;

namespace {

// An unset entry in DataFolders means the folder has not been worked out yet. TempFolder is valid
// only while TempFolderMade is true.
struct TState {
  TProgramLocation Location;
  std::array<std::optional<std::string>, 6> DataFolders;
  std::string TempFolder;
  bool TempFolderMade = false;
  std::vector<std::string> DirectoryStack;
  std::map<std::string, bool> RemovableCache;
  bool PortableSettingsCopy = false;
};

TState& State() {
  static TState state;
  return state;
}

int& TempCounter() {
  static int counter = 0;  // never reset: two calls never return the same name
  return counter;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Takes the first data directory that already holds a "Quillora" folder. When none does, it still
// returns a path below the first directory, so the result need not exist.
std::string SharedDataFolder() {
  const auto dirs = XdgDataDirs();
  std::error_code ec;
  for (const fs::path& dir : dirs)
    if (fs::is_directory(dir / "Quillora", ec)) return (dir / "Quillora").string();
  return ((dirs.empty() ? fs::path("/usr/share") : dirs.front()) / "Quillora").string();
}

void RemoveTempFolderAtExit() { CleanUpTempFiles(); }

}  // namespace

void InitProgramLocation(const fs::path& programFile) {
  std::error_code ec;
  // On Linux this link points to the executable of the running process, which works however the
  // program was started.
  fs::path file = programFile.empty() ? fs::read_symlink("/proc/self/exe", ec) : fs::absolute(programFile, ec);
  TProgramLocation location;
  location.ProgramFileName = file.lexically_normal().string();
  location.ProgramFolder = WithTrailingSlash(file.parent_path().lexically_normal().string());
  location.ProgramDrive = DriveOf(location.ProgramFileName);
  location.PortableMode = IsOnRemovableMedia(location.ProgramFileName);
  SetProgramLocation(location);
}

void SetProgramLocation(const TProgramLocation& location) {
  TState& s = State();
  s.Location = location;
  // The cached folders were derived from the old location and portable mode, so they must go with
  // it. A temporary folder already made stays in use.
  s.DataFolders = {};
  s.RemovableCache.clear();
}

const TProgramLocation& ProgramLocation() { return State().Location; }

void SetPortableSettingsCopy(bool active) { State().PortableSettingsCopy = active; }

std::string CurrentDirectory() {
  std::error_code ec;
  const fs::path cwd = fs::current_path(ec);
  return ec ? std::string() : WithTrailingSlash(cwd.string());
}

std::string GetDocFolder() {
  const TLoadSaveOptions& options = Options().LoadSave;
  if (!options.UseDocFolder) return CurrentDirectory();
  if (options.DocFolder.empty()) return GetDataFolder(4);
  std::string folder = WithTrailingSlash(options.DocFolder);
  std::error_code error;
  // The error is ignored here because the check below decides: a folder that could not be made
  // falls back to the current directory.
  fs::create_directories(folder, error);
  return FolderExists(folder) ? folder : CurrentDirectory();
}

// When the current directory cannot be read, an empty text is pushed, so pushes and pops stay
// paired. Popping it changes nothing, as an empty path cannot be entered.
void PushCurrentDirectory() { State().DirectoryStack.push_back(CurrentDirectory()); }

void PopCurrentDirectory() {
  auto& stack = State().DirectoryStack;
  if (stack.empty()) return;
  std::error_code ec;
  fs::current_path(stack.back(), ec);
  stack.pop_back();
}

void AddBackslash(std::string& path) {
  if (!path.empty() && path.back() != '/') path += '/';
}

std::string WithTrailingSlash(std::string path) {
  AddBackslash(path);
  return path;
}

// Removes only the last extension ("a.tar.gz" gives "a.tar"). A dot before the last slash belongs
// to a folder, so "/my.docs/letter" stays as it is.
std::string RemoveFileExt(const std::string& fileName) {
  const size_t slash = fileName.rfind('/');
  const size_t dot = fileName.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return fileName;
  return fileName.substr(0, dot);
}

// Only text that ends at a slash becomes a part, so a file name after the last slash is dropped.
// Leading and doubled slashes give no empty parts.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = path.find('/'); i != std::string::npos; i = path.find('/', start)) {
    if (i > start) parts.push_back(path.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

bool FolderExists(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

void CreateFolderTree(const std::string& folder) {
  if (folder.empty() || FolderExists(folder)) return;
  std::error_code ec;
  fs::create_directories(folder, ec);
}

// A folder that cannot be opened, for example for lack of rights, also counts as empty, so true
// does not prove that nothing is in it.
bool IsFolderEmpty(const std::string& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  return ec || it == fs::directory_iterator();
}

std::string GetDataFolder(int kind) {
  // Must come before the array access below; an unknown kind is treated as the documents folder.
  if (kind < 0 || kind > 5) kind = 4;
  TState& s = State();
  const bool portable = s.Location.PortableMode;
  if (s.DataFolders[kind]) {
    // A folder removed while the program runs comes back before it is written to again.
    if (kind >= 3 || portable) CreateFolderTree(*s.DataFolders[kind]);
    return *s.DataFolders[kind];
  }
  std::string folder;
  switch (kind) {
    case 0: folder = portable ? s.Location.ProgramFolder : WithTrailingSlash(SharedDataFolder()); break;
    // Kinds 1, 2 and 5 call this function again for their parent folder, which is thereby cached
    // too.
    case 1: folder = GetDataFolder(0) + "Hidden/"; break;
    case 2: folder = GetDataFolder(0) + "Public/"; break;
    case 3: folder = portable ? s.Location.ProgramFolder : WithTrailingSlash((XdgDataHome() / "Quillora").string()); break;
    case 4: folder = portable ? s.Location.ProgramFolder : WithTrailingSlash((XdgDocumentsFolder() / "Quillora").string()); break;
    case 5: folder = GetDataFolder(4) + "Spellcheck/"; break;
  }
  // The shared folders belong to the installed program and are not the user's to create.
  if (kind >= 3 || portable) CreateFolderTree(folder);
  s.DataFolders[kind] = folder;
  return folder;
}

std::string GetCacheFolder() {
  const std::string folder = WithTrailingSlash((XdgCacheHome() / "Quillora").string());
  CreateFolderTree(folder);
  return folder;
}

std::string GetConfigFolder() {
  const std::string folder = WithTrailingSlash((XdgConfigHome() / "Quillora Word Processor").string());
  CreateFolderTree(folder);
  return folder;
}

std::string GetTempFolder() {
  TState& s = State();
  if (s.TempFolderMade) return s.TempFolder;
  fs::path base = SystemTempBase();
  if (s.Location.PortableMode) {
    base = GetDataFolder(3) + "Temp";
    CreateFolderTree(base.string());
  }
  fs::path folder = CreatePrivateFolder(base);
  // The cache folder is the second choice when the base does not allow a private folder. If both
  // fail, TempFolderMade stays false and the next call tries again.
  if (folder.empty()) folder = CreatePrivateFolder(GetCacheFolder());
  if (folder.empty()) return {};
  s.TempFolder = WithTrailingSlash(folder.string());
  s.TempFolderMade = true;
  // Stays true after a clean-up, so a temporary folder made later does not register the handler
  // twice.
  static bool registered = false;
  if (!registered) {
    registered = true;
    // The state was constructed before this registration, so at exit the handler runs before the
    // state is destroyed and can still read it.
    std::atexit(RemoveTempFolderAtExit);
  }
  return s.TempFolder;
}

namespace {

// Both prefixes draw on the same counter: "~Qul0.tmp" may be followed by "Qul1.tmp". The exclusive
// creation claims the name, so there is no gap between checking and creating.
std::string UniqueName(const char* prefix, const std::string& ext) {
  const std::string folder = GetTempFolder();
  if (folder.empty()) return {};
  for (int attempts = 0; attempts < 100000; ++attempts) {
    const std::string name = folder + prefix + std::to_string(TempCounter()++) + ext;
    if (CreateFileExclusively(name)) return name;
    // Only a taken name is worth another number; other errors, such as a full disk, would just
    // repeat. errno must be read before another call can change it.
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace

std::string UniqueTempFileName(const std::string& ext) { return UniqueName("~Qul", ext); }
std::string UniqueAuxTempFileName(const std::string& ext) { return UniqueName("Qul", ext); }

std::string UniqueTempFileNameOfKind(int kind) {
  static const char* const kExt[] = {".tmp", ".qad", ".rtf", ".bmp"};
  // An unknown kind gets ".tmp".
  return UniqueTempFileName(kExt[kind >= 0 && kind <= 3 ? kind : 0]);
}

std::string CreateUniqueTempFolder() {
  const std::string folder = GetTempFolder();
  if (folder.empty()) return {};
  // Numbers are tried from 0 at each call; mkdir itself refuses a name already taken, by a file or
  // by a folder.
  for (int n = 0; n < 100000; ++n) {
    const std::string name = folder + "~Qul" + std::to_string(n);
    if (::mkdir(name.c_str(), 0700) == 0) return WithTrailingSlash(name);
    if (errno != EEXIST) return {};
  }
  return {};
}

void CleanUpTempFiles() {
  TState& s = State();
  if (!s.TempFolderMade) return;
  // The folder is this process's alone, so no other instance can still need its files.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(s.TempFolder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, 4, "~Qul") == 0) RemoveTreeNoFollow(entry.path());
  }
  fs::remove(s.TempFolder + "Quillora Word Processor Setup.exe", ec);
  RemoveTreeNoFollow(s.TempFolder);
  // Forgetting the folder lets a later GetTempFolder make a new one instead of returning a deleted
  // path.
  s.TempFolder.clear();
  s.TempFolderMade = false;
}

std::string NewGuidText() {
  std::string text;
  if (std::ifstream in("/proc/sys/kernel/random/uuid"); in) std::getline(in, text);
  // A GUID text has 36 characters; another length means the kernel's file could not be read. The
  // fallback builds a random version 4 GUID: "4" at position 14, and at 19 one of 8, 9, a or b,
  // which carries the variant.
  if (text.size() != 36) {
    std::random_device device;
    static const char kHex[] = "0123456789abcdef";
    text.clear();
    for (int i = 0; i < 36; ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) text += '-';
      else if (i == 14) text += '4';
      else if (i == 19) text += kHex[8 + device() % 4];
      else text += kHex[device() % 16];
    }
  }
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string DriveOf(const std::string& path) {
  std::string root = MountRootOf(path);
  // With an empty root, drive + "/" is correct for every mount point and never starts with two
  // slashes.
  if (root == "/") root.clear();
  return root;
}

bool IsRemovableDrive(const std::string& fileName) {
  TState& s = State();
  const std::string drive = DriveOf(fileName);
  const auto it = s.RemovableCache.find(drive);
  if (it != s.RemovableCache.end()) return it->second;
  // The root file system has an empty key in the cache but must be queried as "/".
  const bool removable = IsOnRemovableMedia(drive.empty() ? "/" : drive);
  s.RemovableCache.emplace(drive, removable);
  return removable;
}

std::string ShortenStoredPath(const std::string& path) {
  const std::string docs = GetDataFolder(4);
  // The documents folder ends in "/", which "%" replaces too: with "/home/u/Documents/Quillora/",
  // the file a.qad in it becomes "%a.qad".
  if (StartsWith(path, docs)) {
    std::string shortened(1, '%');
    shortened.append(path, docs.size(), std::string::npos);
    return shortened;
  }
  const TState& s = State();
  const std::string& drive = s.Location.ProgramDrive;
  // The added "/" keeps "/media/stick2" from matching the drive "/media/stick". The slash stays in
  // the result: "/media/stick/Letters/a.qad" becomes "%%/Letters/a.qad".
  if (s.Location.PortableMode && !s.PortableSettingsCopy && !drive.empty() && StartsWith(path, drive + "/"))
    return "%%" + path.substr(drive.size());
  return path;
}

std::string ExpandStoredPath(const std::string& stored) {
  // Must be tested before the single "%", which would match as well. The present mount point is
  // put in front, so "%%/Letters/a.qad" follows the medium to "/media/usb/Letters/a.qad".
  if (StartsWith(stored, "%%")) return State().Location.ProgramDrive + stored.substr(2);
  if (StartsWith(stored, "%")) return GetDataFolder(4) + stored.substr(1);
  return stored;
}

void AdjustPortablePath(std::string& fileName) {
  const TState& s = State();
  const std::string& drive = s.Location.ProgramDrive;
  if (!s.Location.PortableMode || drive.empty() || fileName.empty() || fileName[0] != '/') return;
  std::error_code ec;
  // A path already on the program's mount is left alone even when its file is missing.
  if (StartsWith(fileName, drive + "/") || fs::exists(fileName, ec)) return;
  // For "/mnt/old/Docs/a.qad" and the drive "/media/stick" this tries
  // "/media/stick/old/Docs/a.qad", then "/media/stick/Docs/a.qad", then "/media/stick/a.qad". The
  // first hit wins, so the longest remaining path is preferred.
  for (size_t slash = fileName.find('/', 1); slash != std::string::npos; slash = fileName.find('/', slash + 1)) {
    const std::string candidate = drive + fileName.substr(slash);
    if (fs::exists(candidate, ec)) {
      fileName = candidate;
      return;
    }
  }
}
