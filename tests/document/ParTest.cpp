/*
 * Exercises TPar, a paragraph kept as a byte stream in which one byte is one text character and an
 * 8-byte record holds an attribute, a range marker or a special character. Most tests build a
 * stream with the Stream helper, load it through Fill, run one operation and compare the bytes,
 * the character codes, the flags or the lines. ExpectConsistent ties these together by rebuilding
 * the codes from the stream. The scoped fakes for fields, fonts, language tools and the line
 * formatter must be set up before the paragraph operation that consults them. The two fixtures
 * keep such fakes in place for a whole test, and the random tests check rules rather than fixed
 * results.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "DocumentFakes.h"
#include "core/Memory.h"
#include "document/ContentStream.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Line.h"
#include "document/Par.h"

using namespace docfakes;

namespace {

std::string StreamOf(const TPar& par) { return Bytes(par.Stream); }
// CharCodes builds the codes on first use, so even this call on a const paragraph can fill its
// cache. A test that needs them unbuilt has to look at BuiltCharCodes first.
std::string CodesOf(const TPar& par) { return Bytes(par.CharCodes()); }

// ASSERT_TRUE returns from the function it stands in, which must therefore be void. It leaves Fill
// only: after a failed load the calling test carries on with whatever the paragraph then holds.
void Fill(TPar& par, const Stream& s) { ASSERT_TRUE(par.AssignStream(s.Data(), s.Size())); }

// The character codes agree with the stream and the stream is well formed.
void ExpectConsistent(const TPar& par) {
  const TStreamCheck check = CheckStream(par.Stream.Data(), par.Stream.Size(), 0);
  // The damage kind is cast to int so that a failure prints a number next to the offset where the
  // check stopped.
  EXPECT_TRUE(check.Ok()) << int(check.Damage) << " at " << check.Offset;
  TMemory codes;
  BuildCharCodes(par.Stream.Data(), par.Stream.Size(), codes);
  // Codes that the paragraph already holds are compared as its edits left them. If it holds none,
  // CodesOf builds them here, so a step that should update existing codes needs them built before
  // it.
  EXPECT_EQ(Bytes(codes), CodesOf(par));
}

TEST(Par, CreatedEmptyWithZeroFormat) {
  TPar par(nullptr);
  EXPECT_EQ(par.CharCount(), 0);
  EXPECT_EQ(par.Stream.Size(), 0);
  EXPECT_EQ(par.LineCount(), 0);
  EXPECT_EQ(par.Flags, 0);
  // The format starts with zero in each slot, which the tests below rely on when they set only the
  // slots they need.
  for (int32_t slot : par.Format.Get().Slots) EXPECT_EQ(slot, 0);
  EXPECT_EQ(par.UnicodeChars(), nullptr);
}

TEST(Par, AppendKeepsCodesInStepAndRefusesControlBytes) {
  TPar par(nullptr);
  EXPECT_TRUE(par.AppendText("ab"));
  EXPECT_TRUE(par.AppendRecord(csBold, 1));
  EXPECT_TRUE(par.AppendRecord(rcSpecialChar, ccParMark));
  EXPECT_FALSE(par.AppendText("a\tb"));
  // The explicit length 3 keeps the zero byte and the b behind it; built from the bare literal,
  // the string would end after the a and hold nothing to refuse.
  EXPECT_FALSE(par.AppendText(std::string("a\0b", 3)));
  // 32 is the space, a text byte, so it cannot serve as a record code. The bytes below it are kept
  // for records, which is why text holding a tab or a zero is refused above.
  EXPECT_FALSE(par.AppendRecord(32, 0));
  EXPECT_EQ(CodesOf(par), "ab\x02");
  // Three characters from four accepted bytes and records: a, b and the mark count, the bold
  // record has no width, and the refused calls left nothing behind.
  EXPECT_EQ(par.CharCount(), 3);
  ExpectConsistent(par);
  // An empty paragraph of a new document: one character, code 2.
  TPar empty(nullptr);
  // The size record comes before the mark and adds no character, so the codes hold the mark alone.
  empty.AppendRecord(csSize, 20);
  empty.AppendRecord(rcSpecialChar, ccParMark);
  EXPECT_EQ(CodesOf(empty), "\x02");
}

TEST(Par, BuiltCodesTakeNoRoomBeyondTheirCharactersAndStayInStep) {
  TPar par(nullptr);
  Fill(par, Stream().Text("ab").Rec(csBold, 1).Text("cd").ParMark());
  // Loading the stream does not build the codes; the CodesOf call on the next line does. This has
  // to be an assertion before it, or the capacity check would not concern a freshly built block.
  ASSERT_EQ(par.BuiltCharCodes(), nullptr);
  EXPECT_EQ(CodesOf(par), "abcd\x02");
  ASSERT_NE(par.BuiltCharCodes(), nullptr);
  // The capacity equals the five characters a, b, c, d and the mark, with no spare room for
  // growth.
  EXPECT_EQ(par.BuiltCharCodes()->Capacity(), par.CharCount());
  // Changes grow and shrink the exact block as any buffer.
  EXPECT_TRUE(par.InsertStream(2, reinterpret_cast<const uint8_t*>("xyz"), 3));
  EXPECT_EQ(CodesOf(par), "abxyzcd\x02");
  // Removes stream bytes 0 and 1, the characters a and b. The inserted xyz went in before the bold
  // record, so it now opens the paragraph.
  EXPECT_TRUE(par.DeleteStream(0, 2));
  EXPECT_EQ(CodesOf(par), "xyzcd\x02");
  ExpectConsistent(par);
}

// What only some paragraphs hold (the scale of a label's picture bullet, the top of a vertical
// merge, the language tools' state, the list label, the built character codes and UTF-16 text)
// is kept apart: each member keeps its default until it is set and setting one touches no other.
TEST(Par, RarelyUsedMembersKeepTheirDefaultsUntilSetAndDoNotMix) {
  // Static storage lets the lambdas below name it without a capture. A lambda that captures does
  // not convert to the plain function pointer in Case.
  static TPar top(nullptr);
  struct Case {
    const char* name;
    void (*set)(TPar&);
  };
  const Case cases[] = {
      {"merge top", [](TPar& par) { par.SetMergeTop(&top); }},
      {"bullet scale", [](TPar& par) { par.SetPictureBulletScale(85, 70); }},
      {"language state", [](TPar& par) { par.LanguageState().SpellGeneration = 4; }},
      {"list label", [](TPar& par) { par.SetListLabel(std::make_unique<TPar>(nullptr)); }},
      {"character codes", [](TPar& par) { par.CharCodes(); }},
      {"UTF-16 text", [](TPar& par) { par.BuildUnicodeText(); }},
  };
  // One bit per member that differs from its default, in the order of the cases.
  const auto changed = [](const TPar& par) {
    // Only reading calls may appear here. CharCodes, LanguageState or BuildUnicodeText would
    // create the very member whose absence is being tested, while the Built and OrBlank forms
    // leave the paragraph as it is.
    return (par.MergeTop() == &top ? 1 : 0) |
           (par.PictureBulletScaleX() == 85 && par.PictureBulletScaleY() == 70 ? 2 : 0) |
           (par.LanguageStateOrBlank().SpellGeneration == 4 ? 4 : 0) | (par.ListLabel() ? 8 : 0) |
           (par.BuiltCharCodes() ? 16 : 0) | (par.BuiltUnicodeText() ? 32 : 0);
  };
  const Stream text = Stream().Text("ab").ParMark();
  TPar untouched(nullptr);
  Fill(untouched, text);
  EXPECT_EQ(changed(untouched), 0);
  // The blank state that changed() just read was not stored in the paragraph: there is still no
  // language state of its own.
  EXPECT_EQ(untouched.FindLanguageState(), nullptr);
  EXPECT_EQ(untouched.UnicodeChars(), nullptr);
  // Setting the defaults changes nothing.
  untouched.SetMergeTop(nullptr);
  // A scale of 100 by 100 is the default, just as null is for the merge top and the list label.
  untouched.SetPictureBulletScale(100, 100);
  untouched.SetListLabel(nullptr);
  EXPECT_EQ(changed(untouched), 0);

  TPar all(nullptr);
  Fill(all, text);
  // Each case runs on a fresh paragraph, which must show its bit alone, and on one that collects
  // all the cases. For the third case bit is 4, so the fresh paragraph gives 4 and the collecting
  // one 1 + 2 + 4 = 7, or 2 * 4 - 1.
  int bit = 1;
  for (const Case& c : cases) {
    TPar par(nullptr);
    Fill(par, text);
    c.set(par);
    // An exact match also proves that there are no side effects: building the UTF-16 text must
    // give 32, not 48, so it may not leave built character codes behind.
    EXPECT_EQ(changed(par), bit) << c.name;
    c.set(all);
    EXPECT_EQ(changed(all), 2 * bit - 1) << c.name;
    bit *= 2;
  }
  // Back to the defaults one by one: the rest stays.
  all.SetMergeTop(nullptr);
  all.SetPictureBulletScale(100, 100);
  all.SetListLabel(nullptr);
  // Bits 1, 2 and 8 are gone with the merge top, the scale and the label. Language state, codes
  // and UTF-16 text remain, and the next two checks show that their contents survived too.
  EXPECT_EQ(changed(all), 4 | 16 | 32);
  EXPECT_EQ(std::u16string(all.UnicodeChars(), 3), u"ab\u0002");
  EXPECT_EQ(CodesOf(all), "ab\x02");
  all.ForgetSpellingResults();
  EXPECT_EQ(all.LanguageStateOrBlank().SpellGeneration, 0u);
  // Forgetting the spelling results has already cleared bit 4, so dropping the codes leaves the
  // UTF-16 text alone, 32.
  all.DropCharCodes();
  EXPECT_EQ(changed(all), 32);
}

TEST(Par, InsertAndDeleteOnlyAtItemBoundaries) {
  // "ab" [bold 1] "cd" [paragraph mark]: items at 0, 2, 10, 12; size 20.
  const Stream base = Stream().Text("ab").Rec(csBold, 1).Text("cd").ParMark();
  // Each text byte is an item of its own, so 1 and 11 are valid offsets, while 3 to 9 lie inside
  // the bold record. Offsets 2 and 10 give the same codes because the record between them has no
  // character. Offset 20 is the end of the stream and still valid. The literals are split after
  // \x09 because a hex escape would swallow the a, b, c or d that follows.
  struct Insert {
    int32_t offset;
    bool ok;
    std::string codes;
  } inserts[] = {
      {0, true, "\x09" "abcd\x02"},   {1, true, "a\x09" "bcd\x02"},
      {2, true, "ab\x09" "cd\x02"},   {3, false, "abcd\x02"},
      {9, false, "abcd\x02"},         {10, true, "ab\x09" "cd\x02"},
      {11, true, "abc\x09" "d\x02"},  {12, true, "abcd\x09\x02"},
      {20, true, "abcd\x02\x09"},     {21, false, "abcd\x02"},
      {-1, false, "abcd\x02"},
  };
  for (const Insert& c : inserts) {
    SCOPED_TRACE(c.offset);
    TPar par(nullptr);
    Fill(par, base);
    // Set by hand so that the flag check can tell the outcomes apart: an accepted insert must
    // clear the bit, since the new record may need normalising, and a refused one must leave it.
    par.Flags = pfNormalized;
    EXPECT_EQ(par.InsertRecord(c.offset, rcSpecialChar, ccTab), c.ok);
    EXPECT_EQ(CodesOf(par), c.codes);
    EXPECT_EQ(par.Flags & pfNormalized, c.ok ? 0 : pfNormalized);
    ExpectConsistent(par);
  }

  // Both ends of the range must be item boundaries inside the stream. From 1, ten bytes reach 11
  // and take b, the whole record and c, but three bytes reach only 4, inside the record. From 12,
  // nine bytes reach 21, past the size of 20. A count of zero succeeds even at offset 5, inside
  // the record.
  struct Delete {
    int32_t offset, count;
    bool ok;
    std::string codes;
  } deletes[] = {
      {2, 8, true, "abcd\x02"},   // the bold record alone
      {1, 10, true, "ad\x02"},    // b, the record, c
      {0, 20, true, ""},
      {1, 3, false, "abcd\x02"},  // ends inside the record
      {3, 7, false, "abcd\x02"},  // starts inside the record
      {12, 9, false, "abcd\x02"}, // runs past the end
      {5, 0, true, "abcd\x02"},   // nothing to do
  };
  for (const Delete& c : deletes) {
    SCOPED_TRACE(testing::Message() << c.offset << "+" << c.count);
    TPar par(nullptr);
    Fill(par, base);
    EXPECT_EQ(par.DeleteStream(c.offset, c.count), c.ok);
    EXPECT_EQ(CodesOf(par), c.codes);
    ExpectConsistent(par);
  }

  TPar par(nullptr);
  Fill(par, base);
  // A record code followed by only two bytes, where a whole record takes eight. The explicit
  // length is needed because the data starts with a zero byte.
  const std::string damaged("\x00\x02\x00", 3);
  // Offset 2 is a proper boundary, so it is the damaged piece itself that causes the refusal. The
  // exact codes checked after the next insert show that nothing of it got in.
  EXPECT_FALSE(par.InsertStream(2, reinterpret_cast<const uint8_t*>(damaged.data()), 3));
  const Stream piece = Stream().Rec(rcWideChar, 0x416).Text("xy");
  EXPECT_TRUE(par.InsertStream(10, piece.Data(), piece.Size()));
  EXPECT_EQ(CodesOf(par), "ab\x12xycd\x02");
  ExpectConsistent(par);
  EXPECT_FALSE(par.AssignStream(reinterpret_cast<const uint8_t*>(damaged.data()), 3));
  // A failed assignment leaves the paragraph empty; the stream it held before does not survive.
  EXPECT_EQ(par.Stream.Size(), 0);
  EXPECT_EQ(par.CharCount(), 0);
}

// Random inserts and deletes at random offsets: refused inside records, and whatever is
// accepted leaves a well-formed stream with its codes in step.
TEST(Par, RandomEditsKeepTheStreamWellFormed) {
  // The fixed seed gives the generator the same sequence of numbers on each run.
  std::mt19937 rng(11);
  const Stream pieces[] = {Stream().Text("q"), Stream().Rec(csItalic, 1), Stream().Special(ccTab),
                           Stream().Rec(rcWideChar, 0x1D1E), Stream().Text("rs").Rec(csSize, 30)};
  int refused = 0, accepted = 0;
  for (int round = 0; round < 300; ++round) {
    TPar par(nullptr);
    // Each byte of the marker's value is 0x1D, which lies in the range of record codes. An edit
    // that looked at single bytes instead of walking the items could take the inside of this
    // record for the start of another.
    Fill(par, Stream().Text("ab").Rec(csBold, 1).Text("cd").Rec(rcRangeStart, 0x1D1D1D1D).ParMark());
    for (int edit = 0; edit < 12; ++edit) {
      const int32_t size = par.Stream.Size();
      // Yields -1 up to and including size: one offset before the stream, each offset in it, and
      // its end. Adding 2 also keeps the divisor above zero when the deletes have emptied the
      // stream.
      const int32_t offset = static_cast<int32_t>(rng() % (size + 2)) - 1;
      bool ok;
      if (rng() % 2) {
        const Stream& piece = pieces[rng() % 5];
        ok = par.InsertStream(offset, piece.Data(), piece.Size());
      } else {
        // Up to nine bytes, just enough to span a whole record and one neighbour, so that deletes
        // can remove records and not only text. Near the end the range may run past the stream and
        // must be refused.
        ok = par.DeleteStream(offset, static_cast<int32_t>(rng() % 10));
      }
      (ok ? accepted : refused)++;
      // Checked after each edit rather than once per round, so the codes built here are already
      // present when the next edit changes the stream.
      ExpectConsistent(par);
    }
  }
  // Of the 3600 edits a fair share must go each way; otherwise the loop could pass while testing
  // refusals or accepted edits hardly at all.
  EXPECT_GT(refused, 100);
  EXPECT_GT(accepted, 100);
}

// --- Normalisation ---------------------------------------------------------------------------

class NormalizeTest : public ::testing::Test {
protected:
  ScopedField FBookmark{rtBookmark};
  ScopedField FField{rtField, fkPage};
  ScopedField FSymbol{rtField, fkSymbol};
  ScopedField FNoteRef{rtNoteRef};
  ScopedField FNoteText{rtNoteText};
  // The csFont value in a stream is an index into this table, so 1 selects Symbol. It is declared
  // before FServices, which takes its address, and so is destroyed after it.
  FakeFontFaces FFonts{{{"Times New Roman", 0}, {"Symbol", 2}}};
  ScopedServices FServices{&FFonts};

  // Normalises a fresh paragraph and returns its stream. Besides what the caller compares, each
  // use checks that the characters are unchanged, the codes in step and the normalised bit set.
  // The optional flags result is for tests that care about the content bits.
  std::string Normalized(const Stream& s, uint8_t* flags = nullptr) {
    TPar par(nullptr);
    Fill(par, s);
    const std::string codes = CodesOf(par);
    par.NormalizeRuns();
    EXPECT_NE(par.Flags & pfNormalized, 0);
    EXPECT_EQ(CodesOf(par), codes);
    ExpectConsistent(par);
    if (flags) *flags = par.Flags;
    return StreamOf(par);
  }
};

TEST_F(NormalizeTest, MergesAndDropsAttributeRecords) {
  // A record that repeats the value in force is dropped, so in bold, italic, bold the first bold
  // stays in its place. A record with another value replaces the earlier one and keeps its own
  // place, so size 20, italic, size 30 becomes italic, size 30. Size 24 is the default and
  // vanishes at the start. In the last case 16 bytes lose one trailing record, and the remaining 8
  // are left alone.
  struct Case {
    const char* name;
    Stream in, out;
  } cases[] = {
      {"a change and its reversal vanish", Stream().Text("x").Rec(csBold, 1).Rec(csBold, 0).Text("y"),
       Stream().Text("xy")},
      {"a restatement goes", Stream().Text("x").Rec(csBold, 1).Rec(csItalic, 1).Rec(csBold, 1).Text("y"),
       Stream().Text("x").Rec(csBold, 1).Rec(csItalic, 1).Text("y")},
      {"of several records of one code only the last stays",
       Stream().Text("x").Rec(csBold, 1).Rec(csBold, 0).Rec(csBold, 1).Text("y"),
       Stream().Text("x").Rec(csBold, 1).Text("y")},
      {"the last of three values",
       Stream().Text("x").Rec(csSize, 20).Rec(csItalic, 1).Rec(csSize, 30).Text("y"),
       Stream().Text("x").Rec(csItalic, 1).Rec(csSize, 30).Text("y")},
      {"the default state at the start", Stream().Rec(csSize, 24).Text("x").ParMark(),
       Stream().Text("x").ParMark()},
      {"state carries across characters",
       Stream().Text("x").Rec(csBold, 1).Text("y").Rec(csBold, 1).Text("z"),
       Stream().Text("x").Rec(csBold, 1).Text("yz")},
      {"trailing attribute records go", Stream().Text("a").ParMark().Rec(csBold, 1),
       Stream().Text("a").ParMark()},
      {"but not below 16 bytes", Stream().Rec(csBold, 1).Rec(csItalic, 1), Stream().Rec(csBold, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out.Bytes()) << c.name;
}

TEST_F(NormalizeTest, OrdersMarkers) {
  // Only markers between the same two characters change places: they go in front of the attribute
  // records and are then ordered by kind and by whether they start or end a range. The sort must
  // be stable, since a bookmark start and a field start share a rank and swapping them would
  // change how the ranges nest.
  struct Case {
    const char* name;
    Stream in, out;
  } cases[] = {
      {"a bookmark end moves in front of a size record",
       Stream().Text("x").Rec(csSize, 20).Rec(rcRangeEnd, FBookmark.H()).Text("y"),
       Stream().Text("x").Rec(rcRangeEnd, FBookmark.H()).Rec(csSize, 20).Text("y")},
      {"a marker moves in front of every attribute record",
       Stream().Text("x").Rec(csSize, 20).Rec(csBold, 1).Rec(rcRangeStart, FField.H()).Text("y"),
       Stream().Text("x").Rec(rcRangeStart, FField.H()).Rec(csSize, 20).Rec(csBold, 1).Text("y")},
      {"a note reference starts before a bookmark starting there",
       Stream().Text("x").Rec(rcRangeStart, FBookmark.H()).Rec(rcRangeStart, FNoteRef.H()).Text("y"),
       Stream().Text("x").Rec(rcRangeStart, FNoteRef.H()).Rec(rcRangeStart, FBookmark.H()).Text("y")},
      {"a note text starts before a bookmark ends",
       Stream().Text("x").Rec(rcRangeEnd, FBookmark.H()).Rec(rcRangeStart, FNoteText.H()).Text("y"),
       Stream().Text("x").Rec(rcRangeStart, FNoteText.H()).Rec(rcRangeEnd, FBookmark.H()).Text("y")},
      {"a field ends before the note reference ends",
       Stream().Text("x").Rec(rcRangeEnd, FNoteRef.H()).Rec(rcRangeEnd, FField.H()).Text("y"),
       Stream().Text("x").Rec(rcRangeEnd, FField.H()).Rec(rcRangeEnd, FNoteRef.H()).Text("y")},
      {"markers of the same rank keep their order",
       Stream().Text("x").Rec(rcRangeStart, FBookmark.H()).Rec(rcRangeStart, FField.H()).Text("y"),
       Stream().Text("x").Rec(rcRangeStart, FBookmark.H()).Rec(rcRangeStart, FField.H()).Text("y")},
      {"a marker never passes a character",
       Stream().Special(ccTab).Rec(rcRangeEnd, FBookmark.H()).ParMark(),
       Stream().Special(ccTab).Rec(rcRangeEnd, FBookmark.H()).ParMark()},
  };
  for (const Case& c : cases) EXPECT_EQ(Normalized(c.in), c.out.Bytes()) << c.name;
}

TEST_F(NormalizeTest, RecomputesContentFlags) {
  // The expected value covers only the two content bits. Symbol characters arise in three ways: a
  // UTF-16 character, a font with the symbol character set, and a SYMBOL field; the page field
  // shows that a field as such is not enough. Raised text is marked for a shift in either
  // direction.
  struct Case {
    const char* name;
    Stream in;
    uint8_t flags;
  } cases[] = {
      {"plain text", Stream().Text("x").ParMark(), 0},
      {"UTF-16 character", Stream().Rec(rcWideChar, 0x416).ParMark(), pfSymbolChars},
      {"symbol font", Stream().Rec(csFont, 1).Text("a").ParMark(), pfSymbolChars},
      {"SYMBOL field", Stream().Rec(rcRangeStart, FSymbol.H()).Text("a").Rec(rcRangeEnd, FSymbol.H()).ParMark(),
       pfSymbolChars},
      {"other field", Stream().Rec(rcRangeStart, FField.H()).Text("a").Rec(rcRangeEnd, FField.H()).ParMark(), 0},
      {"raised text", Stream().Rec(csRaise, 3).Text("a").ParMark(), pfRaisedText},
      {"lowered text", Stream().Rec(csRaise, -3).Text("a").ParMark(), pfRaisedText},
  };
  for (const Case& c : cases) {
    uint8_t flags = 0;
    // The returned stream is not needed here; the call serves for the flags and its built-in
    // checks.
    Normalized(c.in, &flags);
    EXPECT_EQ(flags & (pfSymbolChars | pfRaisedText), c.flags) << c.name;
  }
  // Stale content bits are cleared, list-label and line bits kept.
  TPar par(nullptr);
  Fill(par, Stream().Text("a").ParMark());
  // The UTF-16 and spelling bits are set as well, and the exact comparison below shows that
  // normalising clears them along with the content bits.
  par.Flags = pfSymbolChars | pfUnicodeValid | pfSpellingValid | pfRaisedText | pfListLabel;
  par.NormalizeRuns();
  EXPECT_EQ(par.Flags, pfListLabel | pfNormalized);
  par.Flags |= pfRaisedText;  // normalised already: nothing happens
  // The normalised bit makes the second call return without recomputing, so the wrong raised-text
  // bit stays. Code that changes the stream must therefore clear pfNormalized.
  par.NormalizeRuns();
  EXPECT_NE(par.Flags & pfRaisedText, 0);
}

// Normalising never changes a character's attributes or the characters, whatever the stream.
TEST_F(NormalizeTest, KeepsEveryCharacterStateOnRandomStreams) {
  std::mt19937 rng(7);
  const int32_t markers[] = {FBookmark.H(), FField.H(), FNoteRef.H(), FNoteText.H()};
  for (int round = 0; round < 1500; ++round) {
    Stream s;
    const int items = 1 + static_cast<int>(rng() % 14);
    for (int i = 0; i < items; ++i) {
      // Few codes and values are used on purpose, so that repeats, reversals and restatements are
      // frequent. Attribute records get two of the six cases, and size picks between the default
      // 24 and 20. Markers come unpaired and in any order, which normalising has to bear as well.
      switch (rng() % 6) {
        case 0: s.Text(std::string(1 + rng() % 3, static_cast<char>('a' + rng() % 26))); break;
        case 1:
        case 2: s.Rec(static_cast<uint8_t>(rng() % 4), static_cast<int32_t>(rng() % 3)); break;
        case 3: s.Rec(csSize, rng() % 2 ? 24 : 20); break;
        case 4: s.Rec(rng() % 2 ? rcRangeStart : rcRangeEnd, markers[rng() % 4]); break;
        case 5: s.Special(rng() % 2 ? ccTab : ccLineBreak); break;
      }
    }
    TPar par(nullptr);
    Fill(par, s);
    // The attributes of each character are taken before normalising, because the records that
    // produced them may be gone or moved afterwards.
    std::vector<TCharFormat> before(par.CharCount());
    for (int32_t i = 0; i < par.CharCount(); ++i) par.CharAttrsAt(i, before[i]);
    const std::string codes = CodesOf(par);
    par.NormalizeRuns();
    ASSERT_EQ(CodesOf(par), codes);
    ExpectConsistent(par);
    for (int32_t i = 0; i < par.CharCount(); ++i) {
      TCharFormat after;
      par.CharAttrsAt(i, after);
      ASSERT_EQ(after, before[i]) << "character " << i << " of round " << round;
    }
    // No record restates the value in force, and none of a code repeats between characters.
    TCharFormat state = DefaultCharAttrs;
    // Remembers which attribute codes have occurred since the last character; state holds the
    // value in force, starting from the defaults as the paragraph does.
    bool seen[kCharSlotCount] = {};
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text || IsCharRecordCode(item.Code)) {
        // Text and records that are characters end the stretch in which a code may occur only
        // once. Range markers do not, so two bold records with a marker between them would still
        // count as a repeat.
        std::fill(std::begin(seen), std::end(seen), false);
      } else if (IsAttrCode(item.Code)) {
        EXPECT_NE(state[item.Code], item.Value) << round;
        EXPECT_FALSE(seen[item.Code]) << round;
        state[item.Code] = item.Value;
        seen[item.Code] = true;
      }
    }
  }
}

// --- Offsets, UTF-16 text and symbol characters ------------------------------------------------

TEST(Par, CharToOffsetPointsAtTheCharacterBehindZeroWidthRecords) {
  TPar par(nullptr);
  // "ab" [bold] [marker] "c" [paragraph mark] [bold 0]
  Fill(par, Stream().Text("ab").Rec(csBold, 1).Rec(rcRangeStart, 0).Text("c").ParMark().Rec(csBold, 0));
  // The items start at 0 (a), 1 (b), 2 (bold), 10 (marker), 18 (c), 19 (mark) and 27 (bold 0).
  // Character 2 therefore maps to 18, not to the record at 2. Indexes below zero give the first
  // character, and those past the end give the mark at 19.
  struct Case {
    int32_t ch, offset;
  } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {2, 18}, {3, 19}, {4, 19}, {100, 19}};
  for (const Case& c : cases) EXPECT_EQ(par.CharToOffset(c.ch), c.offset) << c.ch;
  EXPECT_EQ(par.CharIndexAtOffset(18), 2);
  // The reverse direction counts the characters in front of the offset, so 10 and 18 both give 2,
  // and 27, behind the mark, gives all four.
  EXPECT_EQ(par.CharIndexAtOffset(10), 2);
  EXPECT_EQ(par.CharIndexAtOffset(1), 1);
  EXPECT_EQ(par.CharIndexAtOffset(27), 4);
  TCharFormat state;
  par.CharAttrsAt(1, state);
  EXPECT_EQ(state[csBold], 0);
  par.CharAttrsAt(2, state);
  EXPECT_EQ(state[csBold], 1);
}

TEST(Par, BuildUnicodeTextReadsEachRunInItsFontsCodePage) {
  // The second number is the character set that decides the code page: 204 is Russian, read with
  // code page 1251, and 222 is Thai, code page 874.
  FakeFontFaces fonts{{{"Times New Roman", 0}, {"Times New Roman", 204}, {"Symbol", 2}, {"Thai", 222}}};
  ScopedServices services(&fonts);
  TPar par(nullptr);
  Fill(par, Stream()
                .Text("A\x80")
                .Rec(csFont, 1)
                .Text("\xC0\xE0")
                .Rec(csFont, 2)
                .Text("\x80")
                .Rec(csFont, 3)
                .Text("\xA1")
                .Rec(rcWideChar, 0x0416)
                .Special(ccTab)
                .Rec(rcPicture, 0)
                .ParMark());
  par.BuildUnicodeText();
  ASSERT_NE(par.Flags & pfUnicodeValid, 0);
  // The byte 0x80 is the euro sign in 1252, and 0xC0 and 0xE0 are Cyrillic letters in 1251. Under
  // 874 the byte 0xA1 would be U+0E01, so the expected U+00A1 shows the fallback. The wide
  // character contributes its value; tab, picture and mark contribute their character codes.
  const std::u16string text(par.UnicodeChars(), par.CharCount());
  // 1252; 1251; the symbol set reads as 1252; 874 is below 1250 and reads as 1252 too.
  EXPECT_EQ(text, u"A\u20AC\u0410\u0430\u20AC\u00A1\u0416\u0009\u000A\u0002");
  // Cached until the stream changes.
  const_cast<char16_t*>(par.UnicodeChars())[0] = u'Z';
  // The Z written into the buffer is a witness: a rebuild would put the A back, so finding Z
  // proves that the cached text was kept.
  par.BuildUnicodeText();
  EXPECT_EQ(par.UnicodeChars()[0], u'Z');
  par.AppendText("x");
  par.BuildUnicodeText();
  EXPECT_EQ(par.UnicodeChars()[0], u'A');
  EXPECT_EQ(par.UnicodeChars()[par.CharCount() - 1], u'x');
}

TEST(Par, ListSymbolCharsListsSymbolFontUnicodeAndSymbolFieldCharacters) {
  FakeFontFaces fonts{{{"Times New Roman", 0}, {"Symbol", 2}}};
  ScopedServices services(&fonts);
  ScopedField symbol(rtField, fkSymbol);
  {
    TPar par(nullptr);
    Fill(par, Stream().Rec(csFont, 1).Text("abc").ParMark());
    EXPECT_EQ(par.ListSymbolChars(), (std::vector<int32_t>{0, 1, 2}));  // not the mark
    EXPECT_NE(par.Flags & pfSymbolChars, 0);
  }
  {
    TPar par(nullptr);
    // x [SYMBOL start] [font Symbol] y [font Times] z [SYMBOL end] w [U+0416] v [mark]
    Fill(par, Stream()
                  .Text("x")
                  .Rec(rcRangeStart, symbol.H())
                  .Rec(csFont, 1)
                  .Text("y")
                  .Rec(csFont, 0)
                  .Text("z")
                  .Rec(rcRangeEnd, symbol.H())
                  .Text("w")
                  .Rec(rcWideChar, 0x416)
                  .Text("v")
                  .ParMark());
    // The characters are x, y, z, w, U+0416, v and the mark, 0 to 6. y and z count because they
    // are inside the field, z even in the Times font; 4 counts as a UTF-16 character. w and v are
    // outside the field in an ordinary font.
    EXPECT_EQ(par.ListSymbolChars(), (std::vector<int32_t>{1, 2, 4}));
  }
  {
    TPar par(nullptr);
    // The font chosen inside the field takes effect at its end.
    Fill(par, Stream()
                  .Rec(rcRangeStart, symbol.H())
                  .Text("a")
                  .Rec(csFont, 1)
                  .Rec(rcRangeEnd, symbol.H())
                  .Text("b")
                  .ParMark());
    // Character 0 counts through the field and character 1 through the Symbol font that is still
    // in force after it. The mark has that font too but is not listed.
    EXPECT_EQ(par.ListSymbolChars(), (std::vector<int32_t>{0, 1}));
  }
  TPar plain(nullptr);
  Fill(plain, Stream().Text("abc").ParMark());
  EXPECT_TRUE(plain.ListSymbolChars().empty());
}

TEST(Par, GetSectionBreakReadsTheFinalCharacter) {
  int sectionObject = 0;
  // The handle stands for a plain int. That is enough because the test only compares the address
  // that comes back and never uses it as a section.
  const uint32_t section = ObjectHandles().Register(THandleKind::Section, &sectionObject);
  const int32_t h = static_cast<int32_t>(section);
  // Zero-width records behind the break do not hide it, but a character does, as the final
  // character is then no break. A handle that no longer resolves gives null, as does an empty
  // stream.
  struct Case {
    Stream s;
    bool found;
  } cases[] = {
      {Stream().Text("a").Rec(rcSectionBreak, h), true},
      {Stream().Text("a").Rec(rcSectionBreak, h).Rec(csBold, 1).Rec(rcRangeEnd, 0), true},
      {Stream().Text("a").ParMark(), false},
      {Stream().Rec(rcSectionBreak, h).Text("a"), false},
      {Stream().Text("a").Rec(rcSectionBreak, h + (1 << 23)), false},  // stale generation
      {Stream(), false},
  };
  for (const Case& c : cases) {
    TPar par(nullptr);
    Fill(par, c.s);
    EXPECT_EQ(par.GetSectionBreak() != nullptr, c.found);
    if (c.found) {
      EXPECT_EQ(static_cast<void*>(par.GetSectionBreak()), &sectionObject);
    }
  }
  // The table is reached through a global function and holds the address of a local variable, so
  // the entry must go before the test returns.
  ObjectHandles().Release(section);
}

// --- Lines -------------------------------------------------------------------------------------

class LinesTest : public ::testing::Test {
protected:
  // The fake puts four characters on a line unless a test changes CharsPerLine, and ends a line
  // after a line break. It is declared before FScoped, which takes its address.
  FakeLineFormatter FFormatter;
  ScopedLineFormatter FScoped{&FFormatter};
  FakeOwner FOwner;
};

TEST_F(LinesTest, FormatLinesBuildsLinesThatCoverTheStream) {
  TPar par(&FOwner);
  Fill(par, Stream().Text("abcdef").Rec(csBold, 1).Text("gh").Special(ccLineBreak).Text("ij").ParMark());
  par.Format.Set(psRightIndent, 150);
  FormatLines(par, 1650);
  ASSERT_EQ(par.LineCount(), 4);
  EXPECT_NE(par.Flags & pfLinesValid, 0);
  EXPECT_NE(par.Flags & pfNormalized, 0);
  EXPECT_EQ(FFormatter.Finished, 4);
  // The running sums check that the lines tile the stream: each must start exactly where the one
  // before ended, in bytes and in characters, and the totals must reach both ends.
  int32_t offset = 0, ch = 0;
  const int32_t counts[] = {4, 4, 1, 3};  // abcd / ef[bold]gh / <line break> / ij<mark>
  for (int32_t i = 0; i < 4; ++i) {
    const TLine& line = *par.Lines[i];
    EXPECT_EQ(line.Index, i);
    // The right indent comes off the given width first: 1650 - 150 = 1500, and 1500 * 8 / 15 =
    // 800.
    EXPECT_EQ(line.Width, 1500 * 8 / 15);
    EXPECT_EQ(line.StreamStart, offset);
    EXPECT_EQ(line.FirstChar, ch);
    EXPECT_EQ(line.CharCount, counts[i]);
    offset += line.StreamLength;
    ch += line.CharCount;
  }
  EXPECT_EQ(offset, par.Stream.Size());
  EXPECT_EQ(ch, par.CharCount());
  EXPECT_TRUE(par.Lines[2]->EndsWithBreak());
  EXPECT_FALSE(par.Lines[1]->EndsWithBreak());

  par.InvalidateLines();
  EXPECT_EQ(par.LineCount(), 0);
  // The normalised bit goes too, so the next layout normalises the runs again before it builds
  // lines.
  EXPECT_EQ(par.Flags & (pfLinesValid | pfNormalized), 0);
}

TEST_F(LinesTest, NegativeRightIndentCountsAsZeroInDraftViews) {
  // In view 0 an indent of -300 widens the line to 1800, giving 960. Views 1 and 2 treat it as
  // zero, giving 1500 and so 800. A positive indent still counts there: 1200 gives 640.
  struct Case {
    int32_t view, rightIndent, width;
  } cases[] = {{0, -300, 1800 * 8 / 15}, {1, -300, 1500 * 8 / 15}, {2, -300, 1500 * 8 / 15},
               {1, 300, 1200 * 8 / 15}};
  for (const Case& c : cases) {
    FOwner.View = c.view;
    TPar par(&FOwner);
    Fill(par, Stream().Text("a").ParMark());
    par.Format.Set(psRightIndent, c.rightIndent);
    FormatLines(par, 1500);
    ASSERT_EQ(par.LineCount(), 1);
    EXPECT_EQ(par.Lines[0]->Width, c.width) << c.view << " " << c.rightIndent;
  }
  TPar scratch(nullptr);  // no document: a 96 dpi screen
  Fill(scratch, Stream().Text("a").ParMark());
  FormatLines(scratch, 1441);
  // The width is rounded to the nearest unit; cutting off the fraction would give 768.
  EXPECT_EQ(scratch.Lines[0]->Width, 769);  // 1441 * 8 / 15 = 768.53
}

TEST_F(LinesTest, BuildLinesFromALaterLineKeepsTheEarlierOnesAndStartsFromTheirState) {
  TPar par(&FOwner);
  Fill(par, Stream().Text("abcd").Rec(csBold, 1).Text("efghij").ParMark());
  FormatLines(par, 1500);
  ASSERT_EQ(par.LineCount(), 3);
  // Kept to compare addresses later: the first line must be the same object after the rebuild, not
  // an equal new one.
  TLine* first = par.Lines[0];
  FFormatter.CharsPerLine = 2;
  BuildLines(par, 1, 77);
  ASSERT_EQ(par.LineCount(), 5);
  EXPECT_EQ(par.Lines[0], first);
  EXPECT_EQ(par.Lines[1]->FirstChar, 4);
  EXPECT_EQ(par.Lines[4]->FirstChar, 10);
  EXPECT_EQ(par.Lines[4]->Width, 77);
  // The fake records one starting state for each build, the first from FormatLines and the second
  // from BuildLines. A rebuild from a later line has to work out the attributes that the kept
  // lines leave behind.
  ASSERT_EQ(FFormatter.States.size(), 2u);
  EXPECT_EQ(FFormatter.States[0][csBold], 0);
  EXPECT_EQ(FFormatter.States[1][csBold], 1);  // the record went with the first line
}

TEST_F(LinesTest, FindLine) {
  TPar par(&FOwner);
  // Lines: "abcd" | "efgh" (wrapped) | "i" <line break> | "jk" <mark>: characters 0, 4, 8, 10.
  Fill(par, Stream().Text("abcdefghi").Special(ccLineBreak).Text("jk").ParMark());
  FormatLines(par, 1500);
  ASSERT_EQ(par.LineCount(), 4);
  struct Case {
    int32_t ch, lowest;
    bool prefer;
    int32_t line;
  } cases[] = {
      {0, 0, false, 0},  {3, 0, false, 0},  {4, 0, false, 0},   // caret at the end of a wrap
      {4, 0, true, 0},   {4, 1, false, 1},  {5, 0, false, 1},
      {8, 0, false, 1},  {9, 0, false, 2},  {10, 0, false, 3},  // after a line break
      {10, 0, true, 2},  {12, 0, false, 3}, {99, 0, false, 3},
      {-1, 0, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(par.FindLine(c.ch, c.lowest, c.prefer), c.line) << c.ch << " " << c.prefer;
  TPar none(&FOwner);
  // Without lines the answer is still 0, so a caller must check LineCount before using it as an
  // index.
  EXPECT_EQ(none.FindLine(3, 0, false), 0);
}

TEST_F(LinesTest, IsPlacedNeedsValidLinesAndAPlacedLastLine) {
  TPar par(&FOwner);
  Fill(par, Stream().Text("abcdef").ParMark());
  EXPECT_FALSE(par.IsPlaced());
  FormatLines(par, 1500);
  EXPECT_FALSE(par.IsPlaced());
  TBox* box = reinterpret_cast<TBox*>(&par);  // an address, never read
  par.Lines.back()->Box = box;
  EXPECT_TRUE(par.IsPlaced());
  // The last line still has its box, but a paragraph whose lines are out of date does not count as
  // placed.
  par.Flags &= ~pfLinesValid;
  EXPECT_FALSE(par.IsPlaced());
}

// Laying a paragraph out without a registered line formatter is an error that names it, never a
// paragraph whose empty line list counts as valid.
TEST(Par, WithoutALineFormatterLayoutFailsNamingIt) {
  TPar par(nullptr);
  Fill(par, Stream().Text("a").ParMark());
  // The exception is caught by hand because the message is checked as well as the type.
  try {
    FormatLines(par, 1000);
    FAIL() << "lines were built without a line formatter";
  } catch (const std::logic_error& error) {
    EXPECT_NE(std::string(error.what()).find("line formatter"), std::string::npos) << error.what();
  }
  // The failed layout must leave no trace: a valid bit without lines would let later code skip the
  // layout and show an empty paragraph.
  EXPECT_EQ(par.LineCount(), 0);
  EXPECT_FALSE(par.Flags & pfLinesValid);
}

// A formatter that consumes nothing must not hang paragraph formatting.
TEST(Par, AStallingLineFormatterEndsTheBuild) {
  FakeLineFormatter stalling;
  stalling.Stalls = true;
  ScopedLineFormatter scoped(&stalling);
  TPar par(nullptr);
  Fill(par, Stream().Text("abc").ParMark());
  FormatLines(par, 1000);
  // The build stops after the first line that takes nothing and keeps that line, so the paragraph
  // ends with one line although its text is not covered.
  EXPECT_EQ(par.LineCount(), 1);
}

TEST_F(LinesTest, SaveAndRestoreParLayoutPutsEverythingBack) {
  TPar par(&FOwner);
  Fill(par, Stream().Text("abcdef").ParMark());
  FormatLines(par, 1500);
  par.BuildUnicodeText();
  par.Flags |= pfSpellingValid;
  TLine* line0 = par.Lines[0];
  const std::string stream = StreamOf(par);

  TParLayout saved;
  const uint8_t flags = SaveParLayout(par, saved);
  // Saving clears only the lines-valid bit in the paragraph; the returned flags still carry it,
  // and the caller needs them to know the earlier state.
  EXPECT_EQ(flags, par.Flags | pfLinesValid);
  EXPECT_EQ(par.Flags & pfLinesValid, 0);
  EXPECT_EQ(par.LineCount(), 0);

  // A modified copy is formatted and its UTF-16 text built...
  par.InsertRecord(0, rcWideChar, 0x416);
  FormatLines(par, 1500);
  par.BuildUnicodeText();
  // Sets the spelling bit as a check of the changed copy would. Both bits are then set on the
  // copy, but they describe its text and not the saved one.
  par.Flags |= pfSpellingValid;
  EXPECT_EQ(par.UnicodeChars()[0], u'\u0416');

  RestoreParLayout(par, saved);
  EXPECT_EQ(StreamOf(par), stream);
  EXPECT_EQ(CodesOf(par), "abcdef\x02");
  ASSERT_EQ(par.LineCount(), 2);
  // The same line object comes back, so the lines were handed over to the saved layout and back
  // rather than built again.
  EXPECT_EQ(par.Lines[0], line0);
  EXPECT_EQ(saved.Stream.Size(), 0);
  // ...so the text and spelling marks of the changed copy must not pass for the original's.
  EXPECT_EQ(par.Flags, flags & ~(pfUnicodeValid | pfSpellingValid));
  par.BuildUnicodeText();
  EXPECT_EQ(par.UnicodeChars()[0], u'a');

  // Without a change the flags come back exactly.
  TParLayout again;
  // Includes the UTF-16 bit from the build just above. With no edit between saving and restoring,
  // both cached results still fit the stream, so this time neither bit may be lost.
  const uint8_t before = par.Flags | pfSpellingValid;
  par.Flags = before;
  SaveParLayout(par, again);
  RestoreParLayout(par, again);
  EXPECT_EQ(par.Flags, before);
}

// --- Notes, lists, spelling and word delimiters ---------------------------------------------------

TEST(Par, RenumberNoteMarksCountsFootnotesAndEndnotesApart) {
  FakeOwner owner;
  TPar main(&owner), note1(&owner), note2(&owner);
  owner.Pars = {&main, &note1, &note2};
  note1.Index = 1;
  note2.Index = 2;
  // Both note paragraphs start with valid lines, so that a cleared bit afterwards can only come
  // from the renumbering.
  note1.Flags = note2.Flags = pfLinesValid;

  ScopedField footText(rtNoteText), endText(rtNoteText), foot(rtNoteRef), end(rtNoteRef),
      custom(rtNoteRef);
  // The paragraph indexes tie each note text to its paragraph, 1 for the footnote and 2 for the
  // endnote; that is how a changed mark finds the lines to invalidate.
  footText.Field.Start.Par = footText.Field.End.Par = 1;
  endText.Field.Endnote = 1;
  endText.Field.Start.Par = endText.Field.End.Par = 2;
  foot.Field.Automatic = end.Field.Automatic = 1;
  foot.Field.NoteText = &footText.Field;
  end.Field.NoteText = &endText.Field;
  custom.Field.NoteText = &footText.Field;  // a custom mark: not numbered
  // Matches the number the footnote is about to get, so its mark stays the same, while the
  // endnote's mark was never set and has to change.
  foot.Field.Mark = "7";

  Fill(main, Stream()
                 .Text("a")
                 .Rec(rcRangeStart, foot.H())
                 .Special(ccNoteRef)
                 .Rec(rcRangeEnd, foot.H())
                 .Rec(rcRangeStart, custom.H())
                 .Text("*")
                 .Rec(rcRangeEnd, custom.H())
                 .Rec(rcRangeStart, end.H())
                 .Special(ccNoteRef)
                 .Rec(rcRangeEnd, end.H())
                 .ParMark());
  int32_t footnote = 7, endnote = 1;
  // The result says whether a mark changed. Each counter moves on by one for its own automatic
  // note, 7 to 8 and 1 to 2; the custom reference takes no number, so the owner is asked only
  // twice.
  EXPECT_TRUE(main.RenumberNoteMarks(0, footnote, endnote));
  EXPECT_EQ(footnote, 8);
  EXPECT_EQ(endnote, 2);
  EXPECT_EQ(foot.Field.Mark, "7");
  EXPECT_EQ(end.Field.Mark, "1");
  EXPECT_EQ(owner.NoteNumberCalls, 2);
  EXPECT_NE(note1.Flags & pfLinesValid, 0);  // its mark did not change
  EXPECT_EQ(note2.Flags & pfLinesValid, 0);  // its mark changed: lines invalid

  // The counters are passed by reference and were moved on by the first call. Without the reset
  // the marks would become 8 and 2, and the second pass would report a change.
  footnote = 7;
  endnote = 1;
  EXPECT_FALSE(main.RenumberNoteMarks(0, footnote, endnote));
  EXPECT_TRUE(ParHasCharKind17(main));
  TPar plain(nullptr);
  Fill(plain, Stream().Text("a").ParMark());
  EXPECT_FALSE(ParHasCharKind17(plain));
}

TEST_F(LinesTest, RenumberNoteMarksFromALineTakesTheMarkerBeforeIt) {
  ScopedField text(rtNoteText), ref(rtNoteRef);
  ref.Field.Automatic = 1;
  ref.Field.NoteText = &text.Field;
  TPar par(&FOwner);
  // "abcd" then the reference opens line 1.
  Fill(par, Stream().Text("abcd").Rec(rcRangeStart, ref.H()).Special(ccNoteRef).Rec(rcRangeEnd, ref.H()).ParMark());
  FFormatter.CharsPerLine = 4;
  FormatLines(par, 1500);
  ASSERT_EQ(par.LineCount(), 2);
  int32_t footnote = 3, endnote = 1;
  par.RenumberNoteMarks(1, footnote, endnote);
  EXPECT_EQ(footnote, 4);
  // The reference gets the counter's value from before the step, 3, and the counter then stands at
  // 4.
  EXPECT_EQ(ref.Field.Number, 3);
}

TEST(Par, SyncNoteLabelsCopiesTheReferenceMark) {
  ScopedField text(rtNoteText), ref(rtNoteRef), label(rtNoteLabel), other(rtNoteLabel);
  // The label reaches its mark through this link: from the note text that starts in the paragraph
  // to the reference, and from there to the mark.
  text.Field.Reference = &ref.Field;
  ref.Field.Mark = "**";
  label.Field.Mark = "*";
  other.Field.Mark = "**";
  TPar par(nullptr);
  Fill(par, Stream()
                .Rec(rcRangeStart, text.H())
                .Rec(rcRangeStart, label.H())
                .Text("*")
                .Rec(rcRangeEnd, label.H())
                .Rec(rcRangeStart, other.H())
                .Text("x")
                .Rec(rcRangeEnd, other.H())
                .ParMark());
  // True because one label differed; the other already had the mark. The second call finds both
  // equal and returns false.
  EXPECT_TRUE(par.SyncNoteLabels());
  EXPECT_EQ(label.Field.Mark, "**");
  EXPECT_FALSE(par.SyncNoteLabels());

  TPar notNote(nullptr);  // the note text does not start here
  Fill(notNote, Stream().Text("a").Rec(rcRangeStart, label.H()).Text("*").Rec(rcRangeEnd, label.H()).ParMark());
  // The new mark differs from the label's, so the label would be updated if the paragraph were
  // taken for a note. Without this step a false result would prove nothing.
  ref.Field.Mark = "+";
  EXPECT_FALSE(notNote.SyncNoteLabels());
}

TEST(Par, IsSpellCheckedNeedsTheCurrentGenerationAndTheCheckedRange) {
  FakeLanguageTools tools;
  tools.Generation = 5;
  ScopedServices services(nullptr, &tools);
  TPar par(nullptr);
  par.LanguageState().SpellGeneration = 5;
  par.LanguageState().SpellCheckedFrom = 2;
  par.LanguageState().SpellCheckedTo = 10;
  struct Case {
    int32_t from, to;
    bool checked;
  } cases[] = {{2, 10, true}, {3, 9, true}, {1, 9, false}, {3, 11, false}};
  // The asked range must lie within 2 to 10, both limits included; running over by one at either
  // end is enough to fail.
  for (const Case& c : cases) EXPECT_EQ(par.IsSpellChecked(c.from, c.to), c.checked);
  // A new generation voids the earlier result although the stored range still covers 3 to 9.
  tools.Generation = 6;
  EXPECT_FALSE(par.IsSpellChecked(3, 9));
}

TEST(Par, ListNumberText) {
  FakeOwner owner;
  const uint32_t list = 77;
  // The key is the list and its level. The first value says whether the level has a number, the
  // second what follows it.
  owner.Levels[{list, 0}] = {true, 0};   // tab follows
  owner.Levels[{list, 1}] = {true, 2};   // nothing follows
  owner.Levels[{list, 2}] = {false, 0};  // bullet
  // The tab behind a number becomes a space, so the label 1. with a tab reads as the number, the
  // dot and a space, but a label holding only the tab gives no text. A bullet level gives no text
  // either, although its label has a character.
  struct Case {
    int32_t level;
    Stream label;
    bool has;
    std::u16string text;
  } cases[] = {
      {0, Stream().Text("1.").Special(ccTab), true, u"1. "},
      {0, Stream().Special(ccTab), true, u""},
      {1, Stream().Text("a)"), true, u"a)"},
      {2, Stream().Rec(rcWideChar, 0x2022).Special(ccTab), false, u""},
  };
  for (const Case& c : cases) {
    TPar par(&owner);
    par.Format.Set(psList, static_cast<int32_t>(list));
    par.Format.Set(psListLevel, c.level);
    par.SetListLabel(std::make_unique<TPar>(&owner));
    Fill(*par.ListLabel(), c.label);
    EXPECT_EQ(par.HasListNumber(), c.has) << c.level;
    EXPECT_EQ(par.GetListNumberText(), c.text) << c.level;
  }
  TPar noList(&owner);
  EXPECT_FALSE(noList.HasListNumber());
  // An undefined list slot must be treated like no list and not looked up as a list handle.
  noList.Format.Set(psList, kUndefined);
  EXPECT_FALSE(noList.HasListNumber());
  EXPECT_EQ(noList.GetListNumberText(), u"");
}

TEST(Par, WordDelimitersIncludeApostrophesInFrenchAndItalian) {
  FakeLanguageTools tools;
  ScopedServices services(nullptr, &tools);
  TPar par(nullptr);
  // l'a in French, then l'a in English.
  Fill(par, Stream().Rec(csLanguage, 0x040C).Text("l'a").Rec(csLanguage, 0x0409).Text("l'a").ParMark());
  // The byte asked about is passed separately and need not be the character at that position; the
  // position only supplies the language. Position 1 is French and 4 is English, so the apostrophe
  // and the similar bytes 0x92 and 0xB4 delimit words at 1, and the two tried at 4 do not. Space
  // and comma delimit in English too, and letters do not delimit in French.
  struct Case {
    uint8_t ch;
    int32_t at;
    bool delimiter;
  } cases[] = {
      {' ', 4, true},     {',', 4, true},      {'a', 0, false},
      {'\'', 1, true},    {'\'', 4, false},    {0x92, 1, true},
      {0xB4, 1, true},    {0xB4, 4, false},    {0x41, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsWordDelimiterAt(par, c.ch, c.at), c.delimiter) << int(c.ch) << " at " << c.at;
}

}  // namespace
