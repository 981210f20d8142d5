#pragma once
// Moving files and folders to the desktop trash (the freedesktop.org trash layout) in place
// of the recycle bin: the item goes to files/ of the trash and a .trashinfo record with its
// original path and the deletion time goes to info/, so file managers can restore it.
#include <filesystem>

// The home trash is $XDG_DATA_HOME/Trash; an item on another file system goes to the
// ".Trash-<uid>" folder at the top of its mount instead. False when the item does not exist
// or cannot be moved; nothing is deleted then.
bool MoveToTrash(const std::filesystem::path& item);
