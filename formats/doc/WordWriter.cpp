/*
 * Builds a binary Word document from the model: Build fills the streams of a storage, and Emit
 * then passes that storage to the save output. The characters go first, and the property tables
 * refer to them by file offset. FFcMac is the offset just past the last character put, and
 * FRunStart is where the still open character run began. That run is closed with the properties in
 * FCur before they change. The header block FFib collects offsets and lengths along the way and is
 * written last, over space left for it at the start of the main stream.
 */
#include "formats/doc/WordWriter.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>

#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FormatDefaults.h"
#include "document/Handles.h"
#include "document/Par.h"
#include "document/Section.h"
#include "document/Services.h"
#include "document/StyleList.h"
#include "files/SaveContext.h"
#include "files/SaveOutput.h"
#include "files/SavingOptions.h"
#include "formats/doc/WordDateTime.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

namespace {

constexpr uint16_t kSprmCFSpec = 0x0855;
constexpr size_t kTextBufferSize = 65536;

// The character a special-character kind is written as (8-bit mode, UTF-16 mode); 0: none.
struct TSpecialChar {
  uint16_t Narrow;
  uint16_t Wide;
};

// The three wider spaces have no 8-bit form and would fall back to a plain space; NeedsUnicodeText
// picks UTF-16 when one of them occurs. The dashes differ because 150 and 151 are their code page
// 1252 bytes. A kind that yields 0 puts no character through this table.
TSpecialChar SpecialCharOf(int32_t kind) {
  switch (kind) {
    case ccParMark: return {13, 13};
    case ccColumnBreak: return {14, 14};
    case ccLineBreak: return {11, 11};
    case ccPageBreak: return {12, 12};
    case ccTab: return {9, 9};
    case ccNonBreakingSpace: return {160, 160};
    case ccNonBreakingHyphen: return {30, 30};
    case ccEmDash: return {151, 8212};
    case ccEnDash: return {150, 8211};
    case ccOptionalHyphen: return {31, 31};
    case ccEnSpace: return {32, 8194};
    case ccEmSpace: return {32, 8195};
    case ccQuarterEmSpace: return {32, 8197};
    default: return {0, 0};
  }
}

}  // namespace

// Returns 0 on success and 2 when a standard exception ends the build or the output. A failure in
// Emit can come after part of the data has gone out.
uint8_t WriteWordDoc(TSaveContext& context) {
  try {
    TWordWriter writer(context);
    writer.Build();
    writer.Emit();
    return 0;
  } catch (const std::exception&) {
    return 2;
  }
}

TWordWriter::TWordWriter(TSaveContext& context)
    : Context(context),
      Doc(context.Doc),
      FWord(FStorage.Stream(std::u16string(kWordDocumentStream))),
      FTable(FStorage.Stream(std::u16string(kWordTable1Stream))) {}

TWordWriter::~TWordWriter() = default;

void TWordWriter::SetFib32(uint32_t offset, uint32_t value) { WriteLE32(FFib + offset, value); }

// The position has to be taken before the write moves it on; the header pair then holds the
// block's start and its byte count.
void TWordWriter::TableBlock(uint32_t fibOffset, const std::vector<uint8_t>& bytes) {
  SetFibPair(fibOffset, FTable.Position(), static_cast<uint32_t>(bytes.size()));
  FTable.Write(bytes);
}

// The stream is created on the first call, so a document that never asks for it gets no data
// stream.
TWordStream& TWordWriter::DataStream() {
  if (!FData) FData = std::make_unique<TWordStream>(FStorage.Stream(std::u16string(kWordDataStream)));
  return *FData;
}

void TWordWriter::InitFib() {
  std::memset(FFib, 0, sizeof FFib);
  WriteLE16(FFib + 0x00, 0xA5EC);  // wIdent
  WriteLE16(FFib + 0x02, 193);     // nFib
  WriteLE16(FFib + 0x06, 0x0409);  // lid
  // The table flag has to agree with the stream opened in the constructor: it tells readers to
  // look in 1Table.
  WriteLE16(FFib + wfFlags, 0x1200);  // fWhichTblStm (1Table), fExtChar
  WriteLE16(FFib + 0x0C, 101);     // nFibBack
  // These counts fix where the next part of the header starts: 14 words from 0x22 end at 0x3E, 22
  // longs from 0x40 end at 0x98, and 164 pairs of 8 bytes from 0x9A end at 0x5BA, where cswNew
  // stands.
  WriteLE16(FFib + 0x20, 14);      // csw
  WriteLE16(FFib + 0x3E, 22);      // cslw
  WriteLE16(FFib + 0x98, 164);     // cbRgFcLcb: the Word 2003 table
  WriteLE16(FFib + 0x5BA, 2);      // cswNew
  WriteLE16(FFib + 0x5BC, 0x010C); // nFibNew
  SetFib32(wfFcMin, kWordFibSize);
  SetFib32(wfFcMac, kWordFibSize);
}

void TWordWriter::Build() {
  InitFib();
  Doc.UpdateSectionBounds();
  NumberFonts();
  NumberStyles();
  CollectPictureBullets();
  CollectWrittenBookmarks();
  WriteStyleSheet();
  // The text has to precede WritePieceTable, which takes the final character count and the storage
  // mode from it.
  WriteText();
  WriteNotePlcs();
  WriteBookmarks();
  WriteFieldPlcs();
  WriteLists();
  WritePieceTable();
  WriteFontTable();
  WriteDop();
  WriteDocumentInfo();
  // The size is taken once the other parts are in the stream. The header goes in last because the
  // steps above keep setting its fields in memory; it fills the gap that WriteText skipped.
  SetFib32(wfCbMac, FWord.Size());
  FWord.Seek(0);
  FWord.Write(FFib, sizeof FFib);
}

void TWordWriter::Emit() {
  TSaveOutput& out = Context.Out;
  FStorage.Write([&](const uint8_t* data, size_t count) {
    while (count > 0) {
      // PutBytes takes a 32-bit count, so the data goes out in pieces of at most 1 MiB.
      const auto piece = static_cast<int32_t>(std::min<size_t>(count, 1u << 20));
      out.PutBytes(data, piece);
      data += piece;
      count -= static_cast<size_t>(piece);
    }
  });
  out.Flush();
}

// --- Text storage ------------------------------------------------------------------------------

bool TWordWriter::NeedsUnicodeText() const {
  // One storage mode serves the whole text, so a single character that needs UTF-16 in any
  // paragraph decides for the document, even when the saved range leaves that paragraph out.
  for (int32_t p = 0; p < Doc.ParCount(); ++p) {
    const TPar& par = *Doc.ParAt(p);
    int32_t font = DefaultCharAttrs[csFont];
    TStreamWalker walker(par.Stream);
    TStreamItem item;
    while (walker.Next(item)) {
      if (item.Kind == TStreamItemKind::Text) {
        const uint8_t* bytes = par.Stream.Data() + item.Offset;
        // High bytes can stay 8-bit just under a font of code page 1252: byte 233 passes there but
        // forces UTF-16 under a 1251 font. Byte 128 forces it under either.
        const bool ansi = FontCodePage(font) == 1252;
        for (int32_t i = 0; i < item.Length; ++i)
          if (bytes[i] == 128 || (bytes[i] > 128 && !ansi)) return true;
        continue;
      }
      if (item.Kind != TStreamItemKind::Record) continue;
      if (item.Code == csFont) font = item.Value;
      if (item.Code == rcWideChar) return true;
      if (item.Code == rcSpecialChar) {
        const int32_t kind = item.Value & 0xFF;
        if (kind == ccEnSpace || kind == ccEmSpace || kind == ccQuarterEmSpace) return true;
      }
    }
  }
  return false;
}

// FFcMac already counts the buffered bytes, so the stream lags behind it until this runs. Code
// that positions FWord itself needs the buffer flushed first.
void TWordWriter::FlushTextBuffer() {
  FWord.Write(FTextBuffer);
  FTextBuffer.clear();
}

// In 8-bit mode just the low byte is stored, which is why NeedsUnicodeText has to be asked before
// the first character. FLastChar lets WriteStory see whether the text ended in a cell or row mark.
void TWordWriter::PutChar(uint16_t code) {
  FTextBuffer.push_back(static_cast<uint8_t>(code));
  if (UnicodeText) FTextBuffer.push_back(static_cast<uint8_t>(code >> 8));
  FFcMac += UnicodeText ? 2 : 1;
  FLastChar = code;
  if (FTextBuffer.size() >= kTextBufferSize) FlushTextBuffer();
}

// Puts bytes of the current font's code page, one stored character for each byte, so that
// character positions match those of the model.
void TWordWriter::PutText(const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  FLastChar = bytes[count - 1];
  if (!UnicodeText) {
    FTextBuffer.insert(FTextBuffer.end(), bytes, bytes + count);
    FFcMac += static_cast<uint32_t>(count);
  } else {
    const std::string_view text(reinterpret_cast<const char*>(bytes), static_cast<size_t>(count));
    std::u16string wide = CodePageToWide(FCodePage, text);
    // Two bytes that form one double-byte character convert to one unit, and 1 differs from 2. The
    // bytes are then converted one by one, with U+FFFD for a byte that gives no single unit, and
    // the length is 2 again, as the FFcMac step below assumes.
    if (static_cast<int32_t>(wide.size()) != count) {
      // A double-byte page joins bytes; every position stays one character.
      wide.clear();
      for (char b : text) {
        const std::u16string one = CodePageToWide(FCodePage, std::string_view(&b, 1));
        wide += one.size() == 1 ? one[0] : u'\uFFFD';
      }
    }
    for (char16_t unit : wide) {
      FTextBuffer.push_back(static_cast<uint8_t>(unit));
      FTextBuffer.push_back(static_cast<uint8_t>(unit >> 8));
    }
    FFcMac += 2 * static_cast<uint32_t>(count);
  }
  if (FTextBuffer.size() >= kTextBufferSize) FlushTextBuffer();
}

// --- Character runs ----------------------------------------------------------------------------

TCharFormat TWordWriter::NoteRefStyleOwn(int kind) const {
  // Kind 0 is the footnote reference format and 1 the endnote one. Slots equal to the common style
  // base are left undefined, so that they do not override the paragraph style in BuildRunChpx.
  const TCharFormat& format = Doc.NoteRefFormats[kind];
  TCharFormat own;
  ClearCharFormat(own);
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (format[slot] != kUndefined && format[slot] != StyleCharBase[slot]) own[slot] = format[slot];
  return own;
}

// Produces the run's properties as differences from its style: a slot equal to the base is
// dropped, since the reader gets that value from the style anyway. The base must therefore be the
// style in force when the run's characters were put.
void TWordWriter::BuildRunChpx(const TCharFormat& attrs, std::vector<uint8_t>& out) const {
  // A run in a note-reference style starts from what the style sets over the paragraph's style.
  TCharFormat base = FGroup.StyleChars;
  if (FNoteRefStyle) {
    const TCharFormat own = NoteRefStyleOwn(FNoteRefEndnote ? 1 : 0);
    for (int slot = 0; slot < kCharSlotCount; ++slot)
      if (own[slot] != kUndefined) base[slot] = own[slot];
  }
  TCharFormat delta = attrs;
  for (int slot = 0; slot < kCharSlotCount; ++slot)
    if (delta[slot] == base[slot]) delta[slot] = kUndefined;
  out.clear();
  if (FNoteRefStyle) {
    // The character style comes first, so that the direct properties after it apply on top of it.
    AppendWord(out, 0x4A30);  // sprmCIstd
    AppendWord(out, static_cast<uint16_t>(FNoteRefEndnote ? 12 : 11));
  }
  std::vector<uint8_t> sprms;
  BuildChpx(delta, sprms);
  out.insert(out.end(), sprms.begin(), sprms.end());
}

// Call this before changing FCur or FGroup, because the open run is described from their present
// values. With no characters since the last run it does nothing, so several attribute changes in a
// row leave no empty runs.
void TWordWriter::FlushChpxRun() {
  if (FFcMac <= FRunStart) return;
  std::vector<uint8_t> grpprl;
  BuildRunChpx(FCur, grpprl);
  FChpx.AddRun(FRunStart, FFcMac, grpprl);
  FRunStart = FFcMac;
}

// Describes what was put since FRunStart, so the caller flushes the open run first and then puts
// its one character. FCur stays as it is, and the text that follows resumes with it.
void TWordWriter::OneCharRun(const std::vector<uint8_t>& extra, const TCharFormat& attrs) {
  std::vector<uint8_t> grpprl;
  BuildRunChpx(attrs, grpprl);
  grpprl.insert(grpprl.end(), extra.begin(), extra.end());
  FChpx.AddRun(FRunStart, FFcMac, grpprl);
  FRunStart = FFcMac;
}

// The defaults are set first and remain when the style index has no entry. An open run has to be
// flushed before this call, as its differences are against the old style.
void TWordWriter::ResolveStyle(int32_t style) {
  FGroup.Style = style;
  const TStyle* entry = Doc.Styles().At(style);
  FGroup.StyleChars = DefaultCharAttrs;
  FGroup.StylePar = DefaultParFormat;
  if (entry != nullptr) entry->GetFormats(&FGroup.StyleChars, &FGroup.StylePar, 0);
}

// --- Stories -----------------------------------------------------------------------------------

void TWordWriter::WriteText() {
  // The mode must be settled before any character is put, since offsets and character counts
  // depend on its one or two bytes per character.
  UnicodeText = NeedsUnicodeText();
  FWord.Seek(kWordFibSize);
  FFcMac = kWordFibSize;
  FRunStart = kWordFibSize;
  FTextBuffer.reserve(kTextBufferSize + 8);
  FStory = 0;
  FStoryStartCp = 0;
  const TDocRange& range = Context.Options.Range;
  FCcpText = WriteStory(range);
  SetFib32(wfCcpText, FCcpText);
  FStoryStartCp = FCcpText;
  // While this is set, WriteParagraph places no hidden bookmarks and reports no progress.
  FInSubStory = true;
  bool more = WriteNotesStory(false);
  // The call stands before the "or" so that it runs even when an earlier story has already set the
  // flag. Footnotes, headers, endnotes is the order in which the format lays these stories out.
  more = WriteHeadersStory() || more;
  more = WriteNotesStory(true) || more;
  // Once one of the secondary stories has text, the whole text needs a closing paragraph mark,
  // which belongs to none of their counts.
  if (more) {
    FStory = 0;
    WriteExtraParagraphMark(range.End.Par);
  }
  FInSubStory = false;
  // FinishText appends pages to the same stream, so the remaining characters must be in it by
  // then.
  FlushTextBuffer();
  SetFib32(wfFcMac, FFcMac);
  FinishText();
}

// Writes the paragraphs of a range and returns the number of characters put, including marks added
// at the end. A range that starts outside the document writes nothing and returns 0; an end beyond
// the last paragraph is pulled back to it.
uint32_t TWordWriter::WriteStory(const TDocRange& given) {
  TDocRange range = given;
  const uint32_t before = FFcMac;
  if (range.Start.Par < 0 || range.Start.Par >= Doc.ParCount()) return 0;
  range.End.Par = std::clamp(range.End.Par, range.Start.Par, Doc.ParCount() - 1);
  // A range that ends at the very start of a paragraph ends with the paragraph before.
  if (range.End.Par > range.Start.Par && range.End.Char <= 0) {
    --range.End.Par;
    range.End.Char = Doc.ParAt(range.End.Par)->CharCount();
  }
  const size_t depth = FOpen.size();
  if (range.Start.Par != range.End.Par) Context.ProgressDone = 0;
  bool first = true;
  for (int32_t p = range.Start.Par; p <= range.End.Par; ++p) {
    TPar& par = *Doc.ParAt(p);
    const int32_t style = par.Format[psStyle];
    // The first paragraph resolves its style even if the index matches, because FGroup may be left
    // from another story. The flush comes first so that the old run is compared with its own
    // style.
    if (first || style != FGroup.Style) {
      FlushChpxRun();
      ResolveStyle(style);
      first = false;
    }
    const int32_t count = par.CharCount();
    const int32_t from = p == range.Start.Par ? std::clamp(range.Start.Char, 0, count) : 0;
    // The range's end is exclusive but "to" is inclusive: Start.Char 2 and End.Char 5 in one
    // paragraph give 2 to 4. An empty range gives "to" one below "from", and WriteParagraph then
    // puts just a mark.
    const int32_t to = p == range.End.Par ? std::clamp(range.End.Char, from, count) - 1 : count - 1;
    WriteParagraph(p, from, to, p == range.End.Par);
  }
  CloseOpenMarks(depth);
  // A main-text range that ends in a table cell completes its row: the row's end with its
  // properties, then a paragraph mark after the table.
  const TPar& last = *Doc.ParAt(range.End.Par);
  const bool endsInCell = range.End.Char >= last.CharCount() && last.LastCharCode() == ccCellEnd;
  if (FStory == 0 && endsInCell && Context.TableStructureKept && !Context.Flag(sfNoParAfterRow)) {
    int32_t rowEnd = range.End.Par + 1;
    while (rowEnd <= Doc.StoryEnd(stMain) && Doc.IsTablePar(rowEnd) && !Doc.IsRowEndPar(rowEnd)) ++rowEnd;
    if (rowEnd <= Doc.StoryEnd(stMain) && Doc.IsRowEndPar(rowEnd)) {
      FlushChpxRun();
      ResolveStyle(Doc.ParAt(rowEnd)->Format[psStyle]);
      WriteParagraph(rowEnd, 0, Doc.ParAt(rowEnd)->CharCount() - 1, false);
      WriteExtraParagraphMark(Doc.StoryEnd(stMain));
    }
  }
  // The main text ends with a paragraph mark: a range that ends with a table (its last row, or a
  // cell of a table not kept as a table) gets one after it, outside the table. Other readers
  // take a text that ends in a cell or row mark for no table at all.
  if (FStory == 0 && FFcMac > before && FLastChar == 7 && !Context.Flag(sfNoParAfterRow))
    WriteExtraParagraphMark(range.End.Par);
  FlushChpxRun();
  // The byte distance becomes characters: 2000 bytes are 1000 characters in UTF-16 mode and 2000
  // in 8-bit mode.
  return (FFcMac - before) / (UnicodeText ? 2 : 1);
}

// Walks the paragraph's stream, puts the characters from firstChar to lastChar inclusive, and then
// adds one paragraph property run over them. Text that does not end in a paragraph, section, cell
// or row mark gets a paragraph mark here.
void TWordWriter::WriteParagraph(int32_t index, int32_t firstChar, int32_t lastChar, bool lastOfRange) {
  TPar& par = *Doc.ParAt(index);
  const uint32_t firstFc = FFcMac;
  TCharFormat attrs;
  par.CharAttrsAt(firstChar, attrs);
  if (attrs != FCur) {
    FlushChpxRun();
    FCur = attrs;
  }
  FCodePage = FontCodePage(FCur[csFont]);

  const std::vector<TStreamItem> items = StreamItems(par.Stream);
  const uint8_t* bytes = par.Stream.Data();
  const int32_t count = par.CharCount();
  // The index of the next character in the model: a text item advances it by its length, a
  // character record by one, and attribute and marker records leave it alone.
  int32_t ch = 0;
  bool afterLast = false;    // past the last character: only field ends that follow directly
  bool parEndWritten = false;
  uint32_t trailingFrom = 0;  // fc of the first field end written after the paragraph's mark
  int32_t trailingEnds = 0;
  const std::vector<uint8_t> spec = {static_cast<uint8_t>(kSprmCFSpec), static_cast<uint8_t>(kSprmCFSpec >> 8), 1};
  // The range's hidden bookmarks go before the last paragraph's mark, or at the range's end.
  const bool ownMark = count > 0 && IsParEndCharCode(par.LastCharCode());
  // With 10 characters, the last a mark, a range through character 9 gives min(9, 10) = 9, just
  // before the mark; a range through 4 gives 5, right after its last character. Without a mark of
  // its own, a full range gives 10, which no character reaches, so the call after the loop handles
  // it. -1 means there is nothing to place.
  const int32_t hiddenAt = !lastOfRange || FInSubStory ? -1 : ownMark ? std::min(count - 1, lastChar + 1) : lastChar + 1;
  bool hiddenDone = hiddenAt < 0;
  const auto hiddenBefore = [&](int32_t charIndex) {
    if (hiddenDone || charIndex != hiddenAt) return;
    hiddenDone = true;
    WriteHiddenBookmarks();
  };

  for (size_t k = 0; k < items.size(); ++k) {
    const TStreamItem& item = items[k];
    if (item.Kind == TStreamItemKind::Text) {
      if (ch > lastChar) break;
      // Cuts the item to the range: for an item of 10 characters at index 0 with firstChar 3 and
      // lastChar 6, begin is 3 and end is 7.
      const int32_t begin = std::max(firstChar - ch, 0);
      const int32_t end = std::min(item.Length, lastChar + 1 - ch);
      if (end > begin) {
        // When the bookmark position falls inside this text, the text is put in two parts with the
        // bookmarks between them; a position further on gives split equal to end.
        const int32_t split = hiddenDone ? end : std::clamp(hiddenAt - ch, begin, end);
        PutText(bytes + item.Offset + begin, split - begin);
        if (split < end) {
          hiddenBefore(ch + split);
          PutText(bytes + item.Offset + split, end - split);
        }
      }
      ch += item.Length;
      continue;
    }
    if (item.Kind != TStreamItemKind::Record) continue;
    if (ch > lastChar) {
      if (item.Code != rcRangeEnd) break;
      afterLast = true;
    }
    if (IsAttrCode(item.Code)) {
      // Attributes ahead of firstChar are already in FCur through CharAttrsAt; those past the last
      // character must not touch the closing mark.
      if (ch < firstChar || afterLast) continue;
      if (FCur[item.Code] != item.Value) {
        FlushChpxRun();
        FCur[item.Code] = item.Value;
        if (item.Code == csFont) FCodePage = FontCodePage(item.Value);
      }
      continue;
    }
    if (IsMarkerCode(item.Code)) {
      if (ch < firstChar) continue;
      TField* field = FieldFromHandle(static_cast<uint32_t>(item.Value));
      if (field == nullptr) continue;
      // Looks ahead over the attribute records that directly follow the marker, so that FieldMark
      // knows the format in force after it as well as the current one.
      TCharFormat after = FCur;
      for (size_t r = k + 1; r < items.size() && items[r].Kind == TStreamItemKind::Record && IsAttrCode(items[r].Code); ++r)
        after[items[r].Code] = items[r].Value;
      const uint32_t fcBefore = FFcMac;
      FieldMark(*field, item.Code == rcRangeStart, after);
      // Characters of a field end put after the paragraph's mark lie outside the paragraph; the
      // offset of the first one is kept so that the property run can stop there.
      if (parEndWritten && FFcMac != fcBefore && field->Type == rtField) {
        if (trailingEnds == 0) trailingFrom = fcBefore;
        ++trailingEnds;
      }
      continue;
    }
    // A character record.
    const bool inRange = ch >= firstChar && ch <= lastChar;
    if (inRange) hiddenBefore(ch);
    ++ch;
    if (!inRange) continue;
    switch (item.Code) {
      case rcSpecialChar: {
        const int32_t kind = item.Value & 0xFF;
        if (kind == ccNoteRef) {
          // The reference character needs a run of its own, because the special flag would
          // otherwise cover its neighbours too.
          FlushChpxRun();
          PutChar(2);
          OneCharRun(spec, FCur);
          break;
        }
        const TSpecialChar special = SpecialCharOf(kind);
        if (special.Narrow != 0) PutChar(UnicodeText ? special.Wide : special.Narrow);
        if (kind == ccParMark) parEndWritten = true;
        break;
      }
      case rcWideChar: PutChar(static_cast<uint16_t>(item.Value & 0xFFFF)); break;
      case rcSectionBreak:
        // At the end of the range a plain paragraph mark is enough, since FinishText adds the last
        // section itself. Elsewhere Cp() is taken after the break is put, so the section's limit
        // includes it.
        if (lastOfRange) {
          PutChar(13);
        } else {
          PutChar(12);
          FSections.emplace_back(Cp(), SectionFromHandle(static_cast<uint32_t>(item.Value)));
        }
        parEndWritten = true;
        break;
      // Cell and row ends share one character; the paragraph's properties tell them apart.
      case rcCellEnd:
      case rcRowEnd:
        PutChar(7);
        parEndWritten = true;
        break;
      case rcPicture:
      case rcObject: {
        TDocObject* object = item.Code == rcPicture ? static_cast<TDocObject*>(PictureFromHandle(static_cast<uint32_t>(item.Value)))
                                                    : static_cast<TDocObject*>(OleObjectFromHandle(static_cast<uint32_t>(item.Value)));
        if (object != nullptr) WritePicture(*object, false);
        break;
      }
      default: break;
    }
  }

  if (!hiddenDone) hiddenBefore(hiddenAt);
  if (lastOfRange) CloseOpenMarks(0);
  // A range that ends inside the paragraph, or a last paragraph that has no mark, still ends
  // with one.
  if (!parEndWritten) {
    // The property run has to end at a mark, and a range cut inside the paragraph has put none so
    // far.
    PutChar(13);
    parEndWritten = true;
  }
  std::vector<uint8_t> papx;
  WriteParagraphProperties(index, firstFc, false, papx);
  if (trailingEnds > 0) {
    FlushChpxRun();
    FPapx.AddRun(firstFc, trailingFrom, papx);
    // No paragraph follows that could take in these field ends, so they get a mark of their own
    // and repeat this paragraph's properties. The flush above keeps that mark's character run to
    // one character.
    if (lastOfRange) {
      PutChar(13);
      OneCharRun({}, FCur);
      FPapx.AddRun(trailingFrom, FFcMac, papx);
    }
  } else {
    FPapx.AddRun(firstFc, FFcMac, papx);
  }
  if (!FInSubStory) Context.ReportProgress();
}

// Adds a mark with the format of the given paragraph; an index outside the document gives a mark
// with style 0 and no further properties.
void TWordWriter::WriteExtraParagraphMark(int32_t index) {
  FlushChpxRun();
  if (index < 0 || index >= Doc.ParCount()) {
    // A story without paragraphs still ends with its mark.
    const uint32_t firstFc = FFcMac;
    PutChar(13);
    OneCharRun({}, FCur);
    FPapx.AddRun(firstFc, FFcMac, std::vector<uint8_t>{0, 0});
    return;
  }
  const uint32_t firstFc = FFcMac;
  TPar& par = *Doc.ParAt(index);
  TCharFormat attrs;
  par.CharAttrsAt(par.CharCount(), attrs);
  PutChar(13);
  // Against a cleared base no set attribute counts as coming from the style, so the mark's
  // attributes are written in full. FGroup is put back because later runs are still compared with
  // it.
  const TStyleGroup saved = FGroup;
  FGroup.StyleChars = TCharFormat{};
  ClearCharFormat(FGroup.StyleChars);
  OneCharRun({}, attrs);
  FGroup = saved;
  std::vector<uint8_t> papx;
  WriteParagraphProperties(index, firstFc, true, papx);
  FPapx.AddRun(firstFc, FFcMac, papx);
}

// --- Pages, sections and the piece table -------------------------------------------------------

void TWordWriter::WriteFkpSeries(const TWordFkpSeries& series, uint32_t fibOffset, uint32_t cpnOffset) {
  // Property pages are addressed by page number, so the series must start on a multiple of 512:
  // offset 10240 is page 20.
  FWord.SeekToEnd();
  FWord.PadTo(512);
  const uint32_t firstPage = FWord.Position() / 512;
  FWord.Write(series.Pages());
  std::vector<uint8_t> plc;
  const int32_t pages = series.PageCount();
  // The table holds one more offset than pages, then the page numbers: 3 pages give 4 + 3 longs,
  // 28 bytes. A series without pages leaves an empty block.
  if (pages > 0) {
    AppendLong(plc, series.FirstFc(0));
    for (int32_t i = 0; i < pages; ++i) AppendLong(plc, series.LastFc(i));
    for (int32_t i = 0; i < pages; ++i) AppendLong(plc, firstPage + static_cast<uint32_t>(i));
  }
  TableBlock(fibOffset, plc);
  SetFib32(cpnOffset, static_cast<uint32_t>(pages));
}

void TWordWriter::FinishText() {
  FChpx.Finish();
  FPapx.Finish();
  // Closes the list with the section of the range's last paragraph; the breaks met in the text
  // have added the earlier ones.
  FSections.emplace_back(Cp(), Doc.SectionOfPar(Context.Options.Range.End.Par));
  if (!FHeaderCps.empty()) {
    std::vector<uint8_t> plc;
    for (uint32_t cp : FHeaderCps) AppendLong(plc, cp);
    TableBlock(wfPlcfHdd, plc);
  }
  WriteFkpSeries(FChpx, wfPlcfBteChpx, wfCpnBteChp);
  WriteFkpSeries(FPapx, wfPlcfBtePapx, wfCpnBtePap);
  // A single page stands for the whole text: its two offsets are the text's start and end, and the
  // table below points to it by its page number.
  uint8_t page[512] = {};
  WriteLE32(page, kWordFibSize);
  WriteLE32(page + 4, FFcMac);
  page[8] = 254;
  page[508] = 2;
  page[509] = 1;
  page[510] = 1;
  page[511] = 1;
  FWord.PadTo(512);
  const uint32_t pn = FWord.Position() / 512;
  FWord.Write(page, sizeof page);
  std::vector<uint8_t> plc;
  AppendLong(plc, kWordFibSize);
  AppendLong(plc, FFcMac);
  AppendLong(plc, pn);
  TableBlock(wfPlcfBteLvc, plc);
  SetFib32(wfCpnBteLvc, 1);
  WriteSectionTable();
}

void TWordWriter::WritePieceTable() {
  std::vector<uint8_t> clx;
  AppendByte(clx, 2);
  // The size covers two character positions and one 8-byte descriptor, so a reader finds (16 - 4)
  // / 12 = 1 piece, running from 0 to Cp().
  AppendLong(clx, 16);
  AppendLong(clx, 0);
  AppendLong(clx, Cp());
  AppendWord(clx, 0);
  // For 8-bit text the offset is stored doubled with bit 30 set: 2048 would be stored as 4096 plus
  // the bit, and a reader clears the bit and halves the rest. UTF-16 text stores the plain offset.
  AppendLong(clx, UnicodeText ? kWordFibSize : (kWordFibSize * 2) | 0x40000000u);
  AppendWord(clx, 0);
  TableBlock(wfClx, clx);
}
