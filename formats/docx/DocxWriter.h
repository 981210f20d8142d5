#pragma once
// The DOCX writer: a document, or the range a save asks for, as an Office Open XML package.
// Every part is written as XML text while it is made, with no element tree: the document part
// and the note parts, which grow with the document, are deflated as they are written and held
// compressed; the small parts are held as text; the list parts (content types, relationships)
// are written once everything is known. All of them are packed into the save's output in the
// order they were begun, so the save dispatcher's one temporary file and rename stand between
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
#include "formats/xml/XmlStreamWriter.h"
#include "formats/zip/ZipFile.h"

class TAutoList;
class TDoc;
class TDocObject;
class TField;
class TPar;
class TSaveContext;
class TSection;
class TTableRow;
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

// A part of the package: its entry name and its text, or its text deflated as it was written.
// The list parts (content types, relationships) gather their elements in Items and get their
// text when the package is packed.
struct TDocxPart {
  std::string Name;
  std::string Text;
  std::unique_ptr<TZipDeflatedEntry> Packed;
  std::unique_ptr<TXmlTextSink> Sink;  // hands a streamed part's text to Packed
  std::string Root;   // a list part: its root's start tag, and its end tag
  std::string Close;
  std::string Items;  // a list part: its elements
};

// A paragraph being written. Its properties are written last (the mark's attributes and the
// section it ends come at their end) and so wait in PPr; its runs and other children wait in
// Body; elements that follow it in its container in After.
struct TDocxParagraphState {
  int32_t Index = 0;
  TPar* Par = nullptr;
  TXmlStreamWriter* Container = nullptr;
  TXmlStreamWriter PPr;
  TXmlStreamWriter Body;
  TXmlStreamWriter After;
  bool OwnPPr = false;  // PPr was begun for the mark and section only
  // The current run, when RunOpen, is written in Body: where it began (it goes again when it
  // holds nothing), whether it has properties and where they end (a run without text may have
  // to say its font's charset there), the font they name (-1: none), its place among the runs of
  // the write, and the text of its last "t" to come.
  bool RunOpen = false;
  TXmlStreamWriter::TMark RunMark;
  bool RunHasProps = false;
  size_t RunPropsEnd = 0;
  int32_t RunFont = -1;
  int64_t RunOrder = 0;
  bool RunAsciiText = false;  // a "t" of ASCII only was written in the run
  bool RunOtherText = false;  // a "t" with other text
  bool TextOpen = false;      // Text goes into a "t" that is the run's last child
  bool TextAscii = false;     // Text is ASCII only
  std::u16string Text;
  TCharFormat Attrs{};
  int32_t CodePage = 1252;
  bool MarkSeen = false;  // a paragraph end, a break or a section break was met
  bool RangeEnd = false;  // the range's last paragraph
  int32_t Style = 0;
  const TSection* Section = nullptr;  // the section a section break here ends
  TCharFormat MarkAttrs{};
  bool MarkAttrsTaken = false;
  // A SYMBOL field written as its symbol element: its result is passed over up to its end.
  const TField* SymbolField = nullptr;

  void Reset();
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

// A face the parts name and its charset in the font table. Where no text decides a font's
// charset (styles, paragraph marks, runs of tabs or breaks), the reader gives the face the font
// table's charset: the first such use of a face sets it, and a later one of another charset says
// its own privately. A face no such use names takes the charset of its first run of text other
// than ASCII, else of its first run of ASCII text (which the text decides again when read).
// The table lists the faces that styles and marks name in the order they first name them, then
// the faces only runs name, in the order of their runs.
struct TDocxFace {
  AnsiString Name;
  bool HasTable = false;     // Table is set:
  int32_t Table = 0;         // the charset where no text decides it
  int64_t MarkOrder = -1;    // the order of the first style or mark naming it; -1: none
  int64_t RunOrder = -1;     // the place of the first run naming it; -1: none
  int64_t TextOrder = -1;    // the first run of other text, and its charset
  int32_t TextCharset = -1;
  int64_t AsciiOrder = -1;   // the first run of ASCII text, and its charset
  int32_t AsciiCharset = -1;
};

class TDocxWriter {
public:
  explicit TDocxWriter(TSaveContext& context);
  ~TDocxWriter();
  TDocxWriter(const TDocxWriter&) = delete;
  TDocxWriter& operator=(const TDocxWriter&) = delete;

  // Writes every part; false when a part could not be written.
  bool Build();
  // Builds the parts and packs them into the save's output; false when writing or packing failed.
  bool Write();

  // The moment stored with the archive's entries; empty: now.
  std::function<std::time_t()> Clock;

  // ---- package (DocxWriter.cpp)
  // A part held as text, and one deflated as it is written (its writer hands the text on).
  TDocxPart& AddPart(std::string_view fileName);
  TDocxPart& AddStreamedPart(std::string_view fileName, TXmlStreamWriter& out);
  // A list part of that root start tag.
  TDocxPart& AddListPart(std::string_view fileName, std::string root, std::string_view rootName);
  // Starts a part's text: the declaration, then the root element (left open).
  static void StartPart(TXmlStreamWriter& out, std::string_view rootName);
  // Ends the root and keeps the text in the part; false when a streamed part failed.
  bool FinishPart(TDocxPart& part, TXmlStreamWriter& out);
  void AddDefault(int row);
  void AddOverride(std::string_view partName, std::string_view contentType);
  // The relationship id of a target of the source part, made when new (external ones always).
  std::string AddRelationship(const TDocxPart& source, std::string_view type, std::string_view target, bool external);
  static void AddPartNamespaces(TXmlStreamWriter& out);
  void WriteSettings();
  void WriteDocProperties();
  // The font table, when a face the parts name carries a charset of its own: each face once.
  void WriteFontTable();
  // A font named where no text decides its charset, by a style or mark or by a run: true when
  // its charset must be said privately (it is not the one the font table gives its face).
  bool NotePlainFont(int32_t font, bool mark);
  // A run naming a font, at its place among the runs, holding no text (0), ASCII text only (1)
  // or other text (2).
  void NoteRunFont(int32_t font, int64_t order, int text);
  TDocxFace* FaceOf(int32_t font);

  // ---- formats, styles, numbering (DocxWriterFormats.cpp)
  // Paragraph properties ("pPr") as a child of out's open element, when any slot is set: true
  // when written. With leaveOpen the "pPr" stays open for more.
  bool WriteParaProps(const TParFormat& format, TXmlStreamWriter& out, int32_t styleIndex, bool leaveOpen = false);
  void WriteTabs(TXmlStreamWriter& out, const TParFormat& format, int32_t styleIndex);
  // Run properties ("rPr") as a child of out's open element, when any slot is set: true when
  // written.
  bool WriteRunProps(const TCharFormat& format, TXmlStreamWriter& out);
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
  void WriteStory(const TDocRange& range, const TDocxPart& owner, TXmlStreamWriter& container, bool mainText);
  void WriteRange(TDocxRangeState& range, TXmlStreamWriter& container);
  void WriteParagraph(int32_t index, int32_t from, int32_t to, TXmlStreamWriter& container, TDocxRangeState& range);
  // The current run, begun when there is none.
  void CurrentRun(TDocxParagraphState& par);
  // Text goes into the current run's last "t" (made when needed).
  void AppendText(TDocxParagraphState& par, std::u16string_view text);
  void AppendAscii(TDocxParagraphState& par, std::string_view text);
  // Writes the text gathered for the run's last "t".
  void FlushText(TDocxParagraphState& par);
  // Writes the current run into the paragraph, when it holds anything, and ends it.
  void EndRun(TDocxParagraphState& par);
  void WriteFieldMark(bool start, TField& field, TDocxParagraphState& par, TDocxRangeState& range);
  void DeferEndsAfterRowEnd(int32_t rowEndPar, TDocxRangeState& range);
  void WriteNote(TField& reference, TDocxParagraphState& par);
  void WriteSectionProps(const TSection& section, TXmlStreamWriter& out);
  void WriteNoteProps(const TNoteOptions& options, TXmlStreamWriter& out);
  void WriteHeaderFooterRef(int slot, const TSection& section, TXmlStreamWriter& sectPr);
  // The bookmark id of a field: its place in the document's field list.
  int32_t BookmarkId(const TField& field) const;
  // Paragraph states, kept for the next paragraph (a note or header is written while the
  // paragraph that holds its reference is open).
  TDocxParagraphState& TakeParagraphState();
  void GiveBackParagraphState();

  // ---- tables and pictures (DocxWriterTables.cpp)
  void WriteTable(TDocxRangeState& range, TXmlStreamWriter& container);
  void WriteTableProps(const TTableRow* previous, const TTableRow& row, TXmlStreamWriter& out);
  static void WriteBorder(const TTableBorder& border, TXmlStreamWriter& out);
  static void AddDxaWidth(int32_t value, TXmlStreamWriter& out);
  std::string WriteMediaFile(TDocObject& picture);
  void WriteInlinePicture(TDocObject& picture, TXmlStreamWriter& run);
  void WriteVmlPicture(TDocObject& picture, TXmlStreamWriter& out);

  // ---- state
  TSaveContext& Context;
  TDoc& Doc;
  std::vector<std::unique_ptr<TDocxPart>> PartList;  // in the order begun
  // The relationships part of each part that has one, by the part's name.
  std::unordered_map<std::string, TDocxPart*> RelationshipsOf;
  // The ids given to each part's internal targets ("relationships file|target").
  std::unordered_map<std::string, std::string> RelationshipIds;
  bool DefaultWritten[kDocxDefaultExtCount] = {};
  int32_t RelCounter = 0;
  TDocxPart* ContentTypes = nullptr;
  TDocxPart* DocumentPart = nullptr;
  const TDocxPart* RelOwner = nullptr;
  bool WritingStyles = false;
  int32_t WritingStyle = -1;  // the style whose properties are being written
  int32_t PictureCounter = 0;
  int32_t DrawingCounter = 0;  // "wp:docPr" ids, unique in the package
  int32_t HeaderCounter = 1;
  int32_t FooterCounter = 1;
  // The note parts, written as the references are met. A note met while another of its part is
  // open (a reference inside a note) waits and follows it.
  struct TNotePart {
    TDocxPart* Part = nullptr;
    std::unique_ptr<TXmlStreamWriter> Out;
    std::vector<std::string> Waiting;
  };
  TNotePart Footnotes;
  TNotePart Endnotes;
  int32_t FootnoteIds = 2;
  int32_t EndnoteIds = 2;
  bool FootnoteRefRun = false;
  bool EndnoteRefRun = false;
  bool FieldMarkRun = false;
  std::vector<TField*> OpenFields;
  TCharFormat DefaultRunFormat{};
  std::vector<std::pair<std::string, std::string>> MediaFiles;  // entry name, bytes
  // The faces the parts name, in the order first met.
  std::vector<TDocxFace> Faces;
  int64_t MarkCounter = 0;
  int64_t RunCounter = 0;
  bool WritingRun = false;
  TXmlStreamWriter Scratch;  // an element written apart, to be put in elsewhere
  std::vector<std::unique_ptr<TDocxParagraphState>> ParagraphStates;
  size_t ParagraphsOpen = 0;
  // The writer of the document part (its text goes to the part's sink).
  std::unique_ptr<TXmlStreamWriter> DocumentOut;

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
