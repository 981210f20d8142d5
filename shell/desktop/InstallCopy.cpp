/*
 * Plans and carries out the copying of the program to a removable drive or from there to a PC.
 * NormaliseInstallDestination turns the typed text into a target folder, one of the two list
 * functions pairs each source with its target, and RunInstallCopy works through the pairs in
 * order, reporting to the status object. A target that ends in a slash stands for a folder to
 * create, not a file to copy.
 */
#include "shell/desktop/InstallCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "core/DataLocations.h"
#include "core/FileRoutines.h"
#include "core/Messages.h"
#include "core/RichMessage.h"

namespace fs = std::filesystem;

namespace {

std::string TrimmedSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool EndsWithSlash(const std::string& path) { return !path.empty() && path.back() == '/'; }

std::string InstallPathOf(const std::string& folder, const std::string& name) {
  return EndsWithSlash(folder) ? folder + name : folder + "/" + name;
}

// Does not create the target's folder, so the caller does that first. Failure comes back as false,
// without an exception.
bool CopyOver(const std::string& source, const std::string& target) {
  std::error_code error;
  // A link at the target is replaced, not written through.
  if (fs::is_symlink(fs::symlink_status(target, error))) fs::remove(target, error);
  return fs::copy_file(source, target, fs::copy_options::overwrite_existing, error) && !error;
}

}  // namespace

std::string NormaliseInstallDestination(const std::string& text, const std::string& selectedDrive, bool toPC,
                                        const TInstallMounts& mounts, const std::string& programsFolder) {
  std::string path = TrimmedSpaces(text);
  if (path.empty() || path[0] != '/') path = selectedDrive + "/" + path;
  const std::string drive = mounts.DriveOf(path);
  // Equality means the path is on the wrong kind of drive: removable for a PC, fixed for a
  // portable copy. Its drive is then exchanged for the selected one. With an empty drive name,
  // "/opt/Q" becomes "/media/usb/opt/Q" when "/media/usb" is selected.
  if (mounts.Removable(path) == toPC && drive != selectedDrive) path = selectedDrive + path.substr(drive.size());
  while (path.size() > 1 && EndsWithSlash(path)) path.pop_back();
  std::string programs = programsFolder;
  while (programs.size() > 1 && EndsWithSlash(programs)) programs.pop_back();
  const std::string root = mounts.DriveOf(path);
  // A drive's root or the programs folder itself gets a folder of its own, so the files do not lie
  // loose among others. Both sides have lost their trailing slashes by now, which the comparison
  // needs.
  if (path == (root.empty() ? "/" : root) || path == programs) path = InstallPathOf(path, kInstallFolderName);
  return path;
}

std::vector<TInstallEntry> PortableCopyList(const std::string& programFolder, const std::string& programFileName,
                                            const std::string& documentsFolder, const std::string& settingsFile,
                                            const std::string& destination) {
  std::vector<TInstallEntry> entries;
  for (const std::string& name : {programFileName, std::string("Hyphenation.dat"), std::string("License.txt")})
    entries.push_back({InstallPathOf(programFolder, name), InstallPathOf(destination, name)});
  std::vector<std::string> files;
  const std::string documents = WithTrailingSlash(documentsFolder);
  FindFilesInTree(documents, "*", files, true);
  for (const std::string& file : files) {
    if (file.rfind(documents, 0) != 0) continue;
    const std::string relative = file.substr(documents.size());
    entries.push_back({file, InstallPathOf(destination, relative)});
  }
  // Comes last on purpose of order: a "Quillora.ini" at the top of the documents folder has the
  // same target, and the later copy wins.
  entries.push_back({settingsFile, InstallPathOf(destination, "Quillora.ini")});
  return entries;
}

std::vector<TInstallEntry> PcCopyList(const std::string& programFolder, const std::string& programFileName,
                                      const std::string& targetDocumentsFolder, const std::string& destination) {
  std::vector<TInstallEntry> entries;
  std::error_code error;
  const std::string program = WithTrailingSlash(programFolder);
  for (const auto& item : fs::directory_iterator(programFolder, error)) {
    const std::string name = item.path().filename().string();
    // Linked folders are passed over here and also fail the file test below, so they are not
    // copied.
    if (item.is_directory(error) && !item.is_symlink(error)) {
      std::vector<std::string> files;
      FindFilesInTree(program + name + "/", "*", files, true);
      if (files.empty()) entries.push_back({item.path().string(), InstallPathOf(targetDocumentsFolder, name + "/")});
      for (const std::string& file : files)
        entries.push_back({file, InstallPathOf(targetDocumentsFolder, file.substr(program.size()))});
    } else if (item.is_regular_file(error) && name != programFileName && name != "Quillora.ini" &&
               name != "Hyphenation.dat" && name != "License.txt" && item.path().extension() != ".tmp") {
      entries.push_back({item.path().string(), InstallPathOf(targetDocumentsFolder, name)});
    }
  }
  for (const std::string& name : {programFileName, std::string("Hyphenation.dat")})
    entries.push_back({InstallPathOf(programFolder, name), InstallPathOf(destination, name)});
  return entries;
}

void RunInstallCopy(const std::vector<TInstallEntry>& entries, TInstallThreadStatus& status) {
  for (const TInstallEntry& entry : entries) {
    if (EndsWithSlash(entry.Target)) {
      CreateFolderTree(entry.Target);
    } else {
      CreateFolderTree(fs::path(entry.Target).parent_path().string());
      std::error_code error;
      // A source that does not exist is skipped without a question, and Retry tests for it again.
      // An answer other than Retry or Ignore ends the whole run; files copied so far stay.
      while (fs::exists(entry.Source, error) && !CopyOver(entry.Source, entry.Target)) {
        const int answer =
            status.Ask("Error writing file \"" + RichLiteral(entry.Target) + "\".", mtError, mbAbort | mbRetry | mbIgnore);
        if (answer == mrRetry) continue;
        if (answer == mrIgnore) break;
        status.SetState(TThreadState::Failed);
        return;
      }
    }
    // Counts skipped and ignored entries too, so a full run ends at the number of entries. Pausing
    // and stopping take effect between entries, not within a file.
    ++status.Position;
    if (!status.WaitWhilePaused()) {
      status.SetState(TThreadState::Failed);
      return;
    }
  }
  status.SetState(TThreadState::Finished);
}
