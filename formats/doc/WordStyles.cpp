// The Word binary reader's font table and style sheet: the file's fonts into the font table, its
// paragraph styles into the document's style list, and the formats paragraphs start from.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/BuiltinNames.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/Doc.h"
#include "platform/CodePage.h"
#include "document/FormatDefaults.h"
#include "document/StyleList.h"
#include "document/StyleManager.h"
#include "files/LoadState.h"
#include "files/rtf/RtfReaderState.h"
#include "formats/doc/WordBytes.h"
#include "formats/doc/WordReader.h"

namespace {

// The fixed part of a font entry before its name.
constexpr int32_t kFfnNameAt97 = 40;
constexpr int32_t kFfnNameAt6 = 6;
// STD kinds.
constexpr int32_t kParagraphStyle = 1;
constexpr int32_t kCharacterStyle = 2;
constexpr int32_t kHyperlinkSti = 85;
constexpr int32_t kFootnoteReferenceSti = 38;
constexpr int32_t kEndnoteReferenceSti = 42;
constexpr int32_t kNoBaseStyle = 4095;
constexpr int32_t kUserStyle = 4094;
constexpr int32_t kMaxStdName = 255;
// The place of the standard font (ftcStandardChpStsh, the first of three in Word 97) in the STSHI.
constexpr size_t kStshiStandardFontAt = 12;
// Font character sets that name no text's code page: DEFAULT_CHARSET and the symbol set.
constexpr int32_t kNoTextSetDefault = 1;
constexpr int32_t kNoTextSetSymbol = 2;

// A standard font (its index in the font table) the header of a style sheet names: 0 the one
// for ASCII text, 1 (Word 97) the one for East Asian text; -1 when the header is too short to
// hold it.
int32_t StandardFontOf(const uint8_t* stsh, size_t size, size_t which = 0) {
  const size_t at = kStshiStandardFontAt + 2 * which;
  if (size < 2 + at + 2 || WordGet16(stsh) < at + 2) return -1;
  return WordGet16(stsh + 2 + at);
}

bool IsEastAsianSet(int32_t charset) { return charset == 128 || charset == 134 || charset == 136; }

// The style's name as the file gives it: a user style's name ends before its first comma (the
// aliases follow it).
AnsiString UserStyleName(AnsiString name) {
  const size_t comma = name.find(',');
  if (comma != AnsiString::npos) name.resize(comma);
  return name;
}

}  // namespace

// ---- fonts

void TWordReader::ReadWordFonts() {
  FontMap.clear();
  FontCharsets.clear();
  FontsGivenASet.clear();
  std::vector<uint8_t> table;
  ReadTableBlock(table, wordfib::fcSttbfFfn);
  if (table.empty()) return;
  const size_t size = table.size();
  size_t at = IsWord97 ? 4 : 2;
  int64_t count = IsWord97 && size >= 4 ? static_cast<int64_t>(WordGet16(table.data())) : INT64_MAX;
  while (at < size && count-- > 0) {
    const size_t entry = static_cast<size_t>(table[at]) + 1;
    if (entry > size - at) break;
    const uint8_t* ffn = &table[at];
    const int32_t nameAt = IsWord97 ? kFfnNameAt97 : kFfnNameAt6;
    std::string name, alternative;
    int32_t charset = kUndefined;
    // An entry shorter than its fixed part names no font: it keeps its place with the default.
    if (static_cast<int32_t>(entry) > nameAt) {
      charset = ffn[4];
      const int32_t alternativeAt = ffn[5];
      if (IsWord97) {
        WideString wide;
        for (size_t c = static_cast<size_t>(nameAt); c + 1 < entry; c += 2) wide.push_back(static_cast<char16_t>(WordGet16(ffn + c)));
        const auto cut = [](WideString text) {
          const size_t zero = text.find(u'\0');
          if (zero != WideString::npos) text.resize(zero);
          return text;
        };
        WideString main = cut(wide);
        WideToAnsiCP(main, 0, name);
        if (alternativeAt > 0 && static_cast<size_t>(alternativeAt) < wide.size())
          WideToAnsiCP(cut(wide.substr(static_cast<size_t>(alternativeAt))), 0, alternative);
      } else {
        std::string bytes(reinterpret_cast<const char*>(ffn + nameAt), entry - static_cast<size_t>(nameAt));
        name = bytes.substr(0, bytes.find('\0'));
        if (alternativeAt > 0 && static_cast<size_t>(alternativeAt) < bytes.size()) {
          alternative = bytes.substr(static_cast<size_t>(alternativeAt));
          alternative = alternative.substr(0, alternative.find('\0'));
        }
      }
    }
    int32_t font = DefaultCharAttrs[csFont];
    if (FontManager != nullptr && !name.empty()) {
      const std::string& used = !alternative.empty() && FontManager->IndexOfFont(name) < 0 ? alternative : name;
      font = FontManager->GetFontIndex(used, charset == kUndefined ? 1 : charset, true);
    }
    FontMap.push_back(font);
    FontCharsets.push_back(charset);
    if (charset != kUndefined && charset != kNoTextSetDefault) FontsGivenASet.insert(font);
    at += entry;
  }
}

int32_t TWordReader::Word6DocumentCodePage() {
  // The standard font's set, where the font table gives it one that is a text's.
  const uint32_t fc = FibField(wordfib::fcStshf);
  const auto lcb = static_cast<int32_t>(FibLcb(wordfib::fcStshf));
  uint8_t head[2 + kStshiStandardFontAt + 2] = {};
  if (lcb >= static_cast<int32_t>(sizeof head) && fc <= TableSize && sizeof head <= TableSize - fc) {
    ReadTableStream(fc, head, sizeof head);
    const int32_t ftc = StandardFontOf(head, sizeof head);
    const int32_t charset = ftc >= 0 && static_cast<size_t>(ftc) < FontCharsets.size() ? FontCharsets[static_cast<size_t>(ftc)] : kUndefined;
    if (charset != kUndefined && charset != kNoTextSetDefault && charset != kNoTextSetSymbol) {
      const int32_t page = CharsetToCodePage(charset);
      if (page != 0 && !IsMultiByteCodePage(page)) return page;
    }
  }
  // Else the document's language's.
  const int32_t page = LocaleCodePage(WordGet16(Fib + 6));
  return page != 0 && !IsMultiByteCodePage(page) ? page : UserAnsiCodePage;
}

// ---- the style sheet

void TWordReader::ReadWordStyles() {
  std::vector<uint8_t> stsh;
  ReadTableBlock(stsh, wordfib::fcStshf);
  TStyleList list(&Doc);
  // The standard font of the sheet's header: text in a style and run that name no font is set in
  // it (in a Word 6/95 file written in a Cyrillic or Greek code page, a font of that set).
  const int32_t ftc = StandardFontOf(stsh.data(), stsh.size());
  StandardFont = ftc >= 0 && static_cast<size_t>(ftc) < FontMap.size() ? FontMap[static_cast<size_t>(ftc)] : kUndefined;
  // East Asian text that names no font of its own: the sheet's standard East Asian font when the
  // font table gives it an East Asian set, else the table's first font of such a set.
  EastAsianFallbackFont = kUndefined;
  const int32_t eastAsian = IsWord97 ? StandardFontOf(stsh.data(), stsh.size(), 1) : -1;
  const size_t fonts = std::min(FontMap.size(), FontCharsets.size());
  if (eastAsian >= 0 && static_cast<size_t>(eastAsian) < fonts && IsEastAsianSet(FontCharsets[static_cast<size_t>(eastAsian)])) {
    EastAsianFallbackFont = FontMap[static_cast<size_t>(eastAsian)];
  } else {
    for (size_t i = 0; i < fonts && EastAsianFallbackFont == kUndefined; ++i)
      if (IsEastAsianSet(FontCharsets[i])) EastAsianFallbackFont = FontMap[i];
  }
  if (stsh.size() >= 6) {
    State.StyleOverrides = false;
    ReadingStyles = &list;
    ReadWordStyleGroup(list, kParagraphStyle, stsh);
    ReadingStyles = nullptr;
    ResolveStyleLinks(list, State.DefaultChar);
    TStyleList characterStyles(&Doc);
    ReadWordStyleGroup(characterStyles, kCharacterStyle, stsh);
    KeepWordCharStyles(characterStyles);
  }
  const bool fromFile = list.Count() > 0;
  if (!fromFile) {
    // No sheet: the style manager's first style, whose formats the text does not take.
    TStyleList defaults(&Doc);
    CurrentStyleManager().AddDefaultStyles(defaults);
    if (defaults.Count() > 0) list.Add(std::make_unique<TStyle>(&list, *defaults[0]));
  }
  CurrentStyleManager().IdentifyStdStyles(list);
  Doc.Styles().Swap(list);
  // The formats paragraphs start from: each style's along its chain, the defaults under them.
  const TStyleList& styles = Doc.Styles();
  StyleParFormats.assign(static_cast<size_t>(styles.Count()), State.DefaultPar);
  StyleCharFormats.assign(static_cast<size_t>(styles.Count()), TCharFormat{});
  for (int32_t i = 0; i < styles.Count(); ++i) {
    StyleParFormats[static_cast<size_t>(i)][psStyle] = i;
    StyleParFormats[static_cast<size_t>(i)][psInTable] = 0;
    for (int32_t& slot : StyleCharFormats[static_cast<size_t>(i)].Slots) slot = kUndefined;
    if (!fromFile) continue;
    TParFormat par;
    TCharFormat chars;
    styles[i]->GetFormats(&chars, &par, sfFromUndefined | sfKeepLanguage);
    TParFormat& resolved = StyleParFormats[static_cast<size_t>(i)];
    for (int slot = 0; slot < kParSlotCount; ++slot)
      if (par[slot] != kUndefined) resolved[slot] = par[slot];
    resolved[psStyle] = i;
    resolved[psInTable] = 0;
    StyleCharFormats[static_cast<size_t>(i)] = chars;
  }
}

void TWordReader::ReadWordStyleGroup(TStyleList& list, int kind, const std::vector<uint8_t>& stsh) {
  const size_t size = stsh.size();
  const size_t cbStshi = WordGet16(stsh.data());
  const int32_t cstd = WordGet16(stsh.data() + 2);
  const size_t baseSize = WordGet16(stsh.data() + 4);
  struct TFound {
    size_t At;     // the STD, after its size
    size_t Size;
    int32_t Istd;
    TStyle* Style;
  };
  std::vector<TFound> found;
  size_t at = 2 + cbStshi;
  for (int32_t istd = 0; istd < cstd && at + 2 <= size; ++istd) {
    const size_t cbStd = WordGet16(&stsh[at]);
    at += 2;
    if (cbStd > size - at) break;
    if (cbStd >= 6 && static_cast<int32_t>(WordGet16(&stsh[at + 2]) & 15) == kind) {
      auto style = std::make_unique<TStyle>(&list);
      style->SourceNumber = istd;
      const int32_t sti = WordGet16(&stsh[at]) & 0xFFF;
      if (sti != kUserStyle && sti < kBuiltinStyleCount - 1) style->BuiltinId = sti;
      found.push_back({at, cbStd, istd, list.Add(std::move(style))});
    }
    at += cbStd;
  }
  for (int pass = 0; pass < (kind == kParagraphStyle ? 2 : 1); ++pass) {
    for (const TFound& item : found) {
      const uint8_t* std = &stsh[item.At];
      TStyle& style = *item.Style;
      const int32_t base = WordGet16(std + 2) >> 4;
      style.BasedOn = base == kNoBaseStyle ? -1 : FindStyleByFileNumber(list, base);
      if (style.BasedOn == style.Index()) style.BasedOn = -1;
      const int32_t next = item.Size >= 6 ? WordGet16(std + 4) >> 4 : item.Istd;
      style.NextStyle = FindStyleByFileNumber(list, next);
      // The name after the base part.
      size_t nameAt = baseSize;
      size_t upxAt = item.Size;
      AnsiString name;
      if (IsWord97 && nameAt + 2 <= item.Size) {
        const size_t count = std::min<size_t>(WordGet16(std + nameAt) & 0xFF, (item.Size - nameAt - 2) / 2);
        std::u16string wide;
        for (size_t c = 0; c < count; ++c) wide.push_back(static_cast<char16_t>(WordGet16(std + nameAt + 2 + 2 * c)));
        // One byte per character, in the code page that suits the name best.
        std::string bytes(wide.size(), '\0');
        WideToAnsiBestCodePage(wide.data(), bytes.data(), static_cast<int>(wide.size()));
        name = bytes;
        upxAt = nameAt + 2 + 2 * (count + 1);
      } else if (!IsWord97 && nameAt + 1 <= item.Size) {
        const size_t count = std::min<size_t>(std[nameAt], item.Size - nameAt - 1);
        name.assign(reinterpret_cast<const char*>(std + nameAt + 1), count);
        upxAt = nameAt + 1 + count + 1;
      }
      name.resize(std::min<size_t>(name.size(), kMaxStdName));
      if (style.BuiltinId >= 0) style.Name = AnsiString(BuiltinStyleNames[static_cast<size_t>(style.BuiltinId)]);
      else style.Name = UserStyleName(name);
      style.DisplayName = style.Name;
      // The UPXs: each at an even offset, a 16-bit size and its bytes.
      const auto nextUpx = [&](size_t& offset, const uint8_t*& bytes, int32_t& length) {
        offset += offset & 1;
        if (offset + 2 > item.Size) return false;
        length = WordGet16(std + offset);
        if (static_cast<size_t>(length) > item.Size - offset - 2) return false;
        bytes = std + offset + 2;
        offset += 2 + static_cast<size_t>(length);
        return true;
      };
      const uint8_t* upx = nullptr;
      int32_t upxSize = 0;
      TWordCharProps chars;
      if (kind == kParagraphStyle) {
        if (!nextUpx(upxAt, upx, upxSize)) continue;
        TWordParaProps paragraph;
        ParseWordPapx(upx, upxSize, paragraph, true, style.BasedOn);
        paragraph.Slots[psStyle] = style.Index();
        style.ParFormat = paragraph.Slots;
      }
      if (nextUpx(upxAt, upx, upxSize)) ParseWordChpx(SprmContext, upx, upxSize, chars);
      style.CharFormat = chars.Slots;
      if (kind == kParagraphStyle && style.BasedOn < 0 && style.CharFormat[csSize] == kUndefined) style.CharFormat[csSize] = 20;
    }
  }
}

void TWordReader::KeepWordCharStyles(const TStyleList& list) {
  CharStyles.clear();
  for (int32_t i = 0; i < list.Count(); ++i) {
    TWordCharStyle kept{list[i]->SourceNumber, list[i]->BuiltinId, {}};
    for (int32_t& slot : kept.Format.Slots) slot = kUndefined;
    // The style's own slots, then each base's where the nearer styles give nothing; a chain
    // that loops ends after a few links.
    int32_t at = i;
    for (int depth = 0; depth < 16 && list.IsValidIndex(at); ++depth) {
      const TCharFormat& given = list[at]->CharFormat;
      for (int slot = 0; slot < kCharSlotCount; ++slot)
        if (kept.Format[slot] == kUndefined) kept.Format[slot] = given[slot];
      at = list[at]->BasedOn;
    }
    kept.Format[csCharStyle] = kUndefined;
    // The note-reference styles give the formats of note marks; runs in them are the marks and
    // the labels at the start of note texts, which the load's note fix-up marks.
    const int kind = kept.Sti == kFootnoteReferenceSti ? 0 : kept.Sti == kEndnoteReferenceSti ? 1 : -1;
    if (kind >= 0 && State.NoteReferenceStyles[kind] == kUndefined) {
      State.NoteReferenceStyles[kind] = kept.Istd;
      Doc.NoteRefFormats[kind] = kept.Format;
    }
    CharStyles.push_back(kept);
  }
}

const TCharFormat* TWordReader::WordCharStyleFormat(int32_t istd) const {
  for (const TWordCharStyle& style : CharStyles) {
    if (style.Istd != istd) continue;
    // A link's style inside a table of contents: the entries keep their paragraph style's look.
    if (style.Sti == kHyperlinkSti && IsInsideTocField()) return nullptr;
    return &style.Format;
  }
  return nullptr;
}

// ---- the formats paragraphs start from

const TParFormat* TWordReader::WordStyleParFormatByIndex(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= StyleParFormats.size()) return nullptr;
  return &StyleParFormats[static_cast<size_t>(index)];
}

const TParFormat* TWordReader::WordStyleParFormat(int32_t index) const {
  // While the style sheet is read the list is not the document's yet: the style's own format.
  if (ReadingStyles != nullptr) {
    const TStyle* style = ReadingStyles->At(index);
    return style != nullptr ? &style->ParFormat : nullptr;
  }
  return WordStyleParFormatByIndex(index);
}

void TWordReader::StartParaFromStyle(TWordParaProps& target, int32_t istd) {
  const int32_t index = Doc.Styles().Count() > 0 ? FindStyleByFileNumber(Doc.Styles(), istd) : 0;
  const TParFormat* format = WordStyleParFormatByIndex(index);
  target.Slots = format != nullptr ? *format : State.DefaultPar;
  target.Slots[psStyle] = format != nullptr ? index : 0;
}

void TWordReader::ApplyWordStyleSprm(int32_t istd, TWordParaProps& target, bool isStyle) {
  if (isStyle) {
    target.Slots[psStyle] = istd;
    return;
  }
  const int32_t index = Doc.Styles().Count() > 0 ? FindStyleByFileNumber(Doc.Styles(), istd) : 0;
  if (PieceSprmMode) {
    target.Slots[psStyle] = index;
    return;
  }
  // The style's format, with the table membership and list the paragraph gave so far.
  const TParFormat* format = WordStyleParFormatByIndex(index);
  if (format == nullptr) return;
  const int32_t inTable = target.Slots[psInTable];
  target.Slots = *format;
  if (inTable != kUndefined) target.Slots[psInTable] = inTable;
}

const TCharFormat& TWordReader::WordStyleCharFormat(int32_t index) const {
  static const TCharFormat none = [] {
    TCharFormat format;
    for (int32_t& slot : format.Slots) slot = kUndefined;
    return format;
  }();
  if (index < 0 || static_cast<size_t>(index) >= StyleCharFormats.size()) return none;
  return StyleCharFormats[static_cast<size_t>(index)];
}
