#include "support/TestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

fs::path SourceDir() {
  if (const char* dir = std::getenv("QUILLORA_SOURCE_DIR")) return dir;
  return fs::current_path();
}

fs::path CorpusDir() {
  if (const char* dir = std::getenv("QUILLORA_CORPUS_DIR"); dir && fs::is_directory(dir)) return dir;
  // A work tree may sit deeper below the shared folder than the main checkout: look upwards.
  std::error_code ec;
  for (fs::path folder = fs::absolute(SourceDir(), ec); !folder.empty(); folder = folder.parent_path()) {
    if (fs::is_directory(folder / "shared" / "corpus", ec)) return folder / "shared" / "corpus";
    if (folder == folder.parent_path()) break;
  }
  return SourceDir() / ".." / "shared" / "corpus";
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "quillora-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  fs::remove_all(FPath, ec);
}

void UseAsHome(const TempDir& home) {
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  fs::create_directories(home / "run");
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
}

std::string ReadFileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace testsupport
