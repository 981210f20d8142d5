#pragma once
// Whether a file written by someone else may be trusted to seed the user's settings.
#include <filesystem>
#include <sys/types.h>

// True for a regular file (not a symbolic link) owned by trustedOwner (root unless a test
// says otherwise) that neither its group nor others may write.
bool IsTrustedSharedFile(const std::filesystem::path& file, uid_t trustedOwner = 0);
