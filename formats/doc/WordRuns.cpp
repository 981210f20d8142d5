// The Word binary reader's property runs: bin tables, FKP pages and the paragraph and character
// properties in force at each fc.
#include <algorithm>

#include "core/CodePages.h"
#include "platform/CodePage.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "document/FormatDefaults.h"
#include "files/LoadState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {

constexpr int32_t kPageSize = 512;


// The run of an FKP page that holds fc: its index, its fc range and the byte offset of its
// properties (0: none given). False when the page holds no such run or is damaged.
bool FindFkpRun(const uint8_t* page, uint64_t fc, bool papx, bool isWord97, uint64_t& firstFc, uint64_t& limitFc,
                int32_t& offset) {
  const int32_t runs = page[kPageSize - 1];
  const int32_t entrySize = papx ? (isWord97 ? 13 : 7) : 1;
  const int32_t table = (runs + 1) * 4;
  if (runs == 0 || table + runs * entrySize > kPageSize - 1) return false;
  for (int32_t i = 0; i < runs; ++i) {
    const uint64_t first = WordGet32(page + 4 * i);
    const uint64_t limit = WordGet32(page + 4 * (i + 1));
    if (fc < first || fc >= limit) continue;
    firstFc = first;
    limitFc = limit;
    offset = 2 * page[table + i * entrySize];
    return true;
  }
  return false;
}

}  // namespace

void TWordReader::ReadWordBinTables() {
  const auto read = [this](TWordBinTable& bins, TWordFibField field) {
    ReadTableBlock(bins.Data, field);
    const size_t entry = IsWord97 ? 8 : 6;
    bins.Count = bins.Data.size() < 4 ? 0 : static_cast<int32_t>((bins.Data.size() - 4) / entry);
    bins.Sequential = false;
  };
  read(PapxBins, wordfib::fcPlcfBtePapx);
  read(ChpxBins, wordfib::fcPlcfBteChpx);
}

int64_t TWordReader::FindBinPage(const TWordBinTable& bins, uint64_t fc) const {
  if (bins.Count <= 0) return -1;
  // The first bin whose limit lies above fc (the limits ascend; in a damaged table some bin).
  const uint8_t* numbers = bins.Data.data() + 4 * (bins.Count + 1);
  int32_t low = 0, high = bins.Count;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (WordGet32(bins.Data.data() + 4 * (middle + 1)) <= fc) low = middle + 1;
    else high = middle;
  }
  if (low >= bins.Count) return -1;
  return IsWord97 ? WordGet32(numbers + 4 * low) : WordGet16(numbers + 2 * low);
}

bool TWordReader::LoadFkpPage(TWordFkpPage& cache, int64_t page) {
  if (page < 0) return false;
  if (cache.Number == page) return true;
  // A page beyond the stream is no page.
  if (static_cast<uint64_t>(page) >= MainSize / kPageSize) return false;
  cache.Number = -1;
  ReadMainStream(static_cast<uint64_t>(page) * kPageSize, cache.Bytes, kPageSize);
  cache.Number = page;
  return true;
}

bool TWordReader::LoadRunProperties(bool papx, int64_t page, uint64_t fc) {
  TWordFkpPage& cache = papx ? PapxPage : ChpxPage;
  TWordRunCache& run = papx ? PapxRun : ChpxRun;
  if (!LoadFkpPage(cache, page)) return false;
  uint64_t firstFc = 0, limitFc = 0;
  int32_t offset = 0;
  if (!FindFkpRun(cache.Bytes, fc, papx, IsWord97, firstFc, limitFc, offset)) return false;
  if (!(run.Valid && run.Page == page && run.Offset == offset)) {
    const uint8_t* bytes = cache.Bytes;
    if (papx) {
      int32_t size = 0;
      int32_t at = offset;
      if (offset > 0 && offset < kPageSize - 1) {
        int32_t words = bytes[at++];
        if (IsWord97 && words == 0 && at < kPageSize - 1) words = bytes[at++];
        size = std::min(2 * words, kPageSize - 1 - at);
      }
      // The style number first (16-bit, or one byte in Word 6/95 files), the sprms from the
      // third byte; no properties: the first style's.
      if (size >= 2) ParseWordPapx(bytes + at, size, RunPara, false);
      else ParseWordPapx(nullptr, 0, RunPara, false);
    } else {
      RunChar.Clear();
      if (offset > 0 && offset < kPageSize - 1) {
        const int32_t size = std::min<int32_t>(bytes[offset], kPageSize - 1 - (offset + 1));
        ParseWordChpx(SprmContext, bytes + offset + 1, size, RunChar);
      }
    }
  }
  run.FirstFc = firstFc;
  run.LimitFc = limitFc;
  run.Page = page;
  run.Offset = offset;
  run.Valid = true;
  return true;
}

bool TWordReader::GetRunProperties(bool papx, uint64_t fc) {
  TWordRunCache& run = papx ? PapxRun : ChpxRun;
  TWordBinTable& bins = papx ? PapxBins : ChpxBins;
  if (run.Valid && fc >= run.FirstFc && fc < run.LimitFc) return false;
  if (!bins.Sequential) {
    const int64_t page = FindBinPage(bins, fc);
    if (page >= 0 && LoadRunProperties(papx, page, fc)) return true;
    if (IsComplex) return false;
    // A non-complex file whose bin table lacks its last pages: they follow one another.
    bins.Sequential = true;
  }
  if (run.Page < 0) return false;
  return LoadRunProperties(papx, run.Page, fc) || LoadRunProperties(papx, run.Page + 1, fc);
}

void TWordReader::ApplyPieceSprms(bool papx) {
  if (PieceSprms == nullptr || PieceSprmsSize <= 0) return;
  PieceSprmMode = true;
  if (papx) {
    ApplyWordParaSprms(PieceSprms, PieceSprmsSize, Para, false);
  } else {
    TWordCharProps modifiers;
    ForEachWordSprm(PieceSprms, PieceSprmsSize, IsWord97, [&](const uint8_t* sprm, int32_t length) {
      ApplyWordCharSprm(SprmContext, sprm, length, modifiers);
    });
    // A character style the modifiers name formats the text under the modifiers' own slots.
    if (modifiers.CharStyle != kUndefined) {
      if (const TCharFormat* style = WordCharStyleFormat(modifiers.CharStyle)) MergeCharProps(CharRecord, *style, StyleCharFormat);
    }
    MergeCharProps(CharRecord, modifiers.Slots, StyleCharFormat);
    CharExtras.TakeExtras(modifiers);
  }
  PieceSprmMode = false;
}

void TWordReader::PiecePictureScale(int32_t& scaleX, int32_t& scaleY) const {
  scaleX = scaleY = 0;
  if (PieceSprms == nullptr || PieceSprmsSize <= 0) return;
  ForEachWordSprm(PieceSprms, PieceSprmsSize, IsWord97, [&](const uint8_t* sprm, int32_t length) {
    // sprmPicScale: a count byte after the opcode, then the horizontal and vertical scales.
    const int32_t opcodeSize = IsWord97 ? 2 : 1;
    const bool picScale = IsWord97 ? WordGet16(sprm) == 0xCE01 : sprm[0] == 120;
    if (!picScale || length < opcodeSize + 5) return;
    scaleX = WordGet16(sprm + opcodeSize + 1);
    scaleY = WordGet16(sprm + opcodeSize + 3);
  });
}

void TWordReader::ComputeParaProperties() {
  Para = RunPara;
  ApplyPieceSprms(true);
  // Text takes the character format of its paragraph's style.
  StyleCharFormat = WordStyleCharFormat(Para.Slots[psStyle]);
}

void TWordReader::ComputeCharProperties() {
  CharRecord = DefaultCharAttrs;
  if (StandardFont != kUndefined) CharRecord[csFont] = StandardFont;
  CharRecord[csSize] = 20;
  if (Language != 0) CharRecord[csLanguage] = Language;
  MergeCharProps(CharRecord, StyleCharFormat, StyleCharFormat);
  // The run's character style, under the run's own formatting.
  if (RunChar.CharStyle != kUndefined) {
    const TCharFormat* style = WordCharStyleFormat(RunChar.CharStyle);
    if (style != nullptr) MergeCharProps(CharRecord, *style, StyleCharFormat);
  }
  MergeCharProps(CharRecord, RunChar.Slots, StyleCharFormat);
  // Only the note-reference styles stand in the text, for the load's note fix-up; the others
  // are applied above as direct formatting.
  const bool noteStyle = RunChar.CharStyle != kUndefined && (RunChar.CharStyle == State.NoteReferenceStyles[0] ||
                                                             RunChar.CharStyle == State.NoteReferenceStyles[1]);
  CharRecord[csCharStyle] = noteStyle ? RunChar.CharStyle : -1;
  CharExtras.Clear();
  CharExtras.StartExtras();
  CharExtras.TakeExtras(RunChar);
  ApplyPieceSprms(false);
  // East Asian text: the hint chooses the East Asian font.
  if (CharExtras.EastAsianHint == 1) {
    if (CharExtras.EastAsianFont == -1) {
      const int32_t font = CharRecord[csFont];
      const int32_t charset = FontManager != nullptr && font >= 0 && font < FontManager->FontCount()
                                  ? FontManager->Font(font).Charset
                                  : kUndefined;
      if (charset != 128 && charset != 134 && charset != 136 && EastAsianFallbackFont != kUndefined)
        CharRecord[csFont] = EastAsianFallbackFont;
    } else {
      CharRecord[csFont] = CharExtras.EastAsianFont;
    }
  }
}

namespace {

// The character sets whose codes below 128 are not ASCII.
constexpr int32_t kSymbolSet = 2;
constexpr int32_t kOemSet = 255;
// DEFAULT_CHARSET: the font names no set of its own.
constexpr int32_t kDefaultSet = 1;

}  // namespace

std::pair<size_t, size_t> TWordReader::CurrentFontSpan() const {
  // From the character being read to the end of its code-page run or of its character run,
  // whichever comes first.
  const size_t size = PieceChars.size();
  size_t from = CurrentRun == 0 ? 0 : static_cast<size_t>(std::max(RunEnds[CurrentRun - 1], 0));
  from = std::max(from, static_cast<size_t>(std::max(TextPosition, 0)));
  size_t to = static_cast<size_t>(std::max(RunEnds[CurrentRun], 0));
  if (ChpxRun.Valid && ChpxRun.LimitFc > PieceFc) {
    const uint64_t bytesPerChar = PieceIs8Bit ? 1 : 2;
    to = static_cast<size_t>(std::min<uint64_t>(to, (ChpxRun.LimitFc - PieceFc + bytesPerChar - 1) / bytesPerChar));
  }
  from = std::min(from, size);
  return {from, std::max(from, std::min(to, size))};
}

std::u16string TWordReader::CurrentFontText() const {
  const auto [from, to] = CurrentFontSpan();
  return CurrentFontText(from, to);
}

std::u16string TWordReader::CurrentFontText(size_t from, size_t to) const {
  if (!PieceWide.empty()) return PieceWide.substr(std::min(from, PieceWide.size()), std::min(to, PieceWide.size()) - std::min(from, PieceWide.size()));
  // 8-bit text is in the code page of its run (the piece's own bytes: PieceChars may already
  // hold them in a font's page).
  const int32_t codePage = RunCodePages[CurrentRun];
  if (PieceBytes.size() < to) return {};
  const std::string_view bytes(reinterpret_cast<const char*>(PieceBytes.data()) + from, to - from);
  if (std::all_of(bytes.begin(), bytes.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0x80; }))
    return std::u16string(bytes.begin(), bytes.end());
  std::u16string text = codePage != kUndefined ? CodePageToWide(codePage, bytes) : std::u16string();
  return text.size() == bytes.size() ? text : std::u16string();
}

bool TWordReader::FontPageHoldsCurrentText(int32_t codePage) {
  const auto [from, to] = CurrentFontSpan();
  if (HeldPageSpan.Covers(from, to, codePage)) return true;
  const std::u16string text = CurrentFontText();
  if (text.size() != to - from) return false;
  bool holds = std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit < 0x80; });
  // Beyond ASCII the characters take their bytes in the font's page, one each.
  if (!holds && (codePage == kUndefined || !IsValidCodePage(codePage) || IsMultiByteCodePage(codePage))) return false;
  holds = holds || std::all_of(text.begin(), text.end(),
                               [codePage](char16_t unit) { return unit < 0x80 || CodePageHasChar(codePage, unit); });
  if (holds) HeldPageSpan = {from, to, codePage};
  return holds;
}

void TWordReader::PutCurrentTextInPage(int32_t codePage) {
  auto [from, to] = CurrentFontSpan();
  // The piece's characters were put in their code-page runs' pages as it was read; text no other
  // page has been put over since is there already.
  const bool ownPage = codePage == RunCodePages[CurrentRun];
  if (ownPage && (to <= ForeignPageSpan.From || from >= ForeignPageSpan.To)) return;
  // What an earlier run of the same page put there already stays.
  if (CharsPageSpan.Page == codePage && from >= CharsPageSpan.From && from <= CharsPageSpan.To) {
    if (to <= CharsPageSpan.To) return;
    from = CharsPageSpan.To;
  }
  // 8-bit text in its own page keeps its bytes as they are (a byte the page leaves undefined
  // included).
  if (PieceWide.empty() && codePage == RunCodePages[CurrentRun]) {
    if (PieceBytes.size() < to) return;
    std::copy(PieceBytes.begin() + static_cast<std::ptrdiff_t>(from), PieceBytes.begin() + static_cast<std::ptrdiff_t>(to),
              PieceChars.begin() + static_cast<std::ptrdiff_t>(from));
  } else {
    const std::u16string text = CurrentFontText(from, to);
    if (text.size() != to - from || codePage == kUndefined) return;
    const std::string bytes = WideToCodePage(codePage, text);
    if (bytes.size() != text.size()) return;
    std::copy(bytes.begin(), bytes.end(), PieceChars.begin() + static_cast<std::ptrdiff_t>(from));
  }
  if (!ownPage) {
    ForeignPageSpan = ForeignPageSpan.From == ForeignPageSpan.To
                          ? TWordPageSpan{from, to, codePage}
                          : TWordPageSpan{std::min(from, ForeignPageSpan.From), std::max(to, ForeignPageSpan.To), codePage};
  }
  if (CharsPageSpan.Page == codePage && from == CharsPageSpan.To) {
    CharsPageSpan.To = to;
  } else {
    CharsPageSpan = {from, to, codePage};
  }
}

int32_t TWordReader::Word6FontForLanguage(int32_t font, int32_t language) const {
  if (FontManager == nullptr || font < 0 || font >= FontManager->FontCount() || language <= 0 || language == kUndefined)
    return font;
  // A set the file's font table gives this font (DEFAULT_CHARSET, 1, gives none).
  if (FontsGivenASet.count(font) != 0) return font;
  const int32_t languagePage = LocaleCodePage(static_cast<uint32_t>(language));
  const int32_t charset = FontManager->Font(font).Charset;
  const int32_t fontPage = CharsetToCodePage(charset == kUndefined ? kDefaultSet : charset);
  if (languagePage == 0 || languagePage == fontPage || IsMultiByteCodePage(languagePage)) return font;
  return State.FontVariantOf(font, CodePageToCharset(languagePage));
}

void TWordReader::EmitWordCharAttributes() {
  TCharFormat format = CharRecord;
  // Word 6/95 text is in the code page of its font's character set; a font without one shows it
  // in the code page of the text's language (which is the document's where the text names none),
  // and only without that in the user's.
  if (!IsWord97 && PieceWide.empty()) format[csFont] = Word6FontForLanguage(format[csFont], format[csLanguage]);
  if (IsWord97 && CurrentRun < RunCodePages.size() && CurrentRun < RunEnds.size()) {
    // The font takes the character set of the text's code page, unless its own set holds the
    // text: ASCII (a space or digits between Cyrillic or Japanese words) is in every set but the
    // symbol and OEM ones. Text no code page holds keeps the font the file gives it.
    const int32_t codePage = RunCodePages[CurrentRun];
    const int32_t font = format[csFont];
    int32_t fontCharset = kUndefined;
    if (FontManager != nullptr && font >= 0 && font < FontManager->FontCount()) fontCharset = FontManager->Font(font).Charset;
    const int32_t fontPage = fontCharset != kUndefined ? CharsetToCodePage(fontCharset) : kUndefined;
    const bool fontHolds =
        fontCharset != kUndefined &&
        (fontPage == codePage || (fontCharset != kSymbolSet && fontCharset != kOemSet && FontPageHoldsCurrentText(fontPage)));
    if (codePage != kUndefined && !fontHolds) format[csFont] = State.FontVariantOf(font, CodePageToCharset(codePage));
    // The text's bytes are in the page of the font that shows them.
    if (codePage != kUndefined) PutCurrentTextInPage(fontHolds ? fontPage : codePage);
  }
  Builder.RestoreChar(format);
}
