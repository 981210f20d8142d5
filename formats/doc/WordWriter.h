#pragma once
// The Word 97-2003 writer: a range of a document as a Word binary file inside a compound file.
// The streams are built in memory and laid out once into the save output, so a failed write
// leaves nothing behind but the save's temporary file, which the dispatcher drops.
//
// WordWriter.cpp holds the entry, the FIB and the text of the stories; WordWriterProperties.cpp
// the character, paragraph, table-row and section properties; WordWriterTables.cpp the style
// sheet, fonts, lists, document properties and information; WordWriterMarks.cpp fields,
// bookmarks, notes, headers and footers; WordWriterPictures.cpp pictures and picture bullets.
//
// The writer never changes the document: the styles, bookmarks and hidden picture-bullet text
// that the file needs beyond the document's own are kept in the writer's tables.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/Positions.h"
#include "formats/CompoundFileWriter.h"
#include "formats/doc/WordFkp.h"
#include "formats/doc/WordStream.h"

class TAutoList;
class TDoc;
class TDocObject;
class TField;
class TPar;
class TSaveContext;
class TSection;
class TStyle;
class TTableRow;

// 0 written, 2 failed.
uint8_t WriteWordDoc(TSaveContext& context);

// The FIB offsets the writer fills (FibBase, FibRgLw97 and FibRgFcLcb, from the stream start).
enum TWordFib : uint32_t {
  wfFlags = 0x0A,
  wfFcMin = 0x18,
  wfFcMac = 0x1C,
  wfCbMac = 0x40,
  wfCcpText = 0x4C,
  wfCcpFtn = 0x50,
  wfCcpHdd = 0x54,
  wfCcpEdn = 0x60,
  wfCpnBteChp = 0x74,
  wfCpnBtePap = 0x80,
  wfCpnBteLvc = 0x8C,
  wfStshf = 0xA2,
  wfPlcffndRef = 0xAA,
  wfPlcffndTxt = 0xB2,
  wfPlcfSed = 0xCA,
  wfPlcfHdd = 0xF2,
  wfPlcfBteChpx = 0xFA,
  wfPlcfBtePapx = 0x102,
  wfSttbfFfn = 0x112,
  wfPlcfFldMom = 0x11A,
  wfPlcfFldHdr = 0x122,
  wfPlcfFldFtn = 0x12A,
  wfSttbfBkmk = 0x142,
  wfPlcfBkf = 0x14A,
  wfPlcfBkl = 0x152,
  wfDop = 0x192,
  wfSttbfAssoc = 0x19A,
  wfClx = 0x1A2,
  wfPlcfendRef = 0x20A,
  wfPlcfendTxt = 0x212,
  wfPlcfFldEdn = 0x21A,
  wfPlfLst = 0x2E2,
  wfPlfLfo = 0x2EA,
  wfPlcfBteLvc = 0x34A,
  wfSttbListNames = 0x372,
};
inline constexpr uint32_t kWordFibSize = 1536;
inline constexpr int32_t kHugePapxSize = 481;

class TWordWriter {
public:
  explicit TWordWriter(TSaveContext& context);
  ~TWordWriter();
  TWordWriter(const TWordWriter&) = delete;
  TWordWriter& operator=(const TWordWriter&) = delete;

  // Builds every stream; raises on failure.
  void Build();
  // The compound file's bytes into the save output.
  void Emit();
  const TCompoundFileWriter& Storage() const { return FStorage; }

  // ---- property lists (WordWriterProperties.cpp); public for tests
  void BuildChpx(const TCharFormat& format, std::vector<uint8_t>& out) const;
  void BuildPapx(const TParFormat& format, std::vector<uint8_t>& out, bool styleMode, int32_t styleIndex) const;
  void BuildTabsOperand(const TParFormat& format, bool styleMode, int32_t styleIndex, std::vector<uint8_t>& out) const;
  void BuildTap(int32_t parIndex, const TTableRow& row, std::vector<uint8_t>& out) const;
  void MoveHugePapx(std::vector<uint8_t>& grpprl);
  static uint32_t BrcFromBorder(int32_t width, int32_t style, int32_t color);
  int32_t IstdOfStyle(int32_t styleIndex) const;
  int32_t FontNumber(int32_t font) const;

  // ---- state
  TSaveContext& Context;
  TDoc& Doc;

  // True while the text is stored as 16-bit characters.
  bool UnicodeText = false;

private:
  friend class TWordWriterTest;
  struct TStyleGroup {
    int32_t Style = 0;
    TCharFormat StyleChars{};
    TParFormat StylePar{};
  };
  struct TNoteGroup {
    std::vector<uint32_t> RefCps;
    std::vector<uint32_t> TextCps;
    std::vector<uint16_t> Frds;
    std::vector<TField*> Texts;
  };
  struct TFieldGroup {
    std::vector<uint32_t> Cps;
    std::vector<uint8_t> Flds;  // two bytes each
  };
  struct TOpenMark {
    TField* Field = nullptr;
    int32_t Story = 0;
    bool Done = false;
    bool ResultOnly = false;  // a field written as its result alone
  };
  struct TStyleEntry {
    const TStyle* Style = nullptr;  // nullptr: one of the writer's own character styles
    int32_t Index = -1;             // in the document's list
    int32_t Own = -1;               // 0 Default Paragraph Font, 1 Footnote, 2 Endnote Reference
  };

  // ---- WordWriter.cpp
  void InitFib();
  bool NeedsUnicodeText() const;
  void WriteText();
  uint32_t WriteStory(const TDocRange& range);
  void WriteParagraph(int32_t index, int32_t firstChar, int32_t lastChar, bool lastOfRange);
  void WriteExtraParagraphMark(int32_t index);
  void PutChar(uint16_t code);
  void PutText(const uint8_t* bytes, int32_t count);
  void FlushTextBuffer();
  uint32_t Cp() const { return (FFcMac - kWordFibSize) / (UnicodeText ? 2 : 1); }
  uint32_t StoryCp() const { return Cp() - FStoryStartCp; }
  void FlushChpxRun();
  void OneCharRun(const std::vector<uint8_t>& extra, const TCharFormat& attrs);
  void BuildRunChpx(const TCharFormat& attrs, std::vector<uint8_t>& out) const;
  // The slots the note-reference style of the kind (0 footnotes, 1 endnotes) sets in the file.
  TCharFormat NoteRefStyleOwn(int kind) const;
  void ResolveStyle(int32_t style);
  void FinishText();
  void WritePieceTable();
  void WriteFkpSeries(const TWordFkpSeries& series, uint32_t fcAt, uint32_t cpnAt);

  // ---- WordWriterProperties.cpp
  void WriteParagraphProperties(int32_t index, uint32_t firstFc, bool extraMark, std::vector<uint8_t>& out);
  void WriteSectionTable();
  void BuildSepx(const TSection& section, const TSection* previous, std::vector<uint8_t>& out) const;

  // ---- WordWriterTables.cpp
  void NumberFonts();
  void NumberStyles();
  void StyleOwnFormats(const TStyle* style, TCharFormat& chars, TParFormat& par) const;
  // Whether a style the given one is based on (directly or further up) names a list.
  bool BaseStyleIsNumbered(const TStyle* style) const;
  void WriteStyleSheet();
  void WriteLists();
  void WriteFontTable();
  void WriteDop();
  void WriteDocumentInfo();

  // ---- WordWriterMarks.cpp
  // The names of the bookmarks whose start the file will hold.
  void CollectWrittenBookmarks();
  // A cross-reference field (REF, PAGEREF, NOTEREF) that names no bookmark the file holds.
  bool ReferencesNoWrittenBookmark(const TField& field) const;
  void FieldMark(TField& field, bool start, const TCharFormat& after);
  void EndField(TField& field);
  void CloseOpenMarks(size_t depth);
  bool WriteNotesStory(bool endnotes);
  bool WriteHeadersStory();
  void WriteNotePlcs();
  void WriteBookmarks();
  void WriteFieldPlcs();

  // ---- WordWriterPictures.cpp
  void WritePicture(TDocObject& object, bool bullet);
  void BuildPictureData(TDocObject& object, std::vector<uint8_t>& out);
  void CollectPictureBullets();
  void WriteHiddenBookmarks();

  void SetFib32(uint32_t offset, uint32_t value);
  void SetFibPair(uint32_t offset, uint32_t fc, uint32_t lcb) {
    SetFib32(offset, fc);
    SetFib32(offset + 4, lcb);
  }
  // Writes bytes to the table stream and records fc and lcb in the FIB.
  void TableBlock(uint32_t fibOffset, const std::vector<uint8_t>& bytes);
  TWordStream& DataStream();

  TCompoundFileWriter FStorage;
  TWordStream FWord;
  TWordStream FTable;
  std::unique_ptr<TWordStream> FData;
  uint8_t FFib[kWordFibSize] = {};

  uint32_t FFcMac = kWordFibSize;
  uint16_t FLastChar = 0;  // the last character written (a byte of 8-bit text as it stands)
  std::vector<uint8_t> FTextBuffer;
  TWordFkpSeries FChpx{TWordFkpSeries::fkChpx};
  TWordFkpSeries FPapx{TWordFkpSeries::fkPapx};
  std::vector<std::pair<uint32_t, const TSection*>> FSections;

  int32_t FStory = 0;
  uint32_t FStoryStartCp = 0;
  bool FInSubStory = false;
  uint32_t FCcpText = 0, FCcpFtn = 0, FCcpHdd = 0, FCcpEdn = 0;

  TStyleGroup FGroup;
  TCharFormat FCur{};
  uint32_t FRunStart = kWordFibSize;
  int32_t FCodePage = 1252;

  std::vector<std::vector<uint8_t>> FHugePapx;
  std::vector<uint32_t> FHugePapxOffsets;

  std::vector<TStyleEntry> FStyles;  // by istd; Index -1 and Own -1: an empty slot
  std::vector<int32_t> FIstdOfStyle; // by style index
  std::map<int32_t, int32_t> FFontNumbers;  // font table index -> ftc
  std::vector<int32_t> FFontOrder;          // by ftc

  // Marks.
  TNoteGroup FNotes[2];
  TFieldGroup FFields[4];
  std::vector<uint32_t> FBookmarkStarts;
  std::vector<uint32_t> FBookmarkEnds;
  std::vector<AnsiString> FBookmarkNames;
  std::vector<int32_t> FBookmarkEndIndex;
  std::map<TField*, size_t> FBookmarkOf;
  std::vector<AnsiString> FWrittenBookmarks;
  std::vector<TOpenMark> FOpen;
  bool FNoteRefStyle = false;
  bool FNoteRefEndnote = false;
  std::vector<uint32_t> FHeaderCps;

  // Pictures.
  std::vector<TDocObject*> FPictureBullets;
  std::map<const TDocObject*, int32_t> FBulletIndex;
  bool FWritingBullets = false;
  uint32_t FNextShapeId = 1025;
};
