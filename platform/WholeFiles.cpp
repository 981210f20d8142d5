/*
 * Writes and reads files in loops that go on until the expected byte count is done or a call
 * fails. Both whole-file functions open and close their own descriptor; WriteToDescriptor works on
 * one that its caller owns and leaves it open.
 */
#include "platform/WholeFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool WriteToDescriptor(int fd, const void* data, size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // write sets no errno when it returns 0, so one is supplied for the caller.
      if (written == 0) errno = EIO;
      return false;
    }
    bytes += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

bool WriteWholeFile(const std::filesystem::path& file, const void* data, size_t size, TWholeFileOpen how,
                    unsigned permissions) {
  int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOFOLLOW;
  if (how == TWholeFileOpen::Replace) flags |= O_CREAT;
  if (how == TWholeFileOpen::New) flags |= O_CREAT | O_EXCL;
  int fd;
  do {
    fd = ::open(file.c_str(), flags, static_cast<mode_t>(permissions));
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  bool ok = size == 0 || (data != nullptr && WriteToDescriptor(fd, data, size));
  // Kept because close and unlink can overwrite the errno of a failed write.
  const int error = errno;
  if (::close(fd) != 0) ok = false;
  if (!ok && how != TWholeFileOpen::Existing) ::unlink(file.c_str());
  if (!ok) errno = error;
  return ok;
}

bool ReadWholeFile(const std::filesystem::path& file, int64_t limit, std::string& bytes) {
  bytes.clear();
  // Not blocking: a pipe planted in the file's place is refused at once instead of waiting for
  // a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  // Checked on the open descriptor, so the size and type belong to the very file that is read.
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 && info.st_size <= limit;
  if (ok) {
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      // End of file before the measured size means the file shrank; that fails rather than leaving
      // zero bytes at the tail.
      if (n <= 0) ok = false;
      else done += static_cast<size_t>(n);
    }
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok;
}
