#pragma once
// Small routines on 8-bit and UTF-16 text that the whole program relies on at the edges: what
// happens to an ampersand, an empty text, an occurrence made by a replacement, a control byte.
#include <cstdint>
#include <variant>
#include <vector>

#include "core/Types.h"

// Compares count bytes of a zero-terminated table keyword with count bytes of a word, as signed
// bytes: -1 or 1 at the first difference; when all are equal, 0 if the keyword ends there and 1
// if it is longer. count is at least 1. (The RTF reader's keyword search.)
int CompareKeyword(const char* keyword, const char* word, int count);

// Index of the first byte (unit) equal to ch among count, -1 when none.
int ScanChar(const char* buf, char ch, int count);
int ScanWideChar(const char16_t* buf, char16_t ch, int count);
// Index of the first byte below 32 among count; count when none.
int ScanControlChar(const char* buf, int count);

// Every occurrence of oldText replaced by newText. When newText does not contain oldText, an
// occurrence that a replacement forms with its neighbours is replaced too (two blanks by one
// leaves no two blanks); when it does, each occurrence is replaced once. An empty oldText changes
// nothing.
AnsiString ReplaceAll(const AnsiString& s, const AnsiString& oldText, const AnsiString& newText);
// A message with its first "%s" replaced by value, which it shows literally (RichLiteral).
AnsiString FillIn(AnsiString text, const AnsiString& value);
WideString ReplaceAllW(const WideString& s, const WideString& oldText, const WideString& newText);
AnsiString ReplaceChar(const AnsiString& s, char oldCh, char newCh);
// Multi-line texts are stored on one line in settings: "||" <-> CR LF.
AnsiString BarsToLineBreaks(const AnsiString& s);
AnsiString LineBreaksToBars(const AnsiString& s);

// Copies count characters, folding the accented Windows-1252 capitals A, E, I, O, U with grave,
// acute and circumflex to their plain letters; lower case and other accents stay. src and dst
// may be the same buffer.
void RemoveAccents(const char* src, char* dst, int count);
void RemoveAccentsW(const char16_t* src, char16_t* dst, int count);

// Every "," and "." replaced by the user locale's decimal separator (before a typed number is
// converted).
AnsiString LocalizeDecimalSeparator(const AnsiString& s);

// Every "&" doubled so that a caption shows it; the text "-" becomes "- " (a lone "-" would be
// drawn as a separator).
AnsiString EscapeAmpersands(const AnsiString& text);
// Accelerator ampersands removed ("&&" keeps one); a TAB joins text and shortcut as "%s (%s)".
AnsiString CaptionToHint(const AnsiString& caption);

// The value without decimals, digit groups separated by blanks ("1 234 568"); halves round away
// from zero.
AnsiString FormatGroupedNumber(double value);

// Four upper-case hexadecimal digits per UTF-16 unit, low byte first (U+00E9 -> "E900"), and
// back. Decoding stops at the first group that is not four hexadecimal digits.
AnsiString WideStrToHex(const WideString& s);
WideString HexToWideStr(const AnsiString& hex);

// "%s" and "%d" replaced from the last placeholder to the first by the arguments from the last
// to the first (an integer as decimal text, a text as it stands). Inserted text is never scanned
// again; any other "%" stays, and so does a placeholder left without an argument.
using TFormatWArg = std::variant<int64_t, WideString>;
WideString FormatW(const WideString& format, const std::vector<TFormatWArg>& args);

// Equal words for AutoCorrect: false when the lengths differ; else both are upper-cased under
// the locale lang (not the text locale) and, for French when the AutoCorrect option "Accept
// unaccented UPPERCASE characters" (flag 4) is set, stripped of accents; then compared byte by
// byte.
bool LangSameWord(uint32_t lang, const char* a, const char* b, int lenA, int lenB);
