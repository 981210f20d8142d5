#pragma once
// The per-user base folders of the XDG base-directory and user-dirs conventions, read from
// the environment each time (tests point HOME and XDG_* at temporary folders).
#include <filesystem>
#include <vector>

// $HOME, else the home folder of the user's password entry, else "/".
std::filesystem::path HomeFolder();
// $XDG_DATA_HOME, $XDG_CONFIG_HOME, $XDG_CACHE_HOME when set to an absolute path, else
// ~/.local/share, ~/.config and ~/.cache.
std::filesystem::path XdgDataHome();
std::filesystem::path XdgConfigHome();
std::filesystem::path XdgCacheHome();
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share) and $XDG_CONFIG_DIRS (default
// /etc/xdg): the system-wide folders, most important first; relative entries are dropped.
std::vector<std::filesystem::path> XdgDataDirs();
std::vector<std::filesystem::path> XdgConfigDirs();
// The user's documents folder: XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/Documents.
std::filesystem::path XdgDocumentsFolder();
// The user's desktop folder: XDG_DESKTOP_DIR likewise, else ~/Desktop.
std::filesystem::path XdgDesktopFolder();
