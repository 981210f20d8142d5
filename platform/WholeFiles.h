#pragma once
// Whole files read and written through descriptors that never follow a symbolic link standing in
// the file's own place (O_NOFOLLOW) and are closed on exec: the program's read and write loops in
// one place, interrupted calls resumed and short transfers continued.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// How the file is opened for writing.
enum class TWholeFileOpen : uint8_t {
  Existing,  // a name made exclusively beforehand: it must exist and is truncated; on failure
             // it stays for its maker to remove
  Replace,   // made when missing, else truncated; removed again on failure
  New,       // made exclusively (false, errno EEXIST, when the name exists); removed on failure
};

// Writes every byte to the descriptor; false (errno set) on an error.
bool WriteToDescriptor(int fd, const void* data, size_t size);
// The bytes become the file's whole content; a file that is made takes the permissions.
bool WriteWholeFile(const std::filesystem::path& file, const void* data, size_t size, TWholeFileOpen how,
                    unsigned permissions = 0600);
inline bool WriteWholeFile(const std::filesystem::path& file, const std::string& bytes, TWholeFileOpen how,
                           unsigned permissions = 0600) {
  return WriteWholeFile(file, bytes.data(), bytes.size(), how, permissions);
}
// The whole content of a regular file of at most limit bytes; false for a link, anything but a
// regular file (a pipe is refused without waiting for a writer), a larger file or a read error.
bool ReadWholeFile(const std::filesystem::path& file, int64_t limit, std::string& bytes);
