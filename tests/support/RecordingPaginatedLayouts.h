#pragma once
// The program's paginated layout for every document, recording how often a whole document is laid
// out again.
#include <memory>

#include "document/DocHost.h"
#include "document/layout/Pagination.h"

namespace testsupport {

class TRecordingPaginatedLayouts final : public TDocLayoutFactory {
public:
  int LayOuts = 0;

  std::unique_ptr<TDocLayout> CreateDocLayout(TDoc& doc) override { return std::make_unique<TCounted>(doc, LayOuts); }

private:
  class TCounted final : public TPaginatedLayout {
  public:
    TCounted(TDoc& doc, int& layOuts) : TPaginatedLayout(doc), FLayOuts(layOuts) {}
    void LayOut(const TViewFollow& follow) override {
      ++FLayOuts;
      TPaginatedLayout::LayOut(follow);
    }

  private:
    int& FLayOuts;
  };
};

}  // namespace testsupport
