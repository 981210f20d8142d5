#pragma once
// AutoCorrect after a typed delimiter (edit action 26): the replacement list of the typing
// language corrects the text that ends at the caret, inside the typing's own undo step.
#include <cstdint>

#include "core/Types.h"

class TAutocorrectLangOptions;
class TDoc;
struct TDocPos;

// The AutoCorrect cases this program carries out, by their numbers.
enum TAutocorrectCase : int {
  acReplace = 0,       // the replacement list ("ReplTxt")
  acTwoCapitals = 1,   // "Correct two initial capitals" ("IniCaps")
  acCapsLock = 2,      // "Correct accidental use of CAPS LOCK key" ("CapsLock"): while typing only when
                       // the typed letters show Caps Lock on
  acSentenceStart = 3, // "Capitalize first letter of sentence" ("CapSent")
  acQuotes = 4,        // a straight quote made the rule set's curly one (its AllowQuotes)
  acSpareSpaces = 5,   // spare spaces and tabs removed ("RmvSpcs"): whole-document runs
  acMissingSpaces = 6, // the space a sign needs before or after it added ("RmvSpcs"): whole-document runs
  acNonbreakingSpace = 7,  // an ordinary space next to a sign made a no-break one ("RmvSpcs" and the
                           // rule set's NonbrSpcs): whole-document runs
  acOrdinal = 8,       // the ordinal's suffix superscripted ("SuperscriptOrdinals")
  acFraction = 9,      // "1/2" as a fraction ("ScriptFract")
  acHyperlink = 10,    // a written web or e-mail address made a hyperlink ("FmtURL")
  acAutoList = 11,     // a typed bullet or number made a list paragraph ("AutoLists")
  acLanguage0 = 12,    // the language's own flags 0 to 2
  acLanguage1 = 13,
  acLanguage2 = 14,
};

// What the last correction did, for the correction pop-up.
struct TAutocorrectReport {
  int32_t PairIndex = -1;     // the replacement pair of case 0, -1 none
  AnsiString Left;            // its left text
  WideString RightRaw;        // its right text as stored ("^s^", "^^" and all)
  WideString Replacement;     // what went in
  int32_t Start = 0, End = 0; // the replaced characters
  char16_t StraightQuote = 0; // the straight quote typed (' or ")
  char16_t CurlyQuote = 0;    // the quote put in place of a straight one
  uint8_t QuoteKind = 0;      // the rule set's quote style (0 curly, 1 French, 2 German, 3 German guillemets)
  uint8_t SpaceBefore = 0, SpaceAfter = 0;  // the spaces added around a sign
  AnsiString Word;            // the word the last case looked at
};
TAutocorrectReport& LastAutocorrectReport();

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
// ordinal suffix superscripted ("SuperscriptOrdinals"), a fraction ("ScriptFract"), after a space,
// tab, Enter or dash a written address as a hyperlink ("FmtURL"), the
// language's own cases (its flags) and last the capital at a sentence's start ("CapSent"). Text
// set in a symbol font is never changed.
void AutoCorrectAfterTyping(TDoc& doc, char16_t delimiter);
// One case at the position (the word or text before it), inside the running operation; the
// position follows a change of the text's length. True when the case changed something.
bool AutoCorrectCaseAt(TDoc& doc, TDocPos& position, int caseNumber, int32_t language);
// The ordinal cases over a span of one paragraph (each word followed by a delimiter), inside the
// running operation: a date inserted as French text gets its "1er" superscripted. True when
// something changed.
bool AutoCorrectOrdinalsIn(TDoc& doc, int32_t par, int32_t first, int32_t last, int32_t language);
// Registers the routines with the edit dispatcher (action 26, and action 27 for the ordinal case
// over a span), or takes them away again.
void RegisterAutocorrectTyping(bool registered);
