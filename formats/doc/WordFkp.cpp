/*
 * Packs runs into 512-byte pages that fill from both ends: the fc array and the run entries grow
 * up from the start, the property lists grow down from the end, and the last byte counts the runs.
 * FNextFree is where the lists begin and FFree the gap left between the two parts. Pages reach
 * FPages only through Finish, so the caller must call it after the last AddRun, or the page being
 * filled is missing from Pages().
 */
#include "formats/doc/WordFkp.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

constexpr int32_t kPapxEntry = 13;  // word offset + 12-byte PHE

}  // namespace

TWordFkpSeries::TWordFkpSeries(TKind kind) : FKind(kind) { StartPage(); }

void TWordFkpSeries::StartPage() {
  std::memset(FPage, 0, sizeof FPage);
  FNextFree = FKind == fkChpx ? 511 : 510;
  FFree = FNextFree;
}

void TWordFkpSeries::Finish() {
  if (Crun() == 0) return;
  FPages.insert(FPages.end(), FPage, FPage + 512);
  StartPage();
}

uint32_t TWordFkpSeries::FirstFc(int32_t page) const { return ReadLE32(FPages.data() + 512 * page); }

uint32_t TWordFkpSeries::LastFc(int32_t page) const {
  const uint8_t* p = FPages.data() + 512 * page;
  // A page of n runs holds n + 1 fcs, so the last limit is at index n: with 3 runs it is read at
  // byte 12.
  return ReadLE32(p + 4 * p[511]);
}

void TWordFkpSeries::AddRun(uint32_t fcFirst, uint32_t fcLim, const std::vector<uint8_t>& grpprl) {
  const bool chpx = FKind == fkChpx;
  const int32_t length = static_cast<int32_t>(grpprl.size());
  const int32_t entry = chpx ? 1 : kPapxEntry;
  // What a stored list takes: CHPX cb byte + bytes; PAPX zero cb, cb' and the bytes.
  const int32_t stored = chpx ? 1 + length : 2 + length;
  const bool empty = length == 0;
  const auto storedAt = [&](int32_t start) {
    return chpx ? FPage[start] == length && std::memcmp(FPage + start + 1, grpprl.data(), length) == 0
                : FPage[start] == 0 && 2 * FPage[start + 1] == length &&
                      std::memcmp(FPage + start + 2, grpprl.data(), length) == 0;
  };

  int32_t offset = -1;
  int32_t crun = Crun();
  const int32_t rgbStart = [&] { return 4 * (crun + 1); }();
  if (crun > 0 && (chpx ? FFree > 4 : FFree >= 17) && !(chpx && empty)) {
    for (int32_t r = crun - 1; r >= 0 && offset < 0; --r) {
      const int32_t word = FPage[rgbStart + entry * r];
      if (word != 0 && storedAt(2 * word)) offset = word;
    }
  }
  if (chpx && empty) offset = 0;
  if (offset < 0) {
    // Lists start on even bytes because an entry keeps half the offset in one byte: a 3-byte CHPX
    // list on a fresh page goes to (511 - 4) & ~1 = 506 and is entered as 253.
    const int32_t start = (FNextFree - stored) & ~1;
    const int32_t need = (empty && chpx ? 0 : FNextFree - start) + (chpx ? 5 : 17);
    if (crun > 0 && FFree < need) {
      Finish();
      crun = 0;
    }
    // Finish may have moved FNextFree back to the top, so the place is worked out again.
    const int32_t at = (FNextFree - stored) & ~1;
    if (chpx) {
      FPage[at] = static_cast<uint8_t>(length);
      std::memcpy(FPage + at + 1, grpprl.data(), length);
    } else {
      FPage[at] = 0;
      FPage[at + 1] = static_cast<uint8_t>((length + 1) / 2);
      std::memcpy(FPage + at + 2, grpprl.data(), length);
    }
    FFree -= FNextFree - at;
    FNextFree = at;
    offset = at / 2;
  }

  if (crun == 0) {
    WriteLE32(FPage, fcFirst);
    WriteLE32(FPage + 4, fcLim);
    FPage[8] = static_cast<uint8_t>(offset);
    FFree -= 8 + entry;
  } else {
    // The offsets move up by one fc to make room for the new limit.
    const int32_t oldRgb = 4 * (crun + 1);
    // Must come before the new limit is written, since that lands on the first old entry.
    std::memmove(FPage + oldRgb + 4, FPage + oldRgb, static_cast<size_t>(entry * crun));
    WriteLE32(FPage + oldRgb, fcLim);
    std::memset(FPage + oldRgb + 4 + entry * crun, 0, static_cast<size_t>(entry));
    FPage[oldRgb + 4 + entry * crun] = static_cast<uint8_t>(offset);
    FFree -= 4 + entry;
  }
  FPage[511] = static_cast<uint8_t>(crun + 1);
}
