#pragma once
// The end of a successful load: the document takes over the file name and size (or keeps no
// file), the paragraphs are closed off, the caret to restore is settled and the document
// finishes itself (TLoadTarget::FinishLoad).
#include <cstdint>

class TLoadState;

void FinishLoad(TLoadState& state);

// The caret read from a file, clamped into the document: the paragraph to 0..lastPar, the
// character to 0..(length of that paragraph - 1).
struct TCaretPos {
  int32_t Par = 0;
  int32_t Char = 0;
};
TCaretPos ClampRestoredCaret(int32_t par, int32_t character, int32_t lastPar, int32_t parLength);
