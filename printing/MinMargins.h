#pragma once
// The default printer's unprintable margins per page size, asked once and kept for the run:
// the page-settings margin check and the page painter's clip to the printable area ask often
// (print preview asks on every page paint). Answers are kept for one printer; another default
// printer empties the cache. Which printer is the default, and a query that failed, are asked
// of the print system again only after a short while, so a painted page never waits on it and a
// printer that comes back (or a new default) is still seen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/PrintDevice.h"
#include "printing/SheetLayout.h"

class TMinMarginCache {
public:
  // The system's default printer ("" none) and its margins for a page (twips, in the page's
  // orientation; nullopt when the printer cannot say).
  using TDefaultPrinter = std::function<std::string()>;
  using TQuery = std::function<std::optional<TPrintMargins>(const std::string& printer, const TPrintPageSize& page)>;
  // A monotonic clock in milliseconds.
  using TClock = std::function<int64_t()>;
  static constexpr int64_t kRecheckMs = 2000;

  TMinMarginCache(TDefaultPrinter defaultPrinter, TQuery query, TClock clock);

  // Four zeros when there is no default printer or it cannot say.
  TPrintMargins GetPrinterMinMargins(const TPrintPageSize& page);

private:
  struct TEntry {
    TPrintPageSize Page;
    TPrintMargins Margins;
  };
  TDefaultPrinter FDefaultPrinter;
  TQuery FQuery;
  TClock FClock;
  std::optional<int64_t> FCheckedAt;
  std::string FPrinter;
  std::vector<TEntry> FEntries;
  std::vector<TPrintPageSize> FFailed;
};

// The leading part of a device entry ("name,driver,port") without its leading blanks.
std::string ExtractPrinterName(const std::string& deviceEntry);
