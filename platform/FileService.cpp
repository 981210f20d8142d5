/*
 * Implements the file service on POSIX descriptors with open-file-description locks. OpenLocked
 * turns a name into a checked and, where possible, locked descriptor, which a TSystemOpenFile then
 * owns and reads by offset. Saving runs from CreateSaveTarget, which makes the temporary file,
 * through Write and ReadBack to Commit, which renames it and passes the same descriptor to a new
 * TSystemOpenFile. Commit or Abort ends a save target, and a handle of -1 marks that state for
 * later calls.
 */
#include "platform/FileService.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Mounts.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {

TFileIdentity IdentityOfStat(const struct stat& st) {
  TFileIdentity identity;
  identity.Device = static_cast<uint64_t>(st.st_dev);
  identity.Inode = static_cast<uint64_t>(st.st_ino);
  identity.Size = static_cast<int64_t>(st.st_size);
  // The seconds are widened to 64 bits before the multiplication; 5 s and 7 ns give 5000000007.
  identity.ModifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return identity;
}

// Reads count bytes at offset into buffer, fewer only at the end of the file (a signal's
// interruption is resumed); -1 on an error, its errno in lastError.
int64_t ReadFully(int handle, int64_t offset, void* buffer, int64_t count, int& lastError) {
  auto* p = static_cast<char*>(buffer);
  int64_t done = 0;
  while (done < count) {
    // pread leaves the descriptor's own position alone, so ReadBack does not move the place where
    // the next Write appends. If a request for 100 bytes gets 60, the next round asks for 40 at
    // offset + 60.
    const ssize_t n = ::pread(handle, p + done, static_cast<size_t>(count - done), offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      lastError = errno;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

class TSystemOpenFile final : public TOpenFile {
public:
  TSystemOpenFile(fs::path path, int handle, bool writable, bool locked)
      : FPath(std::move(path)), FHandle(handle), FWritable(writable), FLocked(locked) {
    // Needs FHandle, which is set by now. For a committed save this runs after the rename, so it
    // records the finished file.
    FOpened = Identity();
  }
  ~TSystemOpenFile() override { ::close(FHandle); }

  const fs::path& Path() const override { return FPath; }
  bool Writable() const override { return FWritable; }
  bool Locked() const override { return FLocked; }

  int64_t Size() override {
    struct stat st {};
    if (::fstat(FHandle, &st) < 0) {
      FLastError = errno;
      return -1;
    }
    return st.st_size;
  }

  int64_t ReadAt(int64_t offset, void* buffer, int64_t count) override {
    // A negative count would skip the loop in ReadFully and come back as 0, which reads as the end
    // of the file.
    if (offset < 0 || count < 0) {
      FLastError = EINVAL;
      return -1;
    }
    return ReadFully(FHandle, offset, buffer, count, FLastError);
  }

  std::optional<TFileIdentity> Identity() override {
    struct stat st {};
    if (::fstat(FHandle, &st) < 0) {
      FLastError = errno;
      return std::nullopt;
    }
    return IdentityOfStat(st);
  }

  int LastError() const override { return FLastError; }
  std::optional<TFileIdentity> OpenedIdentity() const override { return FOpened; }

private:
  fs::path FPath;
  int FHandle;
  bool FWritable;
  bool FLocked;
  int FLastError = 0;
  std::optional<TFileIdentity> FOpened;
};

// ENOTDIR counts as not found because a part of the path that should be a folder is not one. InUse
// is not among the answers: it comes from the lock step in OpenLocked.
TFileOpenStatus StatusOfOpenError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return TFileOpenStatus::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return TFileOpenStatus::AccessDenied;
    default:
      return TFileOpenStatus::Failed;
  }
}

TFileOpenResult Failure(TFileOpenStatus status, int error) {
  TFileOpenResult result;
  result.Status = status;
  result.Error = error;
  return result;
}

TFileOpenResult OpenLocked(const fs::path& fileName, bool writable) {
  // Non-blocking, so that a FIFO given as a document cannot stall the open; only regular
  // files are accepted afterwards.
  const int flags = (writable ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  const int handle = ::open(fileName.c_str(), flags);
  if (handle < 0) {
    const int error = errno;
    return Failure(StatusOfOpenError(error), error);
  }
  struct stat st {};
  // The type is checked on the open descriptor, so the answer concerns the very file that will be
  // read, even if the name is replaced meanwhile.
  if (::fstat(handle, &st) < 0 || !S_ISREG(st.st_mode)) {
    const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(handle);
    return Failure(TFileOpenStatus::Failed, error);
  }
  ::fcntl(handle, F_SETFL, ::fcntl(handle, F_GETFL) & ~O_NONBLOCK);
  // Saving replaces the file through a new one beside it, so a document whose folder may not
  // be written is opened for reading only.
  if (writable) {
    // A bare name such as "a.txt" has an empty parent path; faccessat would fail on it with ENOENT
    // and the check would be passed over.
    const fs::path folder = fileName.has_parent_path() ? fileName.parent_path() : fs::path(".");
    // AT_EACCESS asks with the effective ids, the ones that creating a file later goes by. Other
    // errors let the open go on.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) < 0 &&
        (errno == EACCES || errno == EROFS || errno == EPERM)) {
      const int error = errno;
      ::close(handle);
      return Failure(TFileOpenStatus::AccessDenied, error);
    }
  }

  bool locked = true;
  struct flock lock {};
  // With l_start and l_len at 0 the lock covers the whole file, however far it grows. A write lock
  // needs a descriptor open for writing, which O_RDWR gives.
  lock.l_type = writable ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;
  if (::fcntl(handle, F_OFD_SETLK, &lock) < 0) {
    const int error = errno;
    // Either code means a conflicting lock. F_OFD_SETLK does not wait, so the caller hears of it
    // at once.
    if (error == EAGAIN || error == EACCES) {
      ::close(handle);
      return Failure(TFileOpenStatus::InUse, error);
    }
    if (error != ENOLCK && error != EINVAL && error != EOPNOTSUPP) {
      ::close(handle);
      return Failure(TFileOpenStatus::Failed, error);
    }
    locked = false;  // the file system keeps no locks: open without one
  }
  ::posix_fadvise(handle, 0, 0, POSIX_FADV_SEQUENTIAL);

  TFileOpenResult result;
  result.File = std::make_unique<TSystemOpenFile>(fileName, handle, writable, locked);
  result.Status = TFileOpenStatus::Ok;
  return result;
}

// Makes a rename durable; file systems that cannot sync a folder are not an error.
void SyncParentFolder(const fs::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Owns the temporary file and its descriptor until Commit hands the descriptor on or Abort
// discards both. FHandle is 0 or more only while the save is pending.
class TSystemSaveTarget final : public TSaveTarget {
public:
  // requested: the name the caller saves under; target: the file renamed over (the file a
  // symbolic link names).
  TSystemSaveTarget(fs::path requested, fs::path target, fs::path temp, int handle, bool locked)
      : FRequested(std::move(requested)), FTarget(std::move(target)), FTemp(std::move(temp)), FHandle(handle),
        FLocked(locked) {}
  ~TSystemSaveTarget() override { Abort(); }

  const fs::path& Target() const override { return FRequested; }
  const fs::path& TempPath() const override { return FTemp; }
  int LastError() const override { return FLastError; }

  int64_t Write(const void* data, int64_t count) override {
    const auto* p = static_cast<const char*>(data);
    int64_t done = 0;
    while (done < count && FHandle >= 0) {
      const ssize_t n = ::write(FHandle, p + done, static_cast<size_t>(count - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write that returns 0 sets no errno, so ENOSPC is recorded as the reason for the short
        // count.
        FLastError = n < 0 ? errno : ENOSPC;
        break;
      }
      done += n;
    }
    if (FHandle < 0) FLastError = EBADF;
    return done;
  }

  int64_t ReadBack(int64_t offset, void* data, int64_t count) override {
    if (FHandle < 0) return -1;
    return ReadFully(FHandle, offset, data, count, FLastError);
  }

  TFileOpenResult Commit() override {
    TFileOpenResult result;
    if (FHandle < 0) {
      result.Error = EBADF;
      return result;
    }
    int error = 0;
    // The data goes to disk before the rename; otherwise a crash could leave the target's name on
    // incomplete content. A failed fsync skips the rename, and Abort then removes the temporary
    // file.
    if (::fsync(FHandle) < 0) error = errno;
    if (error == 0 && ::rename(FTemp.c_str(), FTarget.c_str()) < 0) error = errno;
    if (error != 0) {
      FLastError = error;
      result.Error = error;
      Abort();
      return result;
    }
    SyncParentFolder(FTarget.parent_path());
    // The descriptor and its lock now belong to the saved file.
    result.File = std::make_unique<TSystemOpenFile>(FRequested, FHandle, true, FLocked);
    result.Status = TFileOpenStatus::Ok;
    // result.File owns the descriptor now. Without this the destructor's Abort would close it
    // while the saved file is still in use.
    FHandle = -1;
    FTemp.clear();
    return result;
  }

  void Abort() override {
    // After a commit or an earlier abort nothing is left to close or unlink, so the destructor can
    // call this in every case.
    if (FHandle < 0) return;
    ::close(FHandle);
    FHandle = -1;
    ::unlink(FTemp.c_str());
    FTemp.clear();
  }

private:
  fs::path FRequested;
  fs::path FTarget;
  fs::path FTemp;
  int FHandle;
  bool FLocked;
  int FLastError = 0;
};

class TSystemFileService final : public TFileService {
public:
  TFileOpenResult OpenReadWrite(const fs::path& fileName) override { return OpenLocked(fileName, true); }
  TFileOpenResult OpenReadOnly(const fs::path& fileName) override { return OpenLocked(fileName, false); }

  bool CopyExclusive(const fs::path& source, const fs::path& target, int* error) override {
    int failure = 0;
    // No lock is asked for, so an advisory lock held by another program does not stop the copy.
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (in < 0) {
      if (error) *error = errno;
      return false;
    }
    struct stat st {};
    if (::fstat(in, &st) < 0 || !S_ISREG(st.st_mode)) {
      if (error) *error = EINVAL;
      ::close(in);
      return false;
    }
    ::fcntl(in, F_SETFL, ::fcntl(in, F_GETFL) & ~O_NONBLOCK);
    // O_EXCL fails with EEXIST when the name is taken, so the unlink after a failed copy does not
    // hit a file that was there before.
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
      if (error) *error = errno;
      ::close(in);
      return false;
    }
    char buffer[65536];
    for (;;) {
      const ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        failure = errno;
        break;
      }
      if (n == 0) break;
      if (!WriteToDescriptor(out, buffer, static_cast<size_t>(n))) {
        failure = errno ? errno : EIO;
        break;
      }
    }
    if (failure == 0) {
      // The times are set after the last write, because writing renews the modification time.
      const struct timespec times[2] = {st.st_atim, st.st_mtim};
      if (::futimens(out, times) < 0) failure = errno;
    }
    ::close(in);
    // close can report a delayed write error, so the copy succeeds only after it; an earlier
    // failure keeps its own code.
    if (::close(out) < 0 && failure == 0) failure = errno;
    if (failure != 0) {
      ::unlink(target.c_str());
      if (error) *error = failure;
      return false;
    }
    return true;
  }

  std::optional<TFileIdentity> IdentityOf(const fs::path& fileName) override {
    struct stat st {};
    // stat follows symbolic links, so the identity is that of the file the link names, as it is
    // for a file opened through the link.
    if (::stat(fileName.c_str(), &st) < 0) return std::nullopt;
    return IdentityOfStat(st);
  }

  bool IsOnRemovableMedia(const fs::path& fileName) override {
    // The leading :: picks the free function; without it the method would call itself.
    return ::IsOnRemovableMedia(fileName);
  }

  bool RemoveFile(const fs::path& fileName) override { return ::unlink(fileName.c_str()) == 0; }

  TSaveTargetResult CreateSaveTarget(const fs::path& requested) override {
    TSaveTargetResult result;
    // A document reached through a symbolic link replaces the file the link names, so the link
    // stays a link.
    fs::path target = requested;
    std::error_code ec;
    if (fs::is_symlink(requested, ec)) {
      const fs::path real = fs::weakly_canonical(requested, ec);
      if (!ec) target = real;
    }
    const fs::path folder = target.parent_path();
    // The temporary file shares the target's folder because rename cannot cross file systems.
    // Saving /d/a.txt gives the pattern /d/.a.txt.XXXXXX, whose X's mkostemp fills in place.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
      result.Error = errno;
      return result;
    }
    struct stat existing {};
    // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly: replacing a
    // 0664 file gives 0664. The mask drops the file type bits.
    const mode_t mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
    bool locked = true;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int error = 0;
    if (::fchmod(fd, mode) < 0) error = errno;
    if (error == 0 && ::fcntl(fd, F_OFD_SETLK, &lock) < 0) {
      if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        locked = false;
      else
        error = errno;
    }
    if (error != 0) {
      ::close(fd);
      ::unlink(pattern.c_str());
      result.Error = error;
      return result;
    }
    result.Target = std::make_unique<TSystemSaveTarget>(requested, target, fs::path(pattern), fd, locked);
    return result;
  }
};

}  // namespace

TFileService& SystemFileService() {
  // Built on first use and shared from then on; the class has no fields, so calls share no state
  // through it.
  static TSystemFileService service;
  return service;
}
