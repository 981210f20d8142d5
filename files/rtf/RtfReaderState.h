#pragma once
// The RTF reader's parser: the group and word scanner over the load's read window and the
// state it keeps while it reads (group stack, tables, lists, fields, the row under definition).
// Only the reader's own files include it; the rest of the program calls ReadRtfDocument.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/TabTables.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/AutoList.h"
#include "document/TableRow.h"
#include "files/DocBuilder.h"
#include "files/rtf/RtfWords.h"

class TDoc;
class TDocObject;
class TDocOLEObject;
class TDocPicture;
class TField;
class TLoadState;
class TPar;
class TSection;
class TStyle;
class TStyleList;
struct TRtfPictureRead;

// What ScanWord answers for "\nestcell", which the table does not hold: a cell of a nested
// table ends, and its text goes on in a paragraph of its own within the outer cell.
inline constexpr int kRtfWordNestCell = -2;

// The list slot of a paragraph that "\ls0" took out of its style's list, until the styles are
// settled (it then holds 0, no list).
inline constexpr int32_t kRtfNoList = -1;

// Groups nested deeper than this are skipped whole.
inline constexpr int kRtfMaxGroupDepth = 1000;

// Bits of the reader's flag word.
enum TRtfReaderFlag : uint16_t {
  rfMacCharset = 0x001,      // 8-bit text is Mac Roman
  rfStyleSheet = 0x002,      // words go to the current style's records
  rfEndnote = 0x004,         // \ftnalt seen in the note being read
  rfNoBookmarks = 0x008,     // a header or footer is being read
  rfSkipText = 0x010,        // \deleted: no characters are stored
  rfTocResult = 0x020,       // inside the result of a table-of-contents field
  rfInstruction = 0x040,     // a field instruction is being read
  rfListPictures = 0x080,    // pictures go to the bullet pictures
  rfInObject = 0x100,        // a picture becomes the object's image
  rfInOverride = 0x200,      // level words go to the override's levels
  rfOverrideStart = 0x400,   // \listoverridestartat seen in the override
};

// What the reader saves when a group opens and restores when it closes.
struct TRtfGroupState {
  TCharFormat Char;
  TParFormat Par;
  int32_t UnicodeSkip = 1;
  uint16_t SkipText = 0;
};

// An entry of the file's font table.
struct TDocFontInfo {
  int32_t Number = 0;      // as the file numbers it
  int32_t FontIndex = 0;   // in the process-wide font table
  AnsiString Name;
  int32_t Charset = kUndefined;  // not given
  uint8_t PitchAndFamily = 0;    // the kind (\froman, \fswiss ...) and pitch (\fprq) given, 0 none
};

// How the paragraph-ending words end the current paragraph.
enum class TRtfParEnd : uint8_t { Par, Cell, Row, Sect };

// A list made from old-style numbering of one paragraph, with the texts around its number.
struct TRtfOldList {
  TAutoList* List = nullptr;
  int32_t Level = 0;
  AnsiString Before[kListLevels];
  AnsiString After[kListLevels];
  TAutoList* MergedInto = nullptr;
  uint16_t LevelsGiven = 0;  // bit per level that a paragraph's numbering defined
};

// A character style of the file's style sheet: kept by the reader, not by the document.
struct TRtfCharStyle {
  int32_t Number = 0;
  AnsiString Name;
  TCharFormat Char;
};

// The links of a style as the file numbers them (kUndefined: not given).
struct TRtfStyleLinks {
  int32_t BasedOn = kUndefined;
  int32_t Next = kUndefined;
};

// The index of the last style whose number in the file is number; 0 when none.
int32_t FindStyleByFileNumber(const TStyleList& list, int32_t number);
// Breaks based-on loops (the first style is based on nothing; a style that closes a loop is
// based on the first style) and completes the toggles of 129 from the inherited values.
void ResolveStyleLinks(TStyleList& list, const TCharFormat& defaults);

// A list level of a list override: what the override gives (kUndefined or 255: not given).
struct TRtfOverrideLevel {
  int32_t StartValue = kUndefined;
  int32_t NumberFormat = kUndefined;
  int32_t Alignment = 255;
  int32_t Follow = 255;
  int32_t NoRestart = 255;
  WideString Text;
  TCharFormat Char;  // every slot undefined
  TParFormat Par;
  TRtfOverrideLevel();
};

// A list as the list table defines it, before overrides turn it into document lists.
struct TRtfListRead {
  std::unique_ptr<TAutoList> List = std::make_unique<TAutoList>();
  int32_t Id = 0;
  int32_t LevelsRead = 0;
};

class TRtfReader {
public:
  explicit TRtfReader(TLoadState& state);
  ~TRtfReader();
  TRtfReader(const TRtfReader&) = delete;
  TRtfReader& operator=(const TRtfReader&) = delete;

  // Reads the whole input; exceptions from the window (a cancelled read) pass through.
  void Read();

  // ---- the read window

  // Keeps the window filled and answers whether unread bytes remain.
  bool More();
  // Whether the current group goes on; its closing brace is consumed when it does not.
  bool InGroup();
  uint8_t At(int32_t offset = 0) const;
  char* Here() const;
  // Moves the read position on, never past the window's data.
  void Advance(int32_t count);
  // Skips count raw bytes (\bin), as many as there are.
  void SkipBytes(int64_t count);

  // ---- groups

  // Reads one group from its "{" (or, at the top level, from the first byte).
  void ParseGroup(bool push);
  // Reads the rest of the current group as text and words, up to and including its "}".
  void ParseBody();
  // Skips the rest of the group whose "{" is at the read position (or that the position lies
  // in): to just after its matching "}".
  void SkipGroup();
  // Skips from inside a group to just after its "}".
  void SkipRest();
  // The destination index of the group starting at the read position, or -1; ignorable is set
  // for a "{\*" group (which the dispatch takes whether its word is known or not).
  int FindDestination(bool& ignorable);
  // Hands a destination group to its handler (or skips it).
  void DispatchDestination(int index, bool ignorable);
  // Runs the handler of a destination; false (nothing consumed) for one without a handler.
  bool HandleDestination(int index, bool ignorable);
  // Moves past "{", "\*" when ignorable, "\" and the destination's word.
  void EnterDestination(bool ignorable);
  // Counts a group level for the nesting cap while it lives.
  class TDepthCounter {
  public:
    explicit TDepthCounter(TRtfReader& reader) : FDepth(reader.Depth) { ++FDepth; }
    ~TDepthCounter() { --FDepth; }
    TDepthCounter(const TDepthCounter&) = delete;
    TDepthCounter& operator=(const TDepthCounter&) = delete;
    bool TooDeep() const { return FDepth > kRtfMaxGroupDepth; }

  private:
    int& FDepth;
  };
  void PushState();
  void PopState();
  // Restores the group state without restating the character format in the paragraph (after
  // reading into a paragraph that is dropped).
  void PopStateQuietly();

  // ---- words

  // Scans the control word at the read position (just after the backslash), moves past it and
  // answers its index, -1 for a word not in the table. \bin is stepped over here.
  int ScanWord();
  void ApplyControlWord(int index, TCharFormat* charTarget, TParFormat* parTarget);
  // ApplyControlWord with the targets of the mode: the current style in style-sheet mode, else
  // the current character format and paragraph.
  void ApplyWord(int index);
  int32_t Param() const;        // N: the parameter, 0 when absent
  int32_t ParamOrOne() const;   // N1: the parameter, 1 when absent
  bool HasParam() const;

  // ---- text

  bool AppendSpecialChar(uint8_t byte);
  void AppendPlainText(const char* text, int32_t count);
  // The code page of the current font when it is a double-byte one (Japanese, Chinese, Korean),
  // else 0. Text in such a font is stored as UTF-16 characters: the paragraphs keep 8-bit text
  // only in single-byte code pages.
  int32_t DoubleByteCodePage() const;
  // Decodes the escape run at the read position and stores it (unless skipping text).
  void ReadEscapeRun();
  // "\u": the character as N taken modulo 65536; its 8-bit fallback is returned and the
  // fallback characters of the file are skipped.
  char16_t ReadUnicodeChar(uint8_t& fallback, int& codePage);
  void StoreUnicodeChar();
  // Collects the text of the current group up to its "}" (left for the caller) or, with a
  // terminator, until the text ends with it.
  void ReadGroupText(AnsiString& text, int terminator = -1);
  void ReadGroupTextW(WideString& text);
  void CollectText(struct TRtfTextSink& sink, int terminator);
  // Reads 8-bit text of a destination group and consumes its "}".
  AnsiString ReadDestinationText();

  // ---- character and paragraph formats

  void SetCharAttr(TCharFormat* target, int slot, int32_t value, bool hyperlinkCheck);
  void ResetCharFormat(TCharFormat* target);
  bool SuppressedByHyperlinkStyle(int slot, int32_t value) const;
  void AppendCharRecord(int slot, int32_t value);
  // Registers the collected tab stops in a paragraph format's tab slot.
  void RegisterTabs(TParFormat& format);
  void EndParagraph(TRtfParEnd kind);
  // A new paragraph after the one just ended: it takes the ended paragraph's format and
  // restates the character format in force.
  void StartNextParagraph();
  int32_t ColorAt(int32_t index) const;
  int32_t FindFontEntry(int32_t number) const;
  int32_t LangIdToLcid(int32_t id) const;
  // Document-level words (sections, tables, the document's options), by index.
  void ApplyDocumentWord(int index);
  // The style whose number in the file is number (0 when none).
  int32_t StyleIndexOfNumber(int32_t number) const;
  // "\ls": the list slot of the target, or the override's list number.
  void ApplyListNumber(int32_t number, TParFormat* target);
  // Shape text: table rows are not made and "\row" is ignored.
  bool TablesFlattened() const;
  // Content meant for a note, header or footer: no sections, notes or page breaks are made.
  bool InSecondaryStory() const;

  // ---- destinations of tables and information

  void ReadFontTable();
  TDocFontInfo ReadFontEntry(bool grouped);
  void ReadColorTable();
  // The process-wide font table: an entry for a name and charset (kUndefined: any), an entry's
  // charset, the same face in another charset.
  int32_t FontIndexOf(const AnsiString& name, int32_t charset);
  int32_t FontCharsetOf(int32_t font) const;
  int32_t FontVariantOf(int32_t font, int32_t charset);
  // The code page plain characters of a font are read in (that of a symbol font, and any page
  // below 1250, read as 1252).
  int32_t FontCodePageOf(int32_t font) const;

  // ---- sections, tables and the document's options (RtfDocumentWords.cpp)

  TSection* CurrentSection() const;
  TSection* FirstSection() const;
  // The border the next style, width and colour words go to.
  void SetBorderTargets(TTableBorder* border);
  void EndCell();
  void EndRow();
  void EndSection();
  // A new row definition: automatic borders and background, no pattern or shading.
  void StartRowDefinition();

  // ---- destinations of information (RtfDestinations.cpp)

  void ReadInfoText(int index);
  TDateTime ReadDateGroup();
  void ReadUnicodePair();
  void ReadUnicodeDestination();

  // ---- lists (RtfLists.cpp)

  // Reads the rest of a group of the list tables, keeping its text and formatting out of the
  // document.
  void ParseListGroup();
  void ReadListTable();
  void ReadList();
  void ReadListLevel();
  void ReadLevelText();
  void ReadListOverride();
  void ReadOverrideLevel();
  void ReadListPictures();
  void ReadOldNumbering();
  // The numbering into the paragraph format target (a copy of the paragraph's, or the style's).
  void ReadOldNumbering(TParFormat* target);
  // The level words inside "\listlevel" and "\pn"; false for a word that is no level word.
  bool ApplyLevelWord(int index, TListLevel& level, TRtfOverrideLevel* override);
  // Old-style numbering makes one list per paragraph: lists of consecutive numbered paragraphs
  // become one list, equal bullet lists one (only when the file has no list table).
  void MergeOldStyleLists();

  // ---- fields and bookmarks (RtfFields.cpp)

  void ReadField();
  void ReadFieldInstruction();
  TField* CreateFieldFromInstruction(const AnsiString& instruction, int type);
  void ReadBookmarkStart();
  void ReadBookmarkEnd();

  // ---- notes, headers, footers and shapes (RtfStories.cpp)

  void ReadNote();
  void ReadHeaderFooter(int kind);
  void ReadShapeInstance();
  TParFormat StoryParFormat() const;

  // ---- pictures and objects (RtfPictures.cpp)

  void ReadPictureGroup();
  bool ReadPicture(TDocPicture& picture);
  void ReadPictureProps(TDocObject* target);
  // One "{\sp{\sn name}{\sv value}}" pair, from inside its group to its end.
  void ReadShapeProperty(TDocObject* target);
  void ReadObject();
  // Appends hex data of a picture or object to buffer, bounded by the file's size and the
  // picture budget (beyond them the data is dropped and HexOverflow set). True when the group's
  // "}" ended the data (and was consumed); with stopAtWord a backslash ends it too.
  bool ReadHexData(std::vector<uint8_t>& buffer, bool stopAtWord);
  // The placeholder of an INCLUDEPICTURE field whose result is empty.
  std::unique_ptr<TDocPicture> MakePlaceholderPicture();

  // ---- the style sheet (RtfStyleSheet.cpp)

  void ReadStyleSheet();
  void ReadStyleEntry(TStyleList& list, std::vector<TRtfStyleLinks>& links);
  void ReadStyleHotKey(TStyle& style);
  // Built-in styles identified, languages unset, headings' outline levels, list numbers of
  // styles turned into the document's lists, and paragraphs given their style's list.
  void FixStyles();

  // ---- the end of the read

  // Paragraphs of notes, headers and footers go behind the main text; range objects learn
  // where their marks stand; lists named by number in styles and paragraphs are resolved.
  void FinishRead();

  // ---- state

  TLoadState& State;
  TDoc* Doc;
  // The paragraph being filled, the character format in force, stories, waiting fields and
  // the lists that list numbers name.
  TDocBuilder Builder;
  std::vector<TRtfGroupState> Stack;
  int32_t UnicodeSkip = 1;
  uint16_t Flags = 0;
  TRtfWord Word;
  int32_t WordParam = 0;
  int32_t WordParamLength = 0;
  // The document's code page from \ansicpg (0: not given): fonts without a charset and text
  // read as UTF-16 take it.
  int32_t AnsiCodePage = 0;
  // The records words go to in style-sheet mode.
  TCharFormat* StyleChar = nullptr;
  TParFormat* StylePar = nullptr;
  int Depth = 0;
  std::vector<TDocFontInfo> Fonts;
  bool FontsSorted = false;
  std::vector<int32_t> Colors;
  TTabTable Tabs;
  uint8_t PendingTabKind = 0;
  uint8_t PendingTabLeader = 0;
  int32_t DefaultLanguage = 0;
  int32_t WidowControl = 0;

  bool FlattenTables = false;
  bool SecondaryStory = false;
  int32_t SectionCountAtStart = 1;

  // The row and cell under definition.
  TTableRowFormat RowDef;
  TTableCell CellDef;
  int32_t CellsEnded = 0;
  TTableBorder* BorderStyleTarget = nullptr;
  TTableBorder* BorderWidthTarget = nullptr;
  TTableBorder* BorderColorTarget = nullptr;
  // The paragraph's border and shading as their words build them up: a side word, then the
  // style, width and colour words that follow it; the background, pattern colour and percentage.
  struct TParBorderRead {
    uint32_t Sides = 0;
    int32_t Style = 0;
    int32_t Width = 0;
    uint32_t Color = 0;
  } ParBorder;
  bool ParBorderWords = false;    // style, width and colour words go to the paragraph's border
  bool ParBorderPending = false;  // a side word waits for its style
  struct TParShadingRead {
    int32_t Back = -1;     // colour; -1 not given
    int32_t Fore = -1;
    int32_t Percent = -1;  // hundredths of a percent
  } ParShade;
  // Applies a paragraph border or shading word to target; false when the word is none of them.
  bool ApplyParDecorationWord(int index, TParFormat* target);
  int32_t CurrentColumn = 0;
  // A nested table is read into its cell: its fallback text must not follow.
  bool NestedTableRead = false;

  int32_t DateParts[6] = {};

  // The field whose instruction was read.
  TField* CurrentField = nullptr;

  // Objects and pictures.
  TDocOLEObject* Object = nullptr;
  TDocObject* PropsTarget = nullptr;
  std::vector<TDocPicture*> BulletPictures;
  // Where the raw bytes of "\bin" go (a picture's data); nullptr: they are skipped.
  std::vector<uint8_t>* BinTarget = nullptr;
  bool HexOverflow = false;

  // Lists.
  std::vector<TRtfListRead> ListsRead;
  TRtfOverrideLevel OverrideLevels[kListLevels];
  int32_t OverrideListId = 0;
  int32_t OverrideListNumber = 1;
  bool OverrideNumberedZero = false;  // the override said \ls0
  int32_t OverrideLevelIndex = 0;
  TListLevel* LevelTarget = nullptr;
  TRtfOverrideLevel* OverrideTarget = nullptr;
  std::vector<TRtfOldList> OldLists;
  AnsiString PnTextBefore;
  AnsiString PnTextAfter;
  int32_t ListIdTarget = 0;

  std::vector<TRtfCharStyle> CharStyles;
};
