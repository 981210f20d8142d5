/*
 * Opens the file without following a final symbolic link, then judges type, owner and write bits
 * from one fstat of that descriptor.
 */
#include "platform/FileTrust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsTrustedSharedFile(const std::filesystem::path& file, uid_t trustedOwner) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == trustedOwner &&
                  (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
  ::close(fd);
  return ok;
}
