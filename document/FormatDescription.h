#pragma once
// Format descriptions in words: a pair of partial format records turned into a line of English
// phrases ("font: Arial; font size: 12 pt; bold; centered alignment"). Only the slots that are
// set are described, so the same routine serves whole styles and change sets.
#include "core/Types.h"

struct TCharFormat;
struct TParFormat;

// Appends one phrase per set slot, the separator between phrases ("; " for styles, ", " for the
// find dialog). With defaults an unset font or size takes the default character attributes', so
// that both are always named. Lengths are written in the user's unit of measure.
AnsiString DescribeFormat(const TCharFormat& charFormat, const TParFormat& parFormat, const AnsiString& separator,
                          bool withDefaults);
