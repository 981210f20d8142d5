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
  int32_t SuperscriptStart = -1;  // where the superscript tail of the replacement begins; -1 none
};

// Case 0 on the visible text before the position (at most 64 characters): the longest left
// text that the typed tail matches, its replacement in the case of the typed text.
bool FindReplacement(const TAutocorrectLangOptions& options, const WideString& text, TReplacementMatch& match);

// The routine of edit action 26 (the delimiter just typed before the caret): the replacement
// list ("ReplTxt"); then on the word before the delimiter two initial capitals ("IniCaps"), the
// ordinal suffix superscripted ("SuperscriptOrdinals"), a fraction ("ScriptFract") and the
// language's own cases (its flags). Text set in a symbol font is never changed.
void AutoCorrectAfterTyping(TDoc& doc, char16_t delimiter);
// The ordinal cases over a span of one paragraph (each word followed by a delimiter), inside the
// running operation: a date inserted as French text gets its "1er" superscripted. True when
// something changed.
bool AutoCorrectOrdinalsIn(TDoc& doc, int32_t par, int32_t first, int32_t last, int32_t language);
// Registers the routines with the edit dispatcher (action 26, and action 27 for the ordinal case
// over a span), or takes them away again.
void RegisterAutocorrectTyping(bool registered);
