/*
 * Matches clip and folder names by case-insensitive prefix of the last path component, working on
 * path strings alone without touching the disk. Folder listing and the picture test compare paths
 * with case kept.
 */
#pragma once
// A clip library of a few folders, as a test scripts it: the clips and folders are lists the test
// may replace; "Current" is the current folder; every search is recorded.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "window/ClipChooser.h"

namespace testsupport {

inline std::string ClipSearchLower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for the negative values a
  // plain char can hold.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class TScriptedClipLibrarySearch final : public IClipLibrarySearch {
public:
  std::vector<std::string> Clips{"/lib/Text/abcd.rtf",       "/lib/Text/Abc notes.rtf", "/lib/Images/Imagine.png",
                                 "/lib/Current/fox.rtf",     "/lib/Current/foo.rtf",    "/lib/Text/other.rtf"};
  std::vector<std::string> Folders{"/lib/Images/", "/lib/Important/", "/lib/Text/", "/lib/Current/", "/lib/Empty/"};
  std::vector<std::pair<int32_t, std::string>> Searches;

  std::vector<std::string> SearchClips(int32_t kind, const WideString& name) override {
    const std::string wanted = ClipSearchLower(std::string(name.begin(), name.end()));
    // The name is recorded already lowered, so expectations must be in lower case.
    Searches.emplace_back(kind, wanted);
    std::vector<std::string> found;
    // Searching backwards from position 0 can match only at the start: "abc" finds abcd.rtf and
    // "Abc notes.rtf", and an empty name matches everything.
    const auto startsWith = [&](const std::string& part) { return ClipSearchLower(part).rfind(wanted, 0) == 0; };
    if (kind == 2) {
      for (const std::string& folder : Folders) {
        // Folders must end in a slash, which is cut here so that "/lib/Images/" yields "Images".
        const std::string base = folder.substr(0, folder.size() - 1);
        if (startsWith(base.substr(base.rfind('/') + 1))) found.push_back(folder);
      }
      return found;
    }
    for (const std::string& clip : Clips) {
      // Kind 3 stays within the current folder; kinds other than 2 and 3 search all clips.
      if (kind == 3 && clip.rfind("/lib/Current/", 0) != 0) continue;
      if (startsWith(clip.substr(clip.rfind('/') + 1))) found.push_back(clip);
    }
    return found;
  }
  // Clips in deeper subfolders count too, since the whole path is matched by prefix.
  std::vector<std::string> FolderEntries(const std::string& folder) override {
    std::vector<std::string> entries;
    for (const std::string& clip : Clips)
      if (clip.rfind(folder, 0) == 0) entries.push_back(clip);
    return entries;
  }
  bool InPictureFolder(const std::string& clip) override {
    return clip.find("/Images/") != std::string::npos || clip.find("/Symbols/") != std::string::npos;
  }
};

}  // namespace testsupport
