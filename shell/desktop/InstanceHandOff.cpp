/*
 * Offers a list of documents to other instances of the program and reports which ones this run
 * must still handle. Instances are asked with request 1 until one accepts; that one gets requests
 * 4 and 0, then one request for each file in list order.
 */
#include "shell/desktop/InstanceHandOff.h"

#include <optional>

#include "platform/InstanceChannel.h"

THandOffResult PassToRunningInstance(const std::vector<std::string>& files, int mode,
                                     const std::filesystem::path& folder, const std::filesystem::path& own) {
  THandOffResult result;
  // Set before any check, so each early return below leaves all the files with this run.
  result.Remaining = files;
  if ((mode != 1 && mode != 2) || files.empty()) return result;
  for (const std::string& file : files)
    if (std::filesystem::path(file).extension() == ".qdpr") return result;  // projects open here
  // The first instance that can take documents now.
  std::optional<std::filesystem::path> target;
  for (const std::filesystem::path& instance : RunningInstances(folder, own)) {
    const std::optional<int32_t> answer = SendInstanceRequest(instance, {1, {}});
    // Only the low byte of the answer counts: 0x100 is a refusal, 0x101 an acceptance.
    if (answer && (*answer & 0xFF) != 0) {
      target = instance;
      break;
    }
  }
  if (!target) return result;
  // Read before any file is sent, since request 5 at the end depends on the earlier state.
  const bool minimised = SendInstanceRequest(*target, {4, {}}).value_or(0) != 0;
  SendInstanceRequest(*target, {0, {}});
  std::vector<std::string> remaining;
  bool connected = true;
  for (const std::string& file : files) {
    const TInstanceRequest request{mode == 2 ? 3 : 2, file};
    // A path the frame cannot carry stays here, and so does everything after a lost connection.
    if (!connected || EncodeInstanceFrame(request).size() > kInstanceFrameLimit) {
      remaining.push_back(file);
      continue;
    }
    if (!SendInstanceRequest(*target, request)) {
      connected = false;
      remaining.push_back(file);
    }
  }
  if (mode == 2 && minimised && connected) SendInstanceRequest(*target, {5, {}});
  result.Remaining = std::move(remaining);
  result.Ended = result.Remaining.empty();
  return result;
}
