/*
 * Finds text units around a position in a document: words, web addresses, file paths and
 * sentences, the steps from word to word, and the plain or wide text of a range. A search reads
 * one paragraph through TParText, grows a span or range outwards from the position, trims it and
 * then tests what is left. A span with Count 0 at the asked position means that nothing was found,
 * and callers use it to try the next kind. Sentence search is built on the word steps, so
 * PrevWordStart and NextWordStart must make progress or its loops stop early. Wide text needs
 * BuildUnicodeText before the characters are read.
 */
#include "editing/TextQueries.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/CharClasses.h"
#include "core/Options.h"
#include "core/Url.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/FormatDefaults.h"
#include "document/WordQueries.h"
#include "editing/AttributeQueries.h"
#include "editing/EditFlags.h"
#include "editing/EditingServices.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// The character set of symbol fonts, whose characters are no text.
constexpr int32_t kSymbolCharSet = 2;

// Which characters end a word for one lookup.
enum class TWordRules : uint8_t {
  Words,          // the word delimiters (and apostrophes in French and Italian text)
  SentenceWords,  // as Words, but "-", the non-breaking hyphen and "." belong to the word
  Paths,          // the blank and the characters that cannot stand in a file name, but the
                  // separators of folders and a drive's colon, which a path holds
};

// Declared ahead because IsDriveColon, inside the class below, already calls it.
bool IsPathTrimChar(uint8_t c);

// One paragraph's character codes with its symbol characters, for the length of one query.
class TParText {
public:
  // Codes is a borrowed pointer and Count and Symbols are taken once, so the paragraph must not be
  // edited while this object is in use. For an index without a paragraph, Count stays 0 and At
  // answers 0 everywhere.
  TParText(TDoc& doc, int32_t index) : Doc(doc), Index(index), Par(doc.ParAt(index)) {
    if (!Par) return;
    Codes = Par->CharCodes().Data();
    Count = Par->CharCount();
    Symbols = Par->ListSymbolChars();
  }
  // Test this before using Last, which is -1 for a missing or empty paragraph.
  bool Valid() const { return Par != nullptr && Count > 0; }
  // The paragraph's last character (its ending character).
  int32_t Last() const { return Count - 1; }
  // An index outside the paragraph gives 0 instead of failing, so the callers can look at the
  // neighbours of the first and last characters without checking bounds themselves.
  uint8_t At(int32_t i) const { return i >= 0 && i < Count ? Codes[i] : 0; }
  // The binary search relies on Symbols being in ascending order.
  bool IsSymbol(int32_t i) const { return std::binary_search(Symbols.begin(), Symbols.end(), i); }
  // For paths, codes from 33 on are judged by the file name table and lower ones by the general
  // delimiter table. Separators and a drive's colon must be let through first, before either table
  // is asked.
  bool IsDelimiter(int32_t i, TWordRules rules) const {
    const uint8_t c = At(i);
    switch (rules) {
      case TWordRules::Paths:
        if (c == '/' || c == '\\') return false;
        if (c == ':' && IsDriveColon(i)) return false;
        return c >= 33 ? IsNameBreakChar[c] != 0 : IsDelimiterChar[c] != 0;
      case TWordRules::SentenceWords:
        if (c == '-' || c == ccNonBreakingHyphen || c == '.') return false;
        return IsWordDelimiterAt(*Par, c, i);
      case TWordRules::Words:
        break;
    }
    return IsWordDelimiterAt(*Par, c, i);
  }
  bool IsBoundary(int32_t i, TWordRules rules) const { return IsDelimiter(i, rules) || IsSymbol(i); }
  // A drive's colon: after a single letter that starts a path and before a folder separator
  // ("C:\", "D:/"). Any other colon ends a path, as in "Note: this" or "10:30"; so does the
  // colon of a prefix such as "file:" before a drive.
  bool IsDriveColon(int32_t i) const {
    // Traced on "file:C:/x": the colon at 6 has "/" after it and the letter C at 5, and the colon
    // at 4 before that letter is a trim character, so it is a drive's colon. The colon at 4 itself
    // is followed by "C", fails the first test and is none.
    const uint8_t next = At(i + 1);
    if (i < 1 || (next != '\\' && next != '/')) return false;
    const uint8_t letter = At(i - 1);
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return false;
    if (i == 1) return true;
    const uint8_t before = At(i - 2);
    if (before < 33) return IsDelimiterChar[before] != 0;
    return before != '/' && before != '\\' && (IsNameBreakChar[before] != 0 || IsPathTrimChar(before));
  }
  bool IsPunctuation(int32_t i) const { return IsDelimiterCharNoSpace[At(i)] != 0 || IsSymbol(i); }
  bool IsAlphanumeric(int32_t i) const { return IsAlphanumericAt(Doc, Index, i); }
  // Both ends are clamped, and an end before the start gives an empty string, so callers may pass
  // raw sums of position and length.
  std::string Bytes(int32_t from, int32_t to) const {
    from = std::clamp(from, 0, Count);
    to = std::clamp(to, from, Count);
    return std::string(reinterpret_cast<const char*>(Codes + from), static_cast<size_t>(to - from));
  }

  TDoc& Doc;
  int32_t Index;
  TPar* Par;
  const uint8_t* Codes = nullptr;
  int32_t Count = 0;
  std::vector<int32_t> Symbols;
};

// Punctuation that may surround a path in running text. The gaps in the ranges matter: "/" (47),
// "\" (92), "_" (95) and "~" (126) are left out, because a path can begin or end with them.
bool IsPathTrimChar(uint8_t c) {
  return (c >= 33 && c <= 46) || (c >= 58 && c <= 64) || c == 91 || c == 93 || c == 94 || c == 96 ||
         (c >= 123 && c <= 125) || c == 132 || (c >= 145 && c <= 148) || c == 171 || c == 187;
}

bool TreatAddressesAsWords() { return Options().Edit.TreatURLsAsWords; }

// Prepares the answer "nothing found": the position is the asked one and only the count is 0.
// Searches call it first, so that each early return leaves a valid empty span.
void EmptySpanAt(const TDocPos& pos, TDocSpan& span) {
  span.Pos = pos;
  span.Count = 0;
}

// The next paragraph after index that is not a table's row-end paragraph, up to last; -1 when
// there is none.
int32_t NextNonRowEndPar(TDoc& doc, int32_t index, int32_t last) {
  for (int32_t p = index + 1; p <= last; ++p)
    if (!doc.IsRowEndPar(p)) return p;
  return -1;
}

// The mirror of NextNonRowEndPar: looks back from index, down to and including first, and gives -1
// when only row-end paragraphs are left.
int32_t PrevNonRowEndPar(TDoc& doc, int32_t index, int32_t first) {
  for (int32_t p = index - 1; p >= first; --p)
    if (!doc.IsRowEndPar(p)) return p;
  return -1;
}

// The position may stand in a word or directly behind it: in "ab cd" position 2 gives the span 0
// with count 2, because the forward loop stops at once and the backward loop runs to 0. A position
// on the paragraph's ending character or beyond gives an empty span.
void WordAt(TDoc& doc, const TDocPos& pos, TDocSpan& span, TWordRules rules, bool addresses) {
  if (addresses) {
    GetAddressAt(doc, pos, span);
    if (span.Count > 0) return;
  }
  EmptySpanAt(pos, span);
  const TParText text(doc, pos.Par);
  if (!text.Valid() || pos.Char < 0 || pos.Char >= text.Last()) return;
  int32_t end = pos.Char;
  while (end < text.Count && !text.IsBoundary(end, rules)) ++end;
  int32_t first = pos.Char;
  while (first > 0 && !text.IsBoundary(first - 1, rules)) --first;
  while (first < end && text.At(first) >= 128 && !text.IsAlphanumeric(first)) ++first;
  // The loop above drops leading characters from 128 on that are no letters or digits, such as
  // typographic opening quotes. If that carries the start past the position, the position stood on
  // one of them and the span stays empty.
  if (first > pos.Char) return;
  span.Pos.Char = first;
  span.Count = end - first;
}

// Result starts as the position itself, so a caller recognises a step that found nowhere to go by
// an unchanged result. Within "ab cd" a step from 0 runs over "ab" to 2 and then over the blank to
// 3.
void NextWordStartIn(TDoc& doc, const TDocPos& pos, TDocPos& result, bool addresses) {
  result = pos;
  TDocRange nav;
  GetNavigationRange(doc, nav);
  const TPar* par = doc.ParAt(pos.Par);
  if (!par) return;
  const int32_t count = par->CharCount();
  if (pos.Par >= nav.End.Par && pos.Char >= count) return;
  TDocPos start = pos;
  // On the ending character the step goes to the start of the next paragraph that is not a row
  // end. In the last paragraph it goes behind the ending character instead.
  if (pos.Char == count - 1) {
    const int32_t next = NextNonRowEndPar(doc, pos.Par, nav.End.Par);
    if (next < 0) {
      result.Char = count;
    } else {
      result.Par = next;
      result.Char = 0;
    }
    return;
  }
  // A position behind the ending character counts as the start of the next paragraph, and the word
  // step is then made from there.
  if (pos.Char >= count) {
    const int32_t next = NextNonRowEndPar(doc, pos.Par, nav.End.Par);
    if (next < 0) return;
    start.Par = next;
    start.Char = 0;
  }
  const TParText text(doc, start.Par);
  result = start;
  if (!text.Valid()) return;
  const int32_t last = text.Last();
  int32_t c = std::max(start.Char, 0);
  if (c >= last) {
    result.Char = c;
    return;
  }
  // A word run.
  int32_t words = 0;
  while (c < last && !text.IsBoundary(c, TWordRules::Words)) {
    ++c;
    ++words;
    // A character that is neither a boundary nor a letter or digit still joins the run, but closes
    // it.
    if (!text.IsAlphanumeric(c - 1)) break;
  }
  // Else a run of punctuation; a break is passed over only when it stands first.
  if (words == 0) {
    int32_t passed = 0;
    while (c < last) {
      // Punctuation followed by a break stops in front of the break, so the break becomes a step
      // of its own.
      if (IsBreakCode[text.At(c)]) {
        if (passed == 0) ++c;
        break;
      }
      if (!text.IsPunctuation(c)) break;
      ++c;
      ++passed;
    }
  }
  while (c < last && text.At(c) == 32) ++c;
  // Whatever the characters, a step always advances.
  if (c == start.Char && c < last && start.Par == pos.Par) ++c;
  result.Char = c;
  // When an address around the position reaches further than the plain step, the step is made
  // again from the address's end. Passing false for addresses there keeps the recursion one level
  // deep.
  if (addresses && start.Par == pos.Par) {
    TDocSpan address;
    GetAddressAt(doc, pos, address);
    if (address.Count > 0 && address.Pos.Char + address.Count > c) {
      const TDocPos after{pos.Par, address.Pos.Char + address.Count, pos.Page, pos.Line};
      NextWordStartIn(doc, after, result, false);
    }
  }
}

// The low ten bits of a Windows language identifier are the primary language, so regional forms
// match alike: 0x409 and 0x809 both give 9.
bool IsEnglish(int32_t language) { return (language & 0x3FF) == 9; }
bool IsSpanish(int32_t language) { return (language & 0x3FF) == 10; }

// Callers pass the index before a position, which is -1 at the paragraph's start; it is raised to
// 0.
int32_t LanguageAt(const TPar& par, int32_t index) {
  TCharFormat state;
  par.CharAttrsAt(std::max(index, 0), state);
  return state[csLanguage];
}

// Letter, period, letter, period ...: at least two periods and no digits ("e.g.", "U.S.A.").
bool IsLetterPeriodAbbreviation(std::string_view word) {
  if (word.size() < 4 || word.size() % 2 != 0) return false;
  for (size_t k = 0; k < word.size(); k += 2) {
    const unsigned char letter = static_cast<unsigned char>(word[k]);
    // Bytes from 128 on pass as letters without asking the code page. "e.g." is accepted as two
    // pairs, while "etc." fails at its second character, which is no period.
    if (std::isdigit(letter) || !(std::isalpha(letter) || letter >= 128)) return false;
    if (word[k + 1] != '.') return false;
  }
  return true;
}

// Only the letters are tested, not their order, so "iix" passes as well as "xii". Both cases of a
// letter are accepted, and empty text is no numeral.
bool IsRomanNumeral(std::string_view text) {
  if (text.empty()) return false;
  for (const char ch : text)
    if (!std::strchr("IVXLCDM", std::toupper(static_cast<unsigned char>(ch)))) return false;
  return true;
}

}  // namespace

// The bounds for word steps: the edited header or footer, else the stories from main text to
// endnotes together, else the one story that holds the caret. That story follows the caret and not
// the position a query was asked about. In the last two cases the end lies behind the last
// paragraph's ending character.
void GetNavigationRange(TDoc& doc, TDocRange& range) {
  if (doc.IsEditingHeaderFooter()) {
    range.Start = doc.EditedHeaderFooter->Start;
    range.End = doc.EditedHeaderFooter->End;
    return;
  }
  int32_t first = 0;
  int32_t last = 0;
  if (doc.Flag(dfTextStoriesTogether)) {
    first = doc.StoryStart(stMain);
    last = doc.StoryEnd(stEndnotes);
  } else {
    const int32_t story = doc.StoryOfPar(doc.Edit.Caret.Par);
    first = doc.StoryStart(story);
    last = doc.StoryEnd(story);
  }
  last = std::max(last, first);
  const TPar* lastPar = doc.ParAt(last);
  MakeDocRange(first, 0, last, lastPar ? lastPar->CharCount() : 0, range);
}

// Gives 0 for an index outside the paragraph, for a wide character whose record does not fit in
// the stream, and for a byte that does not convert to exactly one UTF-16 unit. Codes below 32 come
// back unchanged, so the result is not necessarily printable text.
char16_t CharAtW(TDoc& doc, int32_t par, int32_t index) {
  const TPar* p = doc.ParAt(par);
  if (!p || index < 0 || index >= p->CharCount()) return 0;
  const uint8_t code = p->CharCodes().Data()[index];
  if (code == ccWideChar) {
    const int32_t offset = p->CharToOffset(index);
    if (offset + kRecordSize > p->Stream.Size()) return 0;
    return static_cast<char16_t>(RecordValueAt(p->Stream.Data() + offset) & 0xFFFF);
  }
  if (code < 32) return code;
  if (code < 128) return code;
  // A byte from 128 on has a meaning only together with its font's code page, so the font at this
  // character must be found first.
  TCharFormat state;
  p->CharAttrsAt(index, state);
  const std::u16string wide = CodePageToWide(FontCodePage(state[csFont]), std::string(1, static_cast<char>(code)));
  return wide.size() == 1 ? wide[0] : 0;
}

bool IsAlphanumericAt(TDoc& doc, int32_t par, int32_t index) {
  const TPar* p = doc.ParAt(par);
  if (!p || index < 0 || index >= p->CharCount()) return false;
  const uint8_t code = p->CharCodes().Data()[index];
  if (code < 128) return std::isalnum(code) != 0;
  return u_isalnum(CharAtW(doc, par, index)) != 0;
}

// From behind "cd" in "ab  cd" (6) the walk goes back to 4, and from 4 it skips both blanks and
// stops at 0. At a paragraph's start it moves to the ending character of the previous paragraph
// that is not a row end, or stays put at the start of the navigation range.
void PrevWordStart(TDoc& doc, const TDocPos& pos, TDocPos& result) {
  result = pos;
  if (pos.Char <= 0) {
    TDocRange nav;
    GetNavigationRange(doc, nav);
    if (pos.Par <= nav.Start.Par) return;
    const int32_t previous = PrevNonRowEndPar(doc, pos.Par, nav.Start.Par);
    const TPar* par = previous >= 0 ? doc.ParAt(previous) : nullptr;
    if (!par) return;
    result.Par = previous;
    result.Char = std::max(par->CharCount() - 1, 0);
    return;
  }
  const TParText text(doc, pos.Par);
  if (!text.Valid()) return;
  const int32_t from = std::min(pos.Char, text.Count);
  int32_t c = from - 1;
  while (c >= 1 && text.At(c) == 32) --c;
  int32_t punctuation = 0;
  while (c > 0 && text.IsPunctuation(c) && text.IsPunctuation(c - 1)) {
    --c;
    ++punctuation;
    if (IsBreakCode[text.At(c + 1)]) break;
  }
  // The count is also 0 for a single punctuation mark. The boundary test then stops at once, and
  // the mark is a step of its own.
  if (punctuation == 0) {
    while (c > 0) {
      if (text.IsBoundary(c, TWordRules::Words) || !text.IsAlphanumeric(c - 1)) break;
      --c;
    }
  }
  // If the walk ended on a delimiter with none behind it, the step belongs one character further
  // on. Requiring a distance above 1 keeps the result in front of the starting position.
  if (from - c > 1 && text.IsDelimiter(c, TWordRules::Words) && !text.IsDelimiter(c + 1, TWordRules::Words)) ++c;
  result.Char = c;
  // A step that lands inside an address goes on to the address's first character, so that the
  // whole address is passed at once.
  if (TreatAddressesAsWords()) {
    TDocSpan address;
    GetAddressAt(doc, TDocPos{pos.Par, c, 0, 0}, address);
    if (address.Count > 0 && address.Pos.Char < c) result.Char = address.Pos.Char;
  }
}

void NextWordStart(TDoc& doc, const TDocPos& pos, TDocPos& result) {
  NextWordStartIn(doc, pos, result, TreatAddressesAsWords());
}

void GetWordAt(TDoc& doc, const TDocPos& pos, TDocSpan& span) {
  WordAt(doc, pos, span, TWordRules::Words, TreatAddressesAsWords());
}

// Takes the run of address characters on both sides of the position, strips punctuation from its
// ends, though a leading "+" is kept, and lets IsUrl decide.
void GetAddressAt(TDoc& doc, const TDocPos& pos, TDocSpan& span) {
  EmptySpanAt(pos, span);
  const TParText text(doc, pos.Par);
  if (!text.Valid() || pos.Char < 0 || pos.Char > text.Count) return;
  int32_t first = pos.Char;
  while (first > 0 && IsAddressChar(text.At(first - 1))) --first;
  int32_t end = pos.Char;
  while (end < text.Count && IsAddressChar(text.At(end))) ++end;
  while (end > first && IsAddressTrailingPunct(text.At(end - 1))) --end;
  while (first < end && text.At(first) != '+' && IsAddressTrailingPunct(text.At(first))) ++first;
  // Trimming can leave the position outside the run, and then there is no address here. A position
  // directly behind the last character still counts.
  if (first >= end || pos.Char < first || pos.Char > end) return;
  bool dotted = false;  // an address is dotted: most words are not, and need no copy
  for (int32_t i = first; i < end && !dotted; ++i) dotted = text.At(i) == '.';
  if (!dotted || !IsUrl(text.Bytes(first, end))) return;
  span.Pos.Char = first;
  span.Count = end - first;
}

// True for text with a drive or root in front, or with a file name whose extension is listed in
// the options. "C:" alone passes, "~/" alone does not, and "//x" has no root, since a second slash
// follows the first.
bool LooksLikeFilePath(std::string_view text) {
  bool drive = false;
  if (text.size() >= 2 && std::isalpha(static_cast<unsigned char>(text[0])) && text[1] == ':') {
    drive = true;
    text.remove_prefix(2);
    if (!text.empty() && (text[0] == '\\' || text[0] == '/')) text.remove_prefix(1);
  } else if (const size_t root = text.starts_with("~/") ? 2 : text.starts_with('/') ? 1 : 0;
             root > 0 && text.size() > root && text[root] != '/') {
    // The root of the file system or the home folder stands where a drive letter would: a
    // path from there needs no known extension ("/etc/fstab"). Alone it is no path.
    drive = true;
    text.remove_prefix(root);
  }
  const size_t slash = text.find_last_of("\\/");
  const std::string_view fileName = slash == std::string_view::npos ? text : text.substr(slash + 1);
  const size_t dot = fileName.rfind('.');
  bool knownExtension = false;
  // A period that begins the file name starts no extension, so ".txt" has none. The extension is
  // lowered before the search, so the entries of FileExts must be in lower case to match.
  if (dot != std::string_view::npos && dot > 0) {
    std::string extension(fileName.substr(dot + 1));
    for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::vector<AnsiString>& known = Options().Autocorrect.FileExts;
    knownExtension = !extension.empty() && std::find(known.begin(), known.end(), extension) != known.end();
  }
  if (knownExtension) text.remove_suffix(fileName.size());
  return (!text.empty() && (drive || knownExtension)) || knownExtension || (drive && text.empty());
}

// Finds the word by the path rules in a span of its own, so that the caller's span stays empty
// unless the test at the end succeeds. "(C:\a.txt)," is trimmed to the characters 1 to 8 before it
// is tested.
void GetFilePathAt(TDoc& doc, const TDocPos& pos, TDocSpan& span) {
  TDocSpan word;
  WordAt(doc, pos, word, TWordRules::Paths, false);
  EmptySpanAt(pos, span);
  if (word.Count <= 0) return;
  const TParText text(doc, pos.Par);
  int32_t first = word.Pos.Char;
  int32_t end = word.Pos.Char + word.Count;
  while (first < end && IsPathTrimChar(text.At(first))) ++first;
  while (end > first && IsPathTrimChar(text.At(end - 1))) --end;
  if (first >= end || pos.Char < first || pos.Char > end) return;
  if (!LooksLikeFilePath(text.Bytes(first, end))) return;
  span.Pos.Char = first;
  span.Count = end - first;
}

// Whether the characters around a position up to the nearest space or delimiting code hold a
// ".", a ":" or a "/". Both kinds of link text lie among them and hold one: an address is dotted
// (IsUrl) and a file path has a drive, a root folder or a file name with an extension
// (LooksLikeFilePath). Most words have none, and line breaking asks about the word at every
// hyphenated line's end.
namespace {

bool DotOrColonAround(TDoc& doc, const TDocPos& pos) {
  const TPar* par = doc.ParAt(pos.Par);
  if (!par) return true;  // the full search answers
  const uint8_t* codes = par->CharCodes().Data();
  const int32_t count = par->CharCount();
  // Codes from 33 on do not stop the scan even where they would end a path, so the run reaches at
  // least as far as the word that GetFilePathAt examines.
  const auto inRun = [&](int32_t i) { return codes[i] >= 33 || !IsDelimiterChar[codes[i]]; };
  const auto mark = [&](int32_t i) { return codes[i] == '.' || codes[i] == ':' || codes[i] == '/'; };
  for (int32_t i = std::clamp(pos.Char, 0, count); i < count && inRun(i); ++i)
    if (mark(i)) return true;
  // Begins one character before the position, so a link that ends exactly there is noticed too.
  for (int32_t i = std::min(pos.Char, count) - 1; i >= 0 && inRun(i); --i)
    if (mark(i)) return true;
  return false;
}

}  // namespace

// The cheap scan comes first, and an address is preferred to a file path where the text could be
// either.
void GetLinkTextAt(TDoc& doc, const TDocPos& pos, TDocSpan& span) {
  if (!DotOrColonAround(doc, pos)) {
    EmptySpanAt(pos, span);
    return;
  }
  GetAddressAt(doc, pos, span);
  if (span.Count == 0) GetFilePathAt(doc, pos, span);
}

void GetWordOrLinkAt(TDoc& doc, const TDocPos& pos, TDocSpan& span) {
  GetLinkTextAt(doc, pos, span);
  if (span.Count == 0) GetWordAt(doc, pos, span);
}

// Codes below 32 turn into a blank, a hyphen or a dash byte of Windows code page 1252, and the
// others are dropped. The text can therefore be shorter than the span, and its indexes must not be
// used as paragraph positions.
AnsiString GetWordText(TDoc& doc, const TDocSpan& span) {
  AnsiString result;
  const TPar* par = doc.ParAt(span.Pos.Par);
  if (!par) return result;
  const int32_t first = std::clamp(span.Pos.Char, 0, par->CharCount());
  const int32_t end = std::clamp(span.Pos.Char + span.Count, first, par->CharCount());
  const uint8_t* codes = par->CharCodes().Data();
  for (int32_t i = first; i < end; ++i) {
    const uint8_t c = codes[i];
    if (c >= 32) {
      result += static_cast<char>(c);
    } else if ((c >= ccColumnBreak && c <= ccTab) || c == ccNonBreakingSpace || (c >= ccEnSpace && c <= ccQuarterEmSpace)) {
      result += ' ';
    } else if (c == ccNonBreakingHyphen) {
      result += '-';
    } else if (c == ccEmDash) {
      result += static_cast<char>(0x97);
    } else if (c == ccEnDash) {
      result += static_cast<char>(0x96);
    }
  }
  return result;
}

// Reads the first paragraph only, without its ending character; a range that goes on into later
// paragraphs is cut there.
AnsiString GetRangeText(TDoc& doc, const TDocRange& range) {
  const TPar* par = doc.ParAt(range.Start.Par);
  if (!par) return {};
  const int32_t last = std::max(par->CharCount() - 1, 0);
  const int32_t end = range.End.Par == range.Start.Par ? std::min(range.End.Char, last) : last;
  TDocSpan span{range.Start, std::max(end - range.Start.Char, 0)};
  return GetWordText(doc, span);
}

// The span must open the paragraph or follow a break, and ")" or "." must come directly after it.
// In "12. Text" the span 0 with count 2 qualifies, being all digits before a period. The text must
// be that of the span, since only its neighbours are read from the paragraph.
bool IsEnumerationWord(TDoc& doc, const TDocSpan& span, std::string_view text) {
  const TParText par(doc, span.Pos.Par);
  if (!par.Valid() || span.Count <= 0 || text.empty()) return false;
  if (span.Pos.Char > 0 && !IsBreakCode[par.At(span.Pos.Char - 1)]) return false;
  const uint8_t after = par.At(span.Pos.Char + span.Count);
  if (after != ')' && after != '.') return false;
  if (text.size() == 1 && std::isalpha(static_cast<unsigned char>(text[0]))) return true;
  if (std::all_of(text.begin(), text.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; }))
    return true;
  return IsRomanNumeral(text);
}

// Looks back over opening quotes and blanks to the word before and asks whether it ended a
// sentence. For "One. Two" at 5 that word is "One.", which ends in a period and is no ellipsis or
// letter-and-period form, so 5 is a start unless "One." is a listed abbreviation. For "e.g. two"
// at 5 the answer is no.
bool IsSentenceStart(TDoc& doc, const TDocPos& pos) {
  const TParText text(doc, pos.Par);
  if (!text.Valid()) return true;
  // The language is looked up only for an inverted mark (finding it walks the paragraph).
  auto isOpening = [&](int32_t i) {
    const uint8_t c = text.At(i);
    return InQuoteCharSet(c) || (InInvertedPunctuationSet(c) && IsSpanish(LanguageAt(*text.Par, pos.Char - 1)));
  };
  int32_t c = std::clamp(pos.Char, 0, text.Count);
  while (c > 0 && isOpening(c - 1)) --c;
  if (c == 0) return true;
  // Text behind a typed bullet begins a sentence: an asterisk, a bullet character or a symbol at
  // 0, then a tab or space at 1.
  if (c == 2) {
    const uint8_t first = text.At(0);
    const uint8_t second = text.At(1);
    const bool bullet = first == '*' || CharAtW(doc, pos.Par, 0) == 0x2022 ||
                        (first >= 32 && text.IsSymbol(0) && first != ccWideChar);
    if (bullet && (second == ccTab || second == 32 || second == ccNonBreakingSpace ||
                   (second >= ccEnSpace && second <= ccQuarterEmSpace)))
      return true;
  }
  if (!IsBlankChar[text.At(c - 1)]) return false;
  while (c > 0 && (IsBlankChar[text.At(c - 1)] || InQuoteCharSet(text.At(c - 1)))) --c;
  if (c == 0) return true;
  const int32_t beforeBlanks = c;  // the position after the last character before the blanks

  TDocPos previous;
  PrevWordStart(doc, TDocPos{pos.Par, beforeBlanks, 0, 0}, previous);
  if (previous.Par != pos.Par || previous.Char >= pos.Char) return true;
  TDocSpan word;
  WordAt(doc, previous, word, TWordRules::SentenceWords, false);
  // No word is found when the position stands on a delimiter; the two loops below then collect the
  // characters from that position on.
  if (word.Count <= 0) {
    word.Pos = previous;
    word.Count = 0;
  }
  int32_t end = word.Pos.Char + word.Count;
  while (end < text.Last() && !IsBlankChar[text.At(end)] && !IsSentenceEndChar[text.At(end)]) ++end;
  while (end < text.Last() && IsSentenceEndChar[text.At(end)]) ++end;
  const std::string wordText = text.Bytes(word.Pos.Char, end);
  if (wordText.empty()) return true;

  // The word without its closing periods and parentheses is tested as a list number, so that in
  // "a) Text" the text behind the number begins a sentence although ")" follows a single letter.
  TDocSpan core{word.Pos, 0};
  int32_t coreEnd = end;
  while (coreEnd > word.Pos.Char && (text.At(coreEnd - 1) == '.' || text.At(coreEnd - 1) == ')')) --coreEnd;
  core.Count = coreEnd - word.Pos.Char;
  if (core.Count > 0 && IsEnumerationWord(doc, core, text.Bytes(word.Pos.Char, coreEnd))) return true;
  if (word.Pos.Char == 0 && text.At(0) == ccNoteRef) return true;
  if (!IsSentenceEndChar[static_cast<uint8_t>(wordText.back())]) return false;

  // The end mark must also be the very last character before the blanks, not just the last one of
  // the collected word.
  if (!IsSentenceEndChar[text.At(beforeBlanks - 1)]) return false;
  const uint8_t after = text.At(end);
  if (InQuoteCharSet(after) && after != '.') return false;
  if (end - word.Pos.Char >= 3 && text.Bytes(end - 3, end) == "...") return false;
  if (IsEnglish(LanguageAt(*text.Par, end - 1)) && end >= 5 && text.Bytes(end - 5, end) == ". . .") return false;
  // End marks behind the last period are removed, because the abbreviation tests expect the period
  // at the end.
  std::string abbreviation = wordText;
  while (!abbreviation.empty() && abbreviation.back() != '.' && IsSentenceEndChar[static_cast<uint8_t>(abbreviation.back())])
    abbreviation.pop_back();
  if (IsLetterPeriodAbbreviation(abbreviation)) return false;
  const bool followsBlank = word.Pos.Char == 0 || IsBlankChar[text.At(word.Pos.Char - 1)];
  if (followsBlank) {
    const std::vector<AnsiString>& known = AutoCorrectRules().RulesFor(LanguageAt(*text.Par, word.Pos.Char)).Abbreviations;
    // The list must be sorted for this search, and the word must match an entry exactly, including
    // case and period.
    if (std::binary_search(known.begin(), known.end(), abbreviation)) return false;
  }
  return true;
}

// The range stays within one paragraph and leaves out its ending character and trailing blanks.
// For "One. Two" at 0 the end starts at 4, moves on to 5, where the next sentence begins, and
// drops back to 4 over the blank. A missing or empty paragraph gives an empty range at the
// position.
void GetSentenceRange(TDoc& doc, const TDocPos& pos, TDocRange& range) {
  range.Start = range.End = pos;
  const TParText text(doc, pos.Par);
  if (!text.Valid()) return;
  const int32_t last = text.Last();
  const bool spanish = IsSpanish(LanguageAt(*text.Par, pos.Char));

  TDocSpan word;
  GetWordAt(doc, pos, word);
  if (word.Count > 0 && IsEnumerationWord(doc, word, GetWordText(doc, word))) {
    TDocPos next;
    NextWordStart(doc, word.Pos, next);
    if (next.Par == pos.Par && next.Char > word.Pos.Char) {
      GetWordAt(doc, next, word);
      if (word.Count == 0) word.Pos = next;
    }
  }
  int32_t start = 0;
  int32_t end = 0;
  if (word.Count > 0) {
    start = word.Pos.Char;
    end = word.Pos.Char + word.Count + 1;
  } else {
    TDocPos next;
    NextWordStart(doc, pos, next);
    // Without a word here the search starts from the next one, or from the ending character if
    // that lies in another paragraph.
    start = next.Par == pos.Par ? std::min(next.Char, last) : last;
    end = start + 1;
  }
  start = std::clamp(start, 0, last);
  end = std::clamp(end, start, last);

  // Back word by word to a sentence start; every step must move back.
  while (start > 0 && !IsSentenceStart(doc, TDocPos{pos.Par, start, 0, 0})) {
    TDocPos previous;
    PrevWordStart(doc, TDocPos{pos.Par, start, 0, 0}, previous);
    if (previous.Par != pos.Par || previous.Char >= start) break;
    start = previous.Char;
  }
  // A list number directly before the sentence is taken into the range: in "1. Text" the start
  // moves from 3 to 0.
  if (start > 0) {
    TDocPos previous;
    PrevWordStart(doc, TDocPos{pos.Par, start, 0, 0}, previous);
    if (previous.Par == pos.Par && previous.Char < start) {
      TDocSpan before;
      GetWordAt(doc, previous, before);
      if (before.Count > 0 && IsEnumerationWord(doc, before, GetWordText(doc, before))) start = before.Pos.Char;
    }
  }
  auto isOpening = [&](int32_t i) {
    const uint8_t c = text.At(i);
    return InQuoteCharSet(c) || (spanish && InInvertedPunctuationSet(c));
  };
  while (start > 0 && isOpening(start - 1)) --start;
  while (end < last && InQuoteCharSet(text.At(end))) ++end;

  // On word by word to the next sentence start or the paragraph's end; every step must move on.
  while (end < last && !IsSentenceStart(doc, TDocPos{pos.Par, end, 0, 0})) {
    TDocPos next;
    NextWordStart(doc, TDocPos{pos.Par, end, 0, 0}, next);
    if (next.Par != pos.Par) {
      end = last;
      break;
    }
    if (next.Char <= end) break;
    end = std::min(next.Char, last);
  }
  while (end > start && IsBlankChar[text.At(end - 1)]) --end;
  range.Start.Char = start;
  range.End.Char = end;
}

// BuildUnicodeText must run before UnicodeChars is read; that array and the codes share the same
// index. With dfFindCodes set, a code that has a find letter becomes "^" and the letter, so the
// text can be longer than the span.
WideString GetRunTextW(TDoc& doc, const TDocSpan& span, bool oneLine) {
  WideString text;
  TPar* par = doc.ParAt(span.Pos.Par);
  if (!par) return text;
  par->BuildUnicodeText();
  const int32_t count = par->CharCount();
  const int32_t first = std::clamp(span.Pos.Char, 0, count);
  const int32_t end = std::clamp(span.Pos.Char + span.Count, first, count);
  const char16_t* chars = par->UnicodeChars();
  const uint8_t* codes = par->CharCodes().Data();
  const bool findCodes = doc.Flag(dfFindCodes);
  for (int32_t k = first; k < end && chars; ++k) {
    const uint8_t code = codes[k];
    if (code >= 32 || code == ccWideChar) {
      text += chars[k];
      continue;
    }
    const char letter = findCodes ? CharCodeFindLetter(code) : 0;
    if (letter != 0) {
      text += u'^';
      text += static_cast<char16_t>(letter);
    } else {
      text += CharCodeWideForm(code, oneLine);
    }
  }
  return text;
}

WideString GetRangeTextW(TDoc& doc, const TDocRange& range, bool oneLine) {
  const TPar* par = doc.ParAt(range.Start.Par);
  if (!par) return {};
  const int32_t last = std::max(par->CharCount() - 1, 0);
  const int32_t end = range.End.Par == range.Start.Par ? std::min(range.End.Char, last) : last;
  return GetRunTextW(doc, TDocSpan{range.Start, std::max(end - range.Start.Char, 0)}, oneLine);
}

// Unlike GetRangeTextW this joins the text of the range's paragraphs, including the ending
// character of each one before the last. The flag is set for the whole call because GetRunTextW
// reads it anew for each paragraph.
WideString GetRangeTextForFind(TDoc& doc, const TDocRange& range, bool oneLine) {
  TScopedFlag findCodes(doc, dfFindCodes);
  WideString text;
  const int32_t lastPar = std::min(range.End.Par, doc.ParCount() - 1);
  for (int32_t p = std::max(range.Start.Par, 0); p <= lastPar; ++p) {
    const TPar* par = doc.ParAt(p);
    const int32_t from = p == range.Start.Par ? range.Start.Char : 0;
    const int32_t to = p == range.End.Par ? range.End.Char : par->CharCount();
    text += GetRunTextW(doc, TDocSpan{TDocPos{p, from, 0, 0}, to - from}, oneLine);
  }
  return text;
}

// Walks the stream and not just the characters, because the font in force decides whether text is
// replaced by blanks. Formatting records move through the stream without a character, so k
// advances only for text and for records that stand for one.
WideString GetParagraphTextW(TDoc& doc, int32_t index) {
  TPar* par = doc.ParAt(index);
  if (!par) return {};
  par->BuildUnicodeText();
  const char16_t* chars = par->UnicodeChars();
  WideString text;
  int32_t font = DefaultCharAttrs[csFont];
  int32_t k = 0;
  TStreamWalker walker(par->Stream);
  TStreamItem item;
  while (chars && walker.Next(item) && k < par->CharCount()) {
    if (item.Kind == TStreamItemKind::Text) {
      const bool symbol = FontFaces().CharSet(font) == kSymbolCharSet;
      for (int32_t i = 0; i < item.Length && k < par->CharCount(); ++i, ++k) text += symbol ? u' ' : chars[k];
      continue;
    }
    if (item.Code == csFont) font = item.Value;
    const int code = CharCodeOfRecord(item.Code, item.Value);
    if (code < 0) continue;
    if (code == ccWideChar)
      text += chars[k];
    else if (code == ccNonBreakingHyphen || code == ccEmDash || code == ccEnDash)
      text += u'-';
    else
      text += u' ';
    ++k;
  }
  TDocRange whole;
  MakeDocRange(index, 0, index, par->CharCount(), whole);
  TCharFormat common;
  GetCommonCharAttrs(doc, whole, common);
  // Capitals are applied only when the attribute is common to the whole paragraph. The list number
  // is put in front afterwards and so keeps its own case.
  if (common[csAllCaps] == 1 || common[csSmallCaps] == 1) text = LocaleUpperCase(UserDefaultLcid(), text);
  if (par->HasListNumber()) text = par->GetListNumberText() + text;
  // Blanks are trimmed last, with the list number in place; a paragraph of nothing but blanks
  // gives an empty string.
  const size_t start = text.find_first_not_of(u" \t\r\n");
  if (start == WideString::npos) return {};
  return text.substr(start, text.find_last_not_of(u" \t\r\n") - start + 1);
}
