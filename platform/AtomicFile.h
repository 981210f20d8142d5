#pragma once
// Whole-file saves that never leave a half-written file behind, and advisory locks that
// serialise writers of one file across processes.
#include <filesystem>
#include <string_view>

// Writes bytes to a temporary file in the target's folder (created exclusively, never under a
// predictable name), flushes it to disk, then renames it over the target and flushes the
// folder. On any failure the target keeps its previous content and the temporary file is
// removed. Returns 0 on success, else the errno value of the step that failed.
// mode is used when the target does not exist yet; an existing target keeps its own mode.
int SaveFileAtomically(const std::filesystem::path& target, std::string_view bytes, unsigned mode = 0644);

// An open-file-description lock (F_OFD_SETLKW) on a lock file of its own, created when
// missing. Locking a separate file rather than the data file itself keeps the lock valid
// across the rename that SaveFileAtomically does. Released by Unlock or the destructor.
class TFileLock {
public:
  TFileLock() = default;
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  // Waits until the lock is granted. False (and not locked) when the lock file cannot be
  // opened or created; file systems without lock support count as locked.
  bool Lock(const std::filesystem::path& lockFile, bool exclusive);
  // Does not wait: false when another process holds a conflicting lock.
  bool TryLock(const std::filesystem::path& lockFile, bool exclusive);
  void Unlock();
  bool Locked() const { return FHandle >= 0; }

private:
  bool Acquire(const std::filesystem::path& lockFile, bool exclusive, bool wait);
  int FHandle = -1;
};
