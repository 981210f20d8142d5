#pragma once
// The lines of a multi-line text, as a string list takes them from its text, and the fields of a
// line.
#include <vector>

#include "core/Types.h"

// Lines split at CR LF, CR or LF; a final line break ends the last line.
std::vector<AnsiString> SplitLines(const AnsiString& text);

// The fields of a line separated by tab characters; a line without a tab is one field, and an
// empty field stands between two tabs in a row.
std::vector<AnsiString> SplitTabFields(const AnsiString& line);
