/*
 * Keeps the print system out of frequent margin requests by remembering both answers and failures
 * per page size. Failures are dropped at each recheck, known margins only when the default
 * printer's name has changed.
 */
#include "printing/MinMargins.h"

TMinMarginCache::TMinMarginCache(TDefaultPrinter defaultPrinter, TQuery query, TClock clock)
    : FDefaultPrinter(std::move(defaultPrinter)), FQuery(std::move(query)), FClock(std::move(clock)) {}

TPrintMargins TMinMarginCache::GetPrinterMinMargins(const TPrintPageSize& page) {
  const int64_t now = FClock();
  // A call 1999 ms after the last check still uses the kept name; one at 2000 ms asks again.
  if (!FCheckedAt || now - *FCheckedAt >= kRecheckMs) {
    FCheckedAt = now;
    FFailed.clear();
    const std::string printer = FDefaultPrinter();
    if (printer != FPrinter) {
      FEntries.clear();
      FPrinter = printer;
    }
  }
  if (FPrinter.empty()) return {};
  for (const TEntry& entry : FEntries)
    if (entry.Page == page) return entry.Margins;
  for (const TPrintPageSize& failed : FFailed)
    if (failed == page) return {};
  const std::optional<TPrintMargins> margins = FQuery(FPrinter, page);
  if (!margins) {
    FFailed.push_back(page);
    return {};
  }
  FEntries.push_back({page, *margins});
  return *margins;
}

std::string ExtractPrinterName(const std::string& deviceEntry) {
  // Without a comma the whole entry is the name.
  const std::string name = deviceEntry.substr(0, deviceEntry.find(','));
  const size_t first = name.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : name.substr(first);
}
