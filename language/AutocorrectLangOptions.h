#pragma once
// TAutocorrectLangOptions: one language's AutoCorrect rule set: the replacement pairs and the
// two exception lists, made from the built-in lists and the user's changes, which the settings
// keep as additions and removals against the built-in lists.
#include <array>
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
  // The range of pairs whose left text starts with the character, lower-cased (first > last:
  // none), and the longest left text.
  void RebuildIndex();
  // The text is an entry of OtherEx by the rule of the replacement list: an all-lower-case entry
  // excepts any case, a capitalised one its capitalised and upper-case forms, others only
  // themselves.
  bool IsOtherException(const AnsiString& text) const;

  int32_t Lang;
  TWordList CapSentEx;  // no capital after these abbreviations
  TWordList OtherEx;    // words that no correction touches
  // "left<TAB>escaped right", in the language's collation ignoring case, then with case.
  std::vector<AnsiString> RplcTxt;
  std::array<int32_t, 256> FirstIndex{};
  std::array<int32_t, 256> LastIndex{};
  uint32_t MaxLeftLen = 0;
  bool AllowQuotes = true;

private:
  bool PairLess(const AnsiString& a, const AnsiString& b) const;
  void InsertLine(const AnsiString& line);
};

// The escaped form of a right text read in the code page ("^_#U…"; an escaped text stays).
AnsiString EscapeReplacement(const AnsiString& right, int codePage);
// Whether a typed text matches a list entry ignoring case by the entry's own case: an
// all-lower-case entry matches any case, a capitalised one its capitalised and upper-case
// forms, any other entry only itself.
bool MatchesByEntryCase(const WideString& typed, const WideString& entry);
