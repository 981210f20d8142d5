#pragma once
// The caret pop-ups: the Zidad Uvud completion list and the clip chooser open just below the
// typed text (above it near the bottom of the screen) without taking the focus. Here: where
// they go and how large they are, and which clip key the text before the caret holds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Types.h"
#include "platform/Geometry.h"

// The smallest type the completion list shows, in points.
inline constexpr int32_t kPopupMinimumPoints = 8;
// The clip key is looked for within this many characters before the caret.
inline constexpr int32_t kClipKeySpan = 260;

// The completion list's font size for the typed text's size.
inline int32_t PopupFontPoints(int32_t points) { return points < kPopupMinimumPoints ? kPopupMinimumPoints : points; }

// What the placement of a caret pop-up depends on (screen pixels).
struct TPopupPlacementInput {
  TPoint Anchor;               // the caret's bottom-left
  int32_t CaretHeight = 0;
  int32_t Width = 0, Height = 0;  // the pop-up's size
  TRect WorkArea;              // the available area of the main window's screen
  // Completion list only: the width of the typed prefix before the caret, whether the list is
  // shown now and where.
  int32_t PrefixWidth = 0;
  bool Shown = false;
  TPoint Current;
};

struct TPopupPlacement {
  TPoint TopLeft;
  bool Above = false;  // the pop-up opens above the caret line
};

// The list sizes of the completion list: items of one height, the widest text; the screen's
// height decides how many items show and whether a scroll bar is needed.
struct TPopupListSize {
  int32_t ListWidth = 0, ListHeight = 0;
  int32_t Width = 0, Height = 0;  // the pop-up around the list
  int32_t VisibleItems = 0;
  bool ScrollBar = false;
};
TPopupListSize CompletionListSize(int32_t widestText, int32_t itemHeight, int32_t items, int32_t screenHeight,
                                  int32_t scrollBarWidth);

// The completion list: below the caret, or above it when it would pass the work area's bottom;
// its left edge follows the prefix's start but not to the right while it stays on one line.
TPopupPlacement PlaceCompletionList(const TPopupPlacementInput& input);
// The clip chooser: below the caret (above near the bottom), its left at the caret kept on the
// screen when it first shows (afterwards it keeps its left).
TPopupPlacement PlaceClipChooser(const TPopupPlacementInput& input);

// A clip key typed before the caret: one to three asterisks and the start of a name.
struct TClipKey {
  int32_t Kind = 0;        // 0 none; 1 clips in every folder, 2 folders, 3 clips of the current folder
  WideString Name;         // the text after the asterisks
  int32_t Start = 0;       // the first asterisk, as an offset into the text given
  // The library is searched: the current folder always, the others from three characters on.
  bool Searches() const { return Kind == 3 || (Kind != 0 && Name.size() > 2); }
};
// The key of the text before the caret (only its last kClipKeySpan characters count).
TClipKey ParseClipKey(const WideString& textBeforeCaret);

// The completions as the list shows them. Opened above the caret line the first time for a word
// (nothing remembered yet), the order is reversed so that the best one is nearest the caret.
// Returns the item highlighted: the remembered completion when listed, else the best one.
int32_t ArrangeCompletions(std::vector<WideString>& completions, bool above, const WideString& remembered);

// The keys that move the highlight of a shown caret pop-up (virtual-key codes, pressed without a
// modifier): Page Up and Page Down, End and Home, Up and Down.
bool IsPopupListKey(uint8_t key);
// The highlight after such a key in a list of count items of which pageItems show at once: the
// page keys move by a page less one item and stop at the ends, Home and End go to the ends, Up
// and Down move by one and wrap around. -1 (nothing highlighted) moves as from before the first.
int32_t MovedPopupHighlight(int32_t current, int32_t count, int32_t pageItems, uint8_t key);
