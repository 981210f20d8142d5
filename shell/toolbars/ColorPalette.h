#pragma once
// The colour palette control's content and size.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

// The swatches a palette shows: the custom palette without its automatic first entry (at most
// maxColors of them when maxColors > 0), and a current colour found nowhere on the palette at
// the end (in place of the last swatch when maxColors are shown already).
std::vector<uint32_t> PaletteSwatchColors(const std::vector<uint32_t>& customPalette, int32_t maxColors,
                                          uint32_t currentColor, const std::array<uint32_t, 2>& topValues,
                                          int32_t extraTopButton);

struct TPaletteSize {
  int32_t Width;
  int32_t Height;
};
// Eight swatches of 20 pixels a row under one or two top buttons of 24, the two dialog buttons below.
TPaletteSize PaletteSize(int32_t colorCount, int32_t extraTopButton);

// Where the palette's buttons go: the wide top buttons, the swatches eight to a row, and
// "More Colors..." and "Customize..." side by side at the bottom.
struct TPaletteLayout {
  TPaletteSize Size;
  std::vector<TRect> TopButtons;
  std::vector<TRect> Swatches;
  TRect MoreColors;
  TRect Customize;
};
TPaletteLayout PaletteLayout(int32_t colorCount, int32_t extraTopButton);

// A drop-down window below its button (2 pixels further right without themes), moved left so that
// it ends inside the work area and above the button when it does not fit below; its left edge
// stays inside the work area too. Screen coordinates.
TPoint PlaceBelowButton(const TRect& button, TPaletteSize window, const TRect& workArea, bool themesOff);

// The palette editor's list of custom colours (the automatic first entry is not listed) and its
// selection, with what each button does and when it is enabled.
class TColorPaletteEdit {
public:
  explicit TColorPaletteEdit(const std::vector<uint32_t>& customPalette);

  // A colour already listed is selected, another appended and selected.
  void Add(uint32_t color);
  void ChangeSelected(uint32_t color);
  // Without asking; the selection stays at its index, or moves to the new last item, or to none.
  void DeleteSelected();
  void MoveSelected(int direction);  // -1 up, +1 down
  void RestoreDefaults(const std::vector<uint32_t>& defaults);
  // The palette on OK: the automatic entry, then the list.
  std::vector<uint32_t> Result() const;

  bool CanChange() const { return !Colors.empty() && Selected >= 0; }
  bool CanDelete() const { return CanChange(); }
  bool CanMoveUp() const { return CanChange() && Selected > 0; }
  bool CanMoveDown() const { return CanChange() && Selected + 1 < static_cast<int32_t>(Colors.size()); }

  std::vector<uint32_t> Colors;
  int32_t Selected = -1;
};
