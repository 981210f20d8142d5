/*
 * Find tries the hash index first and then the collation map. Add writes the map alone, and Clear
 * must empty both because the index points into the map.
 */
#include "language/PreferredForms.h"

#include "language/WordList.h"

bool TPreferredForms::TLess::operator()(const AnsiString& a, const AnsiString& b) const {
  return CompareLanguageText(Language, a, b, true) < 0;
}

TPreferredForms::TForm* TPreferredForms::Find(const AnsiString& word) {
  if (const auto known = FByBytes.find(word); known != FByBytes.end()) return known->second;
  const auto found = FByCollation.find(word);
  if (found == FByCollation.end()) return nullptr;
  // Misses are not indexed, so a later Add takes effect.
  FByBytes.emplace(word, &found->second);
  return &found->second;
}

void TPreferredForms::Add(const AnsiString& text, int32_t value) {
  FByCollation.emplace(text, TForm{text, value});
}

void TPreferredForms::Clear() {
  FByBytes.clear();
  FByCollation.clear();
}
