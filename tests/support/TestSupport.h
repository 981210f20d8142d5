#pragma once
// Helpers shared by the test executables.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class TDoc;

namespace testsupport {

// The project's source folder (for fixtures and fonts.conf).
std::filesystem::path SourceDir();
// The project's own fixtures (tests/data).
std::filesystem::path DataDir();
// The folder of real files made by other programs, for the sweeps over them: $QUILLORA_CORPUS_DIR,
// else a shared/corpus folder found upwards from the source folder; nullopt when there is none
// (a clone with nothing beside it).
std::optional<std::filesystem::path> FindCorpus();
// The corpus folder, or where it was looked for when there is none.
std::filesystem::path CorpusDir();
// The one line a test skipped for want of the corpus gives: the folders it looked for.
std::string NoCorpusReason();

// The corpus files of these names (paths below the corpus folder), or none when there is no
// corpus: for a test that runs on fixtures of its own and on real files where they are there.
std::vector<std::filesystem::path> CorpusFilesIfAny(const std::vector<std::string>& names);
// A document named by a test's parameter: "own/<name>" is a fixture of tests/data/rtf, any other
// name an RTF file of the corpus.
std::filesystem::path RtfDocument(const std::string& name);
bool IsOwnDocument(const std::string& name);
// The parameter as a test name: letters and digits of the file's name without its extension.
std::string DocumentTestName(const std::string& name);

// Skips the calling test (from its body or its SetUp) when there is no corpus.
#define QUILLORA_NEEDS_CORPUS()                                                                  \
  if (!::testsupport::FindCorpus()) GTEST_SKIP() << ::testsupport::NoCorpusReason()
// Skips the calling test when its document is a corpus file and there is no corpus.
#define QUILLORA_NEEDS_DOCUMENT(name)                                                            \
  if (!::testsupport::IsOwnDocument(name) && !::testsupport::FindCorpus())                        \
  GTEST_SKIP() << ::testsupport::NoCorpusReason()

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

// Makes the folder the user's home for this process: HOME, the XDG configuration, data, cache
// and state folders below it, and a runtime folder ("run") made in it.
void UseAsHome(const TempDir& home);

// The command line a test gives an application object it makes: the program's name alone.
inline int gArgc = 1;
inline char gProgramName[] = "tests";
inline char* gArgv[] = {gProgramName, nullptr};

// Any non-null address stands for an open document where nothing looks inside it.
inline TDoc* const kSomeDoc = reinterpret_cast<TDoc*>(alignof(std::max_align_t));

std::string ReadFileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace testsupport
