#pragma once
// AutoCorrect after a typed delimiter (edit action 26): the replacement list of the typing
// language corrects the text that ends at the caret, inside the typing's own undo step.
#include <cstdint>

#include "core/Types.h"

class TAutocorrectLangOptions;
class TDoc;

// A match of the replacement list against the text before a position.
struct TReplacementMatch {
  int32_t PairIndex = -1;
  int32_t Length = 0;          // characters replaced, counted back from the text's end
  int32_t KeptAtEnd = 0;       // characters after them left alone (the typed delimiter)
  WideString Replacement;
};

// Case 0 on the visible text before the position (at most 64 characters): the longest left
// text that the typed tail matches, its replacement in the case of the typed text.
bool FindReplacement(const TAutocorrectLangOptions& options, const WideString& text, TReplacementMatch& match);

// The routine of edit action 26 (the delimiter just typed before the caret).
void AutoCorrectAfterTyping(TDoc& doc, char16_t delimiter);
// Registers the routine with the edit dispatcher, or takes it away again.
void RegisterAutocorrectTyping(bool registered);
