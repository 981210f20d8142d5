#pragma once
// Smart spacing ("WiseCut&Paste"): after text is inserted or deleted, the spaces where two
// pieces of text meet are made right: one space between two words, none after an opening
// character or before a closing one, two after a sentence end when the language keeps two.
// This file holds the classification and the decision; the edit itself is the typing
// primitives' (FixSpacingAt).
#include <cstdint>

class TPar;
struct TAutoCorrectRuleSet;

// How a character next to a meeting point behaves.
enum TSpacingClass : uint8_t {
  spSpace = 0,    // a special space (no-break, en, em, quarter-em)
  spOpening = 1,  // no space after it; the paragraph start counts as one
  spClosing = 2,  // no space before it; the paragraph end counts as one
  spOther = 3,    // a word character
};

// The five bytes around an index of a paragraph: the class of the character before the plain
// spaces that precede the index, of the character after the plain spaces that follow it, the
// numbers of those spaces (at most 255 each) and whether the character before them ends a
// sentence.
struct TSpacingContext {
  uint8_t Before = spOpening;
  uint8_t After = spClosing;
  uint8_t SpacesBefore = 0;
  uint8_t SpacesAfter = 0;
  uint8_t SentenceEnd = 0;
};
TSpacingContext GetSpacingContext(TPar& par, int32_t index, const TAutoCorrectRuleSet& rules);

// What to do at the point: add one space, or remove spaces before and after it.
struct TSpacingFix {
  bool AddSpace = false;
  int32_t RemoveBefore = 0;
  int32_t RemoveAfter = 0;
};
TSpacingFix DecideSpacingFix(const TSpacingContext& context, const TAutoCorrectRuleSet& rules);
