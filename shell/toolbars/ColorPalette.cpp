/*
 * Works out which colours a palette drop-down shows, how large it is and where it opens, and edits
 * the custom colour list behind it. The free functions depend on their arguments alone: the number
 * of swatches sets the size, and the layout is built on that size. TColorPaletteEdit holds the
 * list without the automatic entry, which its constructor drops and Result puts back.
 */
#include "shell/toolbars/ColorPalette.h"

#include <algorithm>

#include "core/Types.h"

std::vector<uint32_t> PaletteSwatchColors(const std::vector<uint32_t>& customPalette, int32_t maxColors,
                                          uint32_t currentColor, const std::array<uint32_t, 2>& topValues,
                                          int32_t extraTopButton) {
  std::vector<uint32_t> colors;
  if (customPalette.size() > 1) colors.assign(customPalette.begin() + 1, customPalette.end());
  if (maxColors > 0 && colors.size() > static_cast<size_t>(maxColors)) colors.resize(maxColors);
  const bool defined = currentColor != static_cast<uint32_t>(kUndefined);
  // The search runs on the trimmed list, so a colour cut off by the limit counts as missing: with
  // a limit of 3, listed colours A, B, C, D and current colour D give A, B, D.
  if (defined && std::find(colors.begin(), colors.end(), currentColor) == colors.end() &&
      currentColor != topValues[0] && !(extraTopButton == 1 && currentColor == topValues[1])) {
    if (maxColors > 0 && colors.size() == static_cast<size_t>(maxColors))
      colors.back() = currentColor;
    else
      colors.push_back(currentColor);
  }
  return colors;
}

TPaletteSize PaletteSize(int32_t colorCount, int32_t extraTopButton) {
  const int32_t rows = (colorCount + 7) / 8;
  // Ten colours with an extra button take 2 rows and 40 + 24 + 62 = 126 pixels; PaletteLayout then
  // puts the bottom buttons at 126 - 31 = 95, just where the swatches end.
  return {174, rows * 20 + extraTopButton * 24 + 62};
}

TPaletteLayout PaletteLayout(int32_t colorCount, int32_t extraTopButton) {
  TPaletteLayout layout;
  layout.Size = PaletteSize(colorCount, extraTopButton);
  for (int32_t i = 0; i <= extraTopButton; ++i) layout.TopButtons.push_back({7, 7 + 24 * i, 167, 31 + 24 * i});
  for (int32_t i = 0; i < colorCount; ++i) {
    const int32_t left = 7 + 20 * (i % 8), top = 31 + 24 * extraTopButton + 20 * (i / 8);
    layout.Swatches.push_back({left, top, left + 20, top + 20});
  }
  const int32_t half = (layout.Size.Width - 7) / 2, top = layout.Size.Height - 31;
  layout.MoreColors = {7, top, 7 + half, top + 24};
  layout.Customize = {half + 7, top, 2 * half + 7, top + 24};
  return layout;
}

TPoint PlaceBelowButton(const TRect& button, TPaletteSize window, const TRect& workArea, bool themesOff) {
  TPoint at{button.Left + (themesOff ? 2 : 0), button.Bottom};
  if (at.X + window.Width > workArea.Right) at.X = workArea.Right - window.Width;
  // Tested after the right edge, so the left edge wins when the window is wider than the work
  // area.
  if (at.X < workArea.Left) at.X = workArea.Left;
  if (at.Y + window.Height > workArea.Bottom) at.Y = button.Top - window.Height;
  return at;
}

TColorPaletteEdit::TColorPaletteEdit(const std::vector<uint32_t>& customPalette) {
  if (customPalette.size() > 1) Colors.assign(customPalette.begin() + 1, customPalette.end());
  Selected = Colors.empty() ? -1 : 0;
}

void TColorPaletteEdit::Add(uint32_t color) {
  const auto found = std::find(Colors.begin(), Colors.end(), color);
  if (found == Colors.end()) {
    Colors.push_back(color);
    Selected = static_cast<int32_t>(Colors.size()) - 1;
  } else {
    Selected = static_cast<int32_t>(found - Colors.begin());
  }
}

void TColorPaletteEdit::ChangeSelected(uint32_t color) {
  if (CanChange()) Colors[Selected] = color;
}

void TColorPaletteEdit::DeleteSelected() {
  if (!CanDelete()) return;
  Colors.erase(Colors.begin() + Selected);
  // Deleting the only colour gives 0 - 1 = -1, the value for no selection.
  if (Selected >= static_cast<int32_t>(Colors.size())) Selected = static_cast<int32_t>(Colors.size()) - 1;
}

void TColorPaletteEdit::MoveSelected(int direction) {
  // The guards look one place ahead, so direction must be -1 or +1.
  if (direction < 0 ? !CanMoveUp() : !CanMoveDown()) return;
  std::swap(Colors[Selected], Colors[Selected + direction]);
  Selected += direction;
}

void TColorPaletteEdit::RestoreDefaults(const std::vector<uint32_t>& defaults) {
  // Taken whole: unlike the constructor, this drops no first entry.
  Colors = defaults;
  Selected = Colors.empty() ? -1 : 0;
}

std::vector<uint32_t> TColorPaletteEdit::Result() const {
  std::vector<uint32_t> palette{0xFF000000u};
  palette.insert(palette.end(), Colors.begin(), Colors.end());
  return palette;
}
