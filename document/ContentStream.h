#pragma once
// The content stream: a paragraph's text as plain bytes 32 to 255 in the code page of the font
// in force, interleaved with 8-byte control records
//   [0x00] [code 0..31] [reserved] [32-bit little-endian value] [0x01]
// Codes 0 to 22 set the character attribute slot of that number, 23 to 29 stand for one
// character each, 30 and 31 mark the start and end of a range object.
//
// A record's value may hold any byte, 0x1D and 0x1E included, so content is only ever read
// item by item with TStreamWalker, never by searching for a byte.
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/Handles.h"

class TMemory;

inline constexpr int32_t kRecordSize = 8;
inline constexpr uint8_t kRecordEnd = 0x01;

// Record codes above the attribute slots (0 to 22, see TCharSlot).
enum TRecordCode : uint8_t {
  rcLastAttr = 22,
  rcSpecialChar = 23,  // value: the kind (low 8 bits), see TCharCode
  rcWideChar = 24,     // value: a UTF-16 code unit (low 16 bits)
  rcSectionBreak = 25, // value: section handle; ends its paragraph and its section
  rcCellEnd = 26,      // value 0; ends its paragraph
  rcRowEnd = 27,       // value: table-row handle; alone in the row's last paragraph
  rcPicture = 28,      // value: picture handle
  rcObject = 29,       // value: OLE object handle
  rcRangeStart = 30,   // value: range object (TField) handle
  rcRangeEnd = 31,     // value: the same handle
};

// Character codes: one byte per character position. Plain characters are their own byte
// (32 to 255); the codes below 32 name the record characters. The kinds of special characters
// (record code 23) are the same numbers.
enum TCharCode : uint8_t {
  ccParMark = 2,
  ccSectionBreak = 3,
  ccCellEnd = 4,
  ccRowEnd = 5,
  ccColumnBreak = 6,
  ccLineBreak = 7,
  ccPageBreak = 8,
  ccTab = 9,
  ccPicture = 10,
  ccObject = 11,
  ccNonBreakingSpace = 12,
  ccNonBreakingHyphen = 13,
  ccEmDash = 14,
  ccEnDash = 15,
  ccOptionalHyphen = 16,
  ccNoteRef = 17,  // automatically numbered note reference
  ccWideChar = 18,
  ccEnSpace = 19,
  ccEmSpace = 20,
  ccQuarterEmSpace = 21,
};

inline bool IsAttrCode(uint8_t code) { return code <= rcLastAttr; }
inline bool IsCharRecordCode(uint8_t code) { return code >= rcSpecialChar && code <= rcObject; }
inline bool IsMarkerCode(uint8_t code) { return code == rcRangeStart || code == rcRangeEnd; }
inline bool IsZeroWidthCode(uint8_t code) { return IsAttrCode(code) || IsMarkerCode(code); }
// Paragraph mark, section break, end of cell, end of row.
inline bool IsParEndCharCode(uint8_t code) { return code >= ccParMark && code <= ccRowEnd; }
// True for the kinds a special-character record may carry.
bool IsSpecialCharKind(int32_t kind);
// The character code of a record, -1 for the zero-width records.
int CharCodeOfRecord(uint8_t code, int32_t value);
// The kind of object a record's value refers to; None for records that hold plain values.
THandleKind HandleKindOfRecord(uint8_t code);

// Reading and writing records. A record is written with a reserved byte of 0.
int32_t RecordValueAt(const uint8_t* record);
void WriteControlRecord(uint8_t* target, uint8_t code, int32_t value);
void AppendControlRecord(TMemory& stream, uint8_t code, int32_t value);
// Inserts a record at a byte offset (0 to the stream's size); the bytes behind move up by 8.
// The reserved byte of the new record keeps what stood there. Other offsets change nothing.
void InsertControlRecord(TMemory& stream, int32_t offset, uint8_t code, int32_t value);

// The number of bytes before the next zero byte, at most count (count must be positive).
int32_t TextRunLength(const uint8_t* position, int32_t count);
// Walking backwards: true when the 8 bytes before offset form a record (the byte before offset
// is 0x01 and the byte 8 before it is 0x00).
bool IsRecordBefore(const uint8_t* stream, int32_t offset);

// Break tests on character codes.
bool HasBreakChars(const uint8_t* codes, int32_t count);      // 6, 7 or 8
bool HasPageBreakChars(const uint8_t* codes, int32_t count);  // 8, 6 or 3

// Stored content (deleted text kept by the undo history, content to insert): the streams of
// paragraph pieces, each piece but the last followed by the byte 29, which may be followed by
// the byte 30 and the stored format of the paragraph that piece ended.
inline constexpr uint8_t kPieceEnd = 29;
inline constexpr uint8_t kPieceFormat = 30;

enum class TStreamItemKind : uint8_t {
  Text,       // a run of plain characters
  Record,     // one control record
  PieceEnd,   // stored content: the byte 29
  ParFormat,  // stored content: the byte 30 and the stored paragraph format after it
};

enum class TStreamDamage : uint8_t {
  None,
  TruncatedRecord,   // a record runs past the end
  BadRecordEnd,      // the eighth byte of a record is not 0x01
  BadCode,           // a record code above 31
  ControlByte,       // a byte 1 to 31 where a character should stand
  TruncatedFormat,   // stored content: a paragraph format runs past the end
  BadSpecialKind,    // a special-character record of an unknown kind
  BadHandle,         // an object record whose handle is not live or of the wrong kind
  NoParagraphEnd,    // a paragraph whose last character does not end a paragraph
  CharAfterParEnd,   // a character after the paragraph-ending one
  RowEndNotAlone,    // an end-of-row paragraph that holds other characters
};

struct TStreamItem {
  TStreamItemKind Kind = TStreamItemKind::Text;
  int32_t Offset = 0;  // of the item's first byte
  int32_t Length = 0;  // bytes the item takes
  uint8_t Code = 0;    // records
  int32_t Value = 0;   // records
};

// The one walk over content streams and stored content. It never reads outside the given
// bytes: damage stops the walk and is reported.
class TStreamWalker {
public:
  enum TMode : uint8_t { wmStream, wmStoredContent };

  TStreamWalker(const uint8_t* data, int32_t size, int32_t start = 0, TMode mode = wmStream);
  explicit TStreamWalker(const TMemory& stream, int32_t start = 0, TMode mode = wmStream);

  // Reads the next item; false at the end and at damage.
  bool Next(TStreamItem& item);
  // Where the next item begins.
  int32_t Position() const { return FPos; }
  TStreamDamage Damage() const { return FDamage; }
  bool Damaged() const { return FDamage != TStreamDamage::None; }

private:
  bool Fail(TStreamDamage damage);

  const uint8_t* FData;
  int32_t FSize;
  int32_t FPos;
  TMode FMode;
  bool FAfterPieceEnd = false;
  TStreamDamage FDamage = TStreamDamage::None;
};

// The items of a content stream up to its end or its damage, for writers that look ahead and
// back among them.
std::vector<TStreamItem> StreamItems(const TMemory& stream);

// Checks a content stream completely.
enum TStreamCheckFlags : uint32_t {
  scHandles = 1,    // object records must hold live handles of the right kind
  scParagraph = 2,  // the stream must be a whole paragraph (ends with its ending character)
};
struct TStreamCheck {
  TStreamDamage Damage = TStreamDamage::None;
  int32_t Offset = 0;  // of the damaged item, or the size when whole
  int32_t Chars = 0;   // characters read before the damage
  bool Ok() const { return Damage == TStreamDamage::None; }
};
// With scHandles and an owner, object handles must also belong to that document.
TStreamCheck CheckStream(const uint8_t* data, int32_t size, uint32_t flags,
                         const void* owner = nullptr);

// Fills codes with one byte per character position of the stream; false (codes holding the
// characters before the damage) when the stream is damaged.
bool BuildCharCodes(const uint8_t* data, int32_t size, TMemory& codes);

// How characters turn into strings. Only for the codes below 32 (plain bytes are themselves;
// a UTF-16 character's unit is in its record). With oneLine the breaks, the tab and the
// special spaces become one space.
std::u16string_view CharCodeWideForm(uint8_t code, bool oneLine);
std::string_view CharCodeAnsiForm(uint8_t code, bool oneLine);
// The letter after "^" in a find pattern, 0 when the character has none.
char CharCodeFindLetter(uint8_t code);
