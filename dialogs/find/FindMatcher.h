#pragma once
// The pattern matcher: finds the next or previous occurrence of the compiled find pattern
// (Token.h) in a document, a backtracking match over the paragraphs tried from every start
// position in the search direction.
//
// Characters compare with equivalence classes for spaces, dashes and quotes and, unless exact,
// without regard to case and accents (the text locale's collation at primary strength). A find
// format pattern restricts the characters and paragraphs that may match. Long searches call the
// pump once a second; a cancelled search fails at its next token.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/CompoundFragment.h"
#include "document/ParFormat.h"
#include "document/Positions.h"

class TDoc;
class TFindPatterns;
class TToken;

// A format pattern of the Find / Replace window: character and paragraph slots (kUndefined
// unset) and a style display name.
struct TFindFormat {
  TCharFormat Char{};
  TParFormat Par{};
  AnsiString StyleName;

  TFindFormat() { Reset(); }
  void Reset();
  bool HasCharPart() const;
  bool HasParPart() const;  // any paragraph slot, or a style
  bool IsEmpty() const { return !HasCharPart() && !HasParPart(); }
};

// What a long search asks of its caller: messages pumped (with Esc seen), the cancel state and
// the progress display. The program's host lives with the window; tests give their own.
class IFindPump {
public:
  virtual ~IFindPump() = default;
  // Lets pending messages be processed once.
  virtual void PumpFindMessages() = 0;
  // Esc was pressed (or the document went away): the search stops.
  virtual bool FindCancelled() = 0;
  virtual void SetFindProgress(int32_t value) = 0;
};

// The search scope of a document (kept in its edit state): kind 0 whole text, 1 selection,
// 2 the rest of the document after the selection.
enum TSearchScopeKind : uint8_t { sskWhole = 0, sskSelection = 1, sskRemainder = 2 };

struct TFindSearch {
  bool Backward = false;
  bool Exact = false;
  const TFindFormat* Format = nullptr;  // nullptr: no format pattern
};

struct TFindResult {
  bool Found = false;
  TDocPos Start;
  TDocPos End;
};

// The one-character comparison: classes (22 to 26), exact codes, the space, dash and quote
// classes, then the text locale's collation ignoring case and accents.
bool MatchChar(uint16_t patternCode, char16_t documentChar, bool exact);

class TPatternMatcher {
public:
  TPatternMatcher(TDoc& doc, TFindPatterns& patterns, const TFindSearch& search, IFindPump* pump);
  ~TPatternMatcher();

  // Scans from scanStart in the search direction; origin is where the search began (a backward
  // search never takes text at or after it). Fills the result and, when found, the document's
  // remembered last match.
  bool FindOccurrence(const TDocPos& scanStart, const TDocPos& origin, TFindResult& result,
                      int32_t progressTotal = 0, bool showProgress = false);

  bool ParaMatchesPattern(int32_t par);
  bool CharMatchesPattern(int32_t par, int32_t ch);
  bool PosInSearchScope(const TDocPos& pos) const;
  // Whole match of the last success, context included.
  TDocRange LastWholeMatch() const { return FWhole; }

private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
  TDocRange FWhole{};
};
