#pragma once
// Building and measuring the lines of a paragraph with the registered line formatter.
//
// The paragraph keeps its lines (TPar::Lines); layout builds them: it breaks the stream into
// lines through the line formatter that the composition root registers, and measures a line's
// characters at the view's zoom when a caret or painting needs their places. A paragraph laid
// out without a registered formatter is an error that says so, never a paragraph without lines.
#include <cstdint>
#include <vector>

#include "document/Line.h"

class TPar;
struct TCharFormat;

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
  // Computes the line's final metrics.
  virtual void FinishLine(TLine& line) = 0;
  // The CharCount + 1 character positions of a finished line in layout units, aligned, as
  // measuring gave them: X[0] is the start, X[i] the position after the i-th character. The
  // line keeps none: they are measured again. Built-in: all 0.
  virtual void MeasurePositions(const TLine& line, std::vector<int32_t>& positions);
  // Measures the line's screen widths at a zoom and device scale (percent). Built-in: all 0.
  virtual void MeasureScreenWidths(TLine& line, int32_t zoom, int32_t scale, TLineScreenWidths& widths);
};

void RegisterLineFormatter(TLineFormatter* formatter);
// The registered formatter; throws std::logic_error naming it when none is registered.
TLineFormatter& LineFormatter();

// Empties the paragraph's line list, normalises the stream, builds the lines for the width
// (twips) less the right indent, and marks them valid. A list paragraph's label is laid out
// again first: on one line, a centred or right-aligned number moved left of its place.
void FormatLines(TPar& par, int32_t widthTwips);
// Rebuilds the lines from firstLine to the end for a width in layout units.
void BuildLines(TPar& par, int32_t firstLine, int32_t lineWidth);
// FormatLines for a paragraph whose lines were valid before its stream changed
// (TPar::ChangedSinceLines), giving the same lines: the lines are formed again from the last one
// the changes can reach (the line before the first change, further back while a line's first
// word runs into it) until a line formed again behind the changes starts where an old line
// started and measures the same; the old lines from there on are kept, moved by the change.
// Lines that are kept stay where they are placed. False, the lines left as they were, where
// that cannot be told: no lines, lines of another width, a change the record does not account
// for, breaks in the paragraph.
bool FormatChangedLines(TPar& par, int32_t widthTwips);

// The line's character positions (TLineFormatter::MeasurePositions, or those the line keeps):
// always CharCount + 1 of them.
std::vector<int32_t> LinePositions(const TLine& line);

// The line's screen widths at its document's zoom and device scale, measured when the line
// keeps none for them.
const TLineScreenWidths& ComputeScreenWidths(TLine& line);
// The unzoomed x of the boundary before character n of the line (ScreenWidths made current).
int32_t LineCharX(TLine& line, int32_t n);
// The character boundary nearest to an unzoomed x.
int32_t LineCharIndexAtX(TLine& line, int32_t x);
// The characters first .. last - 1 of the line between two view x values (relative to the box
// content, either order): from the character nearest the smaller to the one nearest the larger,
// never the paragraph mark; both 0 when they are equal.
void GetBlockCharRange(TLine& line, int32_t a, int32_t b, int32_t& first, int32_t& last);
// The characters first .. last - 1 covered by the window's column-block range (view x);
// both 0 when the range is empty.
void GetColumnBlockChars(TLine& line, int32_t& first, int32_t& last);
