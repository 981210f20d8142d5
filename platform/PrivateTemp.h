#pragma once
// The process's own temporary folder: made with mkdtemp (so mode 0700 and a name nobody can
// predict) below a base folder, and removed with everything in it at exit. Files inside it are
// created exclusively (O_EXCL), so even a name that is predictable inside the private folder
// can never be taken over by a link planted in advance.
#include <filesystem>
#include <string>

// The base under which private folders are made: $TMPDIR when it is an absolute path to a
// folder, else /tmp.
std::filesystem::path SystemTempBase();

// Creates a fresh private folder "quillora-XXXXXX" in base; empty on failure.
std::filesystem::path CreatePrivateFolder(const std::filesystem::path& base);

// Creates the file exclusively with mode 0600. False when it exists or cannot be made.
bool CreateFileExclusively(const std::filesystem::path& file);

// Removes a file or a folder tree without following symbolic links: a link inside the tree is
// removed itself, never what it points to. Failures are ignored. Returns the entries removed.
uintmax_t RemoveTreeNoFollow(const std::filesystem::path& path);
