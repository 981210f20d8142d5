#pragma once
// What one paint pass carries from the document painter down to the box and line painters: the
// canvas, the off-screen bitmap when painting for the screen, the update region, the view's zoom
// and scroll phase, the colours of the active palette, the display options, and the document's
// answers about selection, fields, spelling and objects.
//
// Painting never keeps anything of a pass: the context lives on the document painter's stack.
#include <cstdint>
#include <string>
#include <vector>

#include "document/DeviceUnits.h"
#include "document/paint/TableHandles.h"
#include "platform/Geometry.h"

class TCanvas;
class TCompoundFragment;
class TPar;
class TLine;
class TRegion;
class TServiceBitmap;

// Characters First .. Last - 1 of a paragraph.
struct TCharSpan {
  int32_t First = 0;
  int32_t Last = 0;
};

// A misspelling (or another language mark) under characters First .. Last - 1.
struct TSpellMark {
  int32_t First = 0;
  int32_t Last = 0;
  TColor Color = 0x0000FF;
};

// What line painting asks of the document. The built-in answers describe a document with no
// selection, no fields, no marks and no objects.
class TLinePaintHost {
public:
  virtual ~TLinePaintHost();
  // The paragraph lies outside the story being edited and is painted dimmed.
  virtual bool IsParInactive(const TPar& par) const;
  // The selected characters of the line's paragraph, sorted (only when the selection is more
  // than a caret and shows where the line is placed).
  virtual void SelectionSpans(const TLine& line, std::vector<TCharSpan>& spans) const;
  // The characters of the fields that are shaded (SYMBOL and HYPERLINK fields left out).
  virtual void FieldSpans(const TPar& par, std::vector<TCharSpan>& spans) const;
  // The spelling marks of the line's paragraph, when the options show them; a line whose marks
  // are not current is checked first.
  virtual void SpellingMarks(const TLine& line, std::vector<TSpellMark>& marks) const;
  // The notes of a reference are numbered with symbols (their cell width is shared out).
  virtual bool NoteUsesSymbols(uint32_t referenceHandle) const;
  // Paints a picture or object into the rectangle; flags 1 selected, 2 pale, 4 for a
  // printer. Built-in: a frame.
  virtual void PaintObject(TCanvas& canvas, uint8_t code, uint32_t handle, const TRect& rect, int flags);
  // The list label of this paragraph is highlighted. Built-in: no. Nothing in the program
  // highlights a list label on its own (a selected label is painted as selected text).
  virtual bool ListLabelHighlighted(const TPar& par) const;
  // The scoped flag that lets field shading show while printing. Built-in: no. The program
  // never prints field shading, which is a help on the screen only.
  virtual bool ShadeFieldsWhilePrinting() const;
  // The font of the document's first style, in which marks and spaces are drawn that the text's
  // own font cannot show. Built-in: -1, the font manager's default font.
  virtual int32_t FirstStyleFont() const;
};

// The built-in answers.
TLinePaintHost& DefaultLinePaintHost();

struct TPaintContext {
  TCanvas* Canvas = nullptr;
  // On screen: the bitmap the canvas paints into, for pixel writes and the selection tint.
  TServiceBitmap* Bitmap = nullptr;
  // Painting for a printer or a metafile: no update region, no marks, no selection, no XOR.
  bool Printing = false;
  bool PrintPreview = false;
  // View coordinates; nullptr paints everything.
  const TRegion* UpdateRegion = nullptr;
  // Collects the selected rectangles for the tint at the end of the paint (nullptr: none).
  TRegion* SelectionRegion = nullptr;
  TLinePaintHost* Host = nullptr;
  // A partial paint after an edit or a selection change: only the lines near these ranges are
  // painted, and the bands they cover are collected in FragmentRegion for the copy to the window.
  // Headers and footers keep the layout of the last whole paint.
  const TCompoundFragment* Fragment = nullptr;
  TRegion* FragmentRegion = nullptr;

  int32_t Zoom = 100;
  // The view's device metrics at its zoom: boxes, lines and marks are placed by them.
  TDeviceMetrics Metrics;
  // The table whose handles the view shows and the insertion handle shown with it.
  TTableBox* CurrentTableBox = nullptr;
  TInsertionHandle InsertionHandle;
  // The scroll origin: dotted and wavy patterns are anchored to the document through it.
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;

  // Colours of the active palette.
  TColor AutoText = 0x000000;
  TColor Selection = 0xF1CDA8;  // RGB 168, 205, 241
  TColor SpecialSymbol = 0x808080;
  TColor PageBackground = 0xFFFFFF;
  TColor PageMarginBorder = 0xC0C0C0;
  TColor InterpageSpace = 0x808080;
  TColor PageBorderAndShadow = 0x000000;
  // The palette is the screen scheme and that scheme defines "Special Symbol".
  bool SchemeSpecialSymbol = false;

  // Display options (View section) and the smart colours of the colour options.
  bool SpecialSymbols = false;
  int32_t SpecialSymbolTypes = 255;
  int32_t FieldShading = 2;
  bool SmartColors = true;
  bool TableGridLines = true;
  bool MarginBorders = true;
  bool HideWhiteSpace = false;

  // Adds a rectangle (clipped to the bitmap's clip) to the selection region.
  void HighlightRect(const TRect& rect) const;
  TLinePaintHost& LineHost() const { return Host ? *Host : DefaultLinePaintHost(); }
  // The colours and options of the active palette and the option store.
  void LoadActiveColorsAndOptions();
};

// Bits of SpecialSymbolTypes.
enum TSpecialSymbolType : int32_t {
  sstTabs = 1,
  sstSpaces = 2,
  sstParagraphMarks = 4,
  sstOptionalHyphens = 8,
  sstBookmarks = 16,
  sstNoteReferences = 32,
};
