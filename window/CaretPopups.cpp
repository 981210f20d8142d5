/*
 * Calculates the size, position, order and highlight of the pop-ups at the caret, and recognises a
 * clip key in the text before it. Nothing is stored here: the caller carries the shown position,
 * the remembered completion and the highlighted index from call to call. The size has to be known
 * before placing, since the height decides whether a pop-up opens above the caret, and that in
 * turn affects the order of the completions.
 */
#include "window/CaretPopups.h"

#include <algorithm>

TPopupListSize CompletionListSize(int32_t widestText, int32_t itemHeight, int32_t items, int32_t screenHeight,
                                  int32_t scrollBarWidth) {
  TPopupListSize size;
  // Kept at 1 or more because it divides the screen height below.
  itemHeight = std::max(itemHeight, 1);
  size.ScrollBar = screenHeight / 4 / itemHeight < items;
  size.ListWidth = widestText + 8 + (size.ScrollBar ? scrollBarWidth : 0);
  size.Width = size.ListWidth + 4;
  size.VisibleItems = std::min(screenHeight * 2 / 5 / itemHeight, items);
  size.ListHeight = size.VisibleItems * itemHeight + 4;
  size.Height = size.ListHeight + 4;
  return size;
}

namespace {

// Below the caret, or above its line when the pop-up would pass the work area's bottom.
int32_t PopupTop(const TPopupPlacementInput& input, bool& above) {
  above = input.Anchor.Y + input.Height > input.WorkArea.Bottom;
  // The anchor is the caret's bottom, so opening above also skips the caret's height: Y 1000,
  // height 100, caret 20 and bottom 1040 give a top of 880.
  return above ? input.Anchor.Y - input.CaretHeight - input.Height : input.Anchor.Y;
}

}  // namespace

TPopupPlacement PlaceCompletionList(const TPopupPlacementInput& input) {
  TPopupPlacement placement;
  placement.TopLeft.Y = PopupTop(input, placement.Above);
  const int32_t left = input.Anchor.X - input.PrefixWidth - 5;
  // A changed top counts as a move to another line and lets the left edge go right again; above
  // the caret a changed list height has the same effect.
  if (!input.Shown || placement.TopLeft.Y != input.Current.Y || left < input.Current.X)
    placement.TopLeft.X = std::min(left, input.WorkArea.Right - input.Width);
  else
    placement.TopLeft.X = input.Current.X;
  return placement;
}

TPopupPlacement PlaceClipChooser(const TPopupPlacementInput& input) {
  TPopupPlacement placement;
  placement.TopLeft.Y = PopupTop(input, placement.Above);
  placement.TopLeft.X = input.Shown ? input.Current.X : std::min(input.Anchor.X, input.WorkArea.Right - input.Width);
  return placement;
}

TClipKey ParseClipKey(const WideString& text) {
  TClipKey key;
  const size_t from = text.size() > static_cast<size_t>(kClipKeySpan) ? text.size() - kClipKeySpan : 0;
  const size_t star = text.rfind(u'*');
  if (star == WideString::npos || star < from) return key;
  size_t first = star;
  while (first > from && text[first - 1] == u'*') --first;
  // In "see **ab" the last asterisk is at 5 and the run starts at 4, giving kind 2, name "ab" and
  // start 4.
  const size_t run = star - first + 1;
  if (run > 3) return key;
  key.Kind = static_cast<int32_t>(run);
  key.Name = text.substr(star + 1);
  key.Start = static_cast<int32_t>(first);
  return key;
}

int32_t ArrangeCompletions(std::vector<WideString>& completions, bool above, const WideString& remembered) {
  if (completions.empty()) return -1;
  if (above && remembered.empty()) {
    std::reverse(completions.begin(), completions.end());
    return static_cast<int32_t>(completions.size()) - 1;
  }
  const auto found = std::find(completions.begin(), completions.end(), remembered);
  return found == completions.end() ? 0 : static_cast<int32_t>(found - completions.begin());
}

namespace {
constexpr uint8_t kPageUp = 33, kPageDown = 34, kEnd = 35, kHome = 36, kUp = 38, kDown = 40;
}  // namespace

bool IsPopupListKey(uint8_t key) {
  return key == kPageUp || key == kPageDown || key == kEnd || key == kHome || key == kUp || key == kDown;
}

int32_t MovedPopupHighlight(int32_t current, int32_t count, int32_t pageItems, uint8_t key) {
  if (count <= 0) return -1;
  const int32_t last = count - 1;
  // At least 1, so that a page key still moves in a list showing a single item.
  const int32_t page = std::max(1, pageItems - 1);
  switch (key) {
    case kPageUp: return std::clamp(current - page, 0, last);
    case kPageDown: return std::clamp(current < 0 ? page - 1 : current + page, 0, last);
    case kHome: return 0;
    case kEnd: return last;
    // The minimum brings an index left over from a longer list back to the last item.
    case kUp: return current <= 0 ? last : std::min(current - 1, last);
    case kDown: return current < 0 || current >= last ? 0 : current + 1;
    default: return std::clamp(current, -1, last);
  }
}
