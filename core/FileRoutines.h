#pragma once
// File and folder-tree routines: sizes (64-bit) and their texts, times, comparisons, listing,
// copying and deleting trees (never following symbolic links), and the trash.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Types.h"

// Size in bytes; -1 when the file cannot be examined.
int64_t FileSizeByName(const std::string& fileName);
// The allocation unit of the file system holding the folder (at least 1).
int64_t ClusterSizeOf(const std::string& folder);
// The size rounded up to whole allocation units; -1 when the file cannot be examined.
int64_t GetAllocatedFileSize(const std::string& fileName);
bool FilesEqual(const std::string& fileName1, const std::string& fileName2);
// path is folder or lies below it: both resolved (links, "..") and compared by whole components,
// so "/a/bc" does not lie in "/a/b".
bool IsPathInFolder(const std::string& folder, const std::string& path);

// "1 000 bytes", "64 KB", "2 MB", "16.00 MB": blanks group the digits; decimalSeparator is the
// user locale's.
std::string FileSizeText(int64_t size, char decimalSeparator = '.');
std::string GetFileSizeText(const std::string& fileName, char decimalSeparator = '.');
std::string GetFolderSizeText(const std::string& folder, char decimalSeparator = '.');

// A file's creation (birth time where the file system keeps one, else last change) or
// last-write time in local time, to two seconds as the DOS form holds it, as days since
// 30 December 1899; the current time when the file is not found.
double GetFileTime(const std::string& fileName, bool lastWrite);
inline double GetFileCreationTime(const std::string& fileName) { return GetFileTime(fileName, false); }
inline double GetFileModifiedTime(const std::string& fileName) { return GetFileTime(fileName, true); }

// Replaces the file atomically with the text's bytes; false on failure (the old file stays).
bool SaveStringToFile(const std::string& fileName, const std::string& text);
// Sets the position of an open file descriptor to 0.
bool RewindFile(int handle);

// Sum over every file of the tree of its size rounded to whole allocation units.
int64_t GetFolderSize(const std::string& folder);
// Full paths of the files matching a shell pattern ("*.rtf"), each subfolder's first, then
// the folder's own; with addEmptyFolders also every subfolder (with a final "/") in which
// nothing was found, never the top folder itself.
void FindFilesInTree(const std::string& folder, const std::string& mask, std::vector<std::string>& list,
                     bool addEmptyFolders);
// Full paths of every file and folder of the tree (folders with a final "/").
void ListFolderTree(const std::string& folder, std::vector<std::string>& list);
// Copies the tree as it was listed before the copy started (a target inside the source is
// not copied again). With deleteSource a copied file (or one skipped because the target
// existed and overwrite is off) is deleted, and a source folder emptied so is removed.
void CopyFolderTree(const std::string& source, const std::string& target, bool overwrite, bool deleteSource);
// Removes the direct subfolders that are empty.
void RemoveEmptySubfolders(const std::string& folder);
// Deletes the folder with everything in it; links are removed, never followed.
void DeleteFolderTree(const std::string& folder);
// Moves a user's file or folder to the desktop trash; false when it could not be moved.
bool DeleteToRecycleBin(const std::string& path);

// The text that menus and lists show for a file within maxWidth, measured by width: the name
// alone (or the whole path with fullPaths or for a folder), then the whole path shortened with
// "..." for the middle folders and the front of a long name.
std::string FitPathToWidth(const std::string& fileName, const std::function<int(const std::string&)>& width,
                           int maxWidth, bool fullPaths);
