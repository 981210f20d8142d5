// Quillora Word Processor: the executable.
#include <QApplication>

#include <string>
#include <vector>

#include "shell/ui/Startup.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillora Word Processor"));
  const std::vector<std::string> args(argv + 1, argv + argc);
  int exitCode = 0;
  if (Startup(args)) exitCode = RunMessageLoop();
  Shutdown();
  return exitCode;
}
