// The default printer's minimum margins: asked once per page size, forgotten with another
// printer; which printer is the default, and a failed query, asked again only after a while.
#include <gtest/gtest.h>

#include "printing/MinMargins.h"

namespace {

constexpr int64_t kWhile = TMinMarginCache::kRecheckMs;

TEST(MinMarginsTest, EachPageSizeIsAskedOnceAndAnotherPrinterStartsAfresh) {
  std::string printer = "Laser";
  int queries = 0, defaultAsked = 0;
  int64_t now = 0;
  TMinMarginCache cache(
      [&] {
        ++defaultAsked;
        return printer;
      },
      [&](const std::string& name, const TPrintPageSize& page) -> std::optional<TPrintMargins> {
        ++queries;
        const int32_t m = name == "Laser" ? 360 : 180;
        return page.Landscape ? TPrintMargins{m, 2 * m, m, 2 * m} : TPrintMargins{m, m, m, m};
      },
      [&] { return now; });
  const TPrintPageSize a4{11906, 16838, false}, a4Landscape{16838, 11906, true};
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{360, 360, 360, 360}));
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{360, 360, 360, 360}));
  EXPECT_EQ(cache.GetPrinterMinMargins(a4Landscape), (TPrintMargins{360, 720, 360, 720}));
  EXPECT_EQ(queries, 2);
  // Many page paints in a moment ask the print system which printer is the default once.
  for (int paint = 0; paint < 50; ++paint) cache.GetPrinterMinMargins(a4);
  EXPECT_EQ(defaultAsked, 1);

  // A new default printer is seen after a while, and its margins asked afresh.
  printer = "Inkjet";
  now += kWhile - 1;
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{360, 360, 360, 360}));
  now += 1;
  EXPECT_EQ(cache.GetPrinterMinMargins(a4), (TPrintMargins{180, 180, 180, 180}));
  EXPECT_EQ(defaultAsked, 2);
  EXPECT_EQ(queries, 3);
  printer = "Laser";
  now += kWhile;
  cache.GetPrinterMinMargins(a4);
  EXPECT_EQ(queries, 4);
}

TEST(MinMarginsTest, AFailedQueryIsAskedAgainOnlyAfterAWhile) {
  bool online = false;
  int queries = 0;
  int64_t now = 1000;
  TMinMarginCache cache([] { return std::string("Laser"); },
                        [&](const std::string&, const TPrintPageSize&) -> std::optional<TPrintMargins> {
                          ++queries;
                          if (!online) return std::nullopt;
                          return TPrintMargins{250, 250, 250, 250};
                        },
                        [&] { return now; });
  const TPrintPageSize letter{12240, 15840, false}, legal{12240, 20160, false};
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), TPrintMargins{});
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), TPrintMargins{});
  EXPECT_EQ(queries, 1);
  // Another page size is its own question.
  EXPECT_EQ(cache.GetPrinterMinMargins(legal), TPrintMargins{});
  EXPECT_EQ(queries, 2);
  online = true;
  now += kWhile;
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), (TPrintMargins{250, 250, 250, 250}));
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), (TPrintMargins{250, 250, 250, 250}));
  EXPECT_EQ(queries, 3);
  // Once answered, kept: the printer going away later does not take the answer back.
  online = false;
  now += kWhile;
  EXPECT_EQ(cache.GetPrinterMinMargins(letter), (TPrintMargins{250, 250, 250, 250}));
  EXPECT_EQ(queries, 3);
}

TEST(MinMarginsTest, NoDefaultPrinterGivesZeros) {
  int queries = 0;
  std::string printer;
  int64_t now = 0;
  TMinMarginCache cache([&] { return printer; },
                        [&](const std::string&, const TPrintPageSize&) -> std::optional<TPrintMargins> {
                          ++queries;
                          return TPrintMargins{1, 1, 1, 1};
                        },
                        [&] { return now; });
  EXPECT_EQ(cache.GetPrinterMinMargins({12240, 15840, false}), TPrintMargins{});
  EXPECT_EQ(queries, 0);
  // A printer installed later is found.
  printer = "Laser";
  now += kWhile;
  EXPECT_EQ(cache.GetPrinterMinMargins({12240, 15840, false}), (TPrintMargins{1, 1, 1, 1}));
  EXPECT_EQ(ExtractPrinterName("  Laser Jet,winspool,Ne00:"), "Laser Jet");
  EXPECT_EQ(ExtractPrinterName("Solo"), "Solo");
  EXPECT_EQ(ExtractPrinterName(""), "");
}

}  // namespace
