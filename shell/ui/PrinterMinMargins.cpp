/*
 * Answers print preview's question about a page's unprintable margins through a cache, which is
 * given three functions: one names the default printer, one queries a device for a paper size, one
 * tells the time in milliseconds.
 */
#include "shell/ui/PrinterMinMargins.h"

#include <chrono>
#include <memory>

#include "document/Section.h"
#include "platform/ui/QtPrintDevice.h"

TShellPrinterMinMargins::TShellPrinterMinMargins()
    : FCache([] { return TQtPrintDevice::DefaultPrinterName(); },
             [](const std::string& printer, const TPrintPageSize& page) -> std::optional<TPrintMargins> {
               const std::unique_ptr<TQtPrintDevice> device = TQtPrintDevice::ForPrinter(printer);
               // No value means the query failed, which is different from margins of zero.
               if (!device->IsValid()) return std::nullopt;
               device->SetPaper(page.Width, page.Height, page.Landscape);
               return device->MinimumMargins();
             },
             [] {
               // The steady clock does not jump when the system time is set, so time differences
               // stay right.
               return std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now().time_since_epoch())
                   .count();
             }) {}

TUnprintableMargins TShellPrinterMinMargins::MinMargins(const TPageParams& page) {
  const TPrintMargins margins = FCache.GetPrinterMinMargins({page.Width, page.Height, page.Landscape != 0});
  return {margins.Left, margins.Top, margins.Right, margins.Bottom};
}
