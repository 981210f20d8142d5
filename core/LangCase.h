#pragma once
// Case mapping and case tests of user text under the current text locale (see LangCompare.h).
// Mappings go one character at a time, so results always have the length of the input: a
// character whose other case needs more characters, or that the code page cannot hold, stays.
#include "core/Types.h"

char LangLowerChar(char ch);
char LangUpperChar(char ch);
char16_t LangLowerCharW(char16_t ch);
char16_t LangUpperCharW(char16_t ch);
AnsiString LangLowerCase(const AnsiString& s);
AnsiString LangUpperCase(const AnsiString& s);
WideString LangLowerCaseW(const WideString& s);
WideString LangUpperCaseW(const WideString& s);

// A lower-case character changes when upper-cased, an upper-case one when lower-cased; a cased
// character does either.
bool IsLowerChar(char ch);
bool IsUpperChar(char ch);
bool IsCasedChar(char ch);
bool IsLowerCharW(char16_t ch);
bool IsUpperCharW(char16_t ch);
bool IsCasedCharW(char16_t ch);

// No character is upper case (true for an empty text) / no character is lower case.
bool IsAllLower(const AnsiString& s);
bool IsAllUpper(const AnsiString& s);
bool IsAllLowerW(const WideString& s);
bool IsAllUpperW(const WideString& s);

// Not empty, the first character upper case and the rest IsAllLower.
bool IsCapitalized(const AnsiString& s);
bool IsCapitalizedW(const WideString& s);
// The text cut at blanks, apostrophes and hyphens: true when any part IsCapitalized ("o'Neil").
bool IsCapitalizedWord(const AnsiString& s);
bool IsCapitalizedWordW(const WideString& s);

// Upper- and lower-case characters both, and either a lower-case first character or more than one
// upper-case character: "iPod" and "McDonald" are mixed, "Paris" and "NATO" are not.
bool IsMixedCase(const AnsiString& s);
// Cut as IsCapitalizedWord; true when any part IsMixedCase ("jean-McDonald").
bool IsMixedCaseWord(const AnsiString& s);

// ch upper-cased when model is an upper-case character, else lower-cased.
char CopyCharCase(char model, char ch);
