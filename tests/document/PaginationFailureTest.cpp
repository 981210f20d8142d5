// Pagination runs as a sensitive operation: an error while it runs goes to the emergency path.
#include "PaginationFixture.h"

#include <stdexcept>

namespace pagination {
namespace {

class FailingHost : public doctest::FakeHost {
public:
  void SensitiveOperationFailed(TDoc& doc, const std::string& message) override {
    Failures.push_back(message);
    FailedDoc = &doc;
  }
  std::vector<std::string> Failures;
  TDoc* FailedDoc = nullptr;
};

// Measures nothing: every paragraph's first line throws.
class ThrowingFormatter : public TLineFormatter {
public:
  void BeginParagraph(TPar&, const TCharFormat&) override {}
  void MeasureLine(TLine&, TStreamInput&) override { throw std::runtime_error("measuring failed"); }
  void FinishLine(TLine&) override {}
};

TEST_F(PaginationTest, AnErrorDuringPaginationGoesToTheEmergencyPath) {
  FailingHost host;
  RegisterDocHost(&host);
  Lines(3);
  ThrowingFormatter throwing;
  RegisterLineFormatter(&throwing);
  PaginateAll();
  RegisterLineFormatter(&TextLineFormatter());
  ASSERT_EQ(host.Failures.size(), 1u);
  EXPECT_EQ(host.Failures[0], "measuring failed");
  EXPECT_EQ(host.FailedDoc, Doc.get());
  EXPECT_EQ(host.Sensitive, 0);  // the operation was left again
  EXPECT_FALSE(Doc->Flag(dfLayoutComplete));
  // The layout comes back in order afterwards.
  Doc->ReformatAllPars();
  EXPECT_EQ(Doc->PageCount(), 0);
  PaginateAll();
  EXPECT_TRUE(Doc->Flag(dfLayoutComplete));
  EXPECT_EQ(PageOfLine(Doc->ParAt(0), 2), 0);
  RegisterDocHost(nullptr);
}

}  // namespace
}  // namespace pagination
