#pragma once
// The format palette: the user's list of named formats (a character format and a paragraph
// format each) applied to the selection in one step, loaded into the Format Brush or bound to a
// hot key. The formats are the styles of a hidden windowless document, so the palette is stored
// as that document's rich text under "FormatPalette" at the settings root. Style 0 ("Normal")
// is the document's base style and is never listed: palette format n is style n.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Types.h"
#include "document/CharFormat.h"

class TCanvas;
class TDoc;
class TSettingsStorage;
class TStyle;
struct TRect;

inline constexpr int kMaxFormatNameLength = 255;

class TFormatPalette {
public:
  // The built-in palette.
  TFormatPalette();
  ~TFormatPalette();
  TFormatPalette(const TFormatPalette&) = delete;
  TFormatPalette& operator=(const TFormatPalette&) = delete;

  // A new document from the rich text (the style manager's defaults kept out); a text that does
  // not load leaves an empty new document. False then.
  bool LoadFromText(const std::string& text);
  // The built-in palette; not customised.
  void LoadDefault();
  // "FormatPalette" at the settings root; an empty or unreadable value gives the built-in one.
  void LoadFromSettings(TSettingsStorage& storage);
  // A customised palette as rich text, else an empty value (the built-in palette).
  void SaveToSettings(TSettingsStorage& storage);
  std::string SaveToText();

  TDoc& Doc() const { return *FDoc; }
  // Styles, format 0 included: the palette lists Count() - 1 formats.
  int32_t Count() const;
  TStyle& Format(int32_t index) const;
  const AnsiString& Name(int32_t index) const;
  bool Customised = true;

  // The copied character format is held and equals the format's; the copied paragraph format
  // equals the format's, both without the slots copying leaves out (style, outline level, list,
  // list level, cell).
  bool ItemMatchesCopiedFormats(int32_t index) const;
  // The first matching format (1 upward), -1 when none; its name or "".
  int32_t IndexOfMatchingItem() const;
  AnsiString GetMatchingFormatName() const;
  // The format whose hot key this is; -1 when none.
  int32_t IndexOfHotKey(uint32_t key) const;

  // A new format "Format n" (the smallest n no format is named) with the character format
  // (all unset without one) at the end. Answers its index.
  int32_t AddFormat(const TCharFormat* format);
  // Formats 1 .. Count() - 1.
  void DeleteFormat(int32_t index);
  // Moves the format to the target place; false when either lies outside the formats.
  bool MoveFormat(int32_t index, int32_t target);
  // The refusal of a name for the format being edited, "" when the name is taken.
  std::string NameRefusal(const AnsiString& name, int32_t editedIndex) const;

  // How an entry is drawn: the frame inset, the hot key after the name, the red match frames
  // (Format Brush mode) and the blue frame of the selected entry; the list's colours.
  struct TDrawing {
    int32_t Inset = 1;
    bool ShowHotKey = false;
    bool Matching = false;
    bool Selected = false;
    uint32_t Background = 0xFFFFFF;
    uint32_t Frame = 0xC0C0C0;
  };
  // The entry's name laid out in its own look by the document engine (the palette document's
  // first paragraph, 11 points in the default font overlaid with the format's slots, a symbol
  // font read in the default font, sizes held to 4 .. 14 points) and painted into the rectangle,
  // the line vertically centred 10 pixels from its left edge. Without a canvas it only measures.
  // Answers the width the entry needs: its line's characters plus 10 pixels.
  int32_t DrawFormat(int32_t index, TCanvas* canvas, const TDrawing& how, const TRect& rect);

  // The format's slots become the copied character and paragraph formats (what Paste Font
  // Format, Paste Paragraph Format and the Format Brush apply).
  void LoadIntoCopiedFormats(int32_t index) const;

private:
  std::unique_ptr<TDoc> FDoc;
};

// The one palette of the program, made on first use (from the option store's storage unless
// settings are not loaded) and freed at the end.
TFormatPalette& FormatPalette();
bool FormatPaletteExists();
void FreeFormatPalette();
// The storage the palette is first loaded from; nullptr: the built-in palette.
void SetFormatPaletteStorage(TSettingsStorage* storage);

// What applying a format asks of the program: the active document and whether it has a
// selection, the Format Brush's state and the commands that paste the copied formats and
// switch the brush on.
class IFormatPaletteHost {
public:
  virtual ~IFormatPaletteHost() = default;
  virtual TDoc* ActiveDoc() = 0;
  virtual bool FormatBrushOn() = 0;
  virtual void ExecuteCommand(int32_t command) = 0;
  // Command states and toolbars are refreshed; the focus goes back to the document window.
  virtual void AfterApply() = 0;
};

// Applies palette format n: with a selection and the Format Brush off, Paste Font Format then
// Paste Paragraph Format take it over the selection as one undo step; otherwise the Format Brush
// is switched on (when off) and loaded with it.
void ApplyFormatPaletteItem(TFormatPalette& palette, int32_t index, IFormatPaletteHost& host);
