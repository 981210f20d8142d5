#pragma once
// A typed character in an open menu: the item whose "&" letter it is runs; with several such
// items the next one after the highlighted item is highlighted. Without an "&" letter the
// caption's first character counts.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Types.h"

struct TMenuCharItem {
  WideString Caption;  // "-" is a separator
  bool Enabled = true;
};

enum class TMenuCharAction : uint8_t { None = 0, Close = 1, Execute = 2, Select = 3 };

struct TMenuCharResult {
  TMenuCharAction Action = TMenuCharAction::None;
  int Index = -1;
};

// The character after the caption's "&" ("&&" is a plain "&"), 0 without one.
char16_t AcceleratorOf(const WideString& caption);

// highlighted is the index of the highlighted item, -1 for none; fold maps a character to the
// form it is compared in (the current language's lower case).
TMenuCharResult ProcessMenuChar(const std::vector<TMenuCharItem>& items, char16_t ch, int highlighted,
                                const std::function<char16_t(char16_t)>& fold);
