/*
 * Turns list and note numbers into text through one formatter object that can be swapped at run
 * time. Callers reach it through a file-level pointer, which holds the built-in object unless
 * another has been set. Note numbers take the same path as list numbers, except in the symbol
 * format.
 */
#include "core/NumberFormats.h"

#include <string>

#include "core/NumberWords.h"

namespace {

AnsiString AsciiLower(AnsiString text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

class TBuiltinNumberFormats : public INumberFormats {
public:
  AnsiString FormatNumber(int32_t number, int32_t format) override {
    switch (format) {
      case nfUpperRoman: return IntToRoman(number);
      case nfLowerRoman: return AsciiLower(IntToRoman(number));
      case nfUpperLetter: return IntToAlphabetic(number);
      case nfLowerLetter: return AsciiLower(IntToAlphabetic(number));
      case nfDecimalLeadingZero:
        return number >= 0 && number < 10 ? "0" + std::to_string(number) : std::to_string(number);
      default: return std::to_string(number);
    }
  }
  AnsiString FormatNoteNumber(int32_t number, int32_t format) override {
    if (format != nfSymbol) return FormatNumber(number, format);
    // Like the letter runs, numbers too large for a run of symbols are written in digits.
    if (number <= 0) return {};
    if (number > kMaxLetterNumber) return std::to_string(number);
    // The four symbols repeat in turn: 6 gives (6 - 1) / 4 + 1 = 2 copies of symbol 1, two
    // daggers.
    return AnsiString(static_cast<size_t>((number - 1) / 4 + 1), kNoteSymbols[(number - 1) % 4]);
  }
};

TBuiltinNumberFormats gBuiltin;
INumberFormats* gFormats = &gBuiltin;

}  // namespace

// The pointer is kept without ownership, so a registered object must outlive its use here.
void SetNumberFormats(INumberFormats* formats) { gFormats = formats ? formats : &gBuiltin; }
INumberFormats& NumberFormats() { return *gFormats; }
