#pragma once
// The lines of a multi-line text, as a string list takes them from its text.
#include <vector>

#include "core/Types.h"

// Lines split at CR LF, CR or LF; a final line break ends the last line.
std::vector<AnsiString> SplitLines(const AnsiString& text);
