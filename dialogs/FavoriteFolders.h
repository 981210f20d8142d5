#pragma once
// The favourites folder's subfolders as the "Add to Favorites" dialog offers them: the folder
// itself (an empty relative path) first, then its subfolders, depth first and by name at each
// level ("Sub", "Sub/Inner"); and the indented lines that show them.
#include <filesystem>
#include <string>
#include <vector>

#include "core/Types.h"

// Links to folders are neither taken nor entered; a folder that cannot be read adds nothing; eight
// levels at most.
std::vector<AnsiString> ListFavoriteFolders(const std::filesystem::path& favorites);

// Line 0 is the favourites folder's own name, every other line the last part of its relative
// path after five spaces for each part of the path.
std::vector<AnsiString> FavoriteFolderLines(const std::filesystem::path& favorites, const std::vector<AnsiString>& folders);
// The line of the last subfolder chosen, else 0.
int FavoriteFolderLine(const std::vector<AnsiString>& folders, const AnsiString& last);
