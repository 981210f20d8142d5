// Quillora Word Processor: the executable.
#include <exception>
#include <string>
#include <vector>

#include "shell/ui/GuardedApplication.h"
#include "shell/ui/Startup.h"

int main(int argc, char** argv) {
  TGuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora Word Processor"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  int exitCode = 0;
  // The run is guarded: an error is shown, and the program still shuts down in order.
  try {
    if (Startup(args)) exitCode = RunMessageLoop();
  } catch (const std::exception& error) {
    ShowExceptionBox(ExceptionText(error.what()));
    exitCode = 1;
  }
  try {
    Shutdown();
  } catch (const std::exception& error) {
    ShowExceptionBox(ExceptionText(error.what()));
    exitCode = 1;
  }
  RunExitActions();
  return exitCode;
}
