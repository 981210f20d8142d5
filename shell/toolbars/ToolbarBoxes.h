#pragma once
// The six toolbar commands shown as drop-down boxes: their sizes, the zoom box's items, and what
// the zoom and size boxes make of typed text.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Types.h"

struct TToolbarBoxKind {
  int32_t Command;
  bool Editable;        // a drop-down with an edit field, else a pick list
  int32_t Width;        // at 96 dots per inch
  int32_t ExtraListWidth;
};

// The box of a command, or nullptr when the command is a button.
const TToolbarBoxKind* ToolbarBoxKind(int32_t command);
inline bool IsToolbarBox(int32_t command) { return ToolbarBoxKind(command) != nullptr; }
// A box stands on a panel this much wider than the box.
inline constexpr int32_t kBoxPanelMargin = 10;

// The zoom command's data: the percentage in the low 16 bits, the fit mode (0 none, 1 page width,
// 2 text width, 3 whole pages, 4 two pages) in the byte above.
inline int32_t ZoomRecord(int32_t percent, int32_t fitMode) { return (percent & 0xFFFF) | (fitMode << 16); }

struct TZoomBoxItem {
  AnsiString Text;
  int32_t Record;
};
// The fixed percentages, then the fit modes the view mode offers (all four in page layout, text
// width in view mode 1, none in view mode 2).
std::vector<TZoomBoxItem> ZoomBoxItems(int viewMode);

// What a box does with its typed text: run its command with Value, warn, or nothing at all.
struct TBoxEntry {
  enum TAction { Run, Warn, Nothing };
  TAction Action = Nothing;
  int32_t Value = 0;
  std::string Warning;
};

// A size in half-points as points: "12", "10.5".
AnsiString HalfPointsText(int32_t halfPoints);

// Zoom percentage; trailing blanks and "%" signs are ignored.
TBoxEntry ZoomBoxEntry(const WideString& text);
// Size in half-points from points with one decimal. With an empty text the Format Brush drops its
// size (the undefined value), and a document whose size is mixed is left alone.
TBoxEntry SizeBoxEntry(const WideString& text, bool formatBrushMode, bool sizeUndefined, char16_t decimalSeparator);

class TCanvas;
class TDoc;
class THotKeyManager;
class TStyle;
struct TRect;

// The texts the previews beside the open lists show with the key that applies their item, as
// "name (key)": a style's own key whenever it has one; a font's or a size's key only while keys
// are shown in menus and hints, and never a symbol font's.
AnsiString StylePreviewText(const AnsiString& displayName, uint32_t styleKey);
AnsiString FontPreviewName(const AnsiString& fontName, bool symbolFont, bool showHotKeys, const THotKeyManager& keys);
AnsiString SizePreviewText(int32_t halfPoints, bool showHotKeys, const THotKeyManager& keys);

// The style box's preview of a style: the text laid out as one line of a document of its own in
// the style's character format, but in textColor (0x00BBGGRR, the colour scheme's text colour)
// without a highlight, its size at most 36 points. With a canvas the line is painted 10 pixels
// right of the rectangle's left edge and centred in its height; without, it is only measured.
// Answers the line's width and height.
std::pair<int32_t, int32_t> StylePreviewLine(const TStyle& style, const AnsiString& text, TCanvas* canvas, const TRect& rect,
                                             int32_t textColor);

// The text the font box's preview shows in the highlighted font: the selection's first line;
// without a selection, when formatting without a selection is on, the word the caret stands
// inside (not at its start or end); else the font's name.
WideString FontPreviewText(TDoc* doc, bool formatWithoutSelection, const WideString& fontName);
