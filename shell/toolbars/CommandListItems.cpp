/*
 * Decides on the picture, the shortened text and the hint of one list item from values the caller
 * passes in.
 */
#include "shell/toolbars/CommandListItems.h"

#include "core/CharClasses.h"

bool CommandItemHasPicture(int32_t command, int32_t imageIndex, bool hasHint) {
  if (command == kSeparatorItem) return false;
  return IsBoxCommand(command) || imageIndex >= 0 || !hasHint;
}

AnsiString ShortenCommandText(const AnsiString& text, int room, const std::function<int(const AnsiString&)>& width) {
  if (width(text) <= room) return text;
  AnsiString shortened = text;
  while (!shortened.empty() && width(shortened + "...") > room - 2) shortened.pop_back();
  while (!shortened.empty() && IsDelimiterChar[static_cast<uint8_t>(shortened.back())]) shortened.pop_back();
  return shortened + "...";
}

// Equality counts as too wide: in a list 200 wide that does not scroll, 171 + 29 reaches 200 and
// wants the hint.
bool CommandItemWantsHint(int textWidth, int listWidth, int scrollBarWidth, bool listScrolls) {
  return textWidth + 29 >= listWidth - (listScrolls ? scrollBarWidth : 0);
}
