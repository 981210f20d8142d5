#pragma once
// The reference window of placement rectangles as a test sets it: where it stands on the screen
// and the placement rectangle it reports for itself.
#include "core/Drawing.h"

namespace testsupport {

class TFixedPlacementReference final : public TPlacementReference {
public:
  TRect Screen{};
  TRect Placement{};

  TRect ScreenRect() const override { return Screen; }
  TRect NormalPlacementRect() const override { return Placement; }
};

}  // namespace testsupport
