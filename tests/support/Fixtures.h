#pragma once
// Where tests find their files: the project's own fixtures (tests/data), and the corpus of real
// files made by other programs for the sweeps over it, found when the tests run.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// The project's own fixtures (tests/data).
std::filesystem::path DataDir();
// The corpus folder: $QUILLORA_CORPUS_DIR, else a shared/corpus folder found upwards from the
// source folder; nullopt when there is none (a clone with nothing beside it).
std::optional<std::filesystem::path> FindCorpus();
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

}  // namespace testsupport

// Skips the calling test (from its body or its SetUp) when there is no corpus.
#define QUILLORA_NEEDS_CORPUS()                                                                  \
  if (!::testsupport::FindCorpus()) GTEST_SKIP() << ::testsupport::NoCorpusReason()
// Skips the calling test when its document is a corpus file and there is no corpus.
#define QUILLORA_NEEDS_DOCUMENT(name)                                                            \
  if (!::testsupport::IsOwnDocument(name) && !::testsupport::FindCorpus())                        \
  GTEST_SKIP() << ::testsupport::NoCorpusReason()
