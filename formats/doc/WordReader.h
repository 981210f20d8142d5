#pragma once
// The Word binary reader: Word 6/95 and Word 97-2003 documents (.doc, .dot) into the document
// model. Detection has opened the compound file, its "WordDocument" stream and read the FIB; the
// reader takes the document settings from the DOP, the document information, the bookmarks and
// the note tables, then walks the stories piece by piece through the piece table, asking the
// property runs (FKP pages named by the bin tables) for the character properties of each run and
// the story-mark tables for bookmarks and notes at each CP, and writes through the document
// builder.
//
// Files come from anywhere: every fc and lcb is checked against its stream before a byte is
// allocated or read, every count against its buffer, CP arithmetic against overflow, FKP offsets
// against their page; field nesting is capped. A read past a stream's end is the read error,
// which ends the read with the reader's message.
#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "files/DocBuilder.h"
#include "formats/doc/WordParaSprms.h"
#include "formats/doc/WordSections.h"
#include "formats/doc/WordSprms.h"

class TAutoList;
class TDocPicture;
class TField;
class TLoadState;
class TSection;
struct TListLevel;
class TStyleList;

// The reader entry for format 1: false when the document is encrypted (after its message) or an
// error ended the read (after the error message).
bool ReadWordDocument(TLoadState& state);

// A read outside a stream, or a stream that cannot be read.
class EWordReadError : public std::runtime_error {
public:
  EWordReadError() : std::runtime_error("Word stream read error") {}
};

// The stories of a Word document in their CP order.
enum TWordStory : int { wsMain = 0, wsFootnotes = 1, wsHeaders = 2, wsComments = 3, wsEndnotes = 4,
                        wsTextBoxes = 5, wsHeaderTextBoxes = 6 };
inline constexpr int kWordStoryCount = 7;

// Fields nest at most this deep; deeper ones are read as their text.
inline constexpr int kWordMaxFieldDepth = 64;

// The byte offsets of a FIB field in a Word 6/95 and a Word 97 FIB (-1: not in that version).
struct TWordFibField {
  int Word6;
  int Word97;
};

namespace wordfib {
inline constexpr TWordFibField ccpText{0x34, 0x4C}, ccpFtn{0x38, 0x50}, ccpHdd{0x3C, 0x54}, ccpAtn{0x44, 0x5C},
    ccpEdn{0x48, 0x60}, ccpTxbx{0x4C, 0x64}, ccpHdrTxbx{0x50, 0x68}, fcMin{0x18, 0x18};
inline constexpr TWordFibField fcPlcffndRef{0x68, 0xAA}, fcPlcffndTxt{0x70, 0xB2}, fcPlcfSed{0x88, 0xCA},
    fcPlcfHdd{0xB0, 0xF2}, fcPlcfBteChpx{0xB8, 0xFA}, fcPlcfBtePapx{0xC0, 0x102}, fcPlcfFldMom{0xD8, 0x11A},
    fcPlcfFldHdr{0xE0, 0x122}, fcPlcfFldFtn{0xE8, 0x12A}, fcSttbfBkmk{0x100, 0x142}, fcPlcfBkf{0x108, 0x14A},
    fcPlcfBkl{0x110, 0x152}, fcDop{0x150, 0x192}, fcSttbfAssoc{0x158, 0x19A}, fcClx{0x160, 0x1A2},
    fcPlcfendRef{0x1D2, 0x20A}, fcPlcfendTxt{0x1DA, 0x212}, fcPlcfFldEdn{0x1E2, 0x21A},
    fcPlcftxbxTxt{0x222, 0x25A}, fcPlcfFldTxbx{0x22A, 0x262}, fcPlcfHdrtxbxTxt{0x232, 0x26A},
    fcPlcffldHdrTxbx{0x23A, 0x272}, fcPlcSpaMom{-1, 0x1DA}, fcPlcSpaHdr{-1, 0x1E2}, fcDggInfo{-1, 0x22A},
    fcStshf{0x60, 0xA2}, fcSttbfFfn{0xD0, 0x112}, fcPlcfLst{-1, 0x2E2}, fcPlfLfo{-1, 0x2EA};
}  // namespace wordfib

// A text piece of the piece table.
// The longest piece read at once: longer pieces of the file are read in parts of this many
// characters.
inline constexpr int64_t kMaxPieceChars = 1 << 15;

struct TWordPiece {
  int64_t FirstCp = 0;
  int64_t LimitCp = 0;
  uint64_t Fc = 0;  // byte position of its first character in the main stream
  bool Is8Bit = true;
  uint16_t Prm = 0;
};

// A bin table (PlcfBtePapx or PlcfBteChpx) and whether it is read page after page.
struct TWordBinTable {
  std::vector<uint8_t> Data;
  int32_t Count = 0;
  bool Sequential = false;
};

// One 512-byte FKP page and its number (-1: none).
struct TWordFkpPage {
  int64_t Number = -1;
  uint8_t Bytes[512] = {};
};

// The run of one property kind last loaded: its fc range and where its properties stand.
struct TWordRunCache {
  uint64_t FirstFc = 0;
  uint64_t LimitFc = 0;
  bool Valid = false;
  int64_t Page = -1;
  int32_t Offset = -1;
};

// A boundary of a story-mark table.
enum TWordMarkTable : uint8_t { wmBookmarkStart, wmBookmarkEnd, wmFootnoteRef, wmFootnoteText, wmEndnoteRef,
                                wmEndnoteText };
struct TWordMark {
  int64_t Cp;
  uint8_t Table;
  int32_t Index;
};

// What a drawn object's properties name: its BLIP (0-based in the BLIP store) and its text box.
struct TWordShape {
  int32_t Bse = -1;
  int32_t TextBox = -1;
};

struct TWordPicValues;

// A stretch of the current piece's characters [From, To) and a code page: where PieceChars holds
// the characters in that page, or where that page holds every character. Each character run
// puts its text into its font's page; as consecutive runs share the rest of their code-page
// run, the stretch already done is not done again, so the work stays in proportion to the text.
struct TWordPageSpan {
  size_t From = 0;
  size_t To = 0;
  int32_t Page = INT32_MIN;  // none
  bool Covers(size_t from, size_t to, int32_t page) const { return page == Page && from >= From && to <= To; }
};

// The state of the walk over a story's characters: the reader's own, kept aside whole while a
// text box is read at its anchor.
struct TWordWalkState {
  int CurrentStory = wsMain;
  // The CP range a story is read in (a header or footer reads only its own).
  int64_t RangeFirstCp = 0;
  int64_t RangeLimitCp = INT32_MAX;
  std::vector<uint8_t> PieceSprmBuffer;  // a one-sprm modifier built from a Prm0
  const uint8_t* PieceSprms = nullptr;
  int32_t PieceSprmsSize = 0;

  // The current piece as single-byte characters and code-page runs.
  std::vector<uint8_t> PieceBytes;
  std::u16string PieceWide;
  std::string PieceChars;
  std::vector<int> RunEnds;
  std::vector<int> RunCodePages;
  size_t CurrentRun = 0;
  TWordPageSpan CharsPageSpan;
  TWordPageSpan HeldPageSpan;
  TWordPageSpan ForeignPageSpan;  // where PieceChars may hold bytes of another page than their run's
  bool PieceIs8Bit = true;
  int64_t PieceFirstCp = 0;
  uint64_t PieceFc = 0;

  // Story marks.
  std::vector<TWordMark> Marks;  // of the story being read, by CP
  int64_t NextMark = 0;
  std::unordered_map<int32_t, std::vector<TField*>> Bookmarks;  // open bookmarks by their end numbers
  TField* PendingNoteRef = nullptr;
  int64_t PendingNoteCp = -1;
  TField* OpenContainer = nullptr;

  // Fields.
  std::vector<uint8_t> FieldTable;
  std::unordered_map<int64_t, uint8_t> FieldTypes;
  std::vector<TField*> FieldStack;
  int32_t FieldDepth = 0;
  int32_t IgnoredFieldDepth = 0;
  int64_t FieldBeginCp[kWordMaxFieldDepth + 1] = {};
  AnsiString FieldInstruction[kWordMaxFieldDepth + 1];
  std::u16string FieldInstructionWide[kWordMaxFieldDepth + 1];  // the same as UTF-16
  bool InInstruction[kWordMaxFieldDepth + 2] = {};
  bool InstructionInterrupted[kWordMaxFieldDepth + 2] = {};

  // Property runs.
  TWordFkpPage PapxPage, ChpxPage;
  TWordRunCache PapxRun, ChpxRun;
  TWordParaProps RunPara;
  TWordCharProps RunChar;
  TWordParaProps Para;         // in force
  TCharFormat CharRecord{};    // in force
  TWordCharProps CharExtras;   // in force: the extras
  TCharFormat StyleCharFormat{};
};

class TWordReader : public TWordWalkState {
public:
  explicit TWordReader(TLoadState& state);
  ~TWordReader();
  TWordReader(const TWordReader&) = delete;
  TWordReader& operator=(const TWordReader&) = delete;

  // Reads the document; raises EWordReadError.
  bool Read();

  // ---- FIB and streams (WordReader.cpp)

  // The 32-bit FIB value of a field for the file's version (0 for a field the version lacks).
  uint32_t FibField(TWordFibField field) const;
  uint32_t FibLcb(TWordFibField field) const { return FibField({field.Word6 + 4, field.Word97 + 4}); }
  void ReadMainStream(uint64_t position, void* buffer, int64_t count);
  void ReadTableStream(uint64_t position, void* buffer, int64_t count);
  // The block fc/lcb of the table stream; empty for an lcb of 0. The range is checked against
  // the stream before the buffer is sized.
  void ReadTableBlock(std::vector<uint8_t>& block, TWordFibField field);
  void ReadWordDop();
  void ReadWordDocumentInfo();
  // The string at index of an STTB; empty beyond the table. The 8-bit strings of Word 6/95
  // files are taken as the user's code page (the wide form: as codePage, 0 the user's); the
  // narrow form converts Word 97 ones into it.
  AnsiString ReadSttbString(const std::vector<uint8_t>& sttb, int32_t index) const;
  WideString ReadSttbStringW(const std::vector<uint8_t>& sttb, int32_t index, int32_t codePage = 0) const;

  // A read of the data stream (Word 97); raises EWordReadError outside it.
  void ReadDataStream(uint64_t position, void* buffer, int64_t count);

  // ---- sections (WordSections.cpp)

  void ReadWordSectionTable();
  // Whether the CP ends a section (the CP after it is a descriptor's boundary).
  bool IsWordSectionEnd(int64_t cp) const;
  // The descriptor of the section holding cp (-1: the last); -1 when none.
  int32_t WordSectionAt(int64_t cp) const;
  void GetWordSectionProps(int64_t cp, TWordSectProps& props);
  void ApplyWordSection(TSection& section, int64_t cp);
  // A section break at cp: the section ends, filled from its descriptor, and the next begins.
  void EndWordSection(int64_t cp);
  // The header table with six boundaries per section of the document (Word 6/95 files store
  // only the stories their presence bits name), without the note separators' group.
  void NormalizeWordHeaderTable();

  // ---- fonts and styles (WordStyles.cpp)

  void ReadWordFonts();
  // The code page of a Word 6/95 file's 8-bit text that names no font: the set of the style
  // sheet's standard font where the font table gives it one, else the document language's, else
  // the user's. Needs the font table.
  int32_t Word6DocumentCodePage();
  void ReadWordStyles();
  // The styles of one kind (1 paragraph, 2 character) of the STSH into list.
  void ReadWordStyleGroup(TStyleList& list, int kind, const std::vector<uint8_t>& stsh);
  // The paragraph format of a style by its index: while the sheet is read its own slots, after
  // it the format along its chain over the defaults; nullptr for no such style.
  const TParFormat* WordStyleParFormat(int32_t index) const;
  const TParFormat* WordStyleParFormatByIndex(int32_t index) const;
  // The character slots a paragraph style gives along its chain (kUndefined elsewhere).
  const TCharFormat& WordStyleCharFormat(int32_t index) const;
  // The character slots a run in the character style istd (its number in the file) takes, along
  // the style's chain; nullptr for no such character style.
  const TCharFormat* WordCharStyleFormat(int32_t istd) const;
  void KeepWordCharStyles(const TStyleList& list);
  // A paragraph's properties start as its style's format (istd: the style's number in the file).
  void StartParaFromStyle(TWordParaProps& target, int32_t istd);
  void ApplyWordStyleSprm(int32_t istd, TWordParaProps& target, bool isStyle);

  // ---- lists (WordLists.cpp)

  void ReadWordLists();
  // One LVL at at (moved past it); into level unless nullptr. An override's LVL replaces the
  // character and paragraph slots and the text only where it gives them. False when the LVL
  // does not fit into the buffer.
  bool ReadWordListLevel(const std::vector<uint8_t>& buffer, size_t& at, TListLevel* level, bool override);
  void ApplyWordListSprm(int32_t ilfo, TWordParaProps& target);
  // The pictures of the hidden bookmark "_PictureBullets" become the bullets of the list levels
  // that name them.
  void FixWordPictureBullets();
  void ApplyWordAnld(const uint8_t* operand, int32_t size, TWordParaProps& target);

  // ---- pictures (WordPictures.cpp)

  // The inline picture of a picture character (nothing for an OLE object's).
  void ReadWordInlinePicture();

  // ---- drawn objects (WordDrawings.cpp)

  // The anchors, the BLIP store and every shape's BLIP and text box; read at the first anchor.
  void ReadWordDrawing();
  void WalkWordDrawing(size_t begin, size_t end, uint16_t parent, int depth, uint32_t& shape);
  // The drawn object anchored at cp: its picture, or its text box's paragraphs.
  void ReadWordDrawnObject(int64_t cp);
  void ReadWordShapePicture(int32_t bse, const TWordPicValues& values);
  // The paragraphs of a text box of a box story at the anchor, once.
  void PlaceWordTextBox(int story, int32_t box);
  void SwapWordWalkState(TWordWalkState& state);

  // ---- paragraph and table sprms (WordParaSprms.cpp)

  // A PAPX or a style's paragraph UPX: the style number, then sprms. For a style (baseStyle its
  // base's index or -1) the slots start not given, for a paragraph as its style's format.
  void ParseWordPapx(const uint8_t* papx, int32_t size, TWordParaProps& target, bool isStyle, int32_t baseStyle = -1);
  void ApplyWordParaSprms(const uint8_t* grpprl, int32_t size, TWordParaProps& target, bool isStyle);
  void ApplyWordParaSprm(const uint8_t* sprm, int32_t size, TWordParaProps& target, bool isStyle);
  void ApplyHugePapx(uint32_t position, TWordParaProps& target, bool isStyle);
  void ChangeWordTabs(const uint8_t* operand, int32_t size, TWordParaProps& target, bool isStyle, bool closeDistances);
  // The paragraph format of the model a paragraph's properties give.
  TParFormat WordParagraphFormat(const TWordParaProps& props) const;

  // ---- stories and pieces (WordText.cpp)

  void ReadWordStories();
  void ReadPieceTable();
  void ReadFilePieces();  // the pieces as the file gives them
  void ReadWordStory(int story);
  void ReadWordPiece(const TWordPiece& piece, int story, bool nextStartsAtEnd);
  void EndWordParagraph();
  void StartWordParagraph(uint64_t nextFc);
  // Moves the load's progress past the character being read (a paragraph end, a picture).
  void WordProgressAfterCharacter();
  // The model's format of the paragraph the properties in force describe (in a text box, with
  // the anchor's table membership).
  TParFormat CurrentWordParFormat() const;
  int64_t StoryStart(int story) const { return StoryStarts[story]; }

  // ---- story marks (WordMarks.cpp)

  void ReadWordBookmarks();
  // The headers and footers of every section, each into a story of its own; a section without
  // a story of a kind shows the previous section's.
  void ReadWordHeaders();
  void ReadWordHeader(TSection& section, int slot, int64_t firstCp, int64_t limitCp);
  void CollectStoryMarks(int story);
  void ProcessWordStoryMarks(int64_t cp);
  // A note reference ends behind its character, before the attributes of what follows it.
  void EndWordNoteRefAt(int64_t cp);

  // ---- fields and special characters (WordFields.cpp)

  // One character with sprmCFSpec; returns the position to go on from (after what it consumed).
  int32_t HandleWordSpecialChar(int32_t position);
  // The field types of the story's field table by CP, and the type at a CP (255: none).
  void IndexFieldTypes();
  int32_t FindWordFieldType(int64_t cp) const;
  bool IsInsideFieldInstruction() const;
  // The character at a position of the piece being read, as UTF-16.
  char16_t PieceUnit(int32_t position) const;
  // Whether a table of contents is among the open fields.
  bool IsInsideTocField() const;
  void ResetFields();

  // ---- property runs (WordRuns.cpp)

  void ReadWordBinTables();
  int64_t FindBinPage(const TWordBinTable& bins, uint64_t fc) const;
  bool LoadFkpPage(TWordFkpPage& cache, int64_t page);
  bool LoadRunProperties(bool papx, int64_t page, uint64_t fc);
  bool GetRunProperties(bool papx, uint64_t fc);
  void ComputeCharProperties();
  void ComputeParaProperties();
  void EmitWordCharAttributes();
  // The font 8-bit Word 6/95 text is shown in: a font the file gives no character set (or a
  // font the file does not name) takes the code page of the text's language, when that page is
  // not the one the font's own set gives anyway.
  int32_t Word6FontForLanguage(int32_t font, int32_t language) const;
  // The text the current font is for: the rest of the code-page run within the character run
  // (its span in the piece, and its characters).
  std::pair<size_t, size_t> CurrentFontSpan() const;
  std::u16string CurrentFontText() const;
  std::u16string CurrentFontText(size_t from, size_t to) const;
  // Whether a font of that code page shows that text as it is: ASCII, or characters the
  // single-byte page holds.
  bool FontPageHoldsCurrentText(int32_t codePage);
  // Converts that text into the code page of the font that shows it.
  void PutCurrentTextInPage(int32_t codePage);
  int32_t TextPosition = 0;  // the piece's character being read
  void ApplyPieceSprms(bool papx);
  // The picture scale the piece's modifiers give (sprmPicScale), 0 where they give none.
  void PiecePictureScale(int32_t& scaleX, int32_t& scaleY) const;

  // ---- state

  TLoadState& State;
  TDoc& Doc;
  TDocBuilder Builder;
  const uint8_t* Fib;
  bool IsWord97 = true;
  bool IsComplex = false;
  int MainStream = -1;
  int TableStream = -1;
  int DataStream = -1;
  uint64_t MainSize = 0;
  uint64_t TableSize = 0;
  uint64_t DataSize = 0;
  uint8_t DopImage[500] = {};

  int64_t StoryLengths[kWordStoryCount] = {};
  int64_t StoryStarts[kWordStoryCount] = {};
  std::vector<TWordPiece> Pieces;
  std::vector<uint8_t> Clx;
  std::vector<std::pair<size_t, size_t>> Prcs;  // offset and size of each Prc grpprl in Clx

  // Story marks (the walk's own in TWordWalkState).
  std::vector<uint8_t> BookmarkNames, BookmarkStarts, BookmarkEnds, FootnoteRefs, FootnoteTexts, EndnoteRefs,
      EndnoteTexts, HeaderTexts, TextboxTexts, HeaderTextboxTexts;
  std::vector<TField*> FootnoteList, EndnoteList;  // nullptr for a reference in deleted text
  std::vector<TField*> NoteContainers;

  // Property runs (the pages, runs and formats in force are the walk's).
  TWordBinTable PapxBins, ChpxBins;
  TWordSprmContext SprmContext;
  std::vector<int32_t> FontMap;
  std::vector<int32_t> FontCharsets;  // the file's fonts' character sets, in file order
  // The fonts (font-manager indexes) the font table gives a character set other than
  // DEFAULT_CHARSET.
  std::set<int32_t> FontsGivenASet;
  // The style sheet's standard font, which text that names no font is set in (kUndefined: the
  // sheet names none the font table holds; the program's default font stands in).
  int32_t StandardFont = kUndefined;
  // The font East Asian text takes when its run hints at East Asian text but names no East Asian
  // font and its font is of no East Asian set (kUndefined: none).
  int32_t EastAsianFallbackFont = kUndefined;
  int32_t Language = 0;
  bool PieceSprmMode = false;
  bool InHugePapx = false;
  int32_t StyleBaseForTabs = -1;

  // PICF data; only grows.
  std::vector<uint8_t> PictureBuffer;

  // Drawn objects: the anchors of the main text and of the headers, the drawing, its BLIP store
  // (offset and size of each FBSE record) and its shapes by id.
  bool DrawingRead = false;
  std::vector<uint8_t> ShapeAnchors, HeaderShapeAnchors, Drawing;
  std::vector<std::pair<size_t, size_t>> DrawingBses;
  std::map<uint32_t, TWordShape> DrawingShapes;
  // The boxes of each box story placed so far.
  std::set<int32_t> PlacedTextBoxes[2];
  // While a text box is read: the anchor paragraph's table membership (else -1).
  int32_t TextBoxTable = -1;

  // Picture bullets: the picture index the LVL read last names (-1: none), the levels of the
  // document's lists that name one, and the pictures of the hidden bookmark, while it is open.
  int32_t LevelBulletIndex = -1;
  struct TWordBulletLevel {
    TAutoList* List;
    int32_t Level;
    int32_t Index;
  };
  std::vector<TWordBulletLevel> BulletLevels;
  std::vector<TDocPicture*> BulletPictures;
  int32_t BulletBookmarkEnd = -1;  // the end number of the open "_PictureBullets" bookmark
  int32_t CaretBookmark = -1;      // the number of the last "_CursorPos_" bookmark met

  // The section table and its descriptor count.
  std::vector<uint8_t> SectionTable;
  int32_t SectionCount = 0;
  // The header and footer presence bits of each section of the document (Word 6/95).
  std::vector<int32_t> SectionHeaderBits;
  // The normalised header table: story-relative CPs, six per section.
  std::vector<int64_t> HeaderBounds;

  // Styles: the list being read (nullptr after), and each style's formats by index.
  const TStyleList* ReadingStyles = nullptr;
  std::vector<TParFormat> StyleParFormats;
  std::vector<TCharFormat> StyleCharFormats;
  // The character styles: they stay the reader's own and reach the text as its formatting.
  struct TWordCharStyle {
    int32_t Istd;
    int32_t Sti;
    TCharFormat Format;  // along the chain; kUndefined where the style gives nothing
  };
  std::vector<TWordCharStyle> CharStyles;
};
