#include "dialogs/PageNumbers.h"

#include <algorithm>

#include "core/Options.h"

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
