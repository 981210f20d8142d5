// Spelling speed: the background pass over a generated 400-page document with each engine (the
// program's own lexicons and hunspell), and the work of one keystroke while typing (tracking
// the word, checking it at a space, the check of the line the painter asks for).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "TypedDocuments.h"
#include "core/DataLocations.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "language/AutoSpell.h"
#include "language/LanguageServices.h"
#include "language/SpellcheckManager.h"

namespace {

const char* const kWords[] = {"the",    "house",  "stood",   "quietly", "beside", "a",       "river",
                              "whose",  "waters", "carried", "letters", "from",   "distant", "towns",
                              "and",    "every",  "morning", "teh",     "keeper", "walked",  "along",
                              "its",    "banks",  "counting", "boats",  "recieved", "news", "of",
                              "Paris",  "London", "weather", "changes", "quickly", "before", "spring"};

// About 450 words a page, 400 pages; one paragraph of 90 words.
std::unique_ptr<TDoc> MakeDocument() {
  return MakeEnglishWordsDocument(
      [](size_t next, int paragraph) { return std::string(kWords[(next * 7 + static_cast<size_t>(paragraph)) % std::size(kWords)]); });
}

// The run's own folders under the temporary folder, removed at its end: the user's Spellcheck
// folder, which the spelling manager writes to (packages it makes for installed hunspell
// dictionaries, a package it could not start renamed aside), and a folder holding only the en_US
// hunspell package. Each run has its own, so that no run changes the program's read-only system
// folder or another run's files.
class TBenchFolders {
public:
  TBenchFolders()
      : Root(std::filesystem::temp_directory_path() / ("quillora-bench-spelling-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(Root / "user");
    std::filesystem::create_directories(Root / "hunspell");
    std::ofstream(Root / "hunspell" / "en_US.qsc")
        << "[General]\r\nLanguage=1033\r\nEngine=hunspell\r\n\r\n[Fixed Lexicons]\r\n"
           "Count=1\r\nLexicon1=en_US.dic\r\n\r\n[Editable Lexicons]\r\nCount=0\r\n";
  }
  ~TBenchFolders() {
    std::error_code ec;
    std::filesystem::remove_all(Root, ec);
  }
  std::string User() const { return (Root / "user").string() + "/"; }
  std::string Hunspell() const { return (Root / "hunspell").string() + "/"; }

private:
  std::filesystem::path Root;
};

const TBenchFolders& BenchFolders() {
  static const TBenchFolders folders;
  return folders;
}

// The spelling manager started afresh with one engine for American English: the program's own
// lexicons from its system folder, or hunspell's dictionary. Empty when it is there; otherwise
// what is missing, for the benchmark's error.
std::string Engine(bool hunspell) {
  FreeSpellcheckGlobals();
  InitProgramLocation();
  const std::string system = SystemSpellcheckFolder();
  SetSpellcheckFolders({BenchFolders().User(), hunspell ? BenchFolders().Hunspell() : system});
  SetHunspellDictionaryFolder("/usr/share/hunspell/");
  if (SpellcheckManager().FindSpellchecker(1033, true)) return {};
  return std::string("no spellchecker for 1033 in ") +
         (hunspell ? "/usr/share/hunspell/ (en_US.dic)" : system.empty() ? "the program's share folder" : system);
}

void BackgroundPass(benchmark::State& state) {
  TLanguageServices services;
  if (const std::string missing = Engine(state.range(0) == 1); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  std::unique_ptr<TDoc> doc = MakeDocument();
  AddSpellingDocument(doc.get());
  for (auto _ : state) {
    SpellcheckManager().InvalidateResults();
    RestartAutoSpellcheck(*doc);
    while (doc->BackgroundSpelling == 5) BackgroundSpellStep(*doc, 0);
    benchmark::DoNotOptimize(doc->BackgroundSpelling);
  }
  RemoveSpellingDocument(doc.get());
  doc.reset();
}
BENCHMARK(BackgroundPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same pass over a 400-page document of many different words (the American word list, every
// 25th word with two letters swapped), each time with freshly loaded spellcheckers, so that no
// answer remembered from an earlier pass helps.
std::unique_ptr<TDoc> MakeVariedDocument() {
  std::vector<std::string> words;
  std::ifstream list("/usr/share/dict/american-english");
  for (std::string line; std::getline(list, line);)
    if (line.size() >= 2 && std::all_of(line.begin(), line.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
      words.push_back(line);
  if (words.empty()) return std::make_unique<TDoc>(true);
  return MakeEnglishWordsDocument([&words](size_t next, int) {
    std::string w = words[(next * 7919) % words.size()];
    if (next % 25 == 0 && w.size() > 3) std::swap(w[1], w[2]);
    return w;
  });
}

void BackgroundPassManyWords(benchmark::State& state) {
  TLanguageServices services;
  std::unique_ptr<TDoc> doc = MakeVariedDocument();
  AddSpellingDocument(doc.get());
  for (auto _ : state) {
    state.PauseTiming();
    if (const std::string missing = Engine(state.range(0) == 1); !missing.empty()) {
      state.SkipWithError(missing.c_str());
      break;
    }
    // A new manager counts its generations from the start again: the marks of the last pass go.
    for (int32_t index = 0; index < doc->ParCount(); ++index) doc->ParAt(index)->ForgetSpellingResults();
    RestartAutoSpellcheck(*doc);
    state.ResumeTiming();
    while (doc->BackgroundSpelling == 5) BackgroundSpellStep(*doc, 0);
    benchmark::DoNotOptimize(doc->BackgroundSpelling);
  }
  RemoveSpellingDocument(doc.get());
  doc.reset();
}
BENCHMARK(BackgroundPassManyWords)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One keystroke: a character typed at the end of a paragraph, the word tracked, a space
// checking it, and the painter's check of the line.
void TypingKeystroke(benchmark::State& state) {
  TLanguageServices services;
  if (const std::string missing = Engine(state.range(0) == 1); !missing.empty()) {
    state.SkipWithError(missing.c_str());
    return;
  }
  auto doc = std::make_unique<TDoc>(true);
  TPar* par = doc->AppendPar(stMain, DefaultParFormat);
  par->AppendRecord(csLanguage, 1033);
  par->AppendText("The keeper walked along the river ");
  par->AppendRecord(rcSpecialChar, ccParMark);
  AddSpellingDocument(doc.get());
  const std::string typed = "quietly recieved ";
  size_t next = 0;
  doc->Edit.Caret = TDocPos{par->Index, par->CharCount() - 1, 0, 0};
  for (auto _ : state) {
    const uint8_t c = static_cast<uint8_t>(typed[next++ % typed.size()]);
    const bool pending = BeforeTypedCharacter(*doc, c);
    par->InsertStream(par->CharToOffset(doc->Edit.Caret.Char), &c, 1);
    ++doc->Edit.Caret.Char;
    AfterTypedCharacter(*doc, c, pending);
    LanguageTools().CheckSpelling(*doc, *par, std::max(0, doc->Edit.Caret.Char - 40), par->CharCount());
    if (par->CharCount() > 400) {  // keep the line short, as a line is
      state.PauseTiming();
      par->DeleteStream(par->CharToOffset(35), par->CharToOffset(par->CharCount() - 1) - par->CharToOffset(35));
      doc->Edit.Caret.Char = 35;
      SpellcheckManager().InvalidateResults();
      state.ResumeTiming();
    }
  }
  RemoveSpellingDocument(doc.get());
}
BENCHMARK(TypingKeystroke)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
