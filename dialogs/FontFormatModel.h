#pragma once
// The "Font Format" dialog's working record and its rules, without the controls: each control
// reports its new state here (control to record) and reads its state back from here (record to
// controls). The dialog edits a copy of a 23-slot character record; with patterns allowed any slot
// may be left undefined (kUndefined), check boxes are three-state and an emptied edit means
// undefined. The record handed back never sets the language.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/paint/SampleLine.h"

// The caller's flags.
enum TFontFormatFlag : uint8_t {
  ffPatterns = 1,      // every control may show and produce the undefined state
  ffNoHighlight = 4,   // the highlight box is disabled
  ffAnyHighlight = 8,  // the highlight box offers "(Any)" (kAnyHighlight)
};
inline constexpr int32_t kAnyHighlight = static_cast<int32_t>(0xFE000000u);

// The character format the Copy button and the Copy Font Format command took (the Paste button,
// Paste Font Format and the Format Brush take it); lives for the whole process.
struct TCopiedCharFormat {
  bool Present = false;
  TCharFormat Attrs{};
};

// The dialog's check boxes.
enum class TFontCheck : int {
  Bold, Italic, Strike, DoubleStrike, Superscript, Subscript, SmallCaps, AllCaps, Shadow, Outline, Emboss, Engrave
};
enum class TCheckState { Unchecked, Checked, Grayed };

// The three-way choices of the Spacing page: 0 "Normal", 1 "Expanded"/"Upper",
// 2 "Compressed"/"Lower"; nullopt: nothing chosen (undefined).
using TSignChoice = std::optional<int>;

class TFontFormatModel {
public:
  // The 18 underline styles in the order the underline box lists them.
  static const int32_t kUnderlineStyles[18];

  TFontFormatModel(const TCharFormat& format, uint8_t flags, TCopiedCharFormat& copied);

  TCharFormat Format;     // the working record
  AnsiString FontName;    // the name of slot 0's font-table entry; empty when slot 0 is undefined
  bool Patterns() const { return (FFlags & ffPatterns) != 0; }
  uint8_t Flags() const { return FFlags; }

  // ---- control to record
  // The name edit: the typed name (slot 0 is resolved from it when the dialog is validated).
  void TypeFontName(const AnsiString& name);
  // The name list: a listed font.
  void ChooseFontName(const AnsiString& name);
  // The size edit in tenths of a point; nullopt for an empty edit.
  void TypeSize(std::optional<int32_t> tenths);
  // The size list: an item's half-points.
  void ChooseSize(int32_t halfPoints);
  // The colour, highlight and underline colour boxes and the underline style box (slots 15, 16,
  // 7, 6); nullopt: nothing selected.
  void ChooseValue(int slot, std::optional<int32_t> value);
  void SetCheck(TFontCheck box, TCheckState state);
  void TypeScale(std::optional<int32_t> percent);
  void ChooseSpacing(TSignChoice choice);
  // Hundredths of a point, with its sign.
  void TypeSpacing(std::optional<int32_t> pt100);
  void ChooseLocation(TSignChoice choice);
  void TypeLocation(std::optional<int32_t> points);
  void SetKerningCheck(TCheckState state);
  void TypeKerning(std::optional<int32_t> tenths);
  // "Set Undefined State" on the control of a slot.
  void SetUndefined(int slot);

  // ---- record to controls
  TCheckState CheckOf(TFontCheck box) const;
  // Tenths of a point; nullopt when the slot is undefined (the edit is empty).
  std::optional<int32_t> SizeTenths() const;
  TSignChoice SpacingChoice() const;
  std::optional<int32_t> SpacingPt100() const;  // nullopt (empty) when zero or undefined
  TSignChoice LocationChoice() const;
  std::optional<int32_t> LocationPoints() const;
  TCheckState KerningCheck() const;
  std::optional<int32_t> KerningTenths() const;  // nullopt (empty) when zero or undefined
  bool UnderlineColorEnabled() const { return Format[csUnderline] != 0 || Patterns(); }

  // ---- buttons
  bool CanPaste() const { return FCopied.Present; }
  // Copy (after validation): the record becomes the copied format.
  void Copy();
  // Paste: the copied format replaces the record.
  void Paste();
  // The record handed back on OK: the language slot undefined.
  TCharFormat Result() const;

  // The font name's validation: an empty name only while slot 0 is undefined; a name that is not
  // installed is accepted only after the question. On success slot 0 names the font (keeping
  // the charset of the present entry).
  bool ValidateFontName();

private:
  int32_t* SlotOf(TFontCheck box);
  void ApplyCheck(int slot, TCheckState state);

  uint8_t FFlags;
  TCopiedCharFormat& FCopied;
};

// The preview's line: the framed sample (ten frame characters at each end) with the frame in
// the new document's defaults (the default font) and the text between in the record's defined
// slots over them; a highlight of "(Any)" shows as none. framed holds UTF-16 text.
std::vector<TSampleRun> FontPreviewRuns(const TCharFormat& format, const WideString& framed);
