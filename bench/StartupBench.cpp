// Start-up to shut-down of the program: the built executable opens a generated document of
// about 400 pages and closes right after start-up (-dls -dss -sd), measured from spawning the
// process to its exit. The target is half a second.
//
// Start-up as a person sees it: from spawning the program to the end of the first paint of the
// document's page in the main window (the program ends there, QUILLORA_FIRST_PAINT_EXIT), with the
// 400-page document and with a one-paragraph one, offscreen and on an X server (Xvfb, when
// installed). Targets: 250 ms offscreen and 300 ms on the X server for the 400 pages, 200 ms for
// the one paragraph. Beside the time, the child's CPU time and peak memory; and, as a figure the
// machine's load does not change, the instructions the same start executes, counted by one run
// under callgrind (BM_FirstPaintedWindowInstructions, when valgrind is installed).
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "HeadingDocuments.h"

extern char** environ;

namespace fs = std::filesystem;

#ifdef QUILLORA_PROGRAM
namespace {

fs::path GeneratedDocument(const fs::path& folder) { return HeadingDocumentFile(folder, 400); }

fs::path OneParagraphDocument(const fs::path& folder) {
  const fs::path file = folder / "one-paragraph.rtf";
  if (fs::exists(file)) return file;
  std::ofstream out(file, std::ios::binary);
  out << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}}\n\\pard " << kHeadingDocumentWords << "\\par\n}\n";
  return file;
}

// Runs the program to its end; false when it could not start or failed. The child's use of the
// machine goes to usage when given.
bool RunProgram(const std::vector<std::string>& arguments, rusage* usage = nullptr) {
  std::vector<std::string> args = arguments;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  rusage own{};
  if (wait4(pid, &status, 0, usage ? usage : &own) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A home of its own, so that no settings or instance of the user take part.
fs::path BenchHome() {
  const fs::path home = fs::temp_directory_path() / ("quillora-startup-bench-" + std::to_string(getpid()));
  fs::create_directories(home / "run");
  fs::permissions(home / "run", fs::perms::owner_all, fs::perm_options::replace);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "run").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  unsetenv("QUILLORA_FIRST_PAINT_EXIT");
  setenv("FONTCONFIG_FILE", QUILLORA_SOURCE_DIR "/fonts.conf", 0);
  return home;
}

// An X server of the benchmark's own on a free display number, ended with the benchmark.
class TXvfb {
public:
  TXvfb() {
    for (int display = 90 + getpid() % 100; display < 400 && FPid < 0; display += 7) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      if (fs::exists(socket) || fs::exists("/tmp/.X" + std::to_string(display) + "-lock")) continue;
      std::string name = ":" + std::to_string(display);
      std::vector<std::string> args = {"/usr/bin/Xvfb", name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      pid_t pid = -1;
      if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return;
      for (int wait = 0; wait < 100 && !fs::exists(socket); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!fs::exists(socket)) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        continue;
      }
      FPid = pid;
      Display = name;
    }
  }
  ~TXvfb() {
    if (FPid < 0) return;
    kill(FPid, SIGTERM);
    waitpid(FPid, nullptr, 0);
  }
  bool Running() const { return FPid >= 0; }
  std::string Display;

private:
  pid_t FPid = -1;
};

// Arguments: the document (0 one paragraph, 1 about 400 pages), the display (0 offscreen, 1 an
// X server).
void BM_FirstPaintedWindow(benchmark::State& state) {
  const fs::path home = BenchHome();
  const fs::path document = state.range(0) ? GeneratedDocument(home) : OneParagraphDocument(home);
  std::unique_ptr<TXvfb> server;
  if (state.range(1)) {
    if (!fs::exists("/usr/bin/Xvfb")) {
      state.SkipWithError("no Xvfb installed");
      return;
    }
    server = std::make_unique<TXvfb>();
    if (!server->Running()) {
      state.SkipWithError("the X server did not start");
      return;
    }
    setenv("DISPLAY", server->Display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  setenv("QUILLORA_FIRST_PAINT_EXIT", "1", 1);
  const std::vector<std::string> args = {QUILLORA_PROGRAM, "-dls", "-dss", document.string()};
  double cpu = 0, peak = 0;
  for (auto _ : state) {
    rusage usage{};
    if (!RunProgram(args, &usage)) {
      state.SkipWithError("the program did not start or failed");
      break;
    }
    cpu += usage.ru_utime.tv_sec * 1e3 + usage.ru_utime.tv_usec / 1e3 + usage.ru_stime.tv_sec * 1e3 +
           usage.ru_stime.tv_usec / 1e3;
    peak = std::max(peak, static_cast<double>(usage.ru_maxrss));
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
  state.counters["peak_kib"] = peak;
  server.reset();
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_FirstPaintedWindow)
    ->ArgNames({"pages400", "xvfb"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The instructions from the program's first to the end of its first paint, offscreen (argument:
// the document, 0 one paragraph, 1 about 400 pages), from one run under callgrind after a first
// start in the same home: the dynamic linker's share (relocations, symbol binding) beside the
// total. Target for the one paragraph: 150 M.
void BM_FirstPaintedWindowInstructions(benchmark::State& state) {
  if (!fs::exists("/usr/bin/valgrind")) {
    state.SkipWithError("no valgrind installed");
    return;
  }
  const fs::path home = BenchHome();
  const fs::path document = state.range(0) ? GeneratedDocument(home) : OneParagraphDocument(home);
  setenv("QUILLORA_FIRST_PAINT_EXIT", "1", 1);
  const fs::path out = home / "callgrind.out";
  const std::vector<std::string> args = {"/usr/bin/valgrind",
                                         "--tool=callgrind",
                                         "--compress-strings=no",
                                         "--compress-pos=no",
                                         "--callgrind-out-file=" + out.string(),
                                         "--log-file=" + (home / "valgrind.log").string(),
                                         QUILLORA_PROGRAM,
                                         "-dls",
                                         "-dss",
                                         document.string()};
  // A start as a person makes it every day: after a first one, which leaves the font faces it
  // read in the user's cache (the first start after installing reads every font file once).
  if (!RunProgram({QUILLORA_PROGRAM, "-dls", "-dss", document.string()})) {
    state.SkipWithError("the program did not start or failed");
    return;
  }
  double total = 0, linker = 0;
  for (auto _ : state) {
    if (!RunProgram(args)) {
      state.SkipWithError("the program did not start or failed under valgrind");
      break;
    }
    // The totals line; the dynamic linker's functions are those of the ld-linux object.
    std::ifstream in(out);
    bool inLinker = false;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0) {
        total = std::stod(line.substr(line.find(':') + 1));
      } else if (line.rfind("ob=", 0) == 0) {
        inLinker = line.find("ld-linux") != std::string::npos;
      } else if (inLinker && !line.empty() && line[0] >= '0' && line[0] <= '9') {
        // A cost line of the current function (calls= lines and their cost lines excluded below).
        const size_t space = line.find(' ');
        if (space != std::string::npos) linker += std::stod(line.substr(space + 1));
      } else if (line.rfind("calls=", 0) == 0) {
        std::getline(in, line);  // the inclusive cost of a call, counted in the callee
      }
    }
  }
  state.counters["instructions"] = total;
  state.counters["linker_instructions"] = linker;
  std::error_code ec;
  fs::remove_all(home, ec);
}
BENCHMARK(BM_FirstPaintedWindowInstructions)
    ->ArgNames({"pages400"})
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

void BM_StartUpWithFourHundredPagesAndShutDown(benchmark::State& state) {
  const fs::path home = BenchHome();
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
