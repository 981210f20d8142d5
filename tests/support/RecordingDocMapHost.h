#pragma once
// The document map's widget as a test stands in for it: text 7 pixels a character and 16 high,
// scroll bars 16 wide, three wheel lines; what the map asked of it is recorded.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "window/DocMap.h"

namespace testsupport {

class TRecordingDocMapHost final : public IDocMapHost {
public:
  int32_t TextWidth(const WideString& text) override { return 7 * static_cast<int32_t>(text.size()); }
  int32_t TextHeight() override { return 16; }
  int32_t BarSize() override { return 16; }
  void Repaint() override { ++Repaints; }
  void SetCursor(TMapCursor cursor) override { Cursor = cursor; }
  void CaptureMouse(bool on) override { Captured = on; }
  void SetAutoScroll(bool on) override { AutoScroll = on; }
  void ShowValueHint(const WideString& text, int32_t x, int32_t y) override {
    Hint = std::string(text.begin(), text.end());
    HintX = x;
    HintY = y;
  }
  void HideValueHint() override { Hint.clear(); }
  void CommandStatesChanged() override { ++StateRefreshes; }
  void LeaveHeaderFooter(TDoc&) override { ++HeaderFooterLeft; }
  int32_t WheelLines() override { return Lines; }

  int Repaints = 0;
  TMapCursor Cursor = TMapCursor::Arrow;
  bool Captured = false;
  bool AutoScroll = false;
  std::string Hint;
  int32_t HintX = 0, HintY = 0;
  int StateRefreshes = 0;
  int HeaderFooterLeft = 0;
  int32_t Lines = 3;
};

}  // namespace testsupport
