#pragma once
// Formatted disk pages of a Word file being written: the 512-byte pages that hold character
// runs (CHPX) and paragraph runs (PAPX) of the text. Runs are added in text order; a page that
// cannot take the next run is finished and a fresh one started. A property list equal to one
// already on the page is shared rather than stored twice.
#include <cstdint>
#include <vector>

class TWordFkpSeries {
public:
  enum TKind : uint8_t { fkChpx, fkPapx };
  explicit TWordFkpSeries(TKind kind);

  // Adds the run fcFirst..fcLim with its property list (a PAPX's begins with its istd).
  // fcFirst counts only on a fresh page: a run starts where the one before it ended.
  void AddRun(uint32_t fcFirst, uint32_t fcLim, const std::vector<uint8_t>& grpprl);
  // Finishes the page being filled (when it holds a run).
  void Finish();

  // Finished pages, 512 bytes each.
  const std::vector<uint8_t>& Pages() const { return FPages; }
  int32_t PageCount() const { return static_cast<int32_t>(FPages.size() / 512); }
  // The first fc of page n and the last fc (the limit of its last run).
  uint32_t FirstFc(int32_t page) const;
  uint32_t LastFc(int32_t page) const;

  // The page being filled, for tests.
  const uint8_t* CurrentPage() const { return FPage; }
  int32_t FreeSpace() const { return FFree; }

private:
  void StartPage();
  int32_t Crun() const { return FPage[511]; }

  TKind FKind;
  uint8_t FPage[512];
  int32_t FNextFree = 0;
  int32_t FFree = 0;
  std::vector<uint8_t> FPages;
};
