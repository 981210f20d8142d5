#pragma once
// The choices of the "Insert Page Numbers" dialog: where automatic page numbers go (the top or
// the bottom of the page), how they are aligned, whether the first page shows one, and what the
// preview draws for them.
#include <array>
#include <cstdint>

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
