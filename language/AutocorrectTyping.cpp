#include "language/AutocorrectTyping.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <vector>

#include "core/LangCase.h"
#include "core/CharClasses.h"
#include "core/GlobalObjects.h"
#include "core/FontManager.h"
#include "core/Options.h"
#include "core/Url.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/Par.h"
#include "document/PostActions.h"
#include "editing/EditActionArgs.h"
#include "editing/EditDispatcher.h"
#include "editing/FieldRegistry.h"
#include "editing/Hyperlinks.h"
#include "editing/Selection.h"
#include "editing/AttributeQueries.h"
#include "editing/CapsLockState.h"
#include "editing/Formatting.h"
#include "editing/UndoHistory.h"
#include "editing/TextQueries.h"
#include "editing/TextToStream.h"
#include "editing/Typing.h"
#include "language/AutocorrectLangOptions.h"
#include "language/AutocorrectLists.h"
#include "language/AutocorrectManager.h"
#include "language/SpellcheckManager.h"
#include "language/Spellchecker.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

constexpr int32_t kTextLength = 64;  // characters looked at before the position
constexpr char16_t kNonbreakingSpace = 0x00A0;
constexpr char16_t kRightSingleQuote = 0x2019;
constexpr uint8_t kOrdinalCase = 8;

bool TypedLetterOrDigit(char16_t c) { return u_isalnum(c); }
bool Digit(char16_t c) { return u_isdigit(c); }
// Apostrophes count as word characters.
bool Letter(char16_t c) { return u_isalpha(c) || c == '\''; }

// The grave accent and the single curly quotes count as an apostrophe.
char16_t Apostrophised(char16_t c) { return c == '`' || c == 0x2018 || c == kRightSingleQuote ? char16_t('\'') : c; }

// A space, a no-break space (the content's code 12 or U+00A0) or one of the fixed-width spaces.
bool SpaceLike(char16_t c) { return c == u' ' || c == 12 || (c >= 19 && c <= 21) || c == kNonbreakingSpace || c == u'\t'; }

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
WideString ReplacementText(const TReplaceTextPair& pair, const WideString& typed, bool exact, bool allowQuotes,
                           int32_t& superscriptStart) {
  WideString text;
  const WideString& right = pair.Right;
  bool marked = false;
  superscriptStart = -1;
  for (size_t i = 0; i < right.size(); ++i) {
    if (right.compare(i, 3, u"^s^") == 0) {
      text += kNonbreakingSpace;
      i += 2;
    } else if (right.compare(i, 2, u"^^") == 0 && !marked) {
      marked = true;
      superscriptStart = static_cast<int32_t>(text.size());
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
      while (start > 0 && TypedLetterOrDigit(text[start - 1])) --start;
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
  const bool endsInDelimiter = !TypedLetterOrDigit(text.back());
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
      match.Replacement = ReplacementText(pair, typed, exact, options.AllowQuotes, match.SuperscriptStart);
      bestExact = exact;
    }
  };
  for (const size_t start : CandidateStarts(text, options.MaxLeftLen + 1)) {
    const WideString candidate = text.substr(start);
    consider(candidate, 0);
    // The candidate without the delimiter that ends the text, when it ends in a letter or digit.
    if (endsInDelimiter && candidate.size() > 1 && TypedLetterOrDigit(candidate[candidate.size() - 2]))
      consider(candidate.substr(0, candidate.size() - 1), 1);
  }
  return match.PairIndex >= 0;
}

namespace {

// Text set in a font of the symbol character set is left alone.
bool InSymbolFont(const TPar& par, int32_t index) {
  TCharFormat attrs;
  par.CharAttrsAt(index, attrs);
  return FontManager && attrs[csFont] != kUndefined && attrs[csFont] >= 0 && FontManager->CharsetOf(attrs[csFont]) == 2;
}

// Superscripts the characters first..end-1 of the paragraph (a trailing space or no-break space
// left out), within the running operation; true when that changed anything.
bool Superscript(TDoc& doc, int32_t par, int32_t first, int32_t end) {
  TPar* p = doc.ParAt(par);
  if (!p) return false;
  p->BuildUnicodeText();
  while (end > first && SpaceLike(p->UnicodeChars()[end - 1])) --end;
  if (end <= first) return false;
  TCharFormat values;
  ClearCharFormat(values);
  values[csVertPos] = 1;
  const TDocRange range{TDocPos{par, first, 0, 0}, TDocPos{par, end, 0, 0}};
  TCharFormat common;
  GetCommonCharAttrs(doc, range, common);
  if (common[csVertPos] == 1) return false;
  RecordFontFormat(doc, range, values);
  return true;
}

// The ordinal ending at the end (exclusive) of the paragraph: its suffix superscripted.
bool SuperscriptOrdinalBefore(TDoc& doc, TPar& par, int32_t end, const TAutocorrectLangOptions& options) {
  par.BuildUnicodeText();
  const char16_t* chars = par.UnicodeChars();
  int32_t start = end;
  while (start > 0 && TypedLetterOrDigit(chars[start - 1])) --start;
  if (start == end || InSymbolFont(par, start)) return false;
  const WideString word(chars + start, chars + end);
  const int32_t suffix = options.FindOrdinalSuffix(word);
  if (suffix <= 0) return false;
  return Superscript(doc, par.Index, end - suffix, end);
}

// Sets one character attribute over characters first..end-1 of the paragraph within the running
// operation; true when it changed anything.
bool SetCharSlot(TDoc& doc, int32_t par, int32_t first, int32_t end, int slot, int32_t value) {
  if (end <= first) return false;
  const TDocRange range{TDocPos{par, first, 0, 0}, TDocPos{par, end, 0, 0}};
  TCharFormat common;
  GetCommonCharAttrs(doc, range, common);
  if (common[slot] == value) return false;
  TCharFormat values;
  ClearCharFormat(values);
  values[slot] = value;
  RecordFontFormat(doc, range, values);
  return true;
}

// Replaces characters first..end-1 of the paragraph by the text (same length or not).
void ReplaceChars(TDoc& doc, int32_t par, int32_t first, int32_t end, const WideString& text) {
  ReplaceText(doc, TDocPos{par, first, 0, 0}, TDocPos{par, end, 0, 0}, WideEditText(text), idWide);
}

// The run of letters (apostrophes included) and digits that ends at end: its start.
int32_t WordStartBefore(const char16_t* chars, int32_t end) {
  int32_t start = end;
  while (start > 0 && (TypedLetterOrDigit(chars[start - 1]) || chars[start - 1] == '\'')) --start;
  while (start < end && chars[start] == '\'') ++start;
  return start;
}

// The language's spellchecker knows the word as written (the ignore options off meanwhile); a
// language without one knows no word.
bool SpellcheckerKnows(int32_t language, const WideString& word) {
  TSpellchecker* spellchecker = SpellcheckManager().FindSpellchecker(language, true);
  if (!spellchecker) return false;
  const int32_t flags = SpellFlags();
  SetSpellFlags(flags & ~0x0F);
  const uint8_t result = spellchecker->CheckSpelling(spellchecker->WideToLanguage(word), nullptr, language, nullptr, false);
  SetSpellFlags(flags);
  return result == crCorrect;
}

bool InOtherExceptions(const TAutocorrectLangOptions& options, const WideString& text) {
  const int codePage = LanguageCodePage(static_cast<uint32_t>(options.Lang) | 0x400);
  return options.IsOtherException(WideToCodePage(codePage, text));
}

// Case 1: "THe" becomes "The" when the spellchecker does not know the word as written.
bool CorrectTwoInitialCapitals(TDoc& doc, TPar& par, int32_t start, int32_t end, int32_t language,
                               const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  const WideString word(chars + start, chars + end);
  if (word.size() <= 2 || !IsUpperCharW(word[0]) || !IsUpperCharW(word[1]) || !u_isalpha(word[0]) || !u_isalpha(word[1]))
    return false;
  for (size_t i = 2; i < word.size(); ++i)
    if (Digit(word[i]) || IsUpperCharW(word[i])) return false;
  if (options.FindOrdinalSuffix(word) > 0 || InOtherExceptions(options, word) || SpellcheckerKnows(language, word))
    return false;
  ReplaceChars(doc, par.Index, start + 1, start + 2, WideString(1, LangLowerCaseW(word.substr(1, 1))[0]));
  return true;
}

// Case 2: "cAPS" typed with Caps Lock on becomes "Caps" (not a word the spellchecker knows as
// written or an exception).
bool CorrectCapsLock(TDoc& doc, TPar& par, int32_t start, int32_t end, int32_t language,
                     const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  const WideString word(chars + start, chars + end);
  WideString letters;
  for (const char16_t c : word)
    if (c != u'\'') letters += c;
  if (letters.size() < 2 || !u_isalpha(letters[0]) || !u_islower(letters[0])) return false;
  for (size_t i = 1; i < letters.size(); ++i)
    if (!u_isalpha(letters[i]) || !u_isupper(letters[i])) return false;
  if (InOtherExceptions(options, word) || SpellcheckerKnows(language, word)) return false;
  WideString inverted = word;
  for (char16_t& c : inverted) c = u_isupper(c) ? LangLowerCaseW(WideString(1, c))[0] : LangUpperCharW(c);
  ReplaceChars(doc, par.Index, start, end, inverted);
  return true;
}

// Case 3: the first word of a sentence, typed in lower case, gets its capital.
bool CapitalizeSentenceStart(TDoc& doc, TPar& par, int32_t start, int32_t end, const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  const WideString word(chars + start, chars + end);
  if (word.empty() || !u_isalpha(word[0]) || LangLowerCaseW(word) != word || LangUpperCaseW(word) == word) return false;
  if (InOtherExceptions(options, word)) return false;
  TDocSpan address;
  GetAddressAt(doc, TDocPos{par.Index, start, 0, 0}, address);
  if (address.Count > 0) return false;
  const TDocSpan span{TDocPos{par.Index, start, 0, 0}, end - start};
  if (IsEnumerationWord(doc, span, WideToCodePage(1252, word))) return false;
  if (!IsSentenceStart(doc, TDocPos{par.Index, start, 0, 0})) return false;
  ReplaceChars(doc, par.Index, start, start + 1, WideString(1, LangUpperCharW(word[0])));
  return true;
}

// Case 9: "1/2" followed by the delimiter becomes a superscript 1, an italic slash and a
// subscript 2.
bool FormatFraction(TDoc& doc, TPar& par, int32_t end, const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  // end is one past the denominator; the character there is the typed delimiter.
  const auto closes = [](char16_t c) {
    return SpaceLike(c) || c == u')' || c == u',' || c == u']' || c == u'}' || c == u'"' || c == u'\'' ||
           c == 0x201D || c == 0x2019 || c == 0x00BB;
  };
  const auto opens = [](char16_t c) {
    return SpaceLike(c) || c == u'(' || c == u'[' || c == u'{' || c == u'"' || c == u'\'' || c == 0x201C ||
           c == 0x2018 || c == 0x00AB;
  };
  if (end >= par.CharCount() || !closes(chars[end])) return false;
  int32_t slash = end;
  while (slash > 0 && Digit(chars[slash - 1])) --slash;
  if (slash == end || slash == 0 || chars[slash - 1] != u'/') return false;
  int32_t numerator = slash - 1;
  while (numerator > 0 && Digit(chars[numerator - 1])) --numerator;
  if (numerator == slash - 1) return false;
  if (numerator > 0 && !opens(chars[numerator - 1])) return false;
  const WideString number(chars + numerator, chars + slash - 1);
  if (number == u"0" || InOtherExceptions(options, WideString(chars + numerator, chars + end))) return false;
  bool changed = SetCharSlot(doc, par.Index, numerator, slash - 1, csVertPos, 1);
  changed |= SetCharSlot(doc, par.Index, slash - 1, slash, csItalic, 1);
  changed |= SetCharSlot(doc, par.Index, slash, end, csVertPos, 2);
  return changed;
}

// The spacing-set index of a character: its Windows-1252 code, 14 for the em dash and 15 for the
// en dash; -1 for a character outside the code page.
int SpacingIndex(char16_t c) {
  if (c == 0x2014) return ccEmDash;
  if (c == 0x2013) return ccEnDash;
  if (c < 256) return c;
  const AnsiString narrow = WideToCodePage(1252, WideString(1, c));
  return narrow.size() == 1 && narrow[0] != '?' ? static_cast<uint8_t>(narrow[0]) : -1;
}

// The spacing cases' space-like characters: codes 12, 19..21 and the space.
bool SpacingSpace(char16_t c) { return c == u' ' || c == ccNonBreakingSpace || (c >= 19 && c <= 21) || c == kNonbreakingSpace; }
bool StructuralMark(char16_t c) { return c >= 2 && c <= 8; }
bool InSet(const std::array<uint8_t, 256>& set, char16_t c) {
  const int index = SpacingIndex(c);
  return index >= 0 && set[static_cast<size_t>(index)] != 0;
}

// The rule set's quotes by their kind: the opening and the closing signs.
bool OpeningSign(char16_t c, uint8_t kind) {
  static constexpr char16_t opening[4] = {0x201C, 0x00AB, 0x201E, 0x00BB};
  return c == 0x2018 || c == opening[kind & 3];
}
bool ClosingSign(char16_t c, uint8_t kind) {
  static constexpr char16_t closing[4] = {0x201D, 0x00BB, 0x201C, 0x00AB};
  return c == kRightSingleQuote || c == closing[kind & 3];
}

// The boundary class of the character before index i: 0 space-like, 1 an opening sign of SepL or
// the paragraph's start, 2 a closing sign of SepR, 3 anything else.
int ClassBefore(const char16_t* chars, int32_t i, const TAutocorrectLangOptions& options) {
  if (i <= 0) return 1;
  const char16_t c = chars[i - 1];
  if (SpacingSpace(c)) return 0;
  if (InSet(options.SepL, c)) return 1;
  return InSet(options.SepR, c) ? 2 : 3;
}
// The class of the character at index i: 0 space-like, 2 the paragraph's end or a sign of SepR,
// 1 a sign of SepL, 3 anything else.
int ClassAfter(const char16_t* chars, int32_t i, int32_t last, const TAutocorrectLangOptions& options) {
  if (i >= last) return 2;
  const char16_t c = chars[i];
  if (SpacingSpace(c)) return 0;
  if (InSet(options.SepR, c)) return 2;
  return InSet(options.SepL, c) ? 1 : 3;
}

// Case 5: the spare spaces (and tabs before a break) around the position go; one space stays
// between words, two after a sentence's end where the rule set allows them. The position moves
// to the removed run's start.
bool RemoveSpareSpaces(TDoc& doc, TPar& par, TDocPos& position, const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  const int32_t last = par.CharCount() - 1;
  const int32_t at = position.Char;
  int32_t from = at, to = at;
  if (at <= last && StructuralMark(chars[at])) {
    // Before a paragraph end or a break: every blank.
    const auto blank = [](char16_t c) { return c == ccTab || c == ccOptionalHyphen || SpacingSpace(c); };
    while (from > 0 && blank(chars[from - 1])) --from;
  } else {
    while (from > 0 && SpacingSpace(chars[from - 1])) --from;
    while (to < last && SpacingSpace(chars[to])) ++to;
    if (from == to) return false;
    if (to >= last || StructuralMark(chars[to])) {
      // The whole run goes.
    } else if (options.TwoSentSpcs && to - from > 1 && from > 0 &&
               (chars[from - 1] == u'.' || chars[from - 1] == u'!' || chars[from - 1] == u'?')) {
      from += 2;
    } else if (const int before = ClassBefore(chars, from, options); before == 2 || before == 3) {
      const int after = ClassAfter(chars, to, last, options);
      if (after == 1 || after == 3) ++from;
    }
  }
  if (to <= from) return false;
  ReplaceChars(doc, par.Index, from, to, WideString());
  LastAutocorrectReport().Start = LastAutocorrectReport().End = from;
  position.Char = from;
  return true;
}

// A straight quote right after a space opens a quotation when a word follows it.
bool OpeningStraightQuote(const char16_t* chars, int32_t i, int32_t last) {
  return (chars[i] == u'"' || chars[i] == u'\'') && i + 1 < last && TypedLetterOrDigit(chars[i + 1]);
}

// Case 7: the space before the position becomes a no-break space after an opening sign, before a
// closing sign, or before a delimiter that is no spacing sign (French "mot !").
bool MakeSpaceNonbreaking(TDoc& doc, TPar& par, int32_t at, const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  const int32_t last = par.CharCount() - 1;
  if (!options.NonbrSpcs || at < 1 || at > last || chars[at - 1] != u' ') return false;
  const int32_t space = at - 1;
  const bool hasBefore = space > 0, hasAfter = at < last;
  bool change = (hasBefore && OpeningSign(chars[space - 1], options.Quotes)) ||
                (hasAfter && ClosingSign(chars[at], options.Quotes));
  if (!change && hasBefore && hasAfter && !SpacingSpace(chars[space - 1])) {
    const char16_t c = chars[at];
    const int index = SpacingIndex(c);
    change = index >= 0 && IsDelimiterChar[index] && !SpacingSpace(c) && !InSet(options.SepL, c) &&
             !InSet(options.SepR, c) && !OpeningSign(c, options.Quotes) && !OpeningStraightQuote(chars, at, last);
  }
  if (!change) return false;
  ReplaceChars(doc, par.Index, space, at, WideString(1, kNonbreakingSpace));
  LastAutocorrectReport().Start = space;
  LastAutocorrectReport().End = at;
  return true;
}

// A character that ends a token: the structural codes, the breaks and the spaces.
bool TokenBreak(char16_t c) {
  return c == 2 || c == 3 || (c >= 6 && c <= 10) || c == 12 || (c >= 19 && c <= 21) || c == u' ' || c == kNonbreakingSpace;
}

bool DelimiterSign(char16_t c) {
  const int index = SpacingIndex(c);
  return index >= 0 && IsDelimiterChar[index] && (index >= 32 || index == ccEmDash || index == ccEnDash) && !SpacingSpace(c);
}

// "(s)" or "(es)" right after a word: a plural written in parentheses.
bool ParenthesizedPlural(const char16_t* chars, int32_t at, int32_t last) {
  for (const std::u16string_view tail : {std::u16string_view(u"(s)"), std::u16string_view(u"(es)")})
    if (at + static_cast<int32_t>(tail.size()) <= last && WideString(chars + at, chars + at + tail.size()) == tail)
      return true;
  return false;
}

// Case 6: a sign typed against the words around it gets the space it needs before it (a
// no-break one before a sign of no spacing set: French "mot !") or after it; not inside a number,
// an address or file name, a word the spellchecker knows ("e.g.") or an exception.
bool AddMissingSpaces(TDoc& doc, TPar& par, TDocPos& position, const TAutocorrectLangOptions& options, int32_t language) {
  const char16_t* chars = par.UnicodeChars();
  const int32_t last = par.CharCount() - 1;
  const int32_t at = position.Char - 1;
  if (at < 0 || at >= last) return false;
  const char16_t c = chars[at];
  if (c == u'\'' || !DelimiterSign(c)) return false;
  const bool numberSign = c == u',' || c == u'.' || c == u'/' || c == UserDecimalSeparator();
  if (numberSign && at > 0 && at + 1 < last && Digit(chars[at - 1]) && Digit(chars[at + 1])) return false;
  int32_t first = at, end = at + 1;
  while (first > 0 && !TokenBreak(chars[first - 1])) --first;
  while (end < last && !TokenBreak(chars[end])) ++end;
  // The token and what remains of it with its delimiters taken off, from its end, then its start.
  WideString token(chars + first, chars + end);
  if (InOtherExceptions(options, token)) return false;
  while (!token.empty() && DelimiterSign(token.back())) {
    token.pop_back();
    if (!token.empty() && InOtherExceptions(options, token)) return false;
  }
  while (!token.empty() && DelimiterSign(token.front())) {
    token.erase(token.begin());
    if (!token.empty() && InOtherExceptions(options, token)) return false;
  }
  if (!token.empty()) LastAutocorrectReport().Word = WideToCodePage(LanguageCodePage(static_cast<uint32_t>(language)), token);
  // An address or a file name written there, or a word with the sign inside that the
  // spellchecker knows.
  TDocSpan link;
  GetLinkTextAt(doc, TDocPos{par.Index, at, 0, 0}, link);
  if (link.Count > 0 && link.Pos.Par == par.Index && link.Pos.Char <= at && link.Pos.Char + link.Count > at) return false;
  if (!token.empty() && token.find(c) != WideString::npos && SpellcheckerKnows(language, token)) return false;
  const bool opening = c == u'(' || c == u'[' || c == u'{' || OpeningSign(c, options.Quotes);
  const int own = InSet(options.SepL, c) ? 1 : InSet(options.SepR, c) ? 2 : 3;
  const int before = ClassBefore(chars, at, options);
  const bool spaceBefore = (before == 2 || before == 3) && (own == 1 || own == 3) &&
                           !(c == u'(' && ParenthesizedPlural(chars, at, last));
  const bool spaceAfter = !DelimiterSign(chars[at + 1]) && !SpacingSpace(chars[at + 1]) && (own == 2 || own == 3) &&
                          (ClassAfter(chars, at + 1, last, options) == 1 || ClassAfter(chars, at + 1, last, options) == 3);
  if (!spaceBefore && !spaceAfter) return false;
  const bool noSet = !InSet(options.SepL, c) && !InSet(options.SepR, c);
  TAutocorrectReport& report = LastAutocorrectReport();
  if (spaceAfter) {
    const char16_t space = options.NonbrSpcs && opening ? kNonbreakingSpace : char16_t(u' ');
    ReplaceChars(doc, par.Index, at + 1, at + 1, WideString(1, space));
    report.SpaceAfter = 1;
  }
  if (spaceBefore) {
    const char16_t space = options.NonbrSpcs && noSet && !opening ? kNonbreakingSpace : char16_t(u' ');
    ReplaceChars(doc, par.Index, at, at, WideString(1, space));
    report.SpaceBefore = 1;
    ++position.Char;
  }
  report.Start = at;
  report.End = at + 1 + (spaceBefore ? 1 : 0) + (spaceAfter ? 1 : 0);
  return true;
}

// The quote that a straight quote becomes: by the rule set's kind, single or double, opening or
// closing.
char16_t CurlyQuote(uint8_t kind, bool single, bool closing) {
  if (single) return closing ? kRightSingleQuote : char16_t(0x2018);
  static constexpr char16_t quotes[4][2] = {{0x201C, 0x201D}, {0x00AB, 0x00BB}, {0x201E, 0x201C}, {0x00BB, 0x00AB}};
  return quotes[kind & 3][closing ? 1 : 0];
}

// Whether the quote at index i closes a quotation.
bool QuoteCloses(const char16_t* chars, int32_t i, const TAutocorrectLangOptions& options) {
  const char16_t quote = chars[i];
  const bool single = quote == u'\'';
  const char16_t before = i > 0 ? chars[i - 1] : 0;
  if (options.Lang == 12 && (before == u'\'' || before == 0x2018 || before == kRightSingleQuote)) return false;
  const int beforeClass = ClassBefore(chars, i, options);
  if (beforeClass == 2 || beforeClass == 3) return true;
  if (i > 0 && before == quote) return true;
  if (single) {
    for (int32_t j = i - 1; j >= 0; --j) {
      if (chars[j] == 0x2018) return true;
      if (chars[j] == kRightSingleQuote) return false;
    }
    return false;
  }
  if (i == 0 || SpacingSpace(before) || before == u'(' || before == u'[' || before == u'{') return false;
  // After another character: closes when an opening double quote is met before a closing one.
  const char16_t opening = CurlyQuote(options.Quotes, false, false), closing = CurlyQuote(options.Quotes, false, true);
  for (int32_t j = i - 1; j >= 0; --j) {
    if (chars[j] == opening) return true;
    if (chars[j] == closing) return false;
  }
  return false;
}

// Case 4: the straight quote before the position becomes the rule set's curly quote, spaced as
// the language wants; an apostrophe before a number or "em" is a closing one ('90, 'em).
bool ReplaceStraightQuote(TDoc& doc, TPar& par, TDocPos& position, const TAutocorrectLangOptions& options) {
  const char16_t* chars = par.UnicodeChars();
  const int32_t last = par.CharCount() - 1;
  const int32_t at = position.Char;
  // An apostrophe that stands for left-out figures or letters.
  {
    int32_t end = at;
    while (end > 0 && end > at - 2 && !TypedLetterOrDigit(chars[end - 1])) --end;
    if (end > 0 && end >= at - 1 && TypedLetterOrDigit(chars[end - 1])) {
      const int32_t start = WordStartBefore(chars, end);
      const WideString word(chars + start, chars + end);
      const bool followed = end <= last && (chars[end] == u'\'' || chars[end] == kRightSingleQuote);
      const bool number = std::all_of(word.begin(), word.end(), [](char16_t c) { return Digit(c); });
      const bool em = options.Lang == 9 && LangLowerCaseW(word) == u"em";
      if (start > 0 && (chars[start - 1] == u'\'' || chars[start - 1] == 0x2018) && !followed && (number || em)) {
        if (chars[start - 1] == kRightSingleQuote) return false;
        ReplaceChars(doc, par.Index, start - 1, start, WideString(1, kRightSingleQuote));
        TAutocorrectReport& report = LastAutocorrectReport();
        report.StraightQuote = u'\'';
        report.CurlyQuote = kRightSingleQuote;
        report.QuoteKind = static_cast<uint8_t>(options.Quotes & 3);
        report.Start = start - 1;
        report.End = start;
        return true;
      }
    }
  }
  if (at < 1 || (chars[at - 1] != u'"' && chars[at - 1] != u'\'')) return false;
  const int32_t index = at - 1;
  const bool single = chars[index] == u'\'';
  const bool closing = QuoteCloses(chars, index, options);
  const char16_t quote = CurlyQuote(options.Quotes, single, closing);
  WideString replacement(1, quote);
  // Smart spacing around double quotes (a single one is mostly an apostrophe).
  if (Options().Autocorrect.RmvSpcs && !single) {
    const char16_t space = options.NonbrSpcs ? kNonbreakingSpace : char16_t(u' ');
    // Kind 3 looks its guillemets up the other way round, kind 2 its closing quote as "”".
    const auto swapped = [&](char16_t c) {
      if (options.Quotes == 3 && c == 0x00AB) return char16_t(0x00BB);
      if (options.Quotes == 3 && c == 0x00BB) return char16_t(0x00AB);
      if (options.Quotes == 2 && closing && c == 0x201C) return char16_t(0x201D);
      return c;
    };
    if (!closing && !InSet(options.SepL, swapped(quote)) && !(at <= last && SpacingSpace(chars[at])))
      replacement += space;
    else if (closing && !InSet(options.SepR, swapped(quote)) && !(index > 0 && SpacingSpace(chars[index - 1])))
      replacement.insert(replacement.begin(), space);
  }
  ReplaceChars(doc, par.Index, index, at, replacement);
  position.Char += static_cast<int32_t>(replacement.size()) - 1;
  TAutocorrectReport& report = LastAutocorrectReport();
  report.StraightQuote = single ? u'\'' : u'"';
  report.CurlyQuote = quote;
  report.QuoteKind = static_cast<uint8_t>(options.Quotes & 3);
  report.Start = index;
  report.End = index + static_cast<int32_t>(replacement.size());
  return true;
}

// The address is taken as a web address: "www." in front, or no scheme, no "@" and no name of a
// scheme before its first dot ("ftp.example.org" stays as written).
bool NeedsHttpPrefix(const AnsiString& address) {
  AnsiString lower = address;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower.rfind("www.", 0) == 0) return true;
  if (HasUrlScheme(lower) || lower.find('@') != AnsiString::npos) return false;
  for (const char* name : {"ftp", "http", "https", "gopher", "mailto", "news", "nntp", "telnet", "wais", "file", "prospero"})
    if (lower.rfind(AnsiString(name) + ".", 0) == 0) return false;
  return true;
}

// Case 10: the web or e-mail address written before the position becomes a hyperlink (not one
// already inside a hyperlink or a table of contents, an exception or symbol-font text).
bool FormatHyperlink(TDoc& doc, TDocPos& position, const TAutocorrectLangOptions& options) {
  TPar* par = doc.ParAt(position.Par);
  const char16_t* chars = par->UnicodeChars();
  int32_t at = position.Char;
  while (at > 0 && !TypedLetterOrDigit(chars[at - 1])) --at;
  if (at == 0) return false;
  TDocSpan address;
  GetAddressAt(doc, TDocPos{position.Par, at, 0, 0}, address);
  if (address.Count <= 0 || address.Pos.Par != position.Par || address.Pos.Char + address.Count > position.Char)
    return false;
  const WideString text(chars + address.Pos.Char, chars + address.Pos.Char + address.Count);
  if (InOtherExceptions(options, text) || InSymbolFont(*par, address.Pos.Char)) return false;
  const TDocPos start{position.Par, address.Pos.Char, 0, 0};
  if (FindFieldAt(doc, start, nullptr, nullptr, fkHyperlink) || FindFieldAt(doc, start, nullptr, nullptr, fkToc))
    return false;
  const AnsiString written = WideToCodePage(1252, text);
  const AnsiString target = NeedsHttpPrefix(written) ? "http://" + written : written;
  const int32_t before = par->CharCount();
  SetSelection(doc, position.Par, start.Char, 0, start.Char + address.Count, position.Par);
  doc.Edit.Caret = TDocPos{position.Par, start.Char + address.Count, 0, 0};
  InsertHyperlink(doc, BuildHyperlinkInstruction(target, AnsiString(), AnsiString()), nullptr);
  position.Char += doc.ParAt(position.Par)->CharCount() - before;
  TAutocorrectReport& report = LastAutocorrectReport();
  report.Start = start.Char;
  report.End = start.Char + address.Count;
  return true;
}

// The language's own cases by their flag: Spanish "1o" and "1a" take º and ª (flag 0); French
// "ae" and "oe" become æ and œ (flag 0) and numbers of more than four digits get no-break spaces
// between their groups of three (flag 1).
bool LanguageFlagCase(TDoc& doc, TPar& par, int32_t start, int32_t end, const TAutocorrectLangOptions& options, int flag) {
  const char16_t* chars = par.UnicodeChars();
  const WideString word(chars + start, chars + end);
  if (word.empty() || InOtherExceptions(options, word)) return false;
  if (options.Lang == 10 && flag == 0) {
    WideString number, suffix;
    bool roman = false;
    if (SplitOrdinal(word, false, number, roman, suffix) && (suffix == u"o" || suffix == u"a")) {
      ReplaceChars(doc, par.Index, end - 1, end, WideString(1, suffix == u"o" ? char16_t(0x00BA) : char16_t(0x00AA)));
      return true;
    }
  }
  if (options.Lang == 12 && flag == 0) {
    // Not inside a web or e-mail address or a file path.
    TDocSpan link;
    GetLinkTextAt(doc, TDocPos{par.Index, start, 0, 0}, link);
    if (link.Count > 0) return false;
    const AnsiString narrow = WideToCodePage(1252, word);
    if (CodePageToWide(1252, narrow) != word) return false;
    const AnsiString formed = options.ApplyLigatures(narrow);
    if (formed == narrow) return false;
    ReplaceChars(doc, par.Index, start, end, CodePageToWide(1252, formed));
    return true;
  }
  if (options.Lang == 12 && flag == 1 && word.size() > 4 &&
      std::all_of(word.begin(), word.end(), [](char16_t c) { return Digit(c); })) {
    WideString grouped;
    for (size_t i = 0; i < word.size(); ++i) {
      if (i > 0 && (word.size() - i) % 3 == 0) grouped += kNonbreakingSpace;
      grouped += word[i];
    }
    ReplaceChars(doc, par.Index, start, end, grouped);
    return true;
  }
  return false;
}

}  // namespace

namespace {

// The case's switch in the options (or the rule set's flags for the language's own cases).
bool CaseSwitchedOn(int caseNumber, const TAutocorrectLangOptions& options) {
  const TAutocorrectOptions& switches = Options().Autocorrect;
  switch (caseNumber) {
    case acReplace: return switches.ReplTxt;
    case acTwoCapitals: return switches.IniCaps;
    case acCapsLock: return switches.CapsLock;
    case acSentenceStart: return switches.CapSent;
    case acQuotes: return options.AllowQuotes;
    case acSpareSpaces:
    case acMissingSpaces: return switches.RmvSpcs;
    case acNonbreakingSpace: return switches.RmvSpcs && options.NonbrSpcs;
    case acOrdinal: return switches.SuperscriptOrdinals;
    case acFraction: return switches.ScriptFract;
    case acHyperlink: return switches.FmtURL;
    case acAutoList: return switches.AutoLists;
    case acLanguage0:
    case acLanguage1:
    case acLanguage2: return options.LanguageFlag(caseNumber - acLanguage0);
    default: return false;
  }
}

// Case 0 at the position: the replacement list over the text before it.
bool ReplaceBefore(TDoc& doc, TDocPos& position, const TAutocorrectLangOptions& options) {
  TPar* par = doc.ParAt(position.Par);
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  const uint8_t* codes = par->CharCodes().Data();
  if (!chars || !codes) return false;
  // The visible characters before the position, and where each one stands.
  WideString text;
  std::vector<int32_t> places;
  for (int32_t i = position.Char - 1; i >= 0 && static_cast<int32_t>(text.size()) < kTextLength; --i) {
    if (!Visible(codes[i])) continue;
    text.insert(text.begin(), chars[i]);
    places.insert(places.begin(), i);
  }
  TReplacementMatch match;
  if (!FindReplacement(options, text, match)) return false;
  const size_t endPlace = text.size() - static_cast<size_t>(match.KeptAtEnd);
  const size_t startPlace = endPlace - static_cast<size_t>(match.Length);
  const int32_t startChar = places[startPlace];
  const int32_t endChar = places[endPlace - 1] + 1;
  if (InSymbolFont(*par, startChar)) return false;
  const int32_t after = position.Char - endChar;
  ReplaceChars(doc, position.Par, startChar, endChar, match.Replacement);
  const int32_t replacedEnd = startChar + static_cast<int32_t>(match.Replacement.size());
  if (match.SuperscriptStart >= 0) Superscript(doc, position.Par, startChar + match.SuperscriptStart, replacedEnd);
  position.Char = replacedEnd + after;
  TAutocorrectReport& report = LastAutocorrectReport();
  report.PairIndex = match.PairIndex;
  TReplaceTextPair pair;
  options.GetPair(match.PairIndex, pair);
  report.Left = pair.Left;
  report.RightRaw = pair.Right;
  report.Replacement = match.Replacement;
  report.Start = startChar;
  report.End = replacedEnd;
  return true;
}

}  // namespace

TAutocorrectReport& LastAutocorrectReport() {
  static TAutocorrectReport report;
  return report;
}

bool AutoCorrectCaseAt(TDoc& doc, TDocPos& position, int caseNumber, int32_t language) {
  if (!HasAutocorrectManager()) return false;
  TPar* par = doc.ParAt(position.Par);
  if (!par || position.Char <= 0 || position.Char > par->CharCount()) return false;
  const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(language);
  if (!CaseSwitchedOn(caseNumber, options)) return false;
  if (caseNumber == acReplace) return ReplaceBefore(doc, position, options);
  if (caseNumber == acSpareSpaces || caseNumber == acNonbreakingSpace || caseNumber == acMissingSpaces) {
    par->BuildUnicodeText();
    if (caseNumber == acSpareSpaces) return RemoveSpareSpaces(doc, *par, position, options);
    if (caseNumber == acMissingSpaces) return AddMissingSpaces(doc, *par, position, options, language);
    return MakeSpaceNonbreaking(doc, *par, position.Char, options);
  }
  if (caseNumber == acQuotes) {
    par->BuildUnicodeText();
    return ReplaceStraightQuote(doc, *par, position, options);
  }
  if (caseNumber == acHyperlink) {
    par->BuildUnicodeText();
    return FormatHyperlink(doc, position, options);
  }
  if (caseNumber == acAutoList) {
    // Only at the paragraph's end, outside a table of contents.
    if (position.Char != par->CharCount() - 1 || FindFieldAt(doc, position, nullptr, nullptr, fkToc) ||
        !MakeAutomaticList(doc, position.Par, false))
      return false;
    position.Char = doc.ParAt(position.Par)->CharCount() - 1;
    return true;
  }
  // The word before the delimiter(s) before the position.
  par->BuildUnicodeText();
  int32_t end = std::min(position.Char, par->CharCount());
  while (end > 0 && !TypedLetterOrDigit(par->UnicodeChars()[end - 1])) --end;
  if (end <= 0) return false;
  const int32_t start = WordStartBefore(par->UnicodeChars(), end);
  if (start >= end || InSymbolFont(*par, start)) return false;
  // A field's text is the field's: its capitals are not corrected.
  if ((caseNumber == acTwoCapitals || caseNumber == acCapsLock || caseNumber == acSentenceStart) &&
      FindFieldAt(doc, TDocPos{position.Par, start, 0, 0}, nullptr))
    return false;
  LastAutocorrectReport().Word = WideToCodePage(LanguageCodePage(static_cast<uint32_t>(language)),
                                                WideString(par->UnicodeChars() + start, par->UnicodeChars() + end));
  switch (caseNumber) {
    case acTwoCapitals: return CorrectTwoInitialCapitals(doc, *par, start, end, language, options);
    case acCapsLock: return CorrectCapsLock(doc, *par, start, end, language, options);
    case acSentenceStart: return CapitalizeSentenceStart(doc, *par, start, end, options);
    case acOrdinal: return SuperscriptOrdinalBefore(doc, *par, end, options);
    case acFraction: return end == position.Char - 1 && FormatFraction(doc, *par, end, options);
    default: {
      // The language's own cases.
      const int32_t before = par->CharCount();
      if (!LanguageFlagCase(doc, *par, start, end, options, caseNumber - acLanguage0)) return false;
      position.Char += par->CharCount() - before;
      return true;
    }
  }
}

void AutoCorrectAfterTyping(TDoc& doc, char16_t delimiter) {
  if (!HasAutocorrectManager() || doc.Edit.HasSelection()) return;
  TDocPos position = doc.Edit.Caret;
  const TDocPos caret = position;
  // After Enter the cases run at the end of the paragraph it ended.
  const bool enter = delimiter == 13;
  if (enter) {
    if (position.Char != 0 || position.Par <= 0 || doc.StoryOfPar(position.Par - 1) != doc.StoryOfPar(position.Par))
      return;
    position = TDocPos{position.Par - 1, doc.ParAt(position.Par - 1)->CharCount() - 1, 0, 0};
  }
  TPar* par = doc.ParAt(position.Par);
  if (!par || position.Char <= 0 || position.Char > par->CharCount()) return;
  int32_t language = doc.Edit.TypingAttrs[csLanguage];
  if (language == kUndefined || language <= 0) language = GetCaretLanguage(doc);
  const TCharFormat typing = doc.Edit.TypingAttrs;
  // The text typed since the last space: an address being typed ("www.", "http:") is no sentence.
  bool urlLike = false;
  {
    par->BuildUnicodeText();
    const char16_t* chars = par->UnicodeChars();
    int32_t from = std::min(position.Char, par->CharCount());
    const int32_t to = from;
    while (from > 0 && !SpaceLike(chars[from - 1])) --from;
    urlLike = HasUrlScheme(WideToCodePage(1252, WideString(chars + from, chars + to)));
  }
  LastAutocorrectReport() = {};
  bool changed = false;
  // Addresses become links only after a space, tab, Enter or dash.
  const bool linkDelimiter = delimiter == u'\t' || delimiter == 11 || delimiter == 12 || delimiter == 13 ||
                             delimiter == 15 || delimiter == u' ' || delimiter == 0x2013 || delimiter == 0x2014;
  // The Caps Lock case only while the typing shows Caps Lock on; the key is left as it is.
  const bool capsLock = CapsLockSeenOn();
  for (const int caseNumber : {acReplace, acTwoCapitals, acCapsLock, acQuotes, acOrdinal, acFraction, acHyperlink,
                               acLanguage0, acLanguage1, acLanguage2})
    if ((caseNumber != acHyperlink || linkDelimiter) && (caseNumber != acCapsLock || capsLock) &&
        AutoCorrectCaseAt(doc, position, caseNumber, language))
      changed = true;
  // Then the capital at a sentence's start, unless an address or an e-mail is being typed.
  if (delimiter != u'@' && !urlLike && AutoCorrectCaseAt(doc, position, acSentenceStart, language)) changed = true;
  // Enter: a typed bullet or number makes the ended paragraph and the new one list paragraphs.
  if (enter && Options().Autocorrect.AutoLists && !FindFieldAt(doc, position, nullptr, nullptr, fkToc) &&
      MakeAutomaticList(doc, position.Par, true))
    changed = true;
  if (!changed) return;
  // The corrections do not change what the user types next.
  doc.Edit.TypingAttrs = typing;
  // The caret stays after the typed delimiter (at the new paragraph's start after Enter).
  TPostActions& post = GetPostActions(doc);
  post.Caret = enter ? caret : position;
  post.Selection.Clear();
}

bool AutoCorrectOrdinalsIn(TDoc& doc, int32_t parIndex, int32_t first, int32_t last, int32_t language) {
  if (!HasAutocorrectManager() || !Options().Autocorrect.SuperscriptOrdinals) return false;
  TPar* par = doc.ParAt(parIndex);
  if (!par) return false;
  last = std::min(last, par->CharCount() - 1);
  const TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(language);
  par->BuildUnicodeText();
  bool changed = false;
  // Each word of the span that a delimiter (or the span's end) follows.
  for (int32_t i = std::max(0, first); i <= last; ++i) {
    const bool wordEnds = TypedLetterOrDigit(par->UnicodeChars()[i]) && (i == last || !TypedLetterOrDigit(par->UnicodeChars()[i + 1]));
    if (wordEnds && SuperscriptOrdinalBefore(doc, *par, i + 1, options)) changed = true;
  }
  return changed;
}

void RegisterAutocorrectTyping(bool registered) {
  if (registered) {
    RegisterEditAction<TAutoCorrectAfterTypingArgs>(
        [](TDoc& doc, TAutoCorrectAfterTypingArgs& args) { AutoCorrectAfterTyping(doc, args.Delimiter); });
    // Action 27: one case at a position (an empty range), or the ordinal case (8) over a span of
    // one paragraph.
    RegisterEditAction<TAutoCorrectRangeArgs>([](TDoc& doc, TAutoCorrectRangeArgs& args) {
      if (args.Range.Start.Par != args.Range.End.Par) return;
      if (args.Range.Start.Char == args.Range.End.Char) {
        TDocPos position = args.Range.Start;
        const int32_t language = GetLanguageAt(doc, position.Par, std::max(0, position.Char - 1));
        if (AutoCorrectCaseAt(doc, position, args.Flag, language)) {
          TPostActions& post = GetPostActions(doc);
          post.Caret = position;
          post.Selection.Clear();
        }
        return;
      }
      if (args.Flag != kOrdinalCase) return;
      const TDocPos start = args.Range.Start;
      const int32_t language = GetLanguageAt(doc, start.Par, start.Char);
      if (AutoCorrectOrdinalsIn(doc, start.Par, start.Char, args.Range.End.Char - 1, language)) {
        TPostActions& post = GetPostActions(doc);
        post.Caret = args.Range.End;
        post.Selection.Clear();
      }
    });
  } else {
    RegisterEditAction<TAutoCorrectAfterTypingArgs>({});
    RegisterEditAction<TAutoCorrectRangeArgs>({});
  }
}
