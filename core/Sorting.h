#pragma once
// The one quicksort through which the program's lists are sorted, and the typed-prefix search.
#include <functional>

#include "core/Types.h"

class TStringList;

// Compare(i, j): negative, zero or positive as element i sorts before, with or after element j.
using TIndexCompare = std::function<int(int, int)>;
// Exchange(i, j): swaps two elements.
using TIndexExchange = std::function<void(int, int)>;

// Sorts the index range lo..hi in place (not stable). Nothing is called when lo >= hi.
void SortIndexRange(int lo, int hi, const TIndexCompare& compare, const TIndexExchange& exchange);

// The item that begins with text (unsorted list), or that shares the longest beginning with
// it (sorted list); -1 when there is none or the list is empty.
int IndexOfPrefix(const TStringList& list, const AnsiString& text, bool sorted);
