/*
 * Translates between the slots of a paragraph format and what the dialog's boxes show and accept.
 * The reading methods derive each box from Format on every call, and the typing and choosing
 * methods write straight back to it, so there is no second copy to keep in step. Left and
 * first-line indent are coupled, as are line spacing and its rule, and each pair must be changed
 * together. FMultipleChosen is the one piece of display state that the slots cannot express. An
 * empty input becomes undefined only in patterns mode; otherwise most setters ignore it.
 */
#include "dialogs/ParaFormatModel.h"

#include <cstdlib>

#include "core/FormatSlots.h"
#include "core/MeasureUnits.h"
#include "core/Types.h"
#include "document/DeviceUnits.h"

namespace {

constexpr int32_t kDefaultFirstLine = 720;  // half an inch

// The slots that tie a paragraph to its place; Paste keeps the dialog's own.
constexpr int kPlaceSlots[] = {psStyle, psOutlineLevel, psList, psListLevel, psInTable};

}  // namespace

TParaFormatModel::TParaFormatModel(const TParFormat& format, uint8_t flags) : Format(format), FFlags(flags) {}

// ---- record to controls

std::optional<int32_t> TParaFormatModel::LeftShown() const {
  const int32_t left = Format[psLeftIndent], first = Format[psFirstIndent];
  if (!IsDefined(left)) return std::nullopt;
  // A left indent of 1440 with a first line of -360 shows 1080. An undefined first line counts as
  // no outdent.
  return IsDefined(first) && first < 0 ? left + first : left;
}

std::optional<TFirstLine> TParaFormatModel::FirstLineChoice() const {
  const int32_t first = Format[psFirstIndent];
  if (!IsDefined(first)) return std::nullopt;
  return first == 0 ? TFirstLine::None : first > 0 ? TFirstLine::Indent : TFirstLine::Outdent;
}

std::optional<int32_t> TParaFormatModel::FirstLineAmount() const {
  const int32_t first = Format[psFirstIndent];
  if (!IsDefined(first) || first == 0) return std::nullopt;
  return std::abs(first);
}

std::optional<TLineSpacing> TParaFormatModel::LineSpacingChoice() const {
  const int32_t value = Format[psLineSpacing], rule = Format[psLineMultiple];
  if (!IsDefined(value) || !IsDefined(rule)) return std::nullopt;
  if (rule == 1) {
    // Without this flag a multiple typed as 100, stored as 240, would jump to Single.
    if (FMultipleChosen) return TLineSpacing::Multiple;
    switch (value) {
      case 240: return TLineSpacing::Single;
      case 360: return TLineSpacing::OneAndAHalf;
      case 480: return TLineSpacing::Double;
      default: return TLineSpacing::Multiple;
    }
  }
  // Zero counts as Exactly, because only a positive height means at least.
  return value <= 0 ? TLineSpacing::Exactly : TLineSpacing::AtLeast;
}

bool TParaFormatModel::LinesMode() const {
  const int32_t rule = Format[psLineMultiple];
  // An undefined rule or value counts as lines, so a number typed into an undefined edit is taken
  // as a multiple.
  return !IsDefined(rule) || !IsDefined(Format[psLineSpacing]) || rule == 1;
}

std::optional<int32_t> TParaFormatModel::LineSpacingValue() const {
  const std::optional<TLineSpacing> choice = LineSpacingChoice();
  if (!choice) return std::nullopt;
  const int32_t value = Format[psLineSpacing];
  switch (*choice) {
    case TLineSpacing::Single:
    case TLineSpacing::OneAndAHalf:
    case TLineSpacing::Double: return std::nullopt;
    // A stored 300 shows 300 x 100 / 240 = 125, that is 1.25 lines.
    case TLineSpacing::Multiple: return MulDiv(value, 100, 240);
    case TLineSpacing::AtLeast:
    case TLineSpacing::Exactly: return std::abs(TwipsToPt100(value));
  }
  return std::nullopt;
}

std::optional<int32_t> TParaFormatModel::SpacingPt100(int32_t twips) {
  if (!IsDefined(twips)) return std::nullopt;
  // -100 is minus one point, the same length as the -20 twips of kAutoSpacing, so TypeSpacing
  // turns it back into the automatic value.
  return twips == kAutoSpacing ? -100 : TwipsToPt100(twips);
}

// ---- control to record

void TParaFormatModel::BringBackLeft() {
  int32_t& left = Format[psLeftIndent];
  const int32_t first = Format[psFirstIndent];
  if (IsDefined(left) && IsDefined(first) && first < 0) left += first;
}

void TParaFormatModel::TypeLeft(std::optional<int32_t> twips) {
  if (!twips) {
    if (Patterns()) Format[psLeftIndent] = kUndefined;
    return;
  }
  const int32_t first = Format[psFirstIndent];
  // The box shows the leftmost edge: under an outdent the body stands further right.
  Format[psLeftIndent] = IsDefined(first) && first < 0 ? *twips - first : *twips;
}

void TParaFormatModel::TypeRight(std::optional<int32_t> twips) {
  if (twips)
    Format[psRightIndent] = *twips;
  else if (Patterns())
    Format[psRightIndent] = kUndefined;
}

// The left edge is restored first so that switching between the choices does not make the body
// drift. The former amount is kept, and kDefaultFirstLine serves when there is none.
void TParaFormatModel::ChooseFirstLine(std::optional<TFirstLine> choice) {
  if (!choice) return;
  BringBackLeft();
  int32_t& first = Format[psFirstIndent];
  const int32_t amount = IsDefined(first) && first != 0 ? std::abs(first) : kDefaultFirstLine;
  switch (*choice) {
    case TFirstLine::None: first = 0; break;
    case TFirstLine::Indent: first = amount; break;
    case TFirstLine::Outdent:
      first = -amount;
      // Subtracting the negative first line moves the body right: from an edge of 1080 with an
      // amount of 360 the left indent becomes 1440, and LeftShown still gives 1080.
      if (IsDefined(Format[psLeftIndent])) Format[psLeftIndent] -= first;
      break;
  }
}

void TParaFormatModel::TypeFirstLineAmount(std::optional<int32_t> twips) {
  // The sign must be read before the slot is overwritten, because the typed amount loses its own
  // sign below.
  const bool outdent = FirstLineChoice() == TFirstLine::Outdent;
  BringBackLeft();
  int32_t& first = Format[psFirstIndent];
  if (!twips) {
    // Unlike the other edits, an emptied amount outside patterns mode is not ignored but removes
    // the first-line indent.
    first = Patterns() ? kUndefined : 0;
    return;
  }
  const int32_t amount = std::abs(*twips);
  // An amount of 0 drops the outdent, and FirstLineChoice then reports None.
  if (outdent && amount != 0) {
    first = -amount;
    if (IsDefined(Format[psLeftIndent])) Format[psLeftIndent] += amount;
  } else {
    first = amount;
  }
}

void TParaFormatModel::TypeSpacing(int slot, std::optional<int32_t> pt100) {
  if (slot != psSpaceBefore && slot != psSpaceAfter) return;
  if (!pt100) {
    if (Patterns()) Format[slot] = kUndefined;
    return;
  }
  int32_t twips = Pt100ToTwips(*pt100);
  // Anything between a twip and a point below zero is automatic.
  if (twips >= -19 && twips <= -1) twips = kAutoSpacing;
  Format[slot] = twips;
}

void TParaFormatModel::ChooseLineSpacing(std::optional<TLineSpacing> choice) {
  if (!choice) {
    if (Patterns()) Format[psLineSpacing] = Format[psLineMultiple] = kUndefined;
    return;
  }
  // Value and rule for each choice, indexed by TLineSpacing, so the rows must keep the order of
  // that enum.
  static constexpr int32_t kPairs[6][2] = {{240, 1}, {360, 1}, {480, 1}, {240, 0}, {-240, 0}, {720, 1}};
  const auto index = static_cast<size_t>(*choice);
  Format[psLineSpacing] = kPairs[index][0];
  Format[psLineMultiple] = kPairs[index][1];
  FMultipleChosen = *choice == TLineSpacing::Multiple;
}

void TParaFormatModel::TypeLineSpacing(std::optional<int32_t> hundredths) {
  if (!hundredths) {
    if (Patterns()) Format[psLineSpacing] = kUndefined;
    return;
  }
  if (LinesMode()) {
    // Writing the rule also settles an undefined one: typing 125 there stores 125 x 240 / 100 =
    // 300 with rule 1.
    Format[psLineMultiple] = 1;
    Format[psLineSpacing] = MulDiv(*hundredths, 240, 100);
    FMultipleChosen = true;
  } else {
    // Read before the spacing is replaced, since the sign of the old value is all that tells
    // AtLeast from Exactly.
    const bool atLeast = LineSpacingChoice() == TLineSpacing::AtLeast;
    Format[psLineMultiple] = 0;
    const int32_t twips = std::abs(Pt100ToTwips(*hundredths));
    Format[psLineSpacing] = atLeast ? twips : -twips;
  }
}

void TParaFormatModel::SetSlot(int slot, std::optional<int32_t> value) {
  if (slot < 0 || slot >= kParSlotCount) return;
  // Covers clearing as well as setting, so a fixed outline level survives both.
  if (slot == psOutlineLevel && OutlineFixed()) return;
  if (value)
    Format[slot] = *value;
  else if (Patterns())
    Format[slot] = kUndefined;
}

// Does not ask for patterns mode, unlike passing nullopt to SetSlot.
void TParaFormatModel::SetUndefined(int slot) {
  if (slot < 0 || slot >= kParSlotCount) return;
  if (slot == psFirstIndent) BringBackLeft();  // the left box keeps showing the leftmost edge
  Format[slot] = kUndefined;
  // The spacing value cannot be read without its rule, being either a multiple or a height, so
  // both go together.
  if (slot == psLineMultiple) Format[psLineSpacing] = kUndefined;
}

// ---- buttons

bool TParaFormatModel::CanPaste() { return CopiedParaFormat.Present; }

void TParaFormatModel::Copy() const { CopyParaFormat(Format.Slots, AnsiString()); }

void TParaFormatModel::Paste() {
  if (!CopiedParaFormat.Present) return;
  TParFormat pasted;
  for (int slot = 0; slot < kParSlotCount; ++slot) pasted[slot] = CopiedParaFormat.Slots[slot];
  // Must follow the loop that copies all slots, as it puts the dialog's own values back over the
  // copied ones.
  for (int slot : kPlaceSlots) pasted[slot] = Format[slot];
  Format = pasted;
  // The flag belongs to the replaced record; left set, a pasted 240 with rule 1 would show as
  // Multiple instead of Single.
  FMultipleChosen = false;
}
