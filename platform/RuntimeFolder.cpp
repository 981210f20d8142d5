/*
 * Settles on a runtime folder by testing the one the environment names, then one made below base,
 * and publishes the fallback through the environment variable.
 */
#include "platform/RuntimeFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

bool IsPrivateFolder(const std::filesystem::path& folder) {
  struct stat info{};
  if (folder.empty() || !folder.is_absolute() || lstat(folder.c_str(), &info) != 0) return false;
  // The mask 077 covers the permission bits of group and others: mode 0700 passes, 0750 does not.
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

std::optional<std::filesystem::path> EnsureRuntimeFolder(const std::filesystem::path& base) {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && IsPrivateFolder(runtime))
    return std::filesystem::path(runtime);
  unsetenv("XDG_RUNTIME_DIR");
  const std::filesystem::path folder = base / ("quillora-runtime-" + std::to_string(getuid()));
  mkdir(folder.c_str(), 0700);  // an existing folder is checked below
  if (!IsPrivateFolder(folder)) return std::nullopt;
  setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  return folder;
}
