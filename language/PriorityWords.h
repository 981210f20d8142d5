#pragma once
// The built-in TXT word lists: loading a TXT resource as lines and expanding their front coding.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Types.h"

// The lines of a text (line breaks LF or CR LF), as views into it or as strings.
std::vector<std::string_view> SplitTxtLineViews(std::string_view text);
std::vector<AnsiString> SplitTxtLines(std::string_view text);
// Expands front-coded lines in place: a line that starts with a byte 0x0E..0x1F takes the first
// (byte - 13) characters of the previous decoded line in front of the rest. A count beyond the
// previous line takes the whole previous line.
void DecodeFrontCodedLines(std::vector<AnsiString>& lines);
// Expands front-coded pair lines ("left<TAB>right") in place: each part is coded against the same
// part of the previous line, a right part may be its code byte alone.
void DecodeFrontCodedPairs(std::vector<AnsiString>& lines);
// The lines of the TXT resource of that name (matched ignoring case), without empty lines; none
// when there is no such resource.
std::vector<AnsiString> LoadTxtResourceLines(std::string_view name);
// The resource "PRIORITYWORDS_<primary language>", decoded; empty when the language has none.
std::vector<AnsiString> LoadPriorityWords(int32_t primaryLanguage);
