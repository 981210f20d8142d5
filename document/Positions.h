#pragma once
// Document positions, ranges and spans.
//
// A position is (paragraph index in the document's one paragraph list, character index in the
// paragraph); its page and line are hints kept by the caret code and copied along, never
// compared. Positions are 16 bytes and ranges 32, as fragments store them.
#include <cstdint>

struct TDocPos {
  int32_t Par = 0;
  int32_t Char = 0;
  int32_t Page = 0;  // hint
  int32_t Line = 0;  // hint
};

struct TDocRange {
  TDocPos Start;
  TDocPos End;
};

// A run within one paragraph.
struct TDocSpan {
  TDocPos Pos;
  int32_t Count = 0;
};

static_assert(sizeof(TDocPos) == 16 && sizeof(TDocRange) == 32, "stored in fragments as bytes");

class TCompoundFragment;

// Sets paragraph and character; page and line keep what they were.
void MakeDocPos(int32_t par, int32_t ch, TDocPos& pos);
void MakeDocRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar,
                  TDocRange& range);
// -1, 0 or 1 by paragraph, then character.
int ComparePositions(const TDocPos& a, const TDocPos& b);
inline bool SamePosition(const TDocPos& a, const TDocPos& b) { return a.Par == b.Par && a.Char == b.Char; }

bool IsEmptyRange(const TDocRange& range);
bool SameRange(const TDocRange& a, const TDocRange& b);
void SpanToRange(const TDocSpan& span, TDocRange& range);
// start <= pos < end.
bool PosInRange(const TDocPos& pos, const TDocRange& range);
// start <= pos <= end.
bool PosInClosedRange(const TDocPos& pos, const TDocRange& range);
bool PosInFragment(const TDocPos& pos, const TCompoundFragment& fragment);
bool PosInClosedFragment(const TDocPos& pos, const TCompoundFragment& fragment);

// The later start and the earlier end, each copied whole from the range it comes from; true
// when that start precedes that end. out may be nullptr; when given it is always written.
bool IntersectRanges(TDocRange* out, const TDocRange& a, const TDocRange& b);
// The stretches covered by exactly one of the ranges, in order; answers how many (0 to 2).
int RangeSymmetricDifference(TDocRange& out1, TDocRange& out2, const TDocRange& a,
                             const TDocRange& b);
