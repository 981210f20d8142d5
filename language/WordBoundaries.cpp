// Spelling word boundaries: which stretch of text is the word to check at a position, and in
// which language (TSpellcheckManager::GetWordAt).
#include <algorithm>
#include <array>
#include <stdexcept>
#include <cstring>

#include "core/CharClasses.h"
#include "core/LangCase.h"
#include "core/LangCompare.h"
#include "core/NumberWords.h"
#include "core/Options.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/WordQueries.h"
#include "language/SpellcheckManager.h"
#include "language/SpellingText.h"

namespace {

bool IsQuote(uint8_t c) {
  return c == 34 || c == 39 || c == 96 || c == 132 || c == 145 || c == 146 || c == 147 || c == 148 || c == 171 ||
         c == 187;
}

// The marks across which Extend joins words that stand without a blank between them. The hyphen is
// not among them: hyphenated words are settled earlier, in Run.
bool IsAttachedPunctuation(uint8_t c) {
  return c == 33 || c == 34 || c == 39 || c == 40 || c == 41 || c == 44 || c == 46 || c == 58 || c == 59 ||
         c == 63 || c == 96 || c == 132 || c == 145 || c == 146 || c == 147 || c == 148 || c == 171 || c == 187;
}

// Makes the listed characters word characters while it lives.
class TWordCharacters {
public:
  // The first list becomes word characters (0), the second delimiters (1), four at most in both
  // together. The table is shared, so an object should live no longer than the lookup it is made
  // for.
  TWordCharacters(std::initializer_list<uint8_t> chars, std::initializer_list<uint8_t> delimiters) {
    for (uint8_t c : chars) Change(c, 0);
    for (uint8_t c : delimiters) Change(c, 1);
  }
  ~TWordCharacters() {
    // Undone last change first, so a character named twice gets back the value it had before the
    // first change.
    while (FCount > 0) {
      --FCount;
      IsDelimiterChar[FSaved[FCount].first] = FSaved[FCount].second;
    }
  }

private:
  void Change(uint8_t c, uint8_t value) {
    if (FCount == FSaved.size()) throw std::logic_error("too many word characters changed at once");
    FSaved[FCount++] = {c, IsDelimiterChar[c]};
    IsDelimiterChar[c] = value;
  }
  // Made for every word checked: kept without an allocation.
  std::array<std::pair<uint8_t, uint8_t>, 4> FSaved{};
  size_t FCount = 0;
};

bool IsNumber(const AnsiString& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == ',' || c == '-';
  }) && std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Field kinds whose result is a number.
bool IsNumberField(uint8_t kind) {
  return kind == 26 || kind == 27 || kind == 28 || kind == 33 || kind == 37 || kind == 65 || kind == 66 ||
         kind == 69 || kind == 72;
}

bool Before(const TDocPos& a, const TDocPos& b) { return a.Par < b.Par || (a.Par == b.Par && a.Char < b.Char); }

// The innermost field that holds the character.
const TField* FieldAt(const TDoc& doc, int32_t par, int32_t index) {
  const TField* best = nullptr;
  const TDocPos pos{par, index, 0, 0};
  for (int32_t i = 0; i < doc.FieldCount(); ++i) {
    const TField* field = doc.FieldAt(i);
    if (!field || field->Type != rtField) continue;
    if (Before(pos, field->Start) || !Before(pos, field->End)) continue;
    if (!best || Before(best->Start, field->Start)) best = field;
  }
  return best;
}

// Start and Length are the candidate span in paragraph positions. Run sets it from a word lookup,
// narrows it by asking the spellchecker, and leaves the widening to Extend. Pos and L stay fixed,
// so a search in another language needs a new object.
class TExtraction {
public:
  TExtraction(TDoc& doc, TPar& par, int32_t parIndex, int32_t pos, int32_t language)
      : Doc(doc), Par(par), ParIndex(parIndex), Pos(pos), L(language), Text(ParagraphChars(par)) {}

  void Run(TWordSpan& span);
  // Stays -1 when Run ends without coming to the widening, and for numbers; GetWordAt tests for
  // that.
  int32_t ExtendedFrom = -1;  // the span before step 12 widened it
  int32_t ExtendedLength = 0;

private:
  // The span's characters, optional hyphens (16) left out, apostrophes as "'" and typographic
  // double quotes as '"'. Asked several times for every word: copied whole, then mended in place.
  AnsiString WordText() const {
    // Left-out hyphens make the result shorter than Length, so an index into it is not a position
    // in Text.
    AnsiString out(Text.substr(static_cast<size_t>(Start), static_cast<size_t>(std::max(Length, 0))));
    size_t kept = 0;
    for (char& ch : out) {
      uint8_t c = static_cast<uint8_t>(ch);
      if (c == 16) continue;
      if (c == 39 || c == 96 || c >= 128) {
        if (IsSpellingApostrophe(c, L)) c = 39;
        else if (c == 132 || c == 147 || c == 148 || c == 171 || c == 187) c = 34;
      }
      out[kept++] = static_cast<char>(c);
    }
    out.resize(kept);
    return out;
  }
  bool Correct(const AnsiString& text) {
    if (text.empty()) return false;
    // One extraction asks several times about one language: its spellchecker is found once.
    if (!FSpellcheckerFound) {
      FSpellchecker = SpellcheckManager().FindSpellchecker(L, true);
      FSpellcheckerFound = true;
    }
    return FSpellchecker && FSpellchecker->CheckSpelling(text, nullptr, L, nullptr, true) == crCorrect;
  }
  bool PosInside() const { return Pos >= Start && Pos <= Start + Length; }
  void TrimLeading() {
    while (Length > 0) {
      const uint8_t c = static_cast<uint8_t>(Text[Start]);
      if (c != '-' && c != '.' && !IsQuote(c)) break;
      ++Start;
      --Length;
    }
  }
  // A final period may belong to an abbreviation, so it is trimmed only on request.
  void TrimTrailing(bool periods) {
    while (Length > 0) {
      const uint8_t c = static_cast<uint8_t>(Text[Start + Length - 1]);
      if (c != '-' && !(periods && c == '.') && !IsQuote(c)) break;
      --Length;
    }
  }
  // Keeps the piece between separators that holds Pos.
  void SplitAt(const char* separators) {
    // In "l'ami" split at "'", Pos 3 moves first to 2 and keeps "ami", while Pos 0 ends the piece
    // at 1 and keeps "l". A separator at Pos itself ends the piece before it.
    int32_t first = Start;
    int32_t end = Start + Length;
    for (int32_t i = Start; i < Start + Length; ++i) {
      const uint8_t c = static_cast<uint8_t>(Text[i]);
      // strchr also finds the terminating zero, hence the test for a zero code.
      const bool separator = std::strchr(separators, c) && c != 0;
      const bool apostrophe = std::strchr(separators, '\'') && IsSpellingApostrophe(c, L);
      if (!separator && !apostrophe) continue;
      if (i < Pos) first = i + 1;
      else {
        end = i;
        break;
      }
    }
    Start = first;
    Length = std::max(0, end - first);
  }
  bool KeepsHyphenatedWhole(const AnsiString& text);
  void Extend();

  TDoc& Doc;
  TPar& Par;
  int32_t ParIndex;
  int32_t Pos;
  int32_t L;
  const std::string_view Text;  // the paragraph's codes; nothing edits it while a word is found
  int32_t Start = 0;
  int32_t Length = 0;
  TSpellchecker* FSpellchecker = nullptr;
  bool FSpellcheckerFound = false;
};

// Decides whether a hyphenated text is checked as one word (true) or Run goes on to split it. A
// text found in WholeHyphenatedWords or SplitHyphenatedWords skips the costly work below.
bool TExtraction::KeepsHyphenatedWhole(const AnsiString& text) {
  if (text.size() < 3) return Correct(text);
  // A word still being typed is kept whole, and nothing is remembered about it, as its text may
  // yet change.
  if (Doc.HasPendingTypedWord && Doc.PendingTypedWordPar == ParIndex && Doc.PendingTypedWordStart == Start &&
      Doc.PendingTypedWordLength == Length)
    return true;
  if (Doc.TypingWordUnmarked && Doc.Edit.Caret.Par == ParIndex && Doc.Edit.Caret.Char >= Start && Doc.Edit.Caret.Char <= Start + Length)
    return true;
  TSpellcheckManager& manager = SpellcheckManager();
  TSpellchecker* s = manager.FindSpellchecker(L, true);
  if (!s) return false;
  if (s->WholeHyphenatedWords.Contains(text)) return true;
  if (s->SplitHyphenatedWords.Contains(text)) return false;
  if (manager.FixedSpellchecker && s->UsesHunspell) return false;
  std::vector<AnsiString> parts;
  size_t from = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == '-') {
      parts.push_back(text.substr(from, i - from));
      from = i + 1;
    }
  auto partsCorrect = [&] {
    return std::all_of(parts.begin(), parts.end(), [&](const AnsiString& p) { return p.empty() || Correct(p); });
  };
  // With the ignore options on, a capital or a digit could make the text correct without a lookup.
  // They are off for this one check and back before partsCorrect runs, so the parts are judged
  // under the user's options.
  const int32_t flags = SpellFlags();
  SetSpellFlags(flags & ~(sfIgnoreCapitalized | sfIgnoreAllCaps | sfIgnoreNumbers | sfIgnoreMixedCase | sfCaseRule));
  TSuggestions suggestions;
  const bool correct = s->CheckSpelling(text, nullptr, L, &suggestions, false) == crCorrect;
  SetSpellFlags(flags);
  bool whole = correct;
  if (!whole) {
    const int32_t primary = L & 0x3FF;
    // English "-like" compounds and French compounds whose parts are all correct lose their
    // suggestions, which sends them to be split: "cat-like" becomes "cat" or "like".
    const bool like = primary == 9 && text.size() > 5 && LangUpperCase(text.substr(text.size() - 5)) == "-LIKE";
    if ((like || primary == 12) && partsCorrect()) {
      suggestions.clear();
    } else {
      AnsiString joined = text;
      joined.erase(std::remove(joined.begin(), joined.end(), '-'), joined.end());
      auto it = std::find_if(suggestions.begin(), suggestions.end(),
                             [&](const AnsiString& x) { return LangSameText(x, joined); });
      if (primary == 9 && it != suggestions.end()) {
        if (partsCorrect()) suggestions.erase(it);
      } else {
        // Drops suggestions that differ from the text at the hyphens alone: for "ice-cream", "ice
        // cream" gets a "-" at index 3, matches, and goes if both parts are correct.
        std::erase_if(suggestions, [&](const AnsiString& x) {
          if (x.size() != text.size()) return false;
          AnsiString hyphened = x;
          for (size_t i = 0; i < text.size(); ++i)
            if (text[i] == '-') hyphened[i] = '-';
          return LangSameText(hyphened, text) && partsCorrect();
        });
      }
    }
    whole = !suggestions.empty();
  }
  if (!whole && text.back() != '.') {
    // With two or more wrong parts the word is kept as one; with a single wrong part the split
    // lets that part stand alone.
    const auto wrong = std::count_if(parts.begin(), parts.end(), [&](const AnsiString& p) { return !p.empty() && !Correct(p); });
    whole = wrong >= 2;
  }
  (whole ? s->WholeHyphenatedWords : s->SplitHyphenatedWords).Add(text);
  return whole;
}

// Joins neighbours that touch the word through punctuation: in "one,two three" the span "one"
// grows from length 3 to 7 and ends before the blank. Run has put the delimiter table back by now,
// so WordAt goes by the ordinary word characters here.
void TExtraction::Extend() {
  if (Length <= 0 || IsNumber(WordText())) return;
  ExtendedFrom = Start;
  ExtendedLength = Length;
  const int32_t count = static_cast<int32_t>(Text.size());
  // "(s)" and "(es)" in English, "(e)" and "(s)" in French stay apart from the word before them;
  // CheckInContext judges the English ones together with that word.
  auto plural = [&](int32_t start, int32_t length) {
    if (!(start > 0 && start + length < count && Text[start - 1] == '(' && Text[start + length] == ')')) return false;
    const AnsiString word = LangLowerCase(AnsiString(Text.substr(start, length)));
    const int32_t primary = L & 0x3FF;
    return primary == 9 ? (word == "s" || word == "es") : primary == 12 && (word == "e" || word == "s");
  };
  if (plural(Start, Length)) return;
  if (IsElisionLanguage(L) && Start + Length < count && IsSpellingApostrophe(static_cast<uint8_t>(Text[Start + Length]), L))
    return;
  auto wordAt = [&](int32_t at, int32_t& start, int32_t& length) {
    WordQueries().WordAt(Par, at, start, length);
  };
  // Forward.
  int32_t end = Start + Length;
  while (end < count - 2 && IsAttachedPunctuation(static_cast<uint8_t>(Text[end]))) {
    ++end;
    int32_t start, length;
    wordAt(end, start, length);
    // Marks may follow one another. Length moves only when a word is reached, so marks with no
    // word after them stay outside the span.
    if (length <= 0 || start != end) continue;
    const AnsiString word(Text.substr(start, length));
    if (IsNumber(word) || IsSpellingApostrophe(static_cast<uint8_t>(word[0]), L)) break;
    if (plural(start, length)) break;
    end = start + length;
    Length = end - Start;
  }
  // Backward.
  int32_t first = Start;
  while (first > 1 && IsAttachedPunctuation(static_cast<uint8_t>(Text[first - 1]))) {
    --first;
    // An elided article stays apart from the word.
    if (IsElisionLanguage(L) && IsSpellingApostrophe(static_cast<uint8_t>(Text[first]), L)) break;
    int32_t start, length;
    if (first == 0) break;
    wordAt(first - 1, start, length);
    if (length <= 0 || start + length != first) continue;
    const AnsiString word(Text.substr(start, length));
    if (IsNumber(word) || IsSpellingApostrophe(static_cast<uint8_t>(word[0]), L)) break;
    if (plural(start, length) || (IsElisionLanguage(L) && IsSpellingApostrophe(static_cast<uint8_t>(word.back()), L))) break;
    // Length grows by the distance from the old Start, so it has to change before Start does.
    Length += Start - start;
    Start = start;
    first = start;
  }
}

// Takes the widest stretch first, then gives ground step by step: as it stands, without
// punctuation at the edges, without final periods, split at apostrophes, split at hyphens. A form
// found correct on the way ends the search. The two returns ahead of finish leave Length 0, which
// means no word.
void TExtraction::Run(TWordSpan& span) {
  span.Length = 0;
  {
    TWordCharacters chars({'-', '\r', '.'}, {});
    WordQueries().WordAt(Par, Pos, Start, Length);
    // A position right after a word (the caret at the paragraph's end) finds that word.
    if (Length <= 0 && Pos > 0) WordQueries().WordAt(Par, Pos - 1, Start, Length);
  }
  if (Length <= 0) return;
  AnsiString text = WordText();
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || c == '.'; })) return;
  auto finish = [&] {
    Extend();
    span.Start = Start;
    span.Length = Length;
  };
  if (Correct(text)) return finish();
  // The English "O'" keeps its apostrophe here instead of losing it to the trimming below.
  if ((L & 0x3FF) == 9 && text.size() >= 2 && (IsQuote(static_cast<uint8_t>(text.back())) && text.back() != '"') &&
      LangUpperCase(text.substr(0, text.size() - 1)) == "O")
    return finish();
  const int32_t before = Length;
  TrimLeading();
  TrimTrailing(false);
  text = WordText();
  if (text.empty() || !PosInside() || (Length < before && Correct(text))) return finish();
  const auto apostrophes = std::count(text.begin(), text.end(), '\'');
  const auto hyphens = std::count(text.begin(), text.end(), '-');
  const auto periods = std::count(text.begin(), text.end(), '.');
  // Only a word with periods, hyphens or an elided article can end elsewhere than where it
  // stands now: a plain word is not looked up again with a period (for a word the lexicons do
  // not know that was another lookup, of the costliest kind).
  if (periods == 0 && hyphens == 0 && (apostrophes == 0 || !IsElisionLanguage(L))) return finish();
  if (Correct(text + ".")) return finish();
  // Tries the span without its final periods and keeps that form if it is accepted; otherwise
  // Start and Length go back, as the later steps work on the full span.
  auto trailingPeriod = [&]() -> bool {
    const int32_t savedStart = Start, savedLength = Length;
    TrimTrailing(true);
    const AnsiString rest = WordText();
    if (!rest.empty()) {
      const bool ok = rest.find('-') == AnsiString::npos ? Correct(rest) : KeepsHyphenatedWhole(rest);
      if (ok) return true;
    }
    Start = savedStart;
    Length = savedLength;
    return false;
  };
  if (apostrophes > 0 && IsElisionLanguage(L)) {
    if (periods > 0 && text.back() == '.') {
      if (trailingPeriod()) return finish();
    } else if (hyphens > 0 && KeepsHyphenatedWhole(text)) {
      return finish();
    }
    SplitAt("'");
    text = WordText();
  }
  if (periods > 0 || hyphens > 0) {
    if (hyphens > 0) {
      if (text.back() == '.' && trailingPeriod()) return finish();
      if (KeepsHyphenatedWhole(WordText())) return finish();
      SplitAt("-\r");
      text = WordText();
    }
    const auto n = std::count(text.begin(), text.end(), '.');
    if (n == 1 && !text.empty() && text.back() == '.' && !Correct(text)) {
      TrimTrailing(true);
    } else if (n > 1 && !Correct(text)) {
      // An ellipsis separates words: "wait...what" has three periods and is looked up again with
      // "." as a delimiter, which gives "wait" or "what". This span is final and is not widened.
      if (n > 2 && text.find("...") != AnsiString::npos) {
        TWordCharacters chars({'-', '\r'}, {'.'});
        WordQueries().WordAt(Par, Pos, Start, Length);
        if (Length == 1 && IsQuote(static_cast<uint8_t>(Text[Start]))) Length = 0;
        span.Start = Start;
        span.Length = std::max(0, Length);
        return;
      }
      const int32_t savedStart = Start, savedLength = Length;
      TrimTrailing(true);
      const AnsiString rest = WordText();
      // A run of single characters each followed by periods is an abbreviation.
      bool abbreviation = !text.empty() && text.back() == '.';
      // "U.S.A." passes, each letter being followed by a period, and keeps its last period unless
      // "U.S.A" is itself correct. "a.bc." fails at "b", which has no mark after it, and loses the
      // final period.
      for (size_t i = 0; abbreviation && i < text.size();) {
        if (text[i] == '-' || text[i] == '.') abbreviation = false;
        ++i;
        size_t marks = 0;
        while (i < text.size() && (text[i] == '-' || text[i] == '.')) ++i, ++marks;
        if (marks == 0) abbreviation = false;
      }
      if (rest.empty() || (!Correct(rest) && abbreviation)) {
        Start = savedStart;
        Length = savedLength;
      }
    }
    TrimLeading();
  }
  finish();
}

}  // namespace

// A Length of 0 means there is nothing to check at the position. language is written on the last
// line alone, so without a paragraph, or for an address, the caller's value stays.
void TSpellcheckManager::GetWordAt(TDoc& doc, const TDocPos& pos, TWordSpan& span, int32_t& language) {
  span = TWordSpan{};
  span.Par = pos.Par;
  span.Start = pos.Char;
  TPar* par = doc.ParAt(pos.Par);
  if (!par) return;
  if (SpellFlags() & sfIgnoreAddresses) {
    if (WordQueries().IsLinkTextAt(*par, pos.Char)) {
      const AnsiString text = ParagraphText(*par);
      int32_t first = pos.Char, end = pos.Char;
      // The span grows both ways to a blank, double quote or bracket. Sentence punctuation at its
      // end is then given back, so a period after an address stays out.
      auto inAddress = [&](int32_t i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        return c > 32 && c != '"' && c != '(' && c != ')' && c != '<' && c != '>';
      };
      while (first > 0 && inAddress(first - 1)) --first;
      while (end < static_cast<int32_t>(text.size()) - 1 && inAddress(end)) ++end;
      while (end > first && std::strchr(".,;:!?", text[end - 1])) --end;
      span.Start = first;
      span.Length = end - first;
      span.Address = 1;
      return;
    }
  }
  // From here to the end there must be no return: the option and the pushed flag are put back on
  // the last lines.
  const bool treatUrls = Options().Edit.TreatURLsAsWords;
  Options().Edit.TreatURLsAsWords = false;
  doc.PushFlagOn(84);
  int32_t lang = FixedSpellchecker ? FixedSpellchecker->Language : LanguageAt(*par, pos.Char);
  int32_t extendedFrom = -1, extendedLength = 0;
  auto extract = [&] {
    TExtraction extraction(doc, *par, pos.Par, pos.Char, lang);
    extraction.Run(span);
    extendedFrom = extraction.ExtendedFrom;
    extendedLength = extraction.ExtendedLength;
  };
  extract();
  if (span.Length > 0 && !FixedSpellchecker) {
    // The language of the word's first character decides. Where it differs from the one at the
    // position, the search runs once more, since the apostrophe and hyphen rules depend on the
    // language.
    const int32_t first = LanguageAt(*par, span.Start);
    if (first != lang) {
      lang = first;
      extract();
    }
  }
  if (pos.Char < span.Start || pos.Char > span.Start + span.Length) span.Length = 0;
  if (span.Length > 0) {
    const AnsiString text(ParagraphChars(*par).substr(span.Start, span.Length));
    const TField* field = FieldAt(doc, pos.Par, span.Start);
    if (field && IsNumberField(field->Kind)) {
      const AnsiString upper = LangUpperCase(text);
      // Roman numerals in number fields are not words to check: "xiv" becomes "XIV", all its
      // letters are in the list, and the span is emptied.
      if (std::all_of(upper.begin(), upper.end(), [](char c) { return c && std::strchr("CDILMVX", c); }))
        span.Length = 0;
    }
    const TField* last = span.Length > 0 ? FieldAt(doc, pos.Par, span.Start + span.Length - 1) : nullptr;
    if (last) {
      // A word that ends in a field falls back to its span before the widening and is cut at the
      // field. With Start 10, Length 8 and a field from 14 on, min(8, 4) leaves 4 characters; a
      // field that starts at or before the word leaves none.
      if (extendedFrom >= 0) {
        span.Start = extendedFrom;
        span.Length = extendedLength;
      }
      if (last->Start.Par == pos.Par && last->Start.Char > span.Start)
        span.Length = std::min(span.Length, last->Start.Char - span.Start);
      else
        span.Length = 0;
    }
  }
  doc.PopFlag();
  Options().Edit.TreatURLsAsWords = treatUrls;
  language = lang;
}
