/*
 * Works out the numbers behind format commands without touching a document: which page setting a
 * request means and how far it may go, which indents result, which character attributes exclude
 * each other, and what a step up or down yields. Slots left undefined in a request mean no change.
 * The functions share no state and work only on their arguments; ApplyExclusiveAttrs and
 * StepParagraph alter the format passed in, the others return their results.
 */
#include "editing/FormatRules.h"

#include <algorithm>
#include <cmath>

#include "core/Types.h"
#include "document/Section.h"

namespace {
}  // namespace

// A request stands for one change, and the first match wins. Left together with Right but without
// Top or Bottom still counts as pcLeft; all four margins make pcWhole, and a request with none of
// these values falls through to pcOrientation.
TPageChange PageChangeOf(const TPageParams& request) {
  if (IsDefined(request.Left))
    return IsDefined(request.Right) && IsDefined(request.Top) && IsDefined(request.Bottom) ? pcWhole : pcLeft;
  if (IsDefined(request.Right)) return pcRight;
  if (IsDefined(request.Top)) return pcTop;
  if (IsDefined(request.Bottom)) return pcBottom;
  if (IsDefined(request.HeaderDistance)) return pcHeaderDistance;
  if (IsDefined(request.FooterDistance)) return pcFooterDistance;
  return pcOrientation;
}

// Sets upper limits only. A margin must leave 180 units of text against the opposite one: with
// width 12000 and right margin 1800, a requested left of 11000 becomes 10020. Header and footer
// distances stop at 40 percent of the page height. Changes without a single value, such as
// pcWhole, give 0.
int32_t ClampPageValue(TPageChange change, const TPageParams& request, const TPageParams& page) {
  constexpr int32_t kMinText = 180;
  switch (change) {
    case pcLeft: return std::min(request.Left, page.Width - page.Right - kMinText);
    case pcRight: return std::min(request.Right, page.Width - page.Left - kMinText);
    case pcTop: return std::min(request.Top, page.Height - page.Bottom - kMinText);
    case pcBottom: return std::min(request.Bottom, page.Height - page.Top - kMinText);
    case pcHeaderDistance: return std::min(request.HeaderDistance, page.Height * 40 / 100);
    case pcFooterDistance: return std::min(request.FooterDistance, page.Height * 40 / 100);
    default: return 0;
  }
}

void RequestedIndents(const TParFormat& request, const TParFormat& current, int32_t& first, int32_t& left) {
  first = current[psFirstIndent];
  left = current[psLeftIndent];
  const bool firstSet = IsDefined(request[psFirstIndent]);
  const bool leftSet = IsDefined(request[psLeftIndent]);
  if (firstSet && leftSet) {
    first = request[psFirstIndent];
    left = request[psLeftIndent];
  } else if (leftSet) {
    // The requested left is taken as the leftmost edge, so a hanging indent is added: with a
    // current first indent of -360, a request of 720 gives left 1080 and the first line starts at
    // 720.
    left = request[psLeftIndent] + (current[psFirstIndent] < 0 ? -current[psFirstIndent] : 0);
  } else if (firstSet) {
    // Keeps the paragraph's leftmost edge in place. From left 1080 and first -360 that edge is
    // 720; a requested first of -200 gives left 920, while 300 gives left 720.
    const int32_t leftmost = current[psLeftIndent] + std::min(current[psFirstIndent], 0);
    first = request[psFirstIndent];
    left = first < 0 ? leftmost - first : leftmost;
  }
}

void ApplyExclusiveAttrs(TCharFormat& request) {
  auto on = [&](int slot) { return IsDefined(request[slot]) && request[slot] >= 1; };
  // When a request turns on two attributes that exclude each other, the higher slot wins: it is
  // visited first and sets the other to 0, which then no longer counts as on. The 0 is a defined
  // value, so the request also switches that attribute off in the text. Shadow and outline may
  // stand together.
  for (int slot = kCharSlotCount - 1; slot >= 0; --slot) {
    if (!on(slot)) continue;
    switch (slot) {
      case csStrike: request[csDoubleStrike] = 0; break;
      case csDoubleStrike: request[csStrike] = 0; break;
      case csSmallCaps: request[csAllCaps] = 0; break;
      case csAllCaps: request[csSmallCaps] = 0; break;
      case csShadow:
      case csOutline: request[csEmboss] = 0; request[csEngrave] = 0; break;
      case csEmboss: request[csShadow] = 0; request[csOutline] = 0; request[csEngrave] = 0; break;
      case csEngrave: request[csShadow] = 0; request[csOutline] = 0; request[csEmboss] = 0; break;
      default: break;
    }
  }
}

int32_t StepCharAttr(int slot, int32_t current, int32_t step, const std::vector<int32_t>& fontSizes) {
  int64_t value = current;
  switch (slot) {
    case csSize: {
      // Steps of -2000 and 2000 move to the neighbour in fontSizes, which must be sorted
      // ascending. With 20, 24, 28 and a current 25 they give 24 and 28; at either end, or with an
      // empty list, the size stays.
      if (step == -2000) {
        auto it = std::lower_bound(fontSizes.begin(), fontSizes.end(), current);
        value = it == fontSizes.begin() ? current : *(it - 1);
      } else if (step == 2000) {
        auto it = std::upper_bound(fontSizes.begin(), fontSizes.end(), current);
        value = it == fontSizes.end() ? current : *it;
      } else if (step >= -1999 && step <= 1999) {
        value = static_cast<int64_t>(current) + step;
      } else {
        // Beyond 2000 the excess is a percentage: step 2150 means 150 percent, turning 20 into 30.
        value = std::llround(static_cast<double>(current) * (step - 2000) / 100.0);
      }
      return static_cast<int32_t>(std::clamp<int64_t>(value, 2, 2000));
    }
    case csSpacing:
      // Rounds to an even value before stepping, halves away from zero: 5 becomes 6, and step 2
      // then gives 8.
      value = static_cast<int64_t>(std::lround(current / 2.0)) * 2 + step;
      return static_cast<int32_t>(std::clamp<int64_t>(value, -20000, 20000));
    case csRaise:
      return static_cast<int32_t>(std::clamp<int64_t>(value + step, -1000, 1000));
    default:
      // The 64-bit sum cannot overflow, and the lower limit keeps INT32_MIN itself out of the
      // results.
      return static_cast<int32_t>(std::clamp<int64_t>(value + step, INT32_MIN + 1, INT32_MAX));
  }
}

void StepParagraph(int mode, int32_t step, int32_t textWidth, int32_t pageHeight, TParFormat& format) {
  auto stepSpace = [&](int slot) {
    int32_t& value = format[slot];
    // Only the sign of step counts, and 0 goes up. The value -20 is a special case that leads to 0
    // or 340; other values move by 60 between 0 and 40 percent of the page height.
    if (step < 0)
      value = value == -20 ? 0 : std::max(value - 60, 0);
    else
      value = value == -20 ? 340 : std::min(value + 60, pageHeight * 40 / 100);
  };
  switch (mode) {
    case 0: {
      // The left indent never drops below the hanging part, so the first line cannot pass the
      // margin: left 720, first -360 and step -720 give left 360.
      const int32_t hanging = format[psFirstIndent] < 0 ? -format[psFirstIndent] : 0;
      format[psLeftIndent] = std::min(std::max(format[psLeftIndent] + step, hanging), std::max(textWidth, hanging));
      break;
    }
    case 1: {
      // Moves the left indent while the first line stays put: left 720, first 0 and step 360 give
      // left 1080 and first -360.
      const int32_t firstLine = format[psLeftIndent] + format[psFirstIndent];
      format[psLeftIndent] = std::clamp(format[psLeftIndent] + step, 0, std::max(textWidth, 0));
      format[psFirstIndent] = firstLine - format[psLeftIndent];
      break;
    }
    case 2: case 3: stepSpace(psSpaceBefore); break;
    case 4: case 5: stepSpace(psSpaceAfter); break;
    default: break;
  }
}
