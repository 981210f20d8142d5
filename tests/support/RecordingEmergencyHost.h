#pragma once
// The main window and the save commands as an emergency close sees them: what it asked for is
// recorded, saves succeed and are kept by name.
#include <filesystem>
#include <string>
#include <vector>

#include "shell/desktop/EmergencyClose.h"

namespace testsupport {

class TRecordingEmergencyHost final : public IEmergencyHost {
public:
  std::string Events;
  std::vector<std::filesystem::path> Saved;
  const TDoc* VavuroRuze = nullptr;
  int StatusResets = 0;

  void MinimizeMainWindow() override { Events += "min "; }
  void RestoreMainWindow() override { Events += "restore "; }
  bool SaveDocumentAs(TDoc&, const std::filesystem::path& name) override {
    Saved.push_back(name);
    return true;
  }
  bool IsVavuroRuze(const TDoc& doc) override { return &doc == VavuroRuze; }
  void VavuroRuzeClosed() override { Events += "vr-freed "; }
  void ResetStatusNesting() override { ++StatusResets; }
};

}  // namespace testsupport
