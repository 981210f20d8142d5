// Quillora Word Processor: the executable.
#include <exception>
#include <string>
#include <vector>

#include "platform/PrivateTemp.h"
#include "platform/RuntimeFolder.h"
#include "shell/ui/GuardedApplication.h"
#include "shell/ui/Startup.h"

int main(int argc, char** argv) {
  // A session without a runtime folder gets a private one before the toolkit asks for it.
  EnsureRuntimeFolder(SystemTempBase());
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
