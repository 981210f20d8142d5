/*
 * Schedules spellchecking for a list of registered documents: the word being typed, a pass over
 * the rest in the background, and the word at the caret. Typing goes through BeforeTypedCharacter,
 * the insertion, then AfterTypedCharacter, which records an unfinished word as pending or checks a
 * finished one. BackgroundSpellStep advances the pass only while the document's BackgroundSpelling
 * is 5, and ends it as 4 (misspellings), 3 (an unchecked language) or 2 (neither).
 * RestartAutoSpellcheck puts a document back to 5, and IdleCheck uses the state to decide whether
 * the caret's word needs looking at.
 */
#include "language/AutoSpell.h"

#include <algorithm>
#include <chrono>

#include "document/Doc.h"
#include "document/DocHost.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "core/CharClasses.h"
#include "core/LangCompare.h"
#include "language/SpellMarks.h"
#include "language/SpellingText.h"
#include "language/SpellcheckManager.h"

namespace {

// Plain pointers, not owned: a document must be removed before it is destroyed. Registration order
// matters, as the first one stands in when none is active.
std::vector<TDoc*> gDocuments;
TDoc* gActive = nullptr;

}  // namespace

void AddSpellingDocument(TDoc* doc) {
  if (std::find(gDocuments.begin(), gDocuments.end(), doc) == gDocuments.end()) gDocuments.push_back(doc);
}

// Clears the active pointer too, so that ActiveSpellingDocument falls back to the first remaining
// document instead of returning the removed one.
void RemoveSpellingDocument(TDoc* doc) {
  std::erase(gDocuments, doc);
  if (gActive == doc) gActive = nullptr;
}

const std::vector<TDoc*>& SpellingDocuments() { return gDocuments; }

void SetActiveSpellingDocument(TDoc* doc) { gActive = doc; }

TDoc* ActiveSpellingDocument() {
  if (gActive) return gActive;
  return gDocuments.empty() ? nullptr : gDocuments.front();
}

// Does nothing for an unregistered document or one with NoAutoSpell. Any pending typed word is
// dropped, so a caller that still needs it checked must do that first, as CheckTypedWord does.
void RestartAutoSpellcheck(TDoc& doc) {
  if (doc.NoAutoSpell || std::find(gDocuments.begin(), gDocuments.end(), &doc) == gDocuments.end()) return;
  doc.SpellHasMisspellings = false;
  doc.SpellHasUncheckedLanguage = false;
  // Leaving state 1 owes the views a repaint, which BackgroundSpellStep pays when the pass ends
  // unless RepaintSpellMarks has run before.
  if (doc.BackgroundSpelling == 1) doc.SpellMarksRepaintPending = true;
  doc.BackgroundSpelling = 5;
  // The pass walks the text stories: the header/footer being edited, else the main text and notes.
  doc.BackgroundSpellPar = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->Start.Par : 0;
  doc.BackgroundSpellChar = 0;
  doc.HasPendingTypedWord = false;
}

void RepaintSpellMarks(TDoc& doc) {
  if (doc.BackgroundSpelling == 1) return;
  doc.SpellMarksRepaintPending = false;
  doc.RepaintViews();
}

void RestartOpenDocuments() {
  for (TDoc* doc : gDocuments)
    if (doc->BackgroundSpelling != 1) RestartAutoSpellcheck(*doc);
}

void RepaintActiveDocument() {
  if (TDoc* doc = ActiveSpellingDocument()) RepaintSpellMarks(*doc);
}

namespace {

constexpr uint32_t kPendingWordExpiry = 4999;
// Limits how many already checked paragraphs one background step passes over; the loop tests with
// <=, so up to 1025 go by in a step.
constexpr int32_t kSkippedParagraphs = 1024;

// Word-end characters of typing.
bool IsWordEndCharacter(uint8_t c) {
  // The apostrophe (39) and the digits (48 to 57) are left out, so typing them continues the word;
  // AfterTypedCharacter treats 39 separately.
  return (c >= 2 && c <= 15) || c == 17 || (c >= 19 && c <= 21) || (c >= 32 && c <= 37) || (c >= 40 && c <= 47) ||
         (c >= 58 && c <= 64) || (c >= 91 && c <= 95) || (c >= 123 && c <= 126) || c == 128 || c == 130 ||
         c == 132 || c == 133 || c == 147 || c == 148 || c == 153 || c == 169 || c == 171 || c == 174 || c == 187;
}

// The first character of the line that holds a character (the paragraph's start without lines).
int32_t LineStart(const TPar& par, int32_t index) {
  // Without valid lines every index gives 0, so two positions compare as being on the same line
  // and a check starts at the paragraph's beginning.
  if (par.Lines.empty() || !(par.Flags & pfLinesValid)) return 0;
  const int32_t line = par.FindLine(index, 0, false);
  if (line < 0 || line >= static_cast<int32_t>(par.Lines.size())) return 0;
  return par.Lines[line]->FirstChar;
}

}  // namespace

// The count is cut to 32 bits and wraps after about 49.7 days, so times may only be compared by
// unsigned subtraction.
uint32_t SpellTickCount() {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

// Records the word at the caret as pending, or clears the pending mark if there is none. With
// as-you-type checking off, the earlier pending state stays untouched.
void TrackTypedWord(TDoc& doc, bool repaint) {
  if (!(SpellFlags() & sfAsYouType)) return;
  TWordSpan span;
  int32_t language = 0;
  {
    // The flag is set just for the GetWordAt call and then put back, because AfterTypedCharacter
    // sets it around this method and needs it to last through the repaint below.
    const bool typing = doc.TypingWordUnmarked;
    doc.TypingWordUnmarked = true;
    SpellcheckManager().GetWordAt(doc, doc.Edit.Caret, span, language);
    doc.TypingWordUnmarked = typing;
  }
  doc.HasPendingTypedWord = span.Length > 0;
  if (!doc.HasPendingTypedWord) return;
  doc.PendingTypedWordPar = span.Par;
  doc.PendingTypedWordStart = span.Start;
  doc.PendingTypedWordLength = span.Length;
  if (repaint) doc.RepaintViews();
  doc.PendingTypedWordTime = SpellTickCount();
}

// Checks the pending word at once and restarts the background pass. If its paragraph is gone or
// inactive the word is dropped unchecked, but the pass still restarts.
void CheckTypedWord(TDoc& doc, bool repaint) {
  if (!doc.HasPendingTypedWord) return;
  TPar* par = doc.ParAt(doc.PendingTypedWordPar);
  if (par && !doc.IsParInactive(doc.PendingTypedWordPar)) {
    const int32_t start = doc.PendingTypedWordStart;
    TDocRange range{};
    // The range begins at the line holding the character before the word. For a word at 12 of
    // length 5 on a line starting at 0, it runs from 0 to 17.
    range.Start = TDocPos{doc.PendingTypedWordPar, LineStart(*par, std::max(0, start - 1)), 0, 0};
    range.End = TDocPos{doc.PendingTypedWordPar, start + doc.PendingTypedWordLength, 0, 0};
    doc.HasPendingTypedWord = false;
    doc.CheckingTypedWord = true;
    SpellcheckManager().RunSpellcheck(doc, 2, &range);
    doc.CheckingTypedWord = false;
  }
  doc.HasPendingTypedWord = false;
  if (repaint) doc.RepaintViews();
  RestartAutoSpellcheck(doc);
}

// Call before the insertion and hand the result to AfterTypedCharacter as pendingBefore. The flag
// set here stays on during the insertion and is cleared there.
bool BeforeTypedCharacter(TDoc& doc, uint8_t ch) {
  if (!IsWordEndCharacter(ch)) doc.TypingWordUnmarked = true;
  return doc.HasPendingTypedWord;
}

namespace {

// The last mark added that ends right before the typed character is red, and the paragraph's
// marks are current over that character.
bool FollowsMisspelling(TDoc& doc, const TDocPos& caret) {
  TPar* par = doc.ParAt(caret.Par);
  const int32_t typed = caret.Char - 1;
  // Marks made under another manager generation, or not covering the typed character, say nothing
  // reliable about the word.
  if (!par || typed < 0 || par->LanguageStateOrBlank().SpellGeneration != SpellcheckManager().Generation || !par->IsSpellChecked(typed, typed))
    return false;
  const TSpellMarks* marks = FindParSpellMarks(*par);
  if (!marks) return false;
  for (int32_t i = marks->Count - 1; i >= 0; --i) {
    const TSpellMarkRecord record = marks->At(i);
    // After "teh " the caret is at 4 and the typed blank at 3, so a mark with End 3 matches. The
    // search runs from the newest mark back, and the first match decides even when it has another
    // colour.
    if (record.End == typed) return record.Colour == kMisspeltColour;
  }
  return false;
}

}  // namespace

// Returns true when the typed character follows a word marked as misspelt, either before or after
// the check made here.
bool AfterTypedCharacter(TDoc& doc, uint8_t ch, bool pendingBefore) {
  doc.TypingWordUnmarked = false;
  const TDocPos caret = doc.Edit.Caret;
  const bool wordEnd = IsWordEndCharacter(ch);
  // The word left behind was normally checked when the insertion moved the caret out of it.
  const bool misspelt = (wordEnd || ch == 39) && FollowsMisspelling(doc, caret);
  if (!wordEnd) {
    doc.TypingWordUnmarked = true;
    TrackTypedWord(doc, true);
    doc.TypingWordUnmarked = false;
    return misspelt;
  }
  if (!(SpellFlags() & sfAsYouType) || !pendingBefore) return misspelt;
  // The word before the typed character, checked now.
  doc.Edit.Caret.Char = std::max(0, caret.Char - 1);
  TrackTypedWord(doc, false);
  // With no pending word this equals the caret's position, which makes the line comparison below
  // equal and avoids a repaint.
  const int32_t wordStart = doc.HasPendingTypedWord ? doc.PendingTypedWordStart : caret.Char;
  CheckTypedWord(doc, false);
  doc.Edit.Caret = caret;
  // A word begun on an earlier line than the caret's is painted again up to the caret.
  TPar* par = doc.ParAt(caret.Par);
  if (par && !doc.HasPendingTypedWord && LineStart(*par, wordStart) != LineStart(*par, caret.Char)) doc.RepaintViews();
  return misspelt || FollowsMisspelling(doc, caret);
}

void BackgroundSpellStep(TDoc& doc, uint32_t nowMs) {
  if (doc.BackgroundSpelling != 5) return;
  TSpellcheckManager& manager = SpellcheckManager();
  // Unsigned subtraction survives the wrap: a word recorded at 4294967000 and a step at 5000 are
  // 5296 ms apart, so the word has expired.
  if (doc.HasPendingTypedWord && nowMs - doc.PendingTypedWordTime > kPendingWordExpiry) CheckTypedWord(doc, true);
  const int32_t lastPar = doc.EditedHeaderFooter ? doc.EditedHeaderFooter->End.Par : doc.StoryEnd(stEndnotes);
  // Checked paragraphs are passed over only from a paragraph's start and outside a header or
  // footer. The pending word's paragraph stops the skipping even if checked.
  if (doc.BackgroundSpellChar == 0 && !doc.EditedHeaderFooter) {
    int32_t skipped = 0;
    while (doc.BackgroundSpellPar <= lastPar && skipped <= kSkippedParagraphs) {
      TPar* par = doc.ParAt(doc.BackgroundSpellPar);
      if (!par || (doc.HasPendingTypedWord && doc.PendingTypedWordPar == doc.BackgroundSpellPar) ||
          !par->IsSpellChecked(0, std::max(0, par->CharCount() - 1)))
        break;
      if (const TSpellMarks* marks = FindParSpellMarks(*par)) {
        // A restart cleared these flags, so the marks of skipped paragraphs must be counted again
        // or the final state would miss them.
        doc.SpellHasMisspellings |= marks->HasMisspellingMark;
        doc.SpellHasUncheckedLanguage |= marks->HasUncheckedLanguageMark;
      }
      ++doc.BackgroundSpellPar;
      ++skipped;
    }
  }
  const TPar* last = doc.ParAt(lastPar);
  const int32_t lastChar = last ? std::max(0, last->CharCount() - 1) : 0;
  // Reads the position afresh at each call, so it can be asked both before and after the run.
  auto atEnd = [&] {
    return doc.BackgroundSpellPar > lastPar ||
           (doc.BackgroundSpellPar == lastPar && doc.BackgroundSpellChar >= lastChar);
  };
  if (!atEnd()) manager.RunSpellcheck(doc, 1, nullptr);
  // A pending word holds the state at 5; otherwise later steps would return at once and never
  // check it on expiry.
  if (atEnd() && !doc.HasPendingTypedWord) {
    doc.BackgroundSpelling = doc.SpellHasMisspellings ? 4 : doc.SpellHasUncheckedLanguage ? 3 : 2;
    if (doc.SpellMarksRepaintPending) RepaintSpellMarks(doc);
  }
}

// Fills MisspeltWordAtCaret. Word, Language and the range fields are written only when a word is
// found, so they are valid only if Span.Length is above 0.
void TSpellcheckManager::CheckWordAtCaret() {
  TMisspeltWordAtCaretPos& record = MisspeltWordAtCaret;
  record.Misspelt = false;
  record.Doubled = false;
  record.NoSpellchecker = false;
  record.Spellchecker = nullptr;
  record.Suggestions.clear();
  record.Span = TWordSpan{};
  TDoc* doc = ActiveSpellingDocument();
  if (!doc) return;
  TWordSpan span;
  int32_t language = 0;
  GetWordAt(*doc, doc->Edit.Caret, span, language);
  if (span.Length <= 0) {
    // The word just before the delimiters at the caret.
    TDocPos back = doc->Edit.Caret;
    const TPar* par = doc->ParAt(back.Par);
    const AnsiString text = par ? ParagraphText(*par) : AnsiString();
    int32_t passed = 0;
    // With the caret at 5 after "cat, " this passes the blank and the comma, and the word is
    // looked up at 3.
    while (back.Char > 0 && back.Char <= static_cast<int32_t>(text.size()) &&
           IsDelimiterChar[static_cast<uint8_t>(text[back.Char - 1])]) {
      --back.Char;
      ++passed;
    }
    if (passed > 0) GetWordAt(*doc, back, span, language);
  }
  record.Span = span;
  if (span.Length <= 0 || span.Address) {
    record.Span.Length = 0;
    return;
  }
  TPar* par = doc->ParAt(span.Par);
  const AnsiString text = ParagraphText(*par);
  record.Word = text.substr(span.Start, span.Length);
  record.Language = language;
  record.RangeStartPar = record.RangeEndPar = span.Par;
  record.RangeStartChar = span.Start;
  record.RangeEndChar = span.End();
  if (doc->BackgroundSpelling == 1) {
    // The restart comes first because RepaintSpellMarks does nothing in state 1.
    RestartAutoSpellcheck(*doc);
    RepaintSpellMarks(*doc);
  }
  record.NoSpellchecker = !HasSpellchecker(language);
  record.Spellchecker = record.NoSpellchecker ? nullptr : FindSpellchecker(language, true);
  if (!record.Spellchecker) {
    record.NoSpellchecker = true;
    return;
  }
  TSpellchecker& s = *record.Spellchecker;
  SetSpellingDocument(doc);
  const AnsiString word = NormalizeQuotes(record.Word, language);
  // Both checks must agree: the context check runs only for a word already found misspelt, and can
  // still clear it.
  record.Misspelt = s.CheckSpelling(word, &span, language, &record.Suggestions, true) == crMisspelt &&
                    s.CheckInContext(*doc, span, word, &record.Suggestions, language) == crMisspelt;
  if (record.Misspelt || !(SpellFlags() & sfReportDoubled)) return;
  int32_t blanks = span.Start;
  while (blanks > 0 && text[blanks - 1] == ' ') --blanks;
  if (blanks == span.Start) return;
  TWordSpan previous;
  int32_t previousLanguage = 0;
  GetWordAt(*doc, TDocPos{span.Par, blanks, 0, 0}, previous, previousLanguage);
  // For "the the" with the second word at 4, blanks is 3 and the previous word must end there with
  // the same length, 3.
  if (previous.Length != span.Length || previous.End() != blanks) return;
  const AnsiString first = text.substr(previous.Start, previous.Length);
  // Repeated numbers such as "10 10" are not reported as doubled words.
  if (!first.empty() && std::all_of(first.begin(), first.end(), [](char c) { return c >= '0' && c <= '9'; })) return;
  if (!LangSameText(first, record.Word)) return;
  const AnsiString pair = text.substr(previous.Start, span.End() - previous.Start);
  TWordSpan both = previous;
  both.Length = span.End() - previous.Start;
  // The pair is checked as one text, blanks included ("the the", length 7), so a repetition the
  // spellchecker accepts is not reported.
  if (s.CheckWord(pair, nullptr, language, nullptr) == crMisspelt &&
      s.CheckInContext(*doc, both, pair, nullptr, language) == crMisspelt) {
    record.Misspelt = true;
    record.Doubled = true;
    record.PairText = pair;
  }
}

// Returns whether the caret's word has something to report: a misspelling in states 4 and 5, a
// missing spellchecker in state 3. State 1 only starts a pass.
bool TSpellcheckManager::IdleCheck() {
  TDoc* doc = ActiveSpellingDocument();
  if (!doc) return false;
  CheckTypedWord(*doc, true);
  switch (doc->BackgroundSpelling) {
    case 4:
      RunSpellcheck(*doc, 3, nullptr);
      CheckWordAtCaret();
      return MisspeltWordAtCaret.Misspelt;
    case 5:
      // The pass is still under way, so the caret's word is examined only once some misspelling
      // has been found.
      if (!doc->SpellHasMisspellings) return false;
      RunSpellcheck(*doc, 3, nullptr);
      CheckWordAtCaret();
      return MisspeltWordAtCaret.Misspelt;
    case 3:
      RunSpellcheck(*doc, 4, nullptr);
      CheckWordAtCaret();
      return MisspeltWordAtCaret.NoSpellchecker;
    case 1:
      RestartAutoSpellcheck(*doc);
      return false;
    default:
      return false;
  }
}
