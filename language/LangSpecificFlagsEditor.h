#pragma once
// The language-flags dialog without its window: the flag names of the rule set's row, each
// checked by its bit; OK sets the row's bits from the checks and leaves the others.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TLangSpecificFlagsEditor {
public:
  // row: 0 French, 1 Spanish (-1 none: no flags).
  TLangSpecificFlagsEditor(int32_t row, int32_t flags);

  int Count() const { return static_cast<int>(FNames.size()); }
  // The name in Windows-1252.
  const AnsiString& Name(int index) const { return FNames[static_cast<size_t>(index)]; }
  std::vector<bool> Checks;
  // The flags with bit i from check i.
  int32_t Apply(int32_t flags) const;

private:
  std::vector<AnsiString> FNames;
};

// The language of a row of the flag table (0 French, 1 Spanish; 0 none).
int32_t LangOfFlagsRow(int32_t row);
