#pragma once
// The compiled form of the "Find what" and "Replace with" patterns of the Find / Replace window.
//
// A pattern is compiled into a tree of TToken: the root is a sequence; its items are characters
// (plain or "^" codes), character sets, groups (one level only), group references and the three
// anchors. Repetition bounds and the lazy/greedy choice live on each token. The matcher
// (FindMatcher.h) walks the find tree over a document; the replacement walks the replace tree.
//
// Compile refuses a malformed pattern with a detail text the window shows under its own
// sentence; an empty detail means the sentence stands alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "document/Positions.h"

// Codes of character tokens below 32 (and the classes): the document's special-character kinds
// where it has them, then the pattern classes and replacement commands.
enum TFindCode : uint16_t {
  fcParEnd = 2,
  fcSectionBreak = 3,
  fcColumnBreak = 6,
  fcLineBreak = 7,
  fcPageBreak = 8,
  fcTab = 9,
  fcPicture = 10,
  fcNonBreakingSpace = 12,
  fcNonBreakingHyphen = 13,
  fcEmDash = 14,
  fcEnDash = 15,
  fcOptionalHyphen = 16,
  fcNoteMark = 17,
  fcEnSpace = 19,
  fcEmSpace = 20,
  fcQuarterEmSpace = 21,
  fcAnyChar = 22,
  fcAnyDigit = 23,
  fcAnyLetter = 24,
  fcAnyUpper = 25,
  fcAnyLower = 26,
  fcWhiteSpace = 27,
  fcFootnoteMark = 28,
  fcEndnoteMark = 29,
  fcFoundText = 30,
  fcClipboard = 31,
};

enum class TTokenKind : uint8_t {
  Sequence = 0,    // the root, and a group written with round brackets
  Char = 1,
  Set = 2,
  NegatedSet = 3,
  GroupRef = 4,
  WordStart = 5,
  WordEnd = 6,
  ParStart = 7,
};

inline constexpr int32_t kUnbounded = 2147483647;
inline constexpr int32_t kNoBar = static_cast<int32_t>(0x80000000u);

class TToken {
public:
  TToken() = default;
  TToken(const TToken&) = delete;
  TToken& operator=(const TToken&) = delete;

  TTokenKind Kind = TTokenKind::Sequence;
  int32_t MinCount = 1;
  int32_t MaxCount = 1;
  bool Greedy = false;

  // The last match (set by the matcher along the path that succeeded).
  TDocPos Start;
  TDocPos End;
  bool Matched = false;

  std::vector<std::unique_ptr<TToken>> Tokens;  // sequences only
  std::vector<TToken*> Groups;                  // the find root only; not owned

  uint16_t Code = 0;     // character tokens
  bool Literal = false;  // written as a "^" code: compared exactly

  // Sets: low 16 bits the first code, high 16 bits the last, with the Literal flag of each.
  std::vector<uint32_t> Ranges;
  std::vector<uint8_t> RangeLiteral;

  int32_t GroupIndex = 0;  // group references: index into the find root's Groups, -1 the found text
  bool Referenced = false;
  bool Used = false;       // replacement: the piece has been placed

  int32_t FirstBar = kNoBar;
  int32_t SecondBar = kNoBar;

  // Where a used piece of the found text lies after the replacement moved it.
  TDocRange Moved;

  bool IsAnchor() const {
    return Kind == TTokenKind::WordStart || Kind == TTokenKind::WordEnd || Kind == TTokenKind::ParStart;
  }
  bool IsAnyChar() const { return Kind == TTokenKind::Char && Code == fcAnyChar; }
  bool IsSet() const { return Kind == TTokenKind::Set || Kind == TTokenKind::NegatedSet; }
  void AddRange(char16_t first, char16_t last, bool literal) {
    Ranges.push_back(static_cast<uint32_t>(first) | (static_cast<uint32_t>(last) << 16));
    RangeLiteral.push_back(literal ? 1 : 0);
  }

  // Compiles Text from Pos (0-based, advanced past what was read) into this token, which is
  // emptied first. Depth 0 compiles a whole pattern, depth 1 a group up to its ")". The find
  // pattern must be compiled before the replacement that refers to its groups.
  bool Compile(class TFindPatterns& patterns, const WideString& text, size_t& pos, int depth, bool isReplace,
               bool useWildcards);

  // Per-token memo of character answers (0 unknown, 1 no, 2 yes), made on first use.
  std::unique_ptr<uint8_t[]> Memo;
};

// The two pattern roots and what a compile leaves for the matcher and the window: one set for
// the program (FindPatterns()), others for tests.
class TFindPatterns {
public:
  TToken FindRoot;
  TToken ReplaceRoot;
  // The find pattern was made for a format-only search.
  bool AutomaticPattern = false;
  // The find pattern holds no "^-": optional hyphens in the text are stepped over.
  bool SkipOptionalHyphens = true;
  // The detail of the last refusal; empty when the caller's sentence stands alone.
  WideString ErrorDetail;
  // Set by CompileFind around the compile of an automatic pattern.
  bool CompilingAutomatic = false;

  // Compiles the find pattern; wholeWords adds the word anchors (without wildcards, or always
  // for an automatic pattern).
  bool CompileFind(const WideString& text, bool useWildcards, bool wholeWords, bool automatic = false);
  bool CompileReplace(const WideString& text, bool useWildcards);
  // The replacement's references marked on the find groups (or the root for "^&").
  void MarkReferences();
  // The pattern a format-only search compiles: any text of the paragraph or character format.
  static WideString AutomaticPatternText(bool paragraphPart);
};

TFindPatterns& FindPatterns();

// The "^" letters in the order of the window's "Add special symbol" menu, with their captions
// and where each is allowed (1 find, 2 replace, 3 both).
struct TSpecialSymbol {
  char16_t Letter;
  const char* Caption;
  uint8_t Where;
};
extern const TSpecialSymbol kSpecialSymbols[23];
