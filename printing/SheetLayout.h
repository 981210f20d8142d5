#pragma once
// Placing pages on sheet sides: the layout of several pages per side, the paper chosen among the
// printer's, the scale a margin needs to stay inside the printable area, the order of booklet
// pages, the sides of the passes of manual two-sided printing and the cut lines of a side.
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/PrintDevice.h"

// A page's size as its section gives it (twips) and whether the section is landscape.
struct TPrintPageSize {
  int32_t Width = 0;
  int32_t Height = 0;
  bool Landscape = false;
  friend bool operator==(const TPrintPageSize&, const TPrintPageSize&) = default;
};

// Columns and rows of a side and the sheet they go on.
struct TSheetLayout {
  int32_t Columns = 1;
  int32_t Rows = 1;
  int32_t Width = 0;   // twips, in the sheet's orientation
  int32_t Height = 0;
  bool Landscape = false;
  bool AllLandscape = false;  // every page of the job is a landscape page (none is turned)
  double Scale = 0;           // the pages' scale in the winning layout
};

// The (columns, rows) tried for a count of pages per side, in order.
std::vector<std::pair<int32_t, int32_t>> SheetLayoutCandidates(int32_t pagesPerSide);

// The layout of pagesPerSide pages of the sizes given on a sheet of base size (either
// orientation): the portrait sheet's candidates, then the landscape sheet's, the first with the
// largest scale winning. A landscape page counts turned unless every page is landscape.
TSheetLayout ChooseSheetLayout(int32_t pagesPerSide, const std::vector<TPrintPageSize>& pages,
                               int32_t baseWidth, int32_t baseHeight);

// Lowers needed so that a margin a, shrunk about the middle of the extent c, reaches the minimum
// b (all in one unit).
void LimitScaleForMargin(int32_t a, int32_t b, int32_t c, double& needed);

// The printer's paper for a page of short side a and long side b (any one unit; the papers in
// the same unit, portrait): the first paper at least (a - 1, b - 1), replaced by any later one
// smaller by a unit or more both ways. None fits: (a, b) and noneFits.
struct TChosenPaper {
  int32_t Width = 0;
  int32_t Length = 0;
  bool NoneFits = false;
  friend bool operator==(const TChosenPaper&, const TChosenPaper&) = default;
};
TChosenPaper ChoosePrinterPaper(int32_t a, int32_t b, const std::vector<TPaperSize>& papers);

// Twips to tenths of a millimetre, as paper sizes are compared.
int32_t TwipsToTenthMm(int32_t twips);

// An empty cell in a sequence of entries.
inline constexpr int32_t kEmptyEntry = 2147483647;

// Pages in booklet b of n pages at bookletSize pages a booklet: the size itself but for the last,
// which takes what is left rounded up to a multiple of 4.
int32_t GetBookletPageCount(int32_t b, int32_t n, int32_t bookletSize);
// The entries of a booklet run, side by side (pagesPerSide entries each; columns of the layout):
// positions in the page list, kEmptyEntry or a position >= n for an empty cell.
std::vector<int32_t> BookletEntrySequence(int32_t n, int32_t pagesPerSide, int32_t columns, int32_t bookletSize);

// Manual two-sided printing. An item is an entry (pages per side 1) or a side number (several
// pages per side), or kEmptyEntry for an empty side. F: the profile's tray flags.
// With one page per side, one copy of pass 1 and of pass 2 over n entries.
std::vector<int32_t> ManualFirstPass(int32_t n, uint8_t trayFlags);
std::vector<int32_t> ManualSecondPass(int32_t n, uint8_t trayFlags);
// With sides: sideCount sides, oddLastSheet when the last sheet has its front only.
std::vector<int32_t> ManualFirstPassSides(int32_t sideCount, bool oddLastSheet, uint8_t trayFlags);
std::vector<int32_t> ManualSecondPassSides(int32_t sideCount, uint8_t trayFlags);

// A cut line from (X1, Y1) to (X2, Y2), device units, one of the axes constant.
struct TCutLine {
  int32_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  friend bool operator==(const TCutLine&, const TCutLine&) = default;
};
// The dotted lines of a side of columns x rows cells on the sheet rectangle: between booklet
// spreads (pairs of columns), between rows, and the sheet's edges when asked.
std::vector<TCutLine> CutLines(const TRect& sheet, int32_t columns, int32_t rows, bool edges);
