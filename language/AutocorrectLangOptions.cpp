/*
 * Keeps the AutoCorrect rules of one language: its switches, spacing sets, exception lists,
 * replacement pairs and ordinals. Load merges the built-in lists with the user's stored additions
 * and removals, and Save writes back only those differences. A pair is one line, the left text, a
 * tab and the escaped right text, and the lines stay sorted by PairLess because InsertLine and
 * IndexOfLeft search them by halving. Whatever changes the pair lines must call RebuildIndex
 * afterwards, as the positions in the index shift. The ordinals are sorted into a separate copy
 * when a suffix is first looked up.
 */
#include "language/AutocorrectLangOptions.h"

#include <algorithm>
#include <string_view>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/LangCase.h"
#include "core/SettingsStorage.h"
#include "core/TextLines.h"
#include "core/TextRoutines.h"
#include "core/NumberWords.h"
#include "language/PriorityWords.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// Marks a right text as hexadecimal digits. GetPair cuts it off as four characters, so a mark of
// another length needs a change there too.
constexpr const char* kEscapePrefix = "^_#U";
constexpr int32_t kNoPair = -1;

// Without a tab, find gives npos and substr returns the whole line, so such a line counts as all
// left text.
AnsiString LeftOf(const AnsiString& line) { return line.substr(0, line.find('\t')); }

AnsiString KeyOf(int32_t language) { return "Autocorrect\\" + std::to_string(language); }

// A built-in list of the language: the TXT resource "<name>_<language>".
std::vector<AnsiString> BuiltInList(const char* name, int32_t language) {
  return LoadTxtResourceLines(AnsiString(name) + "_" + std::to_string(language));
}

// The replacement pairs of the language, or the default pairs of every language without any, with
// their right texts escaped.
std::vector<AnsiString> BuiltInPairLines(int32_t language, int codePage);

// Only leading empty lines are dropped here. Empty lines further on stay in the result, so Load
// filters them out of the additions and the ordinals itself.
std::vector<AnsiString> StoredLines(TSettingsStorage& storage, int32_t language, const char* name) {
  std::vector<AnsiString> lines =
      SplitLines(BarsToLineBreaks(storage.ReadLongString(KeyOf(language) + "\\" + name, "")));
  while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
  return lines;
}

// An empty list is written as an empty text, which replaces what an earlier Save left under the
// name.
void StoreLines(TSettingsStorage& storage, int32_t language, const char* name, const std::vector<AnsiString>& lines) {
  AnsiString text;
  for (const AnsiString& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  storage.WriteLongString(KeyOf(language) + "\\" + name, LineBreaksToBars(text));
}

// A stored pair line with its right text escaped.
AnsiString EscapedLine(const AnsiString& line, int codePage) {
  // Lines are compared whole when Load and Save match them against the built-in ones, so stored
  // and built-in lines must both pass through the same escaping with the same code page.
  const size_t tab = line.find('\t');
  if (tab == AnsiString::npos) return line;
  return line.substr(0, tab) + '\t' + EscapeReplacement(line.substr(tab + 1), codePage);
}

std::vector<AnsiString> BuiltInPairLines(int32_t language, int codePage) {
  std::vector<AnsiString> lines = BuiltInList("RplcTxt", language);
  // The default pairs stand in only when the language's own list is empty; the two are not merged.
  if (lines.empty()) lines = LoadTxtResourceLines("RplcTxt_Def");
  DecodeFrontCodedPairs(lines);
  for (AnsiString& line : lines) line = EscapedLine(line, codePage);
  return lines;
}

// The spacing set read from its stored text: absent (a single character 0), the default set;
// else the default's control codes and every delimiter of the text (the dashes 150 and 151 at 15
// and 14).
void ReadSpacingSet(const AnsiString& storedUtf8, const uint8_t* defaults, std::array<uint8_t, 256>& set) {
  // The defaults are copied before the test for an absent text, since the codes below 32 come from
  // them in both cases. An empty stored text is not an absent one: it clears every code from 32
  // up.
  std::copy(defaults, defaults + 256, set.begin());
  if (storedUtf8 == AnsiString(1, '\0')) return;
  WideString wide;
  Utf8ToWide(storedUtf8, wide);
  const AnsiString stored = WideToCodePage(1252, wide);
  std::fill(set.begin() + 32, set.end(), 0);
  for (const char c : stored) {
    // The cast keeps codes above 127 positive; a signed char would make 150 and 151 negative and
    // the set index invalid.
    int code = static_cast<uint8_t>(c);
    if (code == 150) code = 15;
    else if (code == 151) code = 14;
    if (code >= 32 || code == 14 || code == 15) {
      if (code >= 32 && !IsDelimiterChar[code]) continue;
      set[static_cast<size_t>(code)] = 1;
    }
  }
}

// The display characters of a spacing set's members from 14 on (the dashes as 151 and 150).
AnsiString SpacingSetText(const std::array<uint8_t, 256>& set) {
  AnsiString text;
  // Reverses the mapping of ReadSpacingSet: 14 goes out as 151 and 15 as 150. Codes 16 to 32 are
  // left out.
  for (int code = 14; code < 256; ++code) {
    if (!set[static_cast<size_t>(code)] || (code > 15 && code <= 32)) continue;
    text += static_cast<char>(code == 14 ? 151 : code == 15 ? 150 : code);
  }
  return text;
}

}  // namespace

std::vector<const char*> LanguageFlagNames(int32_t language) {
  // The low ten bits are the primary language, so 0x40C and 0x0C0C both give 12. The order of the
  // names matters: DescribeAutocorrectCase picks one by its distance from acLanguage0 and decodes
  // it as Windows-1252.
  switch (language & 0x3FF) {
    case 12:
      return {"Replace \"ae\" with \"\xE6\", \"oe\" with \"\x9C\"", "Separate thousands with spaces",
              "Accept unaccented UPPERCASE characters (EDITION)"};
    case 10: return {"Replace \"a\" and \"o\" in ordinals with \"\xAA\" and \"\xBA\" (\"1o\" >> \"1\xBA\")"};
    default: return {};
  }
}

AnsiString EscapeReplacement(const AnsiString& right, int codePage) {
  // A text that already has the mark is returned unchanged, so escaping twice does no harm.
  if (right.starts_with(kEscapePrefix)) return right;
  return kEscapePrefix + WideStrToHex(CodePageToWide(codePage, right));
}

// The entry's case sets how strict the match is. An entry "abc" accepts "abc", "Abc" and "ABC"; an
// entry "Abc" accepts "Abc" and "ABC" but not "abc"; an entry of another pattern, such as "pH",
// accepts only itself.
bool MatchesByEntryCase(const WideString& typed, const WideString& entry) {
  if (typed == entry) return true;
  if (typed.size() != entry.size() || LangLowerCaseW(typed) != LangLowerCaseW(entry)) return false;
  if (IsAllLowerW(entry)) return true;
  return IsCapitalizedW(entry) && (IsCapitalizedW(typed) || IsAllUpperW(typed));
}

// Only the primary language is kept, and OR with 0x400 turns it into a locale with the default
// sublanguage: 12 becomes 0x40C. The lists start empty until Load fills them; RebuildIndex marks
// every first letter as having no pair.
TAutocorrectLangOptions::TAutocorrectLangOptions(int32_t language)
    : Lang(language & 0x3FF),
      CapSentEx(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(language & 0x3FF) | 0x400),
      OtherEx(TWordCompare::LocaleIgnoreCase, static_cast<uint32_t>(language & 0x3FF) | 0x400) {
  RebuildIndex();
}

std::unique_ptr<TAutocorrectLangOptions> TAutocorrectLangOptions::CreateCopy(const TAutocorrectLangOptions& source) {
  auto copy = std::make_unique<TAutocorrectLangOptions>(source.Lang);
  copy->Assign(source);
  return copy;
}

void TAutocorrectLangOptions::Assign(const TAutocorrectLangOptions& source) {
  if (&source == this) return;
  *this = source;
  // The copied flag would vouch for the copied sorted ordinals; clearing it makes the next lookup
  // sort them from this object's own list.
  FOrdinalsSorted = false;
  RebuildIndex();
}

// The line goes in as given, so its right text should already be escaped; otherwise GetPair leaves
// Right empty. For a line that is already in the list, the result is the position of the existing
// one.
int TAutocorrectLangOptions::AddPairLine(const AnsiString& line) {
  InsertLine(line);
  RebuildIndex();
  const auto found = std::find(RplcTxt.begin(), RplcTxt.end(), line);
  return static_cast<int>(found - RplcTxt.begin());
}

void TAutocorrectLangOptions::DeletePair(int index) {
  // An index out of range is ignored, so a "nothing selected" value of -1 changes nothing.
  if (index < 0 || index >= PairCount()) return;
  RplcTxt.erase(RplcTxt.begin() + index);
  RebuildIndex();
}

void TAutocorrectLangOptions::RestoreDefaultPairs() {
  // The user's own pairs go as well. The exception lists, switches and ordinals are not touched.
  RplcTxt.clear();
  const std::vector<AnsiString> lines = BuiltInPairLines(Lang, LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400));
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) InsertLine(*line);
  RebuildIndex();
}

// Orders by left text ignoring case, then with case, then by the whole line, so that only
// identical lines count as equal. The first step must remain the comparison IndexOfLeft uses: it
// keeps "Teh" and "teh" side by side, which both the halving search and the scan around its hit
// depend on.
bool TAutocorrectLangOptions::PairLess(const AnsiString& a, const AnsiString& b) const {
  const uint32_t locale = static_cast<uint32_t>(Lang) | 0x400;
  const AnsiString left = LeftOf(a), right = LeftOf(b);
  if (const int order = CompareLanguageText(locale, left, right, true)) return order < 0;
  if (const int order = CompareLanguageText(locale, left, right, false)) return order < 0;
  return a < b;
}

// Only an identical line is refused; two lines with the same left and different right texts can
// both be in. The index is left stale so that callers can insert many lines and rebuild it once.
void TAutocorrectLangOptions::InsertLine(const AnsiString& line) {
  const auto place = std::lower_bound(RplcTxt.begin(), RplcTxt.end(), line,
                                      [this](const AnsiString& a, const AnsiString& b) { return PairLess(a, b); });
  if (place != RplcTxt.end() && *place == line) return;
  RplcTxt.insert(place, line);
}

// A null storage gives the defaults and the built-in lists alone.
void TAutocorrectLangOptions::Load(TSettingsStorage* storage) {
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  // The switches of the language, with their defaults.
  FlagsRow = Lang == 12 ? 0 : Lang == 10 ? 1 : -1;
  // The French default has all 31 bits set except bit 1 (value 2).
  const int32_t defaultFlags = Lang == 12 ? 0x7FFFFFFD : 0x7FFFFFFF;
  // German (7) starts with quote style 2, French (12) with 1 and other languages with 0; a stored
  // value is read within 0 to 3.
  const uint8_t defaultQuotes = Lang == 7 ? 2 : Lang == 12 ? 1 : 0;
  // French outside Canada keeps its spaces before the closing signs.
  const bool french = Lang == 12 && UserDefaultLcid() != 0x0C0C;
  // The user's default locale decides here because Lang has lost its sublanguage and cannot tell
  // Canadian French from other French.
  const uint8_t* defaultSepL = french ? DefaultSepLeftFrench : DefaultSepLeft;
  const uint8_t* defaultSepR = french ? DefaultSepRightFrench : DefaultSepRight;
  // A single character 0 serves as the default value, since an empty text is a valid stored set
  // and must be told apart from a missing one.
  const AnsiString absent(1, '\0');
  if (storage) {
    storage->OpenKey(KeyOf(Lang));
    Flags = storage->ReadInteger("Flags", 0, 0x7FFFFFFF, defaultFlags);
    AllowQuotes = storage->ReadBool("AllowQuotes", true);
    Quotes = static_cast<uint8_t>(storage->ReadInteger("Quotes", 0, 3, defaultQuotes));
    ReadSpacingSet(storage->ReadString("SepL", absent), defaultSepL, SepL);
    ReadSpacingSet(storage->ReadString("SepR", absent), defaultSepR, SepR);
    TwoSentSpcs = storage->ReadBool("TwoSentSpcs", true);
    NonbrSpcs = storage->ReadBool("NonbrSpcs", true);
  } else {
    Flags = defaultFlags;
    AllowQuotes = true;
    Quotes = defaultQuotes;
    ReadSpacingSet(absent, defaultSepL, SepL);
    ReadSpacingSet(absent, defaultSepR, SepR);
    TwoSentSpcs = NonbrSpcs = true;
  }
  // The stored additions go in first and the built-in lines after them, so the user's version
  // wins. For pairs, contains looks at the left text ignoring case: a stored pair for "teh" keeps
  // the built-in "teh" out even when their right texts differ. The built-in lines are taken from
  // the last to the first, so of several with an equal left text the later one stays.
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
  // The lists are emptied first, so a second Load does not pile onto the first.
  RplcTxt.clear();
  CapSentEx.Clear();
  OtherEx.Clear();
  merge(BuiltInList("CapSentEx", Lang), "CapSentEx", false, [this](const AnsiString& line) { CapSentEx.Add(line); },
        [this](const AnsiString& line) { return CapSentEx.Contains(line); });
  merge(BuiltInList("OtherEx", Lang), "OtherEx", false, [this](const AnsiString& line) { OtherEx.Add(line); },
        [this](const AnsiString& line) { return OtherEx.Contains(line); });
  // The contains test may run before RebuildIndex because IndexOfLeft searches the sorted lines
  // themselves and not the first-letter index.
  merge(BuiltInPairLines(Lang, codePage), "RplcTxt", true, [this](const AnsiString& line) { InsertLine(line); },
        [this](const AnsiString& line) { return IndexOfLeft(LeftOf(line)) >= 0; });
  RebuildIndex();
  // The ordinals: the language's own list, else the user's.
  Ordinals = BuiltInList("Ordinals", Lang);
  // Ordinals are the user's only where the language has no built-in list. Save relies on this flag
  // and does not write a built-in list back.
  OrdinalsStored = Ordinals.empty();
  if (OrdinalsStored && storage) {
    Ordinals = StoredLines(*storage, Lang, "Ordinals");
    Ordinals.erase(std::remove(Ordinals.begin(), Ordinals.end(), AnsiString()), Ordinals.end());
  }
  FOrdinalsSorted = false;
}

void TAutocorrectLangOptions::Save(TSettingsStorage& storage) const {
  storage.OpenKey(KeyOf(Lang));
  storage.WriteInteger("Flags", Flags);
  storage.WriteBool("AllowQuotes", AllowQuotes);
  storage.WriteInteger("Quotes", Quotes);
  // The stored sets are UTF-8 texts of their Windows-1252 characters.
  const auto utf8 = [](const AnsiString& text) {
    AnsiString out;
    WideToUtf8(CodePageToWide(1252, text), out);
    return out;
  };
  storage.WriteString("SepL", utf8(SpacingSetText(SepL)));
  storage.WriteString("SepR", utf8(SpacingSetText(SepR)));
  storage.WriteBool("TwoSentSpcs", TwoSentSpcs);
  storage.WriteBool("NonbrSpcs", NonbrSpcs);
  // Stores the difference in the form that merge in Load reads. With built-in lines A and B and
  // current lines B and C, C is stored under the name and A under the name with "_Rmv". A pair
  // whose right text changed shows up in both: the new line as added, the old one as removed.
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
  save(BuiltInList("CapSentEx", Lang), texts(CapSentEx), "CapSentEx");
  save(BuiltInList("OtherEx", Lang), texts(OtherEx), "OtherEx");
  // The built-in pairs are escaped with the same code page as in Load; with another one, unchanged
  // pairs could look both added and removed.
  save(BuiltInPairLines(Lang, LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400)), RplcTxt, "RplcTxt");
  if (OrdinalsStored) StoreLines(storage, Lang, "Ordinals", Ordinals);
}

void TAutocorrectLangOptions::GetPair(int index, TReplaceTextPair& pair) const {
  // Resetting the pair first means that a bad index yields an empty pair and not the caller's old
  // contents. A line without a tab fills only Left, and a right text without the mark fills
  // RightEsc but not Right.
  pair = {};
  if (index < 0 || index >= PairCount()) return;
  const AnsiString& line = RplcTxt[static_cast<size_t>(index)];
  const size_t tab = line.find('\t');
  pair.Left = line.substr(0, tab);
  if (tab == AnsiString::npos) return;
  pair.RightEsc = line.substr(tab + 1);
  if (pair.RightEsc.starts_with(kEscapePrefix)) pair.Right = HexToWideStr(pair.RightEsc.substr(4));
}

// Finds some pair whose left text equals the text ignoring case, then looks both ways through the
// neighbours that are equal in that sense for one with the exact case. Without an exact one the
// first hit is returned, so a caller that needs the exact case must compare again, as
// AddReplacement does. The result is -1 when nothing matches.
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
  // Only a pair with exactly this left text is replaced. Adding "Teh" while "teh" exists keeps
  // both.
  if (index >= 0 && LeftOf(RplcTxt[static_cast<size_t>(index)]) == left)
    RplcTxt.erase(RplcTxt.begin() + index);
  InsertLine(left + '\t' + EscapeReplacement(right, codePage));
  RebuildIndex();
}

void TAutocorrectLangOptions::RebuildIndex() {
  FirstIndex.fill(kNoPair);
  LastIndex.fill(kNoPair);
  MaxLeftLen = 0;
  // Walking from the end lets FirstIndex be overwritten down to the lowest position, while
  // LastIndex keeps the first one met, the highest. With the left texts "abt", "Adn" and "teh" at
  // 0 to 2, the letter "a" gets 0 and 1 and "t" gets 2 and 2. MaxLeftLen counts bytes, not
  // characters.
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
  // The list finds its entry ignoring case; the entry's own case then decides whether the text
  // really is the exception. The index is used only after a successful Find.
  if (!OtherEx.Find(text, index)) return false;
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  return MatchesByEntryCase(CodePageToWide(codePage, text), CodePageToWide(codePage, OtherEx[index]));
}

// Splits "21st" into "21" and "st". With Roman numerals allowed, "XIVe" gives the number "14",
// isRoman and the suffix "e"; only capital Roman letters count. A numeral that gives no positive
// value leaves the number empty and so fails. The outputs are set even when the result is false,
// and SortOrdinals uses the number's length without testing the result.
bool SplitOrdinal(const WideString& text, bool allowRoman, WideString& number, bool& isRoman, WideString& suffix) {
  number.clear();
  suffix.clear();
  isRoman = false;
  static constexpr std::u16string_view kRomanLetters = u"CDILMVX";
  size_t end = 0;
  if (allowRoman && !text.empty() && kRomanLetters.find(text[0]) != std::u16string_view::npos) {
    while (end < text.size() && kRomanLetters.find(text[end]) != std::u16string_view::npos) ++end;
    isRoman = true;
    AnsiString roman;
    for (size_t i = 0; i < end; ++i) roman += static_cast<char>(text[i]);
    const int32_t value = RomanToInt(roman, -1);
    if (value > 0) {
      for (char c : std::to_string(value)) number += static_cast<char16_t>(c);
    }
  } else {
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    number = text.substr(0, end);
  }
  suffix = text.substr(end);
  return !number.empty() && !suffix.empty();
}

// Fills the sorted copy once and keeps it until FOrdinalsSorted is cleared, so code that replaces
// Ordinals must clear the flag, as Load and Assign do.
void TAutocorrectLangOptions::SortOrdinals() const {
  if (FOrdinalsSorted) return;
  struct TEntry {
    AnsiString Text;
    size_t NumberLength;
  };
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  std::vector<TEntry> entries;
  for (const AnsiString& ordinal : Ordinals) {
    WideString number, suffix;
    bool roman = false;
    SplitOrdinal(CodePageToWide(codePage, ordinal), true, number, roman, suffix);
    entries.push_back({ordinal, number.size()});
  }
  const uint32_t locale = static_cast<uint32_t>(Lang) | 0x400;
  std::stable_sort(entries.begin(), entries.end(), [locale](const TEntry& a, const TEntry& b) {
    // Entries with longer numbers come first, so that "11th" is tried before "1st";
    // FindOrdinalSuffix depends on this order.
    if (a.NumberLength != b.NumberLength) return a.NumberLength > b.NumberLength;
    return CompareLanguageText(locale, a.Text, b.Text, true) < 0;
  });
  FSortedOrdinals.clear();
  for (const TEntry& entry : entries) FSortedOrdinals.push_back(entry.Text);
  FOrdinalsSorted = true;
}

// Returns the length of the word's ordinal suffix, or 0 if it is no ordinal. An entry applies when
// its number is the tail of the word's number: "21st" fails on "11th", then matches "1st" and
// gives 2.
int32_t TAutocorrectLangOptions::FindOrdinalSuffix(const WideString& word) const {
  if (Ordinals.empty()) return 0;
  SortOrdinals();
  WideString number, suffix;
  bool roman = false;
  // Roman numerals are accepted in the word only for English (9) and French (12).
  if (!SplitOrdinal(word, Lang == 9 || Lang == 12, number, roman, suffix)) return 0;
  // Keeps ordinary words from passing as Roman ordinals: the French "Le" splits into 50 and "e"
  // and is refused by the limit of 30. The conversion to int runs only for Roman numerals, so a
  // long row of digits cannot overflow it.
  if (roman && (LangLowerCaseW(suffix) != suffix || std::stoi(std::string(number.begin(), number.end())) > 30))
    return 0;
  const int codePage = LanguageCodePage(static_cast<uint32_t>(Lang) | 0x400);
  const bool exactSuffix = Lang == 12;
  size_t firstLength = 0;
  for (const AnsiString& entry : FSortedOrdinals) {
    WideString entryNumber, entrySuffix;
    bool entryRoman = false;
    if (!SplitOrdinal(CodePageToWide(codePage, entry), true, entryNumber, entryRoman, entrySuffix)) continue;
    // The size test must come first, because the subtraction after it would wrap round for an
    // entry longer than the number.
    if (entryNumber.size() > number.size() || number.compare(number.size() - entryNumber.size(), entryNumber.size(), entryNumber) != 0)
      continue;
    // The longest matching number settles which entries count. For "11st" the entry "11th" matches
    // the number but not the suffix, and the search stops at the shorter "1st" instead of
    // accepting it. Entries of the same length are still tried.
    if (firstLength == 0) firstLength = entryNumber.size();
    else if (entryNumber.size() < firstLength) break;
    const bool same = exactSuffix ? suffix == entrySuffix : LangLowerCaseW(suffix) == LangLowerCaseW(entrySuffix);
    if (!same) continue;
    int index;
    // A hit in the exception list is enough here whatever its case, unlike in IsOtherException.
    if (OtherEx.Find(WideToCodePage(codePage, word), index)) return 0;
    return static_cast<int32_t>(suffix.size());
  }
  return 0;
}

namespace {

// French words in which "ae" or "oe" are two letters.
const std::vector<AnsiString>& FrenchLigatureExceptions() {
  // Loaded at the first call and then shared by every options object.
  static const std::vector<AnsiString> words = LoadTxtResourceLines("LIGATUREEX_12");
  return words;
}

bool IsUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
char LowerAscii(char c) { return IsUpperAscii(c) ? static_cast<char>(c + 32) : c; }

}  // namespace

// Works on single bytes, so the word must be in Windows-1252, where 0xE6 and 0x9C are the small
// ligatures and 0xC6 and 0x8C the capital ones. Words on the French exception list come back
// unchanged; for other languages that list is not consulted.
AnsiString TAutocorrectLangOptions::ApplyLigatures(const AnsiString& word) const {
  const bool french = Lang == 12;
  const uint32_t language = static_cast<uint32_t>(Lang) | 0x400;
  if (french)
    for (const AnsiString& entry : FrenchLigatureExceptions())
      if (LangSameWord(language, word.c_str(), entry.c_str(), static_cast<int>(word.size()), static_cast<int>(entry.size())))
        return word;
  const bool loess = french && (LangSameWord(language, word.c_str(), "loess", static_cast<int>(word.size()), 5) ||
                                LangSameWord(language, word.c_str(), "loessique", static_cast<int>(word.size()), 9));
  AnsiString out = word;
  // Going from the end, each replacement shortens only the part already examined, so the positions
  // still to come stay valid. The loop stops at 1 because each step also reads the letter before.
  for (int i = static_cast<int>(out.size()) - 1; i >= 1; --i) {
    if (LowerAscii(out[static_cast<size_t>(i)]) != 'e') continue;
    const char first = out[static_cast<size_t>(i - 1)];
    // The first letter alone decides the ligature's case: "Oe" and "OE" both give the capital one.
    const bool upper = IsUpperAscii(first);
    char ligature = 0;
    if (LowerAscii(first) == 'a') {
      ligature = static_cast<char>(upper ? 0xC6 : 0xE6);
    } else if (LowerAscii(first) == 'o') {
      const size_t next = static_cast<size_t>(i) + 1;
      // An "oe" before a doubled l, f, t, s, n or m stays two letters: "moelle" is kept, while
      // "coeur" gets its ligature. "loess" and "loessique" would be held back by their double s,
      // so in French they are let through by name.
      const bool doubled = next + 1 < out.size() && LowerAscii(out[next]) == LowerAscii(out[next + 1]) &&
                           std::string_view("lftsnm").find(LowerAscii(out[next])) != std::string_view::npos;
      if (doubled && !loess) continue;
      ligature = static_cast<char>(upper ? 0x8C : 0x9C);
    } else {
      continue;
    }
    out.replace(static_cast<size_t>(i - 1), 2, 1, ligature);
    // Together with the loop's own step this moves past the new ligature to the letter before it.
    --i;
  }
  return out;
}
