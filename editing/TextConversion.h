#pragma once
// Text conversions that rewrite the characters of a selection in place and keep its formatting:
// upper, lower and inverted case, sentence case and heading case, and the move of its fonts to
// another character set (edit action 24). A character keeps its place and its length: case is
// the single-character mapping of the language in force at it, and a character without a
// one-byte counterpart stays as it is. Text typed with the wrong keyboard layout becomes what the
// same keys give in another layout of the keyboard-layout manager.
#include <cstdint>

class TCompoundFragment;
class TDoc;
struct TDocRange;

enum TTextConversion : int32_t {
  tcKeyboardLayout = 0,
  tcUpperCase = 1,
  tcLowerCase = 2,
  tcInvertCase = 3,
  tcSentenceCase = 4,
  tcHeadingCase = 5,
  tcFontCharset = 6,
};

// The layouts a keyboard-layout conversion goes between, as indexes into the keyboard-layout
// manager's list. Kind 0: from the active layout to the one before it in the list (the last one
// when the active one is the first); 1: the same, with the layout of the document's current
// language as the source; 2: the two given indexes.
struct TLayoutConversion {
  int32_t Kind = 2, Source = 0, Target = 0;
};

// The dialog that chooses the two layouts of a conversion of kind 1, opened with the pair the
// kind presets (indexes into the manager's list). The program registers it; a conversion of
// kind 1 without one is an error.
class TKeyboardLayoutsDialog {
public:
  virtual ~TKeyboardLayoutsDialog();
  // True with the layouts to convert between; false cancels the whole command.
  virtual bool ChooseKeyboardLayouts(int32_t& source, int32_t& target) = 0;
};
void RegisterKeyboardLayoutsDialog(TKeyboardLayoutsDialog* dialog);

// Flag of ConvertText: the selection of before is selected again afterwards.
inline constexpr uint16_t kConvertReselect = 2;

// Converts every range of the range (when given) or of the fragment. Value: for the character
// set conversion minus a code page, or a language identifier; for the keyboard-layout
// conversion the kind of TLayoutConversion, whose indexes layouts gives (kind 2). An empty range converts
// the word at the caret (the sentence before the caret for sentence case) when formatting
// without a selection is on, else it is refused with a message.
void ConvertText(TDoc& doc, const TCompoundFragment& fragment, const TDocRange* range, int32_t value,
                 uint16_t flags, int32_t conversion, const TLayoutConversion* layouts = nullptr);

// Registers edit action 24.
void RegisterTextConversionActions();
