#pragma once
// The Clip Library Options dialog without its widgets: the library folder it shows, the folder
// "View..." hands to the desktop (made first, with its missing parents), and "Replace clip names
// As-You-Type", which takes effect the moment the box changes. The dialog has nothing to apply
// or cancel: it only closes.
#include <filesystem>
#include <string>

class TClipLibraryOptionsModel {
public:
  // folder: the clip library folder (the process's library folder in the program).
  explicit TClipLibraryOptionsModel(std::string folder);

  // The folder as the read-only box shows it: without the separator at its end.
  std::string FolderText() const;
  // Makes the library folder and its missing parents; the folder to open on the desktop, or an
  // empty path when it could not be made (nothing else is ever opened: not a clip, not a file).
  std::filesystem::path FolderToView() const;

  bool ReplaceAsYouType() const;
  // Sets the option at once.
  void SetReplaceAsYouType(bool on);

private:
  std::string FFolder;
};
