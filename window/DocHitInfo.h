#pragma once
// TDocHitInfo: what lies under a point of a document window. Every mouse event of the window
// starts with a hit test (TDocForm::HitTest) that fills one of these: the page, box, line and
// character under the point and each sensitive zone the point is in.
#include <cstdint>

#include "document/Positions.h"
#include "document/paint/TableHandles.h"
#include "platform/Geometry.h"

class TBox;
class TCellBox;
class TDocObject;
class TField;
class TLine;
class TTableBox;

// The paragraph of a position when no text lies under the point.
inline constexpr int32_t kNoHitPar = static_cast<int32_t>(0x80000000u);
// The character of the left position when the character left of the boundary is a space.
inline constexpr int32_t kSpaceLeft = static_cast<int32_t>(0x80000000u);

// The border of a table cell under the point.
enum THitBorder : uint8_t { hbNone = 0, hbLeft = 4, hbRight = 5, hbBottom = 7 };

struct TDocHitInfo {
  // The deepest box under the point and the box whose lines hold the point's line.
  TBox* LineBox = nullptr;
  TBox* LineHolder = nullptr;
  TLine* Line = nullptr;
  // The caret position nearest the point (page index included); Par kNoHitPar: no text.
  TDocPos Position{kNoHitPar, 0, 0, 0};
  // The character under the point, not rounded to the nearer boundary.
  TDocPos CharPosition{kNoHitPar, 0, 0, 0};
  // The character left of the caret boundary; Char kSpaceLeft when it is a space.
  TDocPos LeftPosition{kNoHitPar, 0, 0, 0};
  // The point's x relative to the line's box content.
  int32_t LineX = 0;
  bool InSelectionBar = false;
  bool OnListLabel = false;
  bool OnLine = false;
  bool WithinText = false;
  bool OverSelection = false;
  // A web or e-mail address written in the text lies under the point.
  bool OverAddress = false;
  TDocSpan Address;
  // An embedded object (character 10 or 11) lies under the point.
  bool OverObject = false;
  TDocObject* Object = nullptr;  // its record
  TRect ObjectRect;         // view coordinates
  uint8_t ObjectHandle = 0; // 0 none, 1..8 the resize handle under the point
  // The strip above a page (page layout view).
  bool AtPageGap = false;
  // The page under the point; -1 none.
  int32_t Page = -1;

  // ---- tables
  TTableBox* TableBox = nullptr;  // the table whose handles are considered
  bool OnMoveHandle = false;
  bool OnResizeHandle = false;
  bool InCellStrip = false;
  bool InColumnStrip = false;
  bool InRowStrip = false;
  uint8_t BorderKind = hbNone;
  TPoint GrabOffset;
  TCellBox* CellBox = nullptr;    // the cell of the line box; the row's cell in the row strip
  TCellBox* BorderCell = nullptr;
  TInsertionHandle InsertionMarker;

  // ---- notes
  TField* NoteReference = nullptr;
  TField* NoteMark = nullptr;

  bool HasPosition() const { return Position.Par != kNoHitPar; }
  bool InTableStrip() const { return InCellStrip || InColumnStrip || InRowStrip; }
};
