#pragma once
// The checks of the names the user types for a new bookmark and for a renamed clip, run by the
// one-line string dialog before it closes: a refusal shows its information and keeps the dialog
// open. Names are the model's 8-bit text.
#include <filesystem>
#include <functional>
#include <vector>

#include "core/Types.h"

class TDoc;
class TField;

// Every blank becomes "_" (the new-bookmark command creates the bookmark under this name).
AnsiString BookmarkNameOf(const AnsiString& typed);
// Every character a bookmark name cannot hold (the word delimiters, blanks among them, and the
// quotation marks) becomes "_" (the rename of a bookmark stores this name).
AnsiString CleanBookmarkName(const AnsiString& typed);
// Refuses an empty, reserved, badly formed (a word-delimiter or quote character, a leading digit)
// or existing name, each with its information.
// A name an existing bookmark has is refused after showExisting was given that bookmark.
bool ValidateBookmarkName(TDoc& doc, const AnsiString& name,
                          const std::function<void(const TField& existing)>& showExisting = nullptr);
// "_PictureBullets", compared without regard to case, with its information.
bool IsReservedBookmarkName(const AnsiString& name);

// The clip being renamed and the files of its folder.
struct TClipRename {
  std::filesystem::path Clip;
  std::vector<std::filesystem::path> FolderFiles;
};
// The longest clip name.
inline constexpr int kMaxClipName = 128;
// Refuses an empty name, one longer than 128 characters, one with a character a file name
// cannot carry, or the file name (with the clip's extension) of another clip of its folder.
bool ValidateClipName(const TClipRename& clip, const AnsiString& name);
