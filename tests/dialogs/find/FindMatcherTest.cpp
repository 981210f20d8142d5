// The matcher over small documents: character classes, case and accents, paragraph ends, the
// table boundary, optional hyphens, repetitions, groups, context bars and backward searches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/find/FindMatcher.h"
#include "dialogs/find/Token.h"
#include "editing/EditingTestSupport.h"
#include "editing/TextQueries.h"
#include "support/CancellingFindPump.h"

namespace {

// What Find reports. When nothing matched, start and end stay zero, which is also a real position,
// so check found before relying on them.
struct FoundText {
  bool found = false;
  // Paragraph ends read as ^p here, and NarrowFound turns characters from 128 up into '?'.
  std::string text;  // the found range in find form
  // The end is exclusive: "example" starting at 4 with one hyphen inside it ends at 12.
  TDocPos start{}, end{};
};

std::string NarrowFound(const WideString& s) {
  std::string out;
  for (char16_t c : s) out += c < 128 ? static_cast<char>(c) : '?';
  return out;
}

// Holds one compiled pattern and runs single searches over the fixture's Doc. Doc must be filled
// by Make before Find or Text is called.
class FindMatcherTest : public editingtest::EditingTest {
protected:
  // Each Find compiles into this object again, so a matcher built by hand has to follow its own
  // CompileFind call.
  TFindPatterns Patterns;

  void SetUp() override {
    EditingTest::SetUp();
    edittest::EnsureServices();
  }
  void Make(const std::vector<std::string>& texts) { MakeDoc(texts); }

  // Compiles the pattern, runs one search and copies the result out. Callers pass the caret as
  // from for both directions.
  FoundText Find(const char16_t* pattern, bool wild, TDocPos from = {}, bool backward = false, bool exact = false,
                 const TFindFormat* format = nullptr) {
    FoundText out;
    EXPECT_TRUE(Patterns.CompileFind(pattern, wild, false))
        << NarrowFound(pattern) << ": " << NarrowFound(Patterns.ErrorDetail);
    TFindSearch search;
    search.Backward = backward;
    search.Exact = exact;
    search.Format = format;
    TPatternMatcher matcher(*Doc, Patterns, search, nullptr);
    TFindResult result;
    // Copied before from is moved back, because the matcher needs the caret itself as the limit a
    // backward match may not pass.
    TDocPos origin = from;
    // From the start of a paragraph the step back lands on the previous paragraph's last
    // character, its mark. At the start of the document from stays where it is.
    if (backward) {
      // Backward searches begin one character before the caret.
      if (from.Char > 0)
        --from.Char;
      else if (from.Par > 0)
        from = TDocPos{from.Par - 1, Doc->ParAt(from.Par - 1)->CharCount() - 1, 0, 0};
    }
    matcher.FindOccurrence(from, origin, result);
    out.found = result.Found;
    if (result.Found) {
      out.start = result.Start;
      out.end = result.End;
      out.text = NarrowFound(GetRangeTextForFind(*Doc, TDocRange{result.Start, result.End}, false));
    }
    return out;
  }
  std::string Text(const char16_t* pattern, bool wild, TDocPos from = {}) {
    const FoundText f = Find(pattern, wild, from);
    return f.found ? f.text : "<none>";
  }
  TPar* Par(int32_t i) { return Doc->ParAt(i); }
};

TEST_F(FindMatcherTest, AccentsAndCaseMatchUnlessExact) {
  Make({"xx \xC1 y \xE4 z a"});
  FoundText f = Find(u"a", false);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.start.Char, 3) << "capital A acute";
  // Starting at 4 steps past the capital A acute at 3, so the next candidate is the one at 7.
  f = Find(u"a", false, TDocPos{0, 4, 0, 0});
  EXPECT_EQ(f.start.Char, 7) << "a umlaut";
  f = Find(u"a", false, {}, false, true);
  EXPECT_EQ(f.start.Char, 11) << "exact: only the plain a";
  // The Exact option is per search; a "^" code is always exact.
  f = Find(u"^97", false);
  EXPECT_EQ(f.start.Char, 11);
}

TEST_F(FindMatcherTest, DashSpaceAndQuoteClasses) {
  Make({"a"});
  TPar* p = Par(0);
  // Emptying the stream also drops the paragraph mark, so the rebuilt paragraph has to end with a
  // ccParMark record. Each rcSpecialChar record counts as one character position.
  p->AssignStream(nullptr, 0);
  p->AppendText("1");
  p->AppendRecord(rcSpecialChar, ccEnDash);
  p->AppendText("2");
  p->AppendRecord(rcSpecialChar, ccEmDash);
  // The literal is split because \xAD4 would be read as a single hex escape.
  p->AppendText("3\xAD" "4");
  p->AppendRecord(rcSpecialChar, ccNonBreakingHyphen);
  p->AppendText("5\x93q\x94 \xABr\xBB 'x' ");
  p->AppendRecord(rcSpecialChar, ccNonBreakingSpace);
  p->AppendText("!");
  p->AppendRecord(rcSpecialChar, ccParMark);
  // 1 <en> 2 <em> 3 <soft> 4 <nbh> 5 <q> q <q> _ <<> r <>> _ ' x ' _ <nbsp> ! <par>
  struct Case {
    const char16_t* pattern;
    int32_t start;
    const char* what;
  };
  const Case cases[] = {
      {u"1-2", 0, "a typed hyphen finds the en dash"},
      {u"2-3", 2, "and the em dash"},
      {u"3-4", 4, "and a soft hyphen typed as a character"},
      {u"4-5", 6, "and the non-breaking hyphen"},
      {u"\"q\"", 9, "a straight quote finds curly quotes"},
      {u"\"r\"", 13, "and guillemets"},
      {u"`x'", 17, "single quotes"},
      {u" !", 21, "a space finds the no-break space"},
      {u"^s!", 21, "^s finds it too"},
      {u"^s", 21, "only the no-break space, exactly"},
  };
  for (const Case& c : cases) {
    const FoundText f = Find(c.pattern, false);
    ASSERT_TRUE(f.found) << c.what;
    EXPECT_EQ(f.start.Char, c.start) << c.what;
  }
  // The character between 1 and 2 is an en dash, so the exact code must fail where the typed
  // hyphen matched.
  EXPECT_EQ(Find(u"1^+2", false).found, false) << "^+ is the em dash only";
}

TEST_F(FindMatcherTest, ParagraphEndsAndAnyCharacter) {
  Make({"one a", "b two", "end"});
  FoundText f = Find(u"^p", false);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.start.Par, 0);
  EXPECT_EQ(f.start.Char, 5);
  f = Find(u"^p", false, TDocPos{1, 0, 0, 0});
  EXPECT_EQ(f.start.Par, 1);
  // The a at 4, the mark at 5 and the b that opens the next paragraph are three consecutive
  // characters to the matcher.
  EXPECT_EQ(Text(u"a?b", true), "a^pb") << "? takes the paragraph end";
  EXPECT_EQ(Text(u"a^pb", false), "a^pb");
  EXPECT_EQ(Text(u"o*t", true), "one a^pb t") << "a run after the first item takes paragraph ends too";
  // The first t is in "two", so the match is " t" in paragraph 1. An unlimited leading run would
  // have started in paragraph 0.
  EXPECT_EQ(Find(u"*t", true, TDocPos{0, 0, 0, 0}).start.Par, 1) << "a leading run takes one character only";
  EXPECT_EQ(Text(u"n*a", true), "ne a");
  EXPECT_EQ(Text(u"b*d", true), "b two^pend");
}

// Starts 0 and 1 fail because one character cannot bridge the gap to "abc". Start 2 works, with
// the run taking z.
TEST_F(FindMatcherTest, LeadingAnyRunTakesAtMostOneCharacter) {
  Make({"xyzabc"});
  FoundText f = Find(u"*abc", true);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.text, "zabc");
  EXPECT_EQ(f.start.Char, 2);
}

TEST_F(FindMatcherTest, RepetitionsNeverReportEmptyMatches) {
  Make({"a bb c bbbbb"});
  // At 0 the pattern could match zero characters. Such a match is passed over until the b at 2
  // gives some text.
  FoundText f = Find(u"b{0,3}", true);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.text, "bb");
  EXPECT_EQ(f.start.Char, 2);
  // From 5 the run of five b's begins at 7, and the upper bound cuts the match to three.
  f = Find(u"b{0,3}", true, TDocPos{0, 5, 0, 0});
  EXPECT_EQ(f.text, "bbb");
  EXPECT_EQ(f.start.Char, 7);
  EXPECT_EQ(Text(u"b@", true), "b") << "lazy: one or more, as few as may be";
  // The lazy run still grows when the rest of the pattern needs it: after one b comes another b,
  // not a space, so it takes both.
  EXPECT_EQ(Text(u"b@ c", true), "bb c");
  EXPECT_EQ(Text(u"b{2,}", true), "bb");
  // Braces on a set take as much as they can, here all five b's from 7 to 11, not just the
  // required two.
  EXPECT_EQ(Text(u"[a-c]{2,}", true, TDocPos{0, 6, 0, 0}), "bbbbb");
}

// Text around a bar must match but is left out of the found range. In "abc|de|f" the outer parts
// are context and only "de" is reported.
TEST_F(FindMatcherTest, GroupsReferencesAndBars) {
  Make({"abcdef xx abab yabc abcdef"});
  EXPECT_EQ(Text(u"(ab)\\1", true), "abab");
  EXPECT_EQ(Text(u"(?)\\1", true), "xx");
  EXPECT_EQ(Text(u"(ab){2}", true), "abab");
  EXPECT_EQ(Text(u"y|abc", true), "abc");
  FoundText f = Find(u"y|abc", true);
  // The y is at 15, so the reported range begins one later.
  EXPECT_EQ(f.start.Char, 16);
  f = Find(u"|def", true);
  EXPECT_EQ(f.start.Char, 3);
  EXPECT_FALSE(Find(u"abc|", true).found) << "its found part is empty";
  f = Find(u"abc|de|f", true);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.text, "de");
  EXPECT_EQ(Text(u"<ab", true), "ab");
  // The "ab" at 12 is inside the word "abab" that starts at 10, so only 10 counts as a word start.
  EXPECT_EQ(Find(u"<ab", true, TDocPos{0, 1, 0, 0}).start.Char, 10);
  EXPECT_EQ(Find(u"bc>", true).start.Char, 17);
  EXPECT_EQ(Text(u"<<abc", true), "abc");
  // The word "abc" begins again at 20, yet << does not accept it: a word start is not enough.
  EXPECT_EQ(Find(u"<<abc", true, TDocPos{0, 1, 0, 0}).found, false);
}

TEST_F(FindMatcherTest, SetsAndClasses) {
  Make({"Ab1 \xE6 x"});
  EXPECT_EQ(Text(u"[!a-c]", true), "1") << "case ignored: A and b are in the set";
  EXPECT_EQ(Find(u"[a-z]", true, TDocPos{0, 2, 0, 0}).start.Char, 4) << "æ is in a-z";
  EXPECT_EQ(Text(u"^#", false), "1");
  EXPECT_EQ(Text(u"^U", false), "A");
  EXPECT_EQ(Text(u"^L", false), "b");
  // Position 7 is the paragraph mark, the character after x.
  EXPECT_EQ(Find(u"[!a-c]", true, TDocPos{0, 7, 0, 0}).text, "^p") << "a negated set takes a paragraph end";
  EXPECT_EQ(Text(u"^w", false), " ");
}

TEST_F(FindMatcherTest, OptionalHyphensAreSteppedOverUnlessAsked) {
  Make({"an ex\xAD" "am\xAD" "ple here"});
  TPar* p = Par(0);
  // Rebuilt from records because an optional hyphen is a ccOptionalHyphen record. The hyphens land
  // at 3, 6 and 12, and "example" covers 4 to 11 with one inside.
  p->AssignStream(nullptr, 0);
  p->AppendText("an ");
  p->AppendRecord(rcSpecialChar, ccOptionalHyphen);
  p->AppendText("ex");
  p->AppendRecord(rcSpecialChar, ccOptionalHyphen);
  p->AppendText("ample");
  p->AppendRecord(rcSpecialChar, ccOptionalHyphen);
  p->AppendText(" here");
  p->AppendRecord(rcSpecialChar, ccParMark);
  FoundText f = Find(u"example", false);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.start.Char, 4) << "the hyphen before is not part of it";
  EXPECT_EQ(f.end.Char, 12) << "nor the one after";
  // There is a hyphen after "ex" but none between p and l, so the second ^- has nothing to match.
  EXPECT_FALSE(Find(u"ex^-amp^-le", false).found);
  // A run of any characters ends before the hyphens in front of what follows it.
  f = Find(u"n*ample", true);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.start.Char, 1);
  EXPECT_EQ(f.end.Char, 12);
  f = Find(u"an*e", true);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.end.Char, 5) << "the first e, with the hyphen before it stepped over";
  f = Find(u"ex^-am", false);
  ASSERT_TRUE(f.found) << "with ^- the hyphens count";
  EXPECT_EQ(f.start.Char, 4);
  EXPECT_EQ(f.end.Char, 9);
}

TEST_F(FindMatcherTest, NoMatchRunsFromTextIntoATable) {
  Make({"ab"});
  AddRow({1440}, {"cd"});
  // The searches below only test the boundary if the added row directly follows the text
  // paragraph.
  ASSERT_TRUE(Doc->IsTablePar(1));
  EXPECT_FALSE(Find(u"b?c", true).found) << "b, the paragraph end, then c in the cell";
  EXPECT_FALSE(Find(u"a*d", true).found) << "nor a run of any characters";
  EXPECT_EQ(Text(u"cd", false), "cd");
}

TEST_F(FindMatcherTest, BackwardNeverPassesItsOrigin) {
  Make({"cat tomcat cat"});
  FoundText f = Find(u"cat", false, TDocPos{0, 9, 0, 0}, true);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.start.Char, 0) << "the cat ending at 10 reaches past the caret at 9";
  // With the caret at 10 the match from 7 to 10 just fits, since its end may equal the origin.
  f = Find(u"cat", false, TDocPos{0, 10, 0, 0}, true);
  EXPECT_EQ(f.start.Char, 7);
  f = Find(u"c?{1,}", true, TDocPos{0, 9, 0, 0}, true);
  ASSERT_TRUE(f.found);
  // From c at 7 one more character gives "ca", ending exactly at 9.
  EXPECT_LE(f.end.Char, 9);
}

TEST_F(FindMatcherTest, FormatPatternRestrictsCharacters) {
  Make({"plain bold plain"});
  // The csBold records switch the format of the text after them and take no character position, so
  // "bold" is 6 to 9.
  TPar* p = Par(0);
  p->AssignStream(nullptr, 0);
  p->AppendText("plain ");
  p->AppendRecord(csBold, 1);
  p->AppendText("bold");
  p->AppendRecord(csBold, 0);
  p->AppendText(" plain");
  p->AppendRecord(rcSpecialChar, ccParMark);
  TFindFormat bold;
  bold.Char[csBold] = 1;
  FoundText f = Find(u"?{1,}", true, {}, false, false, &bold);
  ASSERT_TRUE(f.found);
  EXPECT_EQ(f.start.Char, 6);
  EXPECT_EQ(f.end.Char, 7) << "lazy outside an automatic pattern";
  // Compiled directly because Find does not pass the fourth argument, which makes the run take all
  // it can.
  ASSERT_TRUE(Patterns.CompileFind(TFindPatterns::AutomaticPatternText(false), true, false, true));
  TFindSearch search;
  search.Format = &bold;
  TPatternMatcher matcher(*Doc, Patterns, search, nullptr);
  TFindResult result;
  ASSERT_TRUE(matcher.FindOccurrence(TDocPos{}, TDocPos{}, result));
  EXPECT_EQ(result.Start.Char, 6);
  EXPECT_EQ(result.End.Char, 10) << "the whole bold run";
  EXPECT_FALSE(Find(u"plain", false, {}, false, false, &bold).found);
}

TEST_F(FindMatcherTest, CancelStopsTheScan) {
  // A match does exist, from the first a across the paragraph end to b, so the failure below can
  // only come from the cancel.
  Make({std::string(5000, 'a'), "b"});
  ASSERT_TRUE(Patterns.CompileFind(u"a*b", true, false));
  testsupport::TCancellingFindPump pump;
  pump.CallsBeforeEsc = 1000;
  TPatternMatcher matcher(*Doc, Patterns, TFindSearch{}, &pump);
  TFindResult result;
  EXPECT_FALSE(matcher.FindOccurrence(TDocPos{}, TDocPos{}, result));
  EXPECT_FALSE(result.Found);
}

// The first argument is the pattern's character, the second the document's. The wildcard matches
// even when exact is set.
TEST(FindMatchChar, ClassesAndExact) {
  EXPECT_TRUE(MatchChar(u'a', u'\u00c1', false));
  EXPECT_FALSE(MatchChar(u'a', u'\u00c1', true));
  EXPECT_TRUE(MatchChar(fcAnyChar, 2, true));
  EXPECT_FALSE(MatchChar(fcOptionalHyphen, u'-', false)) << "the optional hyphen is in no class";
  EXPECT_TRUE(MatchChar(u'-', fcOptionalHyphen, false) == false);
  EXPECT_TRUE(MatchChar(u' ', fcEmSpace, false));
  EXPECT_FALSE(MatchChar(u'a', 0xD800, false)) << "surrogates compare exactly";
  EXPECT_FALSE(MatchChar(u'a', 0x200B, false));
}

}  // namespace
