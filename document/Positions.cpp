/*
 * Compares, tests and combines document positions and ranges. The comparisons rest on
 * ComparePositions and SamePosition, which look at paragraph and character alone, so page and line
 * hints never change an outcome. Ranges are half-open except in the closed tests, and callers are
 * expected to pass a start that does not follow its end. The fragment tests ask the matching range
 * test about one range after another and stop at the first hit.
 */
#include "document/Positions.h"

#include "document/CompoundFragment.h"

void MakeDocPos(int32_t par, int32_t ch, TDocPos& pos) {
  pos.Par = par;
  pos.Char = ch;
}

void MakeDocRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar,
                  TDocRange& range) {
  // The page and line hints already in the range stay as they were.
  range.Start.Par = startPar;
  range.Start.Char = startChar;
  range.End.Par = endPar;
  range.End.Char = endChar;
}

int ComparePositions(const TDocPos& a, const TDocPos& b) {
  if (a.Par != b.Par) return a.Par < b.Par ? -1 : 1;
  if (a.Char != b.Char) return a.Char < b.Char ? -1 : 1;
  return 0;
}

bool IsEmptyRange(const TDocRange& range) { return SamePosition(range.Start, range.End); }

bool SameRange(const TDocRange& a, const TDocRange& b) {
  return SamePosition(a.Start, b.Start) && SamePosition(a.End, b.End);
}

void SpanToRange(const TDocSpan& span, TDocRange& range) {
  range.Start = span.Pos;
  // Copying the whole position first gives the end the span's paragraph and hints; only the
  // character then moves. A span at character 5 with count 3 becomes 5 to 8, with 8 excluded.
  range.End = span.Pos;
  range.End.Char = span.Pos.Char + span.Count;
}

bool PosInRange(const TDocPos& pos, const TDocRange& range) {
  return ComparePositions(range.Start, pos) <= 0 && ComparePositions(pos, range.End) < 0;
}

bool PosInClosedRange(const TDocPos& pos, const TDocRange& range) {
  return ComparePositions(range.Start, pos) <= 0 && ComparePositions(pos, range.End) <= 0;
}

bool PosInFragment(const TDocPos& pos, const TCompoundFragment& fragment) {
  for (int32_t i = 0; i < fragment.Count(); ++i)
    if (PosInRange(pos, *fragment.GetRange(i))) return true;
  return false;
}

bool PosInClosedFragment(const TDocPos& pos, const TCompoundFragment& fragment) {
  for (int32_t i = 0; i < fragment.Count(); ++i)
    if (PosInClosedRange(pos, *fragment.GetRange(i))) return true;
  return false;
}

bool IntersectRanges(TDocRange* out, const TDocRange& a, const TDocRange& b) {
  // On a tie the position of a is taken, and its hints with it.
  const TDocPos& start = ComparePositions(b.Start, a.Start) > 0 ? b.Start : a.Start;
  const TDocPos& end = ComparePositions(b.End, a.End) < 0 ? b.End : a.End;
  // Ranges that merely touch, such as 0..5 and 5..9, give 5..5 and false. Disjoint ones, such as
  // 0..3 and 5..9, give the inverted range 5..3, so out is a usable range only if the answer is
  // true or its two ends are equal.
  const bool nonEmpty = ComparePositions(start, end) < 0;
  if (out) {
    const TDocRange result{start, end};  // start and end may alias *out
    *out = result;
  }
  return nonEmpty;
}

int RangeSymmetricDifference(TDocRange& out1, TDocRange& out2, const TDocRange& a,
                             const TDocRange& b) {
  if (IsEmptyRange(a)) {
    // Outputs beyond the returned count are not written and keep their old contents.
    if (IsEmptyRange(b)) return 0;
    out1 = b;
    return 1;
  }
  if (IsEmptyRange(b)) {
    out1 = a;
    return 1;
  }
  // Copies, so that out1 and out2 may be a or b.
  const TDocRange q = ComparePositions(a.Start, b.Start) < 0 ? a : b;
  const TDocRange p = ComparePositions(a.Start, b.Start) < 0 ? b : a;

  // The test is strict, so touching ranges go on to the code below: 0..5 and 5..9 still come out
  // as those two pieces.
  if (ComparePositions(q.End, p.Start) < 0) {
    out1 = q;
    out2 = p;
    return 2;
  }
  // From here q starts no later than p and the two touch or overlap. With q = 0..8 and p = 3..5,
  // the piece before p is 0..3 and the piece after the earlier end is 5..8.
  const int ends = ComparePositions(q.End, p.End);
  if (!SamePosition(q.Start, p.Start)) {
    out1 = TDocRange{q.Start, p.Start};
    if (ends == 0) return 1;
    out2 = ends < 0 ? TDocRange{q.End, p.End} : TDocRange{p.End, q.End};
    return 2;
  }
  // With a common start only the stretch between the two ends can differ.
  if (ends == 0) return 0;
  out1 = ends < 0 ? TDocRange{q.End, p.End} : TDocRange{p.End, q.End};
  return 1;
}
