#pragma once
// The program around the format palette as a test sets it: the active document is asked of a
// function, the commands run are recorded and handed to a command executor, except 702, which
// switches the Format Brush on as the main window does; refreshes after an apply are counted.
#include <cstdint>
#include <functional>
#include <vector>

#include "shell/CommandManager.h"
#include "shell/toolbars/FormatPalette.h"

namespace testsupport {

class TRecordingFormatPaletteHost final : public IFormatPaletteHost {
public:
  std::function<TDoc*()> Active;
  ICommandExecutor* Commands = nullptr;  // runs the commands other than 702; nullptr: none
  bool BrushOn = false;
  std::vector<int32_t> Ran;
  int Refreshed = 0;

  TDoc* ActiveDoc() override { return Active ? Active() : nullptr; }
  bool FormatBrushOn() override { return BrushOn; }
  void ExecuteCommand(int32_t command) override {
    Ran.push_back(command);
    if (command == 702)
      BrushOn = true;
    else if (Commands)
      Commands->ExecuteCommand(command);
  }
  void AfterApply() override { ++Refreshed; }
};

}  // namespace testsupport
