/*
 * Implements list definitions, turns numbers into label and note text, and reads list numbers
 * typed by the user. Queries for one level go through Level(), while whole-list loops stop at
 * CountedLevels(), so the unused levels of a single-level list do not affect them. FormatNumber
 * does the conversion for both list and note numbers, and TDocumentNumberFormats offers it through
 * the core's interface after translating format codes into styles. ParseTypedListNumber works the
 * other way, from text to candidate formats and start values.
 */
#include "document/AutoList.h"

#include <algorithm>
#include <cstdint>

#include "core/BuiltinNames.h"
#include "core/LangCase.h"
#include "core/NumberWords.h"
#include "document/DocObject.h"
#include "document/Doc.h"

// nfNone lies above nfBullet and has to be excluded by name; without that, a level with no number
// would be taken for a bullet.
bool IsBulletFormat(int32_t format) { return format >= nfBullet && format != nfNone; }

bool IsNumberedFormat(int32_t format) { return !IsBulletFormat(format); }

TListLevel::TListLevel() {
  ClearCharFormat(CharFormat);
  ClearParaFormat(ParFormat);
}

TAutoList::TAutoList() = default;

const TListLevel& TAutoList::Level(int32_t level) const {
  return Levels[IsSingleLevel() ? 0 : std::clamp(level, 0, kListLevels - 1)];
}

TListLevel& TAutoList::Level(int32_t level) {
  return Levels[IsSingleLevel() ? 0 : std::clamp(level, 0, kListLevels - 1)];
}

// All nine levels are copied even for a single-level list. The renumbering chain, the handle and
// the writer's marks are left alone, because they describe this object and not the definition's
// content.
void TAutoList::Assign(const TAutoList& other) {
  if (&other == this) return;
  Type = other.Type;
  for (int k = 0; k < kListLevels; ++k) Levels[k] = other.Levels[k];
}

// After Assign the picture pointers still refer to the pictures of the other list, so each one
// that counts is replaced by a clone made through doc.
void TAutoList::AssignForDoc(const TAutoList& other, TDoc& doc) {
  Assign(other);
  for (int k = 0; k < kListLevels; ++k) {
    TDocPicture*& picture = Levels[k].BulletPicture;
    if (!picture) continue;
    // A level that does not count is never shown; its picture belongs to the other document
    // and must not outlive it here.
    if (k >= CountedLevels()) picture = nullptr;
    else picture = static_cast<TDocPicture*>(doc.CloneDocObject(*picture));
  }
}

namespace {

// Two missing pictures are equal, and one missing picture differs from any present one. Different
// objects are compared by image data, so a clone made by AssignForDoc still matches its source.
bool SamePicture(const TDocPicture* a, const TDocPicture* b) {
  if (!a || !b) return a == b;
  return a == b || a->Image->SameData(*b->Image);
}

}  // namespace

bool TAutoList::SameAs(const TAutoList& other, bool ignoreStart) const {
  // The flag in the high bit is masked out, so two lists that differ only there can still be the
  // same.
  if ((Type & ltTypeMask) != (other.Type & ltTypeMask)) return false;
  for (int k = CountedLevels() - 1; k >= 0; --k) {
    const TListLevel& a = Levels[k];
    const TListLevel& b = other.Levels[k];
    if (!ignoreStart && a.StartValue != b.StartValue) return false;
    if (a.NumberFormat != b.NumberFormat || !(a.CharFormat == b.CharFormat) ||
        !(a.ParFormat == b.ParFormat) || a.Alignment != b.Alignment || a.LevelText != b.LevelText ||
        a.Follow != b.Follow || a.Legal != b.Legal || a.NoRestart != b.NoRestart)
      return false;
    if (!SamePicture(a.BulletPicture, b.BulletPicture)) return false;
  }
  return true;
}

int32_t TAutoList::ListKind() const {
  if (!IsSingleLevel()) return 2;
  return IsBulletFormat(Levels[0].NumberFormat) ? 0 : 1;
}

bool TAutoList::IsBulletLevel(int32_t level) const { return IsBulletFormat(Level(level).NumberFormat); }

bool TAutoList::IsNumberedLevel(int32_t level) const { return IsNumberedFormat(Level(level).NumberFormat); }

// A level with nfNone counts as numbered here, so a list containing one gives false.
bool TAutoList::HasNoNumberedLevel() const {
  for (int k = 0; k < CountedLevels(); ++k)
    if (IsNumberedFormat(Levels[k].NumberFormat)) return false;
  return true;
}

// ---- number formats

AnsiString FormatNumber(int32_t number, int32_t style) {
  switch (style) {
    case nsLowerLetters: return LangLowerCase(IntToAlphabetic(number));
    case nsUpperLetters: return IntToAlphabetic(number);
    case nsLowerRoman: return LangLowerCase(IntToRoman(number));
    case nsUpperRoman: return IntToRoman(number);
    default: return std::to_string(number);
  }
}

AnsiString FormatNoteNumber(int32_t number, int32_t noteFormat) {
  switch (noteFormat) {
    case 0: return FormatNumber(number, nsDecimal);
    case 1: return FormatNumber(number, nsUpperRoman);
    case 2: return FormatNumber(number, nsLowerRoman);
    case 3: return FormatNumber(number, nsUpperLetters);
    case 4: return FormatNumber(number, nsLowerLetters);
    default: break;
  }
  // Zero and negative numbers have no mark, and the remainder below would give a negative index
  // for them.
  if (number <= 0) return {};
  // A first note number read from a file must not become millions of marks.
  if (number > kMaxLetterNumber) return std::to_string(number);
  // The first term rounds up to whole rounds of four and the second picks the symbol: 6 gives (6 +
  // 3) / 4 = 2 copies of the symbol at index 5 % 4 = 1.
  return AnsiString(static_cast<size_t>((number + 3) / 4), static_cast<char>(NoteMarkSymbols[(number - 1) % 4]));
}

namespace {

// The list and note numbers numeric edits show, in the document's own formats.
class TDocumentNumberFormats final : public INumberFormats {
public:
  AnsiString FormatNumber(int32_t number, int32_t format) override {
    // List format codes and FormatNumber's styles are different enumerations, hence the
    // translation. The leading :: is needed because the member of the same name hides the free
    // function and would call itself.
    switch (format) {
      case nfUpperRoman: return ::FormatNumber(number, nsUpperRoman);
      case nfLowerRoman: return ::FormatNumber(number, nsLowerRoman);
      case nfUpperLetter: return ::FormatNumber(number, nsUpperLetters);
      case nfLowerLetter: return ::FormatNumber(number, nsLowerLetters);
      case nfDecimalLeadingZero:
        // Only 0 to 9 get the extra zero: 7 becomes 07, while 12 and -3 stay as they are.
        return (number >= 0 && number < 10 ? std::string(1, '0') : std::string()).append(std::to_string(number));
      default: return std::to_string(number);
    }
  }
  AnsiString FormatNoteNumber(int32_t number, int32_t format) override { return ::FormatNoteNumber(number, format); }
};

}  // namespace

INumberFormats& DocumentNumberFormats() {
  static TDocumentNumberFormats formats;
  return formats;
}

WideString GetLevelNumberPositions(const WideString& levelText) {
  WideString positions;
  for (char16_t level = 0; level < kListLevels; ++level) {
    // The placeholder is the character whose code is the level index. A text made of character 0,
    // a full stop, character 1 and a parenthesis gives the positions 1 and 3.
    const size_t at = levelText.find(level);
    if (at != WideString::npos) positions += static_cast<char16_t>(at + 1);
  }
  return positions;
}

namespace {

bool IsAsciiLetter(char16_t ch) { return (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z'); }

bool IsRomanLetter(char16_t ch) {
  switch (ch) {
    case u'I': case u'V': case u'X': case u'L': case u'C': case u'D': case u'M': return true;
    default: return false;
  }
}

}  // namespace

// Both vectors are emptied at once, so they are empty after a failure, but levelText is written
// only on success. The two vectors run in parallel: entry k of one belongs to entry k of the
// other.
bool ParseTypedListNumber(const WideString& text, WideString& levelText,
                          std::vector<int32_t>& formats, std::vector<int32_t>& startValues) {
  formats.clear();
  startValues.clear();
  if (text.size() < 2) return false;
  const char16_t last = text.back();
  if (last != u')' && last != u'.') return false;
  const bool parenthesis = text.front() == u'(';
  if (parenthesis && last != u')') return false;
  // Cuts off the closing mark and the opening parenthesis, if there is one: "(a)" leaves "a",
  // "iv)" leaves "iv", and "()" leaves nothing and is refused.
  const WideString part = text.substr(parenthesis ? 1 : 0, text.size() - 1 - (parenthesis ? 1 : 0));
  if (part.empty()) return false;

  auto offer = [&](int32_t format, int64_t value) {
    // A value that does not fit a start value drops this reading only; other readings may still be
    // offered.
    if (value > INT32_MAX) return;
    formats.push_back(format);
    startValues.push_back(static_cast<int32_t>(value));
  };

  const bool digits = std::all_of(part.begin(), part.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
  if (digits) {
    int64_t n = 0;
    // The value is capped one above INT32_MAX at each digit, so a long run of digits cannot
    // overflow and is still rejected by offer.
    for (char16_t c : part) n = std::min<int64_t>(n * 10 + (c - u'0'), int64_t{INT32_MAX} + 1);
    // "01." is read only with a leading zero, "5." only as plain arabic, and "12." as both, since
    // the two formats look alike from 10 on.
    if (part.size() == 2 && part[0] == u'0') {
      offer(nfArabicLeadingZero, n);
    } else {
      offer(nfArabic, n);
      if (part.size() > 1) offer(nfArabicLeadingZero, n);
    }
  } else {
    AnsiString upper;
    bool roman = true;
    bool lower = true;
    for (char16_t c : part) {
      const char16_t u = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
      if (!IsRomanLetter(u)) roman = false;
      // One capital is enough to clear this, so a mixed-case numeral is offered as upper case.
      if (c >= u'A' && c <= u'Z') lower = false;
      // The mask may mangle a character outside ASCII, but then roman is already false and upper
      // is not used.
      upper += static_cast<char>(u & 0x7F);
    }
    if (roman) {
      const int32_t value = RomanToInt(upper, 0);
      if (value > 0) offer(lower ? nfLowerRoman : nfUpperRoman, value);
    }
    const char16_t first = part[0];
    // This test is separate from the roman one, so "i)" can be offered both as a numeral and as
    // the letter numbered 9.
    if (IsAsciiLetter(first) && std::all_of(part.begin(), part.end(), [first](char16_t c) { return c == first; })) {
      const bool isLower = first >= u'a';
      const int64_t position = (isLower ? first - u'a' : first - u'A') + 1;
      // Repeated letters continue after z, 26 for each extra letter: "c" is 3 and "cc" is 3 + 26 =
      // 29.
      offer(isLower ? nfLowerLetter : nfUpperLetter, position + 26 * static_cast<int64_t>(part.size() - 1));
    }
  }
  if (formats.empty()) return false;
  levelText.clear();
  if (parenthesis) levelText += u'(';
  levelText += char16_t{0};
  levelText += last;
  return true;
}
