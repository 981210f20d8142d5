#include "files/SafeCopies.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <system_error>

#include "core/DataLocations.h"
#include "core/MessageServices.h"
#include "core/Messages.h"
#include "document/Doc.h"
#include "editing/UndoHistory.h"
#include "files/DocFormats.h"
#include "files/LoadMessages.h"
#include "files/SaveContext.h"
#include "files/SaveDispatcher.h"
#include "platform/FileService.h"
#include "platform/WholeFiles.h"

namespace fs = std::filesystem;

namespace {


// Creates an empty file of a new name in folder, 0600 and exclusively. name is the last name
// tried; false when none could be made.
bool CreateSafeCopyFile(const fs::path& folder, fs::path& name) {
  static std::atomic<uint32_t> counter{0};
  for (int attempt = 0; attempt < 1000; ++attempt) {
    name = folder / ("Qul" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)) + ".qad");
    if (WriteWholeFile(name, nullptr, 0, TWholeFileOpen::New)) return true;
    if (errno != EEXIST) break;
  }
  return false;
}

}  // namespace

TSafeCopyState::TSafeCopyState() = default;
TSafeCopyState::~TSafeCopyState() = default;

fs::path SafeCopyFolder() {
  const fs::path folder = fs::path(GetDataFolder(3)) / "SafeCopies";
  // Other instances of the user write here too, nobody else: a real folder of this user, 0700.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) == 0 && (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())) ::unlink(folder.c_str());
  if (::mkdir(folder.c_str(), 0700) != 0 && ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
      (st.st_mode & 07777) != 0700)
    ::chmod(folder.c_str(), 0700);
  return folder;
}

bool SaveSafeCopy(TDoc& doc, TSafeCopyState& state, const fs::path& folder, const std::string& scrambledPassword,
                  const TSaveServices& services) {
  // Every committed operation, undo and redo mark the history as needing a new copy.
  TUndoHistory& history = UndoHistory(doc);
  if (history.SafeCopyNeeded) state.ChangedSinceLast = true;
  if (state.Writing || !state.ChangedSinceLast) return false;
  if (doc.Modified == 0 && state.FileName.empty()) return false;
  if (services.Situation & ssVavuroRuze) return false;
  const bool encrypted = doc.FormatId == kFormatEncrypted;
  if (encrypted && scrambledPassword.empty()) return false;

  const bool created = state.FileName.empty();
  if (created) {
    fs::path name;
    while (!CreateSafeCopyFile(folder, name)) {
      // Cancel gives up quietly until the next round.
      if (ShowMessageDlg(FormatMessage(kMsgCannotCreateFile, name.string()), mtError, mbRetryCancel) != mrRetry)
        return false;
    }
    state.FileName = name;
  }
  state.Writing = true;
  TDocSavingOptions options;
  options.Range = MainTextRange(doc);
  options.Format = encrypted ? kFormatEncrypted : kFormatRtf;
  options.Password = encrypted ? scrambledPassword : std::string();
  options.FileName = state.FileName;
  options.OrigFileName = doc.FileName;
  options.Flags = sfCopy;
  TSaveServices safeCopyServices = services;
  safeCopyServices.Situation |= ssSafeCopy;
  // The lock of the old copy goes with its file; the new one is locked once it is in place.
  state.File.reset();
  const uint8_t result = WriteDocument(doc, options, safeCopyServices);
  state.Writing = false;
  TFileService& files = services.Files != nullptr ? *services.Files : SystemFileService();
  if (result != srSaved) {
    MessageShell().InvalidateCommandStates();
    if (created) {
      files.RemoveFile(state.FileName);
      state.FileName.clear();
    } else {
      state.File = files.OpenReadWrite(state.FileName).File;
    }
    return false;
  }
  state.File = files.OpenReadWrite(state.FileName).File;
  state.ChangedSinceLast = false;
  state.UndoIndex = doc.Edit.LastDoneIndex;
  doc.Edit.SafeCopyIndex = doc.Edit.LastDoneIndex;
  history.SafeCopyNeeded = false;
  MessageShell().PlayEventSound(kSoundSafeCopy);
  MessageShell().InvalidateCommandStates();
  return true;
}

void DiscardSafeCopy(TSafeCopyState& state) {
  state.File.reset();
  if (!state.FileName.empty()) {
    std::error_code ec;
    fs::remove(state.FileName, ec);
  }
  state.FileName.clear();
  state.UndoIndex = kNoSafeCopyUndoIndex;
  state.ChangedSinceLast = true;
}

std::vector<fs::path> FindSafeCopies(const fs::path& folder) {
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& path = it->path();
    struct stat st {};
    if (path.extension() != ".qad" || ::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A copy another instance holds open belongs to that instance.
    if (SystemFileService().OpenReadWrite(path).Status == TFileOpenStatus::InUse) continue;
    if (st.st_size == 0) {
      ::unlink(path.c_str());
      continue;
    }
    found.push_back(path);
  }
  std::sort(found.begin(), found.end());
  return found;
}
