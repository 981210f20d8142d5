#pragma once
// A printer whose unprintable margins are fixed (a quarter inch at the sides, a half inch at top
// and bottom unless a test sets others); the page widths it was asked about are recorded. It
// stands where the print system answers.
#include <cstdint>
#include <vector>

#include "document/paint/PrinterMargins.h"

namespace testsupport {

class TFixedPrinterMinMargins final : public IPrinterMinMargins {
public:
  TUnprintableMargins MinMargins(const TPageParams& page) override {
    Asked.push_back(page.Width);
    return Margins;
  }
  TUnprintableMargins Margins{360, 720, 360, 720};  // a quarter and a half inch
  std::vector<int32_t> Asked;
};

}  // namespace testsupport
