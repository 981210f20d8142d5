/*
 * Saves go through a temporary file that takes the target's name only when complete, and locks
 * live on an open descriptor kept in FHandle. SaveFileAtomically carries the first error through
 * its steps, skipping later ones, so one exit unlinks the temporary file. Lock and TryLock differ
 * only in whether Acquire waits.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Without this a write that accepts nothing would loop forever.
    if (n == 0) return ENOSPC;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}

// Makes the rename itself durable; file systems that cannot sync a folder are not an error.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

int SaveFileAtomically(const fs::path& target, std::string_view bytes, unsigned mode) {
  const fs::path folder = target.parent_path();
  // For "notes.txt" the pattern is ".notes.txt.XXXXXX", in the target's own folder because rename
  // cannot cross file systems.
  std::string name(1, '.');
  name += target.filename().string();
  name += ".XXXXXX";
  std::string pattern = (folder / name).string();
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return errno;

  struct stat existing {};
  const mode_t wanted = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : mode;
  int error = 0;
  // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly.
  if (::fchmod(fd, wanted) < 0) error = errno;
  if (error == 0) error = WriteAll(fd, bytes);
  // The data must reach the disk before the rename, or a crash could leave the new name on
  // incomplete content.
  if (error == 0 && ::fsync(fd) < 0) error = errno;
  if (::close(fd) < 0 && error == 0) error = errno;
  if (error == 0 && ::rename(pattern.c_str(), target.c_str()) < 0) error = errno;
  if (error != 0) {
    ::unlink(pattern.c_str());
    return error;
  }
  SyncFolder(folder);
  return 0;
}

TFileLock::~TFileLock() { Unlock(); }

bool TFileLock::Lock(const fs::path& lockFile, bool exclusive) { return Acquire(lockFile, exclusive, true); }

bool TFileLock::TryLock(const fs::path& lockFile, bool exclusive) { return Acquire(lockFile, exclusive, false); }

bool TFileLock::Acquire(const fs::path& lockFile, bool exclusive, bool wait) {
  Unlock();
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // Zero start and length cover the whole file.
  struct flock lock {};
  lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  for (;;) {
    if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) break;
    if (errno == EINTR) continue;
    if (errno == ENOLCK || errno == EINVAL) break;  // no locks on this file system
    ::close(fd);
    return false;
  }
  FHandle = fd;
  return true;
}

void TFileLock::Unlock() {
  if (FHandle < 0) return;
  ::close(FHandle);  // closing the last descriptor of the description releases its lock
  FHandle = -1;
}
