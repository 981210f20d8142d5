// Hyphenation: the module's blocks and directory, the user's hyphenated words, and the break
// points of a word from the syllable rule and the patterns.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/MessageServices.h"
#include "core/Messages.h"
#include "core/ScriptedMessagePresenter.h"
#include "language/HyphManager.h"
#include "language/HyphModuleWriter.h"
#include "language/LangHyphData.h"
#include "language/WordHyphenation.h"
#include "support/MemorySettingsStorage.h"
#include "support/RecordingMessageShell.h"
#include "support/TestSupport.h"

namespace {

using Positions = std::vector<int32_t>;

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Writes the low byte first, so 9 becomes 09 00 00 00 and 0xDEADBEEF becomes EF BE AD DE. The
// lengths and the reserved bytes of the block below all go through here.
void PutInt(std::vector<uint8_t>& out, uint32_t value) {
  for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(value >> (8 * k)));
}

// A block laid out by hand: two texts, the reserved bytes, then masks of 2, 1, 1 and 2 bytes.
std::vector<uint8_t> HandBlock(size_t& firstMask) {
  // The first text is 9 bytes long and the second 37, with line ends counted. One line ends in CR
  // LF and the others in LF alone, so both endings are read. The digit in "3tion" is the number of
  // letters taken over from the word before.
  const std::string patterns = "1ba\r\nx2y\n";
  const std::string exceptions = "combination\n3tion\nabcdefgh\nabcdefghi\n";
  std::vector<uint8_t> block;
  PutInt(block, static_cast<uint32_t>(patterns.size()));
  block.insert(block.end(), patterns.begin(), patterns.end());
  PutInt(block, static_cast<uint32_t>(exceptions.size()));
  block.insert(block.end(), exceptions.begin(), exceptions.end());
  PutInt(block, 0xDEADBEEF);  // reserved, whatever it holds
  // Recorded before any mask is added: 4 + 9 + 4 + 37 + 4 = 58, which the first test compares with
  // its own sum.
  firstMask = block.size();
  // Bit n of a mask means a break after n letters, low byte first: 0xA8 has bits 3, 5 and 7 set. A
  // mask takes one byte for each eight letters begun, so 8 letters need one byte and 9 need two.
  // In "abcdefghi" the break after 8 letters is bit 0 of the second byte.
  for (uint8_t b : {0xA8, 0x00,  // combination: 3, 5, 7
                    0x08,        // comtion: 3
                    0x24,        // abcdefgh (8 characters): 2, 5
                    0x24, 0x01}) // abcdefghi (9 characters): 2, 5, 8
    block.push_back(b);
  return block;
}

Positions WordPositions(const TLangHyphData& data, const std::string& word) {
  // The 99 is there so that an empty result must come from the call itself: if
  // HyphenateWordPositions only appended, or returned early without clearing, every comparison
  // with these positions would fail.
  Positions positions{99};
  HyphenateWordPositions(data, word, positions);
  return positions;
}

// Reads the hand-made block in full, then each shorter length of it. A mask size taken wrongly
// would shift all masks after it, which is why the words mix one-byte and two-byte masks.
TEST(HyphenationBlock, MasksFollowTheReservedBytesWithTheirSizeFromTheExpandedWord) {
  size_t firstMask = 0;
  const std::vector<uint8_t> block = HandBlock(firstMask);
  EXPECT_EQ(firstMask, 12 + 9 + 37u) << "12 bytes plus the two text lengths";
  TLangHyphData data(1033);
  ASSERT_TRUE(data.LoadBlock(block.data(), block.size()));
  EXPECT_TRUE(data.HasModuleData);
  ASSERT_EQ(data.ExceptionWords.size(), 4u);
  EXPECT_EQ(data.Patterns.Count(), 2u);
  EXPECT_EQ(data.Patterns.Pattern(0), "1ba") << "CR LF ends a line too";
  const struct {
    const char* Word;
    Positions Expected;
  } cases[] = {{"combination", {3, 5, 7}},
               {"comtion", {3}},  // "3" + "tion" after "combination"
               {"Abcdefgh", {2, 5}},
               {"abcdefghi", {2, 5, 8}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Word);
    // FindException is given the word in lower case, as the block stores it, while WordPositions
    // gets the word as written. "Abcdefgh" therefore also shows that a capital does not hide an
    // exception.
    std::string lower = c.Word;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    ASSERT_NE(data.FindException(lower), nullptr);
    EXPECT_EQ(WordPositions(data, c.Word), c.Expected);
  }
  // Every shorter block is damaged somewhere: a text, the reserved bytes or a mask is missing.
  for (size_t cut = 0; cut < block.size(); ++cut) {
    // A new object for each length, from 0 bytes to one byte short, so nothing read by an earlier
    // attempt can influence the next. A refused block must leave no words behind, even when the
    // cut falls in the last mask, after both texts were complete.
    TLangHyphData damaged(1033);
    EXPECT_FALSE(damaged.LoadBlock(block.data(), cut)) << cut;
    EXPECT_FALSE(damaged.HasModuleData);
    EXPECT_TRUE(damaged.ExceptionWords.empty());
  }
}

TEST(HyphenationBlock, TheWriterFrontCodesWhatTheReaderExpands) {
  // The words are chosen for their shared beginnings and mask sizes. "comtion" shares three
  // letters with "combination", "'twas" shares none, and the last word is the first 21 letters of
  // the one before it, a shared length of two digits. Bits 25 and 20 are the last possible breaks
  // of words of 26 and 21 letters, and need masks of four and three bytes.
  std::vector<THyphModuleWord> words = {{"combination", 0xA8}, {"comtion", 0x08}, {"'twas", 0x02},
                                        {"abcdefghijklmnopqrstuvwxyz", 1u << 25}, {"abcdefghijklmnopqrstu", 1u << 20}};
  const std::vector<uint8_t> block = EncodeHyphBlock("a1b\n", words);
  TLangHyphData data(1033);
  ASSERT_TRUE(data.LoadBlock(block.data(), block.size()));
  ASSERT_EQ(data.ExceptionWords.size(), words.size());
  for (const THyphModuleWord& word : words) {
    SCOPED_TRACE(word.Word);
    const TLangHyphData::TExceptionWord* found = data.FindException(word.Word);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Mask, word.Mask);
  }
}

TEST(HyphenationUserWords, ALineWithoutHyphensIsNeverBrokenAndAUserLineComesFirst) {
  TLangHyphData data(1033);
  // Weight 1 before many letters makes the patterns eager to break, and the exception's mask 0x02
  // asks for a break after one letter. Both disagree with the user lines below, so the results
  // show which source was used.
  const std::vector<uint8_t> block = EncodeHyphBlock("1a\n1b\n1c\n1d\n1e\n1g\n1h\n1n\n1r\n1u\n1t\n",
                                                     {{"combination", 0x02}});
  ASSERT_TRUE(data.LoadBlock(block.data(), block.size()));
  // "||" separates the lines and "-" marks a break. The key of an entry is its line without
  // hyphens, and its Index tells which line of UserPatterns belongs to it.
  data.LoadUserWords("com-bi-na-tion||draught||o-x");
  ASSERT_EQ(data.UserWords.size(), 3u);
  EXPECT_EQ(data.UserWords[0].Word, "combination");
  EXPECT_EQ(data.UserPatterns[0], "com-bi-na-tion") << "keys and lines stay in step";
  EXPECT_EQ(data.UserWords[1].Word, "draught");
  EXPECT_EQ(data.UserWords[1].Index, 1);
  // Without this check the empty result for "draught" below would prove nothing, since the
  // patterns might have found no break either.
  EXPECT_FALSE(PatternHyphenate(data.Patterns, "draught", 1033).find('-') == std::string::npos)
      << "the patterns alone would break it";
  EXPECT_EQ(WordPositions(data, "draught"), Positions{});
  EXPECT_EQ(WordPositions(data, "Combination"), (Positions{3, 5, 7})) << "before the module's exception";
  EXPECT_EQ(WordPositions(data, "ox"), Positions{1}) << "a short user word breaks where its line says";
  EXPECT_EQ(data.UserWordsText(), "com-bi-na-tion||draught||o-x");

  // A language without module data breaks only its user words.
  TLangHyphData bare(1031);
  // No block is loaded here. The syllable rule alone would give "fen-ster" for this language, as
  // the rule test below shows, so the empty answer for "fenster" means that the rule is not
  // applied without module data.
  bare.LoadUserWords("kin-der");
  EXPECT_EQ(WordPositions(bare, "Kinder"), Positions{3});
  EXPECT_EQ(WordPositions(bare, "fenster"), Positions{});
}

// Breaks found from the module are kept per word, and this checks that they never hide a user
// line, nor outlive one. The same word is asked with no user line, with a hyphenated one and with
// an unhyphenated one, twice over.
TEST(HyphenationUserWords, AWordAskedBeforeFollowsTheUserLinesAddedAndRemovedAfter) {
  TLangHyphData data(1033);
  const std::vector<uint8_t> block = EncodeHyphBlock("n1a\n1t\n", {});
  ASSERT_TRUE(data.LoadBlock(block.data(), block.size()));
  Positions fromPatterns;
  // The expected breaks are computed directly from the patterns, past anything the object keeps.
  // They must differ from {3}, or the user line's answer could not be told from the module's.
  HyphenPositions(PatternHyphenate(data.Patterns, "combination", 1033), fromPatterns);
  ASSERT_NE(fromPatterns, Positions{3});
  for (int round = 0; round < 2; ++round) {  // the second time from what the first one kept
    SCOPED_TRACE(round);
    data.LoadUserWords("");
    EXPECT_EQ(WordPositions(data, "combination"), fromPatterns);
    data.LoadUserWords("com-bination");
    EXPECT_EQ(WordPositions(data, "Combination"), Positions{3});
    // As the options dialog's customising stores them: the lists themselves changed.
    data.UserWords.clear();
    // Nothing tells the object about this change. An answer kept from the user lines and dropped
    // only in LoadUserWords would still give {3} on the next line.
    data.UserPatterns.clear();
    EXPECT_EQ(WordPositions(data, "combination"), fromPatterns);
    // The 0 is the index of the line pushed next, so the two lists have to change together. That
    // line has no hyphen, so the word must not break at all.
    data.UserWords.push_back({"combination", 0});
    data.UserPatterns.push_back("combination");
    EXPECT_EQ(WordPositions(data, "combination"), Positions{});
  }
}

TEST(HyphenationBlock, LoadingABlockAgainForgetsTheBreaksOfTheBlockBefore) {
  // The masks put the break of "combination" after 3 letters in one block and after 5 in the
  // other, so a single answer tells which block is in use.
  const std::vector<uint8_t> first = EncodeHyphBlock("1a\n", {{"combination", 1u << 3}});
  const std::vector<uint8_t> second = EncodeHyphBlock("2t\n", {{"combination", 1u << 5}});
  TLangHyphData fromSecond(1033);
  ASSERT_TRUE(fromSecond.LoadBlock(second.data(), second.size()));
  TLangHyphData data(1033);
  ASSERT_TRUE(data.LoadBlock(first.data(), first.size()));
  ASSERT_NE(WordPositions(data, "beautiful"), WordPositions(fromSecond, "beautiful"))
      << "the two blocks' patterns break the word differently";
  // The data holds the first block when the loop starts, so beginning with the second makes each
  // of the four loads a real change of block.
  for (const auto* block : {&second, &first, &second, &first}) {
    ASSERT_TRUE(data.LoadBlock(block->data(), block->size()));
    EXPECT_EQ(WordPositions(data, "combination"), Positions{block == &first ? 3 : 5});
    Positions fromPatterns;
    HyphenPositions(PatternHyphenate(data.Patterns, "beautiful", 1033), fromPatterns);
    EXPECT_EQ(WordPositions(data, "beautiful"), fromPatterns);
    // The first question after a load has to be worked out anew; this second one may be answered
    // from what was kept, and must agree.
    EXPECT_EQ(WordPositions(data, "beautiful"), fromPatterns) << "asked again";
  }
  // A damaged block leaves the data, and what was kept of it, as they were.
  EXPECT_FALSE(data.LoadBlock(second.data(), second.size() - 1));
  // The loop ended with the first block, so {3} shows that the refused second block replaced
  // neither the exceptions nor the answers.
  EXPECT_EQ(WordPositions(data, "combination"), Positions{3});
}

TEST(HyphenationBlock, TheBreaksKeptPerWordAreBounded) {
  const std::vector<uint8_t> block = EncodeHyphBlock("1ba\n1ca\na1d\n", {});
  TLangHyphData data(1033);
  ASSERT_TRUE(data.LoadBlock(block.data(), block.size()));
  // Writes n in base 4 with the letters b, c, d and x, lowest digit first: 0 gives "abacada" and 5
  // gives "abacadacc". Different numbers give different words, so each question in the loop is a
  // new word.
  const auto word = [](size_t n) {
    std::string w = "abacada";
    for (; n > 0; n /= 4) w += "bcdx"[n % 4];
    return w;
  };
  // Ten words more than the limit, so a store that only grows would pass it and fail the check
  // inside the loop.
  const size_t asked = TLangHyphData::kModuleBreaksKept + 10;
  for (size_t n = 0; n < asked; ++n) {
    WordPositions(data, word(n));
    ASSERT_LE(data.ModuleBreaksKept(), TLangHyphData::kModuleBreaksKept) << n;
  }
  EXPECT_GT(data.ModuleBreaksKept(), 0u);
  // Two of the earliest words and the last one: whether their breaks are still kept or were
  // dropped and must be found again, the answer has to be that of the patterns.
  for (size_t n : {size_t{0}, size_t{5}, asked - 1}) {
    SCOPED_TRACE(word(n));
    Positions fromPatterns;
    HyphenPositions(PatternHyphenate(data.Patterns, word(n), 1033), fromPatterns);
    // Guards the comparison below against being two empty lists.
    EXPECT_FALSE(fromPatterns.empty());
    EXPECT_EQ(WordPositions(data, word(n)), fromPatterns);
  }
}

TEST(HyphenationUserWords, TheyAreStoredAsALongValueUnderTheLanguageNumber) {
  testsupport::TMemorySettingsStorage storage;
  TLangHyphData data(1033);
  data.LoadUserWords("draught||com-bi-na-tion");
  data.SaveUserWords(storage);
  EXPECT_EQ(storage.KeyPrefix, "") << "the key prefix is put back";
  // Language 9 is the primary language of 1033, its low ten bits (0x409 gives 9), so an object
  // made for 9 finds what the one for 1033 stored.
  TLangHyphData again(9);
  again.ReadUserWords(storage);
  // The lines come back in alphabetical order, not in the order they were given.
  EXPECT_EQ(again.UserPatterns, (std::vector<AnsiString>{"com-bi-na-tion", "draught"}));
  EXPECT_TRUE(storage.Keys.count(AnsiString(kSettingsKeyPrefix) + "Hyphenation\\9")) << "named by the primary language";
}

TEST(WordHyphenation, TheSyllableRuleAndThePatternCorrection) {
  const struct {
    const char* Word;
    int32_t Language;
    const char* Rule;
  } rules[] = {
      {"cat", 1033, "cat"},             // three letters: never
      {"running", 1033, "run-ning"},
      {"beautiful", 1033, "beau-ti-ful"},
      {"Running", 1033, "Run-ning"},    // tests on lower case, letters kept
      {"undertake", 1033, "un-der-take"},  // the prefix table, then the rest
      {"kinder", 1031, "kin-der"},
      {"fenster", 1031, "fen-ster"},    // one consonant stays before the hyphen
      {"schnell", 1031, "schnell"},
  };
  // These cases use no patterns at all. The result is the word itself with "-" put in, so
  // "Running" must come back with its capital.
  for (const auto& c : rules) {
    SCOPED_TRACE(c.Word);
    EXPECT_EQ(RuleHyphenate(c.Word, c.Language), c.Rule);
  }

  // The digits in a pattern are weights for the gaps between letters: odd allows a break, even
  // forbids it. The rule first gives "run-ning"; "n2n" puts the even weight 2 on just that gap, so
  // the hyphen has to move one letter left or right or disappear. Which one depends on the
  // neighbouring weights and on the language.
  const struct {
    std::vector<std::string> Patterns;
    const char* Word;
    int32_t Language;
    const char* Result;
  } corrected[] = {
      {{}, "running", 1033, "run-ning"},                          // no weight: the hyphen stays
      {{"2r2u2n2n2i2n2g2"}, "running", 1033, "running"},          // even weights everywhere: all go
      {{"n2n", "u5n"}, "running", 1033, "ru-nning"},              // odd weight one letter left
      {{"n2n"}, "running", 1033, "runn-ing"},                     // English: right over a consonant
      {{"n2n"}, "running", 1031, "ru-nning"},                     // others: left unless 5, 7, 9 right
      {{"n2n", "n5i"}, "running", 1031, "runn-ing"},
      {{"n2n", "n2n?"}, "running", 1033, "runn-ing"},
  };
  for (const auto& c : corrected) {
    SCOPED_TRACE(c.Result);
    THyphPatterns patterns;
    for (const std::string& p : c.Patterns) patterns.Add(p);
    EXPECT_EQ(PatternHyphenate(patterns, c.Word, c.Language), c.Result);
  }

  // Patterns with the same letters act as one: each gap takes the highest digit, in any order.
  const struct {
    std::vector<std::string> Patterns;
    const char* Text;
    const char* Weights;
  } same[] = {
      {{"a1b", "a3b"}, ".ab.", "##3#"},
      {{"a3b", "a1b"}, ".ab.", "##3#"},
      {{"a3b", "2a1b"}, ".ab.", "#23#"},
      {{"2a1b", "a3b", "a0b4"}, ".ab.", "#234"},
      {{"?1b", "a2b"}, ".ab.ab.", "##2####"},  // "?" and a letter are two patterns, each once
  };
  for (const auto& c : same) {
    SCOPED_TRACE(c.Weights);
    THyphPatterns patterns;
    for (const std::string& p : c.Patterns) patterns.Add(p);
    // One character for each character of the text, dots included, with "#" for a gap without
    // weight. Weigh puts a digit at the character that follows its gap: in ".ab." the 3 of "a3b"
    // lands at index 2, on the "b", and the 4 of "a0b4" at index 3, on the closing dot.
    std::string weights(std::string_view(c.Text).size(), '#');
    patterns.Weigh(c.Text, weights);
    EXPECT_EQ(weights, c.Weights);
  }

  // Only the first match of a pattern counts: "a1" meets "banana" at its first "a" alone.
  THyphPatterns first;
  first.Add("a1");
  std::string weights(8, '#');
  // The first "a" is at index 2, so its weight goes to index 3. Matching the other two as well
  // would have marked indexes 5 and 7.
  first.Weigh(".banana.", weights);
  EXPECT_EQ(weights, "###1####");
}

// PatternMatchAt counts positions from 1 and uses 0 for no match, so ".a" is found in ".ab." at 1.
// An empty pattern gives 0 too. The dots mark the start and end of the word and match only a dot
// in the pattern.
TEST(WordHyphenation, QuestionMarksMatchAnyLetterButNeverTheWordBoundary) {
  const struct {
    const char* Letters;
    const char* Text;
    size_t At;
  } cases[] = {{"a?c", "xabc", 2}, {"a?", ".ab.", 2}, {"?a", ".ab.", 0}, {"b?", ".ab.", 0},
               {".a", ".ab.", 1},  {"ab.", ".ab.", 2}, {"abc", "ab", 0},  {"", "ab", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Letters) + " in " + c.Text);
    EXPECT_EQ(PatternMatchAt(c.Letters, c.Text), c.At);
  }
  // The letter tree answers as the plain search does.
  THyphPatterns patterns;
  patterns.Add("?1a");
  patterns.Add("b1?");
  std::string weights(4, '#');
  patterns.Weigh(".ab.", weights);
  EXPECT_EQ(weights, "####") << "no pattern matches across a dot";
  weights.assign(5, '#');
  // Here both patterns have a letter beside them: "?1a" matches the first "ba", and "b1?" matches
  // the same two letters. Both put their 1 on the "a" at index 2.
  patterns.Weigh(".bab.", weights);
  EXPECT_EQ(weights, "##1##");
}

// Gives each test a folder for its module file, settings in memory and a scripted presenter, so
// that the messages a THyphManager queues can be read as text. The presenter and the shell are
// registered by pointer for the whole program, so they are taken out again before the fixture's
// members go.
class HyphModuleTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessageFacility();
    SetMessagePresenter(&Presenter);
    SetMessageShell(&Shell);
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetMessageShell(nullptr);
    ResetMessageFacility();
  }
  // Empties the queue and returns the texts in the order shown. A second call therefore sees only
  // messages queued since the first, which the tests use to show that nothing was reported twice.
  std::vector<std::string> Queued() {
    std::vector<std::string> texts;
    while (DeferredMessageCount() > 0) {
      // The answer has to be scripted before the message is shown, as showing it asks the
      // presenter at once.
      Presenter.Click(mbkOK);
      ShowNextDeferredMessage();
      texts.push_back(Presenter.Shown.back().Text);
    }
    return texts;
  }
  // The name is the same on each call, so a later module replaces the earlier one in the test's
  // folder.
  std::filesystem::path WriteModule(const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = Dir / "Hyphenation.dat";
    testsupport::WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
    return path;
  }

  testsupport::TempDir Dir;
  TScriptedMessagePresenter Presenter;
  testsupport::TRecordingMessageShell Shell;
  testsupport::TMemorySettingsStorage Settings;
};

TEST_F(HyphModuleTest, LanguagesComeFromTheirBlocksAndAnEmptyEntryGivesUserWordsOnly) {
  // The entry for 7 has no block at all. It stands in the directory with size 0, which is not
  // damage: the language simply has no module data.
  const std::vector<uint8_t> module =
      WriteHyphModule({{9, EncodeHyphBlock("2n1n\n", {{"combination", 0xA8}})}, {7, {}}});
  TLangHyphData stored(1031);
  stored.LoadUserWords("kin-der");
  stored.SaveUserWords(Settings);
  THyphManager manager(WriteModule(module), &Settings);
  EXPECT_TRUE(manager.ModuleLoaded);
  ASSERT_EQ(manager.Directory.size(), 2u);
  EXPECT_EQ(manager.Directory[1].Size, 0);

  // 2057 and 1033 are both English, with primary language 9, so they must lead to the same entry
  // and the same object.
  TLangHyphData& english = manager.GetLangHyphData(2057);
  EXPECT_EQ(english.LangId, 9);
  EXPECT_TRUE(english.HasModuleData);
  EXPECT_EQ(&manager.GetLangHyphData(1033), &english) << "one data object per primary language";
  EXPECT_EQ(WordPositions(english, "combination"), (Positions{3, 5, 7}));
  // "2n1n" puts weight 1 between the two n's, exactly where the rule breaks "run-ning", so the
  // break after 3 letters stays.
  EXPECT_EQ(WordPositions(english, "running"), Positions{3}) << "an odd weight keeps the rule's hyphen";
  EXPECT_TRUE(Queued().empty());

  TLangHyphData& german = manager.GetLangHyphData(1031);
  EXPECT_FALSE(german.HasModuleData);
  EXPECT_EQ(WordPositions(german, "kinder"), Positions{3});
  const std::vector<std::string> messages = Queued();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("does not support"), std::string::npos) << messages[0];
  // 1036 has primary language 12, which this directory does not list. It is reported like the
  // empty entry for German, on the first request alone.
  manager.GetLangHyphData(1036);  // no entry at all
  EXPECT_EQ(Queued().size(), 1u);
  manager.GetLangHyphData(1036);
  EXPECT_TRUE(Queued().empty()) << "asked once, when the language is first requested";
}

TEST_F(HyphModuleTest, DamagedModulesLeaveUserWordsAndOneMessage) {
  const std::vector<uint8_t> good =
      WriteHyphModule({{9, EncodeHyphBlock("n1n\n", {{"combination", 0xA8}})}, {12, EncodeHyphBlock("a1b\n", {})}});
  // The lines are written straight under the full key, prefix included, where the manager looks
  // for them. The prefix is cleared afterwards because the manager's own reading adds it.
  Settings.KeyPrefix = kSettingsKeyPrefix;
  Settings.WriteLongString("Hyphenation\\9", "draught||o-x");
  Settings.KeyPrefix.clear();
  // Every cut of the file, and every byte flipped in turn: no crash, user words still work.
  size_t damaged = 0;
  // The first half of the variants cuts the file to that many bytes, from 0 upwards; the second
  // half keeps the length and changes one byte. Since 0x5A is not zero, the exclusive or changes
  // the byte every time.
  for (size_t variant = 0; variant < 2 * good.size(); ++variant) {
    std::vector<uint8_t> bytes = good;
    if (variant < good.size())
      bytes.resize(variant);
    else
      bytes[variant - good.size()] ^= 0x5A;
    SCOPED_TRACE(variant);
    THyphManager manager(WriteModule(bytes), &Settings);
    TLangHyphData& english = manager.GetLangHyphData(1033);
    // A second language is requested so that damage met twice would show as two messages; the
    // count below allows one.
    manager.GetLangHyphData(1036);
    EXPECT_EQ(WordPositions(english, "ox"), Positions{1});
    EXPECT_EQ(WordPositions(english, "draught"), Positions{});
    const std::vector<std::string> messages = Queued();
    size_t corrupt = 0;
    for (const std::string& m : messages) corrupt += m.find("wrong version, or is corrupted") != std::string::npos;
    EXPECT_LE(corrupt, 1u) << "queued once";
    // A changed byte can also leave a block that loads, for instance in the reserved bytes, so a
    // message is demanded only when English has no module data. A changed directory entry may
    // appear as an unsupported language instead of a corrupt file.
    if (!english.HasModuleData) {
      ++damaged;
      bool unsupported = false;
      for (const std::string& m : messages) unsupported |= m.find("does not support") != std::string::npos;
      EXPECT_TRUE(corrupt == 1 || unsupported) << "a damaged module is never silent";
    }
  }
  EXPECT_GE(damaged, good.size()) << "every cut at least is refused";
  // A file that is not a module at all.
  THyphManager foreign(WriteModule(Bytes("not a hyphenation module")), &Settings);
  EXPECT_FALSE(foreign.ModuleLoaded);
  const std::vector<std::string> messages = Queued();
  // No language has been requested from this manager, so the message comes from its constructor.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("wrong version, or is corrupted"), std::string::npos);
  EXPECT_NE(messages[0].find((Dir / "Hyphenation.dat").filename().string()), std::string::npos);
}

TEST_F(HyphModuleTest, AMissingModuleIsReportedOnceAndChangedWordsAreSaved) {
  THyphManager manager(Dir / "missing.dat", &Settings);
  EXPECT_FALSE(manager.ModuleLoaded);
  const std::vector<std::string> messages = Queued();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("is not installed"), std::string::npos);
  TLangHyphData& english = manager.GetLangHyphData(1033);
  EXPECT_TRUE(Queued().empty()) << "no module: no language is reported missing";
  english.LoadUserWords("com-bi-na-tion");
  // The flag is what a save without the complete option goes by. English has it and 1036 does not,
  // so exactly one key is written.
  english.UserWordsModified = true;
  manager.GetLangHyphData(1036);  // unchanged: not written
  testsupport::TMemorySettingsStorage saved;
  manager.SaveUserPatterns(saved, false);
  ASSERT_EQ(saved.Keys.size(), 1u);
  EXPECT_TRUE(saved.Keys.count(AnsiString(kSettingsKeyPrefix) + "Hyphenation\\9"));

  // A complete copy loads every language that has stored words and writes them all.
  Settings.KeyPrefix = kSettingsKeyPrefix;
  // Stored only after the manager was made, and German was never requested from it. The complete
  // copy must therefore look into the settings for languages with words, not just at those already
  // loaded.
  Settings.WriteLongString("Hyphenation\\7", "kin-der");
  Settings.KeyPrefix.clear();
  testsupport::TMemorySettingsStorage copy;
  manager.SaveUserPatterns(copy, true);
  EXPECT_TRUE(copy.Keys.count(AnsiString(kSettingsKeyPrefix) + "Hyphenation\\7"));
  // 1036 was requested but has no user words, and its key is written all the same.
  EXPECT_TRUE(copy.Keys.count(AnsiString(kSettingsKeyPrefix) + "Hyphenation\\12"));
}

}  // namespace
