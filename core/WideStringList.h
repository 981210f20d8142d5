#pragma once
// TWideStringList: UTF-16 strings, each with an untyped object that the list does not own.
// Indices are not checked; callers pass valid ones.
#include <cstdint>
#include <vector>

#include "core/Types.h"

struct TWideStringItem {
  WideString Text;
  void* Data = nullptr;
};

class TWideStringList {
public:
  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  void SetCapacity(int newCapacity);

  const WideString& GetString(int index) const { return FItems[index].Text; }
  void* GetObject(int index) const { return FItems[index].Data; }
  void SetString(int index, const WideString& s) { FItems[index].Text = s; }
  void SetObject(int index, void* data) { FItems[index].Data = data; }

  // Both return the new Count, one more than the index of the new item.
  int Add(const WideString& s);
  int AddObject(const WideString& s, void* data);
  void Insert(int index, const WideString& s);
  void Move(int curIndex, int newIndex);
  void Delete(int index);
  // Frees the slots when there are items; an empty list keeps its capacity.
  void Clear();
  // The first item equal to s under Locale (ignoring case unless CaseSensitive), or -1.
  int IndexOf(const WideString& s) const;

  uint32_t Locale = 0;
  bool CaseSensitive = false;

private:
  void Grow();

  int FCount = 0;
  int FCapacity = 0;
  std::vector<TWideStringItem> FItems;  // FCapacity slots
};
