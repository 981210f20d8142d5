/*
 * Finds the language of a typed character in a table of script ranges, and answers 0 when the
 * active keyboard layout's code page already holds the character. A language in force for a while
 * sits in one variable for the whole program, which a scoped object sets and puts back, so scopes
 * must end in the reverse order of their start. A separate test reads the two characters around a
 * position for surrogate halves.
 */
#include "editing/InputScripts.h"

#include <algorithm>

#include "core/CodePages.h"
#include "core/KeyboardLayouts.h"
#include "document/Doc.h"
#include "editing/TextQueries.h"
#include "platform/CodePage.h"

namespace {

int32_t gInputLanguage = 0;

// The language a script belongs to; 0 for the scripts of many languages.
int32_t ScriptLanguage(char32_t code) {
  struct TScript {
    char32_t First, Last;
    int32_t Language;
  };
  static constexpr TScript kScripts[] = {
      {0x0370, 0x03FF, 0x0408},  // Greek
      {0x1F00, 0x1FFF, 0x0408},  // Greek Extended
      {0x0400, 0x052F, 0x0419},  // Cyrillic: Russian
      {0x0590, 0x05FF, 0x040D},  // Hebrew
      {0x0600, 0x06FF, 0x0401},  // Arabic
      {0x0E00, 0x0E7F, 0x041E},  // Thai
      {0x3040, 0x30FF, 0x0411},  // Hiragana and Katakana: Japanese
      {0x1100, 0x11FF, 0x0412},  // Hangul jamo: Korean
      {0xAC00, 0xD7A3, 0x0412},  // Hangul syllables
  };
  // Both ends of a range belong to it: 0x0416 lies in 0x0400 to 0x052F and gives 0x0419, while
  // 0x4E00 lies in no range and gives 0.
  for (const TScript& script : kScripts)
    if (code >= script.First && code <= script.Last) return script.Language;
  return 0;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

int32_t InputCharLanguage(char32_t code) {
  const int32_t script = ScriptLanguage(code);
  if (script == 0) return 0;
  // A keyboard whose language writes the character names the language itself.
  if (KeyboardLayouts && !KeyboardLayouts->Layouts.empty()) {
    // The clamp keeps an index outside the list from reading past it; the low 16 bits of the
    // layout handle are its language identifier.
    const int index = std::clamp(KeyboardLayouts->ActiveIndex, 0, static_cast<int>(KeyboardLayouts->Layouts.size()) - 1);
    const int32_t keyboard = static_cast<int32_t>(KeyboardLayouts->Layouts[static_cast<size_t>(index)].Hkl & 0xFFFF);
    // The cast loses nothing: a code that gets here lies in a range of the table, and those all
    // end below 0x10000.
    if (CodePageHasChar(LocaleCodePage(static_cast<uint32_t>(keyboard)), static_cast<char16_t>(code))) return 0;
  }
  return script;
}

// Scopes nest: an inner one with 0 suspends the outer language until it ends.
TScopedInputLanguage::TScopedInputLanguage(int32_t language) : FPrevious(gInputLanguage) { gInputLanguage = language; }

TScopedInputLanguage::~TScopedInputLanguage() { gInputLanguage = FPrevious; }

int32_t CurrentInputLanguage() { return gInputLanguage; }

bool SplitsSurrogatePair(TDoc& doc, const TDocPos& pos) {
  if (pos.Char <= 0) return false;
  return IsHighSurrogate(CharAtW(doc, pos.Par, pos.Char - 1)) && IsLowSurrogate(CharAtW(doc, pos.Par, pos.Char));
}
