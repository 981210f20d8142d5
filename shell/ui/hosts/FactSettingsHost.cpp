/*
 * Finds the program's other running instances through their sockets, sends them requests and
 * starts further copies. OtherInstances returns socket paths as strings, and such a string is what
 * the two request methods take as the instance to address.
 */
#include "shell/ui/hosts/FactSettingsHost.h"

#include <unistd.h>

#include <QProcess>
#include <QStringList>

#include "core/DataLocations.h"
#include "platform/InstanceChannel.h"

namespace {

constexpr int32_t kRequestToFront = 0, kRequestWithoutSettings = 6;

}  // namespace

std::vector<std::string> TShellFactSettingsHost::OtherInstances() {
  std::vector<std::string> others;
  const std::optional<std::filesystem::path> folder = InstanceFolder();
  if (!folder) return others;
  // This run listens on "<pid>.sock" in the same folder.
  const std::filesystem::path own = *folder / (std::to_string(getpid()) + ".sock");
  for (const std::filesystem::path& socket : RunningInstances(*folder, own)) others.push_back(socket.string());
  return others;
}

bool TShellFactSettingsHost::RunsWithoutSettings(const std::string& instance) {
  // No answer reads as 0, so an instance that cannot be reached counts as running with settings.
  return SendInstanceRequest(instance, {kRequestWithoutSettings, {}}).value_or(0) == 1;
}

void TShellFactSettingsHost::BringToFront(const std::string& instance) { SendInstanceRequest(instance, {kRequestToFront, {}}); }

bool TShellFactSettingsHost::StartProgram(const std::vector<std::string>& args) {
  const std::string program = ProgramLocation().ProgramFileName;
  if (program.empty()) return false;
  QStringList arguments;
  for (const std::string& arg : args) arguments << QString::fromStdString(arg);
  // The arguments go as a list without a shell, so spaces and quotes in them need no escaping.
  return QProcess::startDetached(QString::fromStdString(program), arguments);
}
