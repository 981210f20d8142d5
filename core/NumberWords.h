#pragma once
// Numbers written as letters, Roman numerals, ordinals (1st, 2e) and words (Twenty-one,
// Twenty-first), as list numbers, note numbers and field results show them, and the readers of
// Roman and hexadecimal numbers.
//
// Texts are 8-bit in Windows-1252, which holds every character of the four word languages
// (German, English, Spanish, French) and of the ordinal suffixes. Languages are primary
// language ids (the low ten bits of a Windows language id).
#include <cstdint>

#include "core/Types.h"

namespace PrimaryLang {
inline constexpr int Catalan = 3;
inline constexpr int Czech = 5;
inline constexpr int Danish = 6;
inline constexpr int German = 7;
inline constexpr int English = 9;
inline constexpr int Spanish = 10;
inline constexpr int Finnish = 11;
inline constexpr int French = 12;
inline constexpr int Italian = 16;
inline constexpr int Dutch = 19;
inline constexpr int Norwegian = 20;
inline constexpr int Portuguese = 22;
inline constexpr int Swedish = 29;
}  // namespace PrimaryLang

// Numbers above this are written in decimal digits by IntToRoman and IntToAlphabetic: a list
// start value or field argument read from a file must not turn into a string of millions of
// letters.
inline constexpr int32_t kMaxLetterNumber = 32767;

// "A".."Z", then "AA", "BB", ... (the letter repeated); empty for n <= 0.
AnsiString IntToAlphabetic(int32_t n);
// Upper-case Roman numeral ("MMMM" for 4000); empty for n <= 0.
AnsiString IntToRoman(int32_t n);
// Reads an upper-case Roman numeral without checking its form (IIII is 4, IM is 999); any other
// character, or a value beyond 32 bits, gives defaultValue; an empty text gives 0.
int32_t RomanToInt(const AnsiString& s, int32_t defaultValue);
// Reads hexadecimal digits in either case; only the last eight count. An empty text, another
// character or a value with the top bit set gives kUndefined.
int32_t HexToInt(const AnsiString& s);

// The decimal digits of n followed by the language's ordinal suffix (1st, 1er, 1., 1º, 1:a);
// empty for a negative n.
AnsiString IntToOrdinal(int32_t n, int primaryLang);
// n in words, first letter upper-case ("Twenty-one", "Quatre-vingts"); English for languages
// without words of their own; empty for a negative n. German and Spanish words go up to 99999,
// French up to 999999; larger numbers are written in decimal digits.
AnsiString IntToCardText(int32_t n, int primaryLang);
// The ordinal number in words, first letter upper-case ("Twenty-first", "Premier"); beyond
// the word range the numeric ordinal of IntToOrdinal.
AnsiString IntToOrdText(int32_t n, int primaryLang);
