#pragma once
// The DOCX reader: an Office Open XML word-processing package (document or template) into the
// document model. Parts are found through the content types and the relationships, parsed from
// memory into element trees and walked: settings, properties, numbering, styles, then the body
// with its paragraphs, runs, fields, sections, headers, footers, notes, text boxes, tables and
// pictures.
//
// Packages come from anywhere: part names never leave the package, nesting of fields and
// tables is capped, every count from a file is checked against the model's limits, and style
// chains are walked with a visited set.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/TabTables.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/Section.h"
#include "document/TableRow.h"
#include "files/DocBuilder.h"

class TAutoList;
class TDoc;
class TDocPicture;
class TField;
class TLoadState;
class TPar;
class TStyleList;
class TXML;
class TXmlRun;
class TXmlText;
class TUnpackedZip;
struct TListLevel;

// The reader entry for format 2: false when the package holds no readable main part or an
// error ended the read (reported for a file source).
bool ReadDocxDocument(TLoadState& state);

// Complex fields nest at most this deep; deeper ones are read as their result text.
inline constexpr int kDocxMaxFieldDepth = 16;

// A style of the styles part that the model does not keep as a style: character styles (applied
// to runs as direct formatting) and numbering styles (only their lists are used).
struct TDocxSideStyle {
  AnsiString Id;
  AnsiString Name;
  TCharFormat Char;
  TParFormat Par;
};

// A list definition with the ids of the numbering part.
struct TDocxList {
  int32_t Id = 0;
  AnsiString Link;  // "numStyleLink"
  TAutoList* List = nullptr;
};

// The parts of a story reading that restart with each story (the body, a header or footer, a
// note, a text box).
struct TDocxStoryState {
  int32_t TableDepth = 0;
  int32_t FieldDepth = 0;
  int32_t IgnoredFieldDepth = 0;  // fields begun beyond the deepest level, still open
  TCharFormat EmittedFormat{};
  TCharFormat ParagraphBaseFormat{};
  TCharFormat RunFormat{};
};

// A row of the table being read, with what the model's row does not keep.
struct TDocxRowState {
  TTableRowFormat Row;
  int32_t Indent = 0;
  int32_t GridBefore = 0;
};

class TDocxReader {
public:
  TDocxReader(TLoadState& state, TDoc& doc, TUnpackedZip& package);
  ~TDocxReader();
  TDocxReader(const TDocxReader&) = delete;
  TDocxReader& operator=(const TDocxReader&) = delete;

  // Reads the whole package; false when it has no main part.
  bool Read();

  // ---- parts (DocxReader.cpp)

  // Parses an entry and attaches its relationships; XmlNull when it is missing or empty.
  const TXML& LoadPart(const std::string& entry);
  const TXML& ParsePart(const std::string& entry);
  const TXML& OpenPartByType(std::string_view prefix, std::string_view suffix);
  // The relationships part loaded beside a part; XmlNull when it has none.
  const TXML& RelationshipsOf(const TXML& part) const;
  // The part a relationship of the current part targets.
  const TXML& OpenRelatedPart(const WideString& id);
  // The "Target" of the current part's relationship with that id; external set for
  // "TargetMode" "External". False when there is no such relationship.
  bool RelationshipTarget(const WideString& id, std::string& target, bool& external) const;
  // The entry of the part of that content type; false when the package names none.
  bool PartEntryByType(std::string_view prefix, std::string_view suffix, std::string& entry) const;
  // Streams the main part's bodies into the document. The root as it stays (without the bodies'
  // elements), or XmlNull() when the entry cannot be read or holds no XML; taken tells whether
  // any element reached the document (a damaged entry is known only at its end).
  const TXML& ReadMainPart(const std::string& entry, bool& taken);
  // What follows the main text: the styles' tabs, open marks and fields closed, the build ended.
  bool FinishRead();
  void ReadSettings();
  void ReadDocProperties();
  // The charsets the font table of a package this program wrote gives its faces.
  void ReadFontTable();
  void ReadStory(const TXML& root, bool progress);

  // The vocabulary position of an element's name (DocxElementIndex), looked up once per name.
  int ElementOf(const TXML& element) const;

  // ---- formatting properties (DocxFormatting.cpp)

  // The registered font of a face named in the text, with its charset (see OwnCharsets).
  int32_t FontIndexOf(const AnsiString& name) const;

  void ReadParaProps(TParFormat& format, const TXML& pPr, bool mergeList);
  void ReadRunProps(TCharFormat& format, const TXML& rPr);
  void ReadTabs(const TXML& tabs, TParFormat& format);
  void ReadParBorders(const TXML& borders, TParFormat& format);
  void MergeParaFormat(TParFormat& target, const TParFormat& source);
  void DropClearedTabs(TParFormat& format);
  void ReadNoteProps(TNoteOptions& options, const TXML& element);
  // On/off: true for a missing "val" and "on", "1", "true"; inside a style's run properties a
  // true value is 129.
  int32_t ReadOnOff(const TXML& element) const;
  // The document style (searching from the last) with that id; -1 for an empty id or none.
  int32_t FindStyleById(const AnsiString& id) const;
  int32_t FindSideStyle(const std::vector<TDocxSideStyle>& list, const AnsiString& id) const;
  // The handle of the document list with that numbering id (searching from the last); 0 none.
  uint32_t FindList(int32_t id) const;
  const TListLevel* ListLevelOf(const TParFormat& format) const;

  // ---- styles and numbering (DocxStyles.cpp)

  void ReadNumbering();
  void ReadListLevel(TAutoList& list, const TXML& lvl);
  void ReadStyles();
  void NoteReferenceStyle(const TDocxSideStyle& style, int32_t index);
  // Fills the effective formats of every style from its based-on chain.
  void ResolveStyles();

  // ---- body (DocxBody.cpp)

  void ReadBodyElement(const TXML& element, TDocxStoryState& story);
  void ReadChildren(const TXML& element, TDocxStoryState& story);
  void ReadParagraph(const TXML& element, TDocxStoryState& story);
  void ReadRun(const TXML& element, TDocxStoryState& story);
  void ReadText(const TXmlText& text, TDocxStoryState& story);
  void ReadSymbol(const TXML& element, TDocxStoryState& story);
  void ReadFieldChar(const TXML& element, TDocxStoryState& story);
  void ReadSimpleField(const TXML& element, TDocxStoryState& story);
  void ReadHyperlink(const TXML& element, TDocxStoryState& story);
  void ReadBookmarkStart(const TXML& element);
  void ReadBookmarkEnd(const TXML& element);
  void EmitRunAttrs(TDocxStoryState& story);
  // Run properties of the table style's conditional parts, last to first, into format.
  void ApplyConditionalRunProps(TCharFormat& format, const TDocxStoryState& story);
  bool InsideTocField() const;
  bool InInstruction(const TDocxStoryState& story) const;
  void AppendSpecial(uint8_t kind);
  // The end of a custom note mark after its text.
  void EndPendingMark();
  // A space between a field's marks when its result is empty, then its end mark.
  void EndField(TField& field, bool parStartCounts, TDocxStoryState& story);

  // ---- sections and stories (DocxStories.cpp)

  void ReadSectionProps(const TXML& sectPr);
  void ReadHeaderFooter(int slot, const WideString& id);
  void ReadNoteReference(const TXML& reference, int kind);
  void ReadTextBox(const TXML& content, TDocxStoryState& story);
  bool MainPartCurrent() const;

  // ---- tables (DocxTables.cpp)

  void ReadTable(const TXML& element, TDocxStoryState& story);
  void ReadRow(const TXML& element, TDocxStoryState& story);
  void ReadCell(const TXML& element, TDocxStoryState& story);
  void ReadTableProps(const TXML& element, TDocxRowState& row);
  void ApplyTableStyle(const AnsiString& id, TDocxRowState& row);
  void ReadRowProps(const TXML& element, TDocxRowState& row);
  void ReadCellProps(const TXML& element, TTableCell& cell, int32_t& span);
  void MergeCnfStyle(const TXML& element);
  // The table style parts that apply where the reader stands, into result.
  void ConditionalFormats(std::vector<const TXML*>& result) const;

  // ---- pictures (DocxPictures.cpp)

  TDocPicture* ReadPictureRef(const TXML& element);
  TDocPicture* ReadVmlPicture(const TXML& element);
  void ReadDrawing(const TXML& drawing);
  void AppendPicture(TDocPicture& picture);
  // Loads a picture file of the private temporary folder into the document, silently; nullptr
  // when it cannot be read (the file is then removed).
  TDocPicture* LoadPictureFile(const std::filesystem::path& file);

  // ---- state

  TLoadState& State;
  TDoc& Doc;
  TDocBuilder Builder;
  TUnpackedZip& Package;
  std::unique_ptr<TXmlRun> Xml;
  std::unordered_map<const TXML*, const TXML*> Relationships;
  std::unordered_map<std::string, const TXML*> LoadedParts;  // each entry is parsed once
  mutable std::vector<int16_t> ElementKinds;  // by the run's NameId; -1 not looked up yet

  const TXML* CurrentPart;
  const TXML* ContentTypes;
  const TXML* MainPart;
  const TXML* FootnotesPart;
  const TXML* EndnotesPart;
  const TXML* StylesRoot;

  TNoteOptions FootnoteOptions;
  TNoteOptions EndnoteOptions;
  AnsiString MinorFont;
  AnsiString MajorFont;
  AnsiString EastAsiaFont;
  // A package this program wrote states in its font table the charsets of the document's faces
  // as the document held them (the user's where it names none); in other packages the charset
  // of a face's fonts is the default one, and text decides its variant.
  bool OwnCharsets = false;
  std::unordered_map<AnsiString, int32_t> FontCharsets;  // by face name, from the font table

  bool InStyleRunProps = false;
  bool InStory = false;
  bool InParagraph = false;
  int32_t FlattenTables = 0;  // text boxes: tables are read as paragraphs

  // Bookmarks waiting for their end mark, with their ids.
  std::vector<std::pair<TField*, int32_t>> OpenBookmarks;
  TField* PendingMarkField = nullptr;
  // Open complex fields (nullptr for one that never reached "separate" or made no field).
  std::vector<TField*> ComplexFields;
  AnsiString FieldInstr[kDocxMaxFieldDepth + 1];
  bool InInstr[kDocxMaxFieldDepth + 1] = {};

  // Styles: the ids of the document's styles (parallel to its style list) and their links.
  std::vector<AnsiString> StyleIds;
  std::vector<AnsiString> StyleBasedOn;
  std::vector<AnsiString> StyleNext;
  std::vector<TDocxSideStyle> CharStyles;
  std::vector<TDocxSideStyle> NumberingStyles;
  std::vector<std::unique_ptr<TAutoList>> AbstractLists;
  std::vector<TDocxList> AbstractIds;
  std::vector<TDocxList> Lists;
  TTabTable Tabs;

  // Tables.
  std::vector<const TXML*> TableStyles;
  AnsiString CnfStyle;
  std::vector<int32_t> GridCols;
  int32_t GridIndex = 0;
  TDocxRowState* CurrentRow = nullptr;
  TDocxRowState* RowTemplate = nullptr;
  std::vector<const TXML*> ConditionalScratch;  // ApplyConditionalRunProps's list
  const TXML* DefaultTableStyle = nullptr;
  bool InTableStyle = false;
  bool DefaultTableStyleSought = false;

  // ReadText's buffers, kept from text to text.
  std::string TextBytes;
  std::vector<int> TextRunEnds;
  std::vector<int> TextCodePages;

  // The size of the picture just read from its DrawingML or VML element (EMU).
  int64_t PictureWidth = 0;
  int64_t PictureHeight = 0;
};
