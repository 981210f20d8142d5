#pragma once
// Helpers shared by the test executables.
#include <filesystem>
#include <string>

namespace testsupport {

// The project's source folder (for fixtures and fonts.conf).
std::filesystem::path SourceDir();
// The folder of real files made by other programs.
std::filesystem::path CorpusDir();

// A fresh private folder, removed with everything in it when the object goes.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  std::filesystem::path operator/(const std::string& name) const { return FPath / name; }

private:
  std::filesystem::path FPath;
};

// Makes the folder the user's home for this process: HOME, the XDG configuration and data
// folders below it, and a runtime folder ("run") made in it.
void UseAsHome(const TempDir& home);

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testsupport
