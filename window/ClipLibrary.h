#pragma once
// The clip library: a folder tree on disk whose files are clips (pictures and document
// fragments). The program keeps no database of its own; this is the in-memory picture of the
// tree, rescanned on demand and merged into the old folder objects when only files changed, so
// that what shows the folders keeps its references.
//
// Clip files are outside input and the tree may hold anything a user or another program put
// there: the scan lists only regular files and real folders (a symbolic link is never followed,
// neither to a folder nor to a file), remembers the (device, inode) of every folder it entered so
// that a loop made by bind mounts ends, and stops descending at a fixed depth.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"

class TInlinePreviewCache;

// The library folder: data folder 4 + "Clip Library" (no setting moves it), ending with "/".
std::string ClipLibraryFolderPath();

// The folders below the library folder the scan descends into at most.
inline constexpr int32_t kClipLibraryMaxDepth = 24;

// A clip file of a folder: its name and its change marker, the last-write time of day in
// milliseconds since local midnight. The date is deliberately not kept: a clip touched on another
// day at the same time of day counts as unchanged, as the library always behaved.
struct TClipFile {
  std::string Name;
  int32_t TimeOfDay = 0;
  friend bool operator==(const TClipFile&, const TClipFile&) = default;
};

class TClipLibFolder {
public:
  TClipLibFolder() = default;
  TClipLibFolder(const TClipLibFolder&) = delete;
  TClipLibFolder& operator=(const TClipLibFolder&) = delete;

  // Rebuilds the folder and its subtree from disk. The library folder (no parent) creates itself
  // and its "Images" folder first when they are missing.
  void Scan(const std::string& path);
  // The folder of this subtree whose Path equals path (ending with "/"), case ignored: this
  // folder first, then its subfolders from the last to the first, depth first.
  TClipLibFolder* FindByPath(const std::string& path);

  std::string Name;  // the folder's own name ("Clip Library" for the library folder)
  std::string Path;  // the full path, ending with "/"
  TClipLibFolder* Parent = nullptr;
  // User folders in name order, then (library folder only) "Images" and "Symbols".
  std::vector<std::unique_ptr<TClipLibFolder>> Folders;
  // Sorted by name (locale-aware, case ignored).
  std::vector<TClipFile> Files;
  // What shows the folder (the panel's tree node); never dereferenced here.
  void* Node = nullptr;

private:
  struct TScanState;
  void ScanFrom(const std::string& path, TScanState& state, int32_t depth);
};

// The folder's top-level ancestor (the library folder's child on its path) is "Images" or
// "Symbols" (case ignored); false for the library folder itself and for nullptr.
bool IsImagesFolder(const TClipLibFolder* folder);
bool IsSymbolsFolder(const TClipLibFolder* folder);

// A clip of the library is a picture clip when its extension names a picture format; every other
// file is a document clip.
bool IsPictureClip(const std::string& fileName);

// One match of a search: the clip's full path (a folder's Path for folder matches) and the
// folder that holds it.
struct TClipMatch {
  std::string Entry;
  TClipLibFolder* Folder = nullptr;
};

// The clip chooser's search. Names compare over the typed text's length, case ignored.
// Mode 1: clips whose name without extension starts with text, in the folder and every folder
// below it (depth first; a folder's files from the last to the first). Mode 3: the same in the
// folder alone. Modes 2 and 0: folders (this one and below) whose name starts with text.
std::vector<TClipMatch> SearchClips(TClipLibFolder& folder, const WideString& text, int32_t mode);

// The library: its tree (none before the first Refresh).
class TClipLibrary {
public:
  // folder: the library folder, ending with "/"; thumbnails: the cache whose entries of changed
  // files a rescan drops.
  TClipLibrary(std::string folder, TInlinePreviewCache& thumbnails);
  ~TClipLibrary();

  // Rescans the library: 0 nothing changed (the new scan is dropped), 1 only files changed (the
  // old folder objects take the new file lists and stay), 2 folders changed or first scan (the
  // new tree replaces the old one).
  int32_t Refresh();
  TClipLibFolder* Root() const { return FRoot.get(); }
  const std::string& Folder() const { return FFolder; }
  // The folder of the tree holding a clip file (its path part), nullptr when none.
  TClipLibFolder* FolderOfClip(const std::string& clip) const;

private:
  std::string FFolder;
  TInlinePreviewCache& FThumbnails;
  std::unique_ptr<TClipLibFolder> FRoot;
};

// The comparison Refresh uses, a new folder against an old one: 2 when names (case ignored) or
// subfolder counts differ anywhere, 1 when only files differ, 0 when equal.
int32_t CompareClipFolders(const TClipLibFolder& fresh, const TClipLibFolder& old);

// The last-write time of day of a file in milliseconds since local midnight; -1 when it cannot
// be read.
int32_t ClipTimeOfDay(const std::string& path);

// The process-wide library over ClipLibraryFolderPath() and the process-wide thumbnails, made on
// first use by whoever needs it (the clip page, the clip chooser, the list gallery).
TClipLibrary& ClipLibrary();
