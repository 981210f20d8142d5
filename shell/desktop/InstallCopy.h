#pragma once
// Installing a copy of the running program: a portable copy onto a removable mount (the program,
// its documents data and its settings as "Quillora.ini"), or, from a portable copy, an ordinary
// copy into a folder of the user on a fixed mount. The destination a person types is normalised
// here; the copying runs on a worker that hands its error questions to the dialog through the
// status record. Nothing outside the destination and the listed targets is written.
#include <functional>
#include <string>
#include <vector>

#include "shell/desktop/ThreadStatus.h"

// The folder a drive root or the programs folder itself gets appended.
inline constexpr const char* kInstallFolderName = "Quillora";

// What the destination's normalisation needs to know of the mounts.
struct TInstallMounts {
  // The mount ("drive") that holds an absolute path, without a final "/" ("" for "/").
  std::function<std::string(const std::string& path)> DriveOf;
  // The mount holding the path is removable media.
  std::function<bool(const std::string& path)> Removable;
};

// The destination the text names: spaces trimmed; without a drive the selected drive goes in
// front; a drive of the wrong kind (fixed for a portable copy, removable for an installation on
// the PC) is replaced by the selected one; no final "/"; a drive root or the programs folder
// itself gets "/Quillora".
std::string NormaliseInstallDestination(const std::string& text, const std::string& selectedDrive, bool toPC,
                                        const TInstallMounts& mounts, const std::string& programsFolder);

// One copy: a target ending in "/" is a folder to make.
struct TInstallEntry {
  std::string Source;
  std::string Target;
};

// A portable copy: the program file, "Hyphenation.dat" and "License.txt" from the program folder;
// every file and empty folder of the documents data folder; the settings file as "Quillora.ini".
// destination without a final "/".
std::vector<TInstallEntry> PortableCopyList(const std::string& programFolder, const std::string& programFileName,
                                            const std::string& documentsFolder, const std::string& settingsFile,
                                            const std::string& destination);
// An installation on the PC: the program folder's subfolders whole into the documents folder of
// the new copy, its other files (not the program, "Quillora.ini", "Hyphenation.dat",
// "License.txt" nor ".tmp" files) there too, the program and "Hyphenation.dat" into the
// destination.
std::vector<TInstallEntry> PcCopyList(const std::string& programFolder, const std::string& programFileName,
                                      const std::string& targetDocumentsFolder, const std::string& destination);

// The worker: copies the entries in order, replacing older copies at the targets (a link there is
// replaced, never followed). A failed copy asks "Error writing file" with Abort, Retry and
// Ignore; a missing source is skipped. Position counts the entries done. Ends Finished, or
// Failed after Abort or when the dialog asks the worker to stop.
void RunInstallCopy(const std::vector<TInstallEntry>& entries, TInstallThreadStatus& status);
