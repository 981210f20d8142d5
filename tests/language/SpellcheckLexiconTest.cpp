/*
 * Checks how compressed lexicons are decoded, refused when damaged, and searched. Small lexicons
 * are built in memory, either byte by byte through Lexicon and Deflate or from a word list through
 * MakeLexiconBytes, and handed to LoadCompressed; the larger ones are read from the system
 * spellcheck folder. Lookups return an entry index or -1, and that index then leads to the word
 * and its corrections. FindEntry serves as the yardstick for FindEqual, while FindExact is held to
 * the stored bytes. A lexicon must have been loaded before its lookups can find anything.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DataLocations.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "LanguageFixture.h"

using namespace languagetest;

namespace {

// The buffer starts at the largest size zlib may need; compress2 then puts the real length into
// size, and the string is cut to it.
std::string Deflate(const std::string& stream) {
  uLongf size = compressBound(static_cast<uLong>(stream.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
            static_cast<uLong>(stream.size()), 6);
  out.resize(size);
  return out;
}

// Joins a header and the compressed stream. The header fields are taken as given and not checked
// against the words, so a test can make them disagree on purpose. The default streamSize stands
// for the true length of the uncompressed stream.
std::string Lexicon(uint32_t count, const std::string& stream, uint32_t area, uint32_t streamSize = 0xFFFFFFFF) {
  TLexiconHeader header;
  header.Language = 1033;
  header.WordCount = count;
  header.StreamSize = streamSize == 0xFFFFFFFF ? static_cast<uint32_t>(stream.size()) : streamSize;
  header.WordAreaSize = area;
  return EncodeLexiconHeader(header) + Deflate(stream);
}

}  // namespace

TEST(SpellcheckLexicon, DecodesFrontCodingWithSharedCountsAndCaseInversion) {
  // "aachen", then "Aaron" shares "aa" and inverts the first letter, then "able".
  const std::string stream = std::string("aachen\x7F") + std::string("\x02ron\x00\x7F", 6) + "able\x7F";
  TSpellcheckLexicon lexicon(lkCompressed, 1033);
  // The word area counts the decoded words with one end byte each, not the packed stream: "aachen"
  // takes 7, "Aaron" 6 and "able" 5, 18 in all.
  const std::string bytes = Lexicon(3, stream, 7 + 6 + 5);
  ASSERT_TRUE(lexicon.LoadCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  ASSERT_EQ(lexicon.WordCount, 3);
  EXPECT_STREQ(lexicon.Word(0), "aachen");
  EXPECT_STREQ(lexicon.Word(1), "Aaron");
  EXPECT_STREQ(lexicon.Word(2), "able");
  // The first word is reachable through the range of either case.
  EXPECT_EQ(lexicon.FirstIndex['A'], 0);
  EXPECT_EQ(lexicon.FirstIndex['a'], 0);
  EXPECT_EQ(lexicon.LastIndex['A'], 2);
  EXPECT_EQ(lexicon.FindEntry("AACHEN"), 0);
  EXPECT_EQ(lexicon.FindEntry("aaron"), 1);
  // A longer word that merely begins with an entry is not a match.
  EXPECT_EQ(lexicon.FindEntry("abler"), -1);
}

TEST(SpellcheckLexicon, DamagedFilesAreRefusedBeforeTheyAllocateOrOverrun) {
  const std::string good = "alpha\x7F\x03ha\x7F";  // alpha, alpha -> "alpha" + share 3 "alp" + "ha"
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cut takes the last four bytes of the compressed part; the header stays whole and still
  // announces the full stream.
  std::string truncated = Lexicon(2, good, 12);
  truncated.resize(truncated.size() - 4);
  std::string wrongSignature = Lexicon(2, good, 12);
  wrongSignature[0] = 0;
  // Each case breaks one rule of the format. The good stream has 10 bytes and decodes to twice
  // "alpha" with its end byte, 12 bytes in all, so an area of 11 or 13 is refused as well as a
  // huge one. In the prefix case a word claims 5 shared characters although the word before it,
  // "ab", has only 2.
  const Case cases[] = {
      {"short header", std::string("\x02\x4C\xE5\xBF", 4)},
      {"signature", wrongSignature},
      {"truncated stream", truncated},
      {"oversized stream size", Lexicon(2, good, 12, 0x7FFFFFFF)},
      {"oversized word area", Lexicon(2, good, 0x7FFFFFFF)},
      {"inflated length too long", Lexicon(2, good, 12, static_cast<uint32_t>(good.size() + 5))},
      {"inflated length too short", Lexicon(2, good, 12, static_cast<uint32_t>(good.size() - 1))},
      {"word count too large", Lexicon(3, good, 12)},
      {"word count too small", Lexicon(1, good, 12)},
      {"word area too small", Lexicon(2, good, 11)},
      {"word area too large", Lexicon(2, good, 13)},
      {"prefix beyond previous word", Lexicon(2, "ab\x7F\x05x\x7F", 6)},
      {"word without end", Lexicon(1, "abc", 4)},
      {"empty remainder", Lexicon(2, "ab\x7F\x01\x7F", 5)},
  };
  for (const Case& c : cases) {
    TSpellcheckLexicon lexicon(lkCompressed, 1033);
    EXPECT_FALSE(lexicon.LoadCompressed(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size())) << c.what;
    // A refused file must leave the lexicon empty and still searchable, with nothing of the words
    // decoded before the damage was met.
    EXPECT_EQ(lexicon.WordCount, 0) << c.what;
    EXPECT_EQ(lexicon.FindEntry("alpha"), -1) << c.what;
  }
  // The undamaged bytes do load, which shows that the refusals above come from the damage and not
  // from the way the bytes are built.
  TSpellcheckLexicon lexicon(lkCompressed, 1033);
  const std::string bytes = Lexicon(2, good, 12);
  ASSERT_TRUE(lexicon.LoadCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_STREQ(lexicon.Word(1), "alpha");
}

TEST(SpellcheckLexicon, TabFlagTurnsCorrectionsIntoTheirOwnTexts) {
  // The last argument sets the tab flag. Each text is then a word followed by its corrections,
  // parted by tabs.
  const std::string bytes = MakeLexiconBytes({"house", "teh\tthe\ttea", "recieve\t"}, 1033, true);
  TSpellcheckLexicon lexicon(lkCompressed, 1033);
  ASSERT_TRUE(lexicon.LoadCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  const int32_t teh = lexicon.FindEntry("teh");
  ASSERT_GE(teh, 0);
  EXPECT_TRUE(lexicon.HasCorrections(teh));
  EXPECT_EQ(lexicon.Corrections(teh), (std::vector<AnsiString>{"the", "tea"}));
  const int32_t recieve = lexicon.FindEntry("recieve");
  ASSERT_GE(recieve, 0);
  // A tab with nothing after it still makes a correction, an empty one. The entry therefore counts
  // as having corrections, unlike "house", which has no tab.
  EXPECT_EQ(lexicon.Corrections(recieve), (std::vector<AnsiString>{""}));
  EXPECT_FALSE(lexicon.HasCorrections(lexicon.FindEntry("house")));
}

// The generated lexicons lie in the system folder beside the test executables' build tree.
TEST(SpellcheckLexicon, GeneratedLexiconsAreInTheRuntimeOrderAndShipWithTheirSettings) {
  InitProgramLocation();
  const std::string folder = SystemSpellcheckFolder();
  // The French name is split after its hex escape, because the "a" that follows would otherwise be
  // read as another hex digit.
  for (const char* name : {"english.zlx", "us.zlx", "uk.zlx", "fran\xC3\xA7" "ais.zlx", "English (United States).qsc",
                           "English (United Kingdom).qsc", "French.qsc"})
    EXPECT_TRUE(std::filesystem::exists(folder + name)) << folder << name;
  const std::string bytes = testsupport::ReadFileBytes(folder + "english.zlx");
  TSpellcheckLexicon english(lkCompressed, 1033);
  ASSERT_TRUE(english.LoadCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  EXPECT_GT(english.WordCount, 50000);
  // Sorted as the runtime compares (a sample of neighbours keeps the test quick).
  for (int32_t i = 0; i + 1 < english.WordCount; i += 97)
    EXPECT_LE(CompareLanguageText(1033, english.Word(i), english.Word(i + 1), true), 0)
        << english.Word(i) << " / " << english.Word(i + 1);
  for (const char* word : {"house", "Paris", "walked", "the", "zebra", "quick", "brown", "fox", "jumps", "lazy", "dog"}) {
    EXPECT_GE(english.FindEntry(word), 0) << word;
    // A plain word carries no corrections: the spellchecker takes only such entries as correct.
    if (english.FindEntry(word) >= 0) {
      EXPECT_FALSE(english.HasCorrections(english.FindEntry(word))) << word;
    }
  }
  // American and British spellings are apart.
  const std::string us = testsupport::ReadFileBytes(folder + "us.zlx");
  const std::string uk = testsupport::ReadFileBytes(folder + "uk.zlx");
  TSpellcheckLexicon american(lkCompressed, 1033), british(lkCompressed, 2057);
  ASSERT_TRUE(american.LoadCompressed(reinterpret_cast<const uint8_t*>(us.data()), us.size()));
  ASSERT_TRUE(british.LoadCompressed(reinterpret_cast<const uint8_t*>(uk.data()), uk.size()));
  EXPECT_GE(american.FindEntry("color"), 0);
  EXPECT_EQ(american.FindEntry("colour"), -1);
  EXPECT_GE(british.FindEntry("colour"), 0);
  // The common lexicon leaves out the spelling that only one region uses, so "color" is found only
  // with us.zlx beside it.
  EXPECT_EQ(english.FindEntry("color"), -1);
}

// The hash probes answer as the halving does: a word is found exactly when some entry equals it
// ignoring case under the collation, whatever case or ignorable character (a soft hyphen) makes
// it so; the exact probe finds only the bytes as they stand.
TEST(SpellcheckLexicon, HashProbesAgreeWithTheHalvingUnderTheCollation) {
  // The accented letters are single bytes of the Windows code page, such as 0xDF for the sharp s.
  // Both "fox" and "Fox" are entries, so a search that ignores case has two right answers.
  const std::string bytes = MakeLexiconBytes(
      {"Aachen", "fox", "Fox", "Stra\xDF" "e", "cooperate", "teh\tthe", "\x9C" "uvre", "na\xEFve", "it's"}, 1033, true);
  TSpellcheckLexicon lexicon(lkCompressed, 1033);
  ASSERT_TRUE(lexicon.LoadCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  const std::vector<std::string> words = {
      "fox", "FOX", "Fox", "fOx", "aachen", "AACHEN", "strasse", "STRASSE", "stra\xDF" "e", "co\xAD" "operate",
      "cooperate", "co-operate", "teh", "TEH", "oeuvre", "\x8C" "UVRE", "naive", "NA\xCF" "VE", "it's", "its", "it\x92s",
      "unknown", "fo", "foxes", ""};
  for (const std::string& word : words) {
    // Only found or not found is compared, not the index: for "FOX" one search may give "fox" and
    // the other "Fox". The comparison under the collation below then proves that the entry given
    // by the probe is a true match.
    const int32_t halving = lexicon.FindEntry(word);
    const int32_t equal = lexicon.FindEqual(word);
    EXPECT_EQ(equal >= 0, halving >= 0) << word;
    if (equal >= 0) {
      EXPECT_EQ(CompareLanguageText(1033, lexicon.Word(equal), word, true), 0) << word;
    }
  }
  ASSERT_GE(lexicon.FindEqual("STRA\xDF" "E"), 0);
  EXPECT_STREQ(lexicon.Word(lexicon.FindEqual("STRA\xDF" "E")), "Stra\xDF" "e");
  ASSERT_GE(lexicon.FindEqual("AACHEN"), 0);
  EXPECT_STREQ(lexicon.Word(lexicon.FindEqual("AACHEN")), "Aachen");
  // The sharp s matches "ss", but the extra "n" makes this another word.
  EXPECT_EQ(lexicon.FindEqual("strassen"), -1);
  const int32_t fox = lexicon.FindExact("Fox");
  ASSERT_GE(fox, 0);
  EXPECT_STREQ(lexicon.Word(fox), "Fox");
  ASSERT_GE(lexicon.FindExact("fox"), 0);
  EXPECT_STREQ(lexicon.Word(lexicon.FindExact("fox")), "fox");
  // The exact probe ignores neither case nor the spelling of the sharp s, so "FOX" and "strasse"
  // fail here although FindEqual finds both.
  EXPECT_EQ(lexicon.FindExact("FOX"), -1);
  EXPECT_EQ(lexicon.FindExact("strasse"), -1);
  // An entry with corrections is found by its word alone.
  ASSERT_GE(lexicon.FindExact("teh"), 0);
  EXPECT_TRUE(lexicon.HasCorrections(lexicon.FindExact("teh")));
  // The corrections are no part of the key, so the stored text with its tab finds nothing.
  EXPECT_EQ(lexicon.FindExact("teh\tthe"), -1);
  EXPECT_EQ(lexicon.FindExact(""), -1);
}

// The same over the shipped English lexicon: a sample of its entries, their capitals and
// near-misses, each answered alike by the probes and by the halving.
TEST(SpellcheckLexicon, HashProbesAgreeWithTheHalvingOverTheEnglishLexicon) {
  InitProgramLocation();
  const std::string bytes = testsupport::ReadFileBytes(SystemSpellcheckFolder() + "english.zlx");
  TSpellcheckLexicon english(lkCompressed, 1033);
  ASSERT_TRUE(english.LoadCompressed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  int32_t found = 0;
  for (int32_t i = 0; i < english.WordCount; i += 211) {
    const std::string entry = english.Word(i);
    // A missing entry turns into an empty string, so the check fails with a readable message and
    // Word is not called with -1.
    EXPECT_EQ(english.FindExact(entry) >= 0 ? std::string(english.Word(english.FindExact(entry))) : std::string(), entry);
    std::string upper = entry, changed = entry;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented bytes have where char is signed.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The middle character becomes "q", or "x" if it was "q" already, so the word is sure to
    // change: "house" turns into "hoqse".
    changed[changed.size() / 2] = changed[changed.size() / 2] == 'q' ? 'x' : 'q';
    // The altered forms may happen to be words themselves, so no fixed answer is expected, only
    // that both searches agree.
    for (const std::string& word : {entry, upper, changed, entry + "s"}) {
      const int32_t equal = english.FindEqual(word);
      EXPECT_EQ(equal >= 0, english.FindEntry(word) >= 0) << word;
      if (equal >= 0) {
        ++found;
        EXPECT_EQ(CompareLanguageText(1033, english.Word(equal), word, true), 0) << word;
      }
    }
  }
  // Guards against both searches agreeing merely because they find nothing. With 50001 words 237
  // entries are sampled and the bound is 236, so finding every sampled entry in its own spelling
  // is already enough.
  EXPECT_GT(found, english.WordCount / 211);
}
