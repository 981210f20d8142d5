#pragma once
// The choices of the "Insert Page Numbers" dialog: where automatic page numbers go (the top or
// the bottom of the page), how they are aligned, whether the first page shows one, and what the
// preview draws for them; and those of the "Page Numbering Format" dialog: a section's number
// style and where its numbers start.
#include <array>
#include <cstdint>
#include <string>

#include "editing/PageNumbering.h"

struct TPageNumOptions;

inline constexpr std::array<const char*, 2> kPageNumPositions = {"Top of page (Header)", "Bottom of page (Footer)"};
inline constexpr std::array<const char*, 5> kPageNumAlignments = {"Left", "Center", "Right", "Inside", "Outside"};

class TPageNumbersChoice {
public:
  // Values out of range are brought into it (position 0..1, alignment 0..4).
  explicit TPageNumbersChoice(const TPageNumOptions& options);

  int32_t Position = 1;   // 0 top (header), 1 bottom (footer)
  int32_t Alignment = 2;  // 0 left, 1 centre, 2 right, 3 inside, 4 outside
  bool FirstPage = true;

  // Inside and outside alternate with the page: the preview shows two facing pages.
  bool FacingPages() const { return Alignment >= 3; }
  // Where the number of a preview page stands (0 left, 1 centre, 2 right); of two facing pages
  // page 0 is the left (even) one and page 1 the right (odd) one.
  int32_t NumberSide(int32_t page) const;
  void Store(TPageNumOptions& options) const;
};

inline constexpr int32_t kPageNumberStyles = 5;
inline constexpr int32_t kMaxPageNumberStart = 32766;

class TPageNumberFormatChoice {
public:
  // Style out of range becomes arabic; the start edit first shows 1.
  explicit TPageNumberFormatChoice(const TPageNumbering& numbering);

  // The style list's item: the numbers 1 to 7 in the style, then "...".
  static std::string StyleSample(int32_t style);

  int32_t Style = 0;
  int32_t Start = -1;  // -1 continues from the previous section
  // What the start edit shows when "Start at:" is chosen.
  int32_t EditValue = 1;

  bool Continues() const { return Start < 0; }
  // "&Continue from previous section".
  void ContinueClicked() { Start = -1; }
  // "Start &at:": numbering starts at 1.
  void RestartClicked();
  // A value typed or spun into the start edit (0..32766).
  void StartEdited(int32_t value);
  // Writes style and start back when either differs from the input; true when it did.
  bool Store(TPageNumbering& numbering) const;
};
