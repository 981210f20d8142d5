/*
 * Turns a row's flag bits into one check per flag name, and the checks back into bits.
 */
#include "language/LangSpecificFlagsEditor.h"

#include "language/AutocorrectLangOptions.h"

int32_t LangOfFlagsRow(int32_t row) { return row == 0 ? 12 : row == 1 ? 10 : 0; }

TLangSpecificFlagsEditor::TLangSpecificFlagsEditor(int32_t row, int32_t flags) {
  for (const char* name : LanguageFlagNames(LangOfFlagsRow(row))) {
    // FNames.size() is still this name's index here, so the bit must be read before the name is
    // added.
    Checks.push_back((flags >> FNames.size() & 1) != 0);
    FNames.emplace_back(name);
  }
}

int32_t TLangSpecificFlagsEditor::Apply(int32_t flags) const {
  for (size_t i = 0; i < Checks.size(); ++i) {
    if (Checks[i]) flags |= 1 << i;
    else flags &= ~(1 << i);
  }
  return flags;
}
