#include "printing/MinMargins.h"

TMinMarginCache::TMinMarginCache(TDefaultPrinter defaultPrinter, TQuery query)
    : FDefaultPrinter(std::move(defaultPrinter)), FQuery(std::move(query)) {}

TPrintMargins TMinMarginCache::GetPrinterMinMargins(const TPrintPageSize& page) {
  const std::string printer = FDefaultPrinter ? FDefaultPrinter() : std::string();
  if (printer.empty()) return {};
  if (printer == FPrinter)
    for (const TEntry& entry : FEntries)
      if (entry.Page == page) return entry.Margins;
  const std::optional<TPrintMargins> margins = FQuery ? FQuery(printer, page) : std::nullopt;
  if (!margins) return {};
  if (printer != FPrinter) {
    FEntries.clear();
    FPrinter = printer;
  }
  FEntries.push_back({page, *margins});
  return *margins;
}

std::string ExtractPrinterName(const std::string& deviceEntry) {
  const std::string name = deviceEntry.substr(0, deviceEntry.find(','));
  const size_t first = name.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : name.substr(first);
}
