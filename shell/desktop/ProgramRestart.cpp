/*
 * Keeps at most one argument list for a later start of the program, in a static that the functions
 * here reach through Pending(). Queuing again replaces the list, and RunProgramAtExit takes it
 * out.
 */
#include "shell/desktop/ProgramRestart.h"

#include <spawn.h>
#include <sys/types.h>

#include <optional>

#include "core/DataLocations.h"

extern char** environ;

namespace {

std::optional<std::vector<std::string>>& Pending() {
  static std::optional<std::vector<std::string>> pending;
  return pending;
}

}  // namespace

void QueueProgramRestart(std::vector<std::string> args) { Pending() = std::move(args); }

bool ProgramRestartQueued() { return Pending().has_value(); }

std::vector<std::string> QueuedRestartArgs() { return Pending().value_or(std::vector<std::string>()); }

void DropProgramRestart() { Pending().reset(); }

bool RunProgramAtExit() {
  if (!Pending()) return false;
  const std::vector<std::string> args = std::move(*Pending());
  // Moving the list out leaves the optional engaged, so it needs the reset. A failed start is
  // therefore not tried again.
  Pending().reset();
  const std::string program = ProgramLocation().ProgramFileName;
  if (program.empty()) return false;
  // The pointers refer to program and args, which must live until the spawn call returns.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // The new run outlives this one; nobody waits for it.
  return posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
}
