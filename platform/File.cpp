/*
 * Opens one file descriptor in the constructor, moves exact byte counts through it and closes it
 * in the destructor. Both transfer loops go on after partial results and signal interruptions,
 * moving the pointer and lowering the remaining count by what each call transferred. Failed opens
 * and transfers end in Fail, which throws with the file name in the message.
 */
#include "platform/File.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TPlatformFile::TPlatformFile(const std::filesystem::path& fileName, TMode mode) : FFileName(fileName) {
  if (mode == ReadDenyWrite) {
    FHandle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (FHandle < 0) Fail("Cannot open file", errno);
    // A shared open-file-description lock: other programs that lock for writing are kept out.
    // File systems without locks (ENOLCK, EINVAL) are read without one.
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(FHandle, F_OFD_SETLK, &lock) < 0 && errno != ENOLCK && errno != EINVAL) {
      // close may overwrite errno, so it is saved first. The descriptor is closed by hand because
      // a constructor that throws runs no destructor.
      const int error = errno;
      ::close(FHandle);
      FHandle = -1;
      Fail("Cannot open file", error);
    }
  } else {
    FHandle = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (FHandle < 0) Fail("Cannot create file", errno);
  }
}

TPlatformFile::~TPlatformFile() {
  if (FHandle >= 0) ::close(FHandle);
}

int64_t TPlatformFile::Length() const {
  struct stat st {};
  if (::fstat(FHandle, &st) < 0) Fail("Cannot read file", errno);
  return st.st_size;
}

void TPlatformFile::ReadExact(void* buffer, int64_t count) {
  auto* p = static_cast<char*>(buffer);
  while (count > 0) {
    const ssize_t n = ::read(FHandle, p, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("Read error", errno);
    // The file ended before count bytes arrived; code 0 leaves out the strerror text.
    if (n == 0) Fail("Read error", 0);
    p += n;
    count -= n;
  }
}

void TPlatformFile::WriteExact(const void* buffer, int64_t count) {
  const auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    const ssize_t n = ::write(FHandle, p, static_cast<size_t>(count));
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 sets no errno, so ENOSPC stands in.
    if (n <= 0) Fail("Write error", n < 0 ? errno : ENOSPC);
    p += n;
    count -= n;
  }
}

void TPlatformFile::Fail(const char* what, int errorCode) const {
  std::string message = std::string(what) + " \"" + FFileName.string() + "\"";
  if (errorCode != 0) message += std::string(": ") + std::strerror(errorCode);
  throw EFileStreamError(message, errorCode);
}
