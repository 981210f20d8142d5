#pragma once
// The file service: how documents are opened, locked, read at an offset, copied and recognised
// again. Documents keep an open file for their whole life; other programs are kept out of it by
// open-file-description locks (a lock held elsewhere means "used by another program").
// The system implementation is SystemFileService(); tests use TFakeFileService.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

// What identifies the contents of a file on disk: the same device, inode, size and
// modification time mean that nobody has replaced or rewritten it.
struct TFileIdentity {
  uint64_t Device = 0;
  uint64_t Inode = 0;
  int64_t Size = -1;
  int64_t ModifiedNs = 0;  // modification time in nanoseconds since 1970
  bool operator==(const TFileIdentity&) const = default;
};

enum class TFileOpenStatus {
  Ok,
  InUse,         // another program holds a conflicting lock
  AccessDenied,  // the file or its folder may not be opened this way (read-only medium, permissions)
  NotFound,
  Failed,        // anything else, also a path that is not a regular file
};

// A file opened by the service. Closing is destroying.
class TOpenFile {
public:
  virtual ~TOpenFile() = default;
  virtual const std::filesystem::path& Path() const = 0;
  // Opened for reading and writing.
  virtual bool Writable() const = 0;
  // Holds a lock (false where the file system has no locks).
  virtual bool Locked() const = 0;
  // The current size, -1 on failure.
  virtual int64_t Size() = 0;
  // Reads up to count bytes at offset; returns the bytes read (fewer only at the end of the
  // file) or -1 on failure (LastError tells why).
  virtual int64_t ReadAt(int64_t offset, void* buffer, int64_t count) = 0;
  virtual std::optional<TFileIdentity> Identity() = 0;
  // The errno value of the last failure.
  virtual int LastError() const = 0;
  // The identity the file had when it was opened (or when a save made it), to tell later
  // whether another program has replaced or rewritten it meanwhile.
  virtual std::optional<TFileIdentity> OpenedIdentity() const = 0;
};

struct TFileOpenResult {
  std::unique_ptr<TOpenFile> File;  // set when Status is Ok
  TFileOpenStatus Status = TFileOpenStatus::Failed;
  int Error = 0;  // errno value of the failure
};

// A file being saved. Its bytes go to a new temporary file in the target's folder; only
// Commit puts them in place, so the target keeps its previous content until the new one is
// complete on disk. Destroying a target that was not committed removes the temporary file.
class TSaveTarget {
public:
  virtual ~TSaveTarget() = default;
  virtual const std::filesystem::path& Target() const = 0;
  virtual const std::filesystem::path& TempPath() const = 0;
  // Appends bytes; answers how many were written (fewer than count on failure: LastError tells
  // why, and a later call continues behind them).
  virtual int64_t Write(const void* data, int64_t count) = 0;
  // Reads back what was written, before it is put in place (a writer checks its own file);
  // answers the bytes read, -1 on failure.
  virtual int64_t ReadBack(int64_t offset, void* data, int64_t count) = 0;
  // Flushes the temporary file to disk, renames it over the target and flushes the folder. The
  // answer holds the saved file, open for reading and writing with the same lock that the
  // temporary file carried from its creation, so no other program gets in between. On failure
  // the temporary file is removed and the target is untouched.
  virtual TFileOpenResult Commit() = 0;
  // Removes the temporary file.
  virtual void Abort() = 0;
  virtual int LastError() const = 0;
};

struct TSaveTargetResult {
  std::unique_ptr<TSaveTarget> Target;  // set when Error is 0
  int Error = 0;
};

class TFileService {
public:
  virtual ~TFileService() = default;
  // For reading and writing with an exclusive lock: readers with their own lock and every
  // writer are kept out. AccessDenied also when the file's folder may not be written (a save
  // could not replace the file).
  virtual TFileOpenResult OpenReadWrite(const std::filesystem::path& fileName) = 0;
  // For reading with a shared lock: writers are kept out, other readers are not.
  virtual TFileOpenResult OpenReadOnly(const std::filesystem::path& fileName) = 0;
  // Copies a file (even one locked elsewhere) to target, which must not exist yet; the copy
  // keeps the source's modification time. On failure no target is left and *error is set.
  virtual bool CopyExclusive(const std::filesystem::path& source, const std::filesystem::path& target,
                             int* error) = 0;
  virtual std::optional<TFileIdentity> IdentityOf(const std::filesystem::path& fileName) = 0;
  // True when the file lies on removable media (a document there keeps no open file).
  virtual bool IsOnRemovableMedia(const std::filesystem::path& fileName) = 0;
  virtual bool RemoveFile(const std::filesystem::path& fileName) = 0;
  // Starts saving a file: a temporary file beside the target, created exclusively and locked.
  // The saved file takes the mode of the target it replaces (0644 for a new one).
  virtual TSaveTargetResult CreateSaveTarget(const std::filesystem::path& target) = 0;
};

// The service over the real file system.
TFileService& SystemFileService();
