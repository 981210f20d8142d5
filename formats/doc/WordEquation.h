#pragma once
// The text an equation field (EQ) shows when Word stored no result for it. Word keeps a phonetic
// guide (ruby) as an equation that sets the guide over its base text:
//   EQ \* jc2 \* "Font:MS Mincho" \* hps11 \o\ad(\s\up 10(guide),base)
// The document model has no place for the guide, so the field shows as its base text.
#include <string>
#include <string_view>

// The base text of an equation instruction of that form: an overstrike (\o, with any alignment
// switches) of two arguments, one the guide raised with \s\up, the other plain text (with "\,",
// "\(", "\)" and "\\" standing for their second character). False for any other instruction, an
// unclosed argument list or a base that holds switches of its own.
bool PhoneticGuideBaseText(std::u16string_view instruction, std::u16string& base);
