/*
 * Holds one language's hyphenation data and answers where a word may break. LoadBlock fills the
 * patterns and exception words from an inflated module block, LoadUserWords the user's own from
 * settings text. HyphenateWordPositions lowers the word's case and asks the user's words first,
 * then the module's exceptions, then its patterns. Both word lists are searched by halving, so
 * each must stay sorted by the very comparison its search uses.
 */
#include "language/LangHyphData.h"

#include <algorithm>
#include <cstring>

#include "core/LangCase.h"
#include "core/SettingsStorage.h"
#include "language/PriorityWords.h"

namespace {

bool ReadHyphInt32(const uint8_t* data, size_t size, size_t& at, int32_t& value) {
  // The first test keeps size - at from wrapping; at moves on only after a successful read.
  if (at > size || size - at < 4) return false;
  uint32_t v = 0;
  for (int k = 3; k >= 0; --k) v = (v << 8) | data[at + static_cast<size_t>(k)];
  value = static_cast<int32_t>(v);
  at += 4;
  return true;
}

int CompareIgnoringCase(const AnsiString& a, const AnsiString& b) { return LangLowerCase(a).compare(LangLowerCase(b)); }

AnsiString WithoutHyphens(const AnsiString& line) {
  AnsiString word;
  for (char c : line)
    if (c != '-') word += c;
  return word;
}

}  // namespace

// Parses into locals and assigns the members at the end, so a false result leaves the earlier data
// untouched.
bool TLangHyphData::LoadBlock(const uint8_t* data, size_t size) {
  size_t at = 0;
  int32_t patternsLength = 0, exceptionsLength = 0;
  if (!ReadHyphInt32(data, size, at, patternsLength) || patternsLength < 0 ||
      static_cast<size_t>(patternsLength) > size - at)
    return false;
  const std::string_view patternsText(reinterpret_cast<const char*>(data + at), static_cast<size_t>(patternsLength));
  at += static_cast<size_t>(patternsLength);
  if (!ReadHyphInt32(data, size, at, exceptionsLength) || exceptionsLength < 0 ||
      static_cast<size_t>(exceptionsLength) > size - at)
    return false;
  const std::string_view exceptionText(reinterpret_cast<const char*>(data + at), static_cast<size_t>(exceptionsLength));
  at += static_cast<size_t>(exceptionsLength);
  if (size - at < 4) return false;
  at += 4;  // reserved

  std::vector<TExceptionWord> words;
  AnsiString previous;
  for (std::string_view line : SplitTxtLineViews(exceptionText)) {
    if (line.empty()) continue;
    AnsiString word;
    // A first character below 'Z' is a count of characters shared with the previous word: after
    // "abend", "5s" has count 5 and gives "abends".
    if (static_cast<unsigned char>(line[0]) < 'Z') {
      if (line[0] < '0') return false;
      const size_t shared = static_cast<size_t>(line[0] - '0');
      if (shared > previous.size()) return false;
      word = previous.substr(0, shared) + AnsiString(line.substr(1));
    } else {
      word = AnsiString(line);
    }
    if (word.empty()) return false;
    // The masks lie together behind the text, one per word, and their size depends on the rebuilt
    // word's length; a wrong length would shift every mask after it.
    const size_t maskSize = HyphMaskSize(word.size());
    if (size - at < maskSize) return false;
    uint32_t mask = 0;
    for (size_t k = maskSize; k-- > 0;) mask = (mask << 8) | data[at + k];
    at += maskSize;
    words.push_back({word, mask});
    previous = std::move(word);
  }
  // The builder writes them sorted already (front coding shares most then).
  const auto byWord = [](const TExceptionWord& a, const TExceptionWord& b) { return a.Word < b.Word; };
  if (!std::is_sorted(words.begin(), words.end(), byWord)) std::stable_sort(words.begin(), words.end(), byWord);
  Patterns = THyphPatterns(patternsText);
  ExceptionWords = std::move(words);
  HasModuleData = true;
  // Kept answers came from the previous patterns and exceptions.
  FModuleBreaks.clear();
  return true;
}

// Splits the text at "||" and keeps two parallel lists. "ta-ble||au-to" gives UserWords "auto"
// (Index 1) and "table" (Index 0), and UserPatterns "au-to" and "ta-ble" in that same order.
void TLangHyphData::LoadUserWords(const AnsiString& stored) {
  AnsiString text = stored;
  std::vector<AnsiString> lines;
  size_t start = 0;
  // A text ending in "||" brings start exactly to the end; the empty piece found there is skipped,
  // and the next start lies past the end.
  while (start <= text.size()) {
    size_t end = text.find("||", start);
    if (end == AnsiString::npos) end = text.size();
    AnsiString line = text.substr(start, end - start);
    if (!line.empty()) lines.push_back(line);
    start = end + 2;
  }
  UserWords.clear();
  for (size_t i = 0; i < lines.size(); ++i)
    UserWords.push_back({WithoutHyphens(lines[i]), static_cast<int32_t>(i)});
  // Stable, so of entries equal but for case the one stored first stays first, and that is the one
  // FindUserWord returns.
  std::stable_sort(UserWords.begin(), UserWords.end(),
                   [](const TUserWord& a, const TUserWord& b) { return CompareIgnoringCase(a.Word, b.Word) < 0; });
  UserPatterns.clear();
  for (const TUserWord& word : UserWords) UserPatterns.push_back(lines[static_cast<size_t>(word.Index)]);
}

// Joins the lines in sorted order, not in the order they were stored.
AnsiString TLangHyphData::UserWordsText() const {
  AnsiString text;
  for (const AnsiString& line : UserPatterns) {
    if (!text.empty()) text += "||";
    text += line;
  }
  return text;
}

void TLangHyphData::ReadUserWords(TSettingsStorage& storage) {
  const AnsiString prefix = storage.KeyPrefix;
  // The key is named from the settings root, so the caller's prefix is set aside and restored
  // afterwards.
  storage.KeyPrefix = kSettingsKeyPrefix;
  LoadUserWords(storage.ReadLongString("Hyphenation\\" + std::to_string(LangId), AnsiString()));
  storage.KeyPrefix = prefix;
}

void TLangHyphData::SaveUserWords(TSettingsStorage& storage) const {
  const AnsiString prefix = storage.KeyPrefix;
  storage.KeyPrefix = kSettingsKeyPrefix;
  storage.WriteLongString("Hyphenation\\" + std::to_string(LangId), UserWordsText());
  storage.KeyPrefix = prefix;
}

bool TLangHyphData::FindUserWord(const AnsiString& lowerWord, size_t& index) const {
  const auto found = std::lower_bound(UserWords.begin(), UserWords.end(), lowerWord, [](const TUserWord& a, const AnsiString& b) {
    return CompareIgnoringCase(a.Word, b) < 0;
  });
  // lower_bound gives only the first entry not below the word, so equality is tested separately.
  if (found == UserWords.end() || CompareIgnoringCase(found->Word, lowerWord) != 0) return false;
  index = static_cast<size_t>(found - UserWords.begin());
  return true;
}

const TLangHyphData::TExceptionWord* TLangHyphData::FindException(const AnsiString& lowerWord) const {
  const auto found = std::lower_bound(ExceptionWords.begin(), ExceptionWords.end(), lowerWord,
                                      [](const TExceptionWord& a, const AnsiString& b) { return a.Word < b; });
  return found != ExceptionWords.end() && found->Word == lowerWord ? &*found : nullptr;
}

// Expects the word already in lower case, as it is compared byte by byte and also serves as the
// key of the kept answers.
void TLangHyphData::ModuleBreaks(const AnsiString& lowerWord, std::vector<int32_t>& positions) const {
  positions.clear();
  if (!HasModuleData) return;
  const auto kept = FModuleBreaks.find(lowerWord);
  if (kept != FModuleBreaks.end()) {
    positions = kept->second;
    return;
  }
  // An exception replaces the patterns entirely, even with an empty mask. Mask 0x14 has bits 2 and
  // 4 set and gives breaks after 2 and 4 characters.
  if (const TExceptionWord* exception = FindException(lowerWord)) {
    for (int32_t k = 1; k < 32; ++k)  // bit 0 would break before the word
      if (exception->Mask & (1u << k)) positions.push_back(k);
  } else {
    HyphenPositions(PatternHyphenate(Patterns, lowerWord, LangId), positions);
  }
  // The kept answers are dropped together once the limit is reached, before the new one goes in.
  if (FModuleBreaks.size() >= kModuleBreaksKept) FModuleBreaks.clear();
  FModuleBreaks.emplace(lowerWord, positions);
}

void HyphenateWordPositions(const TLangHyphData& data, const AnsiString& word, std::vector<int32_t>& positions) {
  positions.clear();
  const AnsiString w = LangLowerCase(word);
  size_t index = 0;
  if (data.FindUserWord(w, index)) {
    // FindUserWord's index fits UserPatterns because both lists share one order. The user's entry
    // ends the search, whatever breaks it gives.
    HyphenPositions(data.UserPatterns[index], positions);
    return;
  }
  data.ModuleBreaks(w, positions);
}
