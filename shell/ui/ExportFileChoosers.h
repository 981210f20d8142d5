#pragma once
// The file choosers the Save As Web Page and Save As eBook commands share: the name of the file
// a document is exported to, and one picture (a page background, a cover).
#include <filesystem>

class TFileList;

// Asks for the exported file's name in a save dialog (overwrite asked, read-only files refused),
// starting in the folder of `fileName` when it has one. True with the chosen name in `fileName`.
bool ChooseExportFile(std::filesystem::path& fileName, const char* title, const char* filter, const char* defaultExt,
                      TFileList* folders);

// Asks for one picture file with a preview; `startFolder` (when not empty) is where it starts.
bool ChooseOnePicture(std::filesystem::path& file, const std::filesystem::path& startFolder);
