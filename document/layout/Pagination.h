#pragma once
// The paginated layout of a document: the pages that pagination builds, in order, with their
// box trees. The composition root registers its factory (RegisterDocLayoutFactory), so that
// every document paginates through TDoc::Paginate and answers page queries from its box trees.
#include <cstdint>
#include <memory>
#include <vector>

#include "document/DocHost.h"

class TDoc;
class TPage;

class TPaginatedLayout : public TDocLayout {
public:
  explicit TPaginatedLayout(TDoc& doc);
  ~TPaginatedLayout() override;

  // The pages built so far, in order; page i has index i.
  std::vector<std::unique_ptr<TPage>> Pages;

  int32_t PageCount() const override { return static_cast<int32_t>(Pages.size()); }
  TPage* PageAt(int32_t index) const override;
  void FreePagesFrom(int32_t index) override;
  TSection* PageSection(int32_t page) const override;
  bool PageHasTextIn(int32_t page, int32_t firstPar, int32_t lastPar) const override;
  void LayOut(const TViewFollow& follow) override;
  void LineFreed(TLine& line) override;
  bool NextLineTopInBox(const TLine& line, int32_t& top) const override;
  bool BoxInSingleColumnSection(const TBox* box) const override;

  // The pagination runs in progress (a run may start another): while one runs, the draft line
  // area holds still, so that every page and line of the run takes one width.
  int32_t RunDepth = 0;

  // Pages dropped many at once (an edit near the start of a long laid-out document drops every
  // page after it) are cut loose from their lines at once but given back to the memory in
  // portions, by the runs that only add pages: a keystroke never waits for thousands of pages
  // to be freed. Frees at most `most` of them, the latest first; answers how many are left.
  size_t FreeDroppedPages(size_t most);
  size_t DroppedPageCount() const { return FDropped.size(); }

private:
  TDoc& FDoc;
  std::vector<std::unique_ptr<TPage>> FDropped;  // in page order
};

// The document's paginated layout; throws std::logic_error when the document was made without
// the paginated layout factory registered.
TPaginatedLayout& PaginatedLayoutOf(TDoc& doc);

TDocLayoutFactory& PaginatedLayoutFactory();
