/*
 * Pure calculations behind form behaviour: help topics, the Cancel click on closing, and the
 * placing of windows, menus and hints. Each function works only from its arguments and returns its
 * result, with no shared state or required call order. Screen rectangles carry an origin and a
 * size, so far edges are computed as origin plus size.
 */
#include "core/FormRules.h"

#include <algorithm>

#include "core/DlgButtonRow.h"
#include "core/Messages.h"

int32_t FormHelpTopic(int32_t helpTopic, int32_t activePageIndex) {
  // Tested before the page is added, or a form without a topic would open one on its second page.
  if (helpTopic == 0) return 0;
  // A negative index counts as page 0; topic 100 with page 2 gives 102.
  return helpTopic + std::max(activePageIndex, 0);
}

bool CloseQueryClicksCancel(int modalResult, uint8_t lastClickedKind) {
  // The second test keeps the Cancel button's click from running twice.
  return modalResult == mrCancel && lastClickedKind != dbkCancel;
}

TWindowOrigin CenteredOnScreen(const TScreenRect& screen, int32_t width, int32_t height) {
  return {screen.Left + (screen.Width - width) / 2, screen.Top + (screen.Height - height) / 2};
}

TWindowOrigin FloatingWindowOrigin(const TScreenRect& screen, int32_t savedLeft, int32_t savedTop, int32_t width,
                                   int32_t height) {
  // The far clamps count from the screen's origin, so a screen that does not start at 0 keeps
  // the window on it.
  return {std::min(std::max(screen.Left, savedLeft), screen.Left + screen.Width - width),
          std::min(std::max(screen.Top, savedTop), screen.Top + screen.Height - height)};
}

TScreenRect KeptInsideWorkArea(const TScreenRect& workArea, TScreenRect frame) {
  // The size is cut first, so the far limit below cannot fall before the area's own left or top
  // edge.
  frame.Width = std::min(frame.Width, workArea.Width);
  frame.Height = std::min(frame.Height, workArea.Height);
  frame.Left = std::max(workArea.Left, std::min(frame.Left, workArea.Left + workArea.Width - frame.Width));
  frame.Top = std::max(workArea.Top, std::min(frame.Top, workArea.Top + workArea.Height - frame.Height));
  return frame;
}

int32_t ComboHintLeft(const TScreenRect& screen, int32_t comboLeft, int32_t comboWidth, int32_t droppedWidth,
                      int32_t hintWidth) {
  const int32_t left = comboLeft + droppedWidth;
  const bool pastRightEdge = left + hintWidth > screen.Left + screen.Width;
  const bool inRightHalf = comboLeft + comboWidth / 2 > screen.Left + screen.Width / 2;
  // Both conditions must hold: on a screen from 0 to 1000, a combo box at 700, 100 wide, with a
  // 150 wide list and a 200 wide hint would end at 1050, so the hint goes to 500.
  return pastRightEdge && inRightHalf ? comboLeft - hintWidth : left;
}

TWindowOrigin PopupMenuOrigin(const TScreenRect& screen, const TScreenRect& workArea, int32_t x, int32_t y,
                              int32_t width, int32_t height, const int32_t* componentTop) {
  TWindowOrigin origin{std::min(x, workArea.Left + workArea.Width - width), y};
  // Room above is measured from the screen's top, not the work area's. Without a control the top
  // stays at y.
  if (componentTop && *componentTop - screen.Top > height) {
    const int32_t bottom = y + height;
    if (bottom > screen.Top + screen.Height || bottom > workArea.Top + workArea.Height)
      origin.Top = *componentTop - height;
  }
  return origin;
}

TEdges HintRectOnScreen(const TScreenRect& screen, TEdges rect) {
  rect.Bottom += 4;
  const int32_t screenBottom = screen.Top + screen.Height;
  if (rect.Bottom > screenBottom) {
    rect.Top -= rect.Bottom - screenBottom;
    rect.Bottom = screenBottom - 2;
  }
  const int32_t screenRight = screen.Left + screen.Width;
  if (rect.Right > screenRight - 2) {
    rect.Left -= rect.Right - screenRight;
    rect.Right = screenRight - 2;
  }
  // Comes after the shift from the right edge, which can push a wide hint past the left one.
  if (rect.Left < screen.Left) rect.Left = screen.Left;
  rect.Bottom = std::max(rect.Bottom, screen.Top);
  return rect;
}
