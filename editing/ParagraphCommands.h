#pragma once
// The commands that work on whole paragraphs of a story: joining the selected paragraphs (and
// the lines inside them) into one, splitting paragraphs where their lines start on screen,
// sorting them, moving them (or table rows) past their neighbour, and going back to where the
// last edit was made. Each runs inside the operation the edit dispatcher opened.
#include <cstdint>
#include <vector>

class TDoc;

// Edit action 19: neighbouring paragraphs of first..last that are both non-blank are joined,
// one space between their words.
void JoinParagraphs(TDoc& doc, int32_t first, int32_t last);
// Edit action 20: a paragraph break at the start of every line but the first.
void SplitParagraphs(TDoc& doc, int32_t first, int32_t last);
// Edit action 21: true when a sort was recorded; refusals show a message.
bool SortParagraphs(TDoc& doc, int32_t first, int32_t last, bool descending);
// The paragraphs of the block whose text equals that of the paragraph before them, in order.
std::vector<int32_t> DuplicateParagraphs(const TDoc& doc, int32_t first, int32_t last);
// After a sort: when the block holds duplicates and the user wants them, the caret goes to the
// first and each duplicate paragraph becomes one range of the selection.
void OfferDuplicateSelection(TDoc& doc, int32_t first, int32_t last);
// Edit action 22: the selected paragraphs (or table rows) one step up (-1) or down (+1).
void MoveParagraphs(TDoc& doc, int32_t direction);
// The caret goes to where the last done operation left it (the start of the history when
// everything is undone).
void GoToLastEdit(TDoc& doc);

// Registers edit actions 19 to 22.
void RegisterParagraphCommandActions();
