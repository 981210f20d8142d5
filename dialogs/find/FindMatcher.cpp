/*
 * Finds a parsed pattern in a document by backtracking. FindOccurrence moves the start one
 * character at a time, forward or backward, and MatchRoot tries the token tree there. MatchItems
 * passes each token to MatchLeaf or MatchGroup with a continuation standing for the rest of the
 * pattern, so a token can try another length when the rest fails. Spans are written to the tokens'
 * Start and End, which group references and the final trimming to the bars read. Cancelling is
 * permanent for a matcher: after it, searches only return false.
 */
#include "dialogs/find/FindMatcher.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include <unicode/uchar.h>

#include "core/LangCompare.h"
#include "core/MeasureUnits.h"
#include "dialogs/find/Token.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocFlags.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/Services.h"
#include "document/StyleList.h"
#include "editing/AttributeQueries.h"
#include "editing/TextQueries.h"
#include "platform/Collation.h"

// An undefined slot means the search does not ask about that attribute, so after a reset both
// Has...Part tests answer false.
void TFindFormat::Reset() {
  ClearCharFormat(Char);
  for (int32_t& slot : Par.Slots) slot = kUndefined;
  StyleName.clear();
}

bool TFindFormat::HasCharPart() const {
  for (int32_t slot : Char.Slots)
    if (slot != kUndefined) return true;
  return false;
}

bool TFindFormat::HasParPart() const {
  // The name counts by itself, because it becomes a style slot only once a document's style list
  // is at hand.
  if (!StyleName.empty()) return true;
  for (int32_t slot : Par.Slots)
    if (slot != kUndefined) return true;
  return false;
}

namespace {

// The four sets share no code, so the order of tests in EquivalenceClass does not matter. Codes
// below 32 can match loosely only through these sets, since CollateEqual refuses them.
const char16_t kSpaces[] = {12, 19, 20, 21, 32, 160, 8194, 8195, 8197};
const char16_t kDashes[] = {13, 14, 15, 45, 173, 8208, 8209, 8211, 8212, 8213};
const char16_t kDoubleQuotes[] = {34, 171, 187, 8220, 8221, 8222};
const char16_t kSingleQuotes[] = {39, 96, 8216, 8217};

template <size_t N>
bool In(const char16_t (&set)[N], char16_t c) {
  return std::find(set, set + N, c) != set + N;
}

// 1..4 for the class of a code, 0 for none.
int EquivalenceClass(char16_t c) {
  if (In(kSpaces, c)) return 1;
  if (In(kDashes, c)) return 2;
  if (In(kDoubleQuotes, c)) return 3;
  if (In(kSingleQuotes, c)) return 4;
  return 0;
}

bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

bool CollateEqual(char16_t a, char16_t b) {
  if (a == b) return true;
  // Half of a surrogate pair is no character of its own and cannot be collated; identical halves
  // have already matched above.
  if (IsSurrogate(a) || IsSurrogate(b) || a < 32 || b < 32) return false;
  const UCollator* collator = StringSortCollator(TextLocale(), kCompareIgnoreCase | kCompareIgnoreNonSpace);
  if (!collator) return false;
  const std::u16string_view va(&a, 1), vb(&b, 1);
  // A character the collation ignores altogether would equal every other such character.
  if (CollateUtf16(collator, va, u"") == 0 || CollateUtf16(collator, vb, u"") == 0) return false;
  return CollateUtf16(collator, va, vb) == 0;
}

using TClock = std::chrono::steady_clock;
// One time shared by all matchers, so the pumping interval runs on across searches instead of
// starting afresh with each.
TClock::time_point& LastPump() {
  static TClock::time_point last = TClock::now();
  return last;
}

// A continuation: what must match after a token, given where the token ended.
class TCont {
public:
  // Keeps only a pointer to the callable, without a copy or allocation. The callable must outlive
  // the TCont; here each one is a local of a caller still waiting for the match to return.
  template <typename F>
  TCont(const F& f) : FObj(&f), FCall([](const void* o, const TDocPos& p) { return (*static_cast<const F*>(o))(p); }) {}
  bool operator()(const TDocPos& p) const { return FCall(FObj, p); }

private:
  const void* FObj;
  bool (*FCall)(const void*, const TDocPos&);
};

// Each memo takes 65536 bytes, so 256 of them limit the cache to 16 MB.
constexpr int32_t kMemoBudget = 256;
// Repetitions of a group are matched by recursion: beyond this many the group grows no more.
constexpr int32_t kMaxGroupRepetitions = 2000;

}  // namespace

// The wildcard codes are decided first and ignore exact. Other codes match themselves, then,
// unless exact, their equivalence class or a character equal under collation.
bool MatchChar(uint16_t code, char16_t ch, bool exact) {
  switch (code) {
    case fcAnyChar: return true;
    case fcAnyDigit: return ch >= u'0' && ch <= u'9';
    case fcAnyLetter: return ch >= 32 && u_isalpha(ch);
    case fcAnyUpper: return ch >= 32 && u_isalpha(ch) && u_isupper(ch);
    case fcAnyLower: return ch >= 32 && u_isalpha(ch) && u_islower(ch);
    default: break;
  }
  if (code == ch) return true;
  if (exact) return false;
  const int cls = EquivalenceClass(code);
  // A pattern code that belongs to a class is settled by the class alone: 45 matches 8211, as both
  // are dashes, and collation is not asked.
  if (cls != 0) return EquivalenceClass(ch) == cls;
  return CollateEqual(code, ch);
}

struct TPatternMatcher::TImpl {
  TDoc& Doc;
  TFindPatterns& Patterns;
  TFindSearch Search;
  IFindPump* Pump;
  TDocRange Stories{};
  // Must be set to the story of the start position before MatchRoot runs, because Normalize uses
  // it to keep a match from running into another story.
  int32_t ScanStory = 0;
  // In a backward search no character at or after this position may be taken.
  TDocPos Origin{};
  // Where the current attempt began; MatchOnce compares against it to notice a match entering a
  // table.
  TDocPos MatchStart{};
  // Set by Tick and not cleared again.
  bool Cancelled = false;
  // Format pattern split for the document.
  bool HasCharPart = false, HasParPart = false;
  TCharFormat CharPart{};
  TParFormat ParPart{};
  // Attribute runs of one paragraph: the first character of each run and its attributes.
  int32_t RunsPar = -1;
  // Runs in parallel with RunAttrs and is cached by paragraph number alone, so it holds only while
  // that paragraph stays unchanged.
  std::vector<int32_t> RunStarts;
  std::vector<TCharFormat> RunAttrs;
  // Answers per token and character (0 unknown, 1 no, 2 yes).
  std::unordered_map<const TToken*, std::unique_ptr<uint8_t[]>> Memos;

  TImpl(TDoc& doc, TFindPatterns& patterns, const TFindSearch& search, IFindPump* pump)
      : Doc(doc), Patterns(patterns), Search(search), Pump(pump) {
    GetTextStoriesRange(doc, Stories);
    if (search.Format) {
      HasCharPart = search.Format->HasCharPart();
      CharPart = search.Format->Char;
      ParPart = search.Format->Par;
      // The style is taken from the name alone, looked up in this document's list, so an index
      // carried in the search format is discarded.
      ParPart[psStyle] = kUndefined;
      if (!search.Format->StyleName.empty()) {
        const int32_t style = doc.Styles().IndexOfDisplayName(search.Format->StyleName);
        if (style >= 0) ParPart[psStyle] = style;
      }
      HasParPart = false;
      for (int32_t slot : ParPart.Slots)
        if (slot != kUndefined) HasParPart = true;
    }
  }

  // Messages are pumped at most once a second, but the cancel state is read on each call, after
  // pumping, so a cancel handled by the pump takes effect at once. Without a pump a search cannot
  // be cancelled.
  bool Tick() {
    if (Cancelled) return false;
    if (Pump) {
      const auto now = TClock::now();
      if (now - LastPump() >= std::chrono::milliseconds(1000)) {
        LastPump() = now;
        Pump->PumpFindMessages();
      }
      if (Pump->FindCancelled()) Cancelled = true;
    }
    return !Cancelled;
  }

  int32_t CharCount(int32_t par) const {
    const TPar* p = Doc.ParAt(par);
    return p ? p->CharCount() : 0;
  }

  // Moves a position at or beyond its paragraph's end to the start of the next paragraph; false
  // when there is none within the scan's story and the text stories.
  bool Normalize(TDocPos& pos) const {
    // Loops so that paragraphs without characters are passed over too. With 10 characters in
    // paragraph 4, position (4, 10) becomes (5, 0).
    while (pos.Char >= CharCount(pos.Par)) {
      const int32_t next = pos.Par + 1;
      if (next >= Doc.ParCount() || next > Stories.End.Par || Doc.StoryOfPar(next) != ScanStory) return false;
      pos.Par = next;
      pos.Char = 0;
    }
    return true;
  }

  // Answers 0 outside the paragraph, which lets callers probe at its end without a check of their
  // own.
  uint8_t CodeAt(const TDocPos& pos) const {
    const TPar* p = Doc.ParAt(pos.Par);
    if (!p || pos.Char < 0 || pos.Char >= p->CharCount()) return 0;
    return p->CharCodes().Data()[pos.Char];
  }
  char16_t WideAt(const TDocPos& pos) const {
    TPar* p = Doc.ParAt(pos.Par);
    if (!p || pos.Char < 0 || pos.Char >= p->CharCount()) return 0;
    // The Unicode text is built on demand, so this has to precede UnicodeChars.
    p->BuildUnicodeText();
    const char16_t* chars = p->UnicodeChars();
    return chars ? chars[pos.Char] : 0;
  }
  bool IsDelimiter(const TDocPos& pos) const {
    const TPar* p = Doc.ParAt(pos.Par);
    if (!p) return true;
    return IsWordDelimiterAt(*p, CodeAt(pos), pos.Char);
  }
  bool InTable(int32_t par) const {
    const TPar* p = Doc.ParAt(par);
    return p && p->Format.Get()[psInTable] != 0;
  }

  bool PosInScope(const TDocPos& pos) const {
    const TEditState& edit = Doc.Edit;
    if (edit.SearchScopeKind == sskWhole) return true;
    return PosInClosedFragment(pos, edit.SearchScope);
  }

  bool ParMatches(int32_t par) {
    if (!HasParPart) return true;
    const TPar* p = Doc.ParAt(par);
    if (!p) return false;
    const TParFormat& format = p->Format.Get();
    for (int slot = 0; slot < kParSlotCount; ++slot) {
      const int32_t want = ParPart[slot];
      if (want == kUndefined) continue;
      // Indents are compared after conversion to the measurement unit, so twip values that convert
      // to the same measure count as equal.
      if (slot == psFirstIndent || slot == psLeftIndent || slot == psRightIndent) {
        if (TwipsToMeasurement(want) != TwipsToMeasurement(format[slot])) return false;
      } else if (want != format[slot]) {
        return false;
      }
    }
    return true;
  }

  // Walks the paragraph's stream once and turns its attribute records into runs. The reference
  // returned points into the cache and is good only until another paragraph is asked for.
  const TCharFormat& AttrsAt(int32_t par, int32_t ch) {
    if (RunsPar != par) {
      RunsPar = par;
      RunStarts.clear();
      RunAttrs.clear();
      TScopedFlag stored(Doc, dfStoredAttrs);
      const TPar* p = Doc.ParAt(par);
      TCharFormat state = DefaultCharAttrs;
      int32_t k = 0;
      // A first run at 0 with the default attributes makes sure the lookup below finds a run even
      // when the stream holds no attribute record.
      RunStarts.push_back(0);
      RunAttrs.push_back(state);
      TStreamWalker walker(p->Stream);
      TStreamItem item;
      while (walker.Next(item)) {
        if (item.Kind == TStreamItemKind::Text) {
          k += item.Length;
          continue;
        }
        if (item.Kind != TStreamItemKind::Record) continue;
        if (IsAttrCode(item.Code)) {
          state[item.Code] = item.Value;
          // Records at the same character build up one run. Five characters, two attribute records
          // and more text give the starts 0 and 5, not 0, 5 and 5.
          if (RunStarts.back() == k)
            RunAttrs.back() = state;
          else
            RunStarts.push_back(k), RunAttrs.push_back(state);
        } else if (CharCodeOfRecord(item.Code, item.Value) >= 0) {
          ++k;
        }
      }
    }
    // Takes the last run starting at or before ch: with starts 0 and 5, character 4 falls in run 0
    // and character 5 in run 1.
    const auto it = std::upper_bound(RunStarts.begin(), RunStarts.end(), ch);
    return RunAttrs[static_cast<size_t>(std::max<std::ptrdiff_t>(it - RunStarts.begin() - 1, 0))];
  }

  bool CharMatches(int32_t par, int32_t ch) {
    if (!HasCharPart) return true;
    const TCharFormat& attrs = AttrsAt(par, ch);
    for (int slot = 0; slot < kCharSlotCount; ++slot) {
      const int32_t want = CharPart[slot];
      if (want == kUndefined) continue;
      if (slot == csFont) {
        // Different font numbers may still name the same face, so unequal numbers are not yet a
        // mismatch.
        if (want != attrs[slot] && !FontFaces().SameFace(want, attrs[slot])) return false;
      } else if (slot == csHighlight && static_cast<uint32_t>(want) == 0xFE000000u) {
        if (static_cast<uint32_t>(attrs[slot]) == kAutoColor) return false;
      } else if (want != attrs[slot]) {
        return false;
      }
    }
    return true;
  }

  // Within a note story the story itself tells the kind; elsewhere the note behind the reference
  // does. When no note is found, the mark is accepted as either kind.
  bool NoteMarkKind(const TDocPos& pos, bool endnote) {
    if (CodeAt(pos) != ccNoteRef) return false;
    const int32_t story = Doc.StoryOfPar(pos.Par);
    if (story == stFootnotes) return !endnote;
    if (story == stEndnotes) return endnote;
    if (const TField* ref = Doc.FindNoteRangeAt(pos, rtNoteRef); ref && ref->NoteText)
      return (ref->NoteText->Endnote != 0) == endnote;
    return true;
  }

  // Memos are keyed by token address, so the tokens must stay in place and unchanged while the
  // matcher is in use. Past the budget it returns nullptr and the caller works out each answer
  // anew.
  uint8_t* MemoOf(const TToken& t) {
    auto it = Memos.find(&t);
    if (it != Memos.end()) return it->second.get();
    if (static_cast<int32_t>(Memos.size()) >= kMemoBudget) return nullptr;
    auto memo = std::make_unique<uint8_t[]>(65536);
    std::fill(memo.get(), memo.get() + 65536, uint8_t{0});
    uint8_t* raw = memo.get();
    Memos.emplace(&t, std::move(memo));
    return raw;
  }

  bool CharOrSetMatches(const TToken& t, char16_t ch) {
    uint8_t* memo = MemoOf(t);
    // An answer depends only on the token, the character and the Exact option, not on the
    // position, so it can be reused throughout the document.
    if (memo && memo[ch] != 0) return memo[ch] == 2;
    bool ok = false;
    if (t.Kind == TTokenKind::Char) {
      ok = MatchChar(t.Code, ch, Search.Exact || t.Literal);
    } else {
      for (size_t r = t.Ranges.size(); r-- > 0 && !ok;) {
        // A range packs its first code in the low half and its last in the high half: 0x007A0061
        // is a to z.
        const uint16_t first = static_cast<uint16_t>(t.Ranges[r] & 0xFFFF);
        const uint16_t last = static_cast<uint16_t>(t.Ranges[r] >> 16);
        const bool exact = Search.Exact || t.RangeLiteral[r] != 0;
        if (ch >= first && ch <= last) ok = true;
        // Outside exact mode each code of the range is compared loosely, so B matches a range a to
        // c through b. The 32-bit counter can pass 0xFFFF, where a 16-bit one would wrap and never
        // end the loop.
        for (uint32_t c = first; c <= last && !ok && !exact; ++c) ok = MatchChar(static_cast<uint16_t>(c), ch, false);
      }
      // Inverted only after all ranges are tried, so a negated set also refuses the loose
      // equivalents of its members.
      if (t.Kind == TTokenKind::NegatedSet) ok = !ok;
    }
    if (memo) memo[ch] = ok ? 2 : 1;
    return ok;
  }

  // The start of a paragraph serves as a boundary before the word, as its end does in IsWordEndAt;
  // neither test looks into the neighbouring paragraph.
  bool IsWordStartAt(const TDocPos& pos) {
    if (pos.Char >= CharCount(pos.Par)) return false;
    if (IsDelimiter(pos)) return false;
    return pos.Char == 0 || IsDelimiter(TDocPos{pos.Par, pos.Char - 1, 0, 0});
  }
  bool IsWordEndAt(const TDocPos& pos) {
    if (pos.Char == 0) return false;
    if (IsDelimiter(TDocPos{pos.Par, pos.Char - 1, 0, 0})) return false;
    return pos.Char >= CharCount(pos.Par) || IsDelimiter(pos);
  }

  // One repetition of a leaf token at pos; next gets where it ends, first where it began.
  bool MatchOnce(const TToken& t, TDocPos pos, bool inContext, TDocPos& first, TDocPos& next) {
    if (!Tick()) return false;
    if (!Normalize(pos)) return false;
    if (Patterns.SkipOptionalHyphens) {
      // Hyphens are skipped before the token is tried, so first lies after them, and a run of them
      // may lead into the next paragraph.
      while (CodeAt(pos) == ccOptionalHyphen) {
        ++pos.Char;
        if (!Normalize(pos)) return false;
      }
    }
    const uint8_t code = CodeAt(pos);
    // Cell and row ends cannot be taken as characters, which keeps a match inside its cell.
    // WordEnd is exempt because it takes nothing and a word may end right before such a mark.
    if (t.Kind != TTokenKind::WordEnd && (code == ccCellEnd || code == ccRowEnd)) return false;
    // A match that began in an earlier paragraph may not continue from ordinary text into a table.
    if (pos.Char == 0 && pos.Par > MatchStart.Par && pos.Par > 0 && !InTable(pos.Par - 1) && InTable(pos.Par))
      return false;
    first = pos;
    switch (t.Kind) {
      case TTokenKind::WordStart:
        // Boundary tokens take no text: next equals first, and the origin, format and scope tests
        // below do not apply to them.
        next = pos;
        return IsWordStartAt(pos);
      case TTokenKind::WordEnd:
        next = pos;
        return IsWordEndAt(pos);
      case TTokenKind::ParStart:
        next = pos;
        return pos.Char == 0;
      default:
        break;
    }
    if (Search.Backward && ComparePositions(pos, Origin) >= 0) return false;
    // Context tokens, those outside the bars, must match in text but not in format.
    if (!inContext && (!ParMatches(pos.Par) || !CharMatches(pos.Par, pos.Char))) return false;
    if (t.Kind == TTokenKind::Char && (t.Code == fcFootnoteMark || t.Code == fcEndnoteMark)) {
      if (!NoteMarkKind(pos, t.Code == fcEndnoteMark)) return false;
    } else if (!CharOrSetMatches(t, WideAt(pos))) {
      return false;
    }
    // May lie at the paragraph's end; the next token's Normalize moves it on when more text is
    // needed.
    next = TDocPos{pos.Par, pos.Char + 1, 0, 0};
    return PosInScope(next);
  }

  // Compares the text last recorded for the group with a stretch of the same shape at pos. The
  // group's Start and End must therefore be written before the continuation reaches the reference.
  bool MatchGroupRef(const TToken& t, TDocPos pos, bool inContext, TDocPos& next) {
    if (!Tick()) return false;
    const TToken* group = t.GroupIndex >= 0 && t.GroupIndex < static_cast<int32_t>(Patterns.FindRoot.Groups.size())
                              ? Patterns.FindRoot.Groups[t.GroupIndex]
                              : nullptr;
    if (!group) return false;
    const TDocPos gs = group->Start, ge = group->End;
    // A group without text gives next equal to pos, which MatchLeaf takes as the end of the
    // repetitions.
    if (ComparePositions(gs, ge) >= 0) {
      next = pos;
      return true;
    }
    if (!Normalize(pos)) return false;
    TDocPos end = pos;
    if (gs.Par == ge.Par) {
      // A group from (2, 3) to (2, 7) tried at (5, 10) gives the end (5, 14).
      end.Char = pos.Char + (ge.Char - gs.Char);
      if (end.Char > CharCount(pos.Par)) return false;
    } else {
      // Over several paragraphs, the rest of the first and the whole of each middle one must have
      // equal lengths. A group from (2, 3) to (4, 5) tried at paragraph 7 then ends at (9, 5).
      if (CharCount(pos.Par) - pos.Char != CharCount(gs.Par) - gs.Char) return false;
      for (int32_t k = 1; k < ge.Par - gs.Par; ++k)
        if (pos.Par + k >= Doc.ParCount() || CharCount(pos.Par + k) != CharCount(gs.Par + k)) return false;
      end.Par = pos.Par + (ge.Par - gs.Par);
      if (end.Par >= Doc.ParCount() || end.Par > Stories.End.Par) return false;
      end.Char = ge.Char;
      if (end.Char > CharCount(end.Par)) return false;
    }
    if (Search.Backward && ComparePositions(end, Origin) > 0) return false;
    // Boundary tokens leave no trace in the text, so those at the group's ends are tested again at
    // the new place.
    if (!group->Tokens.empty()) {
      const TToken& head = *group->Tokens.front();
      if (head.Kind == TTokenKind::WordStart && !IsWordStartAt(pos)) return false;
      if (head.Kind == TTokenKind::ParStart && pos.Char != 0) return false;
      if (head.Kind == TTokenKind::WordEnd && !IsWordEndAt(pos)) return false;
      if (group->Tokens.back()->Kind == TTokenKind::WordEnd && !IsWordEndAt(end)) return false;
    }
    const WideString a = GetRangeTextForFind(Doc, TDocRange{gs, ge}, false);
    const WideString b = GetRangeTextForFind(Doc, TDocRange{pos, end}, false);
    if (Search.Exact ? a != b
                     : CompareStringLocale(TextLocale(), a, b,
                                           kCompareIgnoreCase | kCompareIgnoreNonSpace | kCompareStringSort) != 0)
      return false;
    if (!inContext) {
      // The format is checked character by character, as it is for leaf tokens; a position at a
      // paragraph's end hops to the next paragraph first.
      for (TDocPos p = pos; ComparePositions(p, end) < 0;) {
        if (p.Char >= CharCount(p.Par)) {
          p = TDocPos{p.Par + 1, 0, 0, 0};
          continue;
        }
        if (!ParMatches(p.Par) || !CharMatches(p.Par, p.Char)) return false;
        ++p.Char;
      }
    }
    next = end;
    return true;
  }

  // A leaf token repeated within its bounds, then the rest.
  bool MatchLeaf(TToken& t, const TDocPos& pos, bool inContext, bool firstOfRoot, const TCont& rest) {
    int32_t maximum = t.MaxCount;
    // Capped at one character, so that a leading unbounded wildcard does not run through the rest
    // of the story from each start position.
    if (firstOfRoot && t.IsAnyChar() && t.MaxCount == kUnbounded && !Patterns.AutomaticPattern) maximum = 1;
    const int32_t minimum = t.MinCount;
    TDocPos first{}, next{};
    if (t.Kind == TTokenKind::GroupRef) {
      // A reference matches its group's text once per repetition.
      TDocPos cur = pos;
      for (int32_t count = 0;; ++count) {
        if (count >= minimum) {
          // The span is stored before the rest is tried, since the rest may read it.
          t.Start = pos, t.End = cur;
          if (rest(cur)) return true;
        }
        // A reference that takes no text would repeat without end, so standing still stops the
        // loop.
        if (count >= maximum || !MatchGroupRef(t, cur, inContext, next) || SamePosition(next, cur)) return false;
        cur = next;
      }
    }
    // Tries the rest at the smallest allowed count and takes one more only when it fails. A fixed
    // count has a single length to try, so it needs no list of ends either.
    if (!t.Greedy || minimum == maximum) {
      TDocPos cur = pos, start = pos;
      for (int32_t count = 0;; ++count) {
        if (count >= minimum) {
          t.Start = start, t.End = cur;
          if (rest(cur)) return true;
        }
        if (count >= maximum || !MatchOnce(t, cur, inContext, first, next)) return false;
        if (count == 0) start = first;
        cur = next;
      }
    }
    // ends[k] is the position after k repetitions, so ends[0] is the starting point and the list
    // is never empty.
    std::vector<TDocPos> ends{pos};
    TDocPos start = pos;
    for (int32_t count = 0; count < maximum; ++count) {
      if (!MatchOnce(t, ends.back(), inContext, first, next)) break;
      if (count == 0) start = first;
      ends.push_back(next);
    }
    // Gives back one repetition at a time. For one or more a, then ab, on aaab: three fail because
    // b follows, and two leave ab for the rest. With fewer repetitions than the minimum the loop
    // does not run.
    for (int32_t k = static_cast<int32_t>(ends.size()) - 1; k >= minimum; --k) {
      // With no repetition kept, start would point past hyphens skipped for a character that was
      // given back.
      t.Start = k == 0 ? pos : start;
      t.End = ends[static_cast<size_t>(k)];
      if (rest(t.End)) return true;
      if (Cancelled) return false;
    }
    return false;
  }

  // A group repeated: each repetition matches the group's items (and must take text).
  bool MatchGroup(TToken& g, const TDocPos& start, const TDocPos& pos, int32_t count, bool inContext,
                  const TCont& rest) {
    if (Cancelled) return false;
    const int32_t maximum = std::min(g.MaxCount, kMaxGroupRepetitions);
    auto done = [&]() {
      // The span runs from the first repetition to the last, so a reference to ab repeated twice
      // looks for abab.
      g.Start = start;
      g.End = count == 0 ? start : pos;
      return rest(pos);
    };
    auto more = [&]() {
      auto after = [&](const TDocPos& end) {
        // A repetition without text is refused; otherwise a group of boundary tokens could recurse
        // without moving on.
        if (SamePosition(end, pos)) return false;
        return MatchGroup(g, start, end, count + 1, inContext, rest);
      };
      return MatchItems(g, 0, pos, inContext, false, TCont(after));
    };
    // Below the minimum there is no choice but to repeat, and the rest is not tried yet.
    if (count < g.MinCount) return count < maximum && more();
    // Greedy groups try another repetition before the rest, the others the rest before another
    // repetition.
    if (g.Greedy) {
      if (count < maximum && more()) return true;
      return !Cancelled && done();
    }
    if (done()) return true;
    return count < maximum && !Cancelled && more();
  }

  // Matches the tokens from index on and calls rest after the last one. Each level waits on the
  // stack for the levels after it, which keeps its lambda alive and allows a retry.
  bool MatchItems(TToken& seq, size_t index, const TDocPos& pos, bool inContext, bool isRoot, const TCont& rest) {
    if (index == seq.Tokens.size()) return rest(pos);
    if (!Tick()) return false;
    TToken& t = *seq.Tokens[index];
    bool context = inContext;
    if (isRoot) {
      const int32_t i = static_cast<int32_t>(index);
      // With bars at 2 and 4 among six tokens, tokens 0, 1, 4 and 5 are context and 2 and 3 are
      // the wanted text. Tokens inside a group inherit the group's answer.
      context = (seq.FirstBar != kNoBar && i < seq.FirstBar) || (seq.SecondBar != kNoBar && i >= seq.SecondBar);
    }
    auto next = [&](const TDocPos& end) { return MatchItems(seq, index + 1, end, inContext, isRoot, rest); };
    if (t.Kind == TTokenKind::Sequence) return MatchGroup(t, pos, pos, 0, context, TCont(next));
    return MatchLeaf(t, pos, context, isRoot && index == 0, TCont(next));
  }

  // Unlike Normalize it cannot fail and ignores stories. It serves comparisons, where the end of
  // one paragraph and the start of the next count as the same place.
  TDocPos Normalized(TDocPos pos) const {
    while (pos.Par + 1 < Doc.ParCount() && pos.Char >= CharCount(pos.Par)) pos = TDocPos{pos.Par + 1, 0, 0, 0};
    return pos;
  }

  bool MatchRoot(const TDocPos& pos) {
    TToken& root = Patterns.FindRoot;
    MatchStart = pos;
    auto accept = [&](const TDocPos& end) {
      // A match that took no text at all is no match: other ways are tried.
      if (SamePosition(Normalized(end), Normalized(pos))) return false;
      root.Start = pos;
      root.End = end;
      return true;
    };
    // When accept refuses an end, the failure travels back through the continuations, and the
    // tokens try their other lengths.
    return MatchItems(root, 0, pos, false, true, TCont(accept));
  }
};

TPatternMatcher::TPatternMatcher(TDoc& doc, TFindPatterns& patterns, const TFindSearch& search, IFindPump* pump)
    : F(std::make_unique<TImpl>(doc, patterns, search, pump)) {}

TPatternMatcher::~TPatternMatcher() = default;

bool TPatternMatcher::ParaMatchesPattern(int32_t par) { return F->ParMatches(par); }
bool TPatternMatcher::CharMatchesPattern(int32_t par, int32_t ch) { return F->CharMatches(par, ch); }
bool TPatternMatcher::PosInSearchScope(const TDocPos& pos) const { return F->PosInScope(pos); }

bool TPatternMatcher::FindOccurrence(const TDocPos& scanStart, const TDocPos& origin, TFindResult& result,
                                     int32_t progressTotal, bool showProgress) {
  TImpl& m = *F;
  result = TFindResult{};
  m.Origin = origin;
  TDoc& doc = m.Doc;
  TToken& root = m.Patterns.FindRoot;
  if (root.Tokens.empty()) return false;
  TDocRange bounds = m.Stories;
  // A limited scope only narrows the paragraphs scanned; the exact limits are checked on each
  // match by PosInScope.
  if (doc.Edit.SearchScopeKind != sskWhole && doc.Edit.SearchScope.Count() > 0) doc.Edit.SearchScope.GetBounds(bounds);
  const int32_t firstPar = std::max(bounds.Start.Par, m.Stories.Start.Par);
  const int32_t lastPar = std::min(bounds.End.Par, m.Stories.End.Par);
  TDocPos pos = scanStart;
  int32_t progressPar = pos.Par;
  for (;;) {
    if (!m.Search.Backward && pos.Par > lastPar) return false;
    if (m.Search.Backward && pos.Par < firstPar) return false;
    if (pos.Par < 0 || pos.Par >= doc.ParCount()) return false;
    if (m.Cancelled || !m.Tick()) return false;
    // A start at or past the paragraph's end, or in an empty paragraph, is not tried; the scan
    // just steps on.
    if (pos.Char >= 0 && pos.Char < m.CharCount(pos.Par)) {
      m.ScanStory = doc.StoryOfPar(pos.Par);
      const bool matched = m.MatchRoot(pos);
      // Cancelled: the document may be gone; it is not read again.
      if (m.Cancelled) return false;
      if (matched && m.PosInScope(root.Start) && m.PosInScope(root.End)) {
        const int32_t count = static_cast<int32_t>(root.Tokens.size());
        TDocPos start = root.Start, end = root.End;
        if (root.FirstBar != kNoBar && root.FirstBar > 0)
          start = root.FirstBar >= count ? root.End : root.Tokens[static_cast<size_t>(root.FirstBar)]->Start;
        if (root.SecondBar != kNoBar && root.SecondBar > 0) end = root.Tokens[static_cast<size_t>(root.SecondBar - 1)]->End;
        if (m.Patterns.SkipOptionalHyphens) {
          while (ComparePositions(start, end) < 0 && m.CodeAt(start) == ccOptionalHyphen) ++start.Char;
          while (ComparePositions(start, end) < 0 && end.Char > 0 &&
                 m.CodeAt(TDocPos{end.Par, end.Char - 1, 0, 0}) == ccOptionalHyphen)
            --end.Char;
          // An end at the very start of a paragraph is moved to the end of the one before, which
          // is the same place without reaching into the next paragraph.
          if (end.Char == 0 && end.Par > start.Par) end = TDocPos{end.Par - 1, m.CharCount(end.Par - 1), 0, 0};
        }
        if (ComparePositions(start, end) < 0 &&
            !SamePosition(m.Normalized(start), m.Normalized(end))) {
          result.Found = true;
          result.Start = start;
          result.End = end;
          // The full match with its context is kept separately, as result holds only the part
          // between the bars.
          FWhole = TDocRange{root.Start, root.End};
          doc.Edit.LastFindMatch = FWhole;
          return true;
        }
      }
    }
    if (!m.Search.Backward) {
      ++pos.Char;
      if (pos.Char >= m.CharCount(pos.Par)) {
        pos = TDocPos{pos.Par + 1, 0, 0, 0};
        if (m.Pump) m.Pump->SetFindProgress(pos.Par - firstPar);
      }
    } else {
      --pos.Char;
      if (pos.Char < 0) {
        --pos.Par;
        if (pos.Par < 0) return false;
        // An empty paragraph gives -1 here; the length check above skips it and the next step goes
        // on to the paragraph before.
        pos.Char = m.CharCount(pos.Par) - 1;
        // Reported once per paragraph and rising as the scan moves back: with a total of 10 and
        // first paragraph 2, paragraph 9 reports 3 and paragraph 8 reports 4.
        if (showProgress && m.Pump && pos.Par != progressPar)
          m.Pump->SetFindProgress(progressTotal + firstPar - pos.Par), progressPar = pos.Par;
      }
    }
  }
}
