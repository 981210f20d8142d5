/*
 * Checks the position and range helpers and TCompoundFragment, an ordered set of document ranges.
 * Most tests are tables: a fragment is filled from literal ranges, one operation runs on it, and
 * the outcome is turned into text and compared with an expected string. Ranges are half-open, so
 * touching ranges share a position but no text. Paragraph and character decide every comparison,
 * while Page and Line are hints carried along, checked field by field where they matter. Several
 * tests also pass an object to its own method, because the operations must cope with arguments
 * that change under them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>

#include "document/CompoundFragment.h"
#include "document/Positions.h"

namespace {

TDocPos P(int32_t par, int32_t ch) { return TDocPos{par, ch, 0, 0}; }
TDocRange R(int32_t sp, int32_t sc, int32_t ep, int32_t ec) { return TDocRange{P(sp, sc), P(ep, ec)}; }

// Leaves out Page and Line, so a string comparison can't notice a wrong hint; tests that care
// about hints read those fields directly.
std::string Str(const TDocRange& r) {
  std::ostringstream s;
  s << "(" << r.Start.Par << "," << r.Start.Char << ")-(" << r.End.Par << "," << r.End.Char << ")";
  return s.str();
}

std::string Str(const TCompoundFragment& f) {
  std::string s;
  for (int32_t i = 0; i < f.Count(); ++i) s += (i ? " " : "") + Str(*f.GetRange(i));
  return s;
}

// The count is set to 0 first because a new fragment already holds one zeroed range, which would
// otherwise stay in front of the given ones. Inserting at Count() appends, so the ranges keep the
// order of the list, sorted or not.
void Fill(TCompoundFragment& f, std::initializer_list<TDocRange> ranges) {
  f.SetCount(0);
  for (const TDocRange& r : ranges) f.Insert(f.Count(), r);
}

TEST(Positions, CompareByParagraphThenCharacterIgnoringHints) {
  struct Case {
    TDocPos a, b;
    int order;
  } cases[] = {
      {P(0, 5), P(1, 0), -1},
      {P(2, 0), P(1, 99), 1},
      {P(3, 4), P(3, 7), -1},
      {P(3, 7), P(3, 4), 1},
      {TDocPos{3, 4, 1, 2}, TDocPos{3, 4, 9, 9}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ComparePositions(c.a, c.b), c.order);

  // The hints start out non-zero so that a MakeDocPos that cleared them would show.
  TDocPos pos{7, 7, 5, 6};
  MakeDocPos(1, 2, pos);
  EXPECT_EQ(pos.Par, 1);
  EXPECT_EQ(pos.Char, 2);
  EXPECT_EQ(pos.Page, 5);  // hints left as they were
  EXPECT_EQ(pos.Line, 6);
  TDocRange range;
  MakeDocRange(1, 2, 3, 4, range);
  EXPECT_EQ(Str(range), "(1,2)-(3,4)");

  TDocRange fromSpan;
  // The span's length is added to the start character, 3 + 5 = 8, in the same paragraph, and the
  // end takes over the start's hints.
  SpanToRange(TDocSpan{TDocPos{4, 3, 1, 1}, 5}, fromSpan);
  EXPECT_EQ(Str(fromSpan), "(4,3)-(4,8)");
  EXPECT_EQ(fromSpan.End.Page, 1);
}

TEST(Positions, MembershipOpenAndClosed) {
  // The range crosses a paragraph boundary, so (1,900) is inside: the paragraph is compared first,
  // and any character of paragraph 1 from 4 on comes before (2,3). The two tests differ just at
  // the end position (2,3).
  const TDocRange r = R(1, 4, 2, 3);
  struct Case {
    TDocPos pos;
    bool open, closed;
  } cases[] = {
      {P(1, 3), false, false}, {P(1, 4), true, true},  {P(1, 900), true, true},
      {P(2, 2), true, true},   {P(2, 3), false, true}, {P(2, 4), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PosInRange(c.pos, r), c.open) << c.pos.Par << "," << c.pos.Char;
    EXPECT_EQ(PosInClosedRange(c.pos, r), c.closed);
  }
  EXPECT_TRUE(IsEmptyRange(TDocRange{TDocPos{1, 1, 0, 0}, TDocPos{1, 1, 3, 3}}));
  EXPECT_TRUE(SameRange(R(1, 1, 2, 2), TDocRange{TDocPos{1, 1, 7, 7}, P(2, 2)}));
  EXPECT_FALSE(SameRange(R(1, 1, 2, 2), R(1, 1, 2, 3)));

  TCompoundFragment f;
  Fill(f, {R(0, 0, 0, 2), R(0, 5, 0, 7)});
  EXPECT_TRUE(PosInFragment(P(0, 6), f));
  EXPECT_FALSE(PosInFragment(P(0, 7), f));
  EXPECT_TRUE(PosInClosedFragment(P(0, 7), f));
  EXPECT_FALSE(PosInClosedFragment(P(0, 3), f));
}

TEST(Positions, IntersectRangesCopiesWholePositions) {
  struct Case {
    TDocRange a, b;
    bool result;
    std::string out;
  } cases[] = {
      {R(0, 2, 0, 8), R(0, 5, 0, 12), true, "(0,5)-(0,8)"},
      {R(0, 5, 0, 12), R(0, 2, 0, 8), true, "(0,5)-(0,8)"},
      {R(0, 2, 0, 4), R(0, 4, 0, 9), false, "(0,4)-(0,4)"},  // touching: empty
      {R(0, 2, 0, 4), R(1, 0, 1, 9), false, "(1,0)-(0,4)"},  // disjoint: stored all the same
      {R(0, 0, 5, 0), R(2, 3, 2, 4), true, "(2,3)-(2,4)"},
  };
  // The intersection is the later start and the earlier end, written to out even when the result
  // is false. A caller must therefore go by the return value: for disjoint input the stored range
  // runs backwards, as in (1,0)-(0,4). A null out asks for the answer alone.
  for (const Case& c : cases) {
    TDocRange out{};
    EXPECT_EQ(IntersectRanges(&out, c.a, c.b), c.result) << Str(c.a) << " " << Str(c.b);
    EXPECT_EQ(Str(out), c.out);
    EXPECT_EQ(IntersectRanges(nullptr, c.a, c.b), c.result);
  }
  TDocRange a{TDocPos{0, 2, 11, 0}, P(0, 8)}, b{TDocPos{0, 5, 22, 0}, TDocPos{0, 12, 33, 0}};
  TDocRange out;
  IntersectRanges(&out, a, b);
  EXPECT_EQ(out.Start.Page, 22);  // b's start, hints and all
  EXPECT_EQ(out.End.Page, 0);     // a's end
  IntersectRanges(&a, a, b);      // out may be an argument
  EXPECT_EQ(Str(a), "(0,5)-(0,8)");
}

// The return value says how many of the two outputs hold a piece, from 0 to 2. Pieces come in
// document order whichever argument is first: 2-8 against 5-12 leaves 2-5 and 8-12. A shared edge
// gives no piece there, and an empty input adds none, so two different carets yield 0.
TEST(Positions, RangeSymmetricDifference) {
  struct Case {
    TDocRange a, b;
    std::string result;
  } cases[] = {
      {R(0, 2, 0, 8), R(0, 5, 0, 12), "(0,2)-(0,5) (0,8)-(0,12)"},
      {R(0, 2, 0, 8), R(0, 4, 0, 6), "(0,2)-(0,4) (0,6)-(0,8)"},
      {R(0, 4, 0, 6), R(0, 2, 0, 8), "(0,2)-(0,4) (0,6)-(0,8)"},
      {R(0, 2, 0, 3), R(0, 5, 0, 6), "(0,2)-(0,3) (0,5)-(0,6)"},
      {R(0, 5, 0, 6), R(0, 2, 0, 3), "(0,2)-(0,3) (0,5)-(0,6)"},
      {R(0, 2, 0, 8), R(0, 5, 0, 8), "(0,2)-(0,5)"},
      {R(0, 2, 0, 8), R(0, 2, 0, 8), ""},
      {R(0, 2, 0, 5), R(0, 2, 0, 8), "(0,5)-(0,8)"},
      {R(0, 2, 0, 8), R(0, 2, 0, 5), "(0,5)-(0,8)"},
      {R(0, 3, 0, 3), R(0, 4, 0, 4), ""},
      {R(0, 3, 0, 3), R(0, 4, 0, 9), "(0,4)-(0,9)"},
      {R(0, 4, 0, 9), R(0, 3, 0, 3), "(0,4)-(0,9)"},
  };
  for (const Case& c : cases) {
    TDocRange o1{}, o2{};
    const int n = RangeSymmetricDifference(o1, o2, c.a, c.b);
    std::string got = n >= 1 ? Str(o1) : "";
    if (n == 2) got += " " + Str(o2);
    EXPECT_EQ(got, c.result) << Str(c.a) << " " << Str(c.b);
  }
}

TEST(CompoundFragment, CreatedAndClearedWithOneZeroedRange) {
  TCompoundFragment f;
  EXPECT_EQ(f.Count(), 1);
  EXPECT_TRUE(f.IsEmpty());
  EXPECT_EQ(Str(f), "(0,0)-(0,0)");
  f.SetRange(1, 2, 3, 4);
  f.ColumnBlock = 1;
  EXPECT_FALSE(f.IsEmpty());
  f.SetRange(1, 2, 3, 4);
  EXPECT_EQ(f.ColumnBlock, 0);
  // Growing keeps the existing range and zeroes the new ones. The fragment is still not empty
  // afterwards, since one range with text is enough.
  f.SetCount(3);
  EXPECT_EQ(Str(f), "(1,2)-(3,4) (0,0)-(0,0) (0,0)-(0,0)");
  EXPECT_FALSE(f.IsEmpty());
  f.ColumnBlock = 1;
  f.Clear();
  EXPECT_EQ(Str(f), "(0,0)-(0,0)");
  EXPECT_EQ(f.ColumnBlock, 0);
  EXPECT_EQ(f.GetRange(1), nullptr);
  EXPECT_EQ(f.GetRange(-1), nullptr);
}

TEST(CompoundFragment, InsertDeleteBoundsAndComparisons) {
  TCompoundFragment f;
  Fill(f, {R(0, 1, 0, 2), R(2, 0, 3, 0)});
  f.Insert(1, R(1, 0, 1, 5));
  f.Insert(9, R(9, 9, 9, 9));  // ignored
  EXPECT_EQ(Str(f), "(0,1)-(0,2) (1,0)-(1,5) (2,0)-(3,0)");
  TDocRange bounds;
  f.GetBounds(bounds);
  EXPECT_EQ(Str(bounds), "(0,1)-(3,0)");
  f.Delete(0);
  f.Delete(5);  // ignored
  EXPECT_EQ(Str(f), "(1,0)-(1,5) (2,0)-(3,0)");
  // The argument refers to an element of the fragment being changed, which the insertion may shift
  // or reallocate, so the value must survive that move.
  f.Insert(0, *f.GetRange(1));  // from its own buffer
  EXPECT_EQ(Str(f), "(2,0)-(3,0) (1,0)-(1,5) (2,0)-(3,0)");

  TCompoundFragment g;
  g.Assign(f);
  EXPECT_TRUE(g.SameAs(f));
  g.GetRange(1)->End.Page = 99;  // hints do not count
  EXPECT_TRUE(g.SameAs(f));
  g.Delete(2);
  EXPECT_FALSE(g.SameAs(f));
}

// Where ranges nest, the highest index wins: 3-4 lies in ranges 0, 1 and 2 and gives 2, while 2-6
// passes the end of range 2 and gives 1. A range must fit inside a single element, so (0,9)-(1,1)
// gives -1. Ends count as inside, which is why the caret at (1,4) is found in range 3.
TEST(CompoundFragment, IndexOfContainingAnswersTheLastAndContainsAllUsesIt) {
  TCompoundFragment f;
  Fill(f, {R(0, 0, 0, 10), R(0, 2, 0, 8), R(0, 3, 0, 5), R(1, 0, 1, 4)});
  EXPECT_EQ(f.IndexOfContaining(R(0, 3, 0, 4)), 2);
  EXPECT_EQ(f.IndexOfContaining(R(0, 2, 0, 6)), 1);
  EXPECT_EQ(f.IndexOfContaining(R(0, 1, 0, 6)), 0);
  EXPECT_EQ(f.IndexOfContaining(R(0, 9, 1, 1)), -1);
  EXPECT_EQ(f.IndexOfContaining(R(1, 4, 1, 4)), 3);

  TCompoundFragment inner;
  Fill(inner, {R(0, 4, 0, 9), R(1, 1, 1, 2)});
  EXPECT_TRUE(f.ContainsAll(inner));
  // This range runs to character 5, past the end of (1,0)-(1,4), and one range that doesn't fit is
  // enough to fail the whole check.
  inner.Insert(2, R(1, 3, 1, 5));
  EXPECT_FALSE(f.ContainsAll(inner));
}

TEST(CompoundFragment, AssignCopiesColumnBlockAppendRangesDoesNot) {
  TCompoundFragment a, b;
  Fill(a, {R(0, 0, 0, 1)});
  a.ColumnBlock = 1;
  Fill(b, {R(5, 0, 5, 1)});
  b.AppendRanges(a);
  EXPECT_EQ(Str(b), "(5,0)-(5,1) (0,0)-(0,1)");
  EXPECT_EQ(b.ColumnBlock, 0);
  // Appending a fragment to itself must take the count once, before growing; a loop that read the
  // live count would never finish. Two ranges become four.
  b.AppendRanges(b);
  EXPECT_EQ(b.Count(), 4);
  TMemory& asMemory = b;
  asMemory.Assign(a);  // the override runs through the base class too
  EXPECT_EQ(Str(b), "(0,0)-(0,1)");
  EXPECT_EQ(b.ColumnBlock, 1);

  // Plain memory has no ColumnBlock to copy, so assigning it resets the flag, and the fragment
  // still ends with one range.
  TMemory plain;
  plain.AssignBuffer("short", 5);
  b.Assign(plain);
  EXPECT_EQ(b.Count(), 1);
  EXPECT_EQ(b.ColumnBlock, 0);
}

// Ranges are sorted, then merged where they touch or overlap, and empty ones are dropped while
// something else remains. In the first case 2-5 and 5-9 join to 2-9 and the caret at (1,0) goes.
// In the fifth, (0,8)-(1,1) overlaps (1,0)-(1,3) and they become (0,8)-(1,3).
TEST(CompoundFragment, Normalize) {
  struct Case {
    std::initializer_list<TDocRange> ranges;
    std::string result;
  } cases[] = {
      {{R(0, 5, 0, 9), R(0, 2, 0, 5), R(1, 0, 1, 0)}, "(0,2)-(0,9)"},
      {{R(3, 3, 3, 3)}, "(3,3)-(3,3)"},                      // a caret stays
      {{R(2, 2, 2, 2), R(1, 1, 1, 1)}, "(1,1)-(1,1)"},       // of several carets, the first
      {{R(0, 1, 0, 9), R(0, 2, 0, 4)}, "(0,1)-(0,9)"},       // contained
      {{R(1, 0, 1, 3), R(0, 0, 0, 3), R(0, 8, 1, 1)}, "(0,0)-(0,3) (0,8)-(1,3)"},
      {{R(0, 0, 0, 3), R(0, 4, 0, 5)}, "(0,0)-(0,3) (0,4)-(0,5)"},  // a gap stays
  };
  for (const Case& c : cases) {
    TCompoundFragment f;
    Fill(f, c.ranges);
    f.Normalize();
    EXPECT_EQ(Str(f), c.result);
  }
}

// A cut in the middle splits a range in two, so the count can grow during the operation. When
// nothing is left the fragment still keeps one empty range, here at the end of the removed text,
// (0,10).
TEST(CompoundFragment, Subtract) {
  struct Case {
    std::initializer_list<TDocRange> from, cut;
    std::string result;
  } cases[] = {
      {{R(0, 0, 0, 10)}, {R(0, 4, 0, 6)}, "(0,0)-(0,4) (0,6)-(0,10)"},
      {{R(0, 0, 0, 10)}, {R(0, 0, 0, 6)}, "(0,6)-(0,10)"},
      {{R(0, 0, 0, 10)}, {R(0, 6, 0, 12)}, "(0,0)-(0,6)"},
      {{R(0, 0, 0, 10)}, {R(0, 0, 0, 10)}, "(0,10)-(0,10)"},
      {{R(0, 0, 0, 10)}, {R(0, 1, 0, 2), R(0, 5, 0, 6)}, "(0,0)-(0,1) (0,2)-(0,5) (0,6)-(0,10)"},
      {{R(0, 0, 0, 3), R(0, 5, 0, 9)}, {R(0, 2, 0, 6)}, "(0,0)-(0,2) (0,6)-(0,9)"},
      {{R(0, 0, 0, 3)}, {R(1, 0, 1, 3)}, "(0,0)-(0,3)"},
  };
  for (const Case& c : cases) {
    TCompoundFragment f, g;
    Fill(f, c.from);
    Fill(g, c.cut);
    f.Subtract(g);
    EXPECT_EQ(Str(f), c.result);
  }
  TCompoundFragment self;
  Fill(self, {R(0, 0, 0, 3), R(0, 5, 0, 9)});
  // The cut list is the very fragment being shortened, so it can't be read range by range while
  // its ranges vanish.
  self.Subtract(self);
  EXPECT_EQ(self.Count(), 1);
  EXPECT_TRUE(self.IsEmpty());
}

// With 4 characters at 10 replaced by 1, positions from 14 on move by 1 - 4 = -3, so 20 becomes
// 17, and positions within the replaced text fall back to 10, as 12 does. Equal counts change
// nothing, even for a position inside the replaced stretch such as 11.
TEST(CompoundFragment, AdjustForCharChange) {
  struct Case {
    TDocPos pos;
    int32_t oldCount, newCount;
    TDocRange range;
    std::string result;
  } cases[] = {
      {P(3, 10), 4, 1, R(3, 0, 3, 12), "(3,0)-(3,10)"},
      {P(3, 10), 4, 1, R(3, 0, 3, 20), "(3,0)-(3,17)"},
      {P(3, 10), 4, 1, R(3, 0, 3, 10), "(3,0)-(3,10)"},
      {P(3, 10), 4, 1, R(4, 0, 4, 20), "(4,0)-(4,20)"},  // other paragraphs stay
      {P(3, 10), 1, 4, R(3, 11, 3, 15), "(3,14)-(3,18)"},
      {P(3, 10), 4, 0, R(3, 12, 3, 20), "(3,10)-(3,16)"},
      {P(3, 10), 2, 2, R(3, 11, 3, 12), "(3,11)-(3,12)"},  // no change
  };
  for (const Case& c : cases) {
    TCompoundFragment f;
    Fill(f, {c.range});
    f.AdjustForCharChange(c.pos, c.oldCount, c.newCount);
    EXPECT_EQ(Str(f), c.result) << Str(c.range);
  }
  TCompoundFragment aliased;
  Fill(aliased, {R(3, 10, 3, 20)});
  // The position is taken from the very range being adjusted, so both ends have to be worked out
  // from its value before the change.
  aliased.AdjustForCharChange(aliased.GetRange(0)->Start, 4, 1);
  EXPECT_EQ(Str(aliased), "(3,10)-(3,17)");
}

// The deletion is applied first, then the insertion. Positions in the deleted text collapse to its
// start; later ones in its last paragraph are rebased, so after deleting (1,2)-(3,4), (3,6)
// becomes character 2 + (6 - 4) = 4 of paragraph 1. A start exactly at an insertion stays while an
// end there moves, so a caret grows to cover the new text. Later paragraphs shift just by the
// change in paragraph number: (5,0) becomes (3,0).
TEST(CompoundFragment, AdjustForEdit) {
  struct Case {
    const char* name;
    TDocRange deleted, inserted, range;
    std::string result;
  } cases[] = {
      {"insertion at a caret", R(2, 7, 2, 7), R(2, 7, 2, 12), R(2, 7, 2, 7), "(2,7)-(2,12)"},
      {"range starting at the insertion does not move", R(2, 7, 2, 7), R(2, 7, 2, 12),
       R(2, 7, 2, 9), "(2,7)-(2,14)"},
      {"range ending at the insertion grows", R(2, 7, 2, 7), R(2, 7, 2, 12), R(2, 1, 2, 7),
       "(2,1)-(2,12)"},
      {"insertion of paragraphs moves later ones", R(2, 7, 2, 7), R(2, 7, 4, 3), R(2, 9, 5, 1),
       "(4,5)-(7,1)"},
      {"deletion inside one paragraph", R(1, 2, 1, 6), R(1, 2, 1, 2), R(1, 4, 1, 9),
       "(1,2)-(1,5)"},
      {"deletion across paragraphs", R(1, 2, 3, 4), R(1, 2, 1, 2), R(3, 6, 5, 0), "(1,4)-(3,0)"},
      {"range inside the deletion collapses", R(1, 2, 3, 4), R(1, 2, 1, 2), R(2, 0, 2, 5),
       "(1,2)-(1,2)"},
      {"earlier ranges stay", R(1, 2, 3, 4), R(1, 2, 1, 2), R(0, 0, 1, 2), "(0,0)-(1,2)"},
      {"replacement", R(1, 2, 1, 6), R(1, 2, 1, 3), R(1, 8, 1, 9), "(1,5)-(1,6)"},
      {"same ranges: nothing", R(1, 2, 1, 6), R(1, 2, 1, 6), R(1, 8, 1, 9), "(1,8)-(1,9)"},
  };
  for (const Case& c : cases) {
    TCompoundFragment f;
    Fill(f, {c.range});
    f.AdjustForEdit(c.deleted, c.inserted);
    EXPECT_EQ(Str(f), c.result) << c.name;
  }
}

}  // namespace
