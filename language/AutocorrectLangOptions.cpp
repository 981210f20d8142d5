#include "language/AutocorrectLangOptions.h"

#include <algorithm>

#include "core/LangCase.h"
#include "core/SettingsStorage.h"
#include "core/TextLines.h"
#include "core/TextRoutines.h"
#include "platform/CodePage.h"

namespace {

constexpr const char* kEscapePrefix = "^_#U";
constexpr int32_t kNoPair = -1;

// The pairs of every language that has no list of its own (left text, right text in UTF-16).
struct TBuiltInPair {
  const char* Left;
  const char16_t* Right;
};
constexpr TBuiltInPair kDefaultPairs[] = {
    {"(c)", u"\u00A9"}, {"(r)", u"\u00AE"}, {"(tm)", u"\u2122"}, {"- ", u"\u2013 "},
    {"--", u"\u2013"},  {"...", u"\u2026"}, {"<<", u"\u00AB"},   {">>", u"\u00BB"},
};

AnsiString LeftOf(const AnsiString& line) { return line.substr(0, line.find('\t')); }

AnsiString KeyOf(int32_t language) { return "Autocorrect\\" + std::to_string(language); }

std::vector<AnsiString> BuiltInPairLines() {
  std::vector<AnsiString> lines;
  for (const TBuiltInPair& pair : kDefaultPairs)
    lines.push_back(AnsiString(pair.Left) + '\t' + kEscapePrefix + WideStrToHex(pair.Right));
  return lines;
}

std::vector<AnsiString> StoredLines(TSettingsStorage& storage, int32_t language, const char* name) {
  std::vector<AnsiString> lines =
      SplitLines(BarsToLineBreaks(storage.ReadLongString(KeyOf(language) + "\\" + name, "")));
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

void StoreLines(TSettingsStorage& storage, int32_t language, const char* name, const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (const AnsiString& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  storage.WriteLongString(KeyOf(language) + "\\" + name, LineBreaksToBars(text));
}

// A stored pair line with its right text escaped.
AnsiString EscapedLine(const AnsiString& line, int codePage) {
  const size_t tab = line.find('\t');
  if (tab == AnsiString::npos) return line;
  return line.substr(0, tab) + '\t' + EscapeReplacement(line.substr(tab + 1), codePage);
}

}  // namespace

AnsiString EscapeReplacement(const AnsiString& right, int codePage) {
  if (right.starts_with(kEscapePrefix)) return right;
  return kEscapePrefix + WideStrToHex(CodePageToWide(codePage, right));
}

bool MatchesByEntryCase(const WideString& typed, const WideString& entry) {
  if (typed == entry) return true;
  if (typed.size() != entry.size() || LangLowerCaseW(typed) != LangLowerCaseW(entry)) return false;
  if (IsAllLowerW(entry)) return true;
  return IsCapitalizedW(entry) && (IsCapitalizedW(typed) || IsAllUpperW(typed));
}

TAutocorrectLangOptions::TAutocorrectLangOptions(int32_t language)
    : Lang(language & 0x3FF),
      CapSentEx(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(language & 0x3FF) | 0x400),
      OtherEx(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(language & 0x3FF) | 0x400) {
  RebuildIndex();
}

bool TAutocorrectLangOptions::PairLess(const AnsiString& a, const AnsiString& b) const {
  const uint32_t locale = static_cast<uint32_t>(Lang) | 0x400;
  const AnsiString left = LeftOf(a), right = LeftOf(b);
  if (const int order = CompareLanguageText(locale, left, right, true)) return order < 0;
  if (const int order = CompareLanguageText(locale, left, right, false)) return order < 0;
  return a < b;
}

void TAutocorrectLangOptions::InsertLine(const AnsiString& line) {
  const auto place = std::lower_bound(RplcTxt.begin(), RplcTxt.end(), line,
                                      [this](const AnsiString& a, const AnsiString& b) { return PairLess(a, b); });
  if (place != RplcTxt.end() && *place == line) return;
  RplcTxt.insert(place, line);
}

void TAutocorrectLangOptions::Load(TSettingsStorage* storage) {
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  const auto merge = [&](const std::vector<AnsiString>& builtIn, const char* name, bool escaped,
                         auto&& add, auto&& contains) {
    std::vector<AnsiString> removed;
    if (storage) {
      for (const AnsiString& line : StoredLines(*storage, Lang, name))
        if (!line.empty()) add(escaped ? EscapedLine(line, codePage) : line);
      for (const AnsiString& line : StoredLines(*storage, Lang, (AnsiString(name) + "_Rmv").c_str()))
        removed.push_back(escaped ? EscapedLine(line, codePage) : line);
    }
    for (auto line = builtIn.rbegin(); line != builtIn.rend(); ++line)
      if (std::find(removed.begin(), removed.end(), *line) == removed.end() && !contains(*line)) add(*line);
  };
  RplcTxt.clear();
  CapSentEx.Clear();
  OtherEx.Clear();
  // This program has no abbreviation or exception lists of its own: the user's entries only.
  merge({}, "CapSentEx", false, [this](const AnsiString& line) { CapSentEx.Add(line); },
        [this](const AnsiString& line) { return CapSentEx.Contains(line); });
  merge({}, "OtherEx", false, [this](const AnsiString& line) { OtherEx.Add(line); },
        [this](const AnsiString& line) { return OtherEx.Contains(line); });
  merge(BuiltInPairLines(), "RplcTxt", true, [this](const AnsiString& line) { InsertLine(line); },
        [this](const AnsiString& line) { return IndexOfLeft(LeftOf(line)) >= 0; });
  RebuildIndex();
}

void TAutocorrectLangOptions::Save(TSettingsStorage& storage) const {
  const auto save = [&](const std::vector<AnsiString>& builtIn, const std::vector<AnsiString>& current,
                        const char* name) {
    std::vector<AnsiString> added, removed;
    for (const AnsiString& line : current)
      if (std::find(builtIn.begin(), builtIn.end(), line) == builtIn.end()) added.push_back(line);
    for (const AnsiString& line : builtIn)
      if (std::find(current.begin(), current.end(), line) == current.end()) removed.push_back(line);
    StoreLines(storage, Lang, name, added);
    StoreLines(storage, Lang, (AnsiString(name) + "_Rmv").c_str(), removed);
  };
  const auto texts = [](const TWordList& list) {
    std::vector<AnsiString> lines;
    for (const TWordList::TItem& item : list.Items) lines.push_back(item.Text);
    return lines;
  };
  save({}, texts(CapSentEx), "CapSentEx");
  save({}, texts(OtherEx), "OtherEx");
  save(BuiltInPairLines(), RplcTxt, "RplcTxt");
}

void TAutocorrectLangOptions::GetPair(int index, TReplaceTextPair& pair) const {
  pair = {};
  if (index < 0 || index >= PairCount()) return;
  const AnsiString& line = RplcTxt[static_cast<size_t>(index)];
  const size_t tab = line.find('\t');
  pair.Left = line.substr(0, tab);
  if (tab == AnsiString::npos) return;
  pair.RightEsc = line.substr(tab + 1);
  if (pair.RightEsc.starts_with(kEscapePrefix)) pair.Right = HexToWideStr(pair.RightEsc.substr(4));
}

int TAutocorrectLangOptions::IndexOfLeft(std::string_view text) const {
  const uint32_t locale = static_cast<uint32_t>(Lang) | 0x400;
  int low = 0, high = PairCount() - 1, found = kNoPair;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const int order = CompareLanguageText(locale, LeftOf(RplcTxt[static_cast<size_t>(middle)]), text, true);
    if (order == 0) {
      found = middle;
      break;
    }
    if (order < 0) low = middle + 1; else high = middle - 1;
  }
  if (found == kNoPair) return kNoPair;
  // Among the pairs equal ignoring case the exact one.
  for (int i = found; i >= 0 && CompareLanguageText(locale, LeftOf(RplcTxt[static_cast<size_t>(i)]), text, true) == 0; --i)
    if (LeftOf(RplcTxt[static_cast<size_t>(i)]) == text) return i;
  for (int i = found + 1;
       i < PairCount() && CompareLanguageText(locale, LeftOf(RplcTxt[static_cast<size_t>(i)]), text, true) == 0; ++i)
    if (LeftOf(RplcTxt[static_cast<size_t>(i)]) == text) return i;
  return found;
}

void TAutocorrectLangOptions::AddReplacement(const AnsiString& left, const AnsiString& right) {
  if (left.empty()) return;
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  const int index = IndexOfLeft(left);
  if (index >= 0 && LeftOf(RplcTxt[static_cast<size_t>(index)]) == left)
    RplcTxt.erase(RplcTxt.begin() + index);
  InsertLine(left + '\t' + EscapeReplacement(right, codePage));
  RebuildIndex();
}

void TAutocorrectLangOptions::RebuildIndex() {
  FirstIndex.fill(kNoPair);
  LastIndex.fill(kNoPair);
  MaxLeftLen = 0;
  for (int n = PairCount() - 1; n >= 0; --n) {
    const AnsiString left = LeftOf(RplcTxt[static_cast<size_t>(n)]);
    MaxLeftLen = std::max<uint32_t>(MaxLeftLen, static_cast<uint32_t>(left.size()));
    if (left.empty()) continue;
    const uint8_t first = static_cast<uint8_t>(LangLowerChar(left[0]));
    FirstIndex[first] = n;
    if (LastIndex[first] == kNoPair) LastIndex[first] = n;
  }
}

bool TAutocorrectLangOptions::IsOtherException(const AnsiString& text) const {
  int index;
  if (!OtherEx.Find(text, index)) return false;
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  return MatchesByEntryCase(CodePageToWide(codePage, text), CodePageToWide(codePage, OtherEx[index]));
}
