#pragma once
// The colour schemes that come with the program and the names of a scheme's items, in slot order.
#include <array>

#include "core/Colors.h"

struct TBuiltinColorScheme {
  const char* Name;
  const char* Colors;  // the text TColorScheme::LoadFromText reads
};

inline constexpr int kBuiltinColorSchemeCount = 17;
extern const std::array<TBuiltinColorScheme, kBuiltinColorSchemeCount> kBuiltinColorSchemes;
extern const std::array<const char*, kColorSchemeSlots> kColorItemNames;

// The built-in scheme of that index, named.
TColorScheme BuiltinColorScheme(int index);
