/*
 * Decides what a typed character does in an open menu. ProcessMenuChar first collects the items
 * whose "&" letter matches and only if there are none, enabled or disabled, compares first
 * characters. Choose then turns the enabled matches into an action.
 */
#include "core/MenuChars.h"

namespace {

char16_t FirstCharOf(const WideString& caption) {
  size_t i = 0;
  // A single leading "&" is skipped, while "&&x" yields the "&" itself.
  if (caption.size() > 1 && caption[0] == u'&' && caption[1] != u'&') i = 1;
  return i < caption.size() ? caption[i] : 0;
}

// matches must not be empty and must be in ascending order. With matches 1, 4 and 6, a highlight
// at 4 selects 6, and a highlight at 6 wraps round to 1.
TMenuCharResult Choose(const std::vector<int>& matches, int highlighted) {
  if (matches.size() == 1) return {TMenuCharAction::Execute, matches.front()};
  for (int index : matches)
    if (index > highlighted) return {TMenuCharAction::Select, index};
  return {TMenuCharAction::Select, matches.front()};
}

}  // namespace

char16_t AcceleratorOf(const WideString& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1];
    // Steps over both characters of "&&", so "A&&&B" gives B. A lone "&" at the end is never
    // reached.
    ++i;
  }
  return 0;
}

TMenuCharResult ProcessMenuChar(const std::vector<TMenuCharItem>& items, char16_t ch, int highlighted,
                                const std::function<char16_t(char16_t)>& fold) {
  const char16_t wanted = fold(ch);
  std::vector<int> enabled;
  bool anyAccel = false;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Caption == u"-") continue;
    const char16_t accel = AcceleratorOf(items[i].Caption);
    if (accel == 0 || fold(accel) != wanted) continue;
    anyAccel = true;
    if (items[i].Enabled) enabled.push_back(static_cast<int>(i));
  }
  if (!enabled.empty()) return Choose(enabled, highlighted);
  if (anyAccel) return {};  // only disabled items have the letter

  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].Caption == u"-" || items[i].Caption.empty()) continue;
    if (fold(FirstCharOf(items[i].Caption)) != wanted) continue;
    // A disabled match ends the search at once, whatever enabled matches came before it.
    if (!items[i].Enabled) return {TMenuCharAction::Close, static_cast<int>(i)};
    enabled.push_back(static_cast<int>(i));
  }
  if (!enabled.empty()) return Choose(enabled, highlighted);
  return {};
}
