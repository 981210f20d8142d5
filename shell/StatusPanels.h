#pragma once
// What the thirteen panels of the status bar show for the active document, their hints and
// double clicks and context menus, and the hints of the spellcheck states. (The panels' names
// for the customisation are StatusBarItemNames.)
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/Types.h"

struct TStatusValues {
  bool PageLayout = true;  // else a draft view
  int32_t CaretPage = 1, PageCount = 1, Section = 1, SectionCount = 1;
  AnsiString VerticalPosition;  // in the measurement unit, with it
  bool HasSelection = false;
  int32_t Line = 1, Column = 1;
  bool Modified = false;
  bool IsVavuroRuzeDoc = false;
  bool InsertMode = true;
  AnsiString Language;  // empty when mixed
  int64_t CharsWithoutSpaces = 0, CharsWithSpaces = 0, Words = 0;
  bool CountsKnown = true;  // else the count panels are empty until the background count
  std::optional<int64_t> FileSize;  // none without a file
  int64_t WritingTimeMs = 0, TypedChars = 0;
  AnsiString ThousandsSeparator = ",";
  int SpellcheckState = 1;  // of automatic spellchecking (below)
  int SpellingAnimation = 0;  // 0-5: the frame of state 5 shown now
  // The status icons of panel 4.
  bool SafeCopyCreated = false, RestoredFromSafeCopy = false, Encrypted = false;
};

// The panel's text without the leading blank of text panels; "" for the drawn panels 4 and 6.
AnsiString StatusPanelText(int kind, const TStatusValues& values);
// The status icons panel 4 shows, left to right, kStatusIconSpacing pixels apart: 0 a Safe Copy
// was created, 1 restored from a Safe Copy, 2 an encrypted document.
inline constexpr int kStatusIconSpacing = 15;
std::vector<int> StatusIcons(const TStatusValues& values);
// The hint of the icon under the mouse, x pixels from the panel's first icon; "" off the icons.
const char* StatusIconHint(const TStatusValues& values, int x);
// The frame of the spelling strip for a state: the checking state (5) moves over six frames.
int SpellcheckIconFrame(int state, int animation);
// "" for panels without a hint (9).
const char* StatusPanelHint(int kind);
// States 0-5 of automatic spellchecking.
const char* SpellcheckStateHint(int state);
// What a double click on a panel runs: a command, or Go To (203600) with a target kind (0 page,
// 1 section, 3 line). Command 0: nothing.
struct TPanelAction {
  int32_t Command = 0;
  int32_t GoToTarget = -1;
};
TPanelAction StatusPanelDoubleClick(int kind, const TStatusValues& values, bool leftHalf);

// The context menu layout of a panel kind: the spellcheck panel's (none in print preview), the
// writing panels', else the status bar's own.
const char* StatusBarMenuName(int kind, bool inPrintPreview);

AnsiString GroupThousands(int64_t value, const AnsiString& separator);
