#pragma once
// The data generated from files/RtfWords.txt; read through files/RtfWords.h.
#include "files/rtf/RtfWordIds.h"

// Text of each word, by number.
extern const char* const kRtfWordTexts[kRtfWordCount];
// Every word number, ordered by the words' bytes.
extern const short kRtfWordsInByteOrder[kRtfWordCount];
// Per word number: bit 0 destination, bit 1 list-level word.
extern const unsigned char kRtfWordTags[kRtfWordCount];
