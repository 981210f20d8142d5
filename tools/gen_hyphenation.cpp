// Builds the hyphenation module "Hyphenation.dat" from Debian's hyphenation patterns (the
// hyphen-* packages, libhyphen's .dic files) and hunspell word lists.
//
//   gen_hyphenation <out-file> <hyphen-dir> <hunspell-dir> [<English word list>...]
//
// Per language: the patterns, converted to the language's Windows code page (the charset line,
// the keyword and comment lines, non-standard patterns and lines the code page cannot hold are
// dropped; a second level after NEXTLEVEL is left out); and as exception words every word of the
// language's hunspell list for which the program's procedure gives other breaks than libhyphen
// with the same patterns (its left and right minimums applied), each stored with libhyphen's
// breaks, so the program breaks them as the patterns intend. The hunspell lists hold stems only:
// English also takes the words of the given UTF-8 word lists (one a line), so that the inflected
// forms of real text ("demonstrated") are covered too. A language whose pattern file is not
// installed is left out. The output is written only when its bytes change.
#include <hyphen.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "language/HyphModuleWriter.h"
#include "language/WordHyphenation.h"
#include "tools/HunspellWordForms.h"

namespace {

struct TSource {
  int32_t Language;     // primary language number
  const char* Patterns;  // file in the hyphen folder
  const char* CodePage;  // ICU name of the language's Windows code page
  const char* Words;     // hunspell dictionary name, or ""
};

constexpr TSource kSources[] = {
    {2, "hyph_bg_BG.dic", "windows-1251", ""},      {3, "hyph_ca_ES.dic", "windows-1252", ""},
    {5, "hyph_cs_CZ.dic", "windows-1250", ""},      {6, "hyph_da_DK.dic", "windows-1252", ""},
    {7, "hyph_de_DE.dic", "windows-1252", "de_DE"}, {8, "hyph_el_GR.dic", "windows-1253", ""},
    {9, "hyph_en_US.dic", "windows-1252", "en_US"}, {10, "hyph_es_ES.dic", "windows-1252", ""},
    {12, "hyph_fr.dic", "windows-1252", "fr"},      {14, "hyph_hu_HU.dic", "windows-1250", ""},
    {15, "hyph_is_IS.dic", "windows-1252", ""},     {16, "hyph_it_IT.dic", "windows-1252", ""},
    {19, "hyph_nl_NL.dic", "windows-1252", ""},     {20, "hyph_nb_NO.dic", "windows-1252", ""},
    {21, "hyph_pl_PL.dic", "windows-1250", ""},     {22, "hyph_pt_PT.dic", "windows-1252", ""},
    {24, "hyph_ro_RO.dic", "windows-1250", ""},     {25, "hyph_ru_RU.dic", "windows-1251", ""},
    {26, "hyph_hr_HR.dic", "windows-1250", ""},     {27, "hyph_sk_SK.dic", "windows-1250", ""},
    {29, "hyph_sv_SE.dic", "windows-1252", ""},     {33, "hyph_id_ID.dic", "windows-1252", ""},
    {34, "hyph_uk_UA.dic", "windows-1251", ""},     {35, "hyph_be_BY.dic", "windows-1251", ""},
    {36, "hyph_sl_SI.dic", "windows-1250", ""},     {38, "hyph_lv_LV.dic", "windows-1257", ""},
    {39, "hyph_lt_LT.dic", "windows-1257", ""},     {54, "hyph_af_ZA.dic", "windows-1252", ""},
    {86, "hyph_gl_ES.dic", "windows-1252", ""},
};

bool ReadFile(const std::string& name, std::string& bytes) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// A converter by a charset name as the .dic and .aff files spell it ("ISO8859-1", "KOI8-R").
class TConverter {
public:
  explicit TConverter(std::string name) {
    if (name.rfind("ISO8859-", 0) == 0) name = "ISO-8859-" + name.substr(8);
    UErrorCode error = U_ZERO_ERROR;
    FConverter = ucnv_open(name.c_str(), &error);
    if (U_FAILURE(error)) FConverter = nullptr;
    if (FConverter) {
      error = U_ZERO_ERROR;
      ucnv_setFromUCallBack(FConverter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
      ucnv_setToUCallBack(FConverter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    }
  }
  ~TConverter() {
    if (FConverter) ucnv_close(FConverter);
  }
  bool Ok() const { return FConverter != nullptr; }
  bool ToWide(const std::string& bytes, std::u16string& out) const {
    UErrorCode error = U_ZERO_ERROR;
    out.assign(bytes.size() * 2 + 4, u'\0');
    const int32_t length = ucnv_toUChars(FConverter, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &error);
    if (U_FAILURE(error)) return false;
    out.resize(static_cast<size_t>(length));
    return true;
  }
  bool FromWide(const std::u16string& text, std::string& out) const {
    UErrorCode error = U_ZERO_ERROR;
    out.assign(text.size() * 4 + 4, '\0');
    const int32_t length = ucnv_fromUChars(FConverter, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                           static_cast<int32_t>(text.size()), &error);
    if (U_FAILURE(error)) return false;
    out.resize(static_cast<size_t>(length));
    return true;
  }

private:
  UConverter* FConverter = nullptr;
};

bool IsKeywordLine(const std::string& line) {
  if (line.empty()) return false;
  const size_t end = line.find(' ');
  const std::string word = line.substr(0, end);
  return std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

struct TPatternFile {
  std::string Patterns;  // in the code page, a line each
  int LeftMin = 2, RightMin = 2;
};

bool ReadPatterns(const std::string& path, const TConverter& codePage, TPatternFile& out, std::string& charset) {
  std::string text;
  if (!ReadFile(path, text)) return false;
  const std::vector<std::string> lines = Lines(text);
  if (lines.empty()) return false;
  charset = lines[0];
  const TConverter source(charset);
  if (!source.Ok()) return false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == '%' || line[0] == '#') continue;
    if (line.rfind("NEXTLEVEL", 0) == 0) break;
    if (line.rfind("LEFTHYPHENMIN ", 0) == 0) out.LeftMin = std::atoi(line.c_str() + 14);
    if (line.rfind("RIGHTHYPHENMIN ", 0) == 0) out.RightMin = std::atoi(line.c_str() + 15);
    if (IsKeywordLine(line) || line.find('/') != std::string::npos || line.find(' ') != std::string::npos) continue;
    std::u16string wide;
    std::string bytes;
    if (!source.ToWide(line, wide) || !codePage.FromWide(wide, bytes)) continue;
    out.Patterns += bytes + "\n";
  }
  return true;
}

// The hunspell list's words, each once (in UTF-16, lower case), letters only.
std::set<std::u16string> ReadWords(const std::string& folder, const std::string& name) {
  std::set<std::u16string> words;
  std::string aff, dic;
  if (!ReadFile(folder + "/" + name + ".aff", aff) || !ReadFile(folder + "/" + name + ".dic", dic)) return words;
  std::string charset = "ISO8859-1";
  for (const std::string& line : Lines(aff))
    if (line.rfind("SET ", 0) == 0) charset = line.substr(4);
  const TConverter source(charset);
  if (!source.Ok()) return words;
  const std::vector<std::string> lines = Lines(dic);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string word = lines[i].substr(0, lines[i].find_first_of("/\t "));
    std::u16string wide;
    if (word.empty() || !source.ToWide(word, wide)) continue;
    bool letters = true;
    for (char16_t c : wide) letters &= u_isalpha(c) != 0;
    if (!letters) continue;
    std::u16string lower(wide.size() * 2 + 2, u'\0');
    UErrorCode error = U_ZERO_ERROR;
    const int32_t length = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()), wide.data(),
                                        static_cast<int32_t>(wide.size()), "", &error);
    if (U_FAILURE(error) || static_cast<size_t>(length) != wide.size()) continue;
    lower.resize(static_cast<size_t>(length));
    words.insert(lower);
  }
  return words;
}

// The words of UTF-8 word lists (one a line; "hunspell:<base>" for a hunspell dictionary's words
// with their affix forms) added in lower case, letters only.
void AddListWords(const std::vector<std::string>& files, std::set<std::u16string>& words) {
  const TConverter utf8("UTF-8");
  for (const std::string& file : files) {
    std::vector<std::string> lines;
    std::string text;
    if (file.rfind("hunspell:", 0) == 0 ? !HunspellWordForms(file.substr(9), lines) : !ReadFile(file, text)) {
      std::cerr << "gen_hyphenation: cannot read " << file << "\n";
      continue;
    }
    if (lines.empty()) lines = Lines(text);
    for (const std::string& line : lines) {
      std::u16string wide;
      if (line.empty() || !utf8.ToWide(line, wide)) continue;
      bool letters = true;
      for (char16_t c : wide) letters &= u_isalpha(c) != 0;
      if (!letters) continue;
      std::u16string lower(wide.size() * 2 + 2, u'\0');
      UErrorCode error = U_ZERO_ERROR;
      const int32_t length = u_strToLower(lower.data(), static_cast<int32_t>(lower.size()), wide.data(),
                                          static_cast<int32_t>(wide.size()), "", &error);
      if (U_FAILURE(error) || static_cast<size_t>(length) != wide.size()) continue;
      lower.resize(static_cast<size_t>(length));
      words.insert(lower);
    }
  }
}

// libhyphen's breaks of a word (letters before each), its minimums applied; false for a word it
// hyphenates with a non-standard change of letters.
bool LibHyphenBreaks(HyphenDict* dict, const std::string& word, const TPatternFile& file,
                     size_t letters, std::vector<int32_t>& breaks) {
  std::vector<char> hyphens(word.size() + 5, '0');
  char** rep = nullptr;
  int* pos = nullptr;
  int* cut = nullptr;
  hnj_hyphen_hyphenate2(dict, word.c_str(), static_cast<int>(word.size()), hyphens.data(), nullptr, &rep, &pos, &cut);
  bool standard = rep == nullptr;
  if (rep) {
    for (size_t i = 0; i < word.size(); ++i) std::free(rep[i]);
    std::free(rep);
    std::free(pos);
    std::free(cut);
  }
  // For a UTF-8 dictionary libhyphen leaves the marks by character, else by byte (= character).
  breaks.clear();
  for (size_t i = 0; i + 1 < letters; ++i) {
    const auto count = static_cast<int32_t>(i + 1);
    if ((hyphens[i] & 1) && count >= file.LeftMin && count <= static_cast<int32_t>(letters) - file.RightMin)
      breaks.push_back(count);
  }
  return standard;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::cerr << "usage: gen_hyphenation <out-file> <hyphen-dir> <hunspell-dir> [<English word list>...]\n";
    return 2;
  }
  const std::string out = argv[1], hyphenFolder = argv[2], hunspellFolder = argv[3];
  const std::vector<std::string> englishLists(argv + 4, argv + argc);
  std::vector<THyphModuleLanguage> languages;
  for (const TSource& source : kSources) {
    const std::string path = hyphenFolder + "/" + source.Patterns;
    const TConverter codePage(source.CodePage);
    TPatternFile file;
    std::string charset;
    if (!codePage.Ok() || !ReadPatterns(path, codePage, file, charset)) continue;
    std::vector<THyphModuleWord> exceptions;
    if (*source.Words) {
      HyphenDict* dict = hnj_hyphen_load(path.c_str());
      const TConverter dictCharset(charset);
      const THyphPatterns patterns(file.Patterns);
      std::set<std::u16string> words = ReadWords(hunspellFolder, source.Words);
      if (source.Language == 9) AddListWords(englishLists, words);
      for (const std::u16string& word : words) {
        std::string bytes, dictBytes;
        if (!dict || !codePage.FromWide(word, bytes) || !dictCharset.FromWide(word, dictBytes)) continue;
        std::vector<int32_t> theirs, ours;
        if (!LibHyphenBreaks(dict, dictBytes, file, bytes.size(), theirs)) continue;
        HyphenPositions(PatternHyphenate(patterns, bytes, source.Language), ours);
        if (ours == theirs || (!theirs.empty() && theirs.back() > 31)) continue;
        uint32_t mask = 0;
        for (int32_t k : theirs) mask |= 1u << k;
        exceptions.push_back({bytes, mask});
      }
      if (dict) hnj_hyphen_free(dict);
    }
    std::cerr << source.Patterns << ": " << exceptions.size() << " exception words\n";
    languages.push_back({source.Language, EncodeHyphBlock(file.Patterns, std::move(exceptions))});
  }
  const std::vector<uint8_t> module = WriteHyphModule(languages);
  const std::string bytes(module.begin(), module.end());
  std::string old;
  if (ReadFile(out, old) && old == bytes) return 0;
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file << bytes;
  return file ? 0 : 1;
}
