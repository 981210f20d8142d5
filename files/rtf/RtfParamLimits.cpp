// The range each numeric control word may take in the model. A file may say anything ("\sl2147483648",
// "\margr-99999999"); every parameter that becomes a length, a count or a size is held to the range
// the document model and layout work with as the word is scanned, so the code that applies a word
// never sees a value beyond it. Lengths are in twips: 31680 (22 inches) is the largest page side
// and the largest indent, spacing or cell boundary the model keeps.
#include <algorithm>
#include <array>
#include <cstdint>

#include "document/AutoList.h"
#include "document/Section.h"
#include "files/rtf/RtfWords.h"

namespace {

constexpr int32_t kMaxLength = 31680;  // twips
constexpr int32_t kMaxCount = 32767;   // page, note and list numbers

struct TParamLimit {
  int Word;
  int32_t Low;
  int32_t High;
};

constexpr TParamLimit kParamLimits[] = {
    // character format
    {rw_expnd, -kMaxLength / 5, kMaxLength / 5},  // quarter points, stored in twips
    {rw_expndtw, -kMaxLength, kMaxLength},
    {rw_up, 0, 3276},  // half points
    {rw_dn, 0, 3276},
    {rw_kerning, 0, 3276},
    {rw_uc, 0, 255},
    // paragraph format
    {rw_fi, -kMaxLength, kMaxLength},
    {rw_li, -kMaxLength, kMaxLength},
    {rw_ri, -kMaxLength, kMaxLength},
    {rw_sb, 0, kMaxLength},
    {rw_sa, 0, kMaxLength},
    {rw_sl, -kMaxLength, kMaxLength},
    {rw_slmult, 0, 1},
    {rw_ilvl, 0, kListLevels - 1},
    {rw_pnlvl, 0, 11},
    {rw_pnindent, -kMaxLength, kMaxLength},
    {rw_tx, 0, kMaxLength},
    {rw_tb, 0, kMaxLength},
    // the document
    {rw_deftab, 0, kMaxLength},
    {rw_hyphconsec, 0, kMaxCount},
    {rw_hyphhotz, 0, kMaxLength},
    {rw_viewscale, 0, 500},
    {rw_dskparnr, 0, INT32_MAX},
    {rw_dskcharnr, 0, INT32_MAX},
    // page and sections
    {rw_paperw, 0, kMaxLength},
    {rw_paperh, 0, kMaxLength},
    {rw_pgwsxn, 0, kMaxLength},
    {rw_pghsxn, 0, kMaxLength},
    {rw_margl, 0, kMaxLength},
    {rw_margr, 0, kMaxLength},
    {rw_margt, 0, kMaxLength},
    {rw_margb, 0, kMaxLength},
    {rw_marglsxn, 0, kMaxLength},
    {rw_margrsxn, 0, kMaxLength},
    {rw_margtsxn, 0, kMaxLength},
    {rw_margbsxn, 0, kMaxLength},
    {rw_headery, 0, kMaxLength},
    {rw_footery, 0, kMaxLength},
    {rw_cols, 1, kMaxColumns},
    {rw_colno, 1, kMaxColumns},
    {rw_colsx, 0, kMaxLength},
    {rw_colw, 0, kMaxLength},
    {rw_colsr, 0, kMaxLength},
    {rw_pgnstarts, 0, kMaxCount},
    {rw_ftnstart, 1, 16383},
    {rw_sftnstart, 1, 16383},
    {rw_aftnstart, 1, 16383},
    {rw_saftnstart, 1, 16383},
    // tables
    {rw_cellx, 0, kMaxLength},
    {rw_clpadl, 0, kMaxLength},
    {rw_clpadt, 0, kMaxLength},
    {rw_clpadr, 0, kMaxLength},
    {rw_clpadb, 0, kMaxLength},
    {rw_trleft, -kMaxLength, kMaxLength},
    {rw_trrh, -kMaxLength, kMaxLength},
    {rw_trgaph, 0, kMaxLength},
    {rw_trpaddl, 0, kMaxLength},
    {rw_trpaddt, 0, kMaxLength},
    {rw_trpaddr, 0, kMaxLength},
    {rw_trpaddb, 0, kMaxLength},
    {rw_trftswidth, 0, 3},
    {rw_trwwidth, 0, kMaxLength},
    {rw_brdrw, 0, 640},
    {rw_shading, 0, 10000},
    // lists
    {rw_levelstartat, 0, kMaxCount},
    {rw_pnstart, 0, kMaxCount},
    {rw_levelnfc, 0, 255},
    {rw_levelfollow, 0, 2},
    {rw_leveljc, 0, 2},
    // pictures and objects
    {rw_picw, 0, 0xFFFF},
    {rw_pich, 0, 0xFFFF},
    {rw_picwgoal, 0, kMaxLength},
    {rw_pichgoal, 0, kMaxLength},
    {rw_picscalex, 1, 1000},
    {rw_picscaley, 1, 1000},
    {rw_objw, 0, kMaxLength},
    {rw_objh, 0, kMaxLength},
    // dates
    {rw_yr, 0, 9999},
    {rw_mo, 0, 12},
    {rw_dy, 0, 31},
    {rw_hr, 0, 23},
    {rw_min, 0, 59},
    {rw_sec, 0, 59},
};

struct TLimitTable {
  std::array<int32_t, kRtfWordCount> Low{};
  std::array<int32_t, kRtfWordCount> High{};
  constexpr TLimitTable() {
    for (int i = 0; i < kRtfWordCount; ++i) {
      Low[i] = INT32_MIN;
      High[i] = INT32_MAX;
    }
    for (const TParamLimit& limit : kParamLimits) {
      Low[limit.Word] = limit.Low;
      High[limit.Word] = limit.High;
    }
  }
};

constexpr TLimitTable kLimits;

}  // namespace

int32_t LimitRtfParam(int id, int32_t value) {
  if (id < 0 || id >= kRtfWordCount) return value;
  return std::clamp(value, kLimits.Low[static_cast<size_t>(id)], kLimits.High[static_cast<size_t>(id)]);
}
