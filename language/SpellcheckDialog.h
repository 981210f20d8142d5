#pragma once
// What an interactive spellcheck run asks of the user interface and of the editing layer. The
// spellcheck dialog registers itself at start-up; until then the built-in dialog leaves every
// word. Replacements go through the edit dispatcher as text input, one undo step for a run.
#include <cstdint>
#include <string>

#include "core/Types.h"
#include "document/Positions.h"
#include "language/Spellchecker.h"

class TDoc;

// One finding shown by the spellcheck dialog.
struct TSpellcheckQuestion {
  TSpellchecker* Spellchecker = nullptr;
  int32_t Language = 0;
  AnsiString Word;          // or the doubled pair
  bool Doubled = false;
  TSuggestions Suggestions;  // for a doubled pair only the single word
  AnsiString Proposed;      // the proposed replacement
  bool Quiet = false;       // a one-word check: Ignore is disabled
};

enum class TSpellcheckAnswer : uint8_t { Change, Leave, Cancel };

class TSpellcheckDialog {
public:
  virtual ~TSpellcheckDialog();
  // Change answers the replacement in the language's code page.
  virtual TSpellcheckAnswer Ask(const TSpellcheckQuestion& question, AnsiString& replacement) = 0;
};

class TSpellingEdits {
public:
  virtual ~TSpellingEdits();
  // Types text (in the code page) over the range of one paragraph as text input; joinPrevious
  // makes the change one undo step with the change before it.
  virtual void Replace(TDoc& doc, const TDocRange& range, const AnsiString& text, int codePage, bool joinPrevious) = 0;
};

// Types text (in the code page) over the range of one paragraph through the edit dispatcher's
// text input, as an operation of the kind; joinPrevious makes it one undo step with the
// operation before it.
void TypeOverRange(TDoc& doc, const TDocRange& range, const AnsiString& text, int codePage, uint8_t kind,
                   bool joinPrevious);

// The language chooser of a run that met only text without a language: true with the chosen
// language. The built-in answer is Cancel.
class TLanguageChooser {
public:
  virtual ~TLanguageChooser();
  virtual bool ChooseLanguage(const std::string& caption, int32_t helpContext, int32_t& language) = 0;
};

void RegisterSpellcheckDialog(TSpellcheckDialog* dialog);
TSpellcheckDialog& SpellcheckDialog();
// A window asks about each misspelling; without one an interactive check cannot run.
bool SpellcheckDialogRegistered();
void RegisterSpellingEdits(TSpellingEdits* edits);
TSpellingEdits& SpellingEdits();
void RegisterLanguageChooser(TLanguageChooser* chooser);
TLanguageChooser& LanguageChooser();
