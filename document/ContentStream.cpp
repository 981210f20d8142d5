/*
 * Turns a paragraph's mix of text bytes and 8-byte records into items, character codes and
 * strings, and writes new records into it. Reading goes through TStreamWalker: a caller loops on
 * Next until it returns false, then asks Damaged, because the end and damage stop the loop alike.
 * The mapping from a record to its character code is shared by the checker and the code builder,
 * so both agree on which records take up a character position. The codes built that way are what
 * the break tests and the string forms work on.
 */
#include "document/ContentStream.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/Memory.h"
#include "document/ParFormat.h"
#include "platform/ByteOrder.h"

// Pictures, objects, section breaks, cell and row ends and UTF-16 characters have character codes
// too, but record codes of their own, so they are refused as kinds here.
bool IsSpecialCharKind(int32_t kind) {
  switch (kind) {
    case ccParMark:
    case ccColumnBreak:
    case ccLineBreak:
    case ccPageBreak:
    case ccTab:
    case ccNonBreakingSpace:
    case ccNonBreakingHyphen:
    case ccEmDash:
    case ccEnDash:
    case ccOptionalHyphen:
    case ccNoteRef:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace:
      return true;
    default:
      return false;
  }
}

// The kind is not checked here: a special record with value 0x0109 simply gives 9, a tab. UTF-16
// characters share one code, so their unit must be fetched from the record itself.
int CharCodeOfRecord(uint8_t code, int32_t value) {
  switch (code) {
    case rcSpecialChar: return value & 0xFF;
    case rcWideChar: return ccWideChar;
    case rcSectionBreak: return ccSectionBreak;
    case rcCellEnd: return ccCellEnd;
    case rcRowEnd: return ccRowEnd;
    case rcPicture: return ccPicture;
    case rcObject: return ccObject;
    default: return -1;
  }
}

// The start and end markers of a range carry the same handle, so both resolve as a field.
THandleKind HandleKindOfRecord(uint8_t code) {
  switch (code) {
    case rcSectionBreak: return THandleKind::Section;
    case rcRowEnd: return THandleKind::TableRow;
    case rcPicture: return THandleKind::Picture;
    case rcObject: return THandleKind::OleObject;
    case rcRangeStart:
    case rcRangeEnd: return THandleKind::Field;
    default: return THandleKind::None;
  }
}

// Bytes 0 to 2 are the leading zero, the code and the reserved byte; record must point at the
// leading zero.
int32_t RecordValueAt(const uint8_t* record) {
  return static_cast<int32_t>(ReadLE32(record + 3));
}

namespace {

// Every byte of a record but the reserved one.
void WriteRecordBytes(uint8_t* target, uint8_t code, int32_t value) {
  // Unsigned shifts split negative values cleanly: -2 is stored as FE FF FF FF.
  const auto v = static_cast<uint32_t>(value);
  target[0] = 0;
  target[1] = code;
  target[3] = static_cast<uint8_t>(v);
  target[4] = static_cast<uint8_t>(v >> 8);
  target[5] = static_cast<uint8_t>(v >> 16);
  target[6] = static_cast<uint8_t>(v >> 24);
  target[7] = kRecordEnd;
}

}  // namespace

void WriteControlRecord(uint8_t* target, uint8_t code, int32_t value) {
  WriteRecordBytes(target, code, value);
  // WriteRecordBytes leaves this byte alone, and the target may be an uninitialised buffer, as in
  // AppendControlRecord.
  target[2] = 0;
}

void AppendControlRecord(TMemory& stream, uint8_t code, int32_t value) {
  uint8_t record[kRecordSize];
  WriteControlRecord(record, code, value);
  stream.Append(record, kRecordSize);
}

void InsertControlRecord(TMemory& stream, int32_t offset, uint8_t code, int32_t value) {
  if (offset < 0 || offset > stream.Size()) return;
  const int32_t oldSize = stream.Size();
  stream.SetSize(oldSize + kRecordSize);
  // The pointer is taken after the resize, since growing may move the buffer.
  uint8_t* data = stream.Data();
  // Source and target overlap once more than 8 bytes follow the offset. With 20 bytes and offset
  // 5, the 15 bytes from 5 on go to 13. At offset 20 nothing moves and the record is appended.
  std::memmove(data + offset + kRecordSize, data + offset, oldSize - offset);
  WriteRecordBytes(data + offset, code, value);
}

int32_t TextRunLength(const uint8_t* position, int32_t count) {
  const void* zero = std::memchr(position, 0, static_cast<size_t>(count));
  return zero ? static_cast<int32_t>(static_cast<const uint8_t*>(zero) - position) : count;
}

bool IsRecordBefore(const uint8_t* stream, int32_t offset) {
  // The length test comes first so that nothing before the stream is read. The offset must be an
  // item boundary: there a 0x01 can only be a record's last byte, while inside a record it could
  // be part of a value.
  return offset >= kRecordSize && stream[offset - 1] == kRecordEnd &&
         stream[offset - kRecordSize] == 0;
}

bool HasBreakChars(const uint8_t* codes, int32_t count) {
  // A long paragraph is asked on every key: the library's byte search looks at many at a time.
  if (count <= 0) return false;
  // A negative count has been turned away above; converted to size_t it would become a huge
  // length.
  const auto size = static_cast<size_t>(count);
  return std::memchr(codes, ccColumnBreak, size) || std::memchr(codes, ccLineBreak, size) ||
         std::memchr(codes, ccPageBreak, size);
}

// Unlike HasBreakChars this skips line breaks and counts section breaks. A count of zero or less
// gives false.
bool HasPageBreakChars(const uint8_t* codes, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (codes[i] == ccPageBreak || codes[i] == ccColumnBreak || codes[i] == ccSectionBreak)
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------------

TStreamWalker::TStreamWalker(const uint8_t* data, int32_t size, int32_t start, TMode mode)
    : FData(data), FSize(size < 0 ? 0 : size), FPos(start < 0 ? 0 : start), FMode(mode) {
  // A null stream reads as an empty one: Next returns false and no damage is set. A start at or
  // past the size ends the same way.
  if (!FData) FSize = 0;
}

// The walker keeps the raw pointer, so the stream must outlive it and must not be resized during
// the walk.
TStreamWalker::TStreamWalker(const TMemory& stream, int32_t start, TMode mode)
    : TStreamWalker(stream.Data(), stream.Size(), start, mode) {}

// The list does not tell whether the end or damage stopped it; CheckStream does. Items hold
// offsets, which are valid only until the stream changes.
std::vector<TStreamItem> StreamItems(const TMemory& stream) {
  std::vector<TStreamItem> items;
  TStreamWalker walker(stream);
  TStreamItem item;
  while (walker.Next(item)) items.push_back(item);
  return items;
}

// Returns false so that Next can leave with it directly. The position has not been advanced by
// then, so Position() still names the damaged item.
bool TStreamWalker::Fail(TStreamDamage damage) {
  FDamage = damage;
  return false;
}

namespace {

// The offset of the first byte below 32 (a record's start or damage) from `from` on, or size.
// Text runs are long: eight bytes are looked at together.
int32_t TextRunEnd(const uint8_t* data, int32_t from, int32_t size) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  int32_t at = from;
#ifdef __SSE2__
  // Sixteen bytes at a time: a byte is below 32 exactly when its unsigned minimum with 31 is
  // itself.
  const __m128i below = _mm_set1_epi8(31);
  // Comparing the bytes left, rather than at + 16, cannot overflow and keeps the load inside the
  // buffer.
  while (size - at >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    // The mask has one bit per byte, the lowest for the first, so the count of trailing zeros is
    // the distance to the first hit: 0x0050 gives 4.
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, below), bytes));
    if (found != 0) return at + __builtin_ctz(static_cast<unsigned>(found));
    at += 16;
  }
#endif
  // Subtracting 32 sets the high bit of a byte below 32 (0x1D becomes 0xFD), and ~word rules out
  // bytes from 128 up. A borrow can mark a higher byte wrongly, but only when a lower one is a
  // true hit, so the zero test holds. The byte loop below then finds the exact place.
  while (size - at >= 8) {
    uint64_t word;
    std::memcpy(&word, data + at, 8);
    // Some byte is below 32 exactly when this is not zero.
    if (((word - 32 * kOnes) & ~word & kHighBits) != 0) break;
    at += 8;
  }
  while (at < size && data[at] >= 32) ++at;
  return at;
}

}  // namespace

// Use the item only after a true result: on damage its offset is already set while its kind and
// length are left from before.
bool TStreamWalker::Next(TStreamItem& item) {
  if (FDamage != TStreamDamage::None || FPos >= FSize) return false;
  const uint8_t b = FData[FPos];
  item.Offset = FPos;
  item.Code = 0;
  item.Value = 0;

  // These two bytes have a meaning only in stored content and only where an item begins. In a
  // plain stream they fall through to ControlByte.
  if (FMode == wmStoredContent) {
    if (b == kPieceEnd) {
      item.Kind = TStreamItemKind::PieceEnd;
      item.Length = 1;
      ++FPos;
      FAfterPieceEnd = true;
      return true;
    }
    // A format is accepted only directly after a piece end; a 30 anywhere else, or a second one,
    // is reported as a control byte.
    if (b == kPieceFormat && FAfterPieceEnd) {
      if (FSize - FPos < 1 + kParFormatBytes) return Fail(TStreamDamage::TruncatedFormat);
      item.Kind = TStreamItemKind::ParFormat;
      item.Length = 1 + kParFormatBytes;
      FPos += item.Length;
      FAfterPieceEnd = false;
      return true;
    }
  }
  FAfterPieceEnd = false;

  if (b == 0) {
    // The length is tested first because the next check reads the eighth byte.
    if (FSize - FPos < kRecordSize) return Fail(TStreamDamage::TruncatedRecord);
    if (FData[FPos + 7] != kRecordEnd) return Fail(TStreamDamage::BadRecordEnd);
    if (FData[FPos + 1] > rcRangeEnd) return Fail(TStreamDamage::BadCode);
    item.Kind = TStreamItemKind::Record;
    item.Length = kRecordSize;
    item.Code = FData[FPos + 1];
    item.Value = RecordValueAt(FData + FPos);
    FPos += kRecordSize;
    return true;
  }
  if (b < 32) return Fail(TStreamDamage::ControlByte);

  // The first byte is known to be text, so the search starts behind it and a run is at least one
  // byte long, which keeps the walk moving.
  const int32_t end = TextRunEnd(FData, FPos + 1, FSize);
  item.Kind = TStreamItemKind::Text;
  item.Length = end - FPos;
  FPos = end;
  return true;
}

// ---------------------------------------------------------------------------------------------

TStreamCheck CheckStream(const uint8_t* data, int32_t size, uint32_t flags, const void* owner) {
  TStreamCheck result;
  TStreamWalker walker(data, size);
  TStreamItem item;
  bool ended = false;     // the paragraph-ending character has been read
  bool rowEnd = false;
  // Returns a copy of the result, so the characters counted before the damage go along with it.
  auto fail = [&result](TStreamDamage damage, int32_t offset) {
    result.Damage = damage;
    result.Offset = offset;
    return result;
  };

  while (walker.Next(item)) {
    int32_t chars = 0;
    int code = -1;
    if (item.Kind == TStreamItemKind::Text) {
      chars = item.Length;
    } else {
      if (item.Code == rcSpecialChar && !IsSpecialCharKind(item.Value & 0xFF))
        return fail(TStreamDamage::BadSpecialKind, item.Offset);
      const THandleKind kind = HandleKindOfRecord(item.Code);
      const auto handle = static_cast<uint32_t>(item.Value);
      // Without an owner a live handle of the right kind is enough, whichever document registered
      // it.
      if ((flags & scHandles) && kind != THandleKind::None &&
          !(owner ? ObjectHandles().Resolve(handle, kind, owner)
                  : ObjectHandles().Resolve(handle, kind)))
        return fail(TStreamDamage::BadHandle, item.Offset);
      code = CharCodeOfRecord(item.Code, item.Value);
      if (code >= 0) chars = 1;
    }
    // Attributes and range markers have no characters, so they may still follow the paragraph's
    // ending character.
    if ((flags & scParagraph) && chars > 0) {
      if (ended) return fail(TStreamDamage::CharAfterParEnd, item.Offset);
      if (code >= 0 && IsParEndCharCode(static_cast<uint8_t>(code))) ended = true;
      // Characters may stand before the row end, so whether it is alone can only be judged after
      // the loop.
      if (code == ccRowEnd) rowEnd = true;
    }
    result.Chars += chars;
  }
  if (walker.Damaged()) return fail(walker.Damage(), walker.Position());
  if (flags & scParagraph) {
    if (!ended) return fail(TStreamDamage::NoParagraphEnd, size);
    // Text "ab" before a row end makes 3 characters and fails; attribute records beside it do not
    // count.
    if (rowEnd && result.Chars != 1) return fail(TStreamDamage::RowEndNotAlone, size);
  }
  result.Offset = size;
  return result;
}

// The letters "Ab", an attribute record and a tab record give the three bytes 41 62 09. The target
// is emptied first, so data must not lie inside codes.
bool BuildCharCodes(const uint8_t* data, int32_t size, TMemory& codes) {
  codes.SetSize(0);
  TStreamWalker walker(data, size);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      codes.Append(data + item.Offset, item.Length);
    } else {
      const int code = CharCodeOfRecord(item.Code, item.Value);
      if (code >= 0) codes.AppendByte(static_cast<uint8_t>(code));
    }
  }
  return !walker.Damaged();
}

// ---------------------------------------------------------------------------------------------

std::u16string_view CharCodeWideForm(uint8_t code, bool oneLine) {
  // A code may give two units, one or none, so positions in the resulting string do not match
  // character positions.
  switch (code) {
    case ccParMark:
    case ccSectionBreak:
    case ccCellEnd:
    case ccRowEnd:
    case ccColumnBreak:
    case ccLineBreak:
      return oneLine ? u" " : u"\r\n";
    case ccPageBreak: return oneLine ? u" " : u"\f";
    case ccTab: return oneLine ? u" " : u"\t";
    // A picture or object holds its place with a space here, whereas the ANSI form gives nothing
    // for it.
    case ccPicture:
    case ccObject:
    case ccNonBreakingSpace: return u" ";
    case ccNonBreakingHyphen: return u"-";
    case ccEmDash: return u"\u2014";
    case ccEnDash: return u"\u2013";
    case ccEnSpace: return oneLine ? u" " : u"\u2002";
    case ccEmSpace: return oneLine ? u" " : u"\u2003";
    case ccQuarterEmSpace: return oneLine ? u" " : u"\u2005";
    default: return u"";  // optional hyphen, note reference, and what is not a character
  }
}

// Without oneLine a paragraph end gives nothing, so a caller that wants a line end there adds it
// itself. The other breaks and the tab are a space in both modes.
std::string_view CharCodeAnsiForm(uint8_t code, bool oneLine) {
  switch (code) {
    case ccParMark:
    case ccSectionBreak:
    case ccCellEnd:
    case ccRowEnd: return oneLine ? " " : "";
    case ccColumnBreak:
    case ccLineBreak:
    case ccPageBreak:
    case ccTab:
    case ccNonBreakingSpace:
    case ccEnSpace:
    case ccEmSpace:
    case ccQuarterEmSpace: return " ";
    case ccNonBreakingHyphen: return "-";
    // The dashes are bytes of the Windows-1252 code page.
    case ccEmDash: return "\x97";
    case ccEnDash: return "\x96";
    default: return "";  // optional hyphen, note mark, objects, UTF-16 characters
  }
}

// Pictures and objects share a letter, so it does not lead back to a single code.
char CharCodeFindLetter(uint8_t code) {
  switch (code) {
    case ccParMark: return 'p';
    case ccSectionBreak: return 'b';
    case ccColumnBreak: return 'n';
    case ccLineBreak: return 'l';
    case ccPageBreak: return 'm';
    case ccTab: return 't';
    case ccPicture:
    case ccObject: return 'g';
    case ccEmDash: return '+';
    case ccEnDash: return '=';
    default: return 0;
  }
}
