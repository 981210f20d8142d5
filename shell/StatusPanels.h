#pragma once
// What the thirteen panels of the status bar show for the active document, their hints and
// double clicks and context menus, and the hints of the spellcheck states. (The panels' names
// for the customisation are StatusBarItemNames.)
#include <cstdint>
#include <optional>
#include <string>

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
  std::optional<int64_t> FileSize;  // none without a file
  int64_t WritingTimeMs = 0, TypedChars = 0;
  AnsiString ThousandsSeparator = ",";
  int SpellcheckState = 1;  // of automatic spellchecking (below)
};

// The panel's text without the leading blank of text panels; "" for the drawn panels 4 and 6.
AnsiString StatusPanelText(int kind, const TStatusValues& values);
// "" for panels without a hint (9).
const char* StatusPanelHint(int kind);
// States 0-5 of automatic spellchecking.
const char* SpellcheckStateHint(int state);
// The frame of the spelling icon: one per state, and six frames that state 5 (checking) cycles
// through, one a step of the animation.
inline constexpr int kSpellcheckAnimationFrames = 6;
int SpellcheckIconFrame(int state, int animationStep);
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
