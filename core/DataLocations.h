#pragma once
// Where the program keeps its data: the program's own location and portable mode, the data
// folders on the XDG folders, the process's private temporary folder with its unique names,
// the current-directory stack and the short "%" forms of stored paths.
//
// Folder texts end in "/". Path comparisons are case-sensitive, as the file system is. A
// "drive" is the mount point that holds a path; in portable mode a path on the program's own
// mount is stored as "%%" + the rest after that mount point, so that it is found again when
// the medium is mounted elsewhere.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Types.h"

// Start-up state about the program file, read-only after start-up.
struct TProgramLocation {
  std::string ProgramFileName;
  std::string ProgramFolder;  // ends in "/"
  std::string ProgramDrive;   // mount point of the program, without a final "/" ("" for "/")
  bool PortableMode = false;  // the program runs from removable media
};

// Records the start-up state for a program file (empty: the running executable) and decides
// portable mode from the medium it is on. The core library's initialisation calls this once.
void InitProgramLocation(const std::filesystem::path& programFile = {});
// Replaces the start-up state and forgets every cached folder (tests, and the start-up above).
void SetProgramLocation(const TProgramLocation& location);
const TProgramLocation& ProgramLocation();

// Set while the portable installation writes its copy of the settings: stored paths then do
// not use the "%%" form. Owned by the command manager's state.
void SetPortableSettingsCopy(bool active);

// ---- folders and names

std::string CurrentDirectory();
void PushCurrentDirectory();
void PopCurrentDirectory();
// Appends "/" to a non-empty path that does not end in one.
void AddBackslash(std::string& path);
std::string WithTrailingSlash(std::string path);
std::string RemoveFileExt(const std::string& fileName);
// The folder names of a relative folder path ending in "/" ("Letters/2007/" gives Letters
// and 2007).
std::vector<std::string> SplitPath(const std::string& path);
bool FolderExists(const std::string& folder);
// Creates the folder with its missing parents; failures are not reported.
void CreateFolderTree(const std::string& folder);
// True for a folder without entries, and for a folder that does not exist.
bool IsFolderEmpty(const std::string& folder);

// Data folder kinds: 0 shared application data, 1 its "Hidden" and 2 its "Public" folders
// (installed with the program; never created here), 3 the user's application data, 4 the
// user's documents folder of the program, 5 its "Spellcheck" folder. In portable mode kinds 0,
// 3 and 4 are the program folder. Computed on first use, created (kinds 3 to 5), cached.
std::string GetDataFolder(int kind);
// The folder file dialogs start in: with "Suggest saving documents to" on, the configured
// documents folder (created with its parents when missing; the user's documents folder of the
// program when none is configured), else the current directory.
std::string GetDocFolder();
// Per-user caches and the folder of the registry-like settings file.
std::string GetCacheFolder();
std::string GetConfigFolder();

// The process's private temporary folder (mode 0700), made on first use: below the system
// temporary base, or in portable mode below data folder 3 + "Temp".
std::string GetTempFolder();
// Each of these creates the file (or folder) exclusively and returns its name: "~Qul<n><ext>",
// "Qul<n><ext>" and for a kind 0 ".tmp", 1 ".qad", 2 ".rtf", 3 ".bmp"; "~Qul<n>" for a folder.
// The number is one process-wide counter that only grows. Empty when nothing can be made.
std::string UniqueTempFileName(const std::string& ext);
std::string UniqueAuxTempFileName(const std::string& ext);
std::string UniqueTempFileNameOfKind(int kind);
std::string CreateUniqueTempFolder();
// At exit: removes the "~Qul" files and folders, the left-over downloaded setup and the
// private folder itself.
void CleanUpTempFiles();

// A new random GUID in its registry form without braces (upper-case hexadecimal).
std::string NewGuidText();

// ---- removable media and stored paths

// The mount point holding a path, without a final "/" ("" for the root file system).
std::string DriveOf(const std::string& path);
// Whether a path lies on removable media; cached per mount point for the run.
bool IsRemovableDrive(const std::string& fileName);

std::string ShortenStoredPath(const std::string& path);
std::string ExpandStoredPath(const std::string& stored);
// In portable mode, a missing file stored under another mount point of the medium is looked
// for below the program's mount point, dropping leading folders of its old location until a
// file is found; the name is changed only when one is found.
void AdjustPortablePath(std::string& fileName);
