#pragma once
// List definitions (TAutoList) and number formats. A bulleted or numbered paragraph names its
// definition by object handle in paragraph slot 17 and one of its nine levels in slot 18; the
// definition says for each level how the label is numbered and formatted. The same number
// formats serve note marks and field results.
#include <cstdint>
#include <vector>

#include "core/NumberFormats.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"

class TDoc;
class TDocPicture;

// Number-format codes of list levels (those of RTF and Word list levels): the numbers of
// core/NumberFormats.h (Roman numerals and letters among them) and these.
inline constexpr int32_t nfArabic = nfDecimal, nfArabicLeadingZero = nfDecimalLeadingZero;
inline constexpr int32_t nfBullet = 23;  // 23 and above (but 255) are bullets
inline constexpr int32_t nfNone = 255;

// 23 and above, except 255.
bool IsBulletFormat(int32_t format);
// Every other code, 255 included.
bool IsNumberedFormat(int32_t format);

// What follows a list label.
enum TListFollow : uint8_t { lfTab = 0, lfSpace = 1, lfNothing = 2 };

inline constexpr int kListLevels = 9;

struct TListLevel {
  int32_t StartValue = 1;
  int32_t NumberFormat = nfArabic;
  TDocPicture* BulletPicture = nullptr;  // a picture bullet, owned by the document's object list
  TCharFormat CharFormat;  // the label's formatting; undefined slots take the paragraph's
  TParFormat ParFormat;    // indents and tabs the level imposes; undefined slots impose nothing
  int32_t Alignment = 0;   // of the label: 0 left, 1 centred, 2 right
  // The label pattern: the characters 0 to 8 stand for the numbers of levels 1 to 9.
  WideString LevelText;
  uint8_t Follow = lfTab;
  uint8_t Legal = 0;      // higher levels' numbers in arabic
  uint8_t NoRestart = 0;  // does not restart after a higher level

  TListLevel();
};

enum TListType : uint8_t {
  ltMultiLevel = 0,
  ltSingleLevel = 1,  // only level 0 counts, and serves every level query
  ltTypeMask = 0x7F,  // the high bit is a flag kept with the type
};

class TAutoList {
public:
  TAutoList();
  TAutoList(const TAutoList&) = delete;
  TAutoList& operator=(const TAutoList&) = delete;

  uint8_t Type = ltMultiLevel;
  TListLevel Levels[kListLevels];
  // The renumbering chain: the paragraphs of this list numbered so far in the current pass,
  // in document order, with their effective levels and numbers. Entries from ChainCount on
  // are stale and are reused.
  struct TChainEntry {
    int32_t Par = 0;
    int32_t Level = 0;
    int32_t Number = 0;
  };
  std::vector<TChainEntry> Chain;
  int32_t ChainCount = 0;
  // The rich-text writer marks a definition it has written and numbers it.
  uint8_t Written = 0;
  int32_t ListNumber = 0;
  uint32_t Handle = 0;  // what paragraph slot 17 holds, when the definition is registered

  bool IsSingleLevel() const { return (Type & ltTypeMask) == ltSingleLevel; }
  // The number of levels that count: 1 for a single-level list, else 9.
  int32_t CountedLevels() const { return IsSingleLevel() ? 1 : kListLevels; }
  // The level a query for level means: level 0 in a single-level list; levels outside 0..8
  // are clamped.
  const TListLevel& Level(int32_t level) const;
  TListLevel& Level(int32_t level);

  // Copies the type byte and the nine levels (bullet pictures by reference).
  void Assign(const TAutoList& other);
  // Assign, then every counted level's bullet picture becomes a copy registered in doc.
  void AssignForDoc(const TAutoList& other, TDoc& doc);
  // Same type and, for every counted level, the same values and the same bullet picture data;
  // with ignoreStart the start values are not compared.
  bool SameAs(const TAutoList& other, bool ignoreStart) const;
  // 2 for a multi-level list; else 0 when level 0 is a bullet level, 1 when numbered.
  int32_t ListKind() const;
  bool IsBulletLevel(int32_t level) const;
  bool IsNumberedLevel(int32_t level) const;
  bool HasNoNumberedLevel() const;
};

// Number styles of FormatNumber.
enum TNumberStyle : int32_t {
  nsDecimal = 0,
  nsLowerLetters = 1,
  nsUpperLetters = 2,
  nsLowerRoman = 3,
  nsUpperRoman = 4,
};

// The number in a style; letters and roman numerals of numbers <= 0 are empty, and numbers
// beyond the letter range are written in digits. Lower case through the text locale.
AnsiString FormatNumber(int32_t number, int32_t style);
// A note mark by a note number format: 0 arabic, 1 ROMAN, 2 roman, 3 LETTERS, 4 letters; any
// other format gives the symbol marks * dagger double-dagger section, repeated once more for
// every round of four (5 is two asterisks). Numbers beyond the letter range are written in
// digits.
AnsiString FormatNoteNumber(int32_t number, int32_t noteFormat);
// Those two behind the core's number-format seam (list formats of core/NumberFormats.h), which
// the document model registers when it starts.
INumberFormats& DocumentNumberFormats();
// The RTF level-numbers string: for each level whose placeholder occurs in the level text, one
// character whose code is the 1-based position of its first occurrence, in level order.
WideString GetLevelNumberPositions(const WideString& levelText);
// Recognises a number typed at the start of a paragraph ("1.", "(a)", "iv)", "01.") and offers
// every reading of it as (format, start value); the level text is the typed text with the
// number replaced by the placeholder of level 1. False when the text is no list number.
bool ParseTypedListNumber(const WideString& text, WideString& levelText,
                          std::vector<int32_t>& formats, std::vector<int32_t>& startValues);
