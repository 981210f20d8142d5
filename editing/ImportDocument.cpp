#include "editing/ImportDocument.h"

#include <string>

#include "core/CodePages.h"
#include "core/FontManager.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "platform/CodePage.h"

namespace {

// The stream of a paragraph without its ending character (the last character record that
// ends a paragraph), which a partial piece must not carry.
void AppendWithoutEnd(const TPar& par, TMemory& out) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  int32_t endOffset = -1;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && IsCharRecordCode(item.Code) &&
        IsParEndCharCode(static_cast<uint8_t>(CharCodeOfRecord(item.Code, item.Value))))
      endOffset = item.Offset;
  if (endOffset < 0) {
    out.AppendMemory(par.Stream);
    return;
  }
  out.Append(par.Stream.Data(), endOffset);
  out.Append(par.Stream.Data() + endOffset + kRecordSize, par.Stream.Size() - endOffset - kRecordSize);
}

// The character a special character came from in 8-bit text.
char16_t PlainFormOfSpecial(uint8_t kind) {
  switch (kind) {
    case ccPageBreak: return 12;
    case ccColumnBreak: return 15;
    case ccLineBreak: return 11;
    case ccTab: return 9;
    case ccNonBreakingSpace: return 160;
    case ccNonBreakingHyphen: return 16;
    case ccEmDash: return 0x2014;
    case ccEnDash: return 0x2013;
    case ccOptionalHyphen: return 31;
    case ccEnSpace: case ccEmSpace: case ccQuarterEmSpace: return 32;
    default: return 0;
  }
}

int CodePageOfFont(int32_t font) {
  if (!FontManager || font < 0 || font >= FontManager->FontCount()) return 0;
  return CharsetToCodePage(FontManager->CharsetOf(font));
}

void AppendPlainChars(const TPar& par, std::u16string& out) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  int32_t font = -1;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      const std::string bytes(reinterpret_cast<const char*>(par.Stream.Data()) + item.Offset, item.Length);
      out += CodePageToWide(CodePageOfFont(font), bytes);
    } else if (item.Kind == TStreamItemKind::Record) {
      if (item.Code == csFont) font = item.Value;
      if (item.Code == rcWideChar) out += static_cast<char16_t>(item.Value & 0xFFFF);
      if (item.Code == rcSpecialChar)
        if (const char16_t plain = PlainFormOfSpecial(static_cast<uint8_t>(item.Value))) out += plain;
    }
  }
}

}  // namespace

void AppendStoredParagraphs(const TDoc& source, int32_t first, int32_t count, bool partialLast, TMemory& out) {
  for (int slot = 0; slot < kCharSlotCount; ++slot) AppendControlRecord(out, static_cast<uint8_t>(slot), source.DefaultAttrs[slot]);
  TParFormat last;
  ClearParaFormat(last);
  for (int32_t p = first; p < first + count; ++p) {
    const TPar* par = source.ParAt(p);
    if (!par) break;
    out.AppendMemory(par->Stream);
    out.AppendByte(kPieceEnd);
    if (!(par->Format == last)) {
      out.AppendByte(kPieceFormat);
      AppendParFormat(out, par->Format);
      last = par->Format;
    }
  }
  if (partialLast)
    if (const TPar* par = source.ParAt(first + count)) AppendWithoutEnd(*par, out);
}

TEditText PlainTextOfDocument(const TDoc& source, int32_t n) {
  std::u16string text;
  const int32_t mainCount = source.StoryCount(stMain);
  n = std::min(n, mainCount);
  for (int32_t p = 0; p < n; ++p) {
    AppendPlainChars(*source.ParAt(p), text);
    text += u"\r\n";
  }
  if (n < mainCount) AppendPlainChars(*source.ParAt(n), text);
  return WideEditText(text);
}
