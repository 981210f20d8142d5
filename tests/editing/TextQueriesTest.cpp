/*
 * Checks how positions in small documents lead to words, sentences, addresses, file paths and
 * plain text. A test builds its paragraphs, asks a query about a position, span or range, and
 * compares the answer with paragraph and character indexes counted from 0. Spans carry a start and
 * a count, where a count of 0 means that nothing was found; ranges carry two positions with the
 * end exclusive. Some answers depend on global options, abbreviation rules or font faces, so these
 * are set before the query. Rules and faces are registered as pointers to objects of the tests and
 * are taken out before those objects go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EditingTestSupport.h"
#include "core/Options.h"
#include "editing/EditFlags.h"
#include "editing/EditingServices.h"
#include "editing/TextQueries.h"
#include "document/Services.h"
#include "support/FixedAutoCorrectRules.h"
#include "tests/document/DocumentFakes.h"

namespace {

using editingtest::EditingTest;

// Windows language identifiers. They are given to a paragraph's text, and the rules for elisions,
// ellipses and inverted question marks follow them.
constexpr int32_t kEnglish = 0x0409;
constexpr int32_t kFrench = 0x040C;
constexpr int32_t kSpanish = 0x0C0A;

// Prev and Next turn the queries' out parameter into a return value, so that a step can stand
// inside an expectation.
class TextQueriesTest : public EditingTest {
protected:
  // A document of the texts whose first paragraph is emptied, even of its mark, to be built.
  TPar* EmptiedFirstPar(const std::vector<std::string>& texts) {
    MakeDoc(texts);
    TPar* par = Doc->ParAt(0);
    // The caller has to append ccParMark as the last record to make it a complete paragraph again.
    par->DeleteStream(0, par->Stream.Size());
    return par;
  }
  TDocPos Prev(int32_t par, int32_t ch) {
    TDocPos out;
    PrevWordStart(*Doc, Pos(par, ch), out);
    return out;
  }
  TDocPos Next(int32_t par, int32_t ch) {
    TDocPos out;
    NextWordStart(*Doc, Pos(par, ch), out);
    return out;
  }
};

// One step from (par, ch) in the given direction and where it has to land; what is printed when it
// fails.
struct WordStep {
  int32_t par, ch;
  bool forward;
  int32_t toPar, toChar;
  const char* what;
};

TEST_F(TextQueriesTest, WordStepsWithinWordsPunctuationAndParagraphs) {
  MakeDoc({"one two", "ab!!! cd", "last"});
  // In "one two" the words start at 0 and 4 and the mark is at 7. In "ab!!! cd" the punctuation
  // run takes 2 to 4, the blank 5 and "cd" starts at 6, so a step back from 6 goes over the blank
  // to 2. The mark of "last" is at 4, which makes 5 the final position of the story.
  const WordStep steps[] = {
      {0, 2, false, 0, 0, "inside a word back to its first letter"},
      {0, 5, false, 0, 4, "inside the second word"},
      {0, 4, false, 0, 0, "from a word start to the previous word"},
      {0, 0, false, 0, 0, "the story's first paragraph stays"},
      {1, 0, false, 0, 7, "from a paragraph start onto the previous paragraph's last character"},
      {1, 6, false, 1, 2, "back over a blank to the start of a punctuation run"},
      {0, 1, true, 0, 4, "inside a word on to the next word"},
      {0, 7, true, 1, 0, "from the paragraph mark to the next paragraph"},
      {1, 2, true, 1, 6, "over a punctuation run and the blank after it"},
      {1, 0, true, 1, 2, "a word stops at the punctuation behind it"},
      {2, 4, true, 2, 5, "the story's last paragraph: behind its mark"},
      {2, 5, true, 2, 5, "behind the last mark it stays"},
  };
  for (const WordStep& s : steps) {
    const TDocPos got = s.forward ? Next(s.par, s.ch) : Prev(s.par, s.ch);
    EXPECT_EQ(got.Par, s.toPar) << s.what;
    EXPECT_EQ(got.Char, s.toChar) << s.what;
  }
}

TEST_F(TextQueriesTest, WordStepsPassOverTableRowEnds) {
  MakeDoc({"ab"});
  AddRow({1440}, {"xy"});
  AddPar("cd");
  // The paragraphs are "ab" (0), the cell (1), the row end (2) and "cd" (3). The indexes below
  // rest on this, so the test stops here if the row is built differently.
  ASSERT_TRUE(Doc->IsRowEndPar(2));
  // The cell's end-of-cell mark goes on to the paragraph after the row.
  EXPECT_EQ(Next(1, 2).Par, 3);
  EXPECT_EQ(Next(1, 2).Char, 0);
  // Back from that paragraph lands before the cell's end mark.
  EXPECT_EQ(Prev(3, 0).Par, 1);
  // "xy" takes 0 and 1, so 2 is the position directly before the cell's end mark.
  EXPECT_EQ(Prev(3, 0).Char, 2);
}

TEST_F(TextQueriesTest, AnAddressIsOneWordOnlyWithTheOption) {
  MakeDoc({"see www.example.com now"});
  struct Case {
    bool option;
    bool forward;
    int32_t from, to;
  };
  // The address takes 4 to 18 and "now" starts at 20. With the option off the dots separate words:
  // forwards the step stops at the first dot, 7, and backwards it reaches "com" at 16.
  const Case cases[] = {
      {true, true, 4, 20}, {false, true, 4, 7},   // on: over the whole address; off: "www" only
      {true, false, 20, 4}, {false, false, 20, 16},
  };
  for (const Case& c : cases) {
    // Set anew for each case, since the query reads the global option when it runs.
    Options().Edit.TreatURLsAsWords = c.option;
    const TDocPos got = c.forward ? Next(0, c.from) : Prev(0, c.from);
    EXPECT_EQ(got.Char, c.to) << "option " << c.option << " from " << c.from;
  }
  Options().Edit.TreatURLsAsWords = true;
  TDocSpan span;
  GetWordAt(*Doc, Pos(0, 10), span);
  EXPECT_EQ(span.Pos.Char, 4);
  // With the option on, the word around index 10 is the whole address of 15 characters; with it
  // off, it is "example", 7 characters from 8.
  EXPECT_EQ(span.Count, 15);
  Options().Edit.TreatURLsAsWords = false;
  GetWordAt(*Doc, Pos(0, 10), span);
  EXPECT_EQ(span.Pos.Char, 8);
  EXPECT_EQ(span.Count, 7);
}

TEST_F(TextQueriesTest, AFrenchElisionSeparatesTheArticle) {
  MakeDoc({""});
  SetPar(0, "l'homme", kFrench);
  // The same letters in English are the counter-check: there the apostrophe belongs to the word
  // and all 7 characters are one.
  AddPar("l'homme", kEnglish);
  TDocSpan span;
  GetWordAt(*Doc, Pos(0, 4), span);
  // "l" is at 0 and the apostrophe at 1, so "homme" starts at 2 and has 5 letters.
  EXPECT_EQ(span.Pos.Char, 2);
  EXPECT_EQ(span.Count, 5);
  GetWordAt(*Doc, Pos(1, 4), span);
  EXPECT_EQ(span.Pos.Char, 0);
  EXPECT_EQ(span.Count, 7);
  EXPECT_EQ(Next(0, 0).Char, 1);  // the apostrophe ends the article
  EXPECT_EQ(Prev(0, 7).Char, 2);
}

TEST_F(TextQueriesTest, NoWordInPunctuationNorAtTheParagraphEnd) {
  MakeDoc({"a,,,b", "word"});
  TDocSpan span;
  GetWordAt(*Doc, Pos(0, 2), span);
  // Nothing is found between the commas, and the span stays at the position asked for.
  EXPECT_EQ(span.Count, 0);
  EXPECT_EQ(span.Pos.Char, 2);
  // Index 4 is the paragraph mark directly behind "word"; the word before it is not taken.
  GetWordAt(*Doc, Pos(1, 4), span);
  EXPECT_EQ(span.Count, 0);
  GetWordAt(*Doc, Pos(1, 2), span);
  EXPECT_EQ(span.Count, 4);
  // The word's text leaves a paragraph mark out.
  EXPECT_EQ(GetWordText(*Doc, TDocSpan{Pos(1, 0), 5}), "word");
}

TEST_F(TextQueriesTest, SentenceStarts) {
  struct Case {
    const char* text;
    int32_t language;
    int32_t at;
    bool start;
  };
  // The index names the letter that might start a sentence: in "See e.g. this" 9 is the "t", in
  // the Spanish text 7 is the "Q" behind the inverted mark at 6. The same text with two languages
  // and opposite answers shows that the language decides.
  const Case cases[] = {
      {"See e.g. this", kEnglish, 9, false},      // an abbreviation does not end a sentence
      {"1. Item", kEnglish, 3, true},             // an enumeration at the paragraph start
      {"a) Item", kEnglish, 3, true},
      {"Wait . . . then", kEnglish, 11, false},   // a spaced ellipsis in English text
      {"Wait . . . then", kFrench, 11, true},
      {"Wait... then", kEnglish, 8, false},
      {"Hola. \xBFQu\xE9 tal", kSpanish, 7, true},  // over the inverted question mark
      {"Hola. \xBFQu\xE9 tal", kEnglish, 7, false},
      {"Done. Next", kEnglish, 6, true},
      {"Hello world", kEnglish, 6, false},        // a word without a sentence end before it
      {"Start", kEnglish, 0, true},
      {"\"Quoted", kEnglish, 1, true},
      {"* Bullet", kEnglish, 2, true},      // after a bullet-like character
  };
  for (const Case& c : cases) {
    // A new document for each case, so that neither text nor language of the one before remains.
    MakeDoc({""});
    SetPar(0, c.text, c.language);
    EXPECT_EQ(IsSentenceStart(*Doc, Pos(0, c.at)), c.start) << c.text << " at " << c.at;
  }
}

TEST_F(TextQueriesTest, AbbreviationListsComeFromTheLanguageTools) {
  testsupport::TFixedAutoCorrectRules abbreviations;
  abbreviations.Rules.Abbreviations = {"approx.", "etc."};
  MakeDoc({""});
  SetPar(0, "It is approx. ten", kEnglish);
  // Without the list the full stop of "approx." ends a sentence, so the "t" at 14 starts one. This
  // has to be checked before the registration.
  EXPECT_TRUE(IsSentenceStart(*Doc, Pos(0, 14)));
  RegisterAutoCorrectRules(&abbreviations);
  // The same paragraph now gives the other answer without being rebuilt, so the list is looked up
  // when the query runs.
  EXPECT_FALSE(IsSentenceStart(*Doc, Pos(0, 14)));
  // The rules are a local object and must not stay registered after the test.
  RegisterAutoCorrectRules(nullptr);
}

TEST_F(TextQueriesTest, SentenceRanges) {
  MakeDoc({""});
  SetPar(0, "First one. Second e.g. here.  Third", kEnglish);
  struct Case {
    int32_t at, start, end;
  };
  // The end is directly behind the full stop, without the blanks after it: the second sentence is
  // 11 to 28, the two blanks are 28 and 29, and "Third" starts at 30. Asking at 13 and at 20 gives
  // the same range, since "e.g." does not split it. The last sentence ends at 35, before the mark.
  const Case cases[] = {{2, 0, 10}, {13, 11, 28}, {20, 11, 28}, {32, 30, 35}};
  for (const Case& c : cases) {
    TDocRange range;
    GetSentenceRange(*Doc, Pos(0, c.at), range);
    EXPECT_EQ(range.Start.Char, c.start) << c.at;
    EXPECT_EQ(range.End.Char, c.end) << c.at;
  }
}

TEST_F(TextQueriesTest, AddressesLeaveTrailingPunctuationOut) {
  MakeDoc({"Visit www.example.com, please", "mail ann@example.org.", "no address here"});
  struct Case {
    int32_t par, at, start, count;
  };
  // The first address takes 6 to 20. Index 21 is the comma behind it, from which the address is
  // still found, without the comma. The second one likewise leaves out the final full stop at 20.
  const Case cases[] = {{0, 8, 6, 15}, {0, 21, 6, 15}, {1, 7, 5, 15}, {2, 4, 4, 0}};
  for (const Case& c : cases) {
    TDocSpan span;
    GetAddressAt(*Doc, Pos(c.par, c.at), span);
    EXPECT_EQ(span.Count, c.count) << c.par << ":" << c.at;
    // Where no address is expected, the start is not compared.
    if (c.count) {
      EXPECT_EQ(span.Pos.Char, c.start) << c.par << ":" << c.at;
    }
  }
}

TEST_F(TextQueriesTest, FilePathsAreRecognisedByDriveOrKnownExtension) {
  // The extensions are listed in small letters without the dot, and "REPORT.PDF" has to match all
  // the same.
  Options().Autocorrect.FileExts = {"doc", "pdf", "txt"};
  struct Case {
    const char* text;
    bool path;
  };
  // A drive is enough without an extension ("C:\Docs"), and a known extension is enough without a
  // drive. Neither an extension with no name before it (".txt") nor a backslash between plain
  // words makes a path.
  const Case cases[] = {
      {"report.doc", true},  {"REPORT.PDF", true},        {"C:", true},
      {"C:\\Docs", true},    {"D:\\a\\b.txt", true},      {"/home/ann/x.pdf", true},
      {"notes.xyz", false},  {"hello", false},            {".txt", false},
      {"", false},           {"folder\\name", false},
      // The file system's root and the home folder count as a drive; alone they are no path.
      {"/etc/fstab", true},  {"~/letters", true},         {"/", false},
      {"~/", false},         {"//", false},               {"and/or", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LooksLikeFilePath(c.text), c.path) << c.text;
}

TEST_F(TextQueriesTest, FilePathAndLinkTextAtAPosition) {
  Options().Autocorrect.FileExts = {"doc", "pdf", "txt"};
  MakeDoc({"open (report.doc) now", "see www.example.com", "plain words"});
  TDocSpan span;
  GetFilePathAt(*Doc, Pos(0, 8), span);
  EXPECT_EQ(span.Pos.Char, 6);
  // "report.doc" takes 6 to 15; the brackets at 5 and 16 are left out.
  EXPECT_EQ(span.Count, 10);
  GetLinkTextAt(*Doc, Pos(0, 8), span);
  EXPECT_EQ(span.Count, 10);
  GetLinkTextAt(*Doc, Pos(1, 6), span);
  EXPECT_EQ(span.Pos.Char, 4);
  EXPECT_EQ(span.Count, 15);
  GetLinkTextAt(*Doc, Pos(2, 2), span);
  EXPECT_EQ(span.Count, 0);
  GetWordOrLinkAt(*Doc, Pos(2, 2), span);
  // Where there is no link, this query falls back to the word: "plain", 5 characters.
  EXPECT_EQ(span.Count, 5);
}

TEST_F(TextQueriesTest, AFilePathIsFoundWholeWithItsDriveAndFolders) {
  Options().Autocorrect.FileExts = {"doc", "htm", "pdf", "txt"};
  struct Case {
    const char* text;
    const char* at;    // the text from the position looked at
    const char* path;  // the path found, "" for none
    bool link;         // asked as link text (an address comes first) rather than as a path
  };
  const Case cases[] = {
      {"open C:\\Users\\ann\\x.txt now", "Users", "C:\\Users\\ann\\x.txt", false},
      {"open C:\\Users\\ann\\x.txt now", "C:", "C:\\Users\\ann\\x.txt", false},
      {"open C:\\Users\\ann\\x.txt now", "x.txt", "C:\\Users\\ann\\x.txt", false},
      {"copy to D:/Reports/ today", "Reports", "D:/Reports/", false},
      {"(C:\\Docs\\a.doc)", "Docs", "C:\\Docs\\a.doc", false},
      {"see file:C:\\Docs\\a.doc", "Docs", "C:\\Docs\\a.doc", false},
      {"see /home/ann/notes.txt.", "home", "/home/ann/notes.txt", false},
      {"in ~/letters/draft.doc here", "letters", "~/letters/draft.doc", false},
      {"Note:report.doc", "report", "report.doc", false},  // a colon after a word is no drive
      {"Note: this matters", "Note", "", false},
      {"at 10:30 today", "30", "", false},
      {"ratio a:b", "b", "", false},
      {"this and/or that", "or", "", false},
      {"edit /etc/fstab now", "etc", "/etc/fstab", false},
      {"edit /etc/fstab now", "fstab", "/etc/fstab", true},
      {"in ~/letters today", "letters", "~/letters", true},
      {"this and/or that", "or", "", true},
      {"visit http://www.example.com/a/b.htm now", "example", "http://www.example.com/a/b.htm", true},
      {"get file:///home/ann/a.txt now", "home", "file:///home/ann/a.txt", true},
      {"open C:\\Users\\ann\\x.txt now", "Users", "C:\\Users\\ann\\x.txt", true},
  };
  for (const Case& c : cases) {
    MakeDoc({c.text});
    const std::string text = c.text;
    // Takes the first occurrence, so the text in "at" must not appear earlier in the line than the
    // place meant.
    const int32_t at = static_cast<int32_t>(text.find(c.at));
    // npos becomes -1 through the same cast on both sides. The ASSERT catches a mistyped "at"
    // before it is used as a position.
    ASSERT_NE(at, static_cast<int32_t>(std::string::npos)) << c.text;
    TDocSpan span;
    if (c.link)
      GetLinkTextAt(*Doc, Pos(0, at), span);
    else
      GetFilePathAt(*Doc, Pos(0, at), span);
    // The texts are plain ASCII, so character positions serve as byte offsets for substr. An empty
    // span becomes "", which the table uses for no path.
    const std::string found = span.Count > 0 ? text.substr(static_cast<size_t>(span.Pos.Char), static_cast<size_t>(span.Count)) : "";
    EXPECT_EQ(found, c.path) << c.text << " at " << c.at;
  }
}

TEST_F(TextQueriesTest, LinkTextIsFoundFromEachOfItsCharactersAndNotFromTheWordsBeside) {
  Options().Autocorrect.FileExts = {"doc", "pdf", "txt"};
  MakeDoc({"see www.example.com now", "open (report.doc) or", "mail ann@example.org. example com"});
  struct Case {
    int32_t par, at, start, count;
  };
  // "report.doc" takes 6 to 15 in the second text and the mail address 5 to 19 in the third. There
  // "example com", with a blank in place of the dot, gives nothing from 23 or from 31.
  const Case cases[] = {
      {0, 4, 4, 15},  {0, 8, 4, 15},  {0, 17, 4, 15},  // the dots after, around and before
      {0, 20, 20, 0}, {0, 2, 2, 0},                    // the words a space away
      {1, 6, 6, 10},  {1, 14, 6, 10}, {1, 18, 18, 0},
      {2, 5, 5, 15},  {2, 19, 5, 15}, {2, 23, 23, 0},  {2, 31, 31, 0},
  };
  for (const Case& c : cases) {
    TDocSpan span;
    GetLinkTextAt(*Doc, Pos(c.par, c.at), span);
    EXPECT_EQ(span.Count, c.count) << c.par << ":" << c.at;
    // Compared for empty results too: with nothing found, the span has to start at the position
    // asked for.
    EXPECT_EQ(span.Pos.Char, c.start) << c.par << ":" << c.at;
  }
}

class TextOfRunsTest : public TextQueriesTest {
protected:
  void SetUp() override {
    // The base fixture is set up first and torn down last, so the faces are registered and removed
    // while its services stand.
    TextQueriesTest::SetUp();
    RegisterFontFaces(&Faces);
  }
  void TearDown() override {
    // Faces is a member of this fixture, so the pointer has to go before the object does.
    RegisterFontFaces(nullptr);
    TextQueriesTest::TearDown();
  }
  // Paragraph 0: "a", tab, "b", line break, em dash, page break, picture, U+0416, the byte 0xC0
  // in the Cyrillic font, the mark.
  void MixedParagraph() {
    // The characters count from 0: "a", tab, "b", line break, em dash, page break, picture, wide
    // character, the byte, the mark, ten in all. The font record between the last letters is not a
    // character.
    TPar* par = EmptiedFirstPar({"", "two", "three"});
    par->AppendText("a");
    par->AppendRecord(rcSpecialChar, ccTab);
    par->AppendText("b");
    par->AppendRecord(rcSpecialChar, ccLineBreak);
    par->AppendRecord(rcSpecialChar, ccEmDash);
    par->AppendRecord(rcSpecialChar, ccPageBreak);
    par->AppendRecord(rcPicture, static_cast<int32_t>(Doc->NewPicture()->Handle));
    par->AppendRecord(rcWideChar, 0x0416);
    // The byte's meaning hangs on the font in force: under charset 204, 0xC0 turns into U+0410,
    // which the tests expect.
    par->AppendRecord(csFont, 6);
    par->AppendText("\xC0");
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  // Font 6 is a Cyrillic font, font 7 a symbol font; the rest are Western.
  docfakes::FakeFontFaces Faces{{{"Western 0", 0}, {"Western 1", 0}, {"Western 2", 0}, {"Western 3", 0},
                                 {"Western 4", 0}, {"Western 5", 0}, {"Cyrillic", 204}, {"Symbol", 2}}};
};

TEST_F(TextOfRunsTest, RunsTurnIntoUtf16InTheirStringForms) {
  MixedParagraph();
  const TDocSpan whole{Pos(0, 0), Doc->ParAt(0)->CharCount()};
  // Line break and paragraph mark both become CR LF, the page break a form feed and the picture a
  // blank.
  EXPECT_EQ(GetRunTextW(*Doc, whole, false), u"a\tb\r\n\u2014\f \u0416\u0410\r\n");
  // The last argument asks for one line: tab, breaks, picture and mark become one blank each, so
  // the two blanks after the dash are the page break and the picture.
  EXPECT_EQ(GetRunTextW(*Doc, whole, true), u"a b \u2014  \u0416\u0410 ");
  {
    // The flag holds until the end of the block, so the calls after it get the plain forms again.
    TScopedFlag findCodes(*Doc, dfFindCodes);
    EXPECT_EQ(GetRunTextW(*Doc, whole, false), u"a^tb^l^+^m^g\u0416\u0410^p");
  }
  // Two characters give three UTF-16 units, as the line break becomes CR LF; a span's count is not
  // the length of its text.
  EXPECT_EQ(GetRunTextW(*Doc, TDocSpan{Pos(0, 2), 2}, false), u"b\r\n") << "a part of the paragraph";
  EXPECT_EQ(GetRunTextW(*Doc, TDocSpan{Pos(0, 5), 99}, false), u"\f \u0416\u0410\r\n") << "clamped to the paragraph";
  EXPECT_EQ(GetRunTextW(*Doc, TDocSpan{Pos(9, 0), 3}, false), u"") << "no such paragraph";
}

TEST_F(TextOfRunsTest, RangeTextStopsAtTheFirstParagraphsEndButFindTextGoesOn) {
  MixedParagraph();
  // From the "w" of "two" to behind the "th" of "three", with one paragraph mark between them.
  const TDocRange acrossTwo{Pos(1, 1), Pos(2, 2)};
  EXPECT_EQ(GetRangeTextW(*Doc, acrossTwo, false), u"wo") << "the mark is left out";
  EXPECT_EQ(GetRangeTextW(*Doc, TDocRange{Pos(2, 1), Pos(2, 3)}, false), u"hr");
  EXPECT_EQ(GetRangeTextForFind(*Doc, acrossTwo, false), u"wo^pth");
  EXPECT_EQ(GetRangeTextForFind(*Doc, TDocRange{Pos(0, 1), Pos(2, 5)}, false),
            u"^tb^l^+^m^g\u0416\u0410^ptwo^pthree");
  // GetRangeTextForFind gives the find codes although the caller did not set the flag, and leaves
  // it off afterwards.
  EXPECT_FALSE(Doc->Flag(dfFindCodes)) << "the find form is the call's own";
}

TEST_F(TextOfRunsTest, AParagraphsTextAsItNamesAHeading) {
  TPar* par = EmptiedFirstPar({""});
  par->AppendText("  Part");
  par->AppendRecord(rcSpecialChar, ccTab);
  par->AppendRecord(csFont, 7);
  par->AppendText("ab");
  par->AppendRecord(csFont, 0);
  par->AppendText("x");
  par->AppendRecord(rcSpecialChar, ccNonBreakingHyphen);
  par->AppendRecord(rcSpecialChar, ccEnDash);
  par->AppendRecord(rcWideChar, 0x0416);
  par->AppendRecord(rcSpecialChar, ccLineBreak);
  par->AppendText("y ");
  par->AppendRecord(rcSpecialChar, ccParMark);
  // The three blanks after "Part" are the tab and the two symbol letters. Both the non-breaking
  // hyphen and the en dash become "-", and the line break is the blank before "y".
  EXPECT_EQ(GetParagraphTextW(*Doc, 0), u"Part   x--\u0416 y") << "symbol characters and breaks as blanks, trimmed";

  SetPar(0, "small capitals", 0);
  // The record stands at the very start, so it covers the whole paragraph, and the text comes out
  // in capitals although small ones are stored.
  Doc->ParAt(0)->InsertRecord(0, csSmallCaps, 1);
  EXPECT_EQ(GetParagraphTextW(*Doc, 0), u"SMALL CAPITALS");
  SetPar(0, "half capitals", 0);
  // Here the record comes after the first letters, which stay outside the capitals.
  Doc->ParAt(0)->InsertRecord(5, csAllCaps, 1);
  EXPECT_EQ(GetParagraphTextW(*Doc, 0), u"half capitals") << "only a paragraph wholly in capitals";
  SetPar(0, " ", 0);
  // Trimming leaves nothing of a paragraph that holds a single blank; a paragraph that does not
  // exist gives the same empty text.
  EXPECT_EQ(GetParagraphTextW(*Doc, 0), u"");
  EXPECT_EQ(GetParagraphTextW(*Doc, 7), u"");
}

TEST_F(TextQueriesTest, TheSuggestedNameOfANewDocumentIsItsFirstSentenceOnOneLine) {
  TPar* par = EmptiedFirstPar({""});
  par->AppendText("Dear");
  par->AppendRecord(rcSpecialChar, ccTab);
  par->AppendText("Sir. More text.");
  par->AppendRecord(rcSpecialChar, ccParMark);
  TDocRange sentence;
  // "Dear", the tab and "Sir." make 9 characters, so the sentence runs from 0 to 9 and the tab
  // does not end it.
  GetSentenceRange(*Doc, Pos(0, 0), sentence);
  // The one-line form turns the tab into a blank, so the name holds no control character.
  EXPECT_EQ(GetRangeTextW(*Doc, sentence, true), u"Dear Sir.");
}

}  // namespace
