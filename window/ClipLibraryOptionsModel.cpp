/*
 * Trims the stored folder path for display, creates that folder when it is to be opened, and reads
 * and writes one global option directly, keeping no copy.
 */
#include "window/ClipLibraryOptionsModel.h"

#include <system_error>

#include "core/DataLocations.h"
#include "core/Options.h"

TClipLibraryOptionsModel::TClipLibraryOptionsModel(std::string folder) : FFolder(std::move(folder)) {}

std::string TClipLibraryOptionsModel::FolderText() const {
  // A lone "/" is kept, since trimming it would leave an empty path.
  std::string text = FFolder;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::filesystem::path TClipLibraryOptionsModel::FolderToView() const {
  const std::filesystem::path folder = FolderText();
  if (folder.empty()) return {};
  CreateFolderTree(folder.string());
  std::error_code error;
  // A link in the folder's place is not followed to whatever it names.
  const std::filesystem::file_status status = std::filesystem::symlink_status(folder, error);
  // A failed creation shows up here, as a missing folder gives the empty path.
  if (error || !std::filesystem::is_directory(status)) return {};
  return folder;
}

bool TClipLibraryOptionsModel::ReplaceAsYouType() const { return Options().ClipLib.ReplaceAsYouType; }

void TClipLibraryOptionsModel::SetReplaceAsYouType(bool on) { Options().ClipLib.ReplaceAsYouType = on; }
