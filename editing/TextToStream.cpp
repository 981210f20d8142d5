/*
 * Turns text into a content stream. BuildTextStream resets the output, then hands the text to an
 * 8-bit or a UTF-16 loop; both drive one TStreamBuilder, which writes the records and keeps the
 * counts. Begin has to come before the characters, because it sets the current attributes that
 * SetFont and End compare with, and End has to come last, because it writes just the slots that
 * differ from them. Section breaks also change the document: each adds a section while the stream
 * is still being built.
 */
#include "editing/TextToStream.h"

#include "core/CharClasses.h"
#include "core/CodePages.h"
#include "core/FontManager.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Section.h"
#include "editing/FontForChar.h"

// The low byte goes first, the order in which BuildTextStream joins the pairs again: U+0416
// becomes 0x16, 0x04.
TEditText WideEditText(std::u16string_view text) {
  TEditText bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// One unit replaces one unit, so length and indexes hold. D83D 0041 becomes FFFD 0041, and the
// 0041 is still examined by the next pass.
void SanitizeWideText(std::u16string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
        ++i;
      else
        text[i] = 0xFFFD;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      text[i] = 0xFFFD;
    }
  }
}

uint8_t AnsiControlKind(uint8_t ch) {
  switch (ch) {
    case 9: return ccTab;
    case 11: return ccLineBreak;
    case 12: return ccPageBreak;
    case 15: return ccColumnBreak;
    case 16: return ccNonBreakingHyphen;
    case 31: return ccOptionalHyphen;
    case 160: return ccNonBreakingSpace;
    case 150: return ccEnDash;
    case 151: return ccEmDash;
    default: return 0;
  }
}

namespace {

void AppendStreamAttrs(TMemory& stream, const TCharFormat& attrs) {
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(stream, static_cast<uint8_t>(slot), attrs[slot]);
}

// The same face as font in the charset; font itself without a font manager or a charset.
int32_t StreamFontInCharset(int32_t font, int32_t charset) {
  if (!FontManager || font < 0 || font >= FontManager->FontCount() || charset == kUndefined) return font;
  if (FontManager->CharsetOf(font) == charset) return font;
  const int32_t variant = FontManager->GetCharsetVariant(FontManager->Font(font).FontNumber, charset);
  return variant >= 0 ? variant : font;
}

// FTyping is what every new paragraph starts from; FCurrent follows the attributes in force at the
// end of the stream written so far.
class TStreamBuilder {
public:
  TStreamBuilder(TDoc& doc, const TDocPos& pos, uint16_t flags, TTextStream& out)
      : FDoc(doc), FPos(pos), FOut(out), FTyping(doc.Edit.TypingAttrs) {
    FInTable = (flags & idOutsideTable) == 0 && doc.IsTablePar(pos.Par);
  }

  // The font change goes into the builder's own copy of the typing attributes, so later paragraphs
  // restart with it too, while the document's typing attributes stay as they were.
  void Begin(int32_t firstCodePage) {
    if (firstCodePage != kUndefined) FTyping[csFont] = StreamFontInCharset(FTyping[csFont], CodePageToCharset(firstCodePage));
    FCurrent = FTyping;
    AppendStreamAttrs(FOut.Stream, FTyping);
  }

  // The full attribute set is written again here, which also takes back a font chosen by SetFont
  // in the paragraph just ended.
  void ParagraphEnd() {
    AppendControlRecord(FOut.Stream, rcSpecialChar, ccParMark);
    FOut.Stream.AppendByte(kPieceEnd);
    ++FOut.ParBreaks;
    ++FOut.Chars;
    FCurrent = FTyping;
    AppendStreamAttrs(FOut.Stream, FTyping);
  }

  void SectionBreak(int32_t kind) {
    if (FInTable) {
      Special(ccLineBreak);
      return;
    }
    TSection* at = FDoc.SectionOfPar(FPos.Par);
    // Sections already made by this text are counted in: after section 2 the first escape passes 2
    // and the second 3.
    TSection* section = FDoc.AddSection(at ? at->Number + static_cast<int32_t>(FOut.NewSections.size()) : -1, at);
    section->Format.BreakKind = kind;
    FOut.NewSections.push_back(section);
    AppendControlRecord(FOut.Stream, rcSectionBreak, static_cast<int32_t>(section->Handle));
    FOut.Stream.AppendByte(kPieceEnd);
    ++FOut.ParBreaks;
    ++FOut.Chars;
    FCurrent = FTyping;
    AppendStreamAttrs(FOut.Stream, FTyping);
  }

  void Special(uint8_t kind) {
    if (FInTable && (kind == ccPageBreak || kind == ccColumnBreak)) kind = ccLineBreak;
    AppendControlRecord(FOut.Stream, rcSpecialChar, kind);
    ++FOut.Chars;
  }

  void Plain(uint8_t byte) {
    FOut.Stream.AppendByte(byte);
    ++FOut.Chars;
  }

  void Wide(char16_t unit) {
    AppendControlRecord(FOut.Stream, rcWideChar, unit);
    ++FOut.Chars;
  }

  void SetFont(int32_t font) {
    if (font == FCurrent[csFont]) return;
    FCurrent[csFont] = font;
    AppendControlRecord(FOut.Stream, csFont, font);
  }
  int32_t CurrentFont() const { return FCurrent[csFont]; }
  const TCharFormat& Current() const { return FCurrent; }

  // Records for the slots where the attributes at the position differ from those now current.
  void End() {
    // If the text ended in font 7 and the position has font 4, a font record with 4 is written, so
    // what follows the insertion keeps its look.
    const TCharFormat& position = FDoc.Edit.PositionAttrs;
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (position[slot] != FCurrent[slot]) AppendControlRecord(FOut.Stream, static_cast<uint8_t>(slot), position[slot]);
  }

  TDoc& Doc() { return FDoc; }

private:
  TDoc& FDoc;
  TDocPos FPos;
  TTextStream& FOut;
  TCharFormat FTyping;
  TCharFormat FCurrent{};
  bool FInTable = false;
};

// A CR LF or LF CR pair ends one paragraph.
template <typename TUnit>
size_t SkipParagraphEnd(const TUnit* text, size_t i, size_t count) {
  // The two codes must differ: 13, 10 is one paragraph end, but 13, 13 is two.
  if (i + 1 < count && (text[i + 1] == 10 || text[i + 1] == 13) && text[i + 1] != text[i]) return i + 2;
  return i + 1;
}

void BuildFromAnsi(TStreamBuilder& b, std::string_view text) {
  b.Begin(kUndefined);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const size_t count = text.size();
  size_t i = 0;
  while (i < count) {
    const uint8_t ch = bytes[i];
    if (ch == 13 || ch == 10) {
      b.ParagraphEnd();
      i = SkipParagraphEnd(bytes, i, count);
      continue;
    }
    // A kind above sbOddPage is no escape: the 12 then becomes a page break and the 0 is dropped
    // on the next pass.
    if (ch == 12 && i + 2 < count && bytes[i + 1] == 0 && bytes[i + 2] <= sbOddPage) {
      b.SectionBreak(bytes[i + 2]);
      i += 3;
      continue;
    }
    // The kind is asked for first because 150, 151 and 160 would also pass the test for plain
    // bytes.
    if (const uint8_t kind = AnsiControlKind(ch))
      b.Special(kind);
    else if (ch >= 32)
      b.Plain(ch);
    ++i;
  }
}

void BuildFromWide(TStreamBuilder& b, std::u16string text) {
  SanitizeWideText(text);
  const size_t count = text.size();
  std::string bytes(count, '\0');
  std::vector<int> runEnds, codePages;
  WideToAnsiRuns(text.data(), bytes.data(), static_cast<int>(count), runEnds, codePages);
  b.Begin(codePages.empty() ? kUndefined : codePages.front());
  size_t run = 0;
  size_t i = 0;
  while (i < count) {
    // A loop, since a paragraph end or an escape moves i by up to three units and may pass a whole
    // run. With run ends 3 and 5, index 3 is already in the second run.
    while (run + 1 < runEnds.size() && static_cast<int>(i) >= runEnds[run]) {
      ++run;
      if (codePages[run] != kUndefined) b.SetFont(StreamFontInCharset(b.CurrentFont(), CodePageToCharset(codePages[run])));
    }
    const char16_t unit = text[i];
    if (unit == 13 || unit == 10) {
      b.ParagraphEnd();
      i = SkipParagraphEnd(text.data(), i, count);
      continue;
    }
    // The section-break escape is looked for before U+000C becomes a page break.
    if (unit == 12 && i + 2 < count && text[i + 1] == 0 && text[i + 2] <= sbOddPage) {
      b.SectionBreak(text[i + 2]);
      i += 3;
      continue;
    }
    // Only units below 32 use the 8-bit table; its entries 150, 151 and 160 are meant for bytes,
    // so higher units go through CharToSpecialCode.
    uint8_t kind = unit < 32 ? AnsiControlKind(static_cast<uint8_t>(unit)) : 0;
    if (!kind && unit >= 32) {
      const uint8_t special = CharToSpecialCode(unit);
      if (special != 255) kind = special;
    }
    if (kind) {
      b.Special(kind);
    } else if (unit >= 32) {
      const int codePage = codePages.empty() ? kUndefined : codePages[run];
      if (!FontCoversChar(b.CurrentFont(), unit)) {
        const int32_t charset = codePage != kUndefined ? CodePageToCharset(codePage) : 0;
        const AnsiString name = FindFontForChar(b.Doc(), unit, b.Current(), charset);
        // A character that no font has keeps the current font.
        if (!name.empty()) b.SetFont(FontManager->GetFontIndex(name, charset, false));
      }
      // The run's code page decides the form: a byte already converted by WideToAnsiRuns, or a
      // record holding the unit itself.
      if (codePage != kUndefined)
        b.Plain(static_cast<uint8_t>(bytes[i]));
      else
        b.Wide(unit);
    }
    ++i;
  }
}

}  // namespace

void BuildTextStream(TDoc& doc, std::string_view text, const TDocPos& pos, uint16_t flags, TTextStream& out) {
  out.Stream.Clear();
  out.ParBreaks = 0;
  out.Chars = 0;
  out.NewSections.clear();
  TStreamBuilder builder(doc, pos, flags, out);
  if (flags & idWide) {
    std::u16string wide(text.size() / 2, u'\0');
    // An odd last byte is ignored. The casts keep a byte such as 0xE9 from being sign-extended
    // into the other half of the unit.
    for (size_t i = 0; i < wide.size(); ++i)
      wide[i] = static_cast<char16_t>(static_cast<uint8_t>(text[2 * i]) | (static_cast<uint8_t>(text[2 * i + 1]) << 8));
    BuildFromWide(builder, std::move(wide));
  } else {
    BuildFromAnsi(builder, text);
  }
  builder.End();
}
