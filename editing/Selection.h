#pragma once
// The selection of a document: how it is set and tidied, how table cells widen it, the
// questions commands ask of it, and its repainting.
//
// The selection is a fragment of the edit state beside the caret and the anchor (where the
// selection began). A selection that is only a caret is one all-zero range: no selection means
// an empty fragment, and the caret then carries the position.
#include <cstdint>
#include <vector>

#include "document/CompoundFragment.h"
#include "document/Positions.h"

class TDoc;
class TDocObject;

// Flags of SetSelection.
enum TSetSelectionFlags : uint32_t {
  ssNoMainWindowUpdate = 1,
  ssNoOldRepaint = 2,      // the old selection is not remembered for repainting
  ssAddToBase = 4,         // the range joins the kept base of a multi-range selection
  ssNoFormatRefresh = 8,   // also: the old selection is not remembered
};

bool IsInSelection(const TDoc& doc, const TDocPos& pos);
bool HasSelection(const TDoc& doc);
// Exactly one range and it is not empty.
bool HasSingleSelection(const TDoc& doc);
// One range per listed paragraph, each the whole paragraph with its mark.
void WholeParagraphRanges(const TDoc& doc, const std::vector<int32_t>& pars, TCompoundFragment& fragment);

// Clamps both ends to their paragraphs, orders them and tidies them: outside tables a start at
// a paragraph's end moves to the next paragraph's start and an end at a paragraph's start moves
// back to the previous paragraph's end.
void OrderRange(const TDoc& doc, int32_t& startPar, int32_t& startChar, int32_t& endChar, int32_t& endPar);
void SetSelection(TDoc& doc, int32_t startPar, int32_t startChar, uint32_t flags, int32_t endChar, int32_t endPar);
void Deselect(TDoc& doc, uint32_t flags);
void SelectAll(TDoc& doc);
// The selection becomes its complement within the caret's story (or the header or footer being
// edited).
void SelectStory(TDoc& doc);
// Brings the selected ranges that lie out of view into view one after the other: the caret goes
// to the end of the first range that reaches below the window, or else to the first hidden
// range's start.
void ScrollSelectionIntoView(TDoc& doc);
// The current selection, split at table cells, becomes the kept base.
void KeepSelectionBase(TDoc& doc);
// Anchor and caret go to the start of the first range.
void CollapseToSelectionStart(TDoc& doc);
// The anchor moves to the nearer end of the range it lies in, or to the first range's start.
void SnapAnchorToSelection(TDoc& doc);

// A range that runs from one cell into another of the same table becomes one range per cell of
// the rectangular block between them; a range that ends inside a table otherwise takes whole
// rows.
void ExtendSelectionToCells(TDoc& doc);
void NormalizeFragment(TDoc& doc, TCompoundFragment& fragment);
void SplitAtCells(TDoc& doc, TCompoundFragment& fragment);
// The gaps of the fragment within the bound, tidied like OrderRange.
void InvertFragment(const TDoc& doc, const TCompoundFragment& fragment, const TDocRange& bound,
                    TCompoundFragment& gaps);

// Every range covers whole cells of one table.
bool IsCellSelection(TDoc& doc, const TCompoundFragment& fragment);
bool SelectionWithinOneTable(TDoc& doc);
// The document has tables and a selection that holds nothing but table row-end marks.
bool SelectionOnRowEndsOnly(TDoc& doc);
// With tables: the selection holds only row-end marks, or without a selection the caret
// paragraph is a row-end mark.
bool AtRowEndMark(TDoc& doc);
// The number of ranges of the selection once normalised.
int32_t NormalizedSelectionCount(TDoc& doc);
// The range includes the last character of a footnote's or endnote's text.
bool RangeHasNoteEnd(TDoc& doc, const TDocRange& range);
bool SelectionHasNoteEnd(TDoc& doc);
// The caret (without a selection) or some selected range's start lies in the footnote or
// endnote story.
bool InNoteStory(const TDoc& doc);
// The position is the last character of a note's text.
bool IsAtNoteTextEnd(TDoc& doc, const TDocPos& pos);
// The story of the caret, or of the selected ranges' starts; 255 when they differ.
int32_t GetSelectionStory(const TDoc& doc);
// One character in one paragraph, and it is a picture or an object.
bool IsSingleObjectRange(const TDoc& doc, const TDocRange& range);
bool IsSingleObjectSelected(const TDoc& doc);
// The picture or object whose character is at the position; nullptr for any other character.
TDocObject* GetObjectAt(const TDoc& doc, const TDocPos& pos);
// A selected picture or object and the paragraph that holds it.
struct TSelectedObject {
  TDocObject* Object = nullptr;
  int32_t Par = 0;
};
// The selection holds pictures or objects; with a list, each of them in text order.
bool GetSelectedObjects(const TDoc& doc, std::vector<TSelectedObject>* objects);
// Some paragraph of the selection (or the caret's) has a heading's outline level.
bool SelectionHasHeading(const TDoc& doc);
// Both ends of the range stand on word boundaries and the range is not a single object.
bool RangeOnWordBoundaries(TDoc& doc, const TDocRange& range);
bool AllRangesOnWordBoundaries(TDoc& doc, const TCompoundFragment& fragment);
// The range starts inside a table row it does not start or ends inside one it does not end,
// unless it lies within one cell without that cell's end mark.
bool RangeCutsTable(TDoc& doc, const TDocRange& range);
// A range object spanning several paragraphs overlaps the range and starts in or after the
// range's first paragraph or ends in or before its last.
bool RangeOverlapsField(TDoc& doc, const TDocRange& range);
// Some character of the range is a record character (a range over paragraphs always has one).
bool RangeHasSpecialChars(const TDoc& doc, const TDocRange& range);

// The common paragraph format and attributes of the selection, or those at the caret, become
// the document's current format.
void UpdateCurrentFormat(TDoc& doc);

// Repaints the lines of the ranges (the whole window when a range holds a cell or row end).
void RepaintFragment(TDoc& doc, const TCompoundFragment& fragment);
void RepaintFragment(TDoc& doc, const TDocRange& range);
// Repaints what differs between the old range and the bounds of the new selection.
void RepaintChangedSelection(TDoc& doc, const TDocRange& old);
