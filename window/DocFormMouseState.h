#pragma once
// What a document window keeps between mouse messages: the unit in which a mouse selection
// grows, where it began, the double- and triple-click clock, the rectangular (Alt) block and the
// tracking flags. A left press starts at most one tracking state; the release or a cancelled
// mode ends it.
#include <cstdint>

#include "document/Positions.h"
#include "platform/Geometry.h"

#include <vector>

class TCellBox;
class TDocObject;
class TField;
class TTableRow;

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

// The objects at the point a hit test or a menu looked at: fields, hyperlinks, tables of
// contents, note references and notes (all of them in the selection when the point lies in it).
struct TDocFormObjects {
  std::vector<TField*> Fields, Hyperlinks, Tocs, NoteRefs, Notes;
  void Clear() {
    Fields.clear();
    Hyperlinks.clear();
    Tocs.clear();
    NoteRefs.clear();
    Notes.clear();
  }
};

// An object whose size the mouse changes: its picture's natural size (twips) and scale
// (percent), the grabbed handle (1 to 8: left-top, top, right-top, left, right, left-bottom,
// bottom, right-bottom), the limits of its size and the frame (view pixels).
struct TObjectResize {
  TDocObject* Object = nullptr;
  int32_t NaturalWidth = 0, NaturalHeight = 0;
  int32_t ScaleX = 100, ScaleY = 100;
  bool KeepAspect = false;
  uint8_t Handle = 0;
  TPoint GrabOffset;
  int32_t MinWidth = 1, MinHeight = 1, MaxWidth = 0x7FFF, MaxHeight = 0x7FFF;
  TRect Start, Frame;
  bool FrameDrawn = false;
};

// A table part dragged by the mouse (view pixels unless said otherwise): the table moved, the
// table resized, or a column border or a row's bottom (part kRowHeightPart) moved; the pointer
// stays within the allowed ranges; the results are snapped to the ruler's grid (twips).
enum TTableDragKind : uint8_t { tdMoveTable = 0, tdResizeTable = 1, tdBorder = 2 };
inline constexpr uint8_t kRowHeightPart = 7;
struct TTablePartDrag {
  uint8_t Kind = tdMoveTable;
  uint8_t Part = 0;
  TPoint GrabOffset;
  int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  TPoint Start, Guide;
  // The guide as the press placed it (snapped to the grid): a release there changes nothing.
  TPoint PressGuide;
  bool GuideDrawn = false;
  TRect TableRect;                // the table box
  int32_t LeftIndent = 0;         // twips: the table's left indent
  int32_t Width = 0;              // twips: the table box's width
  int32_t RowTop = 0;             // the dragged row's top
  int32_t CurrentHeight = 0;      // twips: the row's height
  int32_t Border = 0;             // twips: the dragged border's position
  std::vector<int32_t> Boundaries;  // twips: the table's column boundaries
  int32_t NewIndent = 0, NewWidth = 0, NewHeight = 0, NewBorder = 0;
  // twips: the range of the left indent a move may give and of the width a resize may give, so
  // that the table stays within its column whatever the grid snaps to.
  int32_t LowTwips = 0, HighTwips = 0;
  // The rows the release changes and a paragraph of their table.
  std::vector<TTableRow*> Rows;
  int32_t TablePar = 0;
};

// The paragraphs picked by their list labels (bullet mode while there are any).
struct TBulletPicking {
  std::vector<int32_t> Pars;
  bool On() const { return !Pars.empty(); }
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
  TObjectResize Resize;
  TTablePartDrag TablePart;
  TBulletPicking Bullets;
  // The drag icon of middle-button scrolling, at its press point.
  TPoint DragIconPoint;
  bool DragIconDrawn = false;
  // The status bar shows the drag prompt (its sound played once per drag) or the resized
  // picture's size.
  bool DragPromptShown = false;
  bool StatusMessageShown = false;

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
    DragPromptShown = false;
  }
};
