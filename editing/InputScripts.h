#pragma once
// Text from an input method: the language a character of another script is written in, and the
// two halves of a character beyond the first plane, which the paragraph keeps as two characters
// that caret moves and deletions take together.
#include <cstdint>

class TDoc;
struct TDocPos;

// The language of a character typed through an input method: the language of its script when
// the keyboard layout's language cannot write it and the script belongs to one language (for
// Cyrillic and Arabic their most widely written language); 0 when the typing language decides
// (Latin, and Han, which several languages share).
int32_t InputCharLanguage(char32_t code);

// While it lives, text typed into a document takes the language (0: the usual choice).
class TScopedInputLanguage {
public:
  explicit TScopedInputLanguage(int32_t language);
  ~TScopedInputLanguage();
  TScopedInputLanguage(const TScopedInputLanguage&) = delete;
  TScopedInputLanguage& operator=(const TScopedInputLanguage&) = delete;

private:
  int32_t FPrevious;
};
// The language TScopedInputLanguage set; 0 when none.
int32_t CurrentInputLanguage();

// Whether the position stands between the two halves of a surrogate pair.
bool SplitsSurrogatePair(TDoc& doc, const TDocPos& pos);
