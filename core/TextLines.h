#pragma once
// Multi-line texts in one-line settings values, and UTF-16 texts as hexadecimal.
// TODO(text routines): the shared string routines replace these when they land.
#include <string>
#include <vector>

#include "core/Types.h"

// "||" stands for a line break (CR LF) in stored values.
AnsiString BarsToLineBreaks(const AnsiString& text);
AnsiString LineBreaksToBars(const AnsiString& text);
// Lines of a text split at CR LF, CR or LF; a final line break ends the last line.
std::vector<AnsiString> SplitLines(const AnsiString& text);
// Four upper-case hexadecimal digits per UTF-16 unit, low byte first; the inverse reads whole
// groups of four and stops at the first that is not hexadecimal.
AnsiString WideStrToHex(const WideString& text);
WideString HexToWideStr(const AnsiString& hex);
