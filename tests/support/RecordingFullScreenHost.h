#pragma once
// The main window as full screen sees it: each call is kept in order, "full" or "normal" for the
// window and "furniture" for the bars following.
#include <string>
#include <vector>

#include "shell/commands/FullScreen.h"

namespace testsupport {

class TRecordingFullScreenHost final : public IFullScreenHost {
public:
  void SetMainWindowFullScreen(bool on) override { Calls.push_back(on ? "full" : "normal"); }
  void FurnitureChanged() override { Calls.push_back("furniture"); }
  std::vector<std::string> Calls;
};

}  // namespace testsupport
