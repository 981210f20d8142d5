#pragma once
// The main window as the side panel asks it: the mouse tool a test sets, and every command
// recorded; a mouse-tool command (700 to 706) also switches the tool.
#include <cstdint>
#include <vector>

#include "shell/toolbars/ControlBoardModel.h"

namespace testsupport {

class TRecordingControlBoardHost final : public IControlBoardHost {
public:
  int32_t Tool = 0;
  std::vector<int32_t> Commands;

  int32_t MouseTool() override { return Tool; }
  void ExecuteCommand(int32_t command) override {
    Commands.push_back(command);
    if (command >= 700 && command <= 706) Tool = command - 700;
  }
};

}  // namespace testsupport
