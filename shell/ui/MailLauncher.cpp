/*
 * Finds xdg-email on the PATH afresh at each call and starts it with the caller's arguments.
 */
#include "shell/ui/MailLauncher.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

const QString kMailProgram = QStringLiteral("xdg-email");

}  // namespace

bool TXdgMailLauncher::Available() { return !QStandardPaths::findExecutable(kMailProgram).isEmpty(); }

bool TXdgMailLauncher::Launch(const std::vector<std::string>& args) {
  const QString program = QStandardPaths::findExecutable(kMailProgram);
  if (program.isEmpty()) return false;
  QStringList list;
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  // True means only that the process started: detached, it reports no exit code back here.
  return QProcess::startDetached(program, list);
}
