/*
 * Holds the decisions behind the hyphenation dialogs, free of any control: reading and writing the
 * limit text, choosing a break in a word, placing the manual dialog's controls and reaching the
 * store of user words. A break is counted in letters before it, which is also the index into the
 * gap offsets, so a mouse position can go through GapOffsets and NearestGap to Select. The store
 * is a single shared pointer that must be registered before its first use.
 */
#include "dialogs/HyphenationDialogs.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

const char* const kNoLimitText = "No limit";
const char* const kManualAndAutomaticMessage =
    "Manual and Automatic hyphenation cannot be run concurrently. Automatic hyphenation will be switched off for "
    "this document if you choose to proceed with manual hyphenation.\r\rClick \"Yes\" if you still want to launch "
    "manual hyphenation.\r\rClick \"No\" to return to the hyphenation dialog.";

std::string ConsecutiveLimitText(int32_t limit) { return limit == 0 ? kNoLimitText : std::to_string(limit); }

// Outer spaces and the case of A to Z are ignored, so " NO LIMIT " sets 0. For other text, digits
// and an empty edit included, value stays untouched and the caller has to read it.
bool ReadNoLimit(const WideString& text, int32_t& value) {
  const std::string expected = kNoLimitText;
  WideString trimmed = text;
  while (!trimmed.empty() && trimmed.back() == u' ') trimmed.pop_back();
  while (!trimmed.empty() && trimmed.front() == u' ') trimmed.erase(trimmed.begin());
  if (trimmed.size() != expected.size()) return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    const char16_t c = trimmed[i];
    const char16_t lower = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
    const char e = expected[i] >= 'A' && expected[i] <= 'Z' ? static_cast<char>(expected[i] - 'A' + 'a') : expected[i];
    if (lower != static_cast<char16_t>(e)) return false;
  }
  value = 0;
  return true;
}

// Negative counts become 0. Suggestions are kept as given, even those outside the allowed range;
// SelectInitial filters them.
TManualHyphWord::TManualHyphWord(int32_t letters, std::vector<int32_t> suggestions, int32_t keptLeft,
                                 int32_t keptRight)
    : FLetters(std::max(letters, 0)), FSuggestions(std::move(suggestions)), FKeptLeft(std::max(keptLeft, 0)),
      FKeptRight(std::max(keptRight, 0)) {
  SelectInitial(-1);
}

bool TManualHyphWord::IsSuggested(int32_t position) const {
  return std::find(FSuggestions.begin(), FSuggestions.end(), position) != FSuggestions.end();
}

// With 10 letters, 2 kept left and 3 right, breaks may lie in 3..7: suggestions 2, 5, 8 select 5,
// while a given 4 wins although nobody suggested it. FirstAllowed() is at least 1, so passing -1
// always falls through to the suggestions. Taking the maximum makes their order irrelevant.
void TManualHyphWord::SelectInitial(int32_t given) {
  FSelected = -1;
  if (given >= FirstAllowed() && given <= LastAllowed()) {
    FSelected = given;
    return;
  }
  for (int32_t position : FSuggestions)
    if (position >= FirstAllowed() && position <= LastAllowed()) FSelected = std::max(FSelected, position);
}

void TManualHyphWord::Select(int32_t position) {
  // A short word may have no allowed break: 4 letters with 2 kept on each side give 3..2.
  // std::clamp is undefined for such a reversed range, so this test must come first.
  if (position < 0 || FirstAllowed() > LastAllowed()) {
    FSelected = -1;
    return;
  }
  FSelected = std::clamp(position, FirstAllowed(), LastAllowed());
}

// Widths 7, 5, 8 give 0, 8, 14, 23: one entry more than there are letters.
std::vector<int32_t> TManualHyphWord::GapOffsets(const std::vector<int32_t>& letterWidths) {
  std::vector<int32_t> offsets{0};
  for (int32_t width : letterWidths) offsets.push_back(offsets.back() + width + 1);
  return offsets;
}

// On a tie the left gap wins: with offsets 0, 8, 14 an x of 11 gives gap 1. The result may be a
// gap where no break is allowed; Select brings it into range.
int32_t TManualHyphWord::NearestGap(const std::vector<int32_t>& offsets, int32_t x) {
  int32_t best = 0;
  for (size_t gap = 1; gap < offsets.size(); ++gap)
    if (std::abs(offsets[gap] - x) < std::abs(offsets[static_cast<size_t>(best)] - x)) best = static_cast<int32_t>(gap);
  return best;
}

void TManualHyphWord::SetSuggestions(std::vector<int32_t> suggestions) {
  FSuggestions = std::move(suggestions);
  SelectInitial(-1);
}

TManualHyphLayout LayOutManualHyphForm(const TManualHyphSizes& sizes, bool suggestions) {
  TManualHyphLayout layout;
  const TManualHyphRect& label1 = sizes.Label1;
  constexpr int32_t kEdge = 10, kLabelGap = 10, kButtonsGap = 20, kButtonSpacing = 5;
  // Four buttons 75 wide need 20 + 15 + 300 = 335 pixels.
  int32_t buttonsWidth = 2 * kEdge + (kManualHyphButtons - 1) * kButtonSpacing;
  for (const int32_t width : sizes.ButtonWidths) buttonsWidth += width;
  int32_t clientWidth = std::max({label1.Right() + kEdge, kEdge + sizes.Label2Width + kEdge, buttonsWidth});
  layout.Box = {std::max(label1.Left, (clientWidth - sizes.LastGap - 6) / 2), label1.Bottom() + kLabelGap,
                sizes.BoxWidth, sizes.BoxHeight};
  // Widening happens after the box was placed, and the box is not centred again.
  clientWidth = std::max(clientWidth, layout.Box.Right() + kEdge);
  layout.Label2 = {kEdge, layout.Box.Bottom() + kLabelGap, sizes.Label2Width, sizes.Label2Height};
  layout.Label2Shown = suggestions;
  // A hidden second label still gets its rectangle and counts in the client width; only the height
  // below the box shrinks.
  const int32_t buttonsTop = (suggestions ? layout.Label2.Bottom() : layout.Box.Bottom()) + kButtonsGap;
  int32_t right = clientWidth - kEdge;
  // Placed from the right edge leftwards: at a client width of 335 the 75-pixel buttons start at
  // 250, 170, 90 and 10.
  for (int button = kManualHyphButtons - 1; button >= 0; --button) {
    const int32_t width = sizes.ButtonWidths[button];
    layout.Buttons[button] = {right - width, buttonsTop, width, sizes.ButtonHeight};
    right -= width + kButtonSpacing;
  }
  layout.ClientWidth = clientWidth;
  layout.ClientHeight = buttonsTop + sizes.ButtonHeight + kEdge;
  return layout;
}

namespace {

THyphUserWordStore* gHyphUserWordStore = nullptr;

}  // namespace

THyphUserWordStore::~THyphUserWordStore() = default;

// Only the pointer is kept, so the store must outlive its use here; a later call replaces it and
// nullptr unregisters it.
void RegisterHyphUserWordStore(THyphUserWordStore* store) { gHyphUserWordStore = store; }

THyphUserWordStore& HyphUserWordStore() {
  if (!gHyphUserWordStore) throw std::logic_error("no store of the user's hyphenated words (THyphUserWordStore) is registered");
  return *gHyphUserWordStore;
}
