/*
 * Makes private temporary folders and files and removes them again, reporting failure through
 * return values.
 */
#include "platform/PrivateTemp.h"

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

fs::path SystemTempBase() {
  const char* env = std::getenv("TMPDIR");
  std::error_code ec;
  if (env && env[0] == '/' && fs::is_directory(env, ec)) return env;
  return "/tmp";
}

fs::path CreatePrivateFolder(const fs::path& base) {
  // mkdtemp writes the chosen name over the six X's, so the pattern must be a writable string.
  std::string pattern = (base / "quillora-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

bool CreateFileExclusively(const fs::path& file) { return WriteWholeFile(file, nullptr, 0, TWholeFileOpen::New); }

uintmax_t RemoveTreeNoFollow(const fs::path& path) {
  // remove_all removes a symbolic link itself and never descends through one.
  std::error_code ec;
  const uintmax_t n = fs::remove_all(path, ec);
  // remove_all signals an error with -1, which becomes 0 even if some entries were already
  // removed.
  return n == static_cast<uintmax_t>(-1) ? 0 : n;
}
