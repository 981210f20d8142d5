#include "document/layout/LineFormatter.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/CharClasses.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "core/KerningPairs.h"
#include "core/LangCase.h"
#include "core/LayoutUnits.h"
#include "core/TabTables.h"
#include "document/CharFormat.h"
#include "document/ContentStream.h"
#include "document/FormatDefaults.h"
#include "document/Field.h"
#include "document/FormatTable.h"
#include "document/Handles.h"
#include "document/LayoutHost.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "document/ParOwner.h"
#include "document/Services.h"
#include "document/WordQueries.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"
#include "platform/Locale.h"

namespace {

// Widths the formatter gives breaks and marks (layout units).
constexpr int32_t kLineBreakUnits = 11;   // device units of a line break
constexpr int32_t kMinBreakWidth = 150;   // a column, page or section break at least
constexpr uint8_t kParMarkGlyph = 0xB6;
constexpr uint8_t kCellMarkGlyph = 0xA4;
constexpr int32_t kNeutralLanguage = 1024;
constexpr int kMaxHyphenatedWord = 48;
// Objects and fonts are never made larger than this (layout units), so sums stay in 32 bits.
constexpr int64_t kMaxExtent = 1 << 26;

// Plain text is measured a word at a time (see MeasurePlainRun); off, byte by byte.
bool gWordAtATime = true;

int32_t Clamp32(int64_t v, int64_t limit = kMaxExtent) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, -limit, limit));
}

bool IsSpaceCode(uint8_t c) { return c == 32 || (c >= ccEnSpace && c <= ccQuarterEmSpace); }

// The user's decimal separator as a code-page byte ('.' when it is not plain ASCII). Asked only
// when a decimal tab is placed: the locale's number data is large, and most documents have no
// decimal tab, so a windowless run never loads it.
uint8_t DecimalSeparatorByte() {
  const char16_t separator = UserDecimalSeparator();
  return separator > 0 && separator < 128 ? static_cast<uint8_t>(separator) : '.';
}

// a x b / c rounded to nearest, halves away from zero.
int32_t MulDivRound(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  int64_t p = a * b;
  if (c < 0) {
    p = -p;
    c = -c;
  }
  return static_cast<int32_t>(p >= 0 ? (p + c / 2) / c : -((-p + c / 2) / c));
}

// k x slack / n rounded to nearest, halves to even (n > 0).
int32_t RoundHalfEven(int64_t numerator, int64_t n) {
  int64_t q = numerator / n;
  int64_t r = numerator % n;
  if (r < 0) {
    r += n;
    --q;
  }
  if (2 * r > n || (2 * r == n && (q & 1))) ++q;
  return static_cast<int32_t>(q);
}

// The font name a SYMBOL field's instruction names after "\f ", without its quotes; empty when
// it names none.
std::string SymbolFontName(const AnsiString& instruction) {
  const size_t at = instruction.find("\\f ");
  if (at == AnsiString::npos) return {};
  std::string rest = instruction.substr(at + 3);
  if (rest.empty()) return {};
  rest.erase(0, 1);  // the opening quote
  const size_t quote = rest.find('"');
  if (quote != std::string::npos) rest.erase(quote);
  return rest;
}

// The 8-bit text of a word, as the text queries give it: breaks, tabs and the special spaces as
// blanks, the non-breaking hyphen as "-", the dashes as their code-page bytes, other records
// dropped.
AnsiString WordText(const uint8_t* codes, int32_t start, int32_t count) {
  AnsiString text;
  for (int32_t i = start; i < start + count; ++i) {
    const uint8_t c = codes[i];
    if (c >= 32)
      text += static_cast<char>(c);
    else if ((c >= ccColumnBreak && c <= ccTab) || c == ccNonBreakingSpace || (c >= ccEnSpace && c <= ccQuarterEmSpace))
      text += ' ';
    else if (c == ccNonBreakingHyphen)
      text += '-';
    else if (c == ccEmDash)
      text += static_cast<char>(0x97);
    else if (c == ccEnDash)
      text += static_cast<char>(0x96);
  }
  return text;
}

bool IsApostropheByte(char c) {
  const uint8_t b = static_cast<uint8_t>(c);
  return b == 0x27 || b == 0x60 || b == 0x91 || b == 0x92;
}

// English possessives and elisions are hyphenated without their apostrophe.
void TrimEnglishApostrophe(AnsiString& word) {
  const size_t n = word.size();
  if (n >= 2 && IsApostropheByte(word[n - 2]) && (word[n - 1] == 's' || word[n - 1] == 'S')) {
    word.resize(n - 2);
  } else if (n >= 1 && IsApostropheByte(word[n - 1])) {
    if (n >= 2 && (word[n - 2] == 'n' || word[n - 2] == 'N'))
      word[n - 1] = 'g';
    else
      word.resize(n - 1);
  }
}

// Upper-case forms of the 256 byte codes of a code page under a language, made when first asked.
class TCaseTable {
public:
  void Prepare(int codePage, int32_t language) {
    if (language <= 0 || language == static_cast<int32_t>(kUndefined)) language = 0x0409;
    if (FValid && codePage == FCodePage && language == FLanguage) return;
    FValid = true;
    FCodePage = codePage;
    FLanguage = language;
    for (int b = 0; b < 256; ++b) {
      FUpper[b] = static_cast<uint8_t>(b);
      FLower[b] = false;
      if (b < 32) continue;
      const std::u16string wide = CodePageToWide(codePage, std::string(1, static_cast<char>(b)));
      if (wide.size() != 1) continue;
      const char16_t up = LocaleUpperChar(static_cast<uint32_t>(language), wide[0]);
      if (up == wide[0]) continue;
      const std::string back = WideToCodePage(codePage, std::u16string(1, up));
      if (back.size() != 1 || CodePageToWide(codePage, back) != std::u16string(1, up)) continue;
      FUpper[b] = static_cast<uint8_t>(back[0]);
      FLower[b] = true;
    }
  }
  uint8_t Upper(uint8_t b) const { return FUpper[b]; }
  bool IsLower(uint8_t b) const { return FLower[b]; }

private:
  bool FValid = false;
  int FCodePage = 0;
  int32_t FLanguage = 0;
  std::array<uint8_t, 256> FUpper{};
  std::array<bool, 256> FLower{};
};

// Allocates like std::allocator but leaves the elements a vector grows by unwritten (a vector of
// it does not clear what it grows by).
template <typename T>
struct TUnwrittenAllocator : std::allocator<T> {
  template <typename U>
  struct rebind {
    using other = TUnwrittenAllocator<U>;
  };
  TUnwrittenAllocator() = default;
  template <typename U>
  TUnwrittenAllocator(const TUnwrittenAllocator<U>&) noexcept {}  // NOLINT: rebinding
  template <typename U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... TArgs>
  void construct(U* p, TArgs&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<TArgs>(args)...);
  }
};

// A font as the formatter measures with it.
struct TMeasureFont {
  TSharedFont* Font = nullptr;
  int32_t Height = 0;      // the device height it was made at
  bool SystemWidths = false;  // bytes are measured through their UTF-16 form
  int CodePage = 1252;     // the code page of the entry's charset, for that conversion
};

class TTextLineFormatter final : public TLineFormatter {
public:
  void BeginParagraph(TPar& par, const TCharFormat& state) override;
  void MeasureLine(TLine& line, TStreamInput& input) override;
  void FinishLine(TLine& line) override;
  void MeasurePositions(const TLine& line, std::vector<int32_t>& positions) override;
  void MeasureScreenWidths(TLine& line, int32_t zoom, int32_t scale, TLineScreenWidths& screen) override;

private:
  enum TAdd { arAdded, arBreakHere, arBreakAtOpportunity };
  enum TStep { stContinue, stEnd, stRestart };

  struct TPendingTab {
    bool Active = false;
    int32_t Index = 0;  // the tab's character in the line
    int Kind = 0;
    int32_t Distance = 0;  // G
  };

  // Setting up.
  void Prepare(TPar& par);
  void SetState(const TCharFormat& state);
  void SelectLayoutFont(int flags);
  void EnsureFont() {
    if (FFontMarked) SelectLayoutFont(kMeasureFontFlags);
  }
  TMeasureFont MakeFont(const TCharFormat& format, int32_t size);

  // Units.
  int32_t TwipsToLayout(int32_t twips) const {
    return FHost->TwipsToDev(UnitsToEighthsScaled(twips, &FMode));
  }
  int32_t LayoutToTwips(int32_t units) const { return FHost->DevToTwips(EighthsToUnitsScaled(units, &FMode)); }
  // A width in layout units as the current measuring units: itself, or at the zoom while the
  // line is measured at its zoom.
  int32_t AtMeasureScale(int32_t units) const {
    return FMode.Zoomed ? MulDivRound(units, FMode.Zoom, 800) : units;
  }
  int32_t EffectiveWidth() const { return AtMeasureScale(FLine->Width); }

  // Measuring.
  int32_t ByteWidth(uint8_t b, const TMeasureFont& font) const;
  int32_t Spacing() const;
  int32_t StartPosition() const;
  bool ShowsListLabel() const;
  void StartLine(int32_t x);
  TStep Walk(int32_t& pos);
  TStep MeasurePlain(int32_t& pos);
  bool MeasurePlainRun(int32_t& pos);
  TStep MeasureRecord(int32_t& pos);
  TStep MeasureTab(int32_t& pos);
  TStep MeasureObject(int32_t& pos, uint8_t code, uint32_t handle);
  TStep HandleAdd(TAdd result, int32_t& pos);
  TAdd AddChar(int32_t w, int32_t a, int32_t t, int32_t d, uint8_t c, int32_t itemEnd, bool fitTest = true);
  void AddUnfitted(int32_t w, uint8_t c);
  void RecordOpportunity(int32_t itemEnd, bool hyphenationPoint);
  bool IsHyphenationPointAfter(int32_t parChar) const;
  void ResolvePendingTab();
  void ApplyHyphenRule();
  void EndLine(int32_t pos);
  void ChangeAttr(uint8_t code, int32_t value);
  bool TryHyphenation(int32_t parChar);
  void CutBack();
  void RestartAtLineStart();
  TField* NoteReferenceBefore(int32_t pos) const;
  uint8_t LineCode(int32_t i) const { return FCodes[FLine->FirstChar + i]; }

  // Finishing.
  void Align(const TLine& line);

  // Measures a finished line again in a measuring mode, everything fitting, and aligns it: its
  // character positions, as measuring it gave them (and at the zoom, when the mode is zoomed).
  // The line and the document are left as they were. keepHyphen: the hyphen an automatic
  // hyphenation showed is measured too.
  void ReplayLine(const TLine& line, const TEighthsMode& mode, bool keepHyphen, std::vector<int32_t>& positions);

  // Document.
  TPar* FPar = nullptr;
  TLayoutHost* FHost = nullptr;
  int32_t FView = 0;
  TEighthsMode FMode;
  bool FNoWrap = false;
  const TTabTable* FWorkTable = nullptr;
  TTabManager FFallbackTabs;

  // Attribute state and fonts.
  TCharFormat FCur{};
  bool FFontMarked = true;
  TMeasureFont FFont;      // measures the text
  TMeasureFont FFullFont;  // the full size of small capitals
  int32_t FFontAscent = 0;  // published: the full font's
  int32_t FFontDescent = 0;
  TKerningPairs* FKern = nullptr;
  TCaseTable FCase;
  bool FSymbolActive = false;  // a SYMBOL field's font serves the next character
  int32_t FSymbolSavedFont = 0;

  // The line being measured, and its positions: X[0] is the start, X[i] the position after the
  // i-th character (the line keeps none of them, they are measured again when needed).
  TLine* FLine = nullptr;
  // Growing it leaves the new positions unwritten: they are written before they are read.
  std::vector<int32_t, TUnwrittenAllocator<int32_t>> FX;
  std::vector<uint8_t> FTabCodes;  // the resolved kind and leader of each tab of the line
  bool FReplay = false;            // measuring a finished line again: nothing is stored
  bool FReplayHyphen = false;      // ... with the hyphen its automatic hyphenation showed
  uint8_t* FData = nullptr;
  const uint8_t* FCodes = nullptr;
  int32_t FLineStart = 0;
  int32_t FEnd = 0;
  TCharFormat FLineStartFormat{};
  int32_t FLastStartFormat = -1;  // the index the last line's start state was interned at
  bool FManualLine = false;
  bool FRetry = false;
  int32_t FB = 0;  // characters before the last break opportunity
  int32_t FOppLength = 0;  // stream bytes up to it
  bool FOppHyphen = false;
  TField* FOppFootnote = nullptr;
  TField* FOppEndnote = nullptr;
  int32_t FTextAscent = 0;  // of the line being measured (see TLine::TextAscent)
  int32_t FOppAscent = 0, FOppDescent = 0, FOppTextAscent = 0;
  TPendingTab FOppPending;
  bool FRollbackArmed = false;
  bool FChangedAfterB = false;
  TCharFormat FRollbackFormat{};
  TPendingTab FPending;
  int32_t FResolvedIndex = -1;  // a tab resolved since the last opportunity, and its shift
  int32_t FResolvedShift = 0;
  int32_t FSpaceAscent = 0, FSpaceDescent = 0;
  int32_t FKernAmount = 0;
  // The kerning added at the opportunity's position by the first character after it: that
  // character leaves the line when it is cut back, and its pair with it.
  int32_t FOppKern = 0;
  bool FOverflowSpace = false;
  bool FOverflowTab = false;
  bool FOversizeFirst = false;
  bool FFittedObject = false;
  // The word being hyphenated in retry mode.
  int32_t FWordStart = 0;
  int32_t FWordEnd = 0;
  std::vector<int32_t> FWordPoints;
  std::vector<int32_t> FWordOptionalHyphens;

  // What the hyphenation search learnt about the last word it looked at in the paragraph, so
  // that the lines of one long word do not each walk the whole word again.
  struct THyphenationWord {
    int32_t Start = 0;
    int32_t Count = 0;               // 0: no word known
    int32_t FirstOptionalHyphen = 0; // in the word, else its end
    bool LinkText = false;           // asked only when Points is not empty
    int32_t Language = 0;
    bool Usable = false;             // a length and a language that hyphenation takes
    bool AllUpper = false;
    std::vector<int32_t> Points;     // sorted
  };
  THyphenationWord FHyphenationWord;
  // The attribute state read forward through the paragraph: at Offset, Chars characters in.
  struct TAttrCursor {
    int32_t Offset = 0;
    int32_t Chars = 0;
    TCharFormat State{};
    bool Valid = false;
  };
  TAttrCursor FAttrCursor;
  const THyphenationWord& HyphenationWordAt(int32_t pos);
  int32_t LanguageAt(int32_t charIndex);
};

// ---------------------------------------------------------------------------------------------
// Setting up

void TTextLineFormatter::Prepare(TPar& par) {
  FPar = &par;
  FHyphenationWord.Count = 0;
  FAttrCursor.Valid = false;
  FHost = &LayoutHostOf(par);
  FView = par.Owner ? par.Owner->ViewMode() : 0;
  int32_t rightIndent = par.Format[psRightIndent];
  if (rightIndent == static_cast<int32_t>(kUndefined)) rightIndent = 0;
  TTabManager& tabs = TabManager ? *TabManager : FFallbackTabs;
  int32_t tabWidth = FHost->DefaultTabWidth();
  if (tabWidth <= 0) tabWidth = 720;
  FWorkTable = &tabs.BuildWorkTable(par.Format[psTabs], rightIndent, tabWidth);
}

void TTextLineFormatter::BeginParagraph(TPar& par, const TCharFormat& state) {
  FMode = TEighthsMode{};
  FNoWrap = false;
  Prepare(par);
  TCharFormat format = state;
  format[csSize] = UnitsToEighths(format[csSize], &FMode);
  if (format[csKerning] > 0) format[csKerning] = UnitsToEighths(format[csKerning], &FMode);
  SetState(format);
}

void TTextLineFormatter::SetState(const TCharFormat& state) {
  FCur = state;
  FSymbolActive = false;
  SelectLayoutFont(kMeasureFontFlags);
}

TMeasureFont TTextLineFormatter::MakeFont(const TCharFormat& format, int32_t size) {
  TMeasureFont result;
  if (!FontManager || FontManager->FontCount() == 0) return result;
  // Font heights as negative character heights at the screen resolution (TDoc.FontHeight).
  const int64_t product = static_cast<int64_t>(std::max(size, 1)) * FHost->ScreenResolution();
  const int32_t height = -Clamp32(product / 144 + (product % 144 >= 72 ? 1 : 0), 1 << 20);
  int32_t slots[kCharSlotCount];
  std::copy(std::begin(format.Slots), std::end(format.Slots), slots);
  int32_t& font = slots[csFont];
  if (font < 0 || font >= FontManager->FontCount()) font = std::max(FontManager->DefaultFont(), 0);
  for (int slot : {csBold, csItalic, csStrike, csDoubleStrike}) slots[slot] = slots[slot] == 1 ? 1 : 0;
  if (slots[csUnderline] < 0 || slots[csUnderline] > 255) slots[csUnderline] = 0;
  if (slots[csScale] < 1 || slots[csScale] > 600) slots[csScale] = 100;
  const TFontFormat key = TFontFormat::FromSlots(slots, height);
  result.Font = &FontManager->SelectFont(key, height);
  result.Height = height;
  const TRegFont& entry = FontManager->Font(font);
  int32_t charset = entry.EffectiveCharset == static_cast<int32_t>(kUndefined) ? 0 : entry.EffectiveCharset & 0xFF;
  const int32_t familyCharset =
      entry.Bound && entry.FamilyIndex >= 0 ? FontManager->Family(entry.FamilyIndex).Charset : charset;
  const bool doubleByteSystem = IsMultiByteCodePage(UserAnsiCodePage);
  result.SystemWidths = (familyCharset != kSymbolCharset && familyCharset != kAnsiCharset && !doubleByteSystem) ||
                        charset == 128 || charset == 134 || charset == 136;
  const int page = charset == kSymbolCharset ? 1252 : CharsetCodePage(charset);
  result.CodePage = page < 1250 ? 1252 : page;
  return result;
}

void TTextLineFormatter::SelectLayoutFont(int flags) {
  FFontMarked = false;
  const int32_t size = FCur[csSize];
  const bool smallCaps = (flags & lfSmallCaps) && FCur[csSmallCaps] == 1;
  const bool superSub = (flags & lfSuperSub) && (FCur[csVertPos] == 1 || FCur[csVertPos] == 2);
  const int32_t full = smallCaps ? Clamp32(static_cast<int64_t>(size) * 80 / 100) : size;
  FFont = MakeFont(FCur, full);
  FFontAscent = FFont.Font ? FFont.Font->Ascent() : 0;
  FFontDescent = FFont.Font ? FFont.Font->Descent() : 0;
  if (superSub) FFont = MakeFont(FCur, Clamp32(static_cast<int64_t>(size) * (smallCaps ? 52 : 65) / 100));
  FFullFont = FFont;
  if (smallCaps) FFullFont = MakeFont(FCur, superSub ? Clamp32(static_cast<int64_t>(size) * 65 / 100) : size);
  FKern = nullptr;
  const int32_t threshold = FCur[csKerning];
  if ((flags & lfKerning) && threshold > 0 && threshold <= size && FFont.Font && KerningManager)
    FKern = &KerningManager->SelectKerningPairs(FFont.Font->Format(), FFont.Height, FFont.Font->Font());
}

// ---------------------------------------------------------------------------------------------
// Measuring

int32_t TTextLineFormatter::ByteWidth(uint8_t b, const TMeasureFont& font) const {
  if (!font.Font) return 0;
  if (!font.SystemWidths) return font.Font->Widths()[b];
  const std::u16string wide = CodePageToWide(font.CodePage, std::string(1, static_cast<char>(b)));
  return wide.size() == 1 ? font.Font->Font().CharWidth(wide[0]) : font.Font->Widths()[b];
}

int32_t TTextLineFormatter::Spacing() const {
  const int32_t twips = FCur[csSpacing];
  return twips == 0 || twips == static_cast<int32_t>(kUndefined) ? 0 : TwipsToLayout(twips);
}

bool TTextLineFormatter::ShowsListLabel() const {
  const TPar* label = FPar->ListLabel();
  if (!label || label->CharCount() < 1) return false;
  if (FLine->Index != 0 && !FLine->OnlyBreaksBefore()) return false;
  const int32_t first = FLine->FirstChar;
  if (first < FPar->CharCount()) {
    const uint8_t c = FCodes[first];
    if (c == ccColumnBreak || c == ccPageBreak) return false;  // a line that is a lone break
  }
  return true;
}

int32_t TTextLineFormatter::StartPosition() const {
  const TParFormat& format = FPar->Format;
  const int32_t left = format[psLeftIndent];
  const int32_t firstIndent = format[psFirstIndent];
  int32_t x;
  if (FLine->Index == 0 || FLine->OnlyBreaksBefore()) {
    x = TwipsToLayout(firstIndent) + TwipsToLayout(left);
    if (ShowsListLabel()) {
      const TPar& label = *FPar->ListLabel();
      if (label.LineCount() > 0) {
        const TLine& last = *label.Lines.back();
        const int32_t own = TwipsToLayout(label.Format[psFirstIndent]) + TwipsToLayout(label.Format[psLeftIndent]);
        // The label's line is in layout units; at the zoom it is converted at the zoom too.
        const std::vector<int32_t> positions = LinePositions(last);
        x += AtMeasureScale(positions[static_cast<size_t>(last.CharCount)] - own);
      }
    }
  } else {
    x = TwipsToLayout(left);
  }
  if ((FView == 1 || FView == 2) && !(FPar->Flags & pfListLabel)) {
    const int32_t least = std::min(left, left + firstIndent);
    if (least < 0) x += TwipsToLayout(-least);
  }
  return x;
}

void TTextLineFormatter::StartLine(int32_t x) {
  TLine& line = *FLine;
  line.CharCount = 0;
  FX.assign(1, x);
  FTabCodes.clear();
  line.Ascent = line.Descent = FTextAscent = 0;
  line.Hyphenated = FReplay && FReplayHyphen;
  line.StreamLength = 0;
  line.DropScreenWidths();
  line.SetLastNoteRefs(nullptr, nullptr);
  FB = 0;
  FOppLength = 0;
  FOppHyphen = false;
  FOppFootnote = FOppEndnote = nullptr;
  FOppAscent = FOppDescent = FOppTextAscent = 0;
  FOppPending = TPendingTab{};
  FRollbackArmed = false;
  FChangedAfterB = false;
  FPending = TPendingTab{};
  FResolvedIndex = -1;
  FSpaceAscent = FFontAscent;
  FSpaceDescent = FFontDescent;
  FKernAmount = 0;
  FOppKern = 0;
  FOverflowSpace = FOverflowTab = FOversizeFirst = FFittedObject = false;
}

void TTextLineFormatter::MeasureLine(TLine& line, TStreamInput& input) {
  TPar& par = *line.Par;
  if (FPar != &par) Prepare(par);
  FLine = &line;
  FData = par.Stream.Data();
  FCodes = par.CharCodes().Data();
  FLineStart = static_cast<int32_t>(input.Pos - FData);
  FEnd = FLineStart + input.Left;
  line.StreamStart = FLineStart;
  EnsureFont();
  if (!FMode.Zoomed && !FReplay) {
    // Lines mostly start in the state the line before started in: the record interned last is
    // tried before the table's index.
    TFormatTable& table = FHost->FormatTable();
    const TCharFormat* last = table.Stored(FLastStartFormat);
    if (!last || std::memcmp(last->Slots, FCur.Slots, sizeof(FCur.Slots)) != 0)
      FLastStartFormat = table.InternFormat(FCur);
    line.StartFormat = FLastStartFormat;
  }
  line.HasFittedObject = false;
  FLineStartFormat = FCur;
  FManualLine = !FMode.Zoomed && !FReplay && FHost->ManualHyphenationLine(par, line.Index);
  FRetry = false;
  StartLine(StartPosition());
  int32_t pos = FLineStart;
  while (true) {
    const TStep step = Walk(pos);
    if (step == stRestart) continue;
    break;
  }
  if (line.StreamLength <= 0 && input.Left > 0) line.StreamLength = input.Left;  // never stall
  if (!FReplay) line.SetTextAscent(FTextAscent);
  line.SetTabCodes(FTabCodes.data(), FTabCodes.size());
  input.Pos += line.StreamLength;
  input.Left -= line.StreamLength;
}

TTextLineFormatter::TStep TTextLineFormatter::Walk(int32_t& pos) {
  while (pos < FEnd) {
    TStep step;
    if (FData[pos] != 0)
      step = MeasurePlain(pos);
    else
      step = MeasureRecord(pos);
    if (step != stContinue) return step;
  }
  // End of the paragraph's stream.
  EndLine(FEnd);
  return stEnd;
}

TTextLineFormatter::TStep TTextLineFormatter::HandleAdd(TAdd result, int32_t& pos) {
  if (result == arAdded) return stContinue;
  if (result == arBreakHere) {
    if (FB == 0 && TryHyphenation(FLine->FirstChar + FLine->CharCount)) {
      RestartAtLineStart();
      pos = FLineStart;
      return stRestart;
    }
    EndLine(pos);
    return stEnd;
  }
  // Break at the last opportunity.
  const bool hyphenated = TryHyphenation(FLine->FirstChar + FB);
  CutBack();
  if (hyphenated) {
    pos = FLineStart + FOppLength;  // measuring goes on from the opportunity, in retry mode
    return stRestart;
  }
  FLine->Hyphenated = FOppHyphen;
  ResolvePendingTab();
  ApplyHyphenRule();
  FLine->StreamLength = FOppLength;
  EndLine(-1);
  return stEnd;
}

// What ends a word of a plain run: a byte below 32 (a record's first byte or a code the run
// leaves to the formatter), or the space or hyphen after which a line may break (the run's only
// break opportunities: IsLineBreakChar's members from 32 up), which belongs to the word.
constexpr std::array<uint8_t, 256> kWordEnds = [] {
  std::array<uint8_t, 256> ends{};
  for (int b = 0; b < 32; ++b) ends[static_cast<size_t>(b)] = 1;
  ends[32] = ends[45] = 1;
  return ends;
}();

// Whole words of a plain run, added from p while each fits.
struct TWordsAdded {
  const uint8_t* At;           // where adding stopped
  int32_t Chars;               // characters of the line after the last word added
  int32_t X;                   // its position
  const uint8_t* Opportunity;  // after the last space or hyphen added, else nullptr
  int32_t OpportunityChars;
  bool SpaceAdded;
};

// Adds words from p (up to end) to a line of chars characters ending at x: each word's widths
// (and the letter spacing of each of its bytes) are summed and the word is added when its end
// fits the available width; only that end's position is written (positions[chars], which has
// room up to positions[last]). Stops at a byte below 32, at the end, before a word that does not
// fit or has a negative width (a font's advances never are), or when positions are full.
TWordsAdded AddWords(const uint8_t* p, const uint8_t* end, const int32_t* widths, int32_t spacing,
                     int64_t available, int32_t* positions, int32_t last, int32_t chars, int32_t x) {
  const uint8_t* lastOpportunity = nullptr;
  int32_t opportunityChars = 0;
  bool spaceAdded = false;
  int64_t position = x;
  // A stream that ends in a word end (a paragraph's ends in its mark's record) needs no test
  // for its end inside a word.
  const bool endsInWordEnd = p < end && kWordEnds[end[-1]];
  while (p < end) {
    const uint8_t* q = p;
    int64_t width = 0;
    int32_t signs = 0;
    if (endsInWordEnd) {
      while (!kWordEnds[*q]) {
        const int32_t w = widths[*q];
        width += w;
        signs |= w;
        ++q;
      }
    } else {
      while (q < end && !kWordEnds[*q]) {
        const int32_t w = widths[*q];
        width += w;
        signs |= w;
        ++q;
      }
    }
    const bool opportunity = q < end && *q >= 32;
    uint8_t endByte = 0;
    if (opportunity) {
      endByte = *q;
      const int32_t w = widths[endByte];
      width += w;
      signs |= w;
      ++q;
    }
    const int32_t count = static_cast<int32_t>(q - p);
    if (count == 0) break;
    width += static_cast<int64_t>(spacing) * count;
    if (signs < 0 || position + width > available || chars + count > last) break;
    chars += count;
    position += width;
    positions[chars] = static_cast<int32_t>(position);
    p = q;
    if (opportunity) {
      lastOpportunity = p;
      opportunityChars = chars;
      spaceAdded = spaceAdded || endByte == 32;
    }
  }
  return {p, chars, static_cast<int32_t>(position), lastOpportunity, opportunityChars, spaceAdded};
}

// A run of text bytes in one font, without capitals, kerning, raised text or hyphenation
// points, is measured here from the font's width table, each byte as AddChar would add it; the
// first byte of a line, one that does not fit and anything unusual are left to MeasurePlain.
// True when the run was measured to its end (a record or the end of the stream).
//
// Where nothing can ask for a position inside a word (a line laid out, not measured again, and
// no tab waiting for the text after it), words are added whole (AddWords); a word that does not
// fit is then measured byte by byte to the byte that does not. The lines are those of measuring
// every byte.
bool TTextLineFormatter::MeasurePlainRun(int32_t& pos) {
  TLine& line = *FLine;
  if (line.CharCount == 0 || FRetry || FSymbolActive || FFittedObject || !FFont.Font || FFont.SystemWidths ||
      FCur[csSmallCaps] == 1 || FCur[csAllCaps] == 1)
    return false;
  const int32_t threshold = FCur[csKerning];
  if (FKern && threshold >= 1 && FCur[csSize] >= threshold) return false;
  const int32_t raise = FCur[csRaise];
  if (FPar->Format[psLineSpacing] >= 0 && raise != 0 && raise != static_cast<int32_t>(kUndefined)) return false;
  const int32_t* widths = FFont.Font->Widths();
  const int32_t spacing = Spacing();
  const int64_t available = FNoWrap ? INT64_MAX : EffectiveWidth();
  // The positions are written ahead of the vector's size, which is put right on every way out.
  const uint8_t* const data = FData;
  const int32_t end = FEnd;
  int32_t at = pos;
  int32_t n = line.CharCount;
  int32_t x = FX[static_cast<size_t>(n)];
  int32_t* positions = FX.data();
  int32_t last = static_cast<int32_t>(FX.size()) - 1;  // the last position there is room for
  // The first text byte raises the line to the font's heights (a space does not); once they
  // are reached nothing in the run changes what a break opportunity records but its place, so
  // only the last opportunity is recorded, on the way out (or before the heights change).
  bool raises = line.Ascent < FFontAscent || line.Descent < FFontDescent || FTextAscent < FFontAscent;
  bool spaceSeen = false;
  int32_t opportunityAt = -1, opportunityChars = 0;
  const auto recordOpportunity = [&] {
    if (opportunityAt < 0) return;
    line.CharCount = opportunityChars;
    RecordOpportunity(opportunityAt, false);
    opportunityAt = -1;
  };
  const bool wordAtATime = gWordAtATime && !FReplay && !FPending.Active && spacing >= 0;
  bool byteByByte = !wordAtATime;  // until the next break opportunity
  if (wordAtATime && last < n + 256) {
    FX.resize(static_cast<size_t>(n) + std::min(end - at, 1024) + 1);
    positions = FX.data();
    last = static_cast<int32_t>(FX.size()) - 1;
  }
  bool whole = true;
  while (at < end) {
    if (!byteByByte && !raises) {
      const TWordsAdded added =
          AddWords(data + at, data + end, widths, spacing, available, positions, last, n, x);
      at = static_cast<int32_t>(added.At - data);
      n = added.Chars;
      x = added.X;
      if (added.Opportunity) {
        opportunityAt = static_cast<int32_t>(added.Opportunity - data);
        opportunityChars = added.OpportunityChars;
      }
      spaceSeen = spaceSeen || added.SpaceAdded;
      if (at >= end) break;
      byteByByte = true;
    }
    const uint8_t b = data[at];
    if (b < 32) {
      whole = b == 0;
      break;
    }
    const int32_t w = widths[b] + spacing;
    if (available < static_cast<int64_t>(x) + w) {
      whole = false;
      break;
    }
    if (b == 32) {
      spaceSeen = true;
    } else if (raises) {
      recordOpportunity();
      line.Ascent = std::max(line.Ascent, FFontAscent);
      line.Descent = std::max(line.Descent, FFontDescent);
      FTextAscent = std::max(FTextAscent, FFontAscent);
      raises = false;
    }
    if (n >= last) {
      FX.resize(FX.size() + 64);
      positions = FX.data();
      last = static_cast<int32_t>(FX.size()) - 1;
    }
    x += w > 0 ? w : 0;
    positions[++n] = x;
    ++at;
    if (IsLineBreakChar[b]) {
      opportunityAt = at;
      opportunityChars = n;
      byteByByte = !wordAtATime;
    }
  }
  recordOpportunity();
  if (spaceSeen) {
    FSpaceAscent = FFontAscent;
    FSpaceDescent = FFontDescent;
  }
  pos = at;
  line.CharCount = n;
  FX.resize(static_cast<size_t>(n) + 1);
  return whole;
}

TTextLineFormatter::TStep TTextLineFormatter::MeasurePlain(int32_t& pos) {
  EnsureFont();
  if (MeasurePlainRun(pos)) return stContinue;
  const uint8_t b = FData[pos];
  const bool smallCaps = FCur[csSmallCaps] == 1;
  const bool caps = smallCaps || FCur[csAllCaps] == 1;
  uint8_t c = b;
  if (caps) {
    FCase.Prepare(FFont.CodePage, FCur[csLanguage]);
    c = FCase.Upper(b);
  }
  const bool fullSize = smallCaps && !FCase.IsLower(b);
  const TMeasureFont& font = fullSize ? FFullFont : FFont;
  const int32_t w = ByteWidth(c, font) + Spacing();
  const int32_t ascent = fullSize && font.Font ? font.Font->Ascent() : FFontAscent;
  const int32_t descent = fullSize && font.Font ? font.Font->Descent() : FFontDescent;
  FKernAmount = 0;
  const int32_t threshold = FCur[csKerning];
  if (FKern && FLine->CharCount > 0 && threshold >= 1 && FCur[csSize] >= threshold) {
    uint8_t prev = LineCode(FLine->CharCount - 1);
    if (prev >= 32) {
      if (caps) prev = FCase.Upper(prev);
      FKernAmount = FKern->GetKernAmount(prev, c);
    }
  }
  const TAdd result = AddChar(w, ascent, ascent, descent, b, pos + 1);
  if (result == arAdded) {
    ++pos;
    if (FSymbolActive) {
      FSymbolActive = false;
      FCur[csFont] = FSymbolSavedFont;
      FFontMarked = true;
    }
  }
  return HandleAdd(result, pos);
}

void TTextLineFormatter::ChangeAttr(uint8_t code, int32_t value) {
  if (code == csCharStyle || code == csLanguage) return;
  if (code == csFont && FSymbolActive) {
    FSymbolSavedFont = value;
    return;
  }
  if (FRollbackArmed) {
    FRollbackFormat = FCur;
    FRollbackArmed = false;
    FChangedAfterB = true;
  }
  if (code == csSize || code == csKerning) value = UnitsToEighths(value, &FMode);
  FCur[code] = value;
  if (code != csColor && code != csRaise) FFontMarked = true;
}

TTextLineFormatter::TStep TTextLineFormatter::MeasureRecord(int32_t& pos) {
  if (pos + kRecordSize > FEnd || FData[pos + kRecordSize - 1] != kRecordEnd || FData[pos + 1] > rcRangeEnd) {
    // Damage the paragraph's own checks let through: the rest of the stream ends the line.
    EndLine(FEnd);
    return stEnd;
  }
  const uint8_t code = FData[pos + 1];
  const int32_t value = RecordValueAt(FData + pos);
  const int32_t itemEnd = pos + kRecordSize;
  if (IsAttrCode(code)) {
    ChangeAttr(code, value);
    pos = itemEnd;
    return stContinue;
  }
  if (code == rcRangeStart) {
    TField* field = FieldFromHandle(static_cast<uint32_t>(value));
    if (field && field->Type == rtField && field->Kind == fkSymbol && FontManager) {
      const std::string name = SymbolFontName(field->Text);
      if (!name.empty()) {
        if (!FSymbolActive) FSymbolSavedFont = FCur[csFont];
        FSymbolActive = true;
        FCur[csFont] = FontManager->GetFontIndex(name, 1, false);
        FFontMarked = true;
      }
    }
    pos = itemEnd;
    return stContinue;
  }
  if (code == rcRangeEnd) {
    TField* field = FieldFromHandle(static_cast<uint32_t>(value));
    if (field && field->Type == rtNoteRef) {
      if (field->NoteText && field->NoteText->Endnote)
        FLine->SetLastNoteRefs(FLine->LastFootnoteRef(), field);
      else
        FLine->SetLastNoteRefs(field, FLine->LastEndnoteRef());
    }
    pos = itemEnd;
    return stContinue;
  }
  EnsureFont();
  if (code == rcWideChar) {
    const int32_t w = (FFont.Font ? FFont.Font->Font().CharWidth(static_cast<char16_t>(value & 0xFFFF)) : 0) + Spacing();
    const TAdd result = AddChar(w, FFontAscent, FFontAscent, FFontDescent, ccWideChar, itemEnd);
    if (result == arAdded) pos = itemEnd;
    return HandleAdd(result, pos);
  }
  if (code == rcPicture || code == rcObject) return MeasureObject(pos, code, static_cast<uint32_t>(value));

  const uint8_t kind = static_cast<uint8_t>(code == rcSpecialChar ? value & 0xFF
                                            : code == rcSectionBreak ? ccSectionBreak
                                            : code == rcCellEnd      ? ccCellEnd
                                                                     : ccRowEnd);
  switch (kind) {
    case ccParMark:
    case ccCellEnd:
    case ccRowEnd: {
      ResolvePendingTab();
      AddUnfitted(ByteWidth(kind == ccParMark ? kParMarkGlyph : kCellMarkGlyph, FFont), kind);
      FSpaceAscent = FFontAscent;
      FSpaceDescent = FFontDescent;
      pos = itemEnd;
      return stContinue;
    }
    case ccSectionBreak:
    case ccColumnBreak:
    case ccLineBreak:
    case ccPageBreak: {
      ResolvePendingTab();
      ApplyHyphenRule();
      if (!(FView == 0 || FLine->CharCount == 0 || kind == ccLineBreak)) {
        EndLine(pos);  // the draft views start the next line with the break
        return stEnd;
      }
      int32_t w;
      if (kind == ccLineBreak) {
        w = UnitsToEighths(kLineBreakUnits, &FMode);
      } else {
        const int32_t least = AtMeasureScale(kMinBreakWidth);
        const int32_t alignment = FPar->Format[psAlignment];
        w = alignment == paCentre || alignment == paRight
                ? least
                : std::max(least, EffectiveWidth() - FX[static_cast<size_t>(FLine->CharCount)]);
      }
      AddUnfitted(w, kind);
      FSpaceAscent = FFontAscent;
      FSpaceDescent = FFontDescent;
      pos = itemEnd;
      while (pos + kRecordSize <= FEnd && FData[pos] == 0 && FData[pos + 1] == rcRangeEnd &&
             FData[pos + kRecordSize - 1] == kRecordEnd)
        MeasureRecord(pos);
      EndLine(pos);
      return stEnd;
    }
    case ccTab:
      return MeasureTab(pos);
    default:
      break;
  }
  int32_t w = 0;
  switch (kind) {
    case ccNonBreakingSpace: w = ByteWidth(' ', FFont); break;
    case ccNonBreakingHyphen:
    case ccOptionalHyphen: w = ByteWidth('-', FFont); break;
    case ccEmDash: w = ByteWidth(0x97, FFont); break;
    case ccEnDash: w = ByteWidth(0x96, FFont); break;
    case ccEnSpace: w = (FFontAscent + FFontDescent) / 2; break;
    case ccEmSpace: w = FFontAscent + FFontDescent; break;
    case ccQuarterEmSpace: w = (FFontAscent + FFontDescent) / 4; break;
    case ccNoteRef: {
      TField* reference = NoteReferenceBefore(pos);
      if (!reference) reference = FHost->NoteReferenceOfPar(*FPar);
      const AnsiString mark = reference ? reference->Mark : AnsiString("?");
      for (const char ch : mark) w += ByteWidth(static_cast<uint8_t>(ch), FFont);
      break;
    }
    default: break;  // a kind no stream should hold measures nothing
  }
  w += Spacing();
  const TAdd result = AddChar(w, FFontAscent, FFontAscent, FFontDescent, kind, itemEnd);
  if (result == arAdded) pos = itemEnd;
  return HandleAdd(result, pos);
}

TField* TTextLineFormatter::NoteReferenceBefore(int32_t pos) const {
  TField* found = nullptr;
  int32_t at = 0;
  while (at < pos) {
    if (FData[at] != 0) {
      ++at;
      continue;
    }
    if (at + kRecordSize > pos) break;
    if (FData[at + 1] == rcRangeStart) {
      TField* field = FieldFromHandle(static_cast<uint32_t>(RecordValueAt(FData + at)));
      if (field && field->Type == rtNoteRef) found = field;
    }
    at += kRecordSize;
  }
  return found;
}

TTextLineFormatter::TStep TTextLineFormatter::MeasureTab(int32_t& pos) {
  ResolvePendingTab();
  TLine& line = *FLine;
  const int32_t x = FX[static_cast<size_t>(line.CharCount)];
  const bool inclusive = !(line.CharCount == 0 || LineCode(line.CharCount - 1) == ccTab);
  TTabStop stop = FWorkTable->NextTabStop(LayoutToTwips(x + 1), inclusive);
  const TParFormat& format = FPar->Format;
  const int32_t left = format[psLeftIndent];
  if (line.Index == 0 && format[psFirstIndent] < 0 && x < TwipsToLayout(left)) {
    const TTabManager& tabs = TabManager ? *TabManager : FFallbackTabs;
    const TTabTable* own = tabs.GetTable(format[psTabs]);
    const bool keep = left >= TabPosition(stop) && own && own->HasTabAt(TabPosition(stop));
    if (!keep) stop = PackTabStop(left, tkLeft, tlNone);
  }
  int kind = TabKind(stop);
  const int leader = TabLeader(stop);
  if (FPar->Flags & pfListLabel) kind = tkLeft;
  const int32_t distance = TwipsToLayout(TabPosition(stop)) - x;
  const int32_t itemEnd = pos + kRecordSize;
  TAdd result;
  if (kind == tkLeft) {
    result = AddChar(distance, FFontAscent, FFontAscent, FFontDescent, ccTab, itemEnd);
    if (result == arAdded) FTabCodes.push_back(static_cast<uint8_t>((kind & 15) | (leader << 4)));
  } else {
    result = AddChar(0, FFontAscent, FFontAscent, FFontDescent, ccTab, itemEnd);
    if (result == arAdded) {
      FPending = TPendingTab{true, line.CharCount - 1, kind, distance};
      FTabCodes.push_back(static_cast<uint8_t>((kind & 15) | (leader << 4)));
    }
  }
  if (result == arAdded) pos = itemEnd;
  return HandleAdd(result, pos);
}

TTextLineFormatter::TStep TTextLineFormatter::MeasureObject(int32_t& pos, uint8_t code, uint32_t handle) {
  TLayoutObject object;
  int32_t width = 0, height = 0;
  bool fitted = false;
  if (FHost->GetLayoutObject(code, handle, object)) {
    int64_t scaleX = object.ScaleX, scaleY = object.ScaleY;
    if (FPar->Flags & pfListLabel) {
      scaleX = FPar->PictureBulletScaleX();
      scaleY = FPar->PictureBulletScaleY();
    } else if (object.FitToPage) {
      int64_t scale = object.FitScale;
      if (!FMode.Zoomed) {
        // The largest scale at which the object fits the line's width and the height available.
        scale = INT32_MAX;
        if (object.Width > 0)
          scale = std::min<int64_t>(scale, static_cast<int64_t>(LayoutToTwips(FLine->Width)) * 100 / object.Width);
        if (object.Height > 0)
          scale = std::min<int64_t>(scale, static_cast<int64_t>(FHost->FitHeight(*FPar)) * 100 / object.Height);
        if (scale == INT32_MAX) scale = 100;
        scale = std::max<int64_t>(scale, 0);
        if (!FReplay) FHost->StoreFitScale(code, handle, static_cast<int32_t>(scale));
      }
      scaleX = scaleY = scale;
      fitted = true;
    }
    width = TwipsToLayout(Clamp32(object.Width * scaleX / 100));
    height = TwipsToLayout(Clamp32(object.Height * scaleY / 100));
  }
  const int32_t itemEnd = pos + kRecordSize;
  const TAdd result = AddChar(width, height, FFontAscent, 0, ccObject, itemEnd);
  if (result == arAdded) {
    pos = itemEnd;
    if (fitted) {
      FLine->HasFittedObject = true;
      FFittedObject = true;
    }
  }
  return HandleAdd(result, pos);
}

bool TTextLineFormatter::IsHyphenationPointAfter(int32_t parChar) const {
  if (parChar < FWordStart || parChar >= FWordEnd - 1) return false;
  int32_t optional = 0;
  for (const int32_t at : FWordOptionalHyphens)
    if (at <= parChar) ++optional;
  const int32_t offset = parChar + 1 - FWordStart - optional;
  return std::binary_search(FWordPoints.begin(), FWordPoints.end(), offset);
}

TTextLineFormatter::TAdd TTextLineFormatter::AddChar(int32_t w, int32_t a, int32_t t, int32_t d, uint8_t c,
                                                     int32_t itemEnd, bool fitTest) {
  TLine& line = *FLine;
  const int32_t n = line.CharCount;
  const int32_t parChar = line.FirstChar + n;
  bool hyphenationPoint = false;
  if (FRetry && c != ccOptionalHyphen && IsHyphenationPointAfter(parChar)) {
    const int32_t zone = FHost->HyphenationOptions().Zone;
    hyphenationPoint =
        zone <= 0 || LayoutToTwips(EffectiveWidth() - FX[static_cast<size_t>(FB)]) > zone;
  }
  if (fitTest) {
    if (FFittedObject && n > 0 && !FNoWrap) return arBreakHere;
    const int64_t tested = static_cast<int64_t>(w) + (hyphenationPoint ? ByteWidth('-', FFont) : 0);
    const bool fits = FNoWrap || EffectiveWidth() >= FX[static_cast<size_t>(n)] + tested + FKernAmount;
    if (!fits) {
      if (IsSpaceCode(c) || (c == ccTab && !FOverflowTab)) {
        FOverflowSpace = true;
        if (c == ccTab) FOverflowTab = true;
      } else if (FOverflowSpace || FOversizeFirst || (n > 0 && FB == 0)) {
        return arBreakHere;
      } else if (FB > 0) {
        return arBreakAtOpportunity;
      } else {
        FOversizeFirst = true;
      }
    }
  }
  if (c == ccTab || c == ccNonBreakingSpace || IsSpaceCode(c)) {
    FSpaceAscent = a;
    FSpaceDescent = d;
    a = t = d = 0;
  }
  FX[static_cast<size_t>(n)] += FKernAmount;
  if (n == FB) FOppKern = FKernAmount;
  FKernAmount = 0;
  if (w < 0 || c == ccOptionalHyphen) w = 0;
  FX.push_back(FX[static_cast<size_t>(n)] + w);
  const int32_t raise = FCur[csRaise];
  if (FPar->Format[psLineSpacing] >= 0 && raise != 0 && raise != static_cast<int32_t>(kUndefined)) {
    const int32_t r = TwipsToLayout(Clamp32(static_cast<int64_t>(raise) * 20));
    a = std::max(0, a + r);
    d = std::max(0, d - r);
  }
  if (n == 0) {
    line.Ascent = a;
    line.Descent = d;
    FTextAscent = t;
  } else {
    line.Ascent = std::max(line.Ascent, a);
    line.Descent = std::max(line.Descent, d);
    FTextAscent = std::max(FTextAscent, t);
  }
  line.CharCount = n + 1;
  bool opportunity = hyphenationPoint || IsLineBreakChar[c];
  if (c == ccOptionalHyphen && FManualLine) opportunity = FB == n;
  if (opportunity) RecordOpportunity(itemEnd, hyphenationPoint);
  return arAdded;
}

void TTextLineFormatter::AddUnfitted(int32_t w, uint8_t c) {
  TLine& line = *FLine;
  const int32_t x = FX[static_cast<size_t>(line.CharCount)];
  FX.push_back(x + std::max(w, 0));
  ++line.CharCount;
  (void)c;
}

void TTextLineFormatter::RecordOpportunity(int32_t itemEnd, bool hyphenationPoint) {
  TLine& line = *FLine;
  FB = line.CharCount;
  FOppKern = 0;
  FOppLength = itemEnd - FLineStart;
  FOppHyphen = hyphenationPoint;
  FOppFootnote = line.LastFootnoteRef();
  FOppEndnote = line.LastEndnoteRef();
  FOppAscent = line.Ascent;
  FOppDescent = line.Descent;
  FOppTextAscent = FTextAscent;
  FOppPending = FPending;
  FResolvedIndex = -1;
  FRollbackArmed = true;
  FChangedAfterB = false;
  line.StreamLength = FOppLength;
}

void TTextLineFormatter::ResolvePendingTab() {
  if (!FPending.Active) return;
  FPending.Active = false;
  TLine& line = *FLine;
  const int32_t t = FPending.Index;
  const int32_t n = line.CharCount;
  if (t < 0 || t >= n) return;
  auto& x = FX;
  const int32_t g = FPending.Distance;
  const int32_t following = x[static_cast<size_t>(n)] - x[static_cast<size_t>(t + 1)];
  int32_t shift = 0;
  int kind = FPending.Kind;
  if (kind == tkDecimal) {
    const uint8_t decimal = DecimalSeparatorByte();
    for (int32_t j = t + 1; j < n; ++j) {
      if (LineCode(j) == decimal) {
        shift = g + x[static_cast<size_t>(t)] - x[static_cast<size_t>(j)];
        kind = -1;
        break;
      }
    }
    if (kind != -1) kind = tkRight;
  }
  if (kind == tkCenter && following < 2 * g) shift = (2 * g - following) / 2;
  if (kind == tkRight && following < g) shift = g - following;
  if (shift <= 0) return;
  for (int32_t k = t + 1; k <= n; ++k) x[static_cast<size_t>(k)] += shift;
  FResolvedIndex = t;
  FResolvedShift = shift;
}

void TTextLineFormatter::ApplyHyphenRule() {
  TLine& line = *FLine;
  const int32_t n = line.CharCount;
  if (line.Hyphenated || (n > 0 && LineCode(n - 1) == ccOptionalHyphen && !FManualLine))
    FX[static_cast<size_t>(n)] += ByteWidth('-', FFont);
}

void TTextLineFormatter::EndLine(int32_t pos) {
  TLine& line = *FLine;
  ResolvePendingTab();
  if (pos >= 0) {
    if (pos == FEnd) ApplyHyphenRule();
    line.StreamLength = pos - FLineStart;
  }
  if (line.Ascent == 0 && line.Descent == 0) {
    line.Ascent = FTextAscent = FSpaceAscent;
    line.Descent = FSpaceDescent;
  }
  if (FSymbolActive) {
    FSymbolActive = false;
    FCur[csFont] = FSymbolSavedFont;
    FFontMarked = true;
  }
}

void TTextLineFormatter::CutBack() {
  TLine& line = *FLine;
  if (FResolvedIndex >= 0 && FResolvedIndex < FB) {
    // A tab before the opportunity was resolved against characters that leave the line.
    for (int32_t k = FResolvedIndex + 1; k <= FB; ++k) FX[static_cast<size_t>(k)] -= FResolvedShift;
  }
  FResolvedIndex = -1;
  FPending = FOppPending;
  FX.resize(static_cast<size_t>(FB) + 1);
  FX[static_cast<size_t>(FB)] -= FOppKern;
  FOppKern = 0;
  if (!FTabCodes.empty()) {  // the tabs that leave the line leave their kinds
    size_t tabs = 0;
    for (int32_t i = 0; i < FB; ++i)
      if (LineCode(i) == ccTab) ++tabs;
    FTabCodes.resize(std::min(tabs, FTabCodes.size()));
  }
  line.CharCount = FB;
  line.SetLastNoteRefs(FOppFootnote, FOppEndnote);
  // The metrics of what left the line leave with it (also when no format changed after the
  // opportunity: a tall picture that moves to the next line must not keep this one tall).
  line.Ascent = FOppAscent;
  line.Descent = FOppDescent;
  FTextAscent = FOppTextAscent;
  if (FChangedAfterB) {
    FCur = FRollbackFormat;
    FFontMarked = true;
    FChangedAfterB = false;
  }
  FRollbackArmed = true;
  FKernAmount = 0;
  if (FSymbolActive) {
    FSymbolActive = false;
    FCur[csFont] = FSymbolSavedFont;
    FFontMarked = true;
  }
  line.StreamLength = FOppLength;
}

void TTextLineFormatter::RestartAtLineStart() {
  FCur = FLineStartFormat;
  FSymbolActive = false;
  SelectLayoutFont(kMeasureFontFlags);
  StartLine(StartPosition());
}

bool TTextLineFormatter::TryHyphenation(int32_t parChar) {
  if (FMode.Zoomed || FNoWrap) return false;
  TLine& line = *FLine;
  TPar& par = *FPar;
  const THyphenationOptions options = FHost->HyphenationOptions();
  const int32_t lineEnd = line.FirstChar + line.CharCount;
  const int32_t opportunity = line.FirstChar + FB;
  const int32_t chars = par.CharCount();
  const TWordQueries& words = WordQueries();
  if (FManualLine) {
    int32_t start = 0, count = 0;
    if (parChar < chars) words.WordAt(par, parChar, start, count);
    const int32_t spaceLeft = LayoutToTwips(EffectiveWidth() - FX[static_cast<size_t>(FB)]);
    if (count > 3 && (options.Zone <= 0 || spaceLeft > options.Zone)) {
      // The break offset: the most characters of the word that fit the line with a hyphen after
      // them (a break further on would not keep its part on this line).
      const int32_t hyphen = ByteWidth('-', FFont);
      int32_t fit = std::clamp(lineEnd - start, 0, count);
      while (fit > 0) {
        const int32_t at = start + fit - line.FirstChar;
        if (at >= 0 && at <= line.CharCount && FX[static_cast<size_t>(at)] + hyphen <= EffectiveWidth()) break;
        --fit;
      }
      FHost->RecordManualHyphenation({start, count, fit});
    }
    FRetry = false;
    return false;
  }
  bool allowed = par.Format[psNoHyphenation] != 1 && options.AutoHyphenation && !FRetry;
  if (allowed && options.ConsecutiveLimit > 0) {
    int32_t run = 0;
    for (int32_t i = line.Index - 1; i >= 0 && par.Lines[static_cast<size_t>(i)]->Hyphenated; --i) ++run;
    allowed = run < options.ConsecutiveLimit;
  }
  if (!allowed) {
    FRetry = false;
    return false;
  }
  // Measuring again from the opportunity takes a break point only while the line has more room
  // left after the opportunity than the hyphenation zone, and that room does not change until a
  // point is taken: with no more, no word's points are looked up. The room is the one measuring
  // again sees: cutting back takes the shift of a tab resolved before the opportunity away until
  // the tab is resolved again, so the larger of the two counts; and the format must be the
  // opportunity's, unkerned: measuring again kerns the first character after the opportunity,
  // which the line before the cut holds kerned only when that character fitted.
  const int32_t kerningFrom = FCur[csKerning];
  const bool kerned = FKern && kerningFrom >= 1 && FCur[csSize] >= kerningFrom;
  if (FB > 0 && options.Zone > 0 && !FChangedAfterB && !kerned && !FSymbolActive) {
    int32_t opportunityX = FX[static_cast<size_t>(FB)];
    if (FResolvedIndex >= 0 && FResolvedIndex < FB) opportunityX = std::min(opportunityX, opportunityX - FResolvedShift);
    if (LayoutToTwips(EffectiveWidth() - opportunityX) <= options.Zone) return false;
  }
  int32_t pos = std::min(parChar, chars - 1);
  while (pos >= opportunity && pos >= 0) {
    const THyphenationWord& word = HyphenationWordAt(pos);
    const int32_t start = word.Count > 0 ? word.Start : pos;
    const int32_t count = word.Count;
    if (count > 1 && start < lineEnd && start + count > opportunity && !word.LinkText) {
      const bool optionalOnLine = word.FirstOptionalHyphen < std::min(start + count, lineEnd);
      if (!optionalOnLine && word.Language != kNeutralLanguage && word.Usable && !word.Points.empty() &&
          (options.HyphenateCaps || !word.AllUpper)) {
        FWordStart = start;
        FWordEnd = start + count;
        FWordPoints = word.Points;
        FWordOptionalHyphens.clear();
        for (int32_t i = start; i < start + count; ++i)
          if (FCodes[i] == ccOptionalHyphen) FWordOptionalHyphens.push_back(i);
        FRetry = true;
        return true;
      }
    }
    // Step back over separators before the word and try the word before them.
    int32_t before = start - 1;
    if (before < opportunity || !IsDelimiterChar[FCodes[before]]) break;
    while (before > opportunity && IsDelimiterChar[FCodes[before]]) --before;
    if (IsDelimiterChar[FCodes[before]] || before >= pos) break;
    pos = before;
  }
  return false;
}

const TTextLineFormatter::THyphenationWord& TTextLineFormatter::HyphenationWordAt(int32_t pos) {
  THyphenationWord& word = FHyphenationWord;
  // Every position inside a word gives that word (the paragraph's last character never does).
  if (word.Count > 0 && pos >= word.Start && pos < word.Start + word.Count && pos < FPar->CharCount() - 1)
    return word;
  TPar& par = *FPar;
  const TWordQueries& words = WordQueries();
  int32_t start = pos, count = 0;
  words.WordAt(par, pos, start, count);
  word.Start = start;
  word.Count = count;
  word.Points.clear();
  word.Usable = false;
  word.AllUpper = false;
  word.LinkText = false;
  if (count <= 0) return word;
  word.FirstOptionalHyphen = start + count;
  for (int32_t i = start; i < start + count; ++i)
    if (FCodes[i] == ccOptionalHyphen) {
      word.FirstOptionalHyphen = i;
      break;
    }
  word.Language = LanguageAt(start);
  if (word.Language == kNeutralLanguage) return word;
  AnsiString text = WordText(FCodes, start, count);
  if ((word.Language & 0x3FF) == 9) TrimEnglishApostrophe(text);
  const int32_t length = static_cast<int32_t>(text.size());
  const THyphenation& hyphenation = Hyphenation();
  word.Usable = length >= 1 && length <= kMaxHyphenatedWord && hyphenation.HasHyphenationData(word.Language);
  if (!word.Usable) return word;
  hyphenation.HyphenateWordPositions(word.Language, text, word.Points);
  std::sort(word.Points.begin(), word.Points.end());
  word.AllUpper = IsAllUpper(text);
  // Only a word that could be broken needs to know whether it is a link's text (a costlier
  // question than the rest).
  if (!word.Points.empty()) word.LinkText = words.IsLinkTextAt(par, start);
  return word;
}

// The language in force at a character, as TPar::CharAttrsAt gives it, read on from the last
// character asked for when it lies ahead.
int32_t TTextLineFormatter::LanguageAt(int32_t charIndex) {
  TAttrCursor& cursor = FAttrCursor;
  if (!cursor.Valid || charIndex < cursor.Chars) {
    cursor = TAttrCursor{};
    cursor.State = DefaultCharAttrs;
    cursor.Valid = true;
  }
  TStreamWalker walker(FPar->Stream, cursor.Offset);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      if (cursor.Chars + item.Length > charIndex) break;
      cursor.Chars += item.Length;
    } else if (IsAttrCode(item.Code)) {
      cursor.State[item.Code] = item.Value;
    } else if (IsCharRecordCode(item.Code)) {
      if (cursor.Chars == charIndex) break;
      ++cursor.Chars;
    }
    cursor.Offset = walker.Position();
  }
  return cursor.State[csLanguage];
}

// ---------------------------------------------------------------------------------------------
// Finishing

void TTextLineFormatter::Align(const TLine& line) {
  const TPar& par = *line.Par;
  const int32_t alignment = par.Format[psAlignment];
  if (alignment != paCentre && alignment != paRight && alignment != paJustify) return;
  int32_t end = line.CharCount;
  if (end > 0 && line.CodeAt(end - 1) >= ccParMark && line.CodeAt(end - 1) <= ccPageBreak) --end;
  while (end > 0 && line.CodeAt(end - 1) == 32) --end;
  auto& x = FX;
  // At the zoom the available width is converted at the zoom too, so that slack and positions
  // are in the same units.
  const int32_t width = AtMeasureScale(line.Width);
  const int32_t slack = std::max(0, width - x[static_cast<size_t>(end)]);
  if (alignment == paCentre || alignment == paRight) {
    const int32_t shift = alignment == paCentre ? slack / 2 : slack;
    for (int32_t& v : x) v += shift;
    return;
  }
  if (line.IsLastLine() || end == 0 || slack == 0) return;
  int32_t from = 0;
  for (int32_t i = 0; i < end; ++i)
    if (line.CodeAt(i) == ccTab) from = i + 1;
  if (from == 0)
    while (from < end && line.CodeAt(from) == 32) ++from;
  std::vector<int32_t> spaces;
  for (int32_t i = from; i < end - 1; ++i)
    if (line.CodeAt(i) == 32) spaces.push_back(i);
  const int64_t n = static_cast<int64_t>(spaces.size());
  if (n == 0) return;
  size_t k = 0;
  int32_t shift = 0;
  for (int32_t j = 0; j <= line.CharCount; ++j) {
    while (k < spaces.size() && spaces[k] + 1 <= j) {
      ++k;
      shift = RoundHalfEven(static_cast<int64_t>(k) * slack, n);
    }
    x[static_cast<size_t>(j)] += shift;
  }
}

void TTextLineFormatter::FinishLine(TLine& line) {
  TPar& par = *line.Par;
  if (FPar != &par) Prepare(par);
  int32_t fineAscent = line.Ascent;
  const int32_t measuredTextAscent = line.TextAscent();
  line.Ascent = EighthsToUnitsZoom(line.Ascent, &FMode);
  line.Descent = EighthsToUnitsZoom(line.Descent, &FMode);
  int32_t textAscent = EighthsToUnitsZoom(measuredTextAscent, &FMode);
  if (line.HasListLabel() && par.ListLabel()->LineCount() > 0) {
    const TLine& label = *par.ListLabel()->Lines[0];
    line.Ascent = std::max(line.Ascent, label.Ascent);
    textAscent = std::max(textAscent, label.TextAscent());
    fineAscent = std::max(fineAscent, label.FineAscent());
  }
  line.SetTextAscent(textAscent);
  line.SetFineAscent(fineAscent);
  const int32_t resolution = FHost->ScreenResolution();
  int32_t height = LineHeightForSpacing(line.Ascent + line.Descent, textAscent + line.Descent, par.Format,
                                        resolution) +
                   line.SpaceBefore();
  if (line.IsLastLine()) height += FHost->TwipsToDev(par.SpaceAfter);
  line.Height = height;
}

// ---------------------------------------------------------------------------------------------
// Measuring again

void TTextLineFormatter::ReplayLine(const TLine& line, const TEighthsMode& mode, bool keepHyphen,
                                    std::vector<int32_t>& positions) {
  const int32_t count = std::max(line.CharCount, 0);
  positions.assign(static_cast<size_t>(count) + 1, 0);
  if (!line.Par) return;
  TPar& par = *line.Par;
  TLayoutHost& host = LayoutHostOf(par);
  const TEighthsMode savedMode = FMode;
  const bool savedNoWrap = FNoWrap;
  const TCharFormat savedState = FCur;
  TLine* const savedLine = FLine;

  FMode = mode;
  FNoWrap = true;
  FReplay = true;
  FReplayHyphen = keepHyphen && line.Hyphenated;
  Prepare(par);
  TCharFormat format;
  if (!host.FormatTable().GetInternedFormat(line.StartFormat, format)) par.CharAttrsAt(line.FirstChar, format);
  format[csSize] = UnitsToEighths(format[csSize], &FMode);
  if (format[csKerning] > 0) format[csKerning] = UnitsToEighths(format[csKerning], &FMode);
  SetState(format);
  if (line.StreamStart >= 0 && line.StreamLength > 0 &&
      static_cast<int64_t>(line.StreamStart) + line.StreamLength <= par.Stream.Size()) {
    TLine replay(nullptr);
    replay.Par = line.Par;
    replay.Width = line.Width;
    replay.SetIndex(line.Index);
    replay.FirstChar = line.FirstChar;
    replay.StartFormat = line.StartFormat;
    TStreamInput input{par.Stream.Data() + line.StreamStart, line.StreamLength};
    MeasureLine(replay, input);
    Align(replay);
    const size_t measured = FX.size();
    for (size_t i = 0; i < positions.size(); ++i) positions[i] = FX[std::min(i, measured - 1)];
  }

  FReplay = false;
  FReplayHyphen = false;
  FMode = savedMode;
  FNoWrap = savedNoWrap;
  FCur = savedState;
  FFontMarked = true;
  FLine = savedLine;
}

void TTextLineFormatter::MeasurePositions(const TLine& line, std::vector<int32_t>& positions) {
  ReplayLine(line, TEighthsMode{}, true, positions);
}

// ---------------------------------------------------------------------------------------------
// Screen widths

void TTextLineFormatter::MeasureScreenWidths(TLine& line, int32_t zoom, int32_t scale, TLineScreenWidths& screen) {
  const int32_t count = std::max(line.CharCount, 0);
  screen.Widths.assign(static_cast<size_t>(count), 0);
  // 1. The layout positions; 2. the line measured again at the zoom, everything fitting: the
  // per-character widths of that measurement are what the assignment below aims at.
  const std::vector<int32_t> x = LinePositions(line);
  std::vector<int32_t> zoomed;
  ReplayLine(line, TEighthsMode{true, zoom, scale}, false, zoomed);
  const int32_t n = count;
  std::vector<int32_t> s(static_cast<size_t>(n), 0);
  for (int32_t i = 0; i < n; ++i)
    s[static_cast<size_t>(i)] = zoomed[static_cast<size_t>(i) + 1] - zoomed[static_cast<size_t>(i)];
  screen.Left = static_cast<int32_t>(static_cast<int64_t>(x[0]) * scale / zoom / 8);

  // 4. Widths from left to right: each character its share of the layout width, the rounding
  // remainders collected and handed out as whole units where the zoomed measurement is widest.
  std::vector<int32_t>& widths = screen.Widths;
  std::vector<int32_t> remainders(static_cast<size_t>(n), 0);
  std::vector<bool> received(static_cast<size_t>(n), false);
  int64_t p = static_cast<int64_t>(x[0]) * scale / 800;
  int64_t r = 0;
  int32_t afterTab = 0;
  for (int32_t i = 0; i < n; ++i) {
    const size_t ui = static_cast<size_t>(i);
    const int64_t w = static_cast<int64_t>(x[ui + 1]) - x[ui];
    int64_t assigned;
    if (line.CodeAt(i) == ccTab) {
      assigned = std::max<int64_t>(0, static_cast<int64_t>(x[ui + 1]) * scale / 800 - p);
      r = 0;
      afterTab = i + 1;
    } else {
      const int64_t product = w * scale;
      assigned = product / 800;
      const int64_t remainder = product % 800;
      remainders[ui] = static_cast<int32_t>(remainder);
      r += remainder;
      const int64_t screen = s[ui];
      if (remainder < 160 && scale == zoom && assigned - screen > std::max<int64_t>(1, screen / 10)) {
        --assigned;
        r += 100 * 800 / zoom;
      }
    }
    widths[ui] = static_cast<int32_t>(assigned);
    p += assigned;
    while (r >= 800 || (i == n - 1 && r > 400)) {
      int32_t best = -1;
      int64_t bestValue = 0;
      for (int32_t c = i; c >= std::max(afterTab, i - 5); --c) {
        const size_t uc = static_cast<size_t>(c);
        const int64_t value = static_cast<int64_t>(s[uc]) - widths[uc];
        if (best < 0 || value > bestValue) {
          best = c;
          bestValue = value;
        } else if (value == bestValue && value > 0 && !received[uc] &&
                   remainders[uc] > remainders[static_cast<size_t>(best)]) {
          best = c;
        }
      }
      if (best < 0 || !(bestValue >= 0 || r > 1039)) break;
      ++widths[static_cast<size_t>(best)];
      received[static_cast<size_t>(best)] = true;
      ++p;
      r -= 800;
    }
  }
}

}  // namespace

void SetWordAtATimeMeasuring(bool on) { gWordAtATime = on; }

TLineFormatter& TextLineFormatter() {
  static TTextLineFormatter formatter;
  return formatter;
}

int32_t LineHeightForSpacing(int32_t h, int32_t t, const TParFormat& format, int32_t resolution) {
  const int32_t value = format[psLineSpacing];
  const int32_t multiple = format[psLineMultiple];
  auto twipsToDev = [&](int32_t twips) {
    const int64_t product = static_cast<int64_t>(twips) * resolution;
    return static_cast<int32_t>(product / 1440 + (product % 1440 >= 720 ? 1 : 0));
  };
  if (multiple == 1) return std::max(1, h + MulDivRound(t, static_cast<int64_t>(value) - 240, 240));
  if (multiple == 0) {
    if (value < 0) return twipsToDev(-static_cast<int64_t>(value) > INT32_MAX ? INT32_MAX : -value);
    const int32_t least = twipsToDev(value);
    return h >= least ? h : least;
  }
  return h;
}
