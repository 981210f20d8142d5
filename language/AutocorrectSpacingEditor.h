#pragma once
// TAutocorrectSpacingEditor: the "Smart Space Management" dialog without its window. The two
// edits list the signs that take a space before them (those not in the closing set) and after
// them (those not in the opening set); OK turns the edits back into the two sets.
#include "core/Types.h"

class TAutocorrectLangOptions;

class TAutocorrectSpacingEditor {
public:
  explicit TAutocorrectSpacingEditor(TAutocorrectLangOptions& rules);

  // The signs separated by one space (the dashes as — and –).
  WideString SpaceBeforeText() const;
  WideString SpaceAfterText() const;
  // A character the character map may add: a delimiter sign (Windows-1252, 33 and above).
  static bool OfferedSign(char16_t sign);
  // The edit with the sign added after a space (unchanged when the sign is there or not offered).
  static WideString WithSign(const WideString& text, char16_t sign);

  // OK: every delimiter sign of 33..255 is a closing sign unless the first edit holds it, an
  // opening sign unless the second does; the two switches as given.
  void Apply(const WideString& spaceBefore, const WideString& spaceAfter, bool twoSpaces, bool nonbreaking);

private:
  WideString SignsNotIn(const uint8_t* set) const;
  TAutocorrectLangOptions& FRules;
};
