/*
 * Turns the typed "Find what" and "Replace with" texts into token trees, in one pass from left to
 * right. The find side goes first: compiling it empties the replacement tree, and the
 * replacement's group numbers are then checked against the groups and bars of the find tree. Once
 * both are compiled, the groups that the replacement uses can be marked. The parser shares one
 * read position with the parsers it starts for groups, and reports a refusal as false plus an
 * error detail, which may be empty. A pattern may also be one of two built-in texts, compiled in
 * an automatic mode that changes how greedy some tokens are.
 */
#include "dialogs/find/Token.h"

#include <string>

#include <unicode/uchar.h>

#include "core/CharClasses.h"
#include "core/GlobalObjects.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

// The number is a bit mask: 1 allows the code in the find text, 2 in the replacement, 3 in both.
// The letters are case-sensitive, so "^l" is a line break and "^L" any lowercase letter. The order
// must match kSymbolCodes, which is read with the same index.
const TSpecialSymbol kSpecialSymbols[23] = {
    {u'p', "&Paragraph End Mark", 3}, {u'l', "&Line Break", 3},       {u'n', "Col&umn Break", 3},
    {u'm', "P&age Break", 3},         {u'b', "Section &Break", 1},    {u't', "&Tab", 3},
    {u'g', "Pi&cture", 1},            {u'f', "&Footnote Mark", 1},    {u'e', "Endnote Mar&k", 1},
    {u'w', "&White Space", 1},        {u's', "Nonbreaking &Space", 3}, {u'~', "Nonbreaking &Hyphen", 3},
    {u'-', "Optio&nal Hyphen", 3},    {u'+', "Long &Dash", 3},        {u'=', "Sho&rt Dash", 3},
    {u'^', "L&id Symbol", 3},         {u'?', "An&y Character", 1},    {u'#', "Any Di&git", 1},
    {u'$', "Any L&etter", 1},         {u'U', "Any Uppercase Letter", 1}, {u'L', "Any Lowercase Letter", 1},
    {u'&', "Find What Text", 2},      {u'c', "Clipboard Contents", 2},
};

// Created on the first call and then shared by every caller, so compiling a new pattern replaces
// the one an earlier caller compiled.
TFindPatterns& FindPatterns() {
  static TFindPatterns patterns;
  return patterns;
}

namespace {

// Parallel to kSpecialSymbols: an entry added, removed or moved in one table needs the same change
// in the other. 94 is the caret character itself, so "^^" stands for a plain "^".
const uint16_t kSymbolCodes[23] = {fcParEnd,     fcLineBreak, fcColumnBreak,      fcPageBreak,
                                   fcSectionBreak, fcTab,     fcPicture,          fcFootnoteMark,
                                   fcEndnoteMark, fcWhiteSpace, fcNonBreakingSpace, fcNonBreakingHyphen,
                                   fcOptionalHyphen, fcEmDash, fcEnDash,          94,
                                   fcAnyChar,    fcAnyDigit,  fcAnyLetter,        fcAnyUpper,
                                   fcAnyLower,   fcFoundText, fcClipboard};

// What "^w" covers, both as a token of its own and as a member of a bracket set.
const char16_t kWhiteSpaceCodes[6] = {u' ', fcQuarterEmSpace, fcEmSpace, fcEnSpace, fcNonBreakingSpace, fcTab};

WideString NotAllowed(const WideString& what) { return u"\"" + what + u"\" is not allowed."; }
WideString MissingClose(char16_t bracket) { return WideString(u"Missing closing bracket \"") + bracket + u"\"."; }
WideString NoOpening(char16_t bracket) {
  return WideString(u"Closing bracket \"") + bracket + u"\" with no opening bracket.";
}
WideString NeedsPrevious(char16_t sign) { return WideString(u"\"") + sign + u"\" must be preceded by a character."; }
const char16_t* kBackslashAtEnd = u"\"\\\" must be followed by a character.";
WideString BadGroupNumber(char16_t digit) { return WideString(u"\"\\") + digit + u"\" is not a valid group number."; }
const char16_t* kCaretAtEnd = u"\"^\" must be followed by a character to form a valid special character.";

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The DOS page text typed as "^nnn" is read in: the page of the keyboard locale's language.
int OemCodePageOfLanguage(uint32_t lcid) {
  // Regional variants share the page of their primary language: 0x0407 and 0x0807 both reduce to
  // 0x07 and give 850. Languages not listed get 437.
  switch (PrimaryLangId(lcid)) {
    case 0x07: case 0x0C: case 0x0A: case 0x10: case 0x16: case 0x13: case 0x06: case 0x14: case 0x1D:
    case 0x0B: case 0x0F: case 0x03: case 0x2D: case 0x38: case 0x56:
      return 850;  // western Europe
    case 0x15: case 0x05: case 0x1B: case 0x0E: case 0x24: case 0x1A: case 0x18: case 0x1C:
      return 852;  // central Europe
    case 0x19: case 0x22: case 0x23: case 0x02:
      return 866;  // Cyrillic
    case 0x08:
      return 737;  // Greek
    case 0x1F:
      return 857;  // Turkish
    case 0x27: case 0x26: case 0x25:
      return 775;  // Baltic
    default:
      return 437;
  }
}

// When the page does not turn the byte into exactly one UTF-16 unit, the number itself is used as
// the character. The callers pass at most 255, so the narrowing to a byte loses nothing.
char16_t ByteThroughPage(int codePage, unsigned value) {
  const char byte = static_cast<char>(value);
  const WideString wide = CodePageToWide(codePage, std::string_view(&byte, 1));
  return wide.size() == 1 ? wide[0] : static_cast<char16_t>(value);
}

// A plain character as the document stores it: typographic characters become their kinds.
uint16_t MapPlain(char16_t ch) {
  // 255 is the answer for a character without a special kind; such a character keeps its own code.
  const uint8_t special = CharToSpecialCode(ch);
  return special == 255 ? ch : special;
}

// A recursive descent parser. Pos is a reference, so the nested parser of a group carries on where
// the outer one stopped and leaves the position behind the closing bracket. Everything else that
// belongs to one level, such as the bar count, is local to Sequence.
class TCompiler {
public:
  TCompiler(TFindPatterns& patterns, const WideString& text, size_t& pos, bool isReplace, bool wild)
      : P(patterns), T(text), Pos(pos), IsReplace(isReplace), Wild(wild) {}

  bool Sequence(TToken& seq, int depth);

private:
  TFindPatterns& P;
  const WideString& T;
  size_t& Pos;
  bool IsReplace;
  bool Wild;

  // Returns false so that a refusal can be written as one return statement. An empty detail
  // refuses the pattern without naming a reason.
  bool Fail(const WideString& detail) {
    P.ErrorDetail = detail;
    return false;
  }
  bool AtEnd() const { return Pos >= T.size(); }

  // A "^" code from Pos (at the "^"). On success code holds the code (kWhiteSpace for ^w).
  bool Caret(uint16_t& code, bool& foundText);
  bool Braces(TToken& seq, bool afterBar);
  bool Set(TToken& seq);
  static bool AllOptional(const TToken& group);
  static bool OnlyAnchors(const TToken& seq);
};

// Reads either a number ("^13", "^u228") or one symbol from the table, and on success leaves Pos
// behind it. A number takes every digit that follows, so a digit meant as text cannot stand
// directly after it.
bool TCompiler::Caret(uint16_t& code, bool& foundText) {
  foundText = false;
  const size_t start = Pos;
  ++Pos;
  if (AtEnd()) return Fail(kCaretAtEnd);
  const char16_t c = T[Pos];
  // The "u" counts as a prefix only with a digit behind it. Otherwise it is looked up in the
  // symbol table, which has no "u", and is refused.
  const bool u = c == u'u' && Pos + 1 < T.size() && IsDigit(T[Pos + 1]);
  if (IsDigit(c) || u) {
    if (u) ++Pos;
    const size_t digitsStart = Pos;
    uint32_t value = 0;
    bool tooLarge = false;
    while (!AtEnd() && IsDigit(T[Pos])) {
      value = value * 10 + (T[Pos] - u'0');
      // Holding the value at 0x10000 keeps further digits from overflowing it, while the loop
      // still runs to the last digit so that the message can quote the whole number.
      if (value > 0xFFFF) tooLarge = true, value = 0x10000;
      ++Pos;
    }
    const WideString typed = T.substr(start, Pos - start);
    if (tooLarge) return Fail(NotAllowed(typed));
    char16_t ch = static_cast<char16_t>(value);
    // Below 32 only the listed numbers have a meaning; the others, 0 included, are refused. "^13"
    // becomes the same code as "^p".
    if (value < 32) {
      switch (value) {
        case 1: code = fcPicture; break;
        case 2: code = fcNoteMark; break;
        case 9: code = fcTab; break;
        case 11: code = fcLineBreak; break;
        case 12: code = fcPageBreak; break;
        case 13: code = fcParEnd; break;
        case 14: code = fcColumnBreak; break;
        default: return Fail(NotAllowed(typed));
      }
      // Pictures and note marks can be searched for but not produced by a replacement.
      if (IsReplace && (value == 1 || value == 2)) return Fail(NotAllowed(typed));
      return true;
    }
    // A leading zero selects the ANSI page, no leading zero the DOS page. With ANSI page 1252 and
    // DOS page 437, "^0228" is "ä" and "^228" is "Σ". With the "u" prefix, or above 255, the
    // number is taken directly as a UTF-16 unit.
    if (!u && value <= 255)
      ch = T[digitsStart] == u'0' ? ByteThroughPage(UserAnsiCodePage, value)
                                  : ByteThroughPage(OemCodePageOfLanguage(UserDefaultLcid()), value);
    code = MapPlain(ch);
    return true;
  }
  ++Pos;
  for (int i = 0; i < 23; ++i) {
    if (kSpecialSymbols[i].Letter != c) continue;
    const uint8_t where = kSpecialSymbols[i].Where;
    // A known symbol on the wrong side, such as "^&" in the find text, leaves the loop and gets
    // the same refusal as an unknown one.
    if (!(where & (IsReplace ? 2 : 1))) break;
    code = kSymbolCodes[i];
    foundText = code == fcFoundText;
    // Optional hyphens are skipped by default. A pattern that names one has to see them, so the
    // flag goes off here; the next find compilation sets it again.
    if (!IsReplace && code == fcOptionalHyphen) P.SkipOptionalHyphens = false;
    return true;
  }
  return Fail(NotAllowed(WideString(u"^") + c));
}

// True when each token of the group may occur zero times, as in "(a{0,1})". Such a group may not
// be given a repeat count or "@".
bool TCompiler::AllOptional(const TToken& group) {
  for (const auto& t : group.Tokens)
    if (t->MinCount != 0) return false;
  return true;
}

// Also true for an empty sequence. It detects patterns and groups that name positions but no
// content, which are refused.
bool TCompiler::OnlyAnchors(const TToken& seq) {
  for (const auto& t : seq.Tokens)
    if (t->Kind != TTokenKind::WordStart && t->Kind != TTokenKind::WordEnd && t->Kind != TTokenKind::ParStart)
      return false;
  return true;
}

// Applies a count to the token before it: "{3}" is exactly three, "{2,}" two or more, "{2,5}" two
// to five. "-", ":" and ";" work like the comma. Spaces are skipped before each number and before
// the separator.
bool TCompiler::Braces(TToken& seq, bool afterBar) {
  const size_t open = Pos;
  size_t close = T.find(u'}', open);
  // Kept for the messages only. Without a closing brace it is the rest of the text.
  const WideString typed = T.substr(open, close == WideString::npos ? WideString::npos : close - open + 1);
  if (seq.Tokens.empty()) return Fail(NeedsPrevious(u'{'));
  if (afterBar) return Fail(NotAllowed(u"|{"));
  ++Pos;
  auto skipSpaces = [&] {
    while (!AtEnd() && T[Pos] == u' ') ++Pos;
  };
  auto number = [&](int32_t& value) {
    const size_t from = Pos;
    int64_t v = 0;
    while (!AtEnd() && IsDigit(T[Pos])) {
      v = v * 10 + (T[Pos] - u'0');
      // The cap keeps long digit strings from overflowing and lets the result fit 32 bits. A
      // minimum that reaches it is refused further down.
      if (v > 999999999) v = 1000000000;
      ++Pos;
    }
    value = static_cast<int32_t>(v);
    return Pos > from;
  };
  skipSpaces();
  if (AtEnd()) return Fail(MissingClose(u'}'));
  int32_t minimum = 0, maximum = 0;
  if (!number(minimum)) return Fail(NotAllowed(typed));
  skipSpaces();
  if (AtEnd()) return Fail(MissingClose(u'}'));
  if (T[Pos] == u'}') {
    // "{0}" would make the token match nothing at all, so it is refused, as "{0,0}" is below. A
    // zero minimum needs a larger maximum, as in "{0,1}".
    if (minimum == 0) return Fail(NotAllowed(typed));
    maximum = minimum;
  } else {
    const char16_t sep = T[Pos];
    if (sep != u',' && sep != u'-' && sep != u':' && sep != u';') return Fail(NotAllowed(typed));
    ++Pos;
    skipSpaces();
    if (!number(maximum)) maximum = kUnbounded;
    if (AtEnd() || T[Pos] != u'}') return Fail(MissingClose(u'}'));
    if (minimum == 0 && maximum == 0) return Fail(NotAllowed(u"{0,0}"));
    if (maximum < minimum) return Fail(NotAllowed(typed));
  }
  ++Pos;  // the "}"
  if (minimum >= 1000000000) return Fail(NotAllowed(typed));
  TToken& last = *seq.Tokens.back();
  // A count on an anchor is accepted but has no effect: "<{2}" means the same as "<".
  if (last.IsAnchor()) return true;
  if (last.Kind == TTokenKind::Sequence && AllOptional(last)) return Fail(u"");
  last.MinCount = minimum;
  last.MaxCount = maximum;
  if (last.Kind == TTokenKind::Sequence) {
    // A repeated group is greedy as soon as it holds something more specific than an any-character
    // token: "(a?){1,}" is greedy, "(?){1,}" is not.
    bool greedy = false;
    for (const auto& t : last.Tokens)
      if (!t->IsAnchor() && !t->IsAnyChar()) greedy = true;
    last.Greedy = greedy;
  } else {
    // An open-ended run of any character takes as little as possible, like "*", or it would
    // swallow the text that the rest of the pattern should match. Automatic patterns want the
    // longest run and stay greedy.
    last.Greedy = !(last.IsAnyChar() && maximum == kUnbounded && !P.AutomaticPattern);
  }
  return true;
}

// Each member is stored at once as a range of one; a "-" then waits for the end of the range. In
// "[a-cx]" the "a" is stored as a..a, the "c" replaces that entry with a..c, and "x" is added as
// x..x.
bool TCompiler::Set(TToken& seq) {
  ++Pos;  // the "["
  if (AtEnd()) return Fail(MissingClose(u']'));
  auto token = std::make_unique<TToken>();
  token->Kind = TTokenKind::Set;
  // Negates only directly behind the opening bracket; further on "!" is an ordinary member.
  if (T[Pos] == u'!') {
    token->Kind = TTokenKind::NegatedSet;
    ++Pos;
  }
  bool any = false;
  bool pendingDash = false;
  bool haveStart = false;  // a member that a "-" may follow
  uint16_t startCode = 0;
  bool startLiteral = false;
  for (;;) {
    if (AtEnd()) return Fail(MissingClose(u']'));
    const char16_t c = T[Pos];
    if (c == u']') {
      ++Pos;
      break;
    }
    if (c < 32) return Fail(u"");
    // A dash needs a single member before it that can start a range. It is refused at the start,
    // after another dash, after white space and after a finished range, so "[a-c-e]" fails. A dash
    // meant as a member is typed "\-".
    if (c == u'-') {
      if (!any && !haveStart) return Fail(NotAllowed(u"[-"));
      if (pendingDash) return Fail(NotAllowed(u"[...--"));
      if (!haveStart) return Fail(NotAllowed(u"[^...-"));
      pendingDash = true;
      ++Pos;
      continue;
    }
    uint16_t code = 0;
    bool literal = false;
    bool whiteSpace = false;
    if (c == u'\\') {
      ++Pos;
      if (AtEnd()) return Fail(kBackslashAtEnd);
      if (T[Pos] < 32) return Fail(u"");
      code = T[Pos++];
    } else if (c == u'^') {
      const size_t at = Pos;
      bool foundText = false;
      if (!Caret(code, foundText)) return false;
      literal = true;
      if (code == fcAnyChar) {
        Pos = at;
        return Fail(NotAllowed(u"[...^?...]"));
      }
      whiteSpace = code == fcWhiteSpace;
    } else {
      code = MapPlain(c);
      ++Pos;
    }
    any = true;
    if (pendingDash) {
      // White space stands for several characters, and codes below 32 are kinds of special
      // characters without a useful order, so neither can end a range.
      if (whiteSpace || code < 32) return Fail(NotAllowed(u"[...-^..."));
      if (code < startCode) return Fail(NotAllowed(u"[...z-a..."));
      // The range replaces the single member its start was recorded as.
      token->Ranges.pop_back();
      token->RangeLiteral.pop_back();
      token->AddRange(startCode, code, startLiteral);
      // The ligatures æ and œ lie outside a..z in Unicode and are added by hand, as Æ and Œ are
      // for A..Z. Only the full alphabet range gets them; "[a-y]" does not.
      if (startCode == u'a' && code == u'z') token->AddRange(0xE6, 0xE6, false), token->AddRange(0x153, 0x153, false);
      if (startCode == u'A' && code == u'Z') token->AddRange(0xC6, 0xC6, false), token->AddRange(0x152, 0x152, false);
      pendingDash = false;
      haveStart = false;
      continue;
    }
    if (whiteSpace) {
      for (char16_t w : kWhiteSpaceCodes) token->AddRange(w, w, true);
      haveStart = false;
      continue;
    }
    token->AddRange(code, code, literal);
    haveStart = code >= 32;
    startCode = code;
    startLiteral = literal;
  }
  if (pendingDash) return Fail(NotAllowed(u"...-]"));
  if (!any) return Fail(NotAllowed(u"[]"));
  seq.Tokens.push_back(std::move(token));
  return true;
}

// Parses one level: depth 0 is the whole text and ends with it, depth 1 is a group and ends at its
// ")". afterBar is true from a "|" until the next token, so that counts, "@" and anchors do not
// join across the bar.
bool TCompiler::Sequence(TToken& seq, int depth) {
  // This is the find tree even while a replacement is compiled, which is how "\1" in the
  // replacement is checked against the groups of the find pattern.
  TToken& root = P.FindRoot;
  bool afterBar = false;
  int bars = 0;
  bool sawFoundText = false, sawBackslashRef = false;
  auto add = [&](std::unique_ptr<TToken> t) {
    seq.Tokens.push_back(std::move(t));
    afterBar = false;
  };
  auto charToken = [&](uint16_t code, bool literal) {
    auto t = std::make_unique<TToken>();
    t->Kind = TTokenKind::Char;
    t->Code = code;
    t->Literal = literal;
    add(std::move(t));
  };
  auto whiteSpaceToken = [&] {
    auto t = std::make_unique<TToken>();
    t->Kind = TTokenKind::Set;
    for (char16_t w : kWhiteSpaceCodes) t->AddRange(w, w, true);
    t->MaxCount = kUnbounded;
    t->Greedy = true;
    add(std::move(t));
  };
  while (!AtEnd()) {
    const char16_t c = T[Pos];
    if (c < 32) return Fail(u"");
    if (c == u'^') {
      uint16_t code = 0;
      bool foundText = false;
      if (!Caret(code, foundText)) return false;
      // "^&" becomes a reference with index -1, meaning the whole found text. It cannot share a
      // replacement with "\1" to "\9", whichever comes first.
      if (foundText) {
        if (sawBackslashRef) return Fail(NotAllowed(u"^&...\\n"));
        sawFoundText = true;
        auto t = std::make_unique<TToken>();
        t->Kind = TTokenKind::GroupRef;
        t->GroupIndex = -1;
        add(std::move(t));
      } else if (code == fcWhiteSpace) {
        whiteSpaceToken();
      } else {
        charToken(code, true);
      }
      continue;
    }
    // In a replacement only the backslash is special, and only with wildcards; brackets and the
    // other signs are plain text there.
    const bool special = Wild && (c == u'\\' || (!IsReplace && WideString(u"()*<>?@[]{|}").find(c) != WideString::npos));
    if (!special) {
      charToken(MapPlain(c), false);
      ++Pos;
      continue;
    }
    switch (c) {
      case u'\\': {
        ++Pos;
        if (AtEnd()) return Fail(kBackslashAtEnd);
        const char16_t d = T[Pos];
        if (d < 32) return Fail(u"");
        ++Pos;
        if (d >= u'0' && d <= u'9') {
          const int number = d - u'0';
          // Groups count from 1 in the order of their opening brackets, and only those already
          // read exist: with two groups "\3" is refused, as "\0" always is.
          if (number == 0 || number > static_cast<int>(root.Groups.size())) return Fail(BadGroupNumber(d));
          if (IsReplace) {
            if (sawFoundText) return Fail(NotAllowed(u"^&...\\n"));
            sawBackslashRef = true;
            // The group must lie in the found part of the find pattern.
            TToken* group = root.Groups[number - 1];
            // For "(a)|(b)|(c)" the bars are stored as 1 and 2. Group 1 has index 0 and lies
            // before the found part, group 3 has index 2 and lies behind it, so the replacement
            // may use "\2" alone.
            int32_t index = -1;
            for (size_t i = 0; i < root.Tokens.size(); ++i)
              if (root.Tokens[i].get() == group) index = static_cast<int32_t>(i);
            if ((root.FirstBar != kNoBar && index < root.FirstBar) || (root.SecondBar != kNoBar && index >= root.SecondBar))
              return Fail(WideString(u"\"\\") + d + u"\" is not allowed.");
          }
          auto t = std::make_unique<TToken>();
          t->Kind = TTokenKind::GroupRef;
          t->GroupIndex = number - 1;
          add(std::move(t));
        } else {
          charToken(MapPlain(d), false);
        }
        break;
      }
      case u'?':
        charToken(fcAnyChar, false);
        ++Pos;
        break;
      case u'*': {
        auto t = std::make_unique<TToken>();
        t->Kind = TTokenKind::Char;
        t->Code = fcAnyChar;
        t->MinCount = 0;
        t->MaxCount = kUnbounded;
        t->Greedy = P.AutomaticPattern;
        add(std::move(t));
        ++Pos;
        break;
      }
      case u'[':
        if (!Set(seq)) return false;
        afterBar = false;
        break;
      case u'(': {
        // Groups do not nest, so each one is a direct child of the root. The index search for
        // replacement references relies on that.
        if (depth > 0) return Fail(NotAllowed(u"(...(...)...)"));
        ++Pos;
        if (AtEnd()) return Fail(MissingClose(u')'));
        auto group = std::make_unique<TToken>();
        // Groups holds plain pointers, while the token list owns the tokens. They stay valid when
        // the list grows, because it moves the owning pointers and not the tokens.
        root.Groups.push_back(group.get());
        TToken* g = group.get();
        add(std::move(group));
        if (!TCompiler(P, T, Pos, IsReplace, Wild).Sequence(*g, 1)) return false;
        break;
      }
      case u')':
        if (depth == 0) return Fail(NoOpening(u')'));
        ++Pos;
        if (seq.Tokens.empty() || OnlyAnchors(seq)) return Fail(u"");
        return true;
      case u']':
      case u'}':
        return Fail(NoOpening(c));
      case u'<': {
        ++Pos;
        // A second "<" turns the word start into a paragraph start instead of adding a token. A
        // third adds a word start behind it, and a fourth is refused.
        TToken* prev = seq.Tokens.empty() || afterBar ? nullptr : seq.Tokens.back().get();
        if (prev && prev->Kind == TTokenKind::WordEnd) return Fail(NotAllowed(u"><"));
        if (prev && prev->Kind == TTokenKind::WordStart) {
          const size_t n = seq.Tokens.size();
          if (n >= 2 && seq.Tokens[n - 2]->Kind == TTokenKind::ParStart) return Fail(NotAllowed(u"<<<<"));
          prev->Kind = TTokenKind::ParStart;
          break;
        }
        auto t = std::make_unique<TToken>();
        t->Kind = TTokenKind::WordStart;
        add(std::move(t));
        break;
      }
      case u'>': {
        ++Pos;
        TToken* prev = seq.Tokens.empty() || afterBar ? nullptr : seq.Tokens.back().get();
        if (prev && prev->IsAnchor()) return Fail(NotAllowed(u"<>"));
        auto t = std::make_unique<TToken>();
        t->Kind = TTokenKind::WordEnd;
        add(std::move(t));
        break;
      }
      // Lifts the maximum and leaves the minimum alone, so "a{0,1}@" may still match nothing. The
      // run is as short as possible, unlike "{1,}" on the same character.
      case u'@': {
        if (seq.Tokens.empty()) return Fail(NeedsPrevious(u'@'));
        if (afterBar) return Fail(NotAllowed(u"|@"));
        ++Pos;
        TToken& last = *seq.Tokens.back();
        if (last.IsAnchor()) break;
        if (last.Kind == TTokenKind::Sequence && AllOptional(last)) return Fail(u"");
        last.MaxCount = kUnbounded;
        last.Greedy = false;
        break;
      }
      case u'{':
        if (!Braces(seq, afterBar)) return false;
        afterBar = false;
        break;
      // A bar is no token; only the index of the token that follows it is kept. "a|bc|d" gives
      // four tokens, with the bars at 1 and 3. Two bars are the limit.
      case u'|': {
        if (depth > 0) return Fail(NotAllowed(u"(...|...)"));
        ++Pos;
        if (bars == 1 && afterBar) return Fail(NotAllowed(u"||"));
        if (bars == 2) return Fail(NotAllowed(u"...|...|...|..."));
        if (bars == 0)
          seq.FirstBar = static_cast<int32_t>(seq.Tokens.size());
        else
          seq.SecondBar = static_cast<int32_t>(seq.Tokens.size());
        ++bars;
        afterBar = true;
        break;
      }
      default:
        charToken(MapPlain(c), false);
        ++Pos;
        break;
    }
  }
  if (depth > 0) return Fail(MissingClose(u')'));
  // A find pattern has to match some content, while an empty replacement is valid.
  if (!IsReplace && (seq.Tokens.empty() || OnlyAnchors(seq))) return Fail(u"");
  return true;
}

// Decides whether whole-word search puts an anchor beside this token. The first test relies on the
// any-character codes being numbered without a gap from fcAnyChar to fcAnyLower.
bool IsWordCode(const TToken& t) {
  if (t.Kind != TTokenKind::Char) return false;
  if (t.Code >= fcAnyChar && t.Code <= fcAnyLower) return true;
  return t.Code > 32 && (u_isalnum(t.Code) != 0);
}

}  // namespace

bool TToken::Compile(TFindPatterns& patterns, const WideString& text, size_t& pos, int depth, bool isReplace,
                     bool useWildcards) {
  Tokens.clear();
  // The reset belongs to the outermost level. Compiling a replacement leaves the automatic and
  // hyphen flags alone, since they describe the find pattern.
  if (depth == 0) {
    patterns.ErrorDetail.clear();
    Groups.clear();
    FirstBar = SecondBar = kNoBar;
    if (!isReplace) {
      patterns.AutomaticPattern = patterns.CompilingAutomatic;
      patterns.SkipOptionalHyphens = true;
    }
  }
  return TCompiler(patterns, text, pos, isReplace, useWildcards).Sequence(*this, depth);
}

// The replacement is emptied because its group numbers refer to the old find pattern, so
// CompileReplace has to follow. After false the find tree may hold the tokens read before the
// error and must not be used for a search.
bool TFindPatterns::CompileFind(const WideString& text, bool useWildcards, bool wholeWords, bool automatic) {
  size_t pos = 0;
  ReplaceRoot.Tokens.clear();
  // Compile has no parameter for the mode and reads it from this member, which is reset straight
  // after, on failure too.
  CompilingAutomatic = automatic;
  const bool compiled = FindRoot.Compile(*this, text, pos, 0, false, useWildcards || automatic);
  CompilingAutomatic = false;
  if (!compiled) return false;
  // A plain pattern gets an anchor only at an edge that is a letter or digit: "+x" is closed by a
  // word end but gets no word start. An automatic pattern gets both. Wildcards typed by the user
  // switch whole words off.
  if (wholeWords && (!useWildcards || automatic) && !FindRoot.Tokens.empty()) {
    if (automatic || IsWordCode(*FindRoot.Tokens.front())) {
      auto t = std::make_unique<TToken>();
      t->Kind = TTokenKind::WordStart;
      FindRoot.Tokens.insert(FindRoot.Tokens.begin(), std::move(t));
    }
    if (automatic || IsWordCode(*FindRoot.Tokens.back())) {
      auto t = std::make_unique<TToken>();
      t->Kind = TTokenKind::WordEnd;
      FindRoot.Tokens.push_back(std::move(t));
    }
  }
  return true;
}

bool TFindPatterns::CompileReplace(const WideString& text, bool useWildcards) {
  size_t pos = 0;
  return ReplaceRoot.Compile(*this, text, pos, 0, true, useWildcards);
}

// Run it after both patterns are compiled; flags from an earlier replacement are cleared first.
// Looking at the top level is enough, because a replacement has no groups.
void TFindPatterns::MarkReferences() {
  FindRoot.Referenced = false;
  for (TToken* g : FindRoot.Groups) g->Referenced = false;
  for (const auto& t : ReplaceRoot.Tokens) {
    if (t->Kind != TTokenKind::GroupRef) continue;
    if (t->GroupIndex < 0)
      FindRoot.Referenced = true;
    else if (t->GroupIndex < static_cast<int32_t>(FindRoot.Groups.size()))
      FindRoot.Groups[t->GroupIndex]->Referenced = true;
  }
}

// The first text takes everything up to a paragraph end or section break, plus that mark if there
// is one; the second takes any run of at least one character. Both need the automatic mode of
// CompileFind, which turns on the wildcard syntax and makes "?{1,}" greedy.
WideString TFindPatterns::AutomaticPatternText(bool paragraphPart) {
  return paragraphPart ? WideString(u"[!^p^b]{0,}[^p^b]{0,1}") : WideString(u"?{1,}");
}
