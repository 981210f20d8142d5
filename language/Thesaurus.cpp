/*
 * Looks words up in MyThes data and translates between Windows-1252, which callers use, and the
 * encoding the data file declares. The constructor opens the data, Lookup converts the word on the
 * way in and definitions and synonyms on the way out, and EnglishThesaurus shares one instance for
 * the whole program. The window that shows the meanings is held here just as a function pointer.
 */
#include "language/Thesaurus.h"

#include <mythes.hxx>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "core/LangCase.h"
#include "platform/CodePage.h"

namespace {

TShowThesaurus gShowThesaurus = nullptr;

constexpr int kWindows1252 = 1252;

AnsiString FromData(const std::string& encoding, const char* text) {
  if (!text) return {};
  if (encoding == "UTF-8" || encoding == "utf-8")
    return WideToCodePage(kWindows1252, CodePageToWide(kCodePageUtf8, text));
  return text;  // ISO8859-1 data is Windows-1252 for letters
}

std::string ToData(const std::string& encoding, const AnsiString& word) {
  if (encoding == "UTF-8" || encoding == "utf-8") return WideToCodePage(kCodePageUtf8, CodePageToWide(kWindows1252, word));
  return word;
}

}  // namespace

TThesaurus::TThesaurus(const std::string& indexFile, const std::string& dataFile) {
  // Without both files FThesaurus stays null, so Available answers false and Lookup gives no
  // meanings.
  if (access(indexFile.c_str(), R_OK) != 0 || access(dataFile.c_str(), R_OK) != 0) return;
  FThesaurus = std::make_unique<MyThes>(indexFile.c_str(), dataFile.c_str());
  const char* encoding = FThesaurus->get_th_encoding();
  FEncoding = encoding ? encoding : "ISO8859-1";
}

// Defined here because unique_ptr needs the complete MyThes type to delete it.
TThesaurus::~TThesaurus() = default;

std::vector<TThesaurusMeaning> TThesaurus::Lookup(const AnsiString& word) const {
  std::vector<TThesaurusMeaning> result;
  if (!FThesaurus || word.empty()) return result;
  // The lower-case form is tried when the typed one has no meanings, so a capitalised word with
  // its own entry keeps it.
  for (const AnsiString& form : {word, LangLowerCase(word)}) {
    const std::string text = ToData(FEncoding, form);
    mentry* meanings = nullptr;
    const int count = FThesaurus->Lookup(text.c_str(), static_cast<int>(text.size()), &meanings);
    for (int i = 0; i < count; ++i) {
      TThesaurusMeaning meaning;
      meaning.Definition = FromData(FEncoding, meanings[i].defn);
      for (int k = 0; k < meanings[i].count; ++k) {
        // The data marks related words with a note in parentheses: "blissful (similar term)".
        AnsiString synonym = FromData(FEncoding, meanings[i].psyns[k]);
        const size_t note = synonym.find(" (");
        // "blissful (similar term)" is cut at 8 to "blissful"; a text that is nothing but a note
        // stays whole. Cutting can make two synonyms equal, hence the search below.
        if (note != AnsiString::npos && note > 0 && synonym.back() == ')') synonym.resize(note);
        if (std::find(meaning.Synonyms.begin(), meaning.Synonyms.end(), synonym) == meaning.Synonyms.end())
          meaning.Synonyms.push_back(synonym);
      }
      result.push_back(std::move(meaning));
    }
    // The entries belong to MyThes and are freed with the same count; the texts were copied into
    // the result before.
    if (meanings) FThesaurus->CleanUpAfterLookup(&meanings, count);
    if (!result.empty()) break;
  }
  return result;
}

namespace {

constexpr char kEnglishIndex[] = "/usr/share/mythes/th_en_US_v2.idx";
constexpr char kEnglishData[] = "/usr/share/mythes/th_en_US_v2.dat";

}  // namespace

const TThesaurus* EnglishThesaurus() {
  // Built once, on the first call, and the outcome holds for the rest of the run.
  static const TThesaurus thesaurus(kEnglishIndex, kEnglishData);
  return thesaurus.Available() ? &thesaurus : nullptr;
}

bool EnglishThesaurusInstalled() { return access(kEnglishIndex, R_OK) == 0 && access(kEnglishData, R_OK) == 0; }

void RegisterThesaurusWindow(TShowThesaurus show) { gShowThesaurus = show; }
TShowThesaurus ThesaurusWindow() { return gShowThesaurus; }
