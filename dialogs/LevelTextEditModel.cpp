/*
 * Models a one-line edit field of limited length whose UTF-16 items can each have their own width.
 * Edits and caret moves change FItems or FCaret and then go through SetFirstVisible, which
 * measures the items again and scrolls so that the caret stays in view. Hit testing and caret
 * placement read the widths stored there, so a change to the items must be followed by that call
 * before they are used.
 */
#include "dialogs/LevelTextEditModel.h"

#include <algorithm>

namespace {

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

}  // namespace

void TLevelTextEditModel::SetText(const WideString& text, int32_t caret) {
  // The text is cut to the limit before the caret is clamped, so the caret cannot point past the
  // kept items.
  FItems.assign(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(std::min<size_t>(text.size(), kMaxLevelTextItems)));
  FCaret = std::clamp(caret, 0, static_cast<int32_t>(FItems.size()));
  FFirstVisible = 0;
  SetFirstVisible(0);
}

void TLevelTextEditModel::SetCaretIndex(int32_t index) {
  FCaret = std::clamp(index, 0, static_cast<int32_t>(FItems.size()));
  SetFirstVisible(FFirstVisible);
}

void TLevelTextEditModel::SetClientWidth(int32_t width) {
  FClientWidth = width;
  SetFirstVisible(FFirstVisible);
}

// Index is only a wish: it is clamped, lowered to fill spare room, then adjusted to the caret.
// Widths are measured first because the steps below and VisibleCount index FWidths by item.
void TLevelTextEditModel::SetFirstVisible(int32_t index) {
  FWidths.clear();
  for (const char16_t item : FItems) FWidths.push_back(FItemWidth ? FItemWidth(item) : 0);
  const int32_t count = static_cast<int32_t>(FItems.size());
  FFirstVisible = std::clamp(index, 0, std::max(count - 1, 0));
  // Lowered while the items from it leave room that earlier items could fill.
  while (FFirstVisible > 0) {
    // With a client width of 106 the room is 100. For five items of width 30 and index 4, starting
    // at 3 uses 60 and at 2 uses 90, but 1 would need 120, so the view starts at 2.
    int32_t used = 0;
    for (int32_t i = FFirstVisible - 1; i < count; ++i) used += FWidths[static_cast<size_t>(i)];
    if (used > FClientWidth - 6) break;
    --FFirstVisible;
  }
  // A caret left of the view pulls the start back to it. One beyond the right end moves the start
  // on item by item, counting anew each time because widths differ; a caret just after the last
  // visible item is still in view.
  FFirstVisible = std::min(FFirstVisible, FCaret);
  while (FFirstVisible < count && FFirstVisible + VisibleCount() < FCaret) ++FFirstVisible;
}

int32_t TLevelTextEditModel::VisibleCount() const {
  const int32_t count = static_cast<int32_t>(FItems.size());
  if (count == 0) return 0;
  int32_t used = 0, visible = 0;
  for (int32_t i = FFirstVisible; i < count; ++i) {
    used += FWidths[static_cast<size_t>(i)];
    if (used > FClientWidth - 6) break;
    ++visible;
  }
  // At least one item counts as visible even when it is wider than the field, which lets the
  // scroll loop in SetFirstVisible reach the caret.
  return std::max(visible, 1);
}

// Answers a caret position, not the item hit: the left half of an item gives the place before it,
// the right half the place after. For a first item of width 10, x = 7 gives its own index and x =
// 8 the next. The start at 3 matches CaretX.
int32_t TLevelTextEditModel::IndexAtX(int32_t x) const {
  int32_t left = 3;
  const int32_t last = FFirstVisible + VisibleCount();
  for (int32_t i = FFirstVisible; i < last; ++i) {
    const int32_t width = FWidths[static_cast<size_t>(i)];
    if (left + width / 2 > x) return i;
    left += width;
  }
  return last;
}

int32_t TLevelTextEditModel::CaretX() const {
  int32_t x = 3;
  for (int32_t i = FFirstVisible; i < FCaret && i < static_cast<int32_t>(FWidths.size()); ++i) x += FWidths[static_cast<size_t>(i)];
  return x;
}

void TLevelTextEditModel::Relayout() { SetFirstVisible(FFirstVisible); }

bool TLevelTextEditModel::Backspace() {
  if (FItems.empty() || FCaret == 0) return false;
  FItems.erase(FItems.begin() + FCaret - 1);
  // The removed item stood before the caret, so the caret moves back with the text; Delete removes
  // the one after it and leaves the caret in place.
  --FCaret;
  Relayout();
  return true;
}

bool TLevelTextEditModel::Delete() {
  if (FItems.empty() || FCaret >= static_cast<int32_t>(FItems.size())) return false;
  FItems.erase(FItems.begin() + FCaret);
  Relayout();
  return true;
}

// Takes all of the text or none. False means only that it would exceed the limit; empty text and
// control characters change nothing and still answer true.
bool TLevelTextEditModel::Type(const WideString& text) {
  if (text.empty()) return true;
  for (const char16_t ch : text)
    if (ch < 32) return true;  // a control key: no character
  if (FItems.size() + text.size() > kMaxLevelTextItems) return false;
  FItems.insert(FItems.begin() + FCaret, text.begin(), text.end());
  FCaret += static_cast<int32_t>(text.size());
  Relayout();
  return true;
}

// Unlike Type, keeps as much as fits and stops at the first control character, so "ab\rcd" inserts
// "ab". The answer is false when nothing went in.
bool TLevelTextEditModel::Paste(const WideString& text) {
  int32_t inserted = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t ch = text[i];
    if (ch < 32) break;
    // A pair of surrogates is one character: both fit or neither goes in.
    const size_t units = IsHighSurrogate(ch) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    if (FItems.size() + units > kMaxLevelTextItems) break;
    FItems.insert(FItems.begin() + FCaret, text.begin() + static_cast<std::ptrdiff_t>(i),
                  text.begin() + static_cast<std::ptrdiff_t>(i + units));
    FCaret += static_cast<int32_t>(units);
    inserted += static_cast<int32_t>(units);
    // Steps over the second half of a pair, which has already been inserted.
    i += units - 1;
  }
  Relayout();
  return inserted > 0;
}

void TLevelTextEditModel::Home() {
  FCaret = 0;
  Relayout();
}

void TLevelTextEditModel::End() {
  FCaret = static_cast<int32_t>(FItems.size());
  Relayout();
}

void TLevelTextEditModel::Left() {
  if (FCaret > 0) --FCaret;
  Relayout();
}

void TLevelTextEditModel::Right() {
  if (FCaret < static_cast<int32_t>(FItems.size())) ++FCaret;
  Relayout();
}
