/*
 * Keeps one program-wide pointer to the margins provider, which is not owned; registering again
 * replaces it.
 */
#include "document/paint/PrinterMargins.h"

namespace {

IPrinterMinMargins*& Provider() {
  static IPrinterMinMargins* provider = nullptr;
  return provider;
}

}  // namespace

void RegisterPrinterMinMargins(IPrinterMinMargins* provider) { Provider() = provider; }

IPrinterMinMargins* RegisteredPrinterMinMargins() { return Provider(); }
