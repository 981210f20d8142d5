#pragma once
// Safe Copies: a private copy of a modified document, rewritten now and then while the document
// is open and removed when it is saved or closed, so that a crash loses at most the work since
// the last one. Each copy is a ".qad" file of the Safe Copy folder, created 0600 and exclusively,
// replaced by a fsynced temporary file on every rewrite, and held open with a lock so that another
// running instance does not offer it for restoring.
//
// An encrypted document gets its Safe Copy encrypted under its password; without a password it
// gets none, since a plain copy would give its text away.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "files/SavingOptions.h"

class TDoc;
class TOpenFile;

inline constexpr int32_t kNoSafeCopyUndoIndex = INT32_MIN;

// What a document keeps about its Safe Copy, beside the document.
struct TSafeCopyState {
  std::filesystem::path FileName;  // empty: no Safe Copy yet
  std::unique_ptr<TOpenFile> File;  // held open (and locked) while the copy exists
  // Set until the first copy; then by every committed operation, undo and redo (the undo
  // history's Safe-Copy-needed mark, taken over when the next copy is due).
  bool ChangedSinceLast = true;
  bool Writing = false;
  int32_t UndoIndex = kNoSafeCopyUndoIndex;  // the undo position at the last Safe Copy
  TSafeCopyState();
  ~TSafeCopyState();
};

// Data folder 3 + "SafeCopies/", created 0700 when missing.
std::filesystem::path SafeCopyFolder();

// The event sound of a Safe Copy written.
inline constexpr int32_t kSoundSafeCopy = 2065;

// Writes the document's Safe Copy into folder when it has changed since the last one (the
// Safe Copy sound is played and the command states refreshed). scrambledPassword: the
// document's password (EncryptionManager), for encrypted documents. True when a copy was
// written.
bool SaveSafeCopy(TDoc& doc, TSafeCopyState& state, const std::filesystem::path& folder,
                  const std::string& scrambledPassword, const TSaveServices& services);
// The document was saved or closed: its Safe Copy goes.
void DiscardSafeCopy(TSafeCopyState& state);

// The Safe Copies an earlier run left in folder, by name: copies a running instance holds are
// left alone, empty ones are deleted.
std::vector<std::filesystem::path> FindSafeCopies(const std::filesystem::path& folder);
