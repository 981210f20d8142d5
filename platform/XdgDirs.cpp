/*
 * Resolves per-user and system folders from environment variables, with a fallback for each. The
 * per-user folders build on HomeFolder, and UserDir also goes through XdgConfigHome to find the
 * file it parses. Nothing is cached, and no returned folder is checked or created, so a path may
 * not exist.
 */
#include "platform/XdgDirs.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// An empty path stands for unset, and a relative value counts as unset too.
fs::path AbsoluteEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || value[0] != '/') return {};
  return value;
}

fs::path EnvOr(const char* name, const fs::path& fallback) {
  fs::path value = AbsoluteEnv(name);
  return value.empty() ? fallback : value;
}

std::vector<fs::path> PathList(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  // The fallback replaces an unset or empty variable only; a list with nothing but relative
  // entries gives an empty result.
  const std::string text = value && *value ? value : fallback;
  std::vector<fs::path> result;
  size_t start = 0;
  // For "/a::b:/c" the pieces are /a, an empty one, b and /c, of which /a and /c stay. After the
  // last piece start is size + 1, which ends the loop.
  while (start <= text.size()) {
    size_t end = text.find(':', start);
    if (end == std::string::npos) end = text.size();
    const std::string item = text.substr(start, end - start);
    if (!item.empty() && item[0] == '/') result.emplace_back(item);
    start = end + 1;
  }
  return result;
}

}  // namespace

fs::path HomeFolder() {
  fs::path home = AbsoluteEnv("HOME");
  if (!home.empty()) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return "/";
}

fs::path XdgDataHome() { return EnvOr("XDG_DATA_HOME", HomeFolder() / ".local" / "share"); }
fs::path XdgConfigHome() { return EnvOr("XDG_CONFIG_HOME", HomeFolder() / ".config"); }
fs::path XdgCacheHome() { return EnvOr("XDG_CACHE_HOME", HomeFolder() / ".cache"); }
std::vector<fs::path> XdgDataDirs() { return PathList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"); }
std::vector<fs::path> XdgConfigDirs() { return PathList("XDG_CONFIG_DIRS", "/etc/xdg"); }

namespace {

// A folder of "user-dirs.dirs" by its key ("XDG_DOCUMENTS_DIR"), else the home folder's
// subfolder of that name.
fs::path UserDir(const std::string& name, const char* fallback) {
  const fs::path home = HomeFolder();
  std::ifstream in(XdgConfigHome() / "user-dirs.dirs");
  std::string line;
  // With the equals sign, a longer key that starts with name cannot match.
  const std::string key = name + "=";
  while (std::getline(in, line)) {
    // The file is shell syntax; only the plain forms it is written in are understood:
    // XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path in quotes.
    if (line.compare(0, key.size(), key) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) {
      const std::string rest = value.substr(5);
      if (rest.empty() || rest == "/") return home;  // the folder disabled: the home folder
      // The leading slash is dropped because home / "/Documents" would discard home and give
      // /Documents.
      if (rest[0] == '/') return home / rest.substr(1);
    } else if (!value.empty() && value[0] == '/') {
      return value;
    }
  }
  // Also reached when the file is missing or holds no usable line for the key.
  return home / fallback;
}

}  // namespace

fs::path XdgDocumentsFolder() { return UserDir("XDG_DOCUMENTS_DIR", "Documents"); }
fs::path XdgDesktopFolder() { return UserDir("XDG_DESKTOP_DIR", "Desktop"); }
