/*
 * Keeps the settings of a section and turns page parameters and column formats into column
 * positions in twips. GetColumn chooses the page parameters and leaves the arithmetic to
 * GetColumnGeometry. The routines that walk or index the column records take their count from
 * ColumnCountOf, which keeps them inside the array. CountPages asks the owner to update the
 * section bounds first, while GetColumn and EndInRange use FirstPar and LastPar as they stand.
 */
#include "document/Section.h"

#include <algorithm>
#include <cstdint>

#include "document/DeviceUnits.h"
#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Par.h"

TSection::TSection(TDoc* owner) : Owner(owner) {}

// The owner, number, bounds, header and footer containers, handle and NoBalancing keep their
// values.
void TSection::InitDefaults() {
  Format = TSectFormat{};
  InitPageParams(Page);
  PageNumberFormat = pnDecimal;
  PageNumberRestart = -1;
  Footnotes = kDefaultFootnoteOptions;
  Endnotes = kDefaultEndnoteOptions;
}

void TSection::Assign(const TSection& other) {
  Format = other.Format;
  Page = other.Page;
  PageNumberFormat = other.PageNumberFormat;
  PageNumberRestart = other.PageNumberRestart;
  Footnotes = other.Footnotes;
  Endnotes = other.Endnotes;
}

void TSection::GetColumn(int32_t column, TColumnRecord& out) const {
  // The page parameters may belong to another section, the one the owner reports for this
  // section's first paragraph. Without an owner or such a section, the section's own are used.
  const TSection* pageSection = Owner ? Owner->PageSectionOfPar(FirstPar) : nullptr;
  GetColumnGeometry(Format, pageSection ? pageSection->Page : Page, column, out);
}

bool TSection::EndInRange(const TDocRange& range) const {
  // Only a range that ends in the last paragraph itself needs the character count below.
  if (range.End.Par != LastPar) return range.End.Par > LastPar;
  const TPar* par = Owner ? Owner->ParAt(LastPar) : nullptr;
  return par && range.End.Char >= par->CharCount();
}

int32_t TSection::CountPages() const {
  if (!Owner) return 0;
  Owner->UpdateSectionBounds();
  const TDocLayout& layout = Owner->Layout();
  int32_t count = 0;
  for (int32_t page = 0, n = layout.PageCount(); page < n; ++page)
    if (layout.PageHasTextIn(page, FirstPar, LastPar)) ++count;
  return count;
}

void InitPageParams(TPageParams& page) { page = TPageParams{}; }

void ValidatePageParams(TPageParams& page) {
  // The order matters: the margin limits are computed from the clamped sizes, and the right and
  // bottom limits from the clamped left and top. This also keeps each upper limit at or above 0,
  // as std::clamp requires. With a width of 12240 and a left margin of 12000, the right margin may
  // be at most 60.
  page.Width = std::clamp(page.Width, 1440, 31680);
  page.Height = std::clamp(page.Height, 1440, 31680);
  page.Left = std::clamp(page.Left, 0, page.Width - 180);
  page.Right = std::clamp(page.Right, 0, page.Width - page.Left - 180);
  page.Top = std::clamp(page.Top, 0, page.Height - 180);
  page.Bottom = std::clamp(page.Bottom, 0, page.Height - page.Top - 180);
  // A height of 15840 allows distances up to 6336.
  const int32_t maxDistance = MulDiv(page.Height, 40, 100);
  page.HeaderDistance = std::clamp(page.HeaderDistance, 0, maxDistance);
  page.FooterDistance = std::clamp(page.FooterDistance, 0, maxDistance);
}

int32_t ColumnCountOf(const TSectFormat& format) { return std::clamp(format.ColumnCount, 1, kMaxColumns); }

namespace {

// Column values come from files unchecked: sums are formed in 64 bits and held at 32.
int32_t Fit32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

void GetColumnGeometry(const TSectFormat& format, const TPageParams& page, int32_t column,
                       TColumnRecord& out) {
  const int32_t n = ColumnCountOf(format);
  const int32_t i = std::clamp(column, 0, n - 1);
  // This can be negative if the margins exceed the page width, since the page need not have been
  // validated; hence the widths below are held at 0 or more.
  const int64_t textWidth = int64_t{page.Width} - page.Left - page.Right;
  out = TColumnRecord{};
  if (format.EqualWidths) {
    if (n == 1) {
      // One column has no gap: it takes the whole width (the gap formula would divide by 0).
      out.Width = Fit32(std::max<int64_t>(0, textWidth));
      out.ZoneRight = out.Width;
      return;
    }
    // All gaps together may take at most 70% of the text width: at 8640 with three columns, each
    // gap is capped at 3024.
    const int64_t spacing = std::min<int64_t>(format.Spacing, textWidth * 7 / 10 / (n - 1));
    const int64_t width = std::max<int64_t>(0, (textWidth - spacing * (n - 1)) / n);
    // For 8640 twips, two columns and a spacing of 720, each width is 3960 and the second column
    // starts at 4680. The first zone ends and the second begins at 4320, so the zones meet in
    // mid-gap.
    const int64_t left = i * (width + spacing);
    out.Left = Fit32(left);
    out.Width = Fit32(width);
    out.SpaceAfter = i < n - 1 ? Fit32(spacing) : 0;
    out.ZoneLeft = Fit32(i > 0 ? left - spacing / 2 : left);
    out.ZoneRight = Fit32(left + width + (i < n - 1 ? spacing / 2 : 0));
    return;
  }
  int64_t left = 0;
  // The position is summed from the widths and gaps of the columns before; the stored Left is not
  // read. A first column of 3000 with a gap of 500 puts the second at 3500, its zone starting at
  // 3250.
  for (int32_t k = 0; k < i; ++k) left += int64_t{format.Columns[k].Width} + format.Columns[k].SpaceAfter;
  // The copy supplies Width and SpaceAfter; Left and both zone edges are then overwritten. The
  // last column keeps its stored SpaceAfter, though its zone leaves it out.
  out = format.Columns[i];
  out.Left = Fit32(left);
  const int64_t zoneLeft = i > 0 ? left - format.Columns[i - 1].SpaceAfter / 2 : left;
  const int64_t zoneRight = left + out.Width + (i < n - 1 ? out.SpaceAfter / 2 : 0);
  out.ZoneLeft = Fit32(zoneLeft);
  out.ZoneRight = Fit32(zoneRight);
}

void FitColumnWidths(TSectFormat& format, const TPageParams& page) {
  const int32_t n = ColumnCountOf(format);
  if (n < 2 || format.EqualWidths) return;
  const int64_t textWidth = int64_t{page.Width} - page.Left - page.Right;
  int64_t widths = 0;
  int64_t spacings = 0;
  for (int32_t k = 0; k < n; ++k) {
    widths += format.Columns[k].Width;
    if (k < n - 1) spacings += format.Columns[k].SpaceAfter;
  }
  if (widths + spacings == textWidth) return;
  // The gaps keep their size and only the widths are scaled. Widths of 2000 and 3000 with a gap of
  // 640 in 8640 twips leave 8000, so they become 3200 and 4800.
  const int32_t available = Fit32(textWidth - spacings);
  if (widths <= 0 || widths > INT32_MAX) {
    // Nothing to scale from: share the width out evenly instead of dividing by zero.
    for (int32_t k = 0; k < n; ++k) format.Columns[k].Width = available / n;
    return;
  }
  for (int32_t k = 0; k < n; ++k)
    format.Columns[k].Width = MulDiv(format.Columns[k].Width, available, static_cast<int32_t>(widths));
}

bool SameColumnSettings(const TSectFormat& a, const TSectFormat& b) {
  // The counts are compared as stored, not clamped, so 0 and 1 differ although both give one
  // column.
  if (a.ColumnCount != b.ColumnCount || a.EqualWidths != b.EqualWidths || a.Spacing != b.Spacing)
    return false;
  // GetColumnGeometry does not read the column records when widths are equal, so differences there
  // do not count.
  if (a.EqualWidths) return true;
  for (int32_t k = 0, n = ColumnCountOf(a); k < n; ++k)
    if (a.Columns[k].Width != b.Columns[k].Width || a.Columns[k].SpaceAfter != b.Columns[k].SpaceAfter)
      return false;
  return true;
}
