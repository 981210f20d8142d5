#pragma once
// The built-in names that Word-compatible documents use. Fixed tables of the core library.
#include <array>
#include <string_view>

// The 92 built-in style names by built-in style id: the names written to and read from files
// and the names shown to the user. ASCII.
extern const std::array<std::string_view, 92> BuiltinStyleNames;
// The French names of the same styles, in Windows-1252 (as document text compares them).
extern const std::array<std::string_view, 92> BuiltinStyleNamesFrench;
