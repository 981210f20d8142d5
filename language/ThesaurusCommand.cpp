/*
 * Replaces the selected text or the word at the caret with a choice from the thesaurus window.
 * ThesaurusWord settles the range, then LookUpInThesaurus normalises its characters, shows the
 * window and gives the answer the typed word's apostrophe and case before typing it over the
 * range. When a step fails or nothing is chosen, the document is left as it was.
 */
#include "language/ThesaurusCommand.h"

#include <algorithm>

#include "core/LangCase.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "editing/Operation.h"
#include "editing/TextQueries.h"
#include "language/SpellcheckDialog.h"
#include "language/SpellcheckManager.h"
#include "language/SpellingText.h"
#include "language/Thesaurus.h"

namespace {

constexpr int32_t kMaxWordLength = 63;
constexpr int kThesaurusCodePage = 1252;

// The word to look up: a single selected range within one paragraph that starts and ends on
// word boundaries and is shorter than 64 characters, or without a selection the word at the
// caret as the spellcheck finds it.
bool ThesaurusWord(TDoc& doc, TDocRange& range) {
  if (doc.Edit.HasSelection()) {
    if (doc.Edit.Selection.Count() != 1) return false;
    doc.Edit.Selection.GetBounds(range);
    if (range.Start.Par != range.End.Par || range.End.Char <= range.Start.Char ||
        range.End.Char - range.Start.Char > kMaxWordLength)
      return false;
    TDocSpan first, last;
    GetWordAt(doc, range.Start, first);
    // The range's end is exclusive, so the last word is sought one character earlier. The first
    // and last word may differ, which lets a selection span several words.
    GetWordAt(doc, TDocPos{range.End.Par, range.End.Char - 1, 0, 0}, last);
    return first.Count > 0 && last.Count > 0 && first.Pos.Char == range.Start.Char &&
           last.Pos.Char + last.Count == range.End.Char;
  }
  TWordSpan span;
  int32_t language = 0;
  SpellcheckManager().GetWordAt(doc, doc.Edit.Caret, span, language);
  if (span.Length < 1 || span.Length > kMaxWordLength) return false;
  range.Start = TDocPos{span.Par, span.Start, 0, 0};
  range.End = TDocPos{span.Par, span.End(), 0, 0};
  return true;
}

}  // namespace

// Checks the window, the data files and an English language number (low ten bits 9), but not the
// word itself, so the command can be enabled and still find nothing to look up.
bool ThesaurusCommandEnabled(TDoc& doc) {
  if (!ThesaurusWindow() || !EnglishThesaurusInstalled()) return false;
  TDocRange range{};
  if (doc.Edit.HasSelection()) doc.Edit.Selection.GetBounds(range);
  else range.Start = doc.Edit.Caret;
  const TPar* par = doc.ParAt(range.Start.Par);
  return par && (LanguageAt(*par, range.Start.Char) & 0x3FF) == 9;
}

bool LookUpInThesaurus(TDoc& doc) {
  const TShowThesaurus show = ThesaurusWindow();
  TDocRange range{};
  if (!show || !ThesaurusWord(doc, range)) return false;
  const TPar* par = doc.ParAt(range.Start.Par);
  if (!par) return false;
  const int32_t language = LanguageAt(*par, range.Start.Char);
  // ParagraphChars is a view into the paragraph; the copy can be changed and outlives edits.
  AnsiString word(ParagraphChars(*par).substr(range.Start.Char, range.End.Char - range.Start.Char));
  char apostrophe = '\'';
  for (char& c : word) {
    if (c == '\r') c = '-';
    if (IsSpellingApostrophe(static_cast<uint8_t>(c), language)) {
      // The typed form is remembered, the last one if several occur, and put back into the
      // replacement, so a word written with character 146 gets 146 again.
      apostrophe = c;
      c = '\'';
    }
  }
  AnsiString result;
  if (!show(word, result) || result.empty()) return false;
  std::replace(result.begin(), result.end(), '\'', apostrophe);
  // "HAPPY" with "glad" gives "GLAD", and "Happy" gives "Glad". A choice with capitals of its own
  // is kept unless the word is all capitals.
  if (IsAllUpper(word)) result = LangUpperCase(result);
  else if (IsUpperChar(word[0]) && IsAllLower(result)) result[0] = LangUpperChar(result[0]);
  TypeOverRange(doc, range, result, kThesaurusCodePage, okThesaurus, false);
  return true;
}
