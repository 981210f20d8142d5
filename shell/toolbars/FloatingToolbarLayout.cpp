/*
 * Holds the command rows of the floating bars and turns them into button places, a window size and
 * a position, without touching a window. MeasureFloatingToolbar walks the rows from
 * FloatingToolbarLayout and asks the caller's functions about pictures and caption widths.
 * SideBySideBarPosition needs only a size and two rectangles.
 */
#include "shell/toolbars/FloatingToolbarLayout.h"

#include <algorithm>

const TFloatingToolbarLayout& FloatingToolbarLayout(int kind) {
  static const TFloatingToolbarLayout kLayouts[kFloatingToolbarKinds] = {
      {"Bullets & Numbers", {{9340, 9371, 9350, 9534, 9530, 8050}, {9341, 9370, 9351, 9535, 9531, 9532}}},
      {"View Side by Side", {{90401, 90402, 90403, 90405, 90406, 90400}}},
      {"Select object", {{4230, 4232, 4236, 4238, 4240, 4234}, {4231, 4235, 4237, 4239, 4241, 4233}}},
  };
  // A kind out of range gets the nearest layout: -1 gives the first, 3 the last.
  return kLayouts[std::clamp(kind, 0, kFloatingToolbarKinds - 1)];
}

TFloatingToolbarMeasure MeasureFloatingToolbar(int kind, const std::function<bool(int32_t)>& hasImage,
                                               const std::function<int(int32_t)>& captionWidth) {
  TFloatingToolbarMeasure measure;
  const TFloatingToolbarLayout& layout = FloatingToolbarLayout(kind);
  int widest = 0;
  for (size_t row = 0; row < layout.Rows.size(); ++row) {
    int left = 0;
    for (const int32_t command : layout.Rows[row]) {
      TFloatingButtonPlace place;
      place.Command = command;
      place.Row = static_cast<int>(row);
      place.Left = left;
      place.Separator = command == kFloatingSeparator;
      place.Text = !place.Separator && !hasImage(command);
      place.Width = place.Text ? captionWidth(command) + 10 : kFloatingButtonWidth;
      left += place.Width;
      measure.Buttons.push_back(place);
    }
    widest = std::max(widest, left);
  }
  // Six picture buttons in the widest of two rows give 6 x 23 + 6 = 144 by 2 x 22 + 6 = 50.
  measure.ClientWidth = widest + 6;
  measure.ClientHeight = static_cast<int>(layout.Rows.size()) * kFloatingButtonHeight + 6;
  return measure;
}

AnsiString FloatingButtonCaption(int32_t command, const AnsiString& menuCaption) {
  if (command == 90400) return "Close Side by Side";
  return menuCaption;
}

TPoint SideBySideBarPosition(const TRect& mainWindow, const TRect& monitor, int width, int height) {
  int x = mainWindow.Left + (mainWindow.Width() - width) / 2;
  int y = mainWindow.Top + mainWindow.Height() * 6 / 7;
  // The near edge is applied last, so a bar wider than the monitor starts at its left edge.
  x = std::max(monitor.Left, std::min(x, monitor.Right - width));
  y = std::max(monitor.Top, std::min(y, monitor.Bottom - height));
  return {x, y};
}
