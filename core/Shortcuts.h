#pragma once
// Shortcut files: the program's own link files (".lnk", the favourites folder writes them) and
// internet shortcuts ("URL=" lines). A link file is a small text file of "Key=Value" lines under
// "[Quillora Link]": Target, Arguments, WorkDir, Description.
#include <filesystem>
#include <functional>
#include <string_view>

#include "core/Types.h"

// The extension is ".lnk" (case ignored).
bool IsShellLinkFile(const std::filesystem::path& fileName);

// Expands a stored short path ("%..." form) to a full path.
using TStoredPathExpander = std::function<std::filesystem::path(const AnsiString& stored)>;

// The file a link names: arguments that begin with "%" are a stored short path and win;
// otherwise the link's target. The link file itself when it cannot be read.
std::filesystem::path ResolveShortcut(const std::filesystem::path& linkFile, const TStoredPathExpander& expand);
// Arguments and description may be empty. False when the file cannot be written.
bool CreateShellLink(const std::filesystem::path& linkFile, const std::filesystem::path& target,
                     const AnsiString& arguments, const std::filesystem::path& workDir,
                     const AnsiString& description);

// The URL of an internet shortcut: the rest of its first line that begins with "URL=". With text
// given it is read instead of the file, and the whole text is the answer when no such line
// exists; from a file the answer is then empty.
AnsiString GetInternetShortcutUrl(const std::filesystem::path& fileName, const AnsiString* text);
