/*
 * Checks that a queued restart starts the program with its exact arguments, and only once. A small
 * shell script takes the program's place and writes down what it receives. The order matters: set
 * the location, queue the arguments, then run.
 */
#include "shell/desktop/ProgramRestart.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "core/DataLocations.h"
#include "support/TestSupport.h"

namespace {

TEST(ProgramRestart, OnlyTheProgramItselfStartsWithTheQueuedArguments) {
  testsupport::TempDir folder;
  // A stand-in program that writes its arguments, one a line.
  const std::filesystem::path program = folder / "quillora";
  const std::filesystem::path out = folder / "args.txt";
  // The script writes to a .part file and renames it when done, so the wait below never sees a
  // half-written result.
  testsupport::WriteFileBytes(program, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + out.string() + ".part'\nmv '" +
                                           out.string() + ".part' '" + out.string() + "'\n");
  // The script can be started only with its execute bit set.
  chmod(program.c_str(), 0700);
  TProgramLocation location;
  location.ProgramFileName = program.string();
  location.ProgramFolder = folder.Path().string() + "/";
  SetProgramLocation(location);

  EXPECT_FALSE(RunProgramAtExit());  // nothing queued
  QueueProgramRestart({"-dls", "a b.rtf; rm -rf /", "$HOME"});
  EXPECT_TRUE(ProgramRestartQueued());
  EXPECT_TRUE(RunProgramAtExit());
  // Running uses up the queue, so a second call would have nothing to start.
  EXPECT_FALSE(ProgramRestartQueued());
  // The script runs on its own, so its file is polled for up to 200 times 25 ms, or five seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  // Each argument arrives whole and unexpanded.
  EXPECT_EQ(testsupport::ReadFileBytes(out), "-dls\na b.rtf; rm -rf /\n$HOME\n");
  // The location is shared by the whole process and would otherwise still name this temporary
  // folder.
  SetProgramLocation(TProgramLocation{});
}

}  // namespace
