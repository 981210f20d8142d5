#pragma once
// The system's drag loop, scripted by a test: Script answers each drag (none: nothing dropped);
// the drags are counted. It stands where the desktop's drag and drop answers.
#include <cstdint>
#include <functional>

#include "window/DocFormDragDrop.h"

namespace testsupport {

class TScriptedDragRunner final : public IDragRunner {
public:
  uint8_t RunDrag(TDocForm& source, uint8_t allowed, bool& cameBack) override {
    ++Runs;
    return Script ? Script(source, allowed, cameBack) : deNone;
  }
  std::function<uint8_t(TDocForm&, uint8_t, bool&)> Script;
  int Runs = 0;
};

}  // namespace testsupport
