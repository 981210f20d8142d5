#pragma once
// Manual hyphenation: a run over the selection (or the caret's story) that offers, line by line,
// the word pushed to the next line for a break of the user's choice. Each word's change (its old
// optional hyphens out, the chosen one in) is one undo step.
#include <cstdint>
#include <vector>

#include "core/Types.h"

class TDoc;

// The manual hyphenation dialog. Built-in: cancelled (false).
class TManualHyphenationDialog {
public:
  virtual ~TManualHyphenationDialog();
  // The word (its letters without optional hyphens) with the break points the language's
  // patterns suggest (letters before the break, ascending) and the break its optional hyphen
  // already gives (-1: none). True when the user chose: position is then the letters before
  // the new break, or -1 for none. False cancels the run.
  virtual bool ManualHyphenateWord(TDoc& doc, const AnsiString& word, int32_t language,
                                   const std::vector<int32_t>& suggestions, int32_t& position);
};
void RegisterManualHyphenationDialog(TManualHyphenationDialog* dialog);

// Sets the hyphenation options (automatic flags, zone, consecutive limit) as edit action 47, then
// runs manual hyphenation and reports the end ("Hyphenation is complete.", naming the paragraphs
// skipped for their "Do not hyphenate" attribute). False when the user cancelled.
bool HyphenateRange(TDoc& doc, const int32_t options[3]);
