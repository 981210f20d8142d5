// A background pass over English documents (one of our own, one of the corpus) with the en_US
// hunspell package marks only words that the hunspell program itself reports, apart from the tokens the spelling rules make
// on purpose (words glued by punctuation, doubled words).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "document/Doc.h"
#include "document/Par.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReader.h"
#include "language/AutoSpell.h"
#include "language/LanguageServices.h"
#include "language/SpellMarks.h"
#include "language/SpellingText.h"
#include "LanguageFixture.h"
#include "support/Fixtures.h"

using namespace languagetest;

namespace {

// The words "hunspell -l -d en_US" lists for a text (run from an argument list).
std::set<std::string> HunspellListed(const std::string& text, const std::filesystem::path& folder) {
  const std::string input = (folder / "text.txt").string();
  const std::string output = (folder / "listed.txt").string();
  testsupport::WriteFileBytes(input, text);
  const pid_t child = fork();
  if (child == 0) {
    freopen(input.c_str(), "r", stdin);
    freopen(output.c_str(), "w", stdout);
    execlp("hunspell", "hunspell", "-l", "-i", "ISO-8859-1", "-d", "en_US", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::set<std::string> words;
  std::istringstream lines(testsupport::ReadFileBytes(output));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) words.insert(line);
  return words;
}

}  // namespace

TEST_F(SpellcheckTest, BackgroundPassWithHunspellMarksWhatHunspellReports) {
  ASSERT_TRUE(std::filesystem::exists("/usr/share/hunspell/en_US.dic") && access("/usr/bin/hunspell", X_OK) == 0)
      << "hunspell and hunspell-en-us come with scripts/setup";
  Write("en_US.qsc", SettingsText(1033, {"en_US.dic"}, {}, true));
  SetHunspellDictionaryFolder("/usr/share/hunspell/");
  TLanguageServices services;
  const auto check = [&](const std::filesystem::path& file) {
    TSilentLoadUi ui;
    TLoadServices loadServices;
    loadServices.Ui = &ui;
    TDoc doc(true);
    TDocLoadTarget target(doc);
    TDocOpeningOptions options;
    options.Source = kSourceMemory;
    options.Format = kFormatRtf;
    options.FileName = "heading.rtf";
    const std::string bytes = testsupport::ReadFileBytes(file);
    TLoadState state(target, options, loadServices);
    state.Format = kFormatRtf;
    state.StartMemoryWindow(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    ASSERT_TRUE(ReadRtfDocument(state));

    AddSpellingDocument(&doc);
    RestartAutoSpellcheck(doc);
    for (int step = 0; step < 100000 && doc.BackgroundSpelling == 5; ++step) BackgroundSpellStep(doc, 0);
    EXPECT_TRUE(doc.BackgroundSpelling == 4 || doc.BackgroundSpelling == 2) << int(doc.BackgroundSpelling);

    std::string text;
    std::vector<std::string> marked;
    for (int32_t i = 0; i <= doc.StoryEnd(stEndnotes); ++i) {
      TPar* par = doc.ParAt(i);
      if (!par) continue;
      const AnsiString chars = ParagraphText(*par);
      for (char c : chars) text += static_cast<uint8_t>(c) >= 32 ? c : ' ';
      text += '\n';
      if (const TSpellMarks* marks = FindParSpellMarks(*par))
        for (int32_t m = 0; m < marks->Count; ++m) {
          const TSpellMarkRecord record = marks->At(m);
          if (record.Colour == kMisspeltColour) marked.push_back(chars.substr(record.Start, record.End - record.Start));
        }
    }
    const std::set<std::string> listed = HunspellListed(text, Dir.Path());
    // Each document has misspellings (in the real one "0Late" and the like, where tiny list text
    // runs into a word).
    EXPECT_GT(marked.size(), 10u);
    for (const std::string& word : marked) {
      // Reviewed: tokens the word boundaries make on purpose (words glued by punctuation, and
      // abbreviations with their periods such as "U.S.") are one token here, several for hunspell.
      if (word.find_first_of(".,;:!?()\"") != std::string::npos || word.find(' ') != std::string::npos) continue;
      EXPECT_TRUE(listed.count(word)) << "marked but not reported by hunspell: " << word;
    }
    RemoveSpellingDocument(&doc);
  };
  // A document of our own with common misspellings, and a real one where the corpus is there.
  std::vector<std::filesystem::path> files{testsupport::DataDir() / "rtf" / "misspellings.rtf"};
  for (const std::filesystem::path& file : testsupport::CorpusFilesIfAny({"rtf/testRTFTIKA_2899.rtf"}))
    files.push_back(file);
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    check(file);
  }
}
