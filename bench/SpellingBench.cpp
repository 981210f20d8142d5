// Spelling speed: the background pass over a generated 400-page document with each engine (the
// program's own lexicons and hunspell), and the work of one keystroke while typing (tracking
// the word, checking it at a space, the check of the line the painter asks for).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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
  auto doc = std::make_unique<TDoc>(true);
  size_t next = 0;
  for (int paragraph = 0; paragraph < 2000; ++paragraph) {
    TPar* par = doc->AppendPar(stMain, DefaultParFormat);
    par->AppendRecord(csLanguage, 1033);
    std::string text;
    for (int word = 0; word < 90; ++word) {
      text += kWords[(next * 7 + paragraph) % std::size(kWords)];
      text += word % 12 == 11 ? ". " : " ";
      ++next;
    }
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  return doc;
}

// A Spellcheck folder with only the en_US hunspell package.
std::string HunspellFolder() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillora-bench-hunspell";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "en_US.qsc") << "[General]\r\nLanguage=1033\r\nEngine=hunspell\r\n\r\n[Fixed Lexicons]\r\n"
                                         "Count=1\r\nLexicon1=en_US.dic\r\n\r\n[Editable Lexicons]\r\nCount=0\r\n";
  return folder.string() + "/";
}

void Engine(bool hunspell) {
  FreeSpellcheckGlobals();
  InitProgramLocation();
  SetSpellcheckFolders({hunspell ? HunspellFolder() : SystemSpellcheckFolder()});
  SetHunspellDictionaryFolder("/usr/share/hunspell/");
}

void BackgroundPass(benchmark::State& state) {
  TLanguageServices services;
  Engine(state.range(0) == 1);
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
  auto doc = std::make_unique<TDoc>(true);
  if (words.empty()) return doc;
  size_t next = 0;
  for (int paragraph = 0; paragraph < 2000; ++paragraph) {
    TPar* par = doc->AppendPar(stMain, DefaultParFormat);
    par->AppendRecord(csLanguage, 1033);
    std::string text;
    for (int word = 0; word < 90; ++word, ++next) {
      std::string w = words[(next * 7919) % words.size()];
      if (next % 25 == 0 && w.size() > 3) std::swap(w[1], w[2]);
      text += w;
      text += word % 12 == 11 ? ". " : " ";
    }
    par->AppendText(text);
    par->AppendRecord(rcSpecialChar, ccParMark);
  }
  return doc;
}

void BackgroundPassManyWords(benchmark::State& state) {
  TLanguageServices services;
  std::unique_ptr<TDoc> doc = MakeVariedDocument();
  AddSpellingDocument(doc.get());
  for (auto _ : state) {
    state.PauseTiming();
    Engine(state.range(0) == 1);
    if (!SpellcheckManager().FindSpellchecker(1033, true)) {
      state.SkipWithError("no spellchecker for 1033");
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
  Engine(state.range(0) == 1);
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
