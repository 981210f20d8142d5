#pragma once
// The default printer's unprintable margins per page size, asked once and kept for the run:
// the page-settings margin check and the page painter's clip to the printable area ask often.
// Answers are kept for one printer; another default printer empties the cache. A query that
// fails is not kept, so a printer that comes back is asked again.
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

  TMinMarginCache(TDefaultPrinter defaultPrinter, TQuery query);

  // Four zeros when there is no default printer or it cannot say.
  TPrintMargins GetPrinterMinMargins(const TPrintPageSize& page);

private:
  struct TEntry {
    TPrintPageSize Page;
    TPrintMargins Margins;
  };
  TDefaultPrinter FDefaultPrinter;
  TQuery FQuery;
  std::string FPrinter = "?";
  std::vector<TEntry> FEntries;
};

// The leading part of a device entry ("name,driver,port") without its leading blanks.
std::string ExtractPrinterName(const std::string& deviceEntry);
