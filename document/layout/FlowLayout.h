#pragma once
// Flow layout: places the formatted lines of a range of paragraphs into a box of a page's tree,
// opening flow boxes, table boxes and cell boxes, growing boxes as far as their ancestors allow,
// and honouring breaks, keep-with-next chains, keep-together, widow and orphan control, space
// before and after, and the footnotes a line refers to. What does not fit is rolled back to a
// saved page state and reported, so that pagination goes on in the next column or page.
#include <cstdint>
#include <vector>

#include "document/Positions.h"

class TBox;
class TPage;

// Result bits of LayoutBox and PlaceLines.
enum TLayoutResult : int32_t {
  lrFull = 0x01,          // not even one more line fits: the rest goes to the next box
  lrDone = 0x02,          // the whole range was placed
  lrInside = 0x04,        // placing stopped inside the range
  lrPageBreak = 0x08,
  lrColumnBreak = 0x10,
  lrSectionBreak = 0x20,
};
inline constexpr int32_t kBreakBits = lrPageBreak | lrColumnBreak | lrSectionBreak;

// How a layout pass places lines: given by its caller and handed down to every box the pass lays
// out, table cells and notes included.
struct TLayoutRun {
  // Boxes grow past their height limit (the filler and row-end cells of a table row).
  bool ForcedGrowth = false;
  // A trial height of column balancing: a line at a column top gets no room beyond the limit,
  // a lone break and a paragraph's space after take room like any line.
  bool BalancingColumns = false;
};

// Flows the paragraphs of the range into the box; the range start advances to where the flow
// stopped.
int32_t LayoutBox(TBox* box, TDocRange& range, const TLayoutRun& run = TLayoutRun{});
// Places the lines of the paragraph at the range start (up to the range end) into a flow box.
int32_t PlaceLines(TBox* flowBox, TDocRange& range, const TLayoutRun& run);
// Places the page's pending notes of a story (1 footnotes, 2 endnotes) into the column's region
// for it; false when the column is full (nothing was placed, the page state is as before).
bool PlaceNotes(TBox* column, uint8_t story, const TLayoutRun& run);

// Marks in the flow of one LayoutBox call: each pairs a saved page state with a tag and the
// result bits at that moment. Table layout shares them with the flow that called it.
enum TFlowTag : int32_t { ftFlowBox = 0, ftTableBlock = 1, ftTableRow = 2, ftKeepChain = 3 };

class TFlowMarks {
public:
  explicit TFlowMarks(TPage* page);
  ~TFlowMarks();
  void Mark(int32_t tag, int32_t result);
  bool Has(int32_t tag) const;
  // Restores the page down to and including the newest mark with the tag; answers the result
  // bits saved with it (current when there is no such mark).
  int32_t RollBack(int32_t tag, int32_t current);
  void Commit(int32_t tag);

private:
  struct TMark {
    int32_t Tag;
    int32_t Result;
  };
  TPage* FPage;
  int32_t FBase;
  std::vector<TMark> FMarks;
};

// The keep-with-next chain of a flow: the paragraphs from First up to Last move together.
struct TKeepChain {
  bool Active = false;
  bool AtTop = false;
  int32_t First = 0;
  int32_t Last = 0;
};

// The state of one LayoutBox call.
struct TFlowState {
  TFlowState(TBox* box, TDocRange& range, const TLayoutRun& run);
  TBox* Box;
  TDocRange& Range;
  const TLayoutRun& Run;
  TFlowMarks Marks;
  TKeepChain Chain;
  int32_t Result = 0;
  // The paragraphs of the damaged row met last: looking its row up again at each of them would
  // make a long damaged run cost the square of its length.
  struct {
    int32_t First = 0;
    int32_t Last = -1;
    bool KeepsWithNext = false;
  } Rowless;

  void NoteRowless(int32_t par);

  // The paragraph is a table paragraph whose row has its row end and record, and so opens a
  // table block; a damaged row flows as text.
  bool HasTableRow(int32_t par);
  // ParKeepsWithNext, answered once for all the paragraphs of a damaged row.
  bool KeepsWithNext(int32_t par);
  // Starts a chain at the paragraph when it keeps with next (see FlowLayout.cpp).
  void CheckKeepChain();
  // Commits the chain when the flow has passed its last paragraph.
  void CommitPassedChain();
  // The chain failed to fit: committed when it began at the top of the column (it never could),
  // else rolled back with the range moved back to its start.
  void ResolveFailedChain();
};

// Lays out a table block at the range start (TableLayout.cpp); answers false when the flow
// stops.
bool LayoutTableBlock(TFlowState& flow);
// The paragraph keeps with the next one, as keep-with-next chains see it.
bool ParKeepsWithNext(TBox* box, int32_t par);
