#pragma once
// The default printer's unprintable margins for print preview: asked of the CUPS queue through
// the print device, kept per paper size for the default printer (a query that fails is not kept).
#include "document/paint/PrinterMargins.h"
#include "printing/MinMargins.h"

class TShellPrinterMinMargins final : public IPrinterMinMargins {
public:
  TShellPrinterMinMargins();
  TUnprintableMargins MinMargins(const TPageParams& page) override;

private:
  TMinMarginCache FCache;
};
