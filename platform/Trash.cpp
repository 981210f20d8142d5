/*
 * Moves an item into a trash folder by renaming it. MoveToTrash makes the path absolute and offers
 * it first to the trash in the home data folder, then to a per-user one on the item's own mount.
 * In each, TryTrash searches for a free name: WriteInfo creates the record, which claims the name,
 * and only then does the rename follow. The record is removed again when the rename fails.
 */
#include "platform/Trash.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Mounts.h"
#include "platform/XdgDirs.h"

namespace fs = std::filesystem;

namespace {

// Percent-encodes a path as the trash info format wants it (RFC 2396 path escaping).
std::string EncodePath(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : path) {
    // Taken as unsigned so that bytes above 127 index kHex correctly: the UTF-8 bytes C3 A9 become
    // %C3%A9, a space %20.
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       std::string_view("/-_.!~*'()").find(ch) != std::string_view::npos;
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool WriteInfo(const fs::path& infoFile, const std::string& originalPath) {
  // O_EXCL reserves the name: the info file is the trash's lock on it.
  const int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  const std::string text = "[Trash Info]\nPath=" + EncodePath(originalPath) + "\nDeletionDate=" + date + "\n";
  // A short write counts as a failure, and the incomplete record is deleted so that the name is
  // free again.
  const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!ok) ::unlink(infoFile.c_str());
  return ok;
}

bool TryTrash(const fs::path& trash, const fs::path& item) {
  std::error_code ec;
  fs::create_directories(trash / "files", ec);
  fs::create_directories(trash / "info", ec);
  ::chmod(trash.c_str(), 0700);
  const std::string base = item.filename().string();
  for (int n = 1; n < 10000; ++n) {
    // Taken names get a number from 2 up: a.txt, a.txt.2, a.txt.3.
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const fs::path info = trash / "info" / (name + ".trashinfo");
    if (!WriteInfo(info, item.string())) {
      if (errno == EEXIST) continue;
      return false;
    }
    const fs::path target = trash / "files" / name;
    // rename would silently replace an existing file, so an occupied target must be found first.
    if (::access(target.c_str(), F_OK) == 0) {  // left by another program without its record
      ::unlink(info.c_str());
      continue;
    }
    if (::rename(item.c_str(), target.c_str()) != 0) {  // EXDEV: another file system
      ::unlink(info.c_str());
      return false;
    }
    return true;
  }
  return false;
}

}  // namespace

bool MoveToTrash(const fs::path& itemPath) {
  std::error_code ec;
  const fs::path item = fs::absolute(itemPath, ec).lexically_normal();
  struct stat st {};
  // lstat looks at a link itself, so a dangling link can be trashed too.
  if (ec || ::lstat(item.c_str(), &st) != 0) return false;
  const fs::path home = XdgDataHome() / "Trash";
  if (TryTrash(home, item)) return true;
  // Another file system: the per-user trash at the top of its mount.
  const fs::path top = MountRootOf(item.parent_path());
  return TryTrash(fs::path(top) / (".Trash-" + std::to_string(::getuid())), item);
}
