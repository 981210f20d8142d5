/*
 * Keeps each text and its object together in one item, so inserting, deleting and sorting move
 * them as a pair. Sort hands SortIndexRange two callbacks that work by index on the live items.
 */
#include "core/StringList.h"

#include <utility>

#include "core/LangCompare.h"
#include "core/Sorting.h"

int TStringList::Add(const AnsiString& text, void* object) {
  FItems.push_back({text, object});
  return Count() - 1;
}

void TStringList::Insert(int index, const AnsiString& text, void* object) {
  FItems.insert(FItems.begin() + index, TItem{text, object});
}

void TStringList::Delete(int index) { FItems.erase(FItems.begin() + index); }

void TStringList::Exchange(int i, int j) { std::swap(FItems[i], FItems[j]); }

void TStringList::Sort() {
  // The comparisons run under the list's locale; the push must be matched by the pop below.
  if (Locale != 0) PushLangLocale(Locale);
  SortIndexRange(
      0, Count() - 1,
      [this](int i, int j) {
        return CaseSensitive ? LangStrComp(FItems[i].Text.c_str(), FItems[j].Text.c_str())
                             : LangStrIComp(FItems[i].Text.c_str(), FItems[j].Text.c_str());
      },
      [this](int i, int j) { Exchange(i, j); });
  if (Locale != 0) PopLangLocale();
}
