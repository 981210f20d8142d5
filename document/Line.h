#pragma once
// TLine: one formatted line of a paragraph, as a paragraph keeps it.
//
// The lines of a paragraph cover its stream without gaps: each starts where the previous one
// ended (stream offset StreamStart + StreamLength, character FirstChar + CharCount). Lengths
// are in layout units (eighths of an unzoomed device unit, core/LayoutUnits.h) while a line is
// measured; finished heights and the painting positions are device units. Building and
// measuring lines belongs to layout (document/layout/ParLines.h); the model only keeps them.
// The positions of the characters are measured again when painting or a caret needs them.
#include <cstdint>
#include <memory>
#include <vector>

class TPar;
class TBox;
class TField;
class TCompoundFragment;
struct TCharFormat;

// The widths of a line's characters at one zoom and device scale, as painting and the caret
// place them (made by layout, document/layout/ParLines.h). A line keeps those of the last few
// scales asked for, so that views at different zooms do not measure it over and over.
struct TLineScreenWidths {
  int32_t Key = 0;              // (device scale << 16) | zoom
  int32_t Left = 0;             // x of the first character, unzoomed device units
  std::vector<int32_t> Widths;  // one zoomed device width per character
  std::unique_ptr<TLineScreenWidths> Next;  // those of another scale
};

// The box that holds a line. The layout may set pages aside whole: an edit near the start of a
// long laid-out document drops thousands of pages, and visiting every line on them would make
// the keystroke wait. A line whose box lies on a page set aside reads as unplaced (nullptr),
// while the page keeps its slot of the line until it is freed (Raw names the box either way);
// the line lets go of that slot whenever it is placed again or freed, so the freed page finds
// only lines that still refer to it.
class TLineBox {
public:
  TLineBox() = default;
  TLineBox(TBox* box) : FBox(box) {}  // NOLINT(google-explicit-constructor): a line's Box reads and writes as a pointer
  TLineBox& operator=(TBox* box) {
    FBox = box;
    return *this;
  }
  operator TBox*() const { return FBox && SetAsidePages != 0 && IsSetAside(FBox) ? nullptr : FBox; }  // NOLINT
  TBox* operator->() const { return static_cast<TBox*>(*this); }
  TBox* Raw() const { return FBox; }

  // Kept by the layout (document/layout/Pagination.h) while pages of any document are set
  // aside: their number in the process, and the test of a box against them.
  static inline int64_t SetAsidePages = 0;
  static inline bool (*IsSetAside)(const TBox* box) = nullptr;

private:
  TBox* FBox = nullptr;
};

class TLine final {
public:
  // A line that continues the paragraph after its last line (or starts it). The formatter sets
  // StartFormat when it measures the line.
  explicit TLine(TPar* par);
  ~TLine();
  TLine(const TLine&) = delete;
  TLine& operator=(const TLine&) = delete;
  // Lines made with new come from the lines' pool (document/LinePool.h), whose slots are a
  // line's size (no class derives from TLine).
  static void* operator new(size_t size);
  static void operator delete(void* line) noexcept;

  // A long document holds tens of thousands of lines: the members are ordered to leave no
  // padding, and what only some lines need lives in one record behind a pointer.
  TPar* Par;
  TLineBox Box;              // the layout box that holds the line, nullptr while unplaced
  int32_t StartFormat = 0;   // index in the document's format table of the state at the start
  int32_t Width = 0;         // available width, layout units
  int32_t Ascent = 0;        // greatest ascent including objects and raised text
  int32_t Descent = 0;
  int32_t StreamStart = 0;   // byte offset in the paragraph's stream
  int32_t StreamLength = 0;  // stream bytes the line covers, zero-width records included
  int32_t Height = 0;        // unzoomed device units: spacing, space before (and after)
  int32_t Top = 0;           // within the box, set by box layout
  int32_t FirstChar = 0;
  int32_t CharCount = 0;
  // In the paragraph's line list. The rest of its word holds how far the ascent in layout units
  // was from Ascent x 8 when the line was finished (see FineAscent). A paragraph of 2^27 lines
  // would take gigabytes of lines, and SetIndex refuses an index beyond kMaxIndex.
  int32_t Index : 28 = 0;
private:
  int32_t FFineRest : 4 = 0;     // kFineRestKept: the rare record holds the fine ascent
public:
  // In the box's line list. Three flags share its word: a box holding 2^28 lines would take
  // tens of gigabytes of lines, and SetIndexInBox refuses an index beyond kMaxIndexInBox.
  int32_t IndexInBox : 29 = 0;
  bool Hyphenated : 1 = false;   // ends at an automatic hyphenation point (a hyphen is shown)
  bool HasFittedObject : 1 = false;  // holds a picture or object scaled to fit the page
private:
  bool FHasRare : 1 = false;     // the rare-record table (below) holds a record of the line
public:
  static constexpr int32_t kMaxIndexInBox = (1 << 28) - 1;
  static constexpr int32_t kMaxIndex = (1 << 27) - 1;

  // Ascent in layout units before the line was finished (as measured, at least the list
  // label's). SetFineAscent is called once Ascent holds the finished value.
  int32_t FineAscent() const;
  void SetFineAscent(int32_t fineAscent);
  // The greatest ascent of the text fonts (objects excluded), in Ascent's units (layout units
  // while the line is measured, device units once finished). Most lines hold no picture and no
  // raised text, and their text ascent is Ascent: only the others keep a value of their own, so
  // SetTextAscent is called once Ascent holds its value.
  int32_t TextAscent() const;
  void SetTextAscent(int32_t textAscent);

  // Note references that end on the line (the last footnote and endnote reference), nullptr
  // when none does.
  TField* LastFootnoteRef() const { return FHasRare ? RareRecord().LastFootnoteRef : nullptr; }
  TField* LastEndnoteRef() const { return FHasRare ? RareRecord().LastEndnoteRef : nullptr; }
  void SetLastNoteRefs(TField* footnote, TField* endnote);
  // The screen widths of the scale asked for last, then those of the others; none until painting
  // or a caret asks (document/layout/ParLines.h keeps them).
  TLineScreenWidths* ScreenWidths() const { return FHasRare ? RareRecord().ScreenWidths.get() : nullptr; }
  std::unique_ptr<TLineScreenWidths>& ScreenWidthsList();
  void DropScreenWidths();
  // The resolved kind and leader of each tab of the line in order ((kind & 15) | leader << 4),
  // nullptr for a line without tabs.
  const uint8_t* TabCodes() const { return FHasRare ? RareRecord().TabCodes.get() : nullptr; }
  // Takes count codes (none: the line holds no tab).
  void SetTabCodes(const uint8_t* codes, size_t count);
  // The character positions (see LinePositions in document/layout/ParLines.h) where measuring
  // the line again cannot give them: list labels, whose numbers move after measuring. nullptr
  // for every other line.
  std::vector<int32_t>* KeptPositions() const { return FHasRare ? RareRecord().KeptPositions.get() : nullptr; }
  std::vector<int32_t>& KeepPositions(std::vector<int32_t> positions);

  // Throws std::length_error for an index outside 0 .. kMaxIndexInBox.
  void SetIndexInBox(int32_t index);
  // Throws std::length_error for an index outside 0 .. kMaxIndex.
  void SetIndex(int32_t index);

  int32_t SpaceBefore() const;  // device units
  int32_t ViewHeight() const;   // Height at the zoom, reaching down to the next line's top
  bool HasListLabel() const;
  bool EndsWithBreak() const;   // the last character is a column, line or page break
  bool EndsPage() const;        // page or column break, or a section break that starts a page
  bool IsLoneBreak() const;     // one character, and it ends the page
  bool OnlyBreaksBefore() const;  // every character of the paragraph before is a page or column break
  bool HoldsSelectedObject() const;
  // The first and last index of the document's selection ranges that share characters with
  // the line; false when none does.
  bool GetSelectionRanges(int32_t& first, int32_t& last) const;
  bool FittedObjectOnPage(const TBox* box) const;
  // Adds the text ranges of the notes referenced on the line (footnotes, or endnotes) to the
  // fragment, joining a range that directly continues the last one.
  void CollectNoteRanges(bool endnotes, TCompoundFragment& fragment) const;

  // The character code of character i of the line (0 outside it).
  uint8_t CodeAt(int32_t i) const;
  // The resolved kind and leader of the tab that is character i of the line (0 when unknown).
  uint8_t TabCodeAt(int32_t i) const;
  bool IsLastLine() const;

private:
  static constexpr int32_t kSameAsAscent = INT32_MIN;
  static constexpr int32_t kFineRestKept = -8;

  // What only some lines hold, kept apart from the lines by their address (few lines have one,
  // and every line would otherwise carry a pointer to it).
  struct TRare {
    TField* LastFootnoteRef = nullptr;
    TField* LastEndnoteRef = nullptr;
    // The text ascent of a finished line whose text ascent is not Ascent (kSameAsAscent: none).
    int32_t TextAscent = kSameAsAscent;
    int32_t FineAscent = 0;  // while FFineRest is kFineRestKept
    std::unique_ptr<TLineScreenWidths> ScreenWidths;
    std::unique_ptr<uint8_t[]> TabCodes;
    std::unique_ptr<std::vector<int32_t>> KeptPositions;
  };
  struct TRareTable;
  static TRareTable& RareTable();

  // The line's record; only while FHasRare.
  TRare& RareRecord() const;
  // The line's record, made when it has none.
  TRare& Rare();
  // Frees the record when it holds nothing.
  void TrimRare();
};

// The top of the paragraph's next line when it lies in the same box as this one; false when there
// is none. What a layout that keeps no list of each box's lines knows of the line that follows.
bool NextParLineTopInBox(const TLine& line, int32_t& top);

// What pagination keeps of a line to tell whether a reformatted paragraph's lines moved.
struct TPaginatedLineInfo {
  explicit TPaginatedLineInfo(const TLine& line)
      : Box(line.Box), IndexInBox(line.IndexInBox), Top(line.Top),
        HasFittedObject(line.HasFittedObject), Height(line.Height), CharCount(line.CharCount) {}
  void RestoreTo(TLine& line) const {
    line.Box = Box;
    line.IndexInBox = IndexInBox;
    line.Top = Top;
  }
  TBox* Box;
  int32_t IndexInBox;
  int32_t Top;
  bool HasFittedObject;
  int32_t Height;
  int32_t CharCount;
};
