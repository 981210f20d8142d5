// "Install.log" and the mount table come from outside: the log lies in a folder anybody who can
// write there can change, and mount points are names users chose. Whatever they hold, reading
// them must neither crash nor loop; the log's lines come back whole, a path is listed once
// however often it is added, and the drives of any table are each listed once with "/" first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Mounts.h"
#include "shell/desktop/InstallLog.h"
#include "shell/desktop/InstallToModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  TInstallLog log;
  log.Parse(text);
  for (const std::string& line : log.Lines())
    if (line.find('\n') != std::string::npos || text.find(line) == std::string_view::npos) __builtin_trap();
  const auto copies = log.FileCopies();
  if (copies.size() > log.Lines().size()) __builtin_trap();
  if (!copies.empty()) {
    const size_t lines = log.Lines().size();
    log.AddFileCopy(copies.front());
    if (log.Lines().size() != lines) __builtin_trap();
  }
  // The text as a command-line argument of a launcher: quoted whenever it holds a blank.
  const std::string exec = DesktopExecArgument(std::string(text.substr(0, 256)));
  if (text.substr(0, 256).find(' ') != std::string_view::npos && exec.front() != '"') __builtin_trap();

  const auto drives = InstallDrivesOf(ParseMountInfo(text), "/home/me",
                                      [](uint32_t major, uint32_t minor) { return ((major ^ minor) & 1) != 0; });
  if (drives.empty() || !drives.front().Root.empty()) __builtin_trap();
  for (size_t i = 0; i < drives.size(); ++i)
    for (size_t j = i + 1; j < drives.size(); ++j)
      if (drives[i].Root == drives[j].Root) __builtin_trap();
  return 0;
}
