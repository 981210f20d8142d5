#pragma once
// TStringList: the program's list of 8-bit strings, each with an untyped object, a
// case-sensitivity flag and an optional locale for searches (0 = none).
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TStringList {
public:
  struct TItem {
    AnsiString Text;
    void* Object = nullptr;
  };

  int Count() const { return static_cast<int>(FItems.size()); }
  const AnsiString& operator[](int index) const { return FItems[index].Text; }
  void* Object(int index) const { return FItems[index].Object; }
  int Add(const AnsiString& text, void* object = nullptr);
  void Insert(int index, const AnsiString& text, void* object = nullptr);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  void Exchange(int i, int j);
  // Sorts through SortIndexRange with the list's comparison (LangStrComp or LangStrIComp).
  void Sort();

  bool Sorted = false;
  bool CaseSensitive = false;
  uint32_t Locale = 0;

private:
  std::vector<TItem> FItems;
};
