#include "support/TestSupport.h"

#include "support/Fixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// The folder the tests started in, taken before any test runs: a started program moves the
// current folder, and a path read relative to it afterwards would miss.
const fs::path gStartFolder = [] {
  std::error_code ec;
  return fs::current_path(ec);
}();

}  // namespace

fs::path SourceDir() {
  const char* dir = std::getenv("QUILLORA_SOURCE_DIR");
  const fs::path source = dir && *dir ? fs::path(dir) : fs::path();
  if (source.empty()) return gStartFolder;
  return source.is_absolute() ? source : gStartFolder / source;
}

fs::path DataDir() { return SourceDir() / "tests" / "data"; }

std::optional<fs::path> FindCorpus() {
  std::error_code ec;
  if (const char* dir = std::getenv("QUILLORA_CORPUS_DIR"); dir && *dir) {
    if (fs::is_directory(dir, ec)) return fs::path(dir);
    return std::nullopt;
  }
  // A work tree may sit deeper below the shared folder than the main checkout: look upwards.
  for (fs::path folder = fs::absolute(SourceDir(), ec); !folder.empty(); folder = folder.parent_path()) {
    if (fs::is_directory(folder / "shared" / "corpus", ec)) return folder / "shared" / "corpus";
    if (folder == folder.parent_path()) break;
  }
  return std::nullopt;
}

fs::path CorpusDir() {
  if (std::optional<fs::path> corpus = FindCorpus()) return *corpus;
  if (const char* dir = std::getenv("QUILLORA_CORPUS_DIR"); dir && *dir) return dir;
  return SourceDir() / ".." / "shared" / "corpus";
}

std::string NoCorpusReason() {
  if (const char* dir = std::getenv("QUILLORA_CORPUS_DIR"); dir && *dir)
    return std::string("no corpus: QUILLORA_CORPUS_DIR names ") + dir + ", which is no folder";
  std::error_code ec;
  return "no corpus: no shared/corpus folder above " + fs::absolute(SourceDir(), ec).string() +
         " and QUILLORA_CORPUS_DIR is not set";
}

std::vector<fs::path> CorpusFilesIfAny(const std::vector<std::string>& names) {
  std::vector<fs::path> files;
  if (const std::optional<fs::path> corpus = FindCorpus())
    for (const std::string& name : names) files.push_back(*corpus / name);
  return files;
}

bool IsOwnDocument(const std::string& name) { return name.rfind("own/", 0) == 0; }

fs::path RtfDocument(const std::string& name) {
  if (IsOwnDocument(name)) return DataDir() / "rtf" / name.substr(4);
  return CorpusDir() / "rtf" / name;
}

std::string DocumentTestName(const std::string& name) {
  std::string result;
  for (char c : name.substr(0, name.rfind('.')))
    if (std::isalnum(static_cast<unsigned char>(c))) result += c;
    else if (c == '/' || c == '-' || c == '_') result += '_';
  return result;
}

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "quillora-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

namespace {

const char* const kHomeVariables[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                      "XDG_CACHE_HOME", "XDG_STATE_HOME",  "XDG_RUNTIME_DIR"};

// The home a folder took over (UseAsHome), given back when that folder goes: otherwise the
// process would go on naming a home and a runtime folder that are gone, and Qt, asked for its
// runtime folder later, would warn that it cannot make it.
struct TEarlierHome {
  fs::path Folder;
  std::vector<std::pair<const char*, std::optional<std::string>>> Values;
};

// Never destroyed: a folder kept in a static may go after every other static.
std::vector<TEarlierHome>& EarlierHomes() {
  static auto* homes = new std::vector<TEarlierHome>;
  return *homes;
}

}  // namespace

TempDir::~TempDir() {
  std::vector<TEarlierHome>& homes = EarlierHomes();
  for (auto it = homes.rbegin(); it != homes.rend(); ++it) {
    if (it->Folder != FPath) continue;
    for (const auto& [variable, value] : it->Values)
      if (value) setenv(variable, value->c_str(), 1);
      else unsetenv(variable);
    homes.erase(std::next(it).base());
    break;
  }
  std::error_code ec;
  fs::remove_all(FPath, ec);
}

void UseAsHome(const TempDir& home) {
  std::vector<TEarlierHome>& homes = EarlierHomes();
  if (std::none_of(homes.begin(), homes.end(), [&](const TEarlierHome& h) { return h.Folder == home.Path(); })) {
    TEarlierHome earlier{home.Path(), {}};
    for (const char* variable : kHomeVariables) {
      const char* value = std::getenv(variable);
      earlier.Values.emplace_back(variable, value ? std::optional<std::string>(value) : std::nullopt);
    }
    homes.push_back(std::move(earlier));
  }
  setenv("HOME", home.Path().c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / ".local/state").c_str(), 1);
  fs::create_directories(home / "run");
  // Qt takes a runtime folder only when nobody else may enter it.
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
}

std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  pclose(pipe);
  return out;
}

int AsOrdinaryUser(const std::function<int()>& check) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(check());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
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
