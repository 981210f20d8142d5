/*
 * Keeps a character record in step with the controls of a font dialog. Control events arrive
 * through the Type, Choose and Set methods, which write the slot concerned and settle slots that
 * conflict with it; the query methods turn slots back into what the controls show. Units change at
 * this border: size and kerning are half-points in the record and tenths of a point in the edits.
 * A typed font name waits in FontName until ValidateFontName turns it into a font index, so that
 * call has to succeed before Copy or Result reflects the typed name.
 */
#include "dialogs/FontFormatModel.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "core/FontManager.h"
#include "core/MeasureUnits.h"
#include "document/FormatDefaults.h"

namespace {

// Slots are signed 32-bit values, so the automatic colour is cast once here and can then be
// compared and assigned directly.
constexpr int32_t kAuto = static_cast<int32_t>(kAutoColor);
constexpr int32_t kWhite = 0xFFFFFF;
// These three defaults apply when the record offers nothing to reuse: spacing and location are
// undefined or zero, or, for kerning, the size is undefined.
constexpr int32_t kDefaultSpacing = 20;  // twips: 1 point
constexpr int32_t kDefaultLocation = 3;  // points
constexpr int32_t kDefaultKerning = 20;  // half-points

bool Defined(int32_t value) { return value != kUndefined; }

// Tenths of a point to half-points, rounded.
int32_t TenthsToHalfPoints(int32_t tenths) { return static_cast<int32_t>(std::lround(tenths * 0.2)); }

}  // namespace

// The values do not follow the list order, so a row number must go through this table before it is
// stored: row 1 holds 2, row 2 holds 1 and row 6 holds 20.
const int32_t TFontFormatModel::kUnderlineStyles[18] = {0, 2, 1, 3, 6, 4, 20, 7, 23, 39, 55, 9, 25, 10, 26, 11, 27, 43};

// An undefined font index, or one outside the font table, leaves FontName empty while the slot
// keeps its value. The copied format is held by reference, so it must outlive the model.
TFontFormatModel::TFontFormatModel(const TCharFormat& format, uint8_t flags, TCopiedCharFormat& copied)
    : Format(format), FFlags(flags), FCopied(copied) {
  const int32_t font = Format[csFont];
  if (Defined(font) && FontManager && font >= 0 && font < FontManager->FontCount())
    FontName = FontManager->FontName(font);
}

// ---- control to record

void TFontFormatModel::TypeFontName(const AnsiString& name) {
  // The slot still holds the previous index after this, since a half-typed name may match no font.
  // An emptied name clears the slot at once, but just with patterns allowed.
  FontName = name;
  if (Patterns() && name.empty()) Format[csFont] = kUndefined;
}

void TFontFormatModel::ChooseFontName(const AnsiString& name) {
  FontName = name;
  if (!FontManager) return;
  if (!Defined(Format[csFont])) {
    Format[csFont] = FontManager->IndexOfFont(name);
    return;
  }
  // The present entry's charset is passed along with the new name, so that picking another font
  // does not drop the charset of the text. An index outside the table has no charset to pass on,
  // and kUndefined goes instead.
  const int32_t present = Format[csFont];
  const int32_t charset =
      present >= 0 && present < FontManager->FontCount() ? FontManager->Font(present).Charset : kUndefined;
  Format[csFont] = FontManager->GetFontIndex(name, charset, false);
}

// Half-points are the finest step the record can hold: 105 tenths become 21 and read back as 105,
// but 107 become 21.4, are stored as 21 and also read back as 105. Without patterns an empty edit
// leaves the old size in place.
void TFontFormatModel::TypeSize(std::optional<int32_t> tenths) {
  if (tenths)
    Format[csSize] = TenthsToHalfPoints(*tenths);
  else if (Patterns())
    Format[csSize] = kUndefined;
}

void TFontFormatModel::ChooseSize(int32_t halfPoints) { Format[csSize] = halfPoints; }

void TFontFormatModel::ChooseValue(int slot, std::optional<int32_t> value) {
  // Other slots are refused because they have rules of their own, such as the exclusions in
  // SetCheck, that a plain write would bypass.
  if (slot != csColor && slot != csHighlight && slot != csUnderlineColor && slot != csUnderline) return;
  if (value)
    Format[slot] = *value;
  else if (Patterns())
    Format[slot] = kUndefined;
}

// Superscript and Subscript share one slot, 1 for the first and 2 for the second, so the two can
// never be on together. Callers must tell them apart by value, as CheckOf does.
int32_t* TFontFormatModel::SlotOf(TFontCheck box) {
  switch (box) {
    case TFontCheck::Bold: return &Format[csBold];
    case TFontCheck::Italic: return &Format[csItalic];
    case TFontCheck::Strike: return &Format[csStrike];
    case TFontCheck::DoubleStrike: return &Format[csDoubleStrike];
    case TFontCheck::Superscript:
    case TFontCheck::Subscript: return &Format[csVertPos];
    case TFontCheck::SmallCaps: return &Format[csSmallCaps];
    case TFontCheck::AllCaps: return &Format[csAllCaps];
    case TFontCheck::Shadow: return &Format[csShadow];
    case TFontCheck::Outline: return &Format[csOutline];
    case TFontCheck::Emboss: return &Format[csEmboss];
    case TFontCheck::Engrave: return &Format[csEngrave];
  }
  return &Format[csBold];
}

void TFontFormatModel::ApplyCheck(int slot, TCheckState state) {
  Format[slot] = state == TCheckState::Grayed ? kUndefined : state == TCheckState::Checked ? 1 : 0;
}

// Without patterns a grayed state is ignored, so a check box cannot bring an undefined slot into
// the record. The new state is stored first and the conflicting slots are settled afterwards from
// the stored value.
void TFontFormatModel::SetCheck(TFontCheck box, TCheckState state) {
  if (state == TCheckState::Grayed && !Patterns()) return;
  switch (box) {
    case TFontCheck::Bold: ApplyCheck(csBold, state); return;
    case TFontCheck::Italic: ApplyCheck(csItalic, state); return;
    case TFontCheck::Strike:
    case TFontCheck::DoubleStrike: {
      const int slot = box == TFontCheck::Strike ? csStrike : csDoubleStrike;
      const int other = box == TFontCheck::Strike ? csDoubleStrike : csStrike;
      ApplyCheck(slot, state);
      // The two strikes exclude each other.
      if (Format[slot] == 1 && Format[other] == 1) Format[other] = 0;
      return;
    }
    case TFontCheck::Superscript:
    case TFontCheck::Subscript:
      // Unchecking either box writes 0 to the shared slot, whichever of the two was on.
      Format[csVertPos] = state == TCheckState::Grayed    ? kUndefined
                          : state == TCheckState::Checked ? (box == TFontCheck::Superscript ? 1 : 2)
                                                          : 0;
      return;
    case TFontCheck::SmallCaps:
    case TFontCheck::AllCaps: {
      const int slot = box == TFontCheck::SmallCaps ? csSmallCaps : csAllCaps;
      const int other = box == TFontCheck::SmallCaps ? csAllCaps : csSmallCaps;
      ApplyCheck(slot, state);
      // Checking one kind of capitals turns the other off. With patterns the other slot also
      // follows to undefined or 0, so the pair is defined or undefined as a whole; without
      // patterns unchecking leaves the other slot alone.
      if (state == TCheckState::Checked)
        Format[other] = 0;
      else if (Patterns())
        Format[other] = state == TCheckState::Grayed ? kUndefined : 0;
      return;
    }
    case TFontCheck::Shadow:
    case TFontCheck::Outline: {
      const int slot = box == TFontCheck::Shadow ? csShadow : csOutline;
      ApplyCheck(slot, state);
      // An undefined effect says nothing about the text, so neither relief nor colour is touched.
      // A defined one clears both reliefs, even when it is being unchecked, while shadow and
      // outline may be on together.
      if (!Defined(Format[slot])) return;
      Format[csEmboss] = Format[csEngrave] = 0;
      // White outlined or shadowed text would vanish: it becomes automatic.
      if (Format[slot] == 1 && Format[csColor] == kWhite) Format[csColor] = kAuto;
      return;
    }
    case TFontCheck::Emboss:
    case TFontCheck::Engrave: {
      // The colour travels with the relief: checking Emboss on automatic text makes it white, and
      // checking Shadow afterwards clears Emboss and, finding white, restores automatic. Other
      // colours are left alone.
      const int slot = box == TFontCheck::Emboss ? csEmboss : csEngrave;
      const int other = box == TFontCheck::Emboss ? csEngrave : csEmboss;
      ApplyCheck(slot, state);
      if (Defined(Format[slot])) Format[csShadow] = Format[csOutline] = Format[other] = 0;
      // Relief is drawn in white on automatic text, and white text goes back to automatic.
      if (Format[slot] == 1 && Format[csColor] == kAuto)
        Format[csColor] = kWhite;
      else if (Format[slot] != 1 && Format[csColor] == kWhite)
        Format[csColor] = kAuto;
      return;
    }
  }
}

void TFontFormatModel::TypeScale(std::optional<int32_t> percent) {
  if (percent)
    Format[csScale] = *percent;
  else if (Patterns())
    Format[csScale] = kUndefined;
}

// Changing direction keeps the amount: -30 twips becomes 30 for choice 1. Choosing 0 discards the
// amount, so a later choice 1 or 2 starts again from 20 twips.
void TFontFormatModel::ChooseSpacing(TSignChoice choice) {
  if (!choice) {
    if (Patterns()) Format[csSpacing] = kUndefined;
    return;
  }
  const int32_t present = Format[csSpacing];
  const int32_t magnitude = Defined(present) && present != 0 ? std::abs(present) : kDefaultSpacing;
  Format[csSpacing] = *choice == 0 ? 0 : *choice == 1 ? magnitude : -magnitude;
}

void TFontFormatModel::TypeSpacing(std::optional<int32_t> pt100) {
  if (pt100)
    Format[csSpacing] = Pt100ToTwips(*pt100);
  else if (Patterns())
    Format[csSpacing] = kUndefined;
}

void TFontFormatModel::ChooseLocation(TSignChoice choice) {
  if (!choice) {
    if (Patterns()) Format[csRaise] = kUndefined;
    return;
  }
  // The same rule as for spacing, but this slot is in points: 5 turns into -5 for choice 2, and
  // zero or undefined turns into -3.
  const int32_t present = Format[csRaise];
  const int32_t magnitude = Defined(present) && present != 0 ? std::abs(present) : kDefaultLocation;
  Format[csRaise] = *choice == 0 ? 0 : *choice == 1 ? magnitude : -magnitude;
}

void TFontFormatModel::TypeLocation(std::optional<int32_t> points) {
  if (points)
    Format[csRaise] = *points;
  else if (Patterns())
    Format[csRaise] = kUndefined;
}

void TFontFormatModel::SetKerningCheck(TCheckState state) {
  switch (state) {
    case TCheckState::Unchecked: Format[csKerning] = 0; return;
    case TCheckState::Checked:
      // Kerning starts at the text's own size, so a size of 24 half-points gives 24. Checking the
      // box again overwrites an amount typed through TypeKerning.
      Format[csKerning] = Defined(Format[csSize]) ? Format[csSize] : kDefaultKerning;
      return;
    case TCheckState::Grayed:
      if (Patterns()) Format[csKerning] = kUndefined;
      return;
  }
}

void TFontFormatModel::TypeKerning(std::optional<int32_t> tenths) {
  if (tenths)
    Format[csKerning] = TenthsToHalfPoints(*tenths);
  else if (Patterns())
    Format[csKerning] = kUndefined;
}

// Patterns are not tested here, so a caller must offer this just where an undefined slot is
// acceptable. The name is cleared along with the font slot because the two describe the same
// choice.
void TFontFormatModel::SetUndefined(int slot) {
  if (slot < 0 || slot >= kCharSlotCount) return;
  Format[slot] = kUndefined;
  if (slot == csFont) FontName.clear();
}

// ---- record to controls

TCheckState TFontFormatModel::CheckOf(TFontCheck box) const {
  // SlotOf is not const, but the pointer it returns is just read here, so casting constness away
  // changes nothing. With the shared slot at 2, Subscript reads as checked and Superscript as
  // unchecked; undefined grays both.
  const int32_t value = *const_cast<TFontFormatModel*>(this)->SlotOf(box);
  if (!Defined(value)) return TCheckState::Grayed;
  const int32_t on = box == TFontCheck::Subscript ? 2 : 1;
  return value == on ? TCheckState::Checked : TCheckState::Unchecked;
}

std::optional<int32_t> TFontFormatModel::SizeTenths() const {
  if (!Defined(Format[csSize])) return std::nullopt;
  return Format[csSize] * 5;
}

TSignChoice TFontFormatModel::SpacingChoice() const {
  const int32_t value = Format[csSpacing];
  if (!Defined(value)) return std::nullopt;
  // The result uses the same numbering ChooseSpacing accepts, so -30 gives 2 and passing 2 back
  // leaves the slot at -30.
  return value > 0 ? 1 : value < 0 ? 2 : 0;
}

std::optional<int32_t> TFontFormatModel::SpacingPt100() const {
  const int32_t value = Format[csSpacing];
  if (!Defined(value) || value == 0) return std::nullopt;
  return TwipsToPt100(value);
}

TSignChoice TFontFormatModel::LocationChoice() const {
  const int32_t value = Format[csRaise];
  if (!Defined(value)) return std::nullopt;
  return value > 0 ? 1 : value < 0 ? 2 : 0;
}

std::optional<int32_t> TFontFormatModel::LocationPoints() const {
  const int32_t value = Format[csRaise];
  // Zero gives an empty edit, as undefined does; LocationChoice is what tells the two apart.
  if (!Defined(value) || value == 0) return std::nullopt;
  return value;
}

TCheckState TFontFormatModel::KerningCheck() const {
  const int32_t value = Format[csKerning];
  if (!Defined(value)) return TCheckState::Grayed;
  return value != 0 ? TCheckState::Checked : TCheckState::Unchecked;
}

std::optional<int32_t> TFontFormatModel::KerningTenths() const {
  const int32_t value = Format[csKerning];
  if (!Defined(value) || value == 0) return std::nullopt;
  return value * 5;
}

// ---- buttons

void TFontFormatModel::Copy() {
  FCopied.Attrs = Format;
  FCopied.Present = true;
}

// The whole record is replaced, undefined slots included, and the name is derived again from the
// pasted index. Keeping the old name would let ValidateFontName put the former font back.
void TFontFormatModel::Paste() {
  if (!FCopied.Present) return;
  Format = FCopied.Attrs;
  const int32_t font = Format[csFont];
  FontName = Defined(font) && FontManager && font >= 0 && font < FontManager->FontCount()
                 ? AnsiString(FontManager->FontName(font))
                 : AnsiString();
}

TCharFormat TFontFormatModel::Result() const {
  // The language is cleared in a copy, so the working record, and whatever Copy takes from it,
  // keeps its language slot.
  TCharFormat result = Format;
  result[csLanguage] = kUndefined;
  return result;
}

bool TFontFormatModel::ValidateFontName() {
  if (!FontManager) throw std::logic_error("no font manager is registered for the Font Format dialog");
  // Validation works on a local index, so a refused name leaves the font slot as it was and the
  // user can go on editing.
  int32_t index = Format[csFont];
  if (!FontManager->ValidateFontName(index, FontName)) return false;
  Format[csFont] = index;
  return true;
}

std::vector<TSampleRun> FontPreviewRuns(const TCharFormat& format, const WideString& framed) {
  constexpr size_t kFrameChars = 10;
  TCharFormat plain = DefaultCharAttrs;
  // The default font replaces the one in the built-in defaults when the manager has one; a
  // negative index means there is none.
  if (FontManager && FontManager->DefaultFont() >= 0) plain[csFont] = FontManager->DefaultFont();
  TCharFormat sample = format;
  FillUndefinedCharSlots(sample, plain);
  if (sample[csHighlight] == kAnyHighlight) sample[csHighlight] = kAuto;
  // Text shorter than both frames together cannot be split and is shown as one run in the sample
  // format. With 50 characters the runs are 10, 30 and 10 long; with exactly 20 the middle run is
  // empty.
  if (framed.size() < 2 * kFrameChars) return {{framed, sample}};
  return {{framed.substr(0, kFrameChars), plain},
          {framed.substr(kFrameChars, framed.size() - 2 * kFrameChars), sample},
          {framed.substr(framed.size() - kFrameChars), plain}};
}
