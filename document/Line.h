#pragma once
// TLine: one formatted line of a paragraph, and the line formatter as paragraphs call it.
//
// The lines of a paragraph cover its stream without gaps: each starts where the previous one
// ended (stream offset StreamStart + StreamLength, character FirstChar + CharCount). The
// measuring itself belongs to the line formatter, which registers itself here.
#include <cstdint>

class TPar;
class TBox;
struct TCharFormat;

class TLine {
public:
  // A line that continues the paragraph after its last line (or starts it).
  explicit TLine(TPar* par);
  virtual ~TLine();
  TLine(const TLine&) = delete;
  TLine& operator=(const TLine&) = delete;

  TPar* Par;
  int32_t Width = 0;         // available width, layout units
  int32_t StreamStart = 0;   // byte offset in the paragraph's stream
  int32_t StreamLength = 0;  // stream bytes the line covers, zero-width records included
  int32_t FirstChar = 0;
  int32_t CharCount = 0;
  int32_t Index = 0;         // in the paragraph's line list
  TBox* Box = nullptr;       // the layout box that holds the line, nullptr while unplaced

  // The last character is a column, line or page break.
  bool EndsWithBreak() const;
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
};

void RegisterLineFormatter(TLineFormatter* formatter);
// The registered formatter, or nullptr.
TLineFormatter* LineFormatter();
