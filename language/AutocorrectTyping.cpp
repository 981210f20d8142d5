#include "language/AutocorrectTyping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "core/LangCase.h"
#include "core/Options.h"
#include "document/CharFormat.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/UndoHistory.h"
#include "editing/TextQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectManager.h"
#include "platform/CodePage.h"

namespace {

constexpr int32_t kTextLength = 64;  // characters looked at before the position
constexpr char16_t kNonbreakingSpace = 0x00A0;
constexpr char16_t kRightSingleQuote = 0x2019;

bool LetterOrDigit(char16_t c) { return u_isalnum(c); }
bool Digit(char16_t c) { return u_isdigit(c); }
// Apostrophes count as word characters.
bool Letter(char16_t c) { return u_isalpha(c) || c == '\''; }

// The grave accent and the single curly quotes count as an apostrophe.
char16_t Apostrophised(char16_t c) { return c == '`' || c == 0x2018 || c == kRightSingleQuote ? char16_t('\'') : c; }

// Characters that take a place in the text; other codes are passed over.
bool Visible(uint8_t code) { return code >= 32 || (code >= 12 && code <= 15) || (code >= 19 && code <= 21); }

// The pair matches the typed candidate: exactly, or ignoring case when the left text is all
// lower case, or capitalised while the typed text is capitalised or upper case.
bool PairMatches(const WideString& typed, const WideString& left, bool& exact) {
  exact = typed == left;
  return exact || MatchesByEntryCase(typed, left);
}

// The right text as it goes into the document: "^s^" a nonbreaking space, the superscript mark
// taken out; in the case of the typed text when the match was not exact.
WideString ReplacementText(const TReplaceTextPair& pair, const WideString& typed, bool exact, bool allowQuotes) {
  WideString text;
  const WideString& right = pair.Right;
  bool marked = false;
  for (size_t i = 0; i < right.size(); ++i) {
    if (right.compare(i, 3, u"^s^") == 0) {
      text += kNonbreakingSpace;
      i += 2;
    } else if (right.compare(i, 2, u"^^") == 0) {
      marked = true;
      ++i;
    } else {
      text += right[i];
    }
  }
  if (!exact || marked) {
    if (!typed.empty() && IsAllUpperW(typed) && typed != LangLowerCaseW(typed)) text = LangUpperCaseW(text);
    else if (!typed.empty() && IsUpperCharW(typed[0]) && !text.empty()) text[0] = LangUpperCharW(text[0]);
  }
  if (allowQuotes) std::replace(text.begin(), text.end(), char16_t('\''), kRightSingleQuote);
  return text;
}

// The candidates of a text: its tails growing by one character, a tail that starts with a
// letter or digit taken over the whole run of them before it.
std::vector<size_t> CandidateStarts(const WideString& text, size_t longest) {
  std::vector<size_t> starts;
  size_t start = text.size();
  while (start > 0 && text.size() - start < longest) {
    --start;
    const char16_t first = text[start];
    if (Letter(first)) {
      while (start > 0 && Letter(text[start - 1])) --start;
    } else if (Digit(first)) {
      while (start > 0 && LetterOrDigit(text[start - 1])) --start;
    }
    if (text.size() - start <= longest) starts.push_back(start);
  }
  return starts;
}

}  // namespace

bool FindReplacement(const TAutocorrectLangOptions& options, const WideString& rawText, TReplacementMatch& match) {
  match = {};
  if (rawText.empty() || options.PairCount() == 0) return false;
  WideString text = rawText.substr(rawText.size() > kTextLength ? rawText.size() - kTextLength : 0);
  std::transform(text.begin(), text.end(), text.begin(), Apostrophised);
  const int codePage = LanguageCodePage(static_cast<uint32_t>(options.Lang) | 0x400);
  const bool endsInDelimiter = !LetterOrDigit(text.back());
  bool bestExact = false;
  TReplaceTextPair pair;
  const auto consider = [&](const WideString& typed, int32_t keptAtEnd) {
    if (typed.empty() || options.IsOtherException(WideToCodePage(codePage, typed))) return;
    const AnsiString key = WideToCodePage(codePage, typed);
    const int found = options.IndexOfLeft(key);
    if (found < 0) return;
    // Every neighbour equal ignoring case is a candidate pair.
    int first = found, last = found;
    const WideString lowered = LangLowerCaseW(typed);
    const auto sameIgnoringCase = [&](int index) {
      options.GetPair(index, pair);
      return LangLowerCaseW(CodePageToWide(codePage, pair.Left)) == lowered;
    };
    while (first > 0 && sameIgnoringCase(first - 1)) --first;
    while (last + 1 < options.PairCount() && sameIgnoringCase(last + 1)) ++last;
    for (int index = first; index <= last; ++index) {
      options.GetPair(index, pair);
      const WideString left = CodePageToWide(codePage, pair.Left);
      bool exact = false;
      if (!PairMatches(typed, left, exact)) continue;
      // A pair that only changes the case applies to its exact text alone.
      if (!exact && pair.Right.find(u"^^") == WideString::npos && LangLowerCaseW(pair.Right) == LangLowerCaseW(left))
        continue;
      // Nothing to do when the right text is the typed text.
      if (pair.Right.size() == left.size() && pair.Right == typed) continue;
      const int32_t length = static_cast<int32_t>(typed.size());
      if (length < match.Length || (length == match.Length && (bestExact || !exact))) continue;
      match.PairIndex = index;
      match.Length = length;
      match.KeptAtEnd = keptAtEnd;
      match.Replacement = ReplacementText(pair, typed, exact, options.AllowQuotes);
      bestExact = exact;
    }
  };
  for (const size_t start : CandidateStarts(text, options.MaxLeftLen + 1)) {
    const WideString candidate = text.substr(start);
    consider(candidate, 0);
    // The candidate without the delimiter that ends the text, when it ends in a letter or digit.
    if (endsInDelimiter && candidate.size() > 1 && LetterOrDigit(candidate[candidate.size() - 2]))
      consider(candidate.substr(0, candidate.size() - 1), 1);
  }
  return match.PairIndex >= 0;
}

void AutoCorrectAfterTyping(TDoc& doc, char16_t /*delimiter*/) {
  // The replacement list is the one case this program runs ("ReplTxt").
  if (!HasAutocorrectManager() || !Options().Autocorrect.ReplTxt || doc.Edit.HasSelection()) return;
  const TDocPos position = doc.Edit.Caret;
  TPar* par = doc.ParAt(position.Par);
  if (!par || position.Char <= 0 || position.Char > par->CharCount()) return;
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  const uint8_t* codes = par->CharCodes().Data();
  if (!chars || !codes) return;
  // The visible characters before the position, and where each one stands.
  WideString text;
  std::vector<int32_t> places;
  for (int32_t i = position.Char - 1; i >= 0 && static_cast<int32_t>(text.size()) < kTextLength; --i) {
    if (!Visible(codes[i])) continue;
    text.insert(text.begin(), chars[i]);
    places.insert(places.begin(), i);
  }
  int32_t language = doc.Edit.TypingAttrs[csLanguage];
  if (language == kUndefined || language <= 0) language = GetCaretLanguage(doc);
  TReplacementMatch match;
  if (!FindReplacement(AutocorrectManager().GetLangOptions(language), text, match)) return;
  const size_t endPlace = text.size() - static_cast<size_t>(match.KeptAtEnd);
  const size_t startPlace = endPlace - static_cast<size_t>(match.Length);
  const int32_t startChar = places[startPlace];
  const int32_t endChar = places[endPlace - 1] + 1;
  const TCharFormat typing = doc.Edit.TypingAttrs;
  const int32_t after = position.Char - endChar;
  ReplaceText(doc, TDocPos{position.Par, startChar, 0, 0}, TDocPos{position.Par, endChar, 0, 0},
              WideEditText(match.Replacement), idWide);
  // The corrections do not change what the user types next.
  doc.Edit.TypingAttrs = typing;
  // The caret stays after the typed delimiter.
  const int32_t caret = startChar + static_cast<int32_t>(match.Replacement.size()) + after;
  TPostActions& post = GetPostActions(doc);
  post.Caret = TDocPos{position.Par, caret, 0, 0};
  post.Selection.Clear();
}

void RegisterAutocorrectTyping(bool registered) {
  if (registered) {
    RegisterEditAction<TAutoCorrectAfterTypingArgs>(
        [](TDoc& doc, TAutoCorrectAfterTypingArgs& args) { AutoCorrectAfterTyping(doc, args.Delimiter); });
  } else {
    RegisterEditAction<TAutoCorrectAfterTypingArgs>({});
  }
}
