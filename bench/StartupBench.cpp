// Start-up to shut-down of the program: the built executable opens a generated document of
// about 400 pages and closes right after start-up (-dls -dss -sd), measured from spawning the
// process to its exit. The target is half a second.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

#ifdef QUILLORA_PROGRAM
namespace {

const char kWords[] =
    "The program opens what it is given, lays it out and shows the first page while the rest of the "
    "document is paginated in the background. ";

// About 400 pages at the default page: a heading and five paragraphs of six lines per page.
fs::path GeneratedDocument(const fs::path& folder) {
  const fs::path file = folder / "four-hundred-pages.rtf";
  if (fs::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n";
  for (int page = 0; page < 400; ++page) {
    out << "\\pard\\keepn\\sb240\\b\\fs28 Chapter " << page << "\\b0\\fs24\\par\n";
    for (int paragraph = 0; paragraph < 5; ++paragraph) {
      out << "\\pard\\sa120 ";
      for (int sentence = 0; sentence < 4; ++sentence) out << kWords;
      out << "\\par\n";
    }
  }
  out << "}\n";
  return file;
}

// Runs the program to its end; false when it could not start or failed.
bool RunProgram(const std::vector<std::string>& arguments) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartUpWithFourHundredPagesAndShutDown(benchmark::State& state) {
  // A home of its own, so that no settings or instance of the user take part.
  const fs::path home = fs::temp_directory_path() / ("quillora-startup-bench-" + std::to_string(getpid()));
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("FONTCONFIG_FILE", QUILLORA_SOURCE_DIR "/fonts.conf", 0);
  const fs::path document = GeneratedDocument(home);
  const std::vector<std::string> args = {QUILLORA_PROGRAM, "-dls", "-dss", "-sd", document.string()};
  for (auto _ : state) {
    if (!RunProgram(args)) {
      state.SkipWithError("the program did not start or failed");
      break;
    }
  }
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_StartUpWithFourHundredPagesAndShutDown)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
#endif
