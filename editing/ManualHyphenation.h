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
  // patterns suggest (letters before the break, ascending), the letters at its end that no
  // break may split off (those whose break would not fit the line: keptRight), and the break
  // its optional hyphen already gives (-1: none). True when the user chose: position is then
  // the letters before the new break, or -1 for none. False cancels the run.
  virtual bool ManualHyphenateWord(TDoc& doc, const AnsiString& word, int32_t language,
                                   const std::vector<int32_t>& suggestions, int32_t keptRight, int32_t& position);
};
void RegisterManualHyphenationDialog(TManualHyphenationDialog* dialog);

// A document's hyphenation options as its options dialog edits them.
struct THyphenationSettings {
  bool AutoHyphenate = false;
  bool HyphenateCaps = true;
  int32_t HyphenationZone = 360;        // twips
  int32_t ConsecutiveHyphenLimit = 0;   // 0 = no limit
};

// What the options dialog answers.
enum THyphenationOptionsResult : int32_t { hoOk = 0, hoCancelled = 1, hoManual = 2 };

// The hyphenation options dialog for a language. Built-in: cancelled.
class THyphenationOptionsDialog {
public:
  virtual ~THyphenationOptionsDialog();
  virtual int32_t EditHyphenationOptions(THyphenationSettings& settings, int32_t language);
};
void RegisterHyphenationOptionsDialog(THyphenationOptionsDialog* dialog);

// The document's options as the dialog edits them, and as the three values of edit action 47.
THyphenationSettings HyphenationSettingsOf(const TDoc& doc);
void HyphenationValues(const THyphenationSettings& settings, int32_t values[3]);

// The hyphenation command: the options dialog on a copy of the document's options, in the
// language of the selection (at the caret when mixed); OK applies them as edit action 47, Manual
// hyphenates the selection or the caret's story with them.
void EditHyphenation(TDoc& doc);

// Sets the hyphenation options (automatic flags, zone, consecutive limit) as edit action 47, then
// runs manual hyphenation and reports the end ("Hyphenation is complete.", naming the paragraphs
// skipped for their "Do not hyphenate" attribute). False when the user cancelled.
bool HyphenateRange(TDoc& doc, const int32_t options[3]);
