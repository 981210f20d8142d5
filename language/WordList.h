#pragma once
// TWordList: the spellchecker's sorted lists of 8-bit words, each with a 32-bit value (a use
// count, an index). A list compares byte by byte, or under its language's collation with or
// without case; lookups are binary searches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

// Collation of 8-bit text of a language (string sort: hyphens and apostrophes weigh). The text
// is read in the language's ANSI code page.
int CompareLanguageText(uint32_t language, std::string_view a, std::string_view b, bool ignoreCase);
// Appends the text's sort key under that collation: the keys of two texts are the same bytes
// exactly when CompareLanguageText takes them as equal. False when the language's code page is
// not a single-byte one or no collator could be opened.
bool LanguageTextKey(uint32_t language, std::string_view text, bool ignoreCase, std::string& key);
// The language's ANSI code page (1252 when it has none).
int LanguageCodePage(uint32_t language);

enum class TWordCompare : uint8_t { Bytes, Locale, LocaleIgnoreCase };

class TWordList {
public:
  struct TItem {
    AnsiString Text;
    int32_t Value = 0;
  };

  TWordList() = default;
  TWordList(TWordCompare compare, uint32_t language) : Compare(compare), Language(language) {}

  int Count() const { return static_cast<int>(Items.size()); }
  const AnsiString& operator[](int index) const { return Items[index].Text; }
  int CompareTexts(std::string_view a, std::string_view b) const;
  // True when the text is there; index is its place, or where it would be inserted.
  bool Find(std::string_view text, int& index) const;
  bool Contains(std::string_view text) const {
    int index;
    return Find(text, index);
  }
  // Inserts in order (a text already there is not added again); answers its index.
  int Add(std::string_view text, int32_t value = 0);
  void Delete(int index) { Items.erase(Items.begin() + index); }
  void Clear() { Items.clear(); }
  // Sorts the items (stable), after they were appended out of order.
  void Sort();

  TWordCompare Compare = TWordCompare::LocaleIgnoreCase;
  uint32_t Language = 0;
  std::vector<TItem> Items;
};
