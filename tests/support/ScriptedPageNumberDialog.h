#pragma once
// The page-number dialogs as a test answers them: the Page Numbers dialog sets the position and
// alignment given (and the first-page choice when one is given); the numbering-format dialog
// keeps the format it was shown and puts the chosen one in its place. Both confirm unless told
// to cancel; the showings of the Page Numbers dialog are counted.
#include <optional>

#include "core/Options.h"
#include "editing/PageNumbering.h"

namespace testsupport {

class TScriptedPageNumberDialog final : public TPageNumberDialog {
public:
  bool Confirm = true;
  int32_t Position = 0, Alignment = 0;
  std::optional<bool> FirstPage;
  int Shown = 0;
  TPageNumbering Seen, Chosen;

  bool EditPageNumbers(TDoc&, TPageNumOptions& options) override {
    ++Shown;
    options.PageNumPos = Position, options.PageNumAlign = Alignment;
    if (FirstPage) options.FirstPage = *FirstPage;
    return Confirm;
  }
  bool EditPageNumberFormat(TDoc&, TPageNumbering& numbering) override {
    Seen = numbering;
    numbering = Chosen;
    return Confirm;
  }
};

}  // namespace testsupport
