#pragma once
// TAutocorrectLangOptions: one language's AutoCorrect rule set: the replacement pairs and the
// two exception lists, made from the built-in lists and the user's changes, which the settings
// keep as additions and removals against the built-in lists.
#include <array>
#include <map>
#include <memory>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Types.h"
#include "language/WordList.h"

class TSettingsStorage;

// One replacement pair: the left text in the language's code page, the right text as stored
// (escaped: "^_#U" and four hexadecimal digits per UTF-16 unit) and as text.
struct TReplaceTextPair {
  AnsiString Left;
  AnsiString RightEsc;
  WideString Right;
};

class TAutocorrectLangOptions {
public:
  // An empty rule set of the primary language (the low ten bits).
  explicit TAutocorrectLangOptions(int32_t language);
  // A new rule set equal to the source (the options dialog keeps one to go back to on Cancel).
  static std::unique_ptr<TAutocorrectLangOptions> CreateCopy(const TAutocorrectLangOptions& source);
  // Every field of the source, lists included; the index made again.
  void Assign(const TAutocorrectLangOptions& source);

  // The lists: the built-in ones merged with the additions and removals stored under
  // "Autocorrect\<language>\" of the storage (none: the built-in lists alone).
  void Load(TSettingsStorage* storage);
  // Writes the differences from the built-in lists back (the current key changes).
  void Save(TSettingsStorage& storage) const;

  int PairCount() const { return static_cast<int>(RplcTxt.size()); }
  void GetPair(int index, TReplaceTextPair& pair) const;
  // The pair whose left text equals the text (an exact match preferred among those equal
  // ignoring case); -1 when none.
  int IndexOfLeft(std::string_view text) const;
  // Adds left → right (right in the language's code page), or replaces the right text of the
  // pair with that left text.
  void AddReplacement(const AnsiString& left, const AnsiString& right);
  // A whole line ("left<TAB>escaped right") put at its sorted place (a line already there stays
  // one); the index made again. Answers the line's index.
  int AddPairLine(const AnsiString& line);
  // Deletes the pair; the index made again.
  void DeletePair(int index);
  // The replacement pairs of the built-in list again (the user's additions and removals gone).
  void RestoreDefaultPairs();
  // The range of pairs whose left text starts with the character, lower-cased (first > last:
  // none), and the longest left text.
  void RebuildIndex();
  // The text is an entry of OtherEx by the rule of the replacement list: an all-lower-case entry
  // excepts any case, a capitalised one its capitalised and upper-case forms, others only
  // themselves.
  bool IsOtherException(const AnsiString& text) const;
  // The part of an ordinal to superscript: the length of its suffix ("st" of "21st"); 0 when
  // the word is no ordinal of the list or an exception ("11st" is refused by "11th").
  int32_t FindOrdinalSuffix(const WideString& word) const;
  // The word (Windows-1252) with "ae" and "oe" formed into æ and œ, from its end; not before a
  // doubled L, F, T, S, N or M ("moelle"), and French words whose letters stand apart ("maestro")
  // are left as they are.
  AnsiString ApplyLigatures(const AnsiString& word) const;

  int32_t Lang;
  TWordList CapSentEx;  // no capital after these abbreviations
  TWordList OtherEx;    // words that no correction touches
  // "left<TAB>escaped right", in the language's collation ignoring case, then with case.
  std::vector<AnsiString> RplcTxt;
  std::array<int32_t, 256> FirstIndex{};
  std::array<int32_t, 256> LastIndex{};
  uint32_t MaxLeftLen = 0;
  bool AllowQuotes = true;
  // The language's own switches: Flags bit i is flag i of its row of the flag table (FlagsRow,
  // -1 none: French 0, Spanish 1); the quotes kind (0 curly, 1 French guillemets, 2 German
  // low-high, 3 German guillemets); the opening (SepL: no space after) and closing (SepR: no space
  // before) signs by character code (14 the em dash, 15 the en dash); two spaces allowed between
  // sentences; no-break spaces where smart spacing puts a space.
  int32_t FlagsRow = -1;
  int32_t Flags = 0x7FFFFFFF;
  uint8_t Quotes = 0;
  std::array<uint8_t, 256> SepL{};
  std::array<uint8_t, 256> SepR{};
  bool TwoSentSpcs = true;
  bool NonbrSpcs = true;
  bool LanguageFlag(int flag) const { return FlagsRow >= 0 && (Flags >> flag & 1) != 0; }
  // Ordinal forms ("1st", "11th", "1er"): the language's built-in list, or the user's own (then
  // stored with the settings) for a language without one.
  std::vector<AnsiString> Ordinals;
  bool OrdinalsStored = false;
  // Ordinals was edited: it is sorted again for the next match.
  void OrdinalsChanged() { FOrdinalsSorted = false; }
  // The replacement words accepted (1) or rejected (2) for all their places during one
  // whole-document run; emptied at its end.
  std::map<AnsiString, int> RunChoices;

private:
  void SortOrdinals() const;
  mutable bool FOrdinalsSorted = false;
  mutable std::vector<AnsiString> FSortedOrdinals;
  bool PairLess(const AnsiString& a, const AnsiString& b) const;
  void InsertLine(const AnsiString& line);
};

// The names of the language-specific flags of a language (none for most).
std::vector<const char*> LanguageFlagNames(int32_t language);

// A number with a suffix: with allowRoman a leading run of the letters C D I L M V X is read as a
// Roman numeral (number given in decimal digits; an invalid one leaves it empty), else the
// leading digits. True when both parts are there.
bool SplitOrdinal(const WideString& text, bool allowRoman, WideString& number, bool& isRoman, WideString& suffix);

// The escaped form of a right text read in the code page ("^_#U…"; an escaped text stays).
AnsiString EscapeReplacement(const AnsiString& right, int codePage);
// Whether a typed text matches a list entry ignoring case by the entry's own case: an
// all-lower-case entry matches any case, a capitalised one its capitalised and upper-case
// forms, any other entry only itself.
bool MatchesByEntryCase(const WideString& typed, const WideString& entry);
