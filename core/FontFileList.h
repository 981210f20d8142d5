#pragma once
// The installed font files by family and style, for embedding fonts in exported e-books.
#include <filesystem>
#include <vector>

class TStringList;

// Families gets each family name (in the user's ANSI code page) with the index of its entry in
// Files as the object; Files gets the file of each entry with its style as the object (0
// regular, 1 bold, 2 italic, 3 bold italic). A family lacking a style gets an entry for it that
// repeats the file of its lowest style. Both are cleared first; Families ends sorted. Files that
// cannot be read or are no fonts are skipped.
void BuildFontFileList(const std::vector<std::filesystem::path>& fontFiles, TStringList& families,
                       TStringList& files);
// The same over the font files of the process's font system.
void BuildFontFileList(TStringList& families, TStringList& files);
