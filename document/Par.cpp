/*
 * Keeps a paragraph's content as one byte stream of text mixed with fixed-size control records,
 * and edits, normalises and searches it. Appending, inserting and deleting check their input
 * first, then update the stream, the character count and any built character codes together, and
 * report the changed bytes through StreamChanged. Zero-width records take bytes but no character,
 * so offsets and character indexes differ and walks over the stream convert between them.
 * NormalizeRuns tidies the records before the UTF-16 text or symbol list is derived. Rarely needed
 * state sits in a side object made on demand and released when empty.
 */
#include "document/Par.h"

#include <algorithm>
#include <cstring>

#include "core/CharClasses.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Line.h"
#include "document/ParOwner.h"
#include "document/Services.h"
#include "platform/CodePage.h"

namespace {

bool IsSymbolFont(int32_t font) { return FontFaces().CharSet(font) == 2; }

TField* FieldOfMarker(int32_t value) { return FieldFromHandle(static_cast<uint32_t>(value)); }

int RangeTypeOf(int32_t value) {
  const TField* field = FieldOfMarker(value);
  // A marker whose handle finds no field gives -1, which MarkerGoesFirst takes as a reason to
  // leave two markers in their order.
  return field ? field->Type : -1;
}

bool IsSymbolField(const TField* field) {
  return field && field->Type == rtField && field->Kind == fkSymbol;
}

// Exchanges the 8 bytes before p with the 8 bytes at p.
void SwapRecords(uint8_t* data, int32_t p) {
  // Needs whole records on both sides of p, so p must be at least kRecordSize. Both have the same
  // size, so no other item moves and a walk already past them stays valid.
  uint8_t temp[kRecordSize];
  std::memcpy(temp, data + p - kRecordSize, kRecordSize);
  std::memcpy(data + p - kRecordSize, data + p, kRecordSize);
  std::memcpy(data + p, temp, kRecordSize);
}

// Whether marker m must move in front of the record p before it, so that markers stand before
// the attribute records ahead of the next character and note ranges enclose fields and
// bookmarks that start or end at the same place.
bool MarkerGoesFirst(uint8_t mCode, int32_t mValue, uint8_t pCode, int32_t pValue) {
  // A marker passes every attribute record before it: font record, range start, text becomes range
  // start, font record, text. The attributes then stand directly before the character they format.
  if (IsAttrCode(pCode)) return true;
  if (!IsMarkerCode(pCode)) return false;
  const int m = RangeTypeOf(mValue);
  const int p = RangeTypeOf(pValue);
  if (m < 0 || p < 0) return false;
  if (mCode == rcRangeStart && IsNoteRangeType(m) && pCode == rcRangeStart && !IsNoteRangeType(p))
    return true;
  if (mCode == rcRangeStart && m == rtNoteText && pCode == rcRangeEnd && p == rtBookmark)
    return true;
  if (mCode == rcRangeEnd && !IsNoteRangeType(m) && pCode == rcRangeEnd && IsNoteRangeType(p))
    return true;
  // Any other pair keeps its order. None of the rules above also holds for the swapped pair, so
  // two markers can't trade places for ever.
  return false;
}

// A change of a main-text heading's text: the document map reads the outline again. Body text
// and the other stories leave the flag alone, so a keystroke there costs the map nothing.
void NoteHeadingTextChanged(const TPar& par) {
  const int32_t level = par.Format[psOutlineLevel];
  // Only levels 0 to 8 count as headings. Testing this first spares body text the cast and the
  // story lookup.
  if (level < 0 || level > 8) return;
  if (auto* doc = dynamic_cast<TDoc*>(par.Owner); doc && doc->StoryOfPar(par.Index) == stMain)
    doc->SetFlag(dfHeadingsChanged, true);
}

}  // namespace

// Merges an edit into one range From..To, given in offsets of the stream as it is now. Inserting 5
// bytes at 10 gives 10..15; deleting 3 at 20 then gives max(15, 23) - 3, so 10..20, with
// SizeChange 2. The same range in the stream before both edits ended at To - SizeChange, 18.
void TStreamChanges::Add(int32_t offset, int32_t removed, int32_t inserted) {
  if (!Any()) {
    From = offset;
    To = offset + inserted;
  } else {
    // Today's changed bytes behind the removed ones move with them.
    To = std::max(To, offset + removed) + inserted - removed;
    From = std::min(From, offset);
  }
  SizeChange += inserted - removed;
}

TPar::TPar(TParOwner* owner) : Owner(owner) {}

TPar::~TPar() = default;

int32_t TPar::LineCount() const { return static_cast<int32_t>(Lines.size()); }

const char16_t* TPar::UnicodeChars() const {
  const TMemory* text = BuiltUnicodeText();
  return text ? reinterpret_cast<const char16_t*>(text->Data()) : nullptr;
}

// --- Building and changing the stream --------------------------------------------------------

bool TPar::AppendText(std::string_view text) {
  // Bytes below 32 can't be text, because the stream uses them to tell records apart. The whole
  // text is tested before anything is appended, so a refusal changes nothing. The cast keeps bytes
  // from 128 up from counting as negative where char is signed.
  for (char c : text)
    if (static_cast<uint8_t>(c) < 32) return false;
  const auto n = static_cast<int32_t>(text.size());
  const int32_t at = Stream.Size();
  Stream.Append(text.data(), n);
  if (TMemory* codes = CharCodesOrNull()) codes->Append(text.data(), n);
  FCharCount += n;
  StreamChanged(at, 0, n);
  NoteHeadingTextChanged(*this);
  return true;
}

bool TPar::AppendRecord(uint8_t code, int32_t value) {
  // Codes above rcRangeEnd are refused before the stream is touched.
  if (code > rcRangeEnd) return false;
  const int32_t at = Stream.Size();
  AppendControlRecord(Stream, code, value);
  // A negative result marks a zero-width record: it adds bytes to the stream but no character, so
  // neither the codes nor the count may grow.
  const int charCode = CharCodeOfRecord(code, value);
  if (charCode >= 0) {
    if (TMemory* codes = CharCodesOrNull()) codes->AppendByte(static_cast<uint8_t>(charCode));
    ++FCharCount;
  }
  StreamChanged(at, 0, kRecordSize);
  NoteHeadingTextChanged(*this);
  return true;
}

bool TPar::InsertRecord(int32_t offset, uint8_t code, int32_t value) {
  uint8_t record[kRecordSize];
  WriteControlRecord(record, code, value);
  // Going through InsertStream gives the record the same boundary and validity checks as any other
  // inserted bytes.
  return InsertStream(offset, record, kRecordSize);
}

bool TPar::InsertStream(int32_t offset, const uint8_t* bytes, int32_t count) {
  if (count <= 0) return count == 0;
  // The bytes must form whole, valid items, and the offset must not lie inside a record; the
  // middle of a text run is allowed and splits it. Both are checked before any change, so false
  // means the paragraph is as it was.
  if (!IsItemBoundary(offset) || !CheckStream(bytes, count, 0).Ok()) return false;
  TMemory codes;
  // Building the codes of the inserted bytes alone also gives the number of characters added, so
  // the rest of the paragraph needs no recount.
  BuildCharCodes(bytes, count, codes);
  if (TMemory* built = CharCodesOrNull()) built->Insert(codes.Data(), CharIndexAtOffset(offset), codes.Size());
  Stream.Insert(bytes, offset, count);
  FCharCount += codes.Size();
  StreamChanged(offset, 0, count);
  NoteHeadingTextChanged(*this);
  return true;
}

bool TPar::DeleteStream(int32_t offset, int32_t count) {
  if (count <= 0) return count == 0;
  // The count is compared with the bytes left instead of adding it to the offset, so a huge count
  // can't overflow. Both ends must be boundaries, or half a record would stay behind.
  if (offset < 0 || count > Stream.Size() - offset || !IsItemBoundary(offset) ||
      !IsItemBoundary(offset + count))
    return false;
  int32_t removed = 0;  // characters
  {
    // Counted while the bytes are still there. Three letters, a font record and a wide character
    // are 3 + 8 + 8 = 19 bytes but only 4 characters.
    TStreamWalker walker(Stream.Data(), offset + count, offset);
    TStreamItem item;
    while (walker.Next(item))
      removed += item.Kind == TStreamItemKind::Text ? item.Length : IsCharRecordCode(item.Code) ? 1 : 0;
  }
  if (TMemory* codes = CharCodesOrNull()) codes->Delete(CharIndexAtOffset(offset), removed);
  Stream.Delete(offset, count);
  FCharCount -= removed;
  StreamChanged(offset, count, 0);
  NoteHeadingTextChanged(*this);
  return true;
}

// Overwrites one text byte in place, so the character count stays as it is. Nothing is checked
// here: offset and charIndex must name the same plain character, and the byte must be one that
// AppendText would accept.
void TPar::ReplacePlainChar(int32_t offset, int32_t charIndex, uint8_t byte) {
  Stream.Data()[offset] = byte;
  if (TMemory* codes = CharCodesOrNull()) codes->Data()[charIndex] = byte;
  StreamChanged(offset, 1, 1);
  NoteHeadingTextChanged(*this);
}

bool TPar::AssignStream(const uint8_t* bytes, int32_t count) {
  const TStreamCheck check = CheckStream(bytes, count, 0);
  const bool whole = check.Ok();
  const int32_t before = Stream.Size();
  // Input that fails the check empties the paragraph; the method then returns false.
  const int32_t after = whole ? count : 0;
  // What changed: the bytes between the parts the old and new streams begin and end with.
  int32_t same = 0;
  while (same < before && same < after && Stream.Data()[same] == bytes[same]) ++same;
  // The common end stops where the common beginning stopped, so no byte counts twice. From "aa" to
  // "aaa" the beginning takes 2 and the end 0, which reports one byte inserted at 2.
  int32_t sameEnd = 0;
  while (sameEnd < before - same && sameEnd < after - same &&
         Stream.Data()[before - 1 - sameEnd] == bytes[after - 1 - sameEnd])
    ++sameEnd;
  Stream.AssignBuffer(bytes, after);
  // The codes belong to the old stream and are dropped instead of patched; CharCodes builds them
  // again when asked.
  DropCharCodes();
  FCharCount = whole ? check.Chars : 0;
  if (same < before || same < after) {
    StreamChanged(same, before - same - sameEnd, after - same - sameEnd);
    NoteHeadingTextChanged(*this);
  } else {
    // The new stream equals the old one, so no change is reported and the lines' change record
    // stays as it is. Only the normalised state and the counts are worked out again.
    Flags &= static_cast<uint8_t>(~(pfNormalized | pfCountsValid));
  }
  return whole;
}

// Builds the codes on first use and keeps them in the rare state even when transient is set; that
// argument only skips trimming the spare memory. The reference holds until DropCharCodes or
// RestoreParLayout discards the codes.
const TMemory& TPar::CharCodes(bool transient) const {
  TParRareState& rare = Rare();
  if (!rare.CharCodes) {
    rare.CharCodes = std::make_unique<TMemory>();
    BuildCharCodes(Stream.Data(), Stream.Size(), *rare.CharCodes);
    // Kept while the paragraph lives, often unchanged (layout asks for the codes of table cells).
    if (!transient) rare.CharCodes->ShrinkToFit();
  }
  return *rare.CharCodes;
}

// Reads one code without building the whole array. The hint says that character number first
// begins at offset, which must be an item boundary, so a caller moving forward needn't walk from
// the start each time. An index outside the paragraph gives 0.
uint8_t TPar::CharCodeAt(int32_t i, int32_t offset, int32_t first) const {
  if (i < 0 || i >= FCharCount) return 0;
  if (const TMemory* codes = CharCodesOrNull()) return codes->Data()[i];
  // The walk only goes forward, so a hint that lies behind the wanted character or outside the
  // stream is replaced by the start of the paragraph.
  if (i < first || offset < 0 || offset > Stream.Size()) {
    offset = 0;
    first = 0;
  }
  TStreamWalker walker(Stream, offset);
  TStreamItem item;
  int32_t at = first;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      // With a run at offset 20 that begins with character 12, character 15 is the byte at 20 + 3
      // = 23.
      if (i < at + item.Length) return Stream.Data()[item.Offset + (i - at)];
      at += item.Length;
    } else if (IsCharRecordCode(item.Code)) {
      if (at == i) return static_cast<uint8_t>(CharCodeOfRecord(item.Code, item.Value));
      ++at;
    }
  }
  return 0;
}

uint8_t TPar::CharCodeBefore(int32_t offset) const {
  if (FCharCount == 0 || offset <= 0 || offset > Stream.Size()) return 0;
  // The built codes answer only for the end of the stream, where the last code is the right one.
  // Elsewhere the character index would first need a walk from the start, while the backward scan
  // below is usually short.
  if (const TMemory* codes = CharCodesOrNull(); codes && offset == Stream.Size()) return codes->Data()[FCharCount - 1];
  // Backwards over the zero-width records: a byte 1 before an item boundary ends a record.
  const uint8_t* data = Stream.Data();
  // The offset has to be an item boundary, since IsRecordBefore judges by the bytes just before
  // it. Zero-width records are stepped over until a text byte or character record turns up; with
  // none before the offset the result is 0.
  int32_t end = offset;
  while (end > 0) {
    if (!IsRecordBefore(data, end)) return data[end - 1];
    const uint8_t* record = data + end - kRecordSize;
    const int code = CharCodeOfRecord(record[1], RecordValueAt(record));
    if (code >= 0) return static_cast<uint8_t>(code);
    end -= kRecordSize;
  }
  return 0;
}

// Each position in a text run counts as a boundary, but a record only has one at its start: for a
// record at 0 to 7, offsets 0 and 8 pass and 3 fails. The end of the stream passes only if the
// walk got there undamaged. It costs a walk from the start.
bool TPar::IsItemBoundary(int32_t offset) const {
  if (offset < 0 || offset > Stream.Size()) return false;
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (offset < item.Offset + item.Length)
      return item.Kind == TStreamItemKind::Text || offset == item.Offset;
  }
  return !walker.Damaged() && offset == Stream.Size();
}

int32_t TPar::CharIndexAtOffset(int32_t offset) const {
  int32_t chars = 0;
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item) && item.Offset < offset) {
    if (item.Kind == TStreamItemKind::Text) {
      const int32_t end = item.Offset + item.Length;
      // Only the part of a run before the offset counts: a font record at 0 and a run of 5 at 8
      // give 3 characters for offset 11.
      chars += (end <= offset ? end : offset) - item.Offset;
    } else if (IsCharRecordCode(item.Code)) {
      ++chars;
    }
  }
  return chars;
}

// Applies the attribute records that start before the offset; one that starts exactly there is
// left out. CharAttrsAt differs in that it includes the records directly before its character.
void TPar::AttrsAtOffset(int32_t offset, TCharFormat& state) const {
  state = DefaultCharAttrs;
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item) && item.Offset < offset)
    if (item.Kind == TStreamItemKind::Record && IsAttrCode(item.Code))
      state[item.Code] = item.Value;
}

// Stops at the character itself, so every attribute record ahead of it has been applied. An index
// past the end gives the state left at the end of the stream.
void TPar::CharAttrsAt(int32_t charIndex, TCharFormat& state) const {
  state = DefaultCharAttrs;
  int32_t chars = 0;
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      if (chars + item.Length > charIndex) return;
      chars += item.Length;
    } else if (IsAttrCode(item.Code)) {
      state[item.Code] = item.Value;
    } else if (IsCharRecordCode(item.Code)) {
      if (chars == charIndex) return;
      ++chars;
    }
  }
}

// --- Normalisation ---------------------------------------------------------------------------

void TPar::NormalizeRuns() {
  if (Flags & pfNormalized) return;
  // These flags are derived from the stream, so they are cleared before the passes below set the
  // first and the raised-text one anew. Clearing pfUnicodeValid also makes BuildUnicodeText
  // convert again.
  Flags &= static_cast<uint8_t>(~(pfSymbolChars | pfUnicodeValid | pfSpellingValid | pfRaisedText | pfCountsValid));
  // A damaged stream is left as it is: rewriting it could only lose more.
  if (!CheckStream(Stream.Data(), Stream.Size(), 0).Ok()) {
    // Marked as done so that later calls don't check the same damaged stream again.
    Flags |= pfNormalized;
    return;
  }

  // 1. Marker order.
  {
    uint8_t* data = Stream.Data();
    TStreamWalker walker(Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind != TStreamItemKind::Record || !IsMarkerCode(item.Code)) continue;
      // The marker sinks backwards one record at a time until a record before it may stay. The
      // swaps touch only bytes the walker has already passed, so the walk goes on undisturbed.
      int32_t m = item.Offset;
      while (m > 0 && IsRecordBefore(data, m) &&
             MarkerGoesFirst(data[m + 1], RecordValueAt(data + m), data[m - kRecordSize + 1],
                             RecordValueAt(data + m - kRecordSize))) {
        SwapRecords(data, m);
        ChangedSinceLines.Add(m - kRecordSize, 2 * kRecordSize, 2 * kRecordSize);
        m -= kRecordSize;
      }
    }
  }

  // 2. Redundant attribute records.
  {
    // current holds the value in force at the walk's position and atChar the one the last
    // character had. Together they show whether a record repeats the value in force or a group of
    // records ends where it began.
    TCharFormat current = DefaultCharAttrs;
    TCharFormat atChar = DefaultCharAttrs;
    int32_t seen[kCharSlotCount];  // offset of the last record of each code since a character
    auto forgetAll = [&seen] {
      for (int32_t& s : seen) s = -1;
    };
    forgetAll();
    int32_t offset = 0;
    TStreamItem item;
    while (true) {
      // Deletions shift the bytes that follow, so a new walker starts at the current offset for
      // each item instead of one running through the pass.
      TStreamWalker walker(Stream.Data(), Stream.Size(), offset);
      if (!walker.Next(item)) break;
      if (item.Kind == TStreamItemKind::Text || IsCharRecordCode(item.Code)) {
        // Records before this character now have an effect and may no longer be replaced by later
        // ones.
        atChar = current;
        forgetAll();
        if (item.Kind == TStreamItemKind::Record && item.Code == rcWideChar) Flags |= pfSymbolChars;
        offset += item.Length;
        continue;
      }
      if (IsMarkerCode(item.Code)) {
        if (item.Code == rcRangeStart && IsSymbolField(FieldOfMarker(item.Value)))
          Flags |= pfSymbolChars;
        offset += item.Length;
        continue;
      }
      const uint8_t c = item.Code;
      const int32_t v = item.Value;
      if (v == current[c]) {
        Stream.Delete(offset, kRecordSize);  // remembered offsets all lie before it
        ChangedSinceLines.Add(offset, kRecordSize, 0);
        continue;
      }
      current[c] = v;
      // Set as the record is read, even if a later record before the next character replaces it.
      // The flag thus says that symbol characters may occur, and ListSymbolChars finds the real
      // ones.
      if (c == csFont && IsSymbolFont(v)) Flags |= pfSymbolChars;
      if (c == csRaise && v != 0) Flags |= pfRaisedText;
      if (seen[c] < 0) {
        seen[c] = offset;
        offset += kRecordSize;
        continue;
      }
      // Two records of one code with no character between them: only the later counts. If the last
      // character had font 1 and the records say 2 then 1, the first is deleted here and the
      // second below, because it restores font 1.
      const int32_t earlier = seen[c];
      Stream.Delete(earlier, kRecordSize);
      ChangedSinceLines.Add(earlier, kRecordSize, 0);
      // Remembered records behind the deleted one have moved down with the bytes; without this a
      // later deletion would hit the wrong place.
      for (int32_t& s : seen)
        if (s > earlier) s -= kRecordSize;
      offset -= kRecordSize;
      if (v == atChar[c]) {
        Stream.Delete(offset, kRecordSize);
        ChangedSinceLines.Add(offset, kRecordSize, 0);
        seen[c] = -1;
      } else {
        seen[c] = offset;
        offset += kRecordSize;
      }
    }
  }

  // 3. Trailing attribute records.
  while (Stream.Size() >= 2 * kRecordSize && IsRecordBefore(Stream.Data(), Stream.Size()) &&
         IsAttrCode(Stream.Data()[Stream.Size() - kRecordSize + 1])) {
    // No character follows these records, so they format nothing. The size test above keeps the
    // stream from shrinking below one record.
    Stream.SetSize(Stream.Size() - kRecordSize);
    ChangedSinceLines.Add(Stream.Size(), kRecordSize, 0);
  }

  Flags |= pfNormalized;
}

void TPar::BuildUnicodeText() {
  NormalizeRuns();
  if (Flags & pfUnicodeValid) return;
  TParRareState& rare = Rare();
  if (!rare.UnicodeText) rare.UnicodeText = std::make_unique<TMemory>();
  const int32_t count = CharCount();
  // One UTF-16 unit for each character position, so character indexes work for the text, the codes
  // and the lines alike.
  rare.UnicodeText->SetSize(count * 2);
  auto* out = reinterpret_cast<char16_t*>(rare.UnicodeText->Data());
  int32_t k = 0;
  int32_t font = DefaultCharAttrs[csFont];
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item) && k < count) {
    if (item.Kind == TStreamItemKind::Text) {
      // Bytes are read in the code page of the font in force, so the walk has to follow font
      // records as well as text.
      const int32_t codePage = FontCodePage(font);
      const std::string_view bytes(reinterpret_cast<const char*>(Stream.Data() + item.Offset),
                                   static_cast<size_t>(item.Length));
      WideString text = CodePageToWide(codePage, bytes);
      // Every byte is one character position: where the page joins bytes into one character
      // (double-byte pages), convert byte by byte so the positions stay in step.
      if (static_cast<int32_t>(text.size()) != item.Length) {
        text.clear();
        for (char b : bytes) {
          const WideString one = CodePageToWide(codePage, std::string_view(&b, 1));
          // A byte that doesn't convert to exactly one unit alone becomes the replacement
          // character, so 2 bytes joined by the page still fill 2 positions.
          text += one.size() == 1 ? one[0] : u'\uFFFD';
        }
      }
      for (char16_t unit : text)
        if (k < count) out[k++] = unit;
      continue;
    }
    if (item.Code == csFont) {
      font = item.Value;
      continue;
    }
    if (item.Code == rcWideChar) {
      out[k++] = static_cast<char16_t>(item.Value & 0xFFFF);
      continue;
    }
    const int code = CharCodeOfRecord(item.Code, item.Value);
    if (code >= 0) out[k++] = static_cast<char16_t>(code);
  }
  while (k < count) out[k++] = u'\uFFFD';  // only for a damaged stream
  Flags |= pfUnicodeValid;
}

// --- Lines -----------------------------------------------------------------------------------

void TPar::InvalidateLines() {
  Lines.clear();
  // With no lines left there is nothing for the recorded changes to be relative to.
  ChangedSinceLines.Clear();
  Flags &= static_cast<uint8_t>(~(pfLinesValid | pfNormalized));
}

int32_t TPar::CharToOffset(int32_t charIndex) const {
  const int32_t count = CharCount();
  // Clamps to the last character, so an index past the end gives that character's offset and not
  // the stream's end. In an empty paragraph the index becomes 0 and the walk ends at the position
  // returned below.
  if (charIndex >= count) charIndex = count - 1;
  if (charIndex < 0) charIndex = 0;
  int32_t chars = 0;
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      if (chars + item.Length > charIndex) return item.Offset + (charIndex - chars);
      chars += item.Length;
    } else if (IsCharRecordCode(item.Code)) {
      if (chars == charIndex) return item.Offset;
      ++chars;
    }
  }
  return walker.Position();
}

int32_t TPar::FindLine(int32_t charIndex, int32_t lowest, bool preferPrevious) const {
  if (LineCount() == 0) return 0;
  const TLineList& lines = Lines;
  int32_t low = 0, high = LineCount() - 1, middle = 0;
  while (low <= high) {
    middle = (low + high) / 2;
    const TLine& line = *lines[middle];
    if (line.FirstChar > charIndex) {
      high = middle - 1;
    } else if (line.FirstChar + line.CharCount <= charIndex) {
      low = middle + 1;
    } else {
      // The caret at the end of a wrapped line belongs to the line it ends.
      if (charIndex == line.FirstChar && middle > lowest && middle > 0 &&
          (preferPrevious || !lines[middle - 1]->EndsWithBreak()))
        return middle - 1;
      return middle;
    }
  }
  return middle;
}

bool TPar::IsPlaced() const {
  // The last line alone is tested for a box.
  return (Flags & pfLinesValid) && LineCount() > 0 && Lines.back()->Box != nullptr;
}

// --- Queries ---------------------------------------------------------------------------------

std::vector<int32_t> TPar::ListSymbolChars() {
  NormalizeRuns();
  std::vector<int32_t> result;
  if (!(Flags & pfSymbolChars)) return result;
  bool symbolFont = IsSymbolFont(DefaultCharAttrs[csFont]);
  bool restoreSymbolFont = false;  // the font state to take back at the SYMBOL field's end
  int32_t symbolField = 0;         // handle of the SYMBOL field the walk is in, 0 outside
  int32_t k = 0;
  TStreamWalker walker(Stream);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind == TStreamItemKind::Text) {
      if (symbolField || symbolFont)
        for (int32_t i = 0; i < item.Length; ++i) result.push_back(k + i);
      k += item.Length;
    } else if (item.Code == csFont) {
      (symbolField ? restoreSymbolFont : symbolFont) = IsSymbolFont(item.Value);
    } else if (IsCharRecordCode(item.Code)) {
      if (symbolField || item.Code == rcWideChar) result.push_back(k);
      ++k;
    } else if (item.Code == rcRangeStart) {
      // A SYMBOL field within another is not entered, so only the end marker with the outer
      // field's handle ends the state.
      if (!symbolField && item.Value != 0 && IsSymbolField(FieldOfMarker(item.Value))) {
        symbolField = item.Value;
        restoreSymbolFont = symbolFont;
      }
    } else if (item.Code == rcRangeEnd && symbolField && item.Value == symbolField) {
      symbolField = 0;
      symbolFont = restoreSymbolFont;
    }
  }
  return result;
}

TSection* TPar::GetSectionBreak() const {
  const uint8_t* data = Stream.Data();
  int32_t p = Stream.Size();
  // Looks back from the end past zero-width records only; any other character found first means
  // the paragraph doesn't end in a section break.
  while (IsRecordBefore(data, p)) {
    const uint8_t code = data[p - kRecordSize + 1];
    if (code == rcSectionBreak)
      return SectionFromHandle(static_cast<uint32_t>(RecordValueAt(data + p - kRecordSize)));
    if (!IsZeroWidthCode(code)) return nullptr;
    p -= kRecordSize;
  }
  return nullptr;
}

bool TPar::RenumberNoteMarks(int32_t firstLine, int32_t& nextFootnote, int32_t& nextEndnote) {
  const uint8_t* data = Stream.Data();
  int32_t start = 0;
  // Starting at a later line relies on that line's StreamStart; a value outside the stream falls
  // back to the start of the paragraph.
  if (firstLine > 0 && firstLine < LineCount()) start = Lines[static_cast<size_t>(firstLine)]->StreamStart;
  if (start < 0 || start > Stream.Size()) start = 0;
  // A reference that begins the line has its start marker among the records before it.
  while (IsRecordBefore(data, start) && IsZeroWidthCode(data[start - kRecordSize + 1]))
    start -= kRecordSize;

  bool changed = false;
  TStreamWalker walker(Stream, start);
  TStreamItem item;
  while (walker.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
    TField* reference = FieldOfMarker(item.Value);
    if (!reference || reference->Type != rtNoteRef || !reference->Automatic) continue;
    const bool endnote = reference->NoteText && reference->NoteText->Endnote;
    int32_t& counter = endnote ? nextEndnote : nextFootnote;
    if (Owner && Owner->SetNoteNumber(*reference, Owner->SectionOfPar(Index), counter)) {
      changed = true;
      if (const TField* note = reference->NoteText) {
        auto* doc = dynamic_cast<TDoc*>(Owner);
        const TDocRange range = doc ? FieldIndex().GetFieldRange(*doc, *note) : TDocRange{note->Start, note->End};
        // The note's labels repeat the new mark.
        if (TPar* first = Owner->ParAt(range.Start.Par)) first->SyncNoteLabels();
        // The paragraphs of the note contain the changed mark, so their lines must be laid out
        // again.
        for (int32_t i = range.Start.Par; i <= range.End.Par; ++i)
          if (TPar* par = Owner->ParAt(i)) par->Flags &= static_cast<uint8_t>(~pfLinesValid);
      }
    }
    // Counts on even if the number was already right. With nextFootnote at 3, two automatic
    // footnote references use 3 and 4 and leave 5 for the next paragraph.
    ++counter;
  }
  return changed;
}

bool TPar::SyncNoteLabels() {
  // The note text that starts here: a paragraph of a document finds it through the document's
  // field index; a paragraph on its own has its start marker before the first character.
  const TField* reference = nullptr;
  TStreamItem item;
  if (auto* doc = dynamic_cast<TDoc*>(Owner)) {
    const TField* note = FieldIndex().FindFieldAt(*doc, TDocPos{Index, 0, 0, 0}, rtNoteText);
    // The index may find a note that began in an earlier paragraph, so the start is compared: only
    // the paragraph where the note begins updates its labels.
    if (note && FieldIndex().GetFieldRange(*doc, *note).Start.Par == Index) reference = note->Reference;
  } else {
    TStreamWalker walker(Stream);
    while (walker.Next(item) && item.Kind == TStreamItemKind::Record && IsZeroWidthCode(item.Code)) {
      if (item.Code != rcRangeStart) continue;
      const TField* field = FieldOfMarker(item.Value);
      if (field && field->Type == rtNoteText) {
        reference = field->Reference;
        break;
      }
    }
  }
  if (!reference) return false;

  bool changed = false;
  TStreamWalker labels(Stream);
  while (labels.Next(item)) {
    if (item.Kind != TStreamItemKind::Record || item.Code != rcRangeStart) continue;
    TField* label = FieldOfMarker(item.Value);
    if (label && label->Type == rtNoteLabel && label->Mark != reference->Mark) {
      // The mark is kept in the field, not in the stream, so no stream change is reported; the
      // return value tells the caller.
      label->Mark = reference->Mark;
      changed = true;
    }
  }
  return changed;
}

TParRareState& TPar::Rare() const {
  if (!FRare) FRare = std::make_unique<TParRareState>();
  return *FRare;
}

// Must list each part of the rare state at its default, or a release would lose data. References
// obtained from Rare() are invalid after a release.
void TPar::ReleaseRareWhenEmpty() {
  if (FRare && FRare->PictureBulletScaleX == 100 && FRare->PictureBulletScaleY == 100 && !FRare->MergeTop &&
      !FRare->Language && !FRare->ListLabel && !FRare->UnicodeText && !FRare->CharCodes)
    FRare.reset();
}

void TPar::SetPictureBulletScale(int32_t scaleX, int32_t scaleY) {
  // Setting defaults on a paragraph without rare state allocates nothing.
  if (!FRare && scaleX == 100 && scaleY == 100) return;
  TParRareState& rare = Rare();
  rare.PictureBulletScaleX = scaleX;
  rare.PictureBulletScaleY = scaleY;
  ReleaseRareWhenEmpty();
}

void TPar::SetListLabel(std::unique_ptr<TPar> label) {
  if (!FRare && !label) return;
  Rare().ListLabel = std::move(label);
  ReleaseRareWhenEmpty();
}

void TPar::SetMergeTop(TPar* top) {
  if (!FRare && top == nullptr) return;
  Rare().MergeTop = top;
  ReleaseRareWhenEmpty();
}

void TPar::DropCharCodes() {
  if (!FRare) return;
  FRare->CharCodes.reset();
  ReleaseRareWhenEmpty();
}

TParLanguageState& TPar::LanguageState() {
  TParRareState& rare = Rare();
  if (!rare.Language) rare.Language = std::make_unique<TParLanguageState>();
  return *rare.Language;
}

const TParLanguageState& TPar::LanguageStateOrBlank() const {
  // One shared blank serves all paragraphs without a language state, so merely reading doesn't
  // allocate.
  static const TParLanguageState blank;
  const TParLanguageState* state = FindLanguageState();
  return state ? *state : blank;
}

bool TPar::IsSpellChecked(int32_t from, int32_t to) const {
  const TParLanguageState& state = LanguageStateOrBlank();
  // The results count only if they come from the current generation and the checked range covers
  // all of from..to; partial overlap isn't enough.
  return state.SpellGeneration == LanguageTools().SpellingGeneration() && from >= state.SpellCheckedFrom &&
         to <= state.SpellCheckedTo;
}

void TPar::ForgetSpellingResults() {
  // The language tools count generations from 1: 0 is never the current one.
  if (FRare && FRare->Language) FRare->Language->SpellGeneration = 0;
}

bool TPar::HasListNumber() const {
  const int32_t list = Format[psList];
  if (list == 0 || list == kUndefined || !Owner) return false;
  return Owner->IsNumberedListLevel(static_cast<uint32_t>(list), Format[psListLevel]);
}

WideString TPar::GetListNumberText() {
  TPar* label = ListLabel();
  // HasListNumber also ensures that Owner is set, which the next statement relies on.
  if (!HasListNumber() || !label) return WideString();
  const int32_t follow =
      Owner->ListLevelFollow(static_cast<uint32_t>(Format[psList]), Format[psListLevel]);
  label->BuildUnicodeText();
  const int32_t count = label->CharCount();
  WideString text(label->UnicodeChars(), static_cast<size_t>(count));
  if (follow != 2) {
    // The label's last character is not part of the number. A label of "1", "." and that character
    // has count 3 and gives "1. "; one holding just that character gives an empty text without a
    // space.
    if (!text.empty()) text.pop_back();
    if (count > 1) text += u' ';
  }
  return text;
}

// --- Saved layouts and free routines ---------------------------------------------------------

uint8_t SaveParLayout(TPar& par, TParLayout& saved) {
  // The lines are moved, not copied, so the paragraph has none until it is laid out again or
  // restored; hence pfLinesValid is cleared, after the flags were saved.
  saved.Lines = std::move(par.Lines);
  saved.ChangedSinceLines = par.ChangedSinceLines;
  saved.Stream.Assign(par.Stream);
  saved.CharCount = par.FCharCount;
  saved.Flags = par.Flags;
  par.Flags &= static_cast<uint8_t>(~pfLinesValid);
  return saved.Flags;
}

void RestoreParLayout(TPar& par, TParLayout& saved) {
  // The UTF-16 text and the spelling marks are not saved: when the stream changed meanwhile
  // they may have been rebuilt for the changed text, so they are marked stale.
  const bool changed = par.Stream.Size() != saved.Stream.Size() ||
                       (saved.Stream.Size() > 0 &&
                        std::memcmp(par.Stream.Data(), saved.Stream.Data(), saved.Stream.Size()) != 0);
  // The comparison above must come first, as the stream it reads is replaced here. The lines are
  // moved out and the saved stream is cleared, so one save serves one restore.
  par.Lines = std::move(saved.Lines);
  par.ChangedSinceLines = saved.ChangedSinceLines;
  par.Stream.Assign(saved.Stream);
  // The codes aren't saved either and may describe the changed stream.
  par.DropCharCodes();
  par.FCharCount = saved.CharCount;
  saved.Stream.Clear();
  par.Flags = saved.Flags;
  if (changed) par.Flags &= static_cast<uint8_t>(~(pfUnicodeValid | pfSpellingValid | pfCountsValid));
}

int32_t FindObjectRecord(const TPar& par, uint8_t code, uint32_t handle) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == code && static_cast<uint32_t>(item.Value) == handle)
      return item.Offset;
  // An offset of 0 is a valid hit, so a missing record is reported as -1.
  return -1;
}

int32_t RowEndHandle(const TPar& par) {
  TStreamWalker walker(par.Stream);
  TStreamItem item;
  while (walker.Next(item))
    if (item.Kind == TStreamItemKind::Record && item.Code == rcRowEnd) return item.Value;
  return 0;
}

bool ParHasCharKind17(const TPar& par) {
  // The count is tested first, so an empty paragraph neither builds codes nor searches them.
  return par.CharCount() > 0 &&
         std::memchr(par.CharCodes().Data(), ccNoteRef, static_cast<size_t>(par.CharCount()));
}

bool IsWordDelimiterAt(const TPar& par, uint8_t ch, int32_t charIndex) {
  if (IsDelimiterChar[ch]) return true;
  // The quote-like characters need the language at their position; everything else is settled here
  // without the walk that CharAttrsAt makes.
  if (ch != 0x27 && ch != 0x60 && ch != 0x91 && ch != 0x92 && ch != 0xB4) return false;
  TCharFormat state;
  par.CharAttrsAt(charIndex, state);
  const int32_t language = state[csLanguage];
  // Only in a language with elision does an apostrophe split words, as in French l'homme; in other
  // languages it stays within the word.
  return IsElisionLanguage(language) && LanguageTools().IsApostrophe(ch, language);
}
