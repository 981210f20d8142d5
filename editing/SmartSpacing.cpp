/*
 * Decides how many plain spaces belong where two pieces of text meet, without changing the
 * paragraph itself. GetSpacingContext skips the plain spaces on both sides of an index and has
 * TClassifier class the characters beyond them, and DecideSpacingFix turns that summary into one
 * space to add or numbers of spaces to remove. The language's rule set supplies the opening and
 * closing characters, so the same context can lead to different fixes in different languages.
 */
#include "editing/SmartSpacing.h"

#include <algorithm>
#include <string>

#include "core/CharClasses.h"
#include "document/ContentStream.h"
#include "document/Par.h"
#include "document/WordQueries.h"
#include "editing/EditingServices.h"
#include "platform/Locale.h"

namespace {

constexpr uint8_t kOpenDouble = 0x93, kCloseDouble = 0x94, kOpenSingle = 0x91, kCloseSingle = 0x92;
constexpr uint8_t kLeftGuillemet = 0xAB, kRightGuillemet = 0xBB;

bool IsSpecialSpace(uint8_t code) {
  return code == ccNonBreakingSpace || code == ccEnSpace || code == ccEmSpace || code == ccQuarterEmSpace;
}

// The locale is asked once and the answer kept for the life of the process. A separator that is
// not exactly one ASCII character falls back to a colon.
uint8_t TimeSeparator() {
  static const uint8_t separator = [] {
    std::u16string text;
    if (GetLocaleInfoText(kLocaleUserDefault, kLocaleSTime, text) && text.size() == 1 && text[0] < 128) return static_cast<uint8_t>(text[0]);
    return static_cast<uint8_t>(':');
  }();
  return separator;
}

class TClassifier {
public:
  TClassifier(TPar& par, const TAutoCorrectRuleSet& rules)
      : FPar(par), FRules(rules), FCodes(par.CharCodes().Data()), FCount(par.CharCount()) {}

  // Indexes outside the paragraph give 0, so callers may look at i - 1 and i + 1 without testing
  // bounds.
  uint8_t Code(int32_t i) const { return i >= 0 && i < FCount ? FCodes[i] : 0; }
  bool IsDigit(int32_t i) const { return i >= 0 && i < FCount && IsDigitChar[FCodes[i]]; }
  bool IsTimeSeparatorAt(int32_t i) const {
    return Code(i) == TimeSeparator() && IsDigit(i - 1) && IsDigit(i + 1);
  }

  // The character at i with straight quotes resolved by what stands before them and single
  // curly quotes counted as double ones.
  uint8_t Resolved(int32_t i) const {
    uint8_t c = Code(i);
    if (c == '"' || c == '\'') {
      const uint8_t before = Code(i - 1);
      // The character before is taken as it stands, so a straight quote there is not resolved in
      // its turn.
      const bool opens = i == 0 || before == ' ' || IsSpecialSpace(before) || IsParEndCharCode(before) ||
                         before == ccTab || before == ccLineBreak || Role(before) == spOpening;
      c = opens ? kOpenDouble : kCloseDouble;
    }
    if (c == kOpenSingle) c = kOpenDouble;
    if (c == kCloseSingle) c = kCloseDouble;
    return c;
  }

  // The role of a (resolved) character in the language's sets.
  uint8_t Role(uint8_t c) const {
    // The quote style changes the character before the sets are consulted: style 2 looks an
    // opening double quote up as a closing one, style 3 swaps the guillemets.
    if (FRules.QuoteStyle == 2 && c == kOpenDouble) c = kCloseDouble;
    if (FRules.QuoteStyle == 3 && (c == kLeftGuillemet || c == kRightGuillemet))
      c = c == kLeftGuillemet ? kRightGuillemet : kLeftGuillemet;
    if (FRules.Opening[c]) return spOpening;
    if (FRules.Closing[c]) return spClosing;
    return spOther;
  }

  // The character before index i.
  uint8_t ClassBefore(int32_t i) const {
    if (i <= 0) return spOpening;
    const uint8_t c = Code(i - 1);
    if (c == ' ' || IsSpecialSpace(c)) return spSpace;
    // Between digits, as in 12:30, the separator is opening for what follows and closing for what
    // precedes, so no space is put on either side.
    if (IsTimeSeparatorAt(i - 1)) return spOpening;
    const uint8_t role = Role(Resolved(i - 1));
    // An opening character inside link text counts as a word character.
    if (role == spOpening && WordQueries().IsLinkTextAt(FPar, i - 1)) return spOther;
    return role;
  }

  // The character at index i.
  uint8_t ClassAfter(int32_t i) const {
    if (i >= FCount || IsParEndCharCode(Code(i))) return spClosing;
    const uint8_t c = Code(i);
    if (c == ' ' || IsSpecialSpace(c)) return spSpace;
    if (IsTimeSeparatorAt(i)) return spClosing;
    return Role(Resolved(i));
  }

private:
  TPar& FPar;
  const TAutoCorrectRuleSet& FRules;
  const uint8_t* FCodes;
  int32_t FCount;
};

}  // namespace

TSpacingContext GetSpacingContext(TPar& par, int32_t index, const TAutoCorrectRuleSet& rules) {
  TClassifier classifier(par, rules);
  index = std::clamp(index, 0, par.CharCount());
  int32_t before = index;
  while (before > 0 && classifier.Code(before - 1) == ' ') --before;
  int32_t after = index;
  while (after < par.CharCount() && classifier.Code(after) == ' ') ++after;
  TSpacingContext context;
  context.Before = classifier.ClassBefore(before);
  context.After = classifier.ClassAfter(after);
  context.SpacesBefore = static_cast<uint8_t>(std::min(index - before, 255));
  context.SpacesAfter = static_cast<uint8_t>(std::min(after - index, 255));
  // Only the character directly before the spaces is tested: in "end.) Next" that is the
  // parenthesis, not the full stop.
  context.SentenceEnd = before > 0 && IsSentenceEndChar[classifier.Code(before - 1)] ? 1 : 0;
  return context;
}

TSpacingFix DecideSpacingFix(const TSpacingContext& context, const TAutoCorrectRuleSet& rules) {
  TSpacingFix fix;
  const bool wordBefore = context.Before == spClosing || context.Before == spOther;
  const bool wordAfter = context.After == spOpening || context.After == spOther;
  const int32_t before = context.SpacesBefore;
  const int32_t after = context.SpacesAfter;
  if (before == 0 && after == 0) {
    fix.AddSpace = wordBefore && wordAfter;
    return fix;
  }
  if (wordBefore && wordAfter) {
    // The two spaces may lie on either side of the point: 2 + 0, 1 + 1 and 0 + 2 all stay.
    if (rules.TwoSpacesAfterSentence && context.SentenceEnd && before + after == 2) return fix;
    if (before == 0) {
      fix.RemoveAfter = after - 1;
    } else {
      // One space survives in front: with 2 before and 1 after, one goes from each side.
      fix.RemoveBefore = before - 1;
      fix.RemoveAfter = after;
    }
    return fix;
  }
  // Here at least one neighbour wants no plain space beside it, so all of them go.
  fix.RemoveBefore = before;
  fix.RemoveAfter = after;
  return fix;
}
