#pragma once
// The user's runtime folder ($XDG_RUNTIME_DIR), which the instance channel and the toolkit need.
// A session without one (a login over ssh, a container, a service) gets a private folder of the
// program's own, so that nothing warns and nothing falls back to a folder others could enter.
#include <filesystem>
#include <optional>

// True when the folder is a real folder (no link) of this user that nobody else may enter.
bool IsPrivateFolder(const std::filesystem::path& folder);

// Makes sure $XDG_RUNTIME_DIR names a private folder: kept when it does, else "quillora-runtime-
// <uid>" below base (made 0700, or taken when it already is this user's private folder) is set in
// its place. Answers the folder in force, nullopt when no private one could be had (the variable
// is then left unset).
std::optional<std::filesystem::path> EnsureRuntimeFolder(const std::filesystem::path& base);
