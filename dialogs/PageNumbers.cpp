/*
 * Turns stored page-number options into values the two dialogs can edit, and writes them back on
 * request. Both constructors bring their input into range, so the other methods work on valid
 * choices until a public field is set from outside. A negative Start means continued numbering;
 * EditValue is kept apart from it so that the edit has a number to show meanwhile.
 */
#include "dialogs/PageNumbers.h"

#include <algorithm>

#include "core/Options.h"
#include "document/AutoList.h"

TPageNumbersChoice::TPageNumbersChoice(const TPageNumOptions& options)
    : Position(std::clamp(options.PageNumPos, 0, 1)),
      Alignment(std::clamp(options.PageNumAlign, 0, 4)),
      FirstPage(options.FirstPage) {}

int32_t TPageNumbersChoice::NumberSide(int32_t page) const {
  if (!FacingPages()) return Alignment;
  // Inside: towards the binding, so right on the left page and left on the right page.
  const bool leftPage = page == 0;
  if (Alignment == 3) return leftPage ? 2 : 0;
  return leftPage ? 0 : 2;
}

void TPageNumbersChoice::Store(TPageNumOptions& options) const {
  options.PageNumPos = Position;
  options.PageNumAlign = Alignment;
  options.FirstPage = FirstPage;
}

TPageNumberFormatChoice::TPageNumberFormatChoice(const TPageNumbering& numbering)
    : Style(numbering.Format < kPageNumberStyles ? numbering.Format : 0),
      Start(numbering.Start < 0 ? -1 : std::min(numbering.Start, kMaxPageNumberStart)) {
  // Continued numbering leaves EditValue at its default of 1.
  if (Start >= 0) EditValue = Start;
}

std::string TPageNumberFormatChoice::StyleSample(int32_t style) {
  std::string sample;
  for (int32_t number = 1; number <= 7; ++number) sample += FormatNumber(number, style) + ", ";
  return sample + "...";
}

void TPageNumberFormatChoice::RestartClicked() {
  Start = 1;
  EditValue = 1;
}

// The lower bound of 0 means that an edited value cannot turn numbering back to continued.
void TPageNumberFormatChoice::StartEdited(int32_t value) {
  Start = std::clamp(value, 0, kMaxPageNumberStart);
  EditValue = Start;
}

// The comparison is with the values already brought into range, so a stored start of 40000, held
// as 32766, counts as a change even without an edit.
bool TPageNumberFormatChoice::Store(TPageNumbering& numbering) const {
  if (numbering.Format == Style && numbering.Start == Start) return false;
  numbering.Format = static_cast<uint8_t>(Style);
  numbering.Start = Start;
  return true;
}
