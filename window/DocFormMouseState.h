#pragma once
// What a document window keeps between mouse messages: the unit in which a mouse selection
// grows, where it began, the double- and triple-click clock, the rectangular (Alt) block and the
// tracking flags. A left press starts at most one tracking state; the release or a cancelled
// mode ends it.
#include <cstdint>

#include "document/Positions.h"
#include "platform/Geometry.h"

class TCellBox;

// The unit of a mouse selection.
enum TSelectionUnit : uint8_t {
  suCharacter = 0, suSentence = 1, suLine = 2, suParagraph = 3, suWord = 4, suCell = 5, suColumn = 6, suRow = 7,
};

// A rectangular selection: anchor and end positions with their x relative to their lines.
struct TBlockSelection {
  TDocPos Anchor;
  TDocPos End;
  int32_t AnchorX = 0;
  int32_t EndX = 0;
};

struct TMouseState {
  TSelectionUnit Unit = suCharacter;
  // The position of the press that started a character selection.
  TDocPos PressPosition;
  // The word a double click selected (the anchor of a word selection).
  TDocRange AnchorWord;
  // The last pointer position of a whole-word selection.
  TDocPos LastWordPointer{-1, 0, 0, 0};
  // The table cell of a press in a strip (row, paragraph range and first paragraph).
  TDocRange StripCell{{-1, 0, 0, 0}, {-1, 0, 0, 0}};
  int32_t StripCellLeft = 0, StripCellRight = 0;  // twips, the cell's boundaries
  // The time of the last double click (0: none) and the moves left before it is forgotten.
  uint32_t LastDoubleClick = 0;
  bool DoubleClickPending = false;
  int32_t DoubleClickCountdown = 0;
  // The window point of the press (for the "not yet moved" test).
  TPoint PressPoint;
  TBlockSelection Block;
  // The scroll origin at the press of a pan drag.
  TPoint PanOrigin;

  // ---- tracking flags
  bool Selecting = false;
  bool BlockSelecting = false;
  // (Dragging the selection is the form's own flag, which the caret and auto-scroll read.)
  bool DragCopies = false;
  bool NotYetMoved = false;
  bool ResizingObject = false;
  bool DraggingTablePart = false;
  bool Panning = false;
  bool MiddleScrolling = false;
  bool LinkClickPending = false;
  // The Menu key opened the menu: the hit test takes the caret; the menu keeps clear of the
  // caret's line.
  bool ContextMenuFromKeyboard = false;
  TRect ContextMenuExclusion;

  bool Tracking() const {
    return Selecting || BlockSelecting || ResizingObject || DraggingTablePart || Panning ||
           MiddleScrolling;
  }
  void EndTracking() {
    Selecting = BlockSelecting = DragCopies = NotYetMoved = false;
    ResizingObject = DraggingTablePart = Panning = MiddleScrolling = LinkClickPending = false;
  }
};
