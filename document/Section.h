#pragma once
// Sections: the main text is cut into sections by section-break characters (record code 25),
// and each section carries its page parameters, its columns, six header/footer containers, its
// page numbering and its note options.
//
// Values here come from files and dialogs as well as from the program itself, so the geometry
// routines accept any column count and index and never index outside the 64 column records.
#include <cstdint>

#include "document/Positions.h"

class TDoc;
class TField;

inline constexpr int kMaxColumns = 64;

// One column, in twips relative to the left margin. The zone is the stretch that belongs to the
// column for hit testing: it reaches half the gap into the neighbouring gaps.
struct TColumnRecord {
  int32_t Left = 0;
  int32_t Width = 0;
  int32_t SpaceAfter = 0;
  int32_t ZoneLeft = 0;
  int32_t ZoneRight = 0;
};

// Kinds of section break: how the section after the break starts.
enum TSectionBreakKind : int32_t {
  sbContinuous = 0,
  sbNewPage = 1,
  sbEvenPage = 2,
  sbOddPage = 3,
};

struct TSectFormat {
  int32_t BreakKind = sbNewPage;  // 8-bit in files; the break that ends this section
  int32_t ColumnCount = 1;        // 1 to 64
  int32_t EqualWidths = 1;
  int32_t Spacing = 720;          // between equal-width columns
  TColumnRecord Columns[kMaxColumns]{};  // used when widths are not equal
  int32_t LineBetween = 0;
};

// The page parameters: set by the user or a reader, except the text width derived from them.
struct TPageParams {
  int32_t Width = 12240;
  int32_t Height = 15840;
  int32_t Landscape = 0;
  int32_t Left = 1800;
  int32_t Right = 1800;
  int32_t Top = 1440;
  int32_t Bottom = 1440;
  int32_t HeaderDistance = 720;  // from the top edge
  int32_t FooterDistance = 720;  // from the bottom edge
  // Mirror margins and different odd and even pages are document-wide: the first section's count.
  uint8_t MirrorMargins = 0;
  uint8_t DiffOddEven = 0;
  uint8_t DiffFirstPage = 0;
  uint8_t SuppressEndnotes = 0;
  // The section's setup is complete and its own. A section of a fragment (rich text of part of
  // a section, as a copy to the clipboard gives it) lacks it, and an empty document that such a
  // fragment is inserted into keeps its own page setup.
  uint8_t FullSetup = 1;
  int32_t TextWidth = 8640;  // twips: width - left - right
};

// Note numbering of one section, for footnotes or for endnotes.
struct TNoteOptions {
  int32_t Position = 1;      // footnotes: 1 bottom of page, 2 beneath the text; endnotes 3 at the end
  int32_t NumberFormat = 0;  // 0 arabic, 1 ROMAN, 2 roman, 3 LETTERS, 4 letters, 9 symbols
  int32_t FirstNumber = 1;
  uint8_t Restart = 0;       // 0 continuous, 1 each section, 2 each page
  bool operator==(const TNoteOptions&) const = default;
};
inline constexpr TNoteOptions kDefaultFootnoteOptions{1, 0, 1, 0};
inline constexpr TNoteOptions kDefaultEndnoteOptions{3, 2, 1, 0};

// The six header/footer slots, in their stored order.
enum THeaderFooterSlot : int {
  hfEvenHeader = 0,
  hfOddHeader = 1,  // the default header
  hfEvenFooter = 2,
  hfOddFooter = 3,  // the default footer
  hfFirstHeader = 4,
  hfFirstFooter = 5,
};
inline constexpr int kHeaderFooterSlots = 6;
inline bool IsHeaderSlot(int slot) { return slot == hfEvenHeader || slot == hfOddHeader || slot == hfFirstHeader; }

// Page number formats of a section. The codes are the ones every file format maps to and from
// (RTF's \pgndec ... \pgnucrm in that order, Word's number-format codes in pairs).
enum TPageNumberFormat : uint8_t {
  pnDecimal = 0,
  pnLowerLetters = 1,
  pnUpperLetters = 2,
  pnLowerRoman = 3,
  pnUpperRoman = 4,
};

class TSection {
public:
  // An empty section; the creator calls InitDefaults or Assign.
  explicit TSection(TDoc* owner);
  TSection(const TSection&) = delete;
  TSection& operator=(const TSection&) = delete;

  TDoc* Owner;
  int32_t Number = 0;     // 0-based place in the main text
  int32_t FirstPar = 0;   // main-text paragraphs of the section
  int32_t LastPar = 0;
  TSectFormat Format;
  TPageParams Page;
  TField* HeaderFooter[kHeaderFooterSlots] = {};  // range objects of type 5, nullptr when absent
  uint8_t PageNumberFormat = pnDecimal;
  int32_t PageNumberRestart = -1;  // -1 continues from the previous section
  TNoteOptions Footnotes = kDefaultFootnoteOptions;
  TNoteOptions Endnotes = kDefaultEndnoteOptions;
  uint32_t Handle = 0;  // what section-break records carry
  // Layout state, not a property: set when the section's continuous columns shared a page with
  // its own footnotes at the page bottom, which keeps the next layout from balancing them.
  bool NoBalancing = false;

  // Default section format and page parameters, decimal continuous page numbers, note defaults.
  void InitDefaults();
  // Copies section format, page parameters, page numbering and both note options; not the
  // containers and not the bounds.
  void Assign(const TSection& other);
  // The geometry of a column with the page parameters of the section's page section.
  void GetColumn(int32_t column, TColumnRecord& out) const;
  // True when the range's end lies after the section's last paragraph or at its very end.
  bool EndInRange(const TDocRange& range) const;
  // The number of pages on which the section has text.
  int32_t CountPages() const;
};

void InitPageParams(TPageParams& page);
// Clamps sizes to 1440..31680 and the margins so that 180 twips of text remain both ways; the
// header and footer distances to 0..40% of the height.
void ValidatePageParams(TPageParams& page);
// The geometry of column index (clamped to the columns there are) for a section format on a
// page. A single equal-width column takes the whole text width.
void GetColumnGeometry(const TSectFormat& format, const TPageParams& page, int32_t column,
                       TColumnRecord& out);
// With two or more custom-width columns, scales the widths so that widths and gaps fill the
// text width.
void FitColumnWidths(TSectFormat& format, const TPageParams& page);
// The column count a format really has: 1 to 64.
int32_t ColumnCountOf(const TSectFormat& format);
// True when both have the same column count, equal-widths flag and spacing and, with unequal
// widths, the same width and spacing after in every column.
bool SameColumnSettings(const TSectFormat& a, const TSectFormat& b);
