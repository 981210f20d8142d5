// The AutoCorrect rule sets: the replacement pairs with the user's changes kept in the settings,
// and the replacement list correcting a word typed before a delimiter.
#include <gtest/gtest.h>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/LangCase.h"
#include "document/Field.h"
#include "editing/FieldMarks.h"
#include "editing/FieldRegistry.h"
#include "core/Options.h"
#include "core/RegistryEx.h"
#include "platform/CodePage.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/Selection.h"
#include "editing/UndoHistory.h"
#include "core/MessageServices.h"
#include "core/ScriptedMessagePresenter.h"
#include "language/AutocorrectDocument.h"
#include "language/AutocorrectManager.h"
#include "language/AutocorrectRules.h"
#include "language/AutocorrectTyping.h"
#include "language/PriorityWords.h"
#include "language/SpellingText.h"
#include "LanguageFixture.h"
#include "services/DocumentServices.h"
#include "support/FixedAutoListGallery.h"
#include "support/ScriptedAutocorrectPopup.h"

using namespace languagetest;

namespace {

std::vector<AnsiString> Lefts(const TAutocorrectLangOptions& options) {
  std::vector<AnsiString> lefts;
  TReplaceTextPair pair;
  for (int i = 0; i < options.PairCount(); ++i) {
    options.GetPair(i, pair);
    lefts.push_back(pair.Left);
  }
  std::sort(lefts.begin(), lefts.end());
  return lefts;
}

TEST(AutocorrectRules, ALanguageStartsFromTheDefaultPairsAndKeepsTheUsersChangesAsDifferences) {
  testsupport::TempDir folder;
  TRegistryEx storage(folder / "Settings.conf");
  storage.KeyPrefix = kSettingsKeyPrefix;
  TAutocorrectLangOptions options(0x0413);  // Dutch: no lists of its own
  options.Load(&storage);
  EXPECT_EQ(options.Lang, 19);
  EXPECT_EQ(Lefts(options), (std::vector<AnsiString>{"(c)", "(r)", "(tm)", "- ", "--", "...", "<<", ">>"}));
  TReplaceTextPair pair;
  options.GetPair(options.IndexOfLeft("(tm)"), pair);
  EXPECT_EQ(pair.Right, u"\u2122");
  EXPECT_EQ(pair.RightEsc, "^_#U2221");
  EXPECT_EQ(options.MaxLeftLen, 4u);

  // The user removes a built-in pair and adds one: one line each, and a reload agrees.
  options.RplcTxt.erase(options.RplcTxt.begin() + options.IndexOfLeft("<<"));
  options.AddReplacement("wrod", "word");
  options.AddReplacement("wrod", "w\xF6rd");  // the same left text: replaced, not added
  options.Save(storage);
  EXPECT_EQ(storage.ReadLongString("Autocorrect\\19\\RplcTxt", ""), "wrod\t^_#U7700F60072006400");
  EXPECT_EQ(storage.ReadLongString("Autocorrect\\19\\RplcTxt_Rmv", ""), "<<\t^_#UAB00");
  TAutocorrectLangOptions reloaded(19);
  reloaded.Load(&storage);
  EXPECT_EQ(reloaded.RplcTxt, options.RplcTxt);
  reloaded.GetPair(reloaded.IndexOfLeft("wrod"), pair);
  EXPECT_EQ(pair.Right, u"w\u00F6rd");
  EXPECT_EQ(reloaded.IndexOfLeft("<<"), -1);
}

// The built-in lists of the languages that have them: replacement pairs with the default ones
// among them, exceptions, abbreviations and ordinals; a language without lists has the default
// pairs alone and ordinals only from the user.
TEST(AutocorrectRules, TheBuiltInListsOfALanguageAreLoaded) {
  struct Case {
    int32_t Language;
    const char* Pair;  // a pair of the language's own list ("" none)
    const char* OtherException;
    const char* Abbreviation;
    size_t Ordinals;
  };
  for (const Case& c : {Case{0x0409, "recieve", "pH", "etc.", 13}, Case{0x040C, "coeur", "n\xB0", "J.-C.", 84},
                        Case{0x0407, "nciht", "GHz", "vgl.", 0}, Case{0x0C0A, "porqeu", "kW", "dpto.", 0},
                        Case{0x0413, "", "", "", 0}}) {
    SCOPED_TRACE(c.Language);
    TAutocorrectLangOptions options(c.Language);
    options.Load(nullptr);
    EXPECT_GE(options.IndexOfLeft("(c)"), 0) << "the default pairs";
    if (*c.Pair) EXPECT_GE(options.IndexOfLeft(c.Pair), 0);
    else EXPECT_EQ(options.PairCount(), 8);
    int index = 0;
    EXPECT_EQ(options.OtherEx.Find(c.OtherException, index), *c.OtherException != 0);
    EXPECT_EQ(options.CapSentEx.Find(c.Abbreviation, index), *c.Abbreviation != 0);
    EXPECT_EQ(options.Ordinals.size(), c.Ordinals);
    EXPECT_EQ(options.OrdinalsStored, c.Ordinals == 0);
  }
  // The right texts of the lists are read in the language's code page and kept escaped.
  TAutocorrectLangOptions french(12);
  french.Load(nullptr);
  TReplaceTextPair pair;
  french.GetPair(french.IndexOfLeft("coeur"), pair);
  EXPECT_EQ(pair.Right, u"c\u0153ur");
  EXPECT_TRUE(pair.RightEsc.starts_with("^_#U"));
}

// Front-coded pair lists: each part takes the first (code - 13) characters of the previous
// line's same part.
TEST(AutocorrectRules, FrontCodedPairsAreExpandedPartByPart) {
  std::vector<AnsiString> lines = {"recieve\treceive", "\x14" "d\t\x14" "d", "\x0Fnt\treceipt", "plain"};
  DecodeFrontCodedPairs(lines);
  EXPECT_EQ(lines, (std::vector<AnsiString>{"recieve\treceive", "recieved\treceived", "rent\treceipt", "plain"}));
}

TEST(AutocorrectRules, OrdinalSuffixesFollowTheListsLongestNumberFirst) {
  TAutocorrectLangOptions english(9), french(12), dutch(19);
  english.Load(nullptr);
  french.Load(nullptr);
  dutch.Load(nullptr);
  struct Case {
    const TAutocorrectLangOptions* Options;
    const char16_t* Word;
    int32_t Suffix;
  };
  for (const Case& c : {Case{&english, u"21st", 2}, Case{&english, u"11st", 0}, Case{&english, u"11th", 2},
                        Case{&english, u"112th", 2}, Case{&english, u"2nd", 2}, Case{&english, u"1ST", 2},
                        Case{&english, u"XXIst", 2}, Case{&english, u"XLst", 0}, Case{&english, u"XXIST", 0},
                        Case{&english, u"st", 0}, Case{&english, u"21", 0}, Case{&french, u"1er", 2},
                        Case{&french, u"1ER", 0}, Case{&french, u"2e", 1}, Case{&french, u"XIe", 1},
                        Case{&french, u"21\u00E8mes", 4}, Case{&dutch, u"1e", 0}}) {
    SCOPED_TRACE(std::string(c.Word, c.Word + std::char_traits<char16_t>::length(c.Word)));
    EXPECT_EQ(c.Options->FindOrdinalSuffix(c.Word), c.Suffix);
  }
}

// "ae" and "oe" become æ and œ from the word's end, not before a doubled consonant, and French
// words whose letters stand apart keep them.
TEST(AutocorrectRules, LigaturesAreFormedOutsideTheExceptions) {
  TAutocorrectLangOptions english(9), french(12);
  english.Load(nullptr);
  french.Load(nullptr);
  struct Case {
    const TAutocorrectLangOptions* Options;
    const char* Word;
    const char* Formed;  // Windows-1252
  };
  for (const Case& c : {Case{&french, "coeur", "c\x9C" "ur"}, Case{&french, "Oeuvre", "\x8C" "uvre"},
                        Case{&french, "OEUVRE", "\x8C" "UVRE"}, Case{&french, "caecum", "c\xE6" "cum"},
                        Case{&french, "Laetitia", "L\xE6titia"}, Case{&french, "soeurs", "s\x9C" "urs"},
                        Case{&french, "moelle", "moelle"}, Case{&french, "coefficient", "coefficient"},
                        Case{&french, "loess", "l\x9C" "ss"}, Case{&english, "loess", "loess"},
                        Case{&french, "maestro", "maestro"}, Case{&french, "MAESTRO", "MAESTRO"},
                        Case{&french, "Goethe", "Goethe"}, Case{&french, "coexister", "coexister"},
                        Case{&french, "paella", "paella"}, Case{&english, "encyclopaedia", "encyclop\xE6" "dia"},
                        Case{&french, "oeoe", "\x9C\x9C"}, Case{&french, "mot", "mot"}, Case{&french, "", ""}}) {
    SCOPED_TRACE(c.Word);
    EXPECT_EQ(c.Options->ApplyLigatures(c.Word), c.Formed);
  }
}

// Ligatures go back to two letters; a capital one that starts a word of small letters becomes a
// capital and a small letter.
TEST(AutocorrectRules, LigaturesExpandInTheCaseOfTheirWord) {
  const struct {
    const char* Word;      // Windows-1252
    const char* Expanded;  // nullptr: unchanged
  } cases[] = {{"c\x9C" "ur", "coeur"},     {"\x8C" "uvre", "Oeuvre"},       {"\x8C" "UVRE", "OEUVRE"},
               {"\xC6" "sop", "Aesop"},     {"\xC6" "SOP", "AESOP"},         {"\x8C" "uvRe", "OEuvRe"},
               {"encyclop\xE6" "dia", "encyclopaedia"}, {"\x8C", "Oe"},      {"mot", nullptr},
               {"", nullptr}};
  for (const auto& c : cases) {
    AnsiString word = c.Word;
    EXPECT_EQ(ExpandLigatures(word), c.Expanded != nullptr) << c.Word;
    EXPECT_EQ(word, c.Expanded ? c.Expanded : c.Word);
  }
}

TEST(AutocorrectRules, TheLeftTextIsFoundIgnoringCaseAndTheExactPairFirst) {
  TAutocorrectLangOptions options(9);
  options.Load(nullptr);
  options.AddReplacement("teh", "the");
  options.AddReplacement("Teh", "The");
  TReplaceTextPair pair;
  options.GetPair(options.IndexOfLeft("Teh"), pair);
  EXPECT_EQ(pair.Left, "Teh");
  options.GetPair(options.IndexOfLeft("teh"), pair);
  EXPECT_EQ(pair.Left, "teh");
  options.GetPair(options.IndexOfLeft("TEH"), pair);
  EXPECT_EQ(LangLowerCase(pair.Left), "teh");
  EXPECT_EQ(options.IndexOfLeft("tehx"), -1);
}

TEST(AutocorrectRules, TheTypedTailFindsTheLongestPairInTheTypedCase) {
  TAutocorrectLangOptions options(9);
  options.Load(nullptr);
  options.AddReplacement("teh", "the");
  options.AddReplacement("Paris", "PARIS");  // only changes the case: exact text only
  options.AddReplacement("dont", "don't");
  options.OtherEx.Add("wrod");
  options.AddReplacement("wrod", "word");
  struct Case {
    const char16_t* Text;
    bool Found;
    const char16_t* Replacement;
    int32_t Length, Kept;
  };
  for (const Case& c : {Case{u"a teh ", true, u"the", 3, 1}, Case{u"Teh.", true, u"The", 3, 1},
                        Case{u"TEH ", true, u"THE", 3, 1}, Case{u"xteh ", false, u"", 0, 0},
                        Case{u"(c)", true, u"\u00A9", 3, 0}, Case{u"a - ", true, u"\u2013 ", 2, 0},
                        Case{u"wait...", true, u"\u2026", 3, 0}, Case{u"Paris ", true, u"PARIS", 5, 1},
                        Case{u"paris ", false, u"", 0, 0}, Case{u"dont ", true, u"don\u2019t", 4, 1},
                        Case{u"wrod ", false, u"", 0, 0}, Case{u"", false, u"", 0, 0}}) {
    SCOPED_TRACE(WideToCodePage(1252, c.Text));
    TReplacementMatch match;
    EXPECT_EQ(FindReplacement(options, c.Text, match), c.Found);
    EXPECT_EQ(match.Replacement, c.Replacement);
    EXPECT_EQ(match.Length, c.Length);
    EXPECT_EQ(match.KeptAtEnd, c.Kept);
  }
}

TEST(AutocorrectRules, GetLangOptionsKeepsOneRuleSetPerPrimaryLanguage) {
  TAutocorrectManager manager(nullptr);
  EXPECT_EQ(&manager.GetLangOptions(0x0409), &manager.GetLangOptions(0x0809));
  EXPECT_NE(&manager.GetLangOptions(0x0409), &manager.GetLangOptions(0x040C));
  manager.AddReplacement(0x0809, "colour", "color");
  const auto pairs = manager.ReplacementPairs(0x0409);
  EXPECT_NE(std::find(pairs.begin(), pairs.end(), std::pair<AnsiString, AnsiString>{"colour", "color"}), pairs.end());
}

class AutocorrectTypingTest : public DocSpellcheckTest {
protected:
  void SetUp() override {
    static TDocumentServices services;
    DocSpellcheckTest::SetUp();
    ReplaceDocument(false);
    Package("en", 1033, {"a", "the", "word", "is", "here"});
    RegisterAutocorrectManager(&Manager);
  }
  void TearDown() override {
    RegisterAutocorrectManager(nullptr);
    DocSpellcheckTest::TearDown();
  }
  // Types the text as the document window does: each delimiter is followed by action 26.
  void Type(const std::u16string& text) {
    for (char16_t c : text) {
      TTypeTextArgs typed;
      typed.Text = std::u16string(1, c);
      ExecuteCommand(*Doc, typed);
      if (c == ' ' || c == '.' || c == ')' || c == '"' || c == '\'') {
        TAutoCorrectAfterTypingArgs correct;
        correct.Delimiter = c;
        ExecuteCommand(*Doc, correct);
      }
    }
  }
  std::string Text() {
    const TPar& par = *Doc->ParAt(Typed);
    return ParagraphText(par).substr(0, par.CharCount() - 1);
  }
  // A new document's paragraph, empty, in the language, with the caret in it.
  void Start(int32_t language) {
    ReplaceDocument(false);
    Doc->InitNew();
    Typed = Doc->StoryStart(stMain);
    TPar& par = *Doc->ParAt(Typed);
    par.AssignStream(nullptr, 0);
    par.AppendRecord(csLanguage, language);
    par.AppendRecord(rcSpecialChar, ccParMark);
    SetSelection(*Doc, Typed, 0, 0, 0, Typed);
  }
  // Per character of the typed paragraph: '^' superscript, '_' subscript, '/' italic, '.' plain.
  std::string Scripts() {
    const TPar& par = *Doc->ParAt(Typed);
    std::string marks;
    for (int32_t i = 0; i + 1 < par.CharCount(); ++i) {
      TCharFormat attrs;
      par.CharAttrsAt(i, attrs);
      marks += attrs[csVertPos] == 1 ? '^' : attrs[csVertPos] == 2 ? '_' : attrs[csItalic] == 1 ? '/' : '.';
    }
    return marks;
  }
  // The characters of the typed paragraph that are superscript, as '^', others as '.'.
  std::string Superscripts() {
    std::string marks = Scripts();
    std::replace_if(marks.begin(), marks.end(), [](char c) { return c != '^'; }, '.');
    return marks;
  }

  TAutocorrectManager Manager{nullptr};
  int32_t Typed = 0;  // the paragraph typed in
};

TEST_F(AutocorrectTypingTest, AStoredRuleCorrectsTheNextTypedWordsInTheirOwnCase) {
  Start(1033);
  Type(u"a wrod ");
  EXPECT_EQ(Text(), "A wrod ") << "no rule yet (the sentence's first word takes its capital)";

  // The spelling menu's AutoCorrect item stores the rule; the next typed word takes it.
  Manager.AddReplacement(1033, "wrod", "word");
  Type(u"wrod is (c). Wrod ");
  EXPECT_EQ(Text(), "A wrod word is \xA9. Word ") << "with the capital at the sentence's start";
  EXPECT_EQ(Doc->Edit.Caret.Char, Doc->ParAt(Typed)->CharCount() - 1);
  // Typing goes on after the correction.
  Type(u"here");
  EXPECT_EQ(Text(), "A wrod word is \xA9. Word here");
}

// An ordinal typed with its delimiter gets its suffix superscripted, and so does the marked tail of
// a replacement; text in a symbol font is neither replaced nor superscripted.
TEST_F(AutocorrectTypingTest, OrdinalsAndMarkedTailsAreSuperscriptedAndSymbolFontsLeftAlone) {
  Start(1033);
  Type(u"the 21st and 11st ");
  EXPECT_EQ(Text(), "The 21st and 11st ");
  EXPECT_EQ(Superscripts(), "......^^..........") << "11st is no ordinal: 11th is";
  Manager.AddReplacement(1033, "Mme", "M^^me");
  Type(u"Mme ");
  EXPECT_EQ(Superscripts(), "......^^...........^^.");
  // Without the switch the ordinal stays as typed.
  Options().Autocorrect.SuperscriptOrdinals = false;
  Type(u"2nd ");
  Options().Autocorrect.SuperscriptOrdinals = true;
  EXPECT_EQ(Superscripts().substr(22), "....");

  ASSERT_NE(FontManager, nullptr);
  const int32_t symbol = FontManager->GetFontIndex("Quillora Test Symbols", 2, false);  // no such family: as named
  ASSERT_EQ(FontManager->CharsetOf(symbol), 2);
  // Text set in the symbol font (typing would choose a font of its own for these characters):
  // the corrections after each of its delimiters leave it alone.
  Start(1033);
  TPar& par = *Doc->ParAt(Typed);
  par.AssignStream(nullptr, 0);
  par.AppendRecord(csLanguage, 1033);
  par.AppendRecord(csFont, symbol);
  par.AppendText("(c) 22nd ");
  par.AppendRecord(rcSpecialChar, ccParMark);
  for (const int32_t after : {4, 9}) {
    SetSelection(*Doc, Typed, after, 0, after, Typed);
    TAutoCorrectAfterTypingArgs correct;
    correct.Delimiter = u' ';
    ExecuteCommand(*Doc, correct);
  }
  EXPECT_EQ(Text(), "(c) 22nd ");
  EXPECT_EQ(Superscripts(), ".........");
}

// Action 27 over a span of one paragraph (what a French date's insertion runs): the ordinals of
// the span get their suffixes superscripted, in one step that undoes.
TEST_F(AutocorrectTypingTest, TheOrdinalCaseOverASpanSuperscriptsEachOrdinal) {
  Start(0x040C);
  TTypeTextArgs typed;
  typed.Text = u"le 1er et 2e jour";
  ExecuteCommand(*Doc, typed);
  EXPECT_EQ(Superscripts(), std::string(17, '.'));
  TAutoCorrectRangeArgs correct;
  correct.Range = {TDocPos{Typed, 0, 0, 0}, TDocPos{Typed, 17, 0, 0}};
  correct.Flag = 8;
  ExecuteCommand(*Doc, correct);
  EXPECT_EQ(Text(), "le 1er et 2e jour");
  EXPECT_EQ(Superscripts(), "....^^.....^.....");
  EXPECT_EQ(Doc->Edit.Caret.Char, 17);
  Undo(*Doc);
  EXPECT_EQ(Superscripts(), std::string(17, '.'));
}

// The cases after the replacement list as a word and its delimiter are typed: two initial
// capitals (not in a word the spellchecker knows or an exception), fractions, the languages' own
// forms and the capital at a sentence's start.
TEST_F(AutocorrectTypingTest, TheWordCasesCorrectCapitalsFractionsAndTheLanguagesOwnForms) {
  Options().Autocorrect.CapSent = false;  // the words below start sentences
  struct Case {
    int32_t Language;
    const char16_t* Typed;
    const char* Text;         // as it stands afterwards
    const char* Scripts = "";  // per character: ^ superscript, _ subscript, / italic, . plain ("" not checked)
  };
  for (const Case& c : {Case{1033, u"a THe word ", "a The word "},
                        Case{1033, u"a GHz ", "a GHz "}, Case{1033, u"a THere ", "a There "},
                        Case{1033, u"take 1/2 cup ", "take 1/2 cup ", ".....^/_....."},
                        Case{1033, u"take 0/5 and 12/34 ", "take 0/5 and 12/34 ", ".............^^/__."},
                        Case{0x0C0A, u"el 1o y 2a ", "el 1\xBA y 2\xAA "}, Case{0x040C, u"le 12345 ", "le 12345 "}}) {
    SCOPED_TRACE(c.Text);
    Start(c.Language);
    Type(c.Typed);
    EXPECT_EQ(Text(), c.Text);
    if (*c.Scripts) {
      EXPECT_EQ(Scripts(), c.Scripts);
    }
  }
  // French flag 1 (off by default): thousands apart.
  AutocorrectManager().GetLangOptions(0x040C).Flags |= 2;
  Start(0x040C);
  Type(u"le 12345 ");
  TPar& typed = *Doc->ParAt(Typed);
  typed.BuildUnicodeText();
  EXPECT_EQ(std::u16string(typed.UnicodeChars(), 10), u"le 12\x0C" u"345 ") << "a no-break space";
  // French flag 0 (on by default): ligatures as the word is typed, but not in an address, an
  // exception or with the flag off.
  Start(0x040C);
  Type(u"un foetus et www.foetus.fr maestro ");
  EXPECT_EQ(Text(), "un f\x9C" "tus et www.foetus.fr maestro ");
  AutocorrectManager().GetLangOptions(0x040C).Flags &= ~1;
  Start(0x040C);
  Type(u"un foetus ");
  EXPECT_EQ(Text(), "un foetus ");
  AutocorrectManager().GetLangOptions(0x040C).Flags |= 1;
  // The capital at a sentence's start: the first word and the one after a sentence end, not after
  // an abbreviation or inside a sentence.
  Options().Autocorrect.CapSent = true;
  Start(1033);
  Type(u"this is it. then etc. more ");
  EXPECT_EQ(Text(), "This is it. Then etc. more ");
  // An address being typed at a sentence's start keeps its small letters.
  for (const char16_t* typed : {u"ok. www.example.org ", u"ok. http://example.org ", u"ok. HTTPS://example.org "}) {
    Start(1033);
    Type(typed);
    EXPECT_EQ(Text().substr(0, 4), "Ok. ");
    EXPECT_EQ(Text().substr(4), WideToCodePage(1252, WideString(typed + 4)));
  }
}

// Straight quotes typed become the rule set's curly ones, opening or closing by what stands
// before them, spaced as the language wants; an apostrophe before figures or "em" closes.
TEST_F(AutocorrectTypingTest, StraightQuotesBecomeTheLanguagesQuotes) {
  Options().Autocorrect.CapSent = false;
  struct Case {
    int32_t Language;
    const char16_t* Typed;
    const char16_t* Result;  // the paragraph's characters (0x0C the no-break space)
  };
  for (const Case& c : {Case{1033, u"he said \"hi\" ", u"he said \u201Chi\u201D "},
                        Case{1033, u"it's 'ok' ", u"it\u2019s \u2018ok\u2019 "},
                        Case{1033, u"in '90 and 'em ", u"in \u201990 and \u2019em "},
                        Case{1033, u"in 'en ", u"in \u2018en "},
                        Case{1033, u"(\"a\") ", u"(\u201Ca\u201D) "},
                        Case{0x040C, u"il dit \"oui\" ", u"il dit \u00AB\x0Coui\x0C\u00BB "},
                        Case{0x040C, u"l'homme ", u"l\u2019homme "},
                        Case{0x0407, u"er sagt \"ja\" ", u"er sagt \u201Eja\u201C "}}) {
    SCOPED_TRACE(std::string(c.Typed, c.Typed + std::char_traits<char16_t>::length(c.Typed)));
    Start(c.Language);
    Type(c.Typed);
    TPar& par = *Doc->ParAt(Typed);
    par.BuildUnicodeText();
    EXPECT_EQ(std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount() - 1)), std::u16string(c.Result));
    EXPECT_EQ(Doc->Edit.Caret.Char, par.CharCount() - 1);
  }
  // A rule set that keeps straight quotes.
  AutocorrectManager().GetLangOptions(1033).AllowQuotes = false;
  Start(1033);
  Type(u"say \"it's\" ");
  AutocorrectManager().GetLangOptions(1033).AllowQuotes = true;
  EXPECT_EQ(Text(), "say \"it's\" ");
  Options().Autocorrect.CapSent = true;
}

// A web or e-mail address typed with a space after it becomes a hyperlink over the address; the
// target takes "http://" where the address is a bare web address.
TEST_F(AutocorrectTypingTest, ATypedAddressBecomesAHyperlink) {
  Options().Autocorrect.CapSent = false;
  struct Case {
    const char16_t* Typed;
    int32_t Start, End;   // the link's text; Start -1: no link
    const char* Instruction;
  };
  Start(1033);
  for (const Case& c : {Case{u"see www.example.com now ", 4, 19, "HYPERLINK \"http://www.example.com\""},
                        Case{u"see WWW.Example.com. ", 4, 19, "HYPERLINK \"http://WWW.Example.com\""},
                        Case{u"at http://example.org/a ", 3, 23, "HYPERLINK \"http://example.org/a\""},
                        Case{u"to me@example.org ", 3, 17, "HYPERLINK \"mailto:me@example.org\""},
                        Case{u"get ftp.example.org ", 4, 19, "HYPERLINK \"ftp.example.org\""},
                        Case{u"no link here ", -1, -1, ""}}) {
    SCOPED_TRACE(std::string(c.Instruction));
    // One after the other in one paragraph: Start and End count from where each text begins.
    const int32_t base = Doc->Edit.Caret.Char;
    Type(c.Typed);
    const int32_t end = Doc->Edit.Caret.Char;
    std::vector<TDocRange> links;
    for (int32_t i = base; i < end; ++i) {
      TDocRange range{};
      if (FindFieldAt(*Doc, TDocPos{Typed, i, 0, 0}, &range, nullptr, fkHyperlink) &&
          (links.empty() || links.back().Start.Char != range.Start.Char))
        links.push_back(range);
    }
    if (c.Start < 0) {
      EXPECT_TRUE(links.empty());
      continue;
    }
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].Start.Char - base, c.Start);
    EXPECT_EQ(links[0].End.Char - base, c.End) << "the delimiters are not in the link";
    EXPECT_EQ(FindFieldAt(*Doc, links[0].Start, nullptr, nullptr, fkHyperlink)->Text, c.Instruction);
    EXPECT_EQ(end, Doc->ParAt(Typed)->CharCount() - 1) << "the caret stays after the space";
  }
  // Not after a full stop, and not with the switch off.
  int32_t base = Doc->Edit.Caret.Char;
  Type(u"www.example.com.");
  EXPECT_EQ(FindFieldAt(*Doc, TDocPos{Typed, base + 2, 0, 0}, nullptr, nullptr, fkHyperlink), nullptr);
  Options().Autocorrect.FmtURL = false;
  Type(u" ");
  base = Doc->Edit.Caret.Char;
  Type(u"www.example.net ");
  Options().Autocorrect.FmtURL = true;
  EXPECT_EQ(FindFieldAt(*Doc, TDocPos{Typed, base + 2, 0, 0}, nullptr, nullptr, fkHyperlink), nullptr);
  Options().Autocorrect.CapSent = true;
}

// Text inside a field keeps its capitals: two initial capitals and a sentence's first word are
// corrected only outside fields.
TEST_F(AutocorrectTypingTest, AFieldsTextKeepsItsCapitals) {
  for (const bool inField : {false, true}) {
    SCOPED_TRACE(inField);
    Start(1033);
    Type(u"THe");
    if (inField) {
      // The typed word becomes a field's text through an edit action of its own.
      const TEditAction saved = *EditAction(TShrinkPageCountArgs::Action);
      RegisterEditAction<TShrinkPageCountArgs>([&](TDoc& d, TShrinkPageCountArgs&) {
        TField* field = d.NewField(rtField);
        field->Kind = fkDate;
        field->Text = "DATE";
        InsertFieldMarks(d, field, TDocPos{Typed, 0, 0, 0}, TDocPos{Typed, 3, 0, 0});
      });
      TShrinkPageCountArgs args;
      ExecuteCommand(*Doc, args);
      RegisterEditActionRoutines(TShrinkPageCountArgs::Action, saved.Routine, saved.FollowUp, saved.AfterAction);
      ASSERT_NE(FindFieldAt(*Doc, TDocPos{Typed, 1, 0, 0}, nullptr), nullptr);
      SetSelection(*Doc, Typed, Doc->ParAt(Typed)->CharCount() - 1, 0, Doc->ParAt(Typed)->CharCount() - 1, Typed);
    }
    Type(u" ");
    const std::string text = Text();
    EXPECT_EQ(text.find(inField ? "THe" : "The") != std::string::npos, true) << text;
  }
}

// The spacing cases at one position (action 27): spare spaces go (one stays between words, two
// after a sentence's end), and a space next to a sign becomes a no-break one where the rule set
// asks for it.
TEST_F(AutocorrectTypingTest, TheSpacingCasesRemoveSpareSpacesAndTieSpacesToSigns) {
  struct Case {
    int32_t Language;
    const char16_t* Text;
    int32_t Position;
    int CaseNumber;
    const char16_t* Result;
    int32_t Caret;  // where the caret is afterwards; -1 nothing changed
  };
  const char16_t nbsp = 0x0C;  // the content's no-break space (0x0F its en dash)
  const std::u16string frenchBang = std::u16string(u"mot") + nbsp + u"!";
  const std::u16string guillemets = std::u16string(u"\u00AB") + nbsp + u"mot" + nbsp + u"\u00BB";
  for (const Case& c : {Case{1033, u"one   two", 4, 5, u"one two", 4},
                        Case{1033, u"one   two", 3, 5, u"one two", 4},
                        Case{1033, u"end.   Next", 5, 5, u"end.  Next", 6},
                        Case{1033, u"word  .", 5, 5, u"word.", 4},
                        Case{1033, u"( word", 2, 5, u"(word", 1},
                        Case{1033, u"tail   ", 5, 5, u"tail", 4},
                        Case{1033, u"one two", 4, 5, u"one two", -1},
                        Case{0x040C, u"mot !", 4, 7, frenchBang.c_str(), 4},
                        Case{0x040C, u"\u00AB mot \u00BB", 2, 7, u"\u00AB\x0Cmot \u00BB", 2},
                        Case{0x040C, u"\u00AB\u00A0mot \u00BB", 6, 7, guillemets.c_str(), 6},
                        Case{0x040C, u"mot (a)", 4, 7, u"mot (a)", -1},
                        Case{0x040C, u"dit \"oui\"", 4, 7, u"dit \"oui\"", -1},
                        Case{1033, u"say !", 4, 7, u"say !", -1},
                        Case{1033, u"a \u2013 b", 2, 7, u"a\x0C\x0F b", 2},
                        // Case 6: the space a sign needs after it, or before it (no-break before
                        // a French sign of no spacing set); none inside numbers, written addresses
                        // or plurals in parentheses.
                        Case{1033, u"word,next", 5, 6, u"word, next", 5},
                        Case{1033, u"a(b", 2, 6, u"a (b", 3},
                        Case{0x040C, u"mot!", 4, 6, frenchBang.c_str(), 5},
                        Case{1033, u"mot!", 4, 6, u"mot!", -1},
                        Case{1033, u"3,5", 2, 6, u"3,5", -1},
                        Case{1033, u"word(s)", 5, 6, u"word(s)", -1},
                        Case{1033, u"see www.example.com", 8, 6, u"see www.example.com", -1}}) {
    SCOPED_TRACE(std::to_string(c.CaseNumber) + " at " + std::to_string(c.Position));
    Start(c.Language);
    TTypeTextArgs typed;
    typed.Text = c.Text;
    ExecuteCommand(*Doc, typed);
    SetSelection(*Doc, Typed, 0, 0, 0, Typed);
    TAutoCorrectRangeArgs correct;
    correct.Range = {TDocPos{Typed, c.Position, 0, 0}, TDocPos{Typed, c.Position, 0, 0}};
    correct.Flag = static_cast<uint8_t>(c.CaseNumber);
    const uint32_t serial = GetLastOperationSerial(*Doc);
    ExecuteCommand(*Doc, correct);
    TPar& par = *Doc->ParAt(Typed);
    par.BuildUnicodeText();
    EXPECT_EQ(std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount() - 1)), std::u16string(c.Result));
    if (c.Caret >= 0) {
      EXPECT_EQ(Doc->Edit.Caret.Char, c.Caret) << "the caret stays where the corrected text ends";
    } else {
      EXPECT_EQ(GetLastOperationSerial(*Doc), serial) << "no step of its own";
    }
  }
  // Without the switch, or without the rule set's no-break spaces, nothing changes.
  Options().Autocorrect.RmvSpcs = false;
  Start(1033);
  Type(u"one");
  TTypeTextArgs spaces;
  spaces.Text = u"   two";
  ExecuteCommand(*Doc, spaces);
  TAutoCorrectRangeArgs correct;
  correct.Range = {TDocPos{Typed, 4, 0, 0}, TDocPos{Typed, 4, 0, 0}};
  correct.Flag = acSpareSpaces;
  ExecuteCommand(*Doc, correct);
  Options().Autocorrect.RmvSpcs = true;
  EXPECT_EQ(Text(), "one   two");
  AutocorrectManager().GetLangOptions(0x040C).NonbrSpcs = false;
  Start(0x040C);
  TTypeTextArgs bang;
  bang.Text = u"mot !";
  ExecuteCommand(*Doc, bang);
  correct.Range = {TDocPos{Typed, 4, 0, 0}, TDocPos{Typed, 4, 0, 0}};
  correct.Flag = acNonbreakingSpace;
  ExecuteCommand(*Doc, correct);
  AutocorrectManager().GetLangOptions(0x040C).NonbrSpcs = true;
  EXPECT_EQ(Text(), "mot !");
}

// A whole-document run: each change asked about (or decided by an earlier "all" answer), the
// rejected ones taken back, the kept ones one step to undo, and the count reported.
TEST_F(AutocorrectTypingTest, AWholeDocumentRunAsksAboutEachChangeAndUndoesAsOneStep) {
  Options().Autocorrect.CapSent = false;  // "a" stays as it is
  Start(1033);
  Manager.AddReplacement(1033, "wrod", "word");
  TTypeTextArgs typed;
  typed.Text = u"a wrod and wrod and wrod, THe 21st end hELLO";
  ExecuteCommand(*Doc, typed);
  SetSelection(*Doc, Typed, 0, 0, 0, Typed);
  testsupport::TScriptedAutocorrectPopup popup;
  popup.Answers = {aaReject, aaAcceptAll, aaAccept, aaRejectAll, aaAccept};
  RegisterAutocorrectPopup(&popup);
  TScriptedMessagePresenter messages;
  messages.Click(mbkOK);
  SetMessagePresenter(&messages);
  const TAutocorrectRun run = AutoCorrectDocument(*Doc);
  SetMessagePresenter(nullptr);
  RegisterAutocorrectPopup(nullptr);
  EXPECT_EQ(Text(), "a wrod and word and word, The 21st end Hello") << "the first wrod rejected, the others all";
  EXPECT_EQ(Superscripts(), std::string(44, '.')) << "the ordinal rejected";
  EXPECT_EQ(run.Changes, 4);
  EXPECT_FALSE(run.Cancelled);
  ASSERT_EQ(popup.Asked.size(), 5u) << "the third wrod was not asked about";
  EXPECT_EQ(popup.Asked[0], u"Replace\r\"wrod\" with\r\"word\"");
  EXPECT_EQ(popup.Asked[2], u"Correct two initial capitals");
  EXPECT_EQ(popup.Asked[3], u"Ordinal - Format abbreviation with superscript");
  EXPECT_EQ(popup.Asked[4], u"Correct accidental use of CAPS LOCK key");
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "AutoCorrect complete.\r4 change(s) made.");
  EXPECT_TRUE(Manager.GetLangOptions(1033).RunChoices.empty()) << "the run's marks go with it";
  Undo(*Doc);
  EXPECT_EQ(Text(), "a wrod and wrod and wrod, THe 21st end hELLO") << "one step";

  // Cancel takes back the change on display and stops the run without a message.
  popup.Answers = {aaCancel};
  popup.Asked.clear();
  RegisterAutocorrectPopup(&popup);
  SetMessagePresenter(&messages);
  const TAutocorrectRun cancelled = AutoCorrectDocument(*Doc);
  SetMessagePresenter(nullptr);
  RegisterAutocorrectPopup(nullptr);
  EXPECT_TRUE(cancelled.Cancelled);
  EXPECT_EQ(popup.Asked.size(), 1u);
  EXPECT_EQ(messages.Shown.size(), 1u) << "no second message";
  EXPECT_EQ(Text(), "a wrod and wrod and wrod, THe 21st end hELLO");
  Options().Autocorrect.CapSent = true;
}

// The whole-document run's second scan takes the spacing cases after the word cases.
TEST_F(AutocorrectTypingTest, AWholeDocumentRunRemovesSpareSpacesInItsSecondScan) {
  Options().Autocorrect.CapSent = false;
  Start(0x040C);
  Manager.AddReplacement(0x040C, "wrod", "mot");
  TTypeTextArgs typed;
  typed.Text = u"un  wrod   et\u00A0moi !";
  ExecuteCommand(*Doc, typed);
  SetSelection(*Doc, Typed, 0, 0, 0, Typed);
  testsupport::TScriptedAutocorrectPopup popup;
  popup.Answers = {aaAutoCorrectAll};
  RegisterAutocorrectPopup(&popup);
  TScriptedMessagePresenter messages;
  messages.Click(mbkOK);
  SetMessagePresenter(&messages);
  const TAutocorrectRun run = AutoCorrectDocument(*Doc);
  SetMessagePresenter(nullptr);
  RegisterAutocorrectPopup(nullptr);
  TPar& par = *Doc->ParAt(Typed);
  par.BuildUnicodeText();
  EXPECT_EQ(std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount() - 1)), u"un mot et\x0Cmoi\x0C!");
  ASSERT_FALSE(popup.Asked.empty());
  EXPECT_EQ(popup.Asked[0], u"Replace\r\"wrod\" with\r\"mot\"") << "the first scan asks first";
  EXPECT_EQ(run.Changes, 4);
  Undo(*Doc);
  par.BuildUnicodeText();
  EXPECT_EQ(std::u16string(par.UnicodeChars(), static_cast<size_t>(par.CharCount() - 1)), u"un  wrod   et\x0Cmoi !")
      << "one step";
  Options().Autocorrect.CapSent = true;
}

// The second scan runs the quotes and all the spacing cases: a sign typed against the next word
// gets its space there, asked about with its own description.
TEST_F(AutocorrectTypingTest, AWholeDocumentRunAddsMissingSpacesInItsSecondScan) {
  Start(1033);
  TTypeTextArgs typed;
  typed.Text = u"Yes,sir.";
  ExecuteCommand(*Doc, typed);
  SetSelection(*Doc, Typed, 0, 0, 0, Typed);
  testsupport::TScriptedAutocorrectPopup popup;
  popup.Answers = {aaAccept};
  RegisterAutocorrectPopup(&popup);
  TScriptedMessagePresenter messages;
  messages.Click(mbkOK);
  SetMessagePresenter(&messages);
  const TAutocorrectRun run = AutoCorrectDocument(*Doc);
  SetMessagePresenter(nullptr);
  RegisterAutocorrectPopup(nullptr);
  EXPECT_EQ(Text(), "Yes, sir.");
  ASSERT_EQ(popup.Asked.size(), 1u);
  EXPECT_EQ(popup.Asked[0], u"Add missing space(s)");
  EXPECT_EQ(run.Changes, 1);
  EXPECT_EQ(popup.Runs, 1);
  EXPECT_EQ(popup.EndedRuns, 1) << "the other windows take input again";
}

}  // namespace

namespace {

// The paragraph without a list (a new document's paragraph may keep the last one's format).
void NoList(TPar& par) {
  par.Format.Set(psList, 0);
  par.Format.Set(psListLevel, 0);
}

// The automatic list (case 11) at the end of the typed paragraph, as a whole-document run asks
// for it: true when the paragraph became a list paragraph.
bool MakesList(TDoc& doc, int32_t par) {
  TAutoCorrectRangeArgs args;
  const TDocPos end{par, doc.ParAt(par)->CharCount() - 1, 0, 0};
  args.Range = TDocRange{end, end};
  args.Flag = acAutoList;
  ExecuteCommand(doc, args);
  const int32_t handle = doc.ParAt(par)->Format[psList];
  return handle != 0 && IsDefined(handle);
}

}  // namespace

// A bullet repeated right after a section, column, line or page break inside the paragraph
// leaves it as typed; after other characters, or when the repeat differs, the list is made.
TEST_F(AutocorrectTypingTest, ABulletRepeatedAfterABreakInsideTheParagraphMakesNoList) {
  TFixedAutoListGallery gallery;
  struct Case {
    const char* First;
    uint8_t Between;  // a special character's code, or 0 for a space
    const char* Second;
    bool List;
  };
  const Case cases[] = {
      {"* a", ccSectionBreak, "* b", false}, {"* a", ccColumnBreak, "* b", false},
      {"* a", ccLineBreak, "* b", false},    {"* a", ccPageBreak, "* b", false},
      {"* a", ccTab, "* b", true},           {"* a", 0, "* b", true},
      {"* a", ccLineBreak, "*b", true},      {"* a", ccLineBreak, "- b", true},
      {"- a", ccLineBreak, "- b", false},    {"* a", ccLineBreak, "x * b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.First) + " / " + std::to_string(c.Between) + " / " + c.Second);
    Start(1033);
    TPar& par = *Doc->ParAt(Typed);
    NoList(par);
    par.AssignStream(nullptr, 0);
    par.AppendRecord(csLanguage, 1033);
    ASSERT_TRUE(par.AppendText(c.First));
    if (c.Between) par.AppendRecord(rcSpecialChar, c.Between);
    else ASSERT_TRUE(par.AppendText(" "));
    ASSERT_TRUE(par.AppendText(c.Second));
    par.AppendRecord(rcSpecialChar, ccParMark);
    EXPECT_EQ(MakesList(*Doc, Typed), c.List);
  }
}

// A picture at the paragraph's start, followed by a letter or digit directly or after one tab or
// space, becomes the bullet when it shows at most an inch (1440 twips) each way, its size scaled
// and rounded half away from zero; a picture fitted to the page never does.
TEST_F(AutocorrectTypingTest, ASmallPictureAtTheParagraphsStartBecomesItsBullet) {
  TFixedAutoListGallery gallery;
  struct Case {
    int32_t Width, Height, HScale, VScale;
    bool FitToPage;
    const char* After;
    bool List;
  };
  const Case cases[] = {
      {1440, 1440, 100, 100, false, " Item", true},  {1441, 200, 100, 100, false, " Item", false},
      {200, 1441, 100, 100, false, " Item", false},  {2880, 2880, 50, 50, false, " Item", true},
      {2881, 200, 50, 100, false, " Item", false},   {2879, 200, 50, 100, false, " Item", true},
      {200, 200, 100, 100, true, " Item", false},    {200, 200, 100, 100, false, "Item", true},
      {200, 200, 100, 100, false, "\tItem", true},   {200, 200, 100, 100, false, "  Item", false},
      {200, 200, 100, 100, false, " - Item", false}, {200, 200, 100, 100, false, "7 items", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height) + " at " + std::to_string(c.HScale) + "/" +
                 std::to_string(c.VScale) + (c.FitToPage ? " fitted" : "") + " \"" + c.After + "\"");
    Start(1033);
    TDocPicture* picture = Doc->NewPicture();
    picture->Width = c.Width;
    picture->Height = c.Height;
    picture->HScale = c.HScale;
    picture->VScale = c.VScale;
    picture->FitToPage = c.FitToPage ? 1 : 0;
    TPar& par = *Doc->ParAt(Typed);
    NoList(par);
    par.AssignStream(nullptr, 0);
    par.AppendRecord(csLanguage, 1033);
    par.AppendRecord(rcPicture, static_cast<int32_t>(picture->Handle));
    if (c.After[0] == '\t') {
      par.AppendRecord(rcSpecialChar, ccTab);
      ASSERT_TRUE(par.AppendText(c.After + 1));
    } else {
      ASSERT_TRUE(par.AppendText(c.After));
    }
    par.AppendRecord(rcSpecialChar, ccParMark);
    ASSERT_EQ(Doc->ParAt(Typed)->CharCodes().Data()[0], ccPicture);
    const std::string after = c.After[0] == '\t' ? std::string("\t") + (c.After + 1) : std::string(c.After);
    const bool list = MakesList(*Doc, Typed);
    EXPECT_EQ(list, c.List);
    if (!list) {
      EXPECT_EQ(Doc->ParAt(Typed)->CharCodes().Data()[0], ccPicture) << "the picture stays";
      continue;
    }
    const TAutoList* made = Doc->ListOfHandle(static_cast<uint32_t>(Doc->ParAt(Typed)->Format[psList]));
    ASSERT_NE(made, nullptr);
    const TDocPicture* bullet = made->Level(0).BulletPicture;
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet, picture) << "the list holds its own copy";
    EXPECT_EQ(bullet->Width, c.Width);
    EXPECT_EQ(made->Level(0).LevelText, gallery.Bulleted.Levels[0].LevelText) << "the gallery's character stays";
    // The picture and its one tab or space went; the text stays.
    const std::string text = Text();
    EXPECT_EQ(text, after.substr(after[0] == ' ' || after[0] == '\t' ? 1 : 0));
  }
}
