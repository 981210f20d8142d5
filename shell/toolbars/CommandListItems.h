#pragma once
// What the command lists of the customisation dialogs show for an item: whether it has a
// picture, its text shortened to the room beside the picture, and when its whole text is wanted
// as a hint. The lists' painter (shell/ui/CommandListDraw) draws by these rules.
#include <cstdint>
#include <functional>

#include "core/Types.h"

// The "Separator" item of the lists.
inline constexpr int32_t kSeparatorItem = 0x7FFFFFFF;
// The toolbar's boxes are commands numbered from 200000.
inline bool IsBoxCommand(int32_t command) { return command > 199999 && command != kSeparatorItem; }

// A box, a command with a button picture (imageIndex >= 0), and a number the program has no text
// for (a blank picture) show a picture; any other command shows its text only.
bool CommandItemHasPicture(int32_t command, int32_t imageIndex, bool hasHint);

// A text wider than room loses characters from its end until it, followed by "...", is at most
// room - 2 wide; then the word delimiters at its end go too and "..." is appended.
AnsiString ShortenCommandText(const AnsiString& text, int room, const std::function<int(const AnsiString&)>& width);

// The item's whole text shows as a hint unless it fits: its width + 29 is less than the list's
// width less the vertical scroll bar (counted only when the list scrolls).
bool CommandItemWantsHint(int textWidth, int listWidth, int scrollBarWidth, bool listScrolls);
