#pragma once
// The clip chooser: a clip key typed before the caret (one, two or three asterisks and the start
// of a name) lists the matching clips or folders of the clip library in a pop-up just below the
// key; Enter inserts the highlighted clip or opens the highlighted folder, Esc removes the key.
// Here what the pop-up lists and how large it is; the library answers through
// IClipLibrarySearch (window/ClipLibrarySearch over the clip library in the program).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

class IClipLibrarySearch {
public:
  virtual ~IClipLibrarySearch() = default;
  // The full paths of the clips (kind 1: in every folder; 3: in the current folder) or of the
  // folders (kind 2, each ending with "/") whose names start with the name, case ignored.
  virtual std::vector<std::string> SearchClips(int32_t kind, const WideString& name) = 0;
  // A folder's entries as full paths (folders ending with "/").
  virtual std::vector<std::string> FolderEntries(const std::string& folder) = 0;
  // The clip lies in the library's "Images" or "Symbols" folder (listed as thumbnails).
  virtual bool InPictureFolder(const std::string& clip) = 0;
};

inline constexpr const char* kClipChooserFolderLabel = "Press Enter to open highlighted folder:";
inline constexpr const char* kClipChooserClipLabel = "Press Enter to insert highlighted clip:";
inline constexpr const char* kClipChooserEmptyFolder = "Sorry but this folder is empty.";

class TClipChooser {
public:
  explicit TClipChooser(IClipLibrarySearch& library) : FLibrary(library) {}

  // After a typed character: the key in the caret paragraph's text before the caret
  // (textStart is where that text starts). The library is searched for a key of kind 3 or a
  // name of three characters or more; the chooser is active when something matched.
  bool ShowForTypedKey(const WideString& textBeforeCaret, const TDocPos& textStart, const TDocPos& caret);
  // Enter on a folder: its entries replace the list, the typed key stays. An empty folder says so
  // and the chooser goes.
  bool ShowFolder(const std::string& folder);
  void Hide() { FActive = false; }

  bool Active() const { return FActive; }
  // Sorted; the highlighted entry keeps its place when the list is built again (else the first).
  const std::vector<std::string>& Entries() const { return FEntries; }
  int32_t Highlighted() const { return FHighlighted; }
  void Highlight(int32_t index);
  // The typed key, from its first asterisk to the caret.
  const TDocRange& Key() const { return FKey; }
  bool ListsFolders() const { return !FEntries.empty() && !FEntries.front().empty() && FEntries.front().back() == '/'; }
  const char* Label() const { return ListsFolders() ? kClipChooserFolderLabel : kClipChooserClipLabel; }
  // Clips shown as thumbnails: the option is on and a listed clip lies in a picture folder.
  bool Thumbnails(bool option) const;
  int32_t ItemHeight(bool thumbnailsOption) const { return Thumbnails(thumbnailsOption) ? 40 : 16; }
  // As many items as fit in two fifths of the screen, and the frame.
  int32_t ListHeight(int32_t screenHeight, bool thumbnailsOption) const;

private:
  void SetEntries(std::vector<std::string> entries);

  IClipLibrarySearch& FLibrary;
  bool FActive = false;
  std::vector<std::string> FEntries;
  int32_t FHighlighted = -1;
  TDocRange FKey;
};
