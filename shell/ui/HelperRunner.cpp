/*
 * Runs a program, waits for it and returns its exit code, or -1 when it cannot start, takes too
 * long or crashes.
 */
#include "shell/ui/HelperRunner.h"

#include <QProcess>
#include <QStringList>

int TQtHelperRunner::Run(const std::string& program, const std::vector<std::string>& args, std::string* output) {
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  QProcess process;
  process.setProcessChannelMode(QProcess::SeparateChannels);
  process.setStandardInputFile(QProcess::nullDevice());
  process.start(QString::fromStdString(program), arguments);
  if (!process.waitForStarted(10000)) return -1;
  if (!process.waitForFinished(30000)) {
    process.kill();
    // The kill only asks for the end; waiting lets the process finish before the QProcess is
    // destroyed.
    process.waitForFinished();
    return -1;
  }
  if (output) *output = process.readAllStandardOutput().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
