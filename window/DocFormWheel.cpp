// The wheel of a document window: notches scroll lines (a page with Shift or when the lines
// would fill one) and zoom with Ctrl; the cursor of middle-button scrolling.
#include <cstdlib>

#include "document/Doc.h"
#include "window/DocForm.h"
#include "window/DocFormServices.h"

namespace {

constexpr int32_t kWheelNotch = 120;
constexpr int32_t kZoomIn = 6196, kZoomOut = 6195;

}  // namespace

void TDocForm::MouseWheel(const TWheelMessage& message) {
  if (!IsLive() || message.Delta == 0) return;
  if (WindowShell().SidePanelTakesWheel(*FDoc, message)) return;
  const uint16_t keys = message.KeyState & (mkShift | mkControl);
  const bool ctrlAlone = keys == mkControl && !message.AltDown;
  const bool scrolling = (keys == 0 || keys == mkShift) && !message.AltDown;
  if (!ctrlAlone && !scrolling) return;
  // A touchpad reports small parts of a notch: they count once they make a whole one. A turn
  // the other way starts afresh.
  if ((FWheelRest > 0) != (message.Delta > 0)) FWheelRest = 0;
  FWheelRest += message.Delta;
  const int32_t notches = FWheelRest / kWheelNotch;
  FWheelRest -= notches * kWheelNotch;
  if (notches == 0) return;
  if (ctrlAlone) {
    for (int32_t i = 0; i < std::abs(notches); ++i) WindowShell().ExecuteCommand(notches > 0 ? kZoomIn : kZoomOut);
  } else {
    const int32_t lines = FHost->WheelScrollLines();
    const int32_t page = FTextArea.Height();
    const bool byPage = keys == mkShift || lines == -1 || lines * kScrollLineStep >= page;
    const int32_t step = byPage ? page : lines * kScrollLineStep;
    // Forward turns scroll up.
    const int32_t direction = notches > 0 ? -1 : 1;
    for (int32_t i = 0; i < std::abs(notches); ++i) {
      int32_t x = FView->ScrollX, y = FView->ScrollY + direction * step;
      FView->ClampScrollOrigin(x, y);
      FView->WheelScrolling = true;
      if (y != FView->ScrollY) FView->ScrollTo(x, y);
    }
  }
  TypingHelpers().ClosePopups(*FDoc);
}

int32_t MiddleScrollCursor(TPoint press, TPoint point, bool scrollsSideways) {
  const int32_t row = std::abs(point.Y - press.Y) < 17 ? 1 : point.Y > press.Y + 16 ? 2 : 0;
  const int32_t column =
      (std::abs(point.X - press.X) < 17 || !scrollsSideways) ? 1 : point.X > press.X + 16 ? 2 : 0;
  return 30 + 3 * row + column;
}
