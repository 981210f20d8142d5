#pragma once
// Helpers shared by the test executables.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

class TDoc;

namespace testsupport {

// The project's source folder (for fixtures and fonts.conf), as an absolute path that stays right
// when a started program changes the current folder.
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

// The command line a test gives an application object it makes: the program's name alone.
inline int gArgc = 1;
inline char gProgramName[] = "tests";
inline char* gArgv[] = {gProgramName, nullptr};

// Any non-null address stands for an open document where nothing looks inside it.
inline TDoc* const kSomeDoc = reinterpret_cast<TDoc*>(alignof(std::max_align_t));

std::string ReadFileBytes(const std::filesystem::path& file);
// What a shell command writes to its standard output and error (a helper program the test
// checks a result with, such as pdfinfo); empty when it cannot be started.
std::string CommandOutput(const std::string& command);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

// Runs check in a child process as an ordinary user (root may write anything, so a folder
// without write permission stops only an ordinary user) and answers its exit status: 100 when
// the child could not give up root, 101 when it did not exit normally.
int AsOrdinaryUser(const std::function<int()>& check);

}  // namespace testsupport
