#pragma once
// How numeric edits write list numbers and note numbers. The document model registers its list
// and note numbering at start; until then the built-in formats answer: Roman numerals and letter
// runs (NumberWords.h), the four note symbols, and decimal digits for every other format.
#include <cstdint>

#include "core/Types.h"

// Number formats of list start values and note numbers.
enum : int32_t {
  nfDecimal = 0,
  nfUpperRoman = 1,
  nfLowerRoman = 2,
  nfUpperLetter = 3,
  nfLowerLetter = 4,
  nfSymbol = 9,
  nfDecimalLeadingZero = 22,
};

class INumberFormats {
public:
  virtual ~INumberFormats() = default;
  // A list number in a list-number format; the text is in code page 1252.
  virtual AnsiString FormatNumber(int32_t number, int32_t format) = 0;
  // A note number in a note-number format; the text is in code page 1252.
  virtual AnsiString FormatNoteNumber(int32_t number, int32_t format) = 0;
};

// "*", dagger, double dagger and section sign (code page 1252): note symbols 1 to 4; 5 is "**".
inline constexpr char kNoteSymbols[4] = {'*', '\x86', '\x87', '\xA7'};

// nullptr restores the built-in formats.
void SetNumberFormats(INumberFormats* formats);
INumberFormats& NumberFormats();
