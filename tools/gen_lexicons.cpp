// Builds the program's own spelling lexicons and its priority word list from Debian word lists.
//
//   gen_lexicons lexicons <out-dir> <french> us <list>... uk <list>...
//       english.zlx (words of both English variants), us.zlx and uk.zlx (the words only one
//       variant holds), français.zlx, and the settings file of each of the three spellcheckers.
//       A variant's words are those of all its lists (Debian's american-english or
//       british-english and the SCOWL lists up to the size hunspell's dictionaries are made of,
//       so that the program knows the words hunspell knows, "internationalization" among them);
//       a list "hunspell:<base>" gives the words of hunspell's <base>.dic with every form the
//       affix rules of <base>.aff derive from them.
//   gen_lexicons priority <out-file> <english-words list>
//       the priority word list as a TXT list, front-coded.
//
// Words are stored in the Windows-1252 code page (words it cannot hold are left out) and
// sorted as the program compares them: ICU collation of the lexicon's locale, case ignored,
// punctuation weighing (see platform/Collation.cpp). Outputs are written only when their bytes
// change, so an unchanged input rebuilds nothing after it.
#include <unicode/ucol.h>
#include <unicode/uloc.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "language/LexiconCoding.h"
#include "tools/HunspellWordForms.h"

namespace {

constexpr uint32_t kEnglishUS = 1033;
constexpr uint32_t kEnglishUK = 2057;
constexpr uint32_t kFrench = 1036;

// Windows-1252 bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool ReadFile(const std::string& name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteIfChanged(const std::string& name, const std::string& bytes) {
  std::string old;
  if (ReadFile(name, old) && old == bytes) return true;
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

// One UTF-8 line as UTF-16; false for malformed text.
bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    const uint8_t b = static_cast<uint8_t>(text[i]);
    uint32_t cp;
    int extra;
    if (b < 0x80) { cp = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
    else return false;  // beyond the BMP: no code page holds it
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      const uint8_t c = static_cast<uint8_t>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    out.push_back(static_cast<char16_t>(cp));
    i += 1 + extra;
  }
  return true;
}

bool Utf16To1252(const std::u16string& text, std::string& out) {
  out.clear();
  for (char16_t c : text) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k)
      if (kCp1252High[k] == c) found = k;
    if (found < 0) return false;
    out.push_back(static_cast<char>(0x80 + found));
  }
  return true;
}

struct TWord {
  std::string Text;     // Windows-1252
  std::string SortKey;  // ICU sort key
};

// The words of a list that Windows-1252 can hold and the lexicon format can store.
// Adds a UTF-8 word in Windows-1252 when the code page holds it and the lexicon can store it.
void AddWord(const std::string& line, std::set<std::string>& words) {
  std::u16string wide;
  std::string word;
  if (line.empty() || !Utf8ToUtf16(line, wide) || !Utf16To1252(wide, word)) return;
  for (char c : word) {
    const uint8_t b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == kWordEnd || b == '\t') return;
  }
  words.insert(word);
}

bool ReadWordList(const std::string& name, std::set<std::string>& words) {
  std::string bytes;
  if (!ReadFile(name, bytes)) {
    std::cerr << "gen_lexicons: cannot read " << name << "\n";
    return false;
  }
  for (const std::string& line : AffixFileLines(bytes)) AddWord(line, words);
  return true;
}

bool AddHunspellWords(const std::string& base, std::set<std::string>& words) {
  std::vector<std::string> forms;
  if (!HunspellWordForms(base, forms)) {
    std::cerr << "gen_lexicons: cannot read " << base << ".aff/.dic\n";
    return false;
  }
  for (const std::string& form : forms) AddWord(form, words);
  return true;
}

UCollator* OpenCollator(uint32_t language) {
  char locale[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode err = U_ZERO_ERROR;
  uloc_getLocaleForLCID(language, locale, sizeof locale, &err);
  if (U_FAILURE(err)) locale[0] = 0;
  err = U_ZERO_ERROR;
  UCollator* collator = ucol_open(locale, &err);
  if (U_FAILURE(err)) {
    err = U_ZERO_ERROR;
    collator = ucol_open("", &err);
  }
  if (U_FAILURE(err)) return nullptr;
  ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &err);
  ucol_setStrength(collator, UCOL_SECONDARY);
  return collator;
}

std::string SortKey(UCollator* collator, const std::string& word) {
  std::u16string wide;
  for (char c : word) {
    const uint8_t b = static_cast<uint8_t>(c);
    wide.push_back(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : static_cast<char16_t>(b));
  }
  const UChar* text = reinterpret_cast<const UChar*>(wide.data());
  std::string key(64, '\0');
  int32_t size = ucol_getSortKey(collator, text, static_cast<int32_t>(wide.size()),
                                 reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(size));
    size = ucol_getSortKey(collator, text, static_cast<int32_t>(wide.size()),
                           reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  }
  key.resize(static_cast<size_t>(std::max(size, 0)));
  return key;
}

bool Compress(const std::string& data, std::string& out) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  out.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), 9) != Z_OK)
    return false;
  out.resize(size);
  return true;
}

bool WriteLexicon(const std::string& fileName, const std::set<std::string>& words, uint32_t language) {
  UCollator* collator = OpenCollator(language);
  if (!collator) {
    std::cerr << "gen_lexicons: no collation for language " << language << "\n";
    return false;
  }
  std::vector<TWord> sorted;
  sorted.reserve(words.size());
  for (const std::string& word : words) sorted.push_back({word, SortKey(collator, word)});
  ucol_close(collator);
  // Words equal but for case keep the byte order of the set.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const TWord& a, const TWord& b) { return a.SortKey < b.SortKey; });

  TLexiconHeader header;
  header.Language = language;
  std::string stream;
  std::string previous;
  for (const TWord& word : sorted) {
    AppendFrontCodedWord(stream, previous, word.Text);
    previous = word.Text;
    header.WordAreaSize += static_cast<uint32_t>(word.Text.size() + 1);
  }
  header.WordCount = static_cast<uint32_t>(sorted.size());
  header.StreamSize = static_cast<uint32_t>(stream.size());
  std::string compressed;
  if (!Compress(stream, compressed)) return false;
  if (!WriteIfChanged(fileName, EncodeLexiconHeader(header) + compressed)) {
    std::cerr << "gen_lexicons: cannot write " << fileName << "\n";
    return false;
  }
  return true;
}

bool WriteSettings(const std::string& fileName, uint32_t language, const std::vector<std::string>& lexicons) {
  std::string text = "[General]\r\nLanguage=" + std::to_string(language) +
                     "\r\nZidadUvudCollectsWords=1\r\n\r\n[Fixed Lexicons]\r\nCount=" +
                     std::to_string(lexicons.size()) + "\r\n";
  for (size_t i = 0; i < lexicons.size(); ++i)
    text += "Lexicon" + std::to_string(i + 1) + "=" + lexicons[i] + "\r\n";
  text += "\r\n[Editable Lexicons]\r\nCount=0\r\n";
  return WriteIfChanged(fileName, text);
}

int MakeLexicons(const std::string& folder, const std::string& french, const std::vector<std::string>& american,
                 const std::vector<std::string>& british) {
  std::set<std::string> us, uk, fr;
  if (american.empty() || british.empty() || !ReadWordList(french, fr)) return 1;
  // A list named "hunspell:<base>" is a hunspell dictionary (<base>.aff and <base>.dic).
  for (const auto& [lists, words] : {std::pair{&american, &us}, std::pair{&british, &uk}})
    for (const std::string& list : *lists)
      if (list.rfind("hunspell:", 0) == 0 ? !AddHunspellWords(list.substr(9), *words) : !ReadWordList(list, *words))
        return 1;
  std::set<std::string> both, usOnly, ukOnly;
  for (const std::string& w : us) (uk.count(w) ? both : usOnly).insert(w);
  for (const std::string& w : uk)
    if (!us.count(w)) ukOnly.insert(w);
  const bool ok = WriteLexicon(folder + "/english.zlx", both, kEnglishUS) &&
                  WriteLexicon(folder + "/us.zlx", usOnly, kEnglishUS) &&
                  WriteLexicon(folder + "/uk.zlx", ukOnly, kEnglishUK) &&
                  WriteLexicon(folder + "/fran\xC3\xA7" "ais.zlx", fr, kFrench) &&
                  WriteSettings(folder + "/English (United States).qsc", kEnglishUS, {"english.zlx", "us.zlx"}) &&
                  WriteSettings(folder + "/English (United Kingdom).qsc", kEnglishUK, {"english.zlx", "uk.zlx"}) &&
                  WriteSettings(folder + "/French.qsc", kFrench, {"fran\xC3\xA7" "ais.zlx"});
  return ok ? 0 : 1;
}

// The TXT front coding: a line that shares 1..18 leading characters with the line before
// starts with the byte 13 + that count instead of them.
int MakePriorityWords(const std::string& fileName, const std::string& source) {
  std::set<std::string> words;
  if (!ReadWordList(source, words)) return 1;
  std::string text;
  std::string previous;
  for (const std::string& word : words) {
    size_t shared = 0;
    const size_t limit = std::min<size_t>({previous.size(), word.size() - 1, 18});
    while (shared < limit && previous[shared] == word[shared]) ++shared;
    if (shared > 0) text.push_back(static_cast<char>(13 + shared));
    text.append(word, shared, std::string::npos);
    text += "\r\n";
    previous = word;
  }
  if (!WriteIfChanged(fileName, text)) {
    std::cerr << "gen_lexicons: cannot write " << fileName << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "lexicons" && argc >= 8 && std::string(argv[4]) == "us") {
    std::vector<std::string> american, british;
    std::vector<std::string>* variant = &american;
    for (int i = 5; i < argc; ++i) {
      if (std::string(argv[i]) == "uk") variant = &british;
      else variant->push_back(argv[i]);
    }
    return MakeLexicons(argv[2], argv[3], american, british);
  }
  if (command == "priority" && argc == 4) return MakePriorityWords(argv[2], argv[3]);
  std::cerr << "usage: gen_lexicons lexicons <out-dir> <french> us <list>... uk <list>...\n"
               "       gen_lexicons priority <out-file> <word list>\n";
  return 2;
}
