#pragma once
// Caret moves of the editing side: placing the caret at a position (with the typing attributes,
// the caret's shape and scrolling that follow), moving it to a paragraph and character, and
// moving it by a key with or without extending the selection.
#include <cstdint>

#include "document/DocViewLink.h"
#include "document/Positions.h"

class TDoc;

// One character back; at a paragraph's start into the previous paragraph's last character.
// False (and the position unchanged) at the document's start.
bool StepBackPosition(const TDoc& doc, TDocPos& pos);

// Flags of SetCaretPos and MoveCaret.
enum TCaretMoveFlags : uint32_t {
  cmSameLineQuick = 1,  // nothing more when the caret stays where it is, on its line and in view
  cmKeepAfterBreak = 2, // a caret behind a break or mark inside its line stays there
  cmDeselect = 4,       // the selection is removed
};

// Places the caret; the views scroll, repaint and place their carets as far as the caller asks
// (a caller that repaints the whole window afterwards asks for no repaint).
void SetCaretPos(TDoc& doc, TDocPos pos, uint32_t flags, const TViewFollow& follow = TViewFollow{});
// Paragraphs of cells that a vertical merge covers are skipped forward; the character is limited
// to the paragraph and the position located with the line hint.
void MoveCaret(TDoc& doc, int32_t par, int32_t ch, uint32_t flags, int32_t lineHint);
// Mode 0 extends the selection from the anchor to the position, mode 1 collapses the selection
// at the position, mode 2 moves the caret and keeps the selection. Key is the virtual-key code
// that moves (the view scrolls in jumps for the arrows, Home and End with "DiscrVerScroll").
// The views follow the move as far as the caller asks.
void MoveCaretByKey(TDoc& doc, TDocPos pos, int32_t mode, int32_t key, const TViewFollow& follow = TViewFollow{});
// Inverts the caret's rectangle (or its slanted bitmap) on the window.
void InvertCaret(TDoc& doc);
