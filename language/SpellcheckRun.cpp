// Spellcheck runs: the word step that every mode shares, and the background, given-range,
// next-misspelling and next-unchecked-language runs (TSpellcheckManager::RunSpellcheck).
#include <algorithm>
#include <chrono>
#include <cstring>

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/GlobalObjects.h"
#include "core/Messages.h"
#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Line.h"
#include "document/Par.h"
#include "editing/EditDispatcher.h"
#include "editing/CaretMoves.h"
#include "editing/EditingHost.h"
#include "editing/Selection.h"
#include "editing/TextQueries.h"
#include "language/AutocorrectRules.h"
#include "language/SpellcheckDialog.h"
#include "language/SpellMarks.h"
#include "language/SpellcheckLexicon.h"
#include "language/SpellcheckManager.h"
#include "language/SpellcheckerDownload.h"
#include "language/SpellingText.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

using TClock = std::chrono::steady_clock;

// Length of a background slice in character positions, counted before Widen carries its ends out
// to whole words.
constexpr int32_t kSliceChars = 32;
// Run tests this limit between background slices, not inside one, so a slice that has begun is
// finished even if it takes longer.
constexpr auto kSliceTime = std::chrono::milliseconds(10);
// Stands for text with no language coding. WordStep tests for it before looking for a
// spellchecker, so such words are counted and skipped, not checked.
constexpr int32_t kNoLanguage = 1024;
constexpr int32_t kLanguageChooserHelp = 16000;

// The code page a word of the language is written in.
int CodePageOfLanguage(int32_t language) {
  // The no-language value is not a locale to look up, so text without coding falls back to the
  // user's own code page.
  return language == kNoLanguage ? UserAnsiCodePage : LocaleCodePage(static_cast<uint32_t>(language));
}

// An empty string does not count as digits. The doubled-word test uses this to let repeated
// numbers such as "10 10" pass.
bool IsDigits(const AnsiString& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Orders by paragraph, then by character. The other fields of a position take no part, so two
// positions differing only there count as equal.
bool Less(const TDocPos& a, const TDocPos& b) { return a.Par < b.Par || (a.Par == b.Par && a.Char < b.Char); }

// The last character position of a paragraph (its paragraph mark).
int32_t ParEnd(const TPar& par) { return std::max(0, par.CharCount() - 1); }

// One object serves one run. Run picks the range for the mode, CheckRange walks it, and WordStep
// handles one word or gap at a time. They work together through the members below: WordStep and
// its helpers set Stopped, Found and the counters, and the callers decide from these whether to go
// on, wrap round or report.
class TSpellcheckRun {
public:
  TSpellcheckRun(TSpellcheckManager& manager, TDoc& doc, int mode, bool quiet)
      : M(manager), Doc(doc), Mode(mode), Quiet(quiet) {}

  // The range is read in mode 2 only and must not be null there; RunSpellcheck turns such a call
  // away beforehand.
  void Run(const TDocRange* range);

private:
  void RunInteractive();
  void CheckRange(TDocPos from, const TDocPos& to);
  // Moves the position past one word, gap or already checked stretch. It returns false only when
  // the position's paragraph does not exist.
  bool WordStep(TDocPos& pos);
  // Types text over a range of one paragraph; the position and the range end follow.
  void ReplaceWith(const TDocRange& range, const AnsiString& text, TDocPos& pos);
  // Selects the finding and shows the dialog; true when the step ends there (the word was
  // changed or the run cancelled), false when the word is left.
  bool AskUser(TSpellchecker& spellchecker, int32_t language, const AnsiString& word, bool doubled,
               const TSuggestions& suggestions, const TDocRange& range, TDocPos& pos);
  void ReportMissingSpellchecker(int32_t language, const TWordSpan& span);
  void Select(const TWordSpan& first, int32_t end);
  void Widen(TDocRange& range) const;
  void ExtendChecked(const TDocPos& from, const TDocPos& to);

  TSpellcheckManager& M;
  TDoc& Doc;
  // 0 asks the user about each finding, 1 marks background slices, 2 marks a given range, 3
  // selects the next misspelling, 4 selects the next word whose language has no spellchecker.
  const int Mode;
  const bool Quiet;  // a one-word check: no questions, no report
  TDocPos RangeEnd{};  // end of the range being checked; replacements move it
  // Replacements made so far in this run. Besides the closing report, it tells ReplaceWith whether
  // a replacement is the first one.
  int32_t Changes = 0;
  TDocPos Stories{};  // end of the text stories
  TDocPos StoriesStart{};
  // Ends CheckRange's loop and keeps further ranges from starting. Set by a cancelled dialog, an
  // accepted download offer or a selected finding.
  bool Stopped = false;
  // Set together with Stopped by Select; it keeps modes 3 and 4 from searching again from the
  // start of the text.
  bool Found = false;
  int32_t WordsSeen = 0;
  int32_t NoLanguageWords = 0;
  // Marks added since the current slice or range began.
  int32_t Marks = 0;
  // The spellchecker and range of the last word checked (the typed word is collected for Zidad
  // Uvud when its check left it unmarked).
  TSpellchecker* LastSpellchecker = nullptr;
  TDocRange LastWord{};
  bool LanguageReported = false;
  bool ProgressShown = false;
  // The word taken just before, for the doubled-word test. A length of 0 means there is none to
  // compare with, as after a replacement, when the old offsets no longer fit the text.
  TWordSpan Previous{};
  AnsiString PreviousText;
  int WordCodePage = 1252;  // the code page of the current word's language
};

// Carries both ends of a range out to the nearest delimiters so that no word is checked in part.
// In "the house is", the range 6 to 7 becomes 4 to 9, which is the whole of "house".
void TSpellcheckRun::Widen(TDocRange& range) const {
  if (TPar* par = Doc.ParAt(range.Start.Par)) {
    const std::string_view text = ParagraphChars(*par);
    // The start may equal the text length, since the character before it is the one read. A start
    // beyond the text is left where it is.
    while (range.Start.Char > 0 && range.Start.Char <= static_cast<int32_t>(text.size()) &&
           !IsDelimiterChar[static_cast<uint8_t>(text[range.Start.Char - 1])])
      --range.Start.Char;
  }
  if (TPar* par = Doc.ParAt(range.End.Par)) {
    const std::string_view text = ParagraphChars(*par);
    // The end stops at the paragraph mark at the latest, so widening does not run into the next
    // paragraph.
    while (range.End.Char < ParEnd(*par) && !IsDelimiterChar[static_cast<uint8_t>(text[range.End.Char])])
      ++range.End.Char;
  }
}

// The caret goes to the end of the finding. Mode 3 relies on this: its next search passes over a
// word that ends at the caret.
void TSpellcheckRun::Select(const TWordSpan& first, int32_t end) {
  Doc.Edit.Selection.SetRange(first.Par, first.Start, first.Par, end);
  Doc.Edit.Caret = TDocPos{first.Par, end, 0, 0};
  Stopped = true;
  Found = true;
}

// Records a range as checked, paragraph by paragraph. The first and last paragraphs count from or
// up to the range's ends; those between count whole, their marks included.
void TSpellcheckRun::ExtendChecked(const TDocPos& from, const TDocPos& to) {
  for (int32_t p = from.Par; p <= to.Par; ++p) {
    TPar* par = Doc.ParAt(p);
    if (!par) continue;
    const int32_t first = p == from.Par ? from.Char : 0;
    const int32_t last = p == to.Par ? to.Char : par->CharCount();
    ExtendSpellChecked(*par, first, last);
  }
}

bool TSpellcheckRun::WordStep(TDocPos& pos) {
  TPar* par = Doc.ParAt(pos.Par);
  if (!par) return false;
  auto nextChar = [&] {
    // From the paragraph mark the step leads to the first character of the next paragraph.
    if (pos.Char >= ParEnd(*par)) pos = TDocPos{pos.Par + 1, 0, 0, 0};
    else ++pos.Char;
  };
  // Text already checked is jumped over in one step in the marking modes. A typed word is exempt,
  // because it has to be looked at again even in a checked stretch.
  if ((Mode == 1 || Mode == 2) && !Doc.CheckingTypedWord && par->IsSpellChecked(pos.Char, pos.Char + 1)) {
    if (!M.FixedSpellchecker)
      if (const TSpellMarks* marks = FindParSpellMarks(*par)) {
        // The jumped words add nothing to this run's counters, so the document's flags take over
        // what the paragraph's stored marks say.
        Doc.SpellHasMisspellings |= marks->HasMisspellingMark;
        Doc.SpellHasUncheckedLanguage |= marks->HasUncheckedLanguageMark;
      }
    // With text checked up to 25, a step from 10 lands on 25 directly, or in the next paragraph if
    // 25 is the end.
    const int32_t checkedTo = par->LanguageStateOrBlank().SpellCheckedTo;
    if (checkedTo >= ParEnd(*par)) pos = TDocPos{pos.Par + 1, 0, 0, 0};
    else pos.Char = checkedTo;
    return true;
  }
  // A blank is never part of a word: a word found from it is the one before it, which the step at
  // that word's start has taken already.
  if (const std::string_view chars = ParagraphChars(*par);
      pos.Char >= 0 && pos.Char < static_cast<int32_t>(chars.size()) && chars[pos.Char] == ' ') {
    nextChar();
    return true;
  }
  TWordSpan span;
  int32_t language = kNoLanguage;
  M.GetWordAt(Doc, pos, span, language);
  WordCodePage = CodePageOfLanguage(language);
  if (span.Length > 0 && span.Start < pos.Char) {
    // The word the position stands in (or, at a separator, the one before it) has been taken:
    // go past it, never back.
    if (span.End() > pos.Char) pos.Char = span.End();
    else nextChar();
    return true;
  }
  // An address is stepped over as a whole, so its parts are not taken for misspelt words. A length
  // of 0 means no word was found here.
  if (span.Length <= 0 || span.Address) {
    if (span.Length > 0) pos.Char = span.End();
    else nextChar();
    return true;
  }
  // Counted after gaps and addresses are out, so the interactive run can compare it with
  // NoLanguageWords to learn whether no word had a language.
  ++WordsSeen;
  TSpellchecker* spellchecker = nullptr;
  // A fixed spellchecker takes the place of the one for the word's language, but a word without
  // language coding still gets none.
  if (language == kNoLanguage) ++NoLanguageWords;
  else spellchecker = M.FixedSpellchecker ? M.FixedSpellchecker : M.FindSpellchecker(language, true);
  const TDocPos wordEnd{pos.Par, span.End(), 0, 0};
  // Without a spellchecker the word cannot be judged. Previous keeps its older value here, which
  // does no harm: the doubled-word test also requires that word to end just before the blanks.
  if (!spellchecker) {
    pos = wordEnd;
    if (Mode == 1 || Mode == 2) {
      // An uncoded word sets a mark on its paragraph; a word in a known language gets a coloured
      // mark over its own characters.
      if (language == kNoLanguage) MarkUncheckedLanguage(*par);
      else AddSpellMark(*par, span.Start, span.End(), kUncheckedLanguageColour);
      if (language != kNoLanguage) LanguageReported = true;
    } else if (Mode == 4 && language != kNoLanguage) {
      Select(span, span.End());
    } else if (Mode == 0 && language != kNoLanguage) {
      ReportMissingSpellchecker(language, span);
    }
    return true;
  }
  const AnsiString word(ParagraphChars(*par).substr(span.Start, span.Length));
  // The position passes the word before any check, so each early return below has already moved
  // on. ReplaceWith sets it again when the text changes.
  pos = wordEnd;
  if (word.empty() || IsEnumerationWord(Doc, TDocSpan{TDocPos{span.Par, span.Start, 0, 0}, span.Length}, word))
    return true;
  // A typed word still waiting for its own check is left alone; paragraph, start and length must
  // all match.
  const bool pending = Doc.HasPendingTypedWord && Doc.PendingTypedWordPar == span.Par &&
                       Doc.PendingTypedWordStart == span.Start && Doc.PendingTypedWordLength == span.Length;
  // The word being typed stays unmarked while the caret is inside it or at either edge.
  const bool atCaret = Doc.TypingWordUnmarked && Doc.Edit.Caret.Par == span.Par && Doc.Edit.Caret.Char >= span.Start &&
                       Doc.Edit.Caret.Char <= span.End();
  if (AutocorrectRules().IsOrdinal(language, word) || pending || atCaret) return true;

  SetSpellingDocument(&Doc);
  const AnsiString text = NormalizeQuotes(word, language);
  TSuggestions suggestions;
  // Suggestions are collected only for the interactive run, the one mode that shows or applies
  // them.
  TSuggestions* wanted = Mode == 0 ? &suggestions : nullptr;
  uint8_t result = spellchecker->CheckSpelling(text, Mode == 0 ? nullptr : &span, language, wanted,
                                               Mode == 0 || !Doc.CheckingTypedWord);
  // A misspelt verdict gets a second look with the surrounding text, and the answer of that look
  // is the one that counts.
  if (result == crMisspelt) result = spellchecker->CheckInContext(Doc, span, text, wanted, language);
  const TDocRange wordRange{TDocPos{span.Par, span.Start, 0, 0}, TDocPos{span.Par, span.End(), 0, 0}};
  // Remembered for Run, which may hand the word on for collecting once the range is done.
  LastSpellchecker = spellchecker;
  LastWord = wordRange;
  // A word with a standing replacement is changed without a question. If no suggestion came with
  // the verdict, the word goes to the dialog below.
  if (Mode == 0 && result == crChangeAll && !suggestions.empty()) {
    ReplaceWith(wordRange, suggestions[0], pos);
    Previous = TWordSpan{};
    return true;
  }
  if (result != crCorrect) {
    if (Mode == 3) {
      // A misspelling that ends at the caret is the one the last search stopped at, so the search
      // moves on from it.
      if (!(Doc.Edit.Caret.Par == span.Par && Doc.Edit.Caret.Char == span.End())) Select(span, span.End());
    } else if (Mode == 1 || Mode == 2) {
      // The word already carries a mark, so the doubled-word test is left out for it.
      AddSpellMark(*par, span.Start, span.End(), kMisspeltColour);
      ++Marks;
      Previous = span;
      PreviousText = text;
      return true;
    } else if (Mode == 0) {
      // When the user leaves the word as it is, control falls through to the doubled-word test.
      if (AskUser(*spellchecker, language, text, false, suggestions, wordRange, pos)) return true;
    }
  }
  // Doubled words.
  if (!Stopped && Mode <= 3 && (SpellFlags() & sfReportDoubled)) {
    const std::string_view all = ParagraphChars(*par);
    int32_t blanks = span.Start;
    while (blanks > 0 && all[blanks - 1] == ' ') --blanks;
    // In "the the" the second word starts at 4, the blanks begin at 3, and the previous word ends
    // at 3 with the same length, so the two are compared as text.
    if (blanks < span.Start && Previous.Length > 0 && Previous.Par == span.Par && Previous.End() == blanks &&
        Previous.Length == span.Length && !IsDigits(PreviousText) && LangSameText(PreviousText, text)) {
      const AnsiString pair(all.substr(Previous.Start, span.End() - Previous.Start));
      TWordSpan both = Previous;
      both.Length = span.End() - Previous.Start;
      // The pair is checked as one phrase, so a repetition that the spellchecker accepts is not
      // reported.
      uint8_t doubled = spellchecker->CheckWord(pair, nullptr, language, nullptr);
      if (doubled == crMisspelt) doubled = spellchecker->CheckInContext(Doc, both, pair, nullptr, language);
      if (doubled == crChangeAll && Mode != 0) doubled = crMisspelt;
      if (doubled != crCorrect) {
        const TDocRange pairRange{TDocPos{span.Par, Previous.Start, 0, 0}, TDocPos{span.Par, span.End(), 0, 0}};
        if (Mode == 3) {
          Select(Previous, span.End());
        } else if (Mode == 1 || Mode == 2) {
          AddSpellMark(*par, Previous.Start, span.End(), kMisspeltColour);
          ++Marks;
        } else if (Mode == 0 && doubled == crChangeAll) {
          TSuggestions pairSuggestions;
          // The first check asked for no suggestions; this one fetches the replacement for the
          // pair.
          spellchecker->CheckWord(pair, nullptr, language, &pairSuggestions);
          if (!pairSuggestions.empty()) ReplaceWith(pairRange, pairSuggestions[0], pos);
          Previous = TWordSpan{};
          return true;
        } else if (Mode == 0) {
          // The single word is the only suggestion, so "the the" is offered "the" in its place.
          if (AskUser(*spellchecker, language, pair, true, {text}, pairRange, pos)) return true;
        }
      }
    }
  }
  Previous = span;
  PreviousText = text;
  return true;
}

// Replaces the text and shifts what lies behind it. Putting "a lot" over "alot" at 10 to 14 gives
// a delta of 1: the position becomes 15, and a range end at 40 in that paragraph becomes 41.
void TSpellcheckRun::ReplaceWith(const TDocRange& range, const AnsiString& text, TDocPos& pos) {
  // The last argument is false for the first replacement of the run and true for the later ones,
  // so it must be read before Changes grows.
  SpellingEdits().Replace(Doc, range, text, WordCodePage, Changes > 0);
  ++Changes;
  const int32_t delta = static_cast<int32_t>(text.size()) - (range.End.Char - range.Start.Char);
  // Checking resumes behind the new text, so the replacement itself is not checked.
  pos = TDocPos{range.Start.Par, range.Start.Char + static_cast<int32_t>(text.size()), 0, 0};
  // Only an end in the same paragraph, at or behind the replaced text, has moved.
  if (RangeEnd.Par == range.Start.Par && RangeEnd.Char >= range.End.Char) RangeEnd.Char += delta;
  if (Stories.Par == range.Start.Par) Stories.Char += delta;
}

bool TSpellcheckRun::AskUser(TSpellchecker& spellchecker, int32_t language, const AnsiString& word, bool doubled,
                             const TSuggestions& suggestions, const TDocRange& range, TDocPos& pos) {
  // The word asked about is selected (its old highlight repainted away) and brought into view
  // before the dialog asks.
  Doc.Edit.Caret = range.End;
  SetSelection(Doc, range.Start.Par, range.Start.Char, 0, range.End.Char, range.End.Par);
  ScrollSelectionIntoView(Doc);
  TSpellcheckQuestion question;
  question.Spellchecker = &spellchecker;
  question.Language = language;
  question.Word = word;
  question.Doubled = doubled;
  question.Suggestions = suggestions;
  question.Proposed = suggestions.empty() ? AnsiString() : suggestions[0];
  question.Quiet = Quiet;
  // Starts as the proposed text; the dialog receives it by name and may put the user's own text
  // there.
  AnsiString replacement = question.Proposed;
  switch (SpellcheckDialog().Ask(question, replacement)) {
    case TSpellcheckAnswer::Cancel:
      Stopped = true;
      return true;
    case TSpellcheckAnswer::Change:
      ReplaceWith(range, replacement, pos);
      Previous = TWordSpan{};
      return true;
    case TSpellcheckAnswer::Leave:
      break;
  }
  return false;
}

// Warns about a language once per run. Languages already in the reported list return before the
// selection is touched, so their later words pass silently.
void TSpellcheckRun::ReportMissingSpellchecker(int32_t language, const TWordSpan& span) {
  std::vector<int32_t>& reported = ReportedLanguages();
  if (std::find(reported.begin(), reported.end(), language) != reported.end()) return;
  // The word is shown selected while the warning names its language.
  Doc.Edit.Selection.SetRange(span.Par, span.Start, span.Par, span.End());
  Doc.Edit.Caret = TDocPos{span.Par, span.End(), 0, 0};
  std::u16string name;
  // The warning still appears when the system has no name for the language.
  if (!GetLocaleInfoText(static_cast<uint32_t>(language), kLocaleSLanguage, name)) name = std::u16string(1, u'?');
  // A language the user has not been offered a dictionary for yet is offered one; once every
  // such language was offered, the warning names the language.
  std::vector<int32_t>& offered = OfferedLanguages();
  const bool offerPending = std::any_of(MissingLanguages().begin(), MissingLanguages().end(), [&](int32_t missing) {
    return FindSpellcheckerDownload(missing) && std::find(offered.begin(), offered.end(), missing) == offered.end();
  });
  if (!offerPending)
    ShowWarningMsg("No spellchecker is installed for language " + WideToCodePage(kCodePageUtf8, name) + ".");
  else if (OfferSpellcheckerDownload())
    Stopped = true;
  reported.push_back(language);
}

// Checks the selection, or the text from the caret to the end and then from the start up to the
// caret. After that it offers the rest of the text and the headers and footers, and closes with a
// report.
void TSpellcheckRun::RunInteractive() {
  // Caret and selection are read first, because each question to the user moves them.
  const TDocPos caret = Doc.Edit.Caret;
  const bool inHeaderFooter = Doc.EditedHeaderFooter != nullptr;
  const bool selection = Doc.Edit.HasSelection();
  TDocRange range{};
  if (selection) Doc.Edit.Selection.GetBounds(range);
  else range = TDocRange{caret, Stories};
  Widen(range);
  // The busy flag stays on through the ranges and the questions between them; it must be popped
  // before the closing messages.
  Doc.PushFlagOn(dfBusy);
  ReportedLanguages().clear();
  CheckRange(range.Start, range.End);
  if (!Stopped && !selection && Less(StoriesStart, range.Start)) CheckRange(StoriesStart, range.Start);
  // The remainder is offered only if some text lies before or behind the selection. RangeEnd is
  // compared because replacements may have moved the selection's end.
  if (!Stopped && selection && !Quiet && (Less(StoriesStart, range.Start) || Less(RangeEnd, Stories))) {
    const char* text = inHeaderFooter
                           ? "Quillora has finished checking the current selection. Would you like to spellcheck the "
                             "remainder of this header/footer?"
                           : "Quillora has finished checking the current selection. Would you like to spellcheck the "
                             "remainder of this document?";
    if (ShowOptionalMessage(text, mtConfirmation, inHeaderFooter ? 29 : 14) == mrYes) {
      // Taken from RangeEnd and not from range.End, so that the check goes on at the end as the
      // replacements left it.
      const TDocPos selectionEnd = RangeEnd;
      CheckRange(selectionEnd, Stories);
      if (!Stopped) CheckRange(StoriesStart, range.Start);
    }
  }
  const int32_t headers = Doc.StoryCount(stHeadersFooters);
  if (!Stopped && !Quiet && headers > 0) {
    const char* text = inHeaderFooter
                           ? "Quillora has finished checking the active header/footer. Would you like to spellcheck "
                             "the other headers/footers of this document now?"
                           : "Quillora has finished checking the body of this document. Would you like to spellcheck "
                             "its headers and footers now?";
    if (ShowOptionalMessage(text, mtConfirmation, inHeaderFooter ? 31 : 30) == mrYes) {
      // Without a window to step through them, the header/footer story is checked as a whole.
      const int32_t first = Doc.StoryStart(stHeadersFooters);
      const TPar* last = Doc.ParAt(Doc.StoryEnd(stHeadersFooters));
      CheckRange(TDocPos{first, 0, 0, 0}, TDocPos{Doc.StoryEnd(stHeadersFooters), last ? ParEnd(*last) : 0, 0, 0});
    }
  }
  Doc.PopFlag();
  if (ProgressShown) EditingHost().EndProgress();
  // Replacements chosen for all occurrences hold for one run. They are cleared ahead of the
  // Stopped test, so a cancelled run drops them too.
  for (const auto& spellchecker : M.Spellcheckers) {
    spellchecker->ChangeAllList->Words.Clear();
    spellchecker->ChangeAllList->Replacements.clear();
  }
  // A stopped run leaves the caret and selection where it ended, so the user sees the word in
  // question.
  if (Stopped || Quiet) return;
  // True only if words were found and not one had a language. The user then chooses a language,
  // and the run starts over with it.
  if (WordsSeen > 0 && NoLanguageWords == WordsSeen) {
    ShowInfoMsg(
        "No specific language coding could be found for any fragment of this document.\rPlease specify which "
        "language you wish Quillora to use.");
    // The chosen language goes over the selection or the whole text, and the run starts again.
    int32_t chosen = kNoLanguage;
    // Closing the chooser, or choosing no language, ends the run without a report.
    if (!LanguageChooser().ChooseLanguage("Language", kLanguageChooserHelp, chosen) || chosen == kNoLanguage) return;
    TFormatFontArgs language;
    ClearCharFormat(language.Attrs);
    language.Attrs[csLanguage] = chosen;
    const TDocRange whole{StoriesStart, Stories};
    if (!selection) language.Range = &whole;
    ExecuteCommand(Doc, language);
    // The starting point is put back first, because the new run reads its range from the selection
    // or caret.
    if (selection) Doc.Edit.Selection.SetRange(range.Start.Par, range.Start.Char, range.End.Par, range.End.Char);
    else Doc.Edit.Caret = caret;
    // This makes a fresh run object, so its counters begin at zero.
    M.RunSpellcheck(Doc, 0, nullptr, Quiet);
    return;
  }
  // The caret and the view come back to where the run began.
  SetCaretPos(Doc, caret, cmDeselect);
  const std::string caution =
      NoLanguageWords > 0
          ? "\r\rCaution! All text fragments with no specific language coding have been skipped over by the "
            "spellchecker.\rIf you wish Quillora to check over such uncoded fragments of text, please select them "
            "first, then apply the appropriate language coding to them.\rLaunch spellchecking again."
          : "";
  ShowOptionalMessage("Spellchecking complete.\r" + std::to_string(Changes) + " change(s) made." + caution,
                      mtInformation, 48);
}

// Walks a range word by word. The end is copied to RangeEnd and compared afresh on each turn,
// because replacements shift it.
void TSpellcheckRun::CheckRange(TDocPos from, const TDocPos& to) {
  TDocPos pos = from;
  RangeEnd = to;
  // Each range starts without a previous word, so no doubled pair reaches across two ranges.
  Previous = TWordSpan{};
  // The interactive run shows how many of the range's paragraphs it has passed.
  const int32_t firstPar = from.Par;
  int32_t shownPar = -1;
  if (Mode == 0) {
    // Both end paragraphs count: a range from paragraph 3 to 7 has 5 steps.
    EditingHost().ShowProgress("Spellchecking ...", std::max(1, to.Par - from.Par + 1));
    ProgressShown = true;
  }
  while (!Stopped && Less(pos, RangeEnd)) {
    const TDocPos before = pos;
    if (Mode == 0 && pos.Par != shownPar) {
      shownPar = pos.Par;
      EditingHost().StepProgress(pos.Par - firstPar);
    }
    if (!WordStep(pos)) break;
    if (!Less(before, pos)) {  // never stand still, never go back
      pos = before;
      TPar* par = Doc.ParAt(pos.Par);
      if (!par || pos.Char >= ParEnd(*par)) pos = TDocPos{pos.Par + 1, 0, 0, 0};
      else ++pos.Char;
    }
  }
}

// Sets the bounds of the text, then hands mode 0 to RunInteractive. The other modes build a range,
// check it and record the outcome; only mode 1 repeats this, slice by slice, until the time or the
// text runs out.
void TSpellcheckRun::Run(const TDocRange* given) {
  const auto started = TClock::now();
  // Stays set for the whole run, so each way out of this method has to clear it.
  Doc.SpellRunActive = true;
  // The text stories: main text and notes, or the header/footer being edited.
  int32_t firstPar = 0;
  int32_t lastPar = Doc.StoryEnd(stEndnotes);
  if (Doc.EditedHeaderFooter) {
    firstPar = Doc.EditedHeaderFooter->Start.Par;
    lastPar = Doc.EditedHeaderFooter->End.Par;
  }
  const TPar* last = Doc.ParAt(lastPar);
  StoriesStart = TDocPos{firstPar, 0, 0, 0};
  Stories = TDocPos{lastPar, last ? ParEnd(*last) : 0, 0, 0};
  if (Mode == 0) {
    RunInteractive();
    Doc.SpellRunActive = false;
    return;
  }
  do {
    TDocRange range{};
    if (Mode == 1) {
      range.Start = TDocPos{Doc.BackgroundSpellPar, Doc.BackgroundSpellChar, 0, 0};
      TDocPos end = range.Start;
      int32_t budget = kSliceChars;
      while (budget > 0 && Less(end, Stories)) {
        const TPar* par = Doc.ParAt(end.Par);
        if (!par) break;
        // Passing a paragraph mark costs no budget. With 20 characters left in one paragraph, the
        // slice takes those and 12 from the next.
        if (end.Char >= ParEnd(*par)) {
          end = TDocPos{end.Par + 1, 0, 0, 0};
          continue;
        }
        const int32_t step = std::min(budget, ParEnd(*par) - end.Char);
        end.Char += step;
        budget -= step;
      }
      if (Less(Stories, end)) end = Stories;
      range.End = end;
      // Stored before the range is widened; the step after Widen moves it on if the last word
      // reached further.
      Doc.BackgroundSpellPar = end.Par;
      Doc.BackgroundSpellChar = end.Char;
    } else if (Mode == 2) {
      // A copy, so Widen below changes only this local range.
      range = *given;
    } else {
      // Modes 3 and 4: from just after the caret to the end, then from the start. A word the
      // caret stands in is taken from its start, so a misspelling under the caret is found.
      TDocPos start = Doc.Edit.Caret;
      if (const TPar* par = Doc.ParAt(start.Par)) {
        const int32_t last = ParEnd(*par);
        // The word is looked for two characters on and the range starts one before that. With the
        // caret at 5, the lookup is at 7 and the range starts at 6, or at the start of the word
        // found there if that is earlier.
        start.Char = std::min(start.Char + (start.Char < last ? 2 : 1), last);
      }
      TWordSpan span;
      int32_t language = kNoLanguage;
      M.GetWordAt(Doc, start, span, language);
      range.Start = TDocPos{start.Par, std::max(0, start.Char - 1), 0, 0};
      if (span.Length > 0 && !span.Address) range.Start.Char = std::min(range.Start.Char, span.Start);
      range.End = Stories;
      // The selection shrinks to the caret, so a search that finds nothing leaves no old selection
      // behind.
      Doc.Edit.Selection.SetRange(Doc.Edit.Caret.Par, Doc.Edit.Caret.Char, Doc.Edit.Caret.Par, Doc.Edit.Caret.Char);
    }
    if (Mode != 3 && Mode != 4) Widen(range);
    if (Mode == 1) {
      // The background position moves over the word the slice ended in.
      if (range.End.Par == Doc.BackgroundSpellPar && Doc.BackgroundSpellChar < range.End.Char)
        Doc.BackgroundSpellChar = range.End.Char;
    } else if (Mode == 2 && M.FixedSpellchecker) {
      // The caller's range grows with the widening.
    }
    // The results are reset for each slice, while Changes and WordsSeen run on through the whole
    // run.
    Stopped = Found = false;
    Marks = 0;
    LastSpellchecker = nullptr;
    LanguageReported = false;
    NoLanguageWords = 0;
    ReportedLanguages().clear();
    CheckRange(range.Start, range.End);
    // The second half of the search runs only if the first found nothing but did meet words, and
    // if there is text before its start.
    if ((Mode == 3 || Mode == 4) && !Found && WordsSeen > 0 && Less(StoriesStart, range.Start))
      CheckRange(StoriesStart, range.Start);
    // LastSpellchecker is null when no word of the range reached a spellchecker, and then there is
    // nothing to collect.
    if (Mode == 2 && Doc.CheckingTypedWord && Marks == 0 && Changes == 0 && LastSpellchecker)
      M.CollectTypedWords(Doc, LastWord, *LastSpellchecker);
    if (Mode == 1 || Mode == 2) {
      // Done after the check, so WordStep does not take the range for checked text while still
      // working on it.
      ExtendChecked(range.Start, range.End);
      if (Mode == 1) {
        // These flags are only switched on here; a slice without findings does not take back what
        // earlier ones found.
        if (Marks > 0) Doc.SpellHasMisspellings = true;
        if (LanguageReported || NoLanguageWords > 0) Doc.SpellHasUncheckedLanguage = true;
      }
    }
  } while (Mode == 1 && TClock::now() - started < kSliceTime &&
           Less(TDocPos{Doc.BackgroundSpellPar, Doc.BackgroundSpellChar, 0, 0}, Stories));
  Doc.SpellRunActive = false;
}

}  // namespace

// Replaces the selected text in mode 5. Other modes, an empty selection and a selection across
// paragraphs do nothing.
void TSpellcheckManager::RunSpellcheck(TDoc& doc, int mode, const AnsiString& replacement) {
  if (mode != 5 || !doc.Edit.HasSelection()) return;
  TDocRange range{};
  doc.Edit.Selection.GetBounds(range);
  if (range.Start.Par != range.End.Par) return;
  int32_t language = kNoLanguage;
  TWordSpan span;
  // The word is looked up only for its language, which decides the code page of the replacement.
  GetWordAt(doc, range.Start, span, language);
  SpellingEdits().Replace(doc, range, replacement, CodePageOfLanguage(language), false);
}

void TSpellcheckManager::RunSpellcheck(TDoc& doc, int mode, const TDocRange* range, bool quiet) {
  if (mode == 2 && !range) return;
  TSpellcheckRun(*this, doc, mode, quiet).Run(range);
}
