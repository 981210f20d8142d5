// The default printer's minimum margins: asked once per page size, forgotten with another
// printer, and a failed query never kept.
#include <gtest/gtest.h>

#include "printing/MinMargins.h"

namespace {

TEST(MinMarginsTest, EachPageSizeIsAskedOnceAndAnotherPrinterStartsAfresh) {
  std::string printer = "Laser";
  int queries = 0;
  TMinMarginCache cache([&] { return printer; },
                        [&](const std::string& name, const TPrintPageSize& page) -> std::optional<TPrintMargins> {
                          ++queries;
                          const int32_t m = name == "Laser" ? 360 : 180;
                          return page.Landscape ? TPrintMargins{m, 2 * m, m, 2 * m} : TPrintMargins{m, m, m, m};
                        });
  const TPrintPageSize a4{11906, 16838, false}, a4Landscape{16838, 11906, true};
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{360, 360, 360, 360}));
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{360, 360, 360, 360}));
  EXPECT_EQ(queries, 1);
  EXPECT_EQ(cache.GetPrinterMinMargins(a4Landscape), (TPrintMargins{360, 720, 360, 720}));
  EXPECT_EQ(queries, 2);
  printer = "Inkjet";
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{180, 180, 180, 180}));
  EXPECT_EQ(queries, 3);
  printer = "Laser";
  cache.GetPrinterMinMargins(a4);
  EXPECT_EQ(queries, 4);
}

TEST(MinMarginsTest, AFailedQueryIsNotKept) {
  bool online = false;
  int queries = 0;
  TMinMarginCache cache([] { return std::string("Laser"); },
                        [&](const std::string&, const TPrintPageSize&) -> std::optional<TPrintMargins> {
                          ++queries;
                          if (!online) return std::nullopt;
                          return TPrintMargins{250, 250, 250, 250};
                        });
  const TPrintPageSize letter{12240, 15840, false};
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), TPrintMargins{});
  online = true;
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), (TPrintMargins{250, 250, 250, 250}));
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), (TPrintMargins{250, 250, 250, 250}));
  EXPECT_EQ(queries, 2);
}

TEST(MinMarginsTest, NoDefaultPrinterGivesZeros) {
  int queries = 0;
  TMinMarginCache cache([] { return std::string(); },
                        [&](const std::string&, const TPrintPageSize&) -> std::optional<TPrintMargins> {
                          ++queries;
                          return TPrintMargins{1, 1, 1, 1};
                        });
  EXPECT_EQ(cache.GetPrinterMinMargins({12240, 15840, false}), TPrintMargins{});
  EXPECT_EQ(queries, 0);
  EXPECT_EQ(ExtractPrinterName("  Laser Jet,winspool,Ne00:"), "Laser Jet");
  EXPECT_EQ(ExtractPrinterName("Solo"), "Solo");
  EXPECT_EQ(ExtractPrinterName(""), "");
}

}  // namespace
