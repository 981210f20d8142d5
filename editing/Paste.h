#pragma once
// Edit action 14: every way outside content enters a document (the paste commands, a chosen
// clipboard format, Insert File, dropped files, a moved or copied selection, a symbol). The
// source is loaded into a temporary document, the paste mode chosen, and the content inserted
// inside the operation the dispatcher opened: one undo step.
#include <cstdint>
#include <functional>

#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/Positions.h"

class TDoc;
struct TPasteData;
struct TPasteState;

void Paste(TDoc& doc, TPasteData& data);
void RegisterPasteActions();

// What the choice of the paste mode looks at.
struct TPasteModeFacts {
  int32_t Mode = 3360;              // the paste command
  bool PlainText = false;           // the plain-text switch
  bool ColumnBlockClip = false;     // a clipboard paste of a column block into an interactive
                                    // document that edits no header or footer
  bool AtCaret = false;             // bit 0 of the paste options
  bool HasSelection = false;
  bool DocHasTable = false;
  bool CaretInTable = false;
  int32_t ClipTableSelType = 255;   // what the clip was copied from (255: not a table selection)
  bool CaretRowIsFirst = false;
  bool CaretOnRowEnd = false;
  bool IsSingleTable = false;       // the clip is one table
  bool SelectionInOneTable = false;
  int32_t TargetTableSelType = 0;   // the target's table selection kind
  bool SingleRange = false;
  bool EndsAtRowEnd = false;        // the one range ends at the end of its last row
  bool DistinctWholeCells = false;  // whole cells whose first and last differ
  int32_t RangeCount = 0;
};
struct TPasteModeChoice {
  int32_t Mode = 3360;
  bool NormalizeTable = false;      // the table at the caret is cleaned up afterwards
};
TPasteModeChoice ChoosePasteMode(const TPasteModeFacts& facts);

// The temporary document's content in at the selection or the caret: as plain text with the
// formatting there, or formatted; the smart spacing of a whole-word clip when it applies.
void PasteOrdinary(TPasteState& state);
// A column block at the caret's column: each of its lines goes into the line below the one
// before, at the same horizontal offset; lines the story (or the caret's cell) lacks are added
// as new paragraphs, which take the rest at their start.
void PasteColumnBlock(TPasteState& state);
// After formatted content went in: a picture takes the character attributes in force before
// it; a clip of the clip library (inserted without Ctrl) takes the destination's formatting
// where its own is the default, its size and language always. Other content stays as it came.
void AdaptPastedFormatting(TPasteState& state, const TDocRange& inserted, const TParFormat& parBefore,
                           const TCharFormat& charBefore);
// The paragraph format a clip of several paragraphs takes (kUndefined: unchanged) from its own
// common format: slots that differ are left, indents and line spacing go as pairs to the
// destination's when either of the pair is not the default, style, tabs and table membership
// stay, every other slot at the default takes the destination's.
TParFormat ClipParagraphFormat(const TParFormat& clip, const TParFormat& destination);
// The character attributes a clip takes (kUndefined: unchanged), where both it and the
// destination have a value: the destination's font unless the clip's is a symbol font, the two
// differ in character set or the clip is a symbol clip; the destination's size and language;
// the destination's value for every other slot at the default.
TCharFormat ClipCharAttrs(const TCharFormat& clip, const TCharFormat& destination, bool fromSymbols,
                          const std::function<int32_t(int32_t font)>& charsetOf);
// One character in a font (the Symbols window's paste): the byte of a one-byte code page that
// holds it (with UseKeyboardCodePage, CharCode is a byte of the keyboard layout's code page),
// else a UTF-16 character record, in the font moved to that code page's charset; a character
// of the private-use area goes in under a SYMBOL field naming its font.
void PasteCharacter(TDoc& doc, const TPasteData& data);
// The content inserted with the given insertion flags (no spacing rules of their own).
void InsertPasteContent(TPasteState& state, uint16_t flags);
