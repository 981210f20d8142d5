#pragma once
// The DOCX writer: a document, or the range a save asks for, as an Office Open XML package.
// Every part is built as an element tree of one XML run, turned into text and packed straight
// into the save's output, so the save dispatcher's one temporary file and rename stand between
// the package and the file it replaces: a save that fails part way leaves the old file as it was.
//
// DocxWriter.cpp holds the entry, the package (content types, relationships), the settings and
// properties parts; DocxWriterFormats.cpp paragraph and run properties, styles and numbering;
// DocxWriterText.cpp stories, paragraphs, runs, fields, bookmarks, notes, sections, headers and
// footers; DocxWriterTables.cpp tables and pictures.
//
// The writer never changes the document: the style ids it makes, the note-reference styles it
// adds to the styles part, the styles list levels link to and the bookmark ids are its own.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/Positions.h"
#include "document/StyleList.h"

class TAutoList;
class TDoc;
class TDocObject;
class TField;
class TPar;
class TSaveContext;
class TSection;
class TTableRow;
class TXML;
class TXmlRun;
struct TNoteOptions;
struct TTableBorder;

// The writer of format 2: 0 written, 2 failed. Any error raised while writing is caught here.
uint8_t WriteDocx(TSaveContext& context);
// The clock whose time WriteDocx stores with the package's entries; empty (the start): now.
void SetDocxWriterClock(std::function<std::time_t()> clock);

// The header every part is written with: the declaration and one carriage return.
inline constexpr std::string_view kDocxPartHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r";

// The width a DOCX reader gives a table border the package does not state.
inline constexpr int32_t kDocxUnstatedBorderWidth = 10;

// The rows of the extension table, in order: "emf", "jpeg", "png", "rels", "wmf", "xml".
enum TDocxDefaultExt : int { deEmf, deJpeg, dePng, deRels, deWmf, deXml, kDocxDefaultExtCount };

// Where an element of a paragraph is being added and with which character attributes.
struct TDocxParagraphState {
  int32_t Index = 0;
  TPar* Par = nullptr;
  TXML* Container = nullptr;
  TXML* P = nullptr;
  TXML* PPr = nullptr;
  TXML* Run = nullptr;  // the current run, or none
  TCharFormat Attrs{};
  int32_t CodePage = 1252;
  bool MarkSeen = false;  // a paragraph end, a break or a section break was met
  bool RangeEnd = false;  // the range's last paragraph
  int32_t Style = 0;
  TXML* TextElement = nullptr;  // the run's "t" that Text goes into
  std::u16string Text;
  const TSection* Section = nullptr;  // the section a section break here ends
  TCharFormat MarkAttrs{};
  bool MarkAttrsTaken = false;
  // A SYMBOL field written as its symbol element: its result is passed over up to its end.
  const TField* SymbolField = nullptr;
};

// One range being written (the body, a note, a header or footer).
struct TDocxRangeState {
  TDocRange Range;
  int32_t TableDepth = 0;  // -1: tables are written as plain paragraphs
  int32_t Story = 0;
  std::vector<TField*> DeferredEnds;
  // The range is a whole story: its last paragraph ends every field still open.
  bool WholeStory = true;
};

// A face the parts name and the charsets of the fonts it was named for, in the order met: where
// no text decides the font (styles, paragraph marks, tabs, breaks), for runs of ASCII text and
// for other text. The reader gives text the variant of its face that the text's code page asks
// for, so only where no text decides it does the font table's charset come back.
struct TDocxFace {
  AnsiString Name;
  std::vector<int32_t> Charsets;
  std::vector<int32_t> AsciiCharsets;
  std::vector<int32_t> TextCharsets;
};

class TDocxWriter {
public:
  explicit TDocxWriter(TSaveContext& context);
  ~TDocxWriter();
  TDocxWriter(const TDocxWriter&) = delete;
  TDocxWriter& operator=(const TDocxWriter&) = delete;

  // Builds every part.
  void Build();
  // The parts as (entry name, text), in the order they were made.
  std::vector<std::pair<std::string, std::string>> Parts() const;
  // Builds the parts and packs them into the save's output; false when packing failed.
  bool Write();

  // The moment stored with the archive's entries; empty: now.
  std::function<std::time_t()> Clock;

  // ---- package (DocxWriter.cpp)
  TXML& AddRoot(std::string_view name, std::string_view fileName);
  void AddDefault(int row);
  void AddOverride(std::string_view partName, std::string_view contentType);
  // The relationship id of a target of the source part, made when new (external ones always).
  std::string AddRelationship(TXML& source, std::string_view type, std::string_view target, bool external);
  static void AddPartNamespaces(TXML& root);
  void WriteSettings();
  void WriteDocProperties();
  // The font table, when a face the parts name carries a charset of its own: each face once.
  void WriteFontTable();
  // What the run of a font holds: no text (0), ASCII text only (1) or other text (2).
  void NoteFace(int32_t font, int text);

  // ---- formats, styles, numbering (DocxWriterFormats.cpp)
  TXML* WriteParaProps(const TParFormat& format, TXML& parent, int32_t styleIndex);
  void WriteTabs(TXML& tabs, const TParFormat& format, int32_t styleIndex);
  TXML* WriteRunProps(const TCharFormat& format, TXML& parent);
  void PrepareStylesAndLists();
  void WriteNumbering();
  void WriteStyles();
  // What a paragraph of a style starts from: the style's character format along its chain over
  // the run defaults, and its paragraph format along the chain (with the style's list level)
  // over the paragraph defaults. Both as the reader resolves them.
  const TCharFormat& StyleRunBase(int32_t style);
  const TParFormat& StyleParBase(int32_t style);
  const AnsiString& StyleId(int32_t style) const;

  // ---- text (DocxWriterText.cpp)
  void WriteStory(const TDocRange& range, TXML& owner, TXML& container, bool mainText);
  void WriteRange(TDocxRangeState& range, TXML& container);
  void WriteParagraph(int32_t index, int32_t from, int32_t to, TXML& container, TDocxRangeState& range);
  TXML& CurrentRun(TDocxParagraphState& par);
  // Text goes into the current run's last "t" (made when needed).
  void AppendText(TDocxParagraphState& par, std::u16string_view text);
  void EndRun(TDocxParagraphState& par);
  void WriteFieldMark(bool start, TField& field, TDocxParagraphState& par, TDocxRangeState& range);
  void DeferEndsAfterRowEnd(int32_t rowEndPar, TDocxRangeState& range);
  void WriteNote(TField& reference, TDocxParagraphState& par);
  void WriteSectionProps(const TSection& section, TXML& parent);
  void WriteNoteProps(const TNoteOptions& options, TXML& element);
  void WriteHeaderFooterRef(int slot, const TSection& section, TXML& sectPr);
  // The bookmark id of a field: its place in the document's field list.
  int32_t BookmarkId(const TField& field) const;

  // ---- tables and pictures (DocxWriterTables.cpp)
  void WriteTable(TDocxRangeState& range, TXML& container);
  void WriteTableProps(const TTableRow* previous, const TTableRow& row, TXML& element);
  static void WriteBorder(const TTableBorder& border, TXML& element);
  static void AddDxaWidth(int32_t value, TXML& element);
  std::string WriteMediaFile(TDocObject& picture);
  void WriteInlinePicture(TDocObject& picture, TXML& run);
  void WriteVmlPicture(TDocObject& picture, TXML& parent);

  // ---- state
  TSaveContext& Context;
  TDoc& Doc;
  std::unique_ptr<TXmlRun> Xml;
  std::vector<TXML*> Roots;
  std::unordered_map<const TXML*, TXML*> RelationshipsOf;
  // The ids given to each part's internal targets ("relationships file|target").
  std::unordered_map<std::string, std::string> RelationshipIds;
  bool DefaultWritten[kDocxDefaultExtCount] = {};
  int32_t RelCounter = 0;
  TXML* ContentTypes = nullptr;
  TXML* DocumentRoot = nullptr;
  TXML* RelOwner = nullptr;
  bool WritingStyles = false;
  int32_t WritingStyle = -1;  // the style whose properties are being written
  int32_t PictureCounter = 0;
  int32_t DrawingCounter = 0;  // "wp:docPr" ids, unique in the package
  int32_t HeaderCounter = 1;
  int32_t FooterCounter = 1;
  TXML* FootnotesRoot = nullptr;
  TXML* EndnotesRoot = nullptr;
  int32_t FootnoteIds = 2;
  int32_t EndnoteIds = 2;
  bool FootnoteRefRun = false;
  bool EndnoteRefRun = false;
  bool FieldMarkRun = false;
  std::vector<TField*> OpenFields;
  TCharFormat DefaultRunFormat{};
  std::vector<std::pair<std::string, std::string>> MediaFiles;  // entry name, bytes
  // The faces "rFonts" named, in the order first named, and the runs of the text with the font
  // each names (whether a run holds text is known once it is written).
  std::vector<TDocxFace> Faces;
  std::vector<std::pair<TXML*, int32_t>> RunFonts;
  // The run properties written where no text decides the font's charset (styles, marks), with
  // the font: those whose charset is not the one the font table gives the face get it privately.
  std::vector<std::pair<TXML*, int32_t>> PlainFonts;
  bool WritingRun = false;

  // Styles: the document's styles, then the note-reference styles of this write (character
  // styles), each with the id made for it.
  TStyleList Styles;
  int32_t DocumentStyleCount = 0;
  int32_t FootnoteRefStyle = -1;
  int32_t EndnoteRefStyle = -1;
  std::vector<AnsiString> StyleIds;
  std::vector<TCharFormat> RunBases;
  std::vector<TParFormat> ParBases;
  std::vector<uint8_t> BasesMade;
  // The style each written list level links to (-1 none), by list and level.
  std::unordered_map<const TAutoList*, std::vector<int32_t>> LinkedStyles;
  // Bullet pictures and their numbers in the numbering part.
  std::unordered_map<const TDocObject*, int32_t> BulletNumbers;
  std::unordered_map<const TField*, int32_t> FieldIds;
};
