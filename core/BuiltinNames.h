#pragma once
// The built-in names that Word-compatible documents use. Fixed tables of the core library.
#include <array>
#include <string_view>

// The 92 built-in style names by built-in style id: the names written to and read from files
// and the names shown to the user. ASCII.
extern const std::array<std::string_view, 92> BuiltinStyleNames;
// The French names of the same styles, in Windows-1252 (as document text compares them).
extern const std::array<std::string_view, 92> BuiltinStyleNamesFrench;

#include <cstdint>

#include "core/Types.h"

// Field-code keywords by field kind (the Word field type number, 0 to 91); "?" for a kind
// without a keyword.
extern const std::array<std::string_view, 92> FieldKindNames;
// The kind of a field keyword (compared without ASCII case), -1 when it is none.
int FieldKindFromName(std::string_view keyword);

// Format-switch keywords of field instructions: the English keyword and what French, German
// and Spanish versions of Word write (Windows-1252).
struct TFieldSwitchName {
  std::string_view English, French, German, Spanish;
};
extern const std::array<TFieldSwitchName, 12> FieldSwitchNames;
// The English keyword for a keyword in any of the four languages (compared after upper-casing
// in Windows-1252); empty when it is none of them.
std::string_view EnglishFieldSwitch(std::string_view keyword);

// Built-in date and time pictures: a block per LangTableIndex (0 other languages, 1 US English,
// 2 French). Each block holds DateTimePresetCount pictures of which the first
// DateTimePresetDateCount carry a date.
extern const std::array<std::array<std::string_view, 31>, 3> DateTimePresets;
inline constexpr std::array<int, 3> DateTimePresetCount = {22, 22, 31};
inline constexpr std::array<int, 3> DateTimePresetDateCount = {18, 18, 28};

extern const std::array<std::string_view, 10> PictureFileExtensions;
// "*", dagger, double dagger and section sign in Windows-1252.
inline constexpr std::array<uint8_t, 4> NoteMarkSymbols = {'*', 134, 135, 167};
// A bookmark name the program keeps for itself.
inline constexpr std::string_view kPictureBulletsBookmark = "_PictureBullets";

// The English built-in style name of a French one (Windows-1252 text, compared without case
// under the text locale); empty when the name is no French built-in name.
AnsiString EnglishStyleName(const AnsiString& name);
