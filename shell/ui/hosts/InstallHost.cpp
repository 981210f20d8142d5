/*
 * Gives the installation its drives, starts and watches the installed program, and opens folders.
 * The process id from StartProgram is what ProgramRunning takes later.
 */
#include "shell/ui/hosts/InstallHost.h"

#include <signal.h>

#include <QProcess>
#include <QStringList>

#include <cerrno>

#include "core/ui/DesktopServices.h"
#include "platform/Mounts.h"
#include "platform/XdgDirs.h"

std::vector<TInstallDrive> TSystemInstallHost::Drives() {
  return InstallDrivesOf(ReadMountTable(), HomeFolder().string(),
                         [](uint32_t major, uint32_t minor) { return IsRemovableBlockDevice(major, minor); });
}

int64_t TSystemInstallHost::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& arg : args) list << QString::fromStdString(arg);
  qint64 pid = 0;
  // The empty QString lets the program inherit the current working directory. A failed start
  // returns 0, which ProgramRunning reports as not running.
  if (!QProcess::startDetached(QString::fromStdString(program), list, QString(), &pid)) return 0;
  return pid;
}

// Signal 0 sends nothing and only tests the id; EPERM means that the process exists but may not be
// signalled. Ids of 0 or below are kept out because kill would take them as process groups.
bool TSystemInstallHost::ProgramRunning(int64_t pid) {
  // A detached program is nobody's child here: once it ends, its id is gone.
  return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

void TSystemInstallHost::OpenFolder(const std::string& folder) { OpenFileOnDesktop(folder); }
