#pragma once
// The printer's unprintable border, as print preview shows it: a page in print preview paints
// only inside the area the default printer can print on its paper. The program registers the
// printing subsystem's answer at start-up; with none registered (a document engine without a
// program around it), preview pages are painted whole.
#include <cstdint>

struct TPageParams;

// Margins in twips.
struct TUnprintableMargins {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  friend bool operator==(const TUnprintableMargins&, const TUnprintableMargins&) = default;
};

class IPrinterMinMargins {
public:
  virtual ~IPrinterMinMargins() = default;
  // The default printer's minimum margins for the page's paper size and orientation (zeros when
  // there is no printer or it cannot say).
  virtual TUnprintableMargins MinMargins(const TPageParams& page) = 0;
};

void RegisterPrinterMinMargins(IPrinterMinMargins* provider);
// nullptr when none is registered.
IPrinterMinMargins* RegisteredPrinterMinMargins();
