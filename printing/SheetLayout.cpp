/*
 * Calculates how pages are arranged on paper, from sizes and counts alone and with no state kept
 * between calls. One group fits pages to a sheet: it picks the grid and orientation, the printer's
 * paper and the scale that margins call for. The other group orders the output: booklet entries
 * side by side, and the two passes of manual two-sided printing. Sequences hold 0-based positions
 * or side numbers rather than page numbers, with kEmptyEntry marking a blank.
 */
#include "printing/SheetLayout.h"

#include <algorithm>
#include <cmath>

std::vector<std::pair<int32_t, int32_t>> SheetLayoutCandidates(int32_t pagesPerSide) {
  switch (pagesPerSide) {
    case 2: return {{1, 2}, {2, 1}};
    case 4: return {{2, 2}};
    case 6: return {{2, 3}, {3, 2}};
    case 8: return {{2, 4}, {4, 2}};
    case 16: return {{2, 8}, {4, 4}, {8, 2}};
    default: return {{1, 1}};
  }
}

TSheetLayout ChooseSheetLayout(int32_t pagesPerSide, const std::vector<TPrintPageSize>& pages, int32_t baseWidth,
                               int32_t baseHeight) {
  TSheetLayout layout;
  layout.AllLandscape = !pages.empty() && std::all_of(pages.begin(), pages.end(), [](const TPrintPageSize& p) {
    return p.Landscape;
  });
  // The grid is sized for the largest width and the largest height found, which may come from
  // different pages. Starting at 1 keeps the divisions below valid for an empty page list or zero
  // sizes.
  int32_t maxW = 1, maxH = 1;
  for (const TPrintPageSize& page : pages) {
    const bool turned = page.Landscape && !layout.AllLandscape;
    maxW = std::max(maxW, turned ? page.Height : page.Width);
    maxH = std::max(maxH, turned ? page.Width : page.Height);
  }
  const int32_t shortSide = std::max(1, std::min(baseWidth, baseHeight));
  const int32_t longSide = std::max(1, std::max(baseWidth, baseHeight));
  for (const bool landscape : {false, true}) {
    const double w = landscape ? longSide : shortSide;
    const double h = landscape ? shortSide : longSide;
    for (const auto& [c, r] : SheetLayoutCandidates(pagesPerSide)) {
      // The tighter direction decides the scale. For two 12240 x 15840 pages on the same size of
      // sheet, portrait reaches 0.5, but landscape with 2 columns and 1 row gives min(0.647,
      // 0.773) = 0.647 and wins.
      const double scale = std::min(w / maxW / c, h / maxH / r);
      // The strict comparison lets the earlier candidate keep a tie, so the order of
      // SheetLayoutCandidates matters.
      if (scale > layout.Scale) {
        layout.Scale = scale;
        layout.Columns = c;
        layout.Rows = r;
        layout.Landscape = landscape;
        layout.Width = static_cast<int32_t>(w);
        layout.Height = static_cast<int32_t>(h);
      }
    }
  }
  return layout;
}

// A margin already at the minimum, or an extent that is not positive, leaves needed alone. Since
// needed only goes down, repeated calls with the same variable collect the strictest scale.
void LimitScaleForMargin(int32_t a, int32_t b, int32_t c, double& needed) {
  if (a >= b || c <= 0) return;
  const double x = (static_cast<double>(c) + 2.0 * a - 2.0 * b) / c;
  needed = std::min(needed, x);
}

TChosenPaper ChoosePrinterPaper(int32_t a, int32_t b, const std::vector<TPaperSize>& papers) {
  const TPaperSize* chosen = nullptr;
  for (const TPaperSize& paper : papers) {
    if (paper.Width < a - 1 || paper.Height < b - 1) continue;
    // A later paper must be smaller in both directions to replace the choice; one that is narrower
    // but equally long does not, so the order of the list can decide the result.
    if (!chosen || (paper.Width <= chosen->Width - 1 && paper.Height <= chosen->Height - 1)) chosen = &paper;
  }
  if (!chosen) return {a, b, true};
  return {chosen->Width, chosen->Height, false};
}

// An inch is 1440 twips or 254 tenths of a millimetre, so 12240 twips give 2159.
int32_t TwipsToTenthMm(int32_t twips) {
  return static_cast<int32_t>(std::lround(static_cast<double>(twips) * 25400.0 / 144000.0));
}

// With n = 10 and a size of 8, booklet 0 has 8 pages and booklet 1 has its 2 remaining pages
// rounded up to 4. The sums are 64-bit because adding n to kWholeBooklet would overflow 32 bits.
int32_t GetBookletPageCount(int32_t b, int32_t n, int32_t bookletSize) {
  const int64_t size = std::max(4, bookletSize);
  const int64_t booklets = (static_cast<int64_t>(n) + size - 1) / size;
  if (b < booklets - 1) return static_cast<int32_t>(size);
  const int64_t left = n - b * size;
  return static_cast<int32_t>((left + 3) / 4 * 4);
}

std::vector<int32_t> BookletEntrySequence(int32_t n, int32_t pagesPerSide, int32_t columns, int32_t bookletSize) {
  std::vector<int32_t> sequence;
  if (n <= 0 || pagesPerSide < 2 || columns < 2) return sequence;
  const int64_t size = std::max(4, bookletSize);
  const int32_t booklets = static_cast<int32_t>((static_cast<int64_t>(n) + size - 1) / size);
  const int32_t rounded = (n + 3) / 4 * 4;
  // The stride is the distance in the imposed order between neighbouring spreads of one side. As a
  // multiple of 4 it keeps front spreads on even sides and back spreads on odd ones.
  const int32_t stride = (std::max(4, rounded / (pagesPerSide / 2)) + 3) / 4 * 4;
  std::vector<int32_t> imposed;
  for (int32_t b = 0; b < booklets; ++b) {
    const int32_t pages = GetBookletPageCount(b, n, bookletSize);
    const int32_t base = static_cast<int32_t>(b * size);
    // Each step adds one spread, taking a page from either end of the booklet. Alternating the
    // order puts the low page on the right of a front and on the left of its back: 8 pages give
    // 7,0 then 1,6 then 5,2 then 3,4.
    for (int32_t i = 0; i < pages / 2; ++i) {
      if (i % 2 == 0) {
        imposed.push_back(base + pages - 1 - i);
        imposed.push_back(base + i);
      } else {
        imposed.push_back(base + i);
        imposed.push_back(base + pages - 1 - i);
      }
    }
  }
  // Rounding the last booklet up can produce positions past the list; they become blanks. The
  // padding that follows fills the last sheet, front and back.
  for (int32_t& position : imposed)
    if (position >= n) position = kEmptyEntry;
  while (imposed.size() % (2 * static_cast<size_t>(pagesPerSide)) != 0) imposed.push_back(kEmptyEntry);
  const int32_t sides = static_cast<int32_t>(imposed.size()) / pagesPerSide;
  const int32_t half = columns / 2;
  const auto at = [&](int64_t position) {
    return position < static_cast<int64_t>(imposed.size()) ? imposed[static_cast<size_t>(position)] : kEmptyEntry;
  };
  for (int32_t s = 0; s < sides; ++s) {
    for (int32_t j0 = 0; j0 < pagesPerSide / 2; ++j0) {
      // On back sides the spreads of each row run in reverse, so that each lies behind its own
      // front once the sheet is turned. With 4 columns, j0 = 0, 1, 2, 3 becomes j = 1, 0, 3, 2.
      const int32_t j = s % 2 == 0 ? j0 : j0 - j0 % half + (half - 1 - j0 % half);
      const int64_t position = 2 * static_cast<int64_t>(s) + static_cast<int64_t>(j) * stride;
      sequence.push_back(at(position));
      sequence.push_back(at(position + 1));
    }
  }
  return sequence;
}

namespace {

// The items 0 .. count - 1 of the parity asked (odd: item numbers 1, 3, ...), downwards or up.
void AppendParity(std::vector<int32_t>& out, int32_t count, bool odd, bool downwards) {
  if (downwards) {
    for (int32_t i = count - 1; i >= 0; --i)
      if ((i % 2 == 1) == odd) out.push_back(i);
  } else {
    for (int32_t i = 0; i < count; ++i)
      if ((i % 2 == 1) == odd) out.push_back(i);
  }
}

// The first pass: trays 0 and 3 stack the sheets so that the pass runs backwards behind an
// empty side; 1 and 2 run forwards and end with it.
std::vector<int32_t> FirstPass(int32_t count, bool emptySide, uint8_t trayFlags) {
  std::vector<int32_t> out;
  if (trayFlags == 0 || trayFlags == 3) {
    if (emptySide) out.push_back(kEmptyEntry);
    AppendParity(out, count, trayFlags == 3, true);
  } else {
    AppendParity(out, count, trayFlags == 2, false);
    if (emptySide) out.push_back(kEmptyEntry);
  }
  return out;
}

// Takes the parity that FirstPass left out, running downwards for every tray setting. For 4 items,
// flags 0 give 2,0 then 3,1; flags 1 give 0,2 then 3,1; flags 2 give 1,3 then 2,0; flags 3 give
// 3,1 then 2,0.
std::vector<int32_t> SecondPass(int32_t count, uint8_t trayFlags) {
  std::vector<int32_t> out;
  AppendParity(out, count, trayFlags <= 1, true);
  return out;
}

}  // namespace

// The mask drops higher bits, because the passes compare the whole flag value with 0 to 3.
std::vector<int32_t> ManualFirstPass(int32_t n, uint8_t trayFlags) { return FirstPass(n, n % 2 == 1, trayFlags & 3); }
std::vector<int32_t> ManualSecondPass(int32_t n, uint8_t trayFlags) { return SecondPass(n, trayFlags & 3); }
std::vector<int32_t> ManualFirstPassSides(int32_t sideCount, bool oddLastSheet, uint8_t trayFlags) {
  return FirstPass(sideCount, oddLastSheet, trayFlags & 3);
}
std::vector<int32_t> ManualSecondPassSides(int32_t sideCount, uint8_t trayFlags) {
  return SecondPass(sideCount, trayFlags & 3);
}

std::vector<TCutLine> CutLines(const TRect& sheet, int32_t columns, int32_t rows, bool edges) {
  std::vector<TCutLine> lines;
  // Two or three columns hold a single spread and need no vertical cut. Four columns on a width of
  // 8000 give one line at 4000, never one through a fold.
  if (columns > 3) {
    const int32_t step = static_cast<int32_t>(std::lround(static_cast<double>(sheet.Width()) / columns));
    for (int32_t b = 1; b <= columns / 2 - 1; ++b) {
      const int32_t x = sheet.Left + 2 * b * step;
      lines.push_back({x, sheet.Top, x, sheet.Bottom});
    }
  }
  if (rows > 0) {
    const int32_t step = static_cast<int32_t>(std::lround(static_cast<double>(sheet.Height()) / rows));
    for (int32_t b = 1; b <= rows - 1; ++b) {
      const int32_t y = sheet.Top + b * step;
      lines.push_back({sheet.Left, y, sheet.Right, y});
    }
  }
  // The far edges are drawn one unit inside Right and Bottom so that they fall within the sheet.
  if (edges) {
    lines.push_back({sheet.Left, sheet.Top, sheet.Right - 1, sheet.Top});
    lines.push_back({sheet.Left, sheet.Bottom - 1, sheet.Right - 1, sheet.Bottom - 1});
    lines.push_back({sheet.Left, sheet.Top, sheet.Left, sheet.Bottom - 1});
    lines.push_back({sheet.Right - 1, sheet.Top, sheet.Right - 1, sheet.Bottom - 1});
  }
  return lines;
}
