#pragma once
// TLine: one formatted line of a paragraph, and the line formatter as paragraphs call it.
//
// The lines of a paragraph cover its stream without gaps: each starts where the previous one
// ended (stream offset StreamStart + StreamLength, character FirstChar + CharCount). Lengths
// are in layout units (eighths of an unzoomed device unit, core/LayoutUnits.h) while a line is
// measured; finished heights and the painting positions are device units. The measuring itself
// belongs to the line formatter (LineFormatter.h), which registers itself here.
#include <cstdint>
#include <vector>

class TPar;
class TBox;
class TField;
class TCompoundFragment;
struct TCharFormat;

class TLine {
public:
  // A line that continues the paragraph after its last line (or starts it). The formatter sets
  // StartFormat when it measures the line.
  explicit TLine(TPar* par);
  virtual ~TLine();
  TLine(const TLine&) = delete;
  TLine& operator=(const TLine&) = delete;

  int32_t Left = 0;          // x of the first character, unzoomed device units (with ScreenWidths)
  int32_t TextAscent = 0;    // greatest ascent of the text fonts (objects excluded)
  std::vector<int32_t> ScreenWidths;  // one zoomed device width per character
  int32_t ScreenKey = kNoScreenKey;   // (device scale << 16) | zoom of ScreenWidths
  TPar* Par;
  int32_t StartFormat = 0;   // index in the document's format table of the state at the start
  int32_t Width = 0;         // available width, layout units
  int32_t Ascent = 0;        // greatest ascent including objects and raised text
  int32_t Descent = 0;
  int32_t FineAscent = 0;    // Ascent in layout units before the line was finished
  int32_t StreamStart = 0;   // byte offset in the paragraph's stream
  int32_t StreamLength = 0;  // stream bytes the line covers, zero-width records included
  int32_t Height = 0;        // unzoomed device units: spacing, space before (and after)
  int32_t Top = 0;           // within the box, set by box layout
  int32_t FirstChar = 0;
  int32_t CharCount = 0;
  TBox* Box = nullptr;       // the layout box that holds the line, nullptr while unplaced
  int32_t Index = 0;         // in the paragraph's line list
  int32_t IndexInBox = 0;
  TField* LastFootnoteRef = nullptr;  // note references that end on the line
  TField* LastEndnoteRef = nullptr;
  bool Hyphenated = false;   // ends at an automatic hyphenation point (a hyphen is shown)
  bool Painting = false;
  bool HasFittedObject = false;  // holds a picture or object scaled to fit the page
  // CharCount + 1 positions, layout units: X[0] is the start, X[i] the position after the i-th
  // character.
  std::vector<int32_t> X;

  static constexpr int32_t kNoScreenKey = static_cast<int32_t>(0x80000000u);

  // Aligns the line and computes its final metrics and Height (the registered formatter).
  void Finish();
  // The unzoomed x of the boundary before character n of the line (ScreenWidths made current).
  int32_t CharX(int32_t n);
  // The character boundary nearest to an unzoomed x.
  int32_t CharIndexAtX(int32_t x);
  // The characters First .. Last - 1 covered by the window's column-block range (view x);
  // both 0 when the range is empty.
  void GetColumnBlockChars(int32_t& first, int32_t& last);
  // Makes ScreenWidths current for the document's zoom.
  void ComputeScreenWidths();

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
  bool IsLastLine() const;
};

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

// The part of a paragraph's stream still to be formatted.
struct TStreamInput {
  const uint8_t* Pos;
  int32_t Left;
};

// The line formatter: measures lines and finishes them.
class TLineFormatter {
public:
  virtual ~TLineFormatter();
  // Before the lines of a paragraph are built: builds the working tab table for the paragraph,
  // converts the state's size (and positive kerning) to layout units and selects its font.
  virtual void BeginParagraph(TPar& par, const TCharFormat& state) = 0;
  // Measures one line from input and advances input by the line's StreamLength; Left is 0
  // after the paragraph's last line. Must consume at least one byte while Left > 0.
  virtual void MeasureLine(TLine& line, TStreamInput& input) = 0;
  // Aligns the line and computes its final metrics.
  virtual void FinishLine(TLine& line) = 0;
  // Makes ScreenWidths of a line current for its document's zoom. Built-in: nothing.
  virtual void ComputeScreenWidths(TLine& line);
};

void RegisterLineFormatter(TLineFormatter* formatter);
// The registered formatter, or nullptr.
TLineFormatter* LineFormatter();
