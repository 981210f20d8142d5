#pragma once
// The OpenDocument text reader: content.xml, styles.xml, settings.xml and meta.xml of an ODF
// package become paragraphs, styles, lists, sections, headers and footers, notes, fields,
// bookmarks and pictures of the document being loaded.
//
// The reader works on the XML trees of the package's parts (formats/xml) read in place from the
// package (formats/zip). Everything it makes of the document goes through the few writing
// routines at the top of OdtModel.cpp.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Memory.h"
#include "core/TabTables.h"
#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "document/StyleList.h"
#include "formats/xml/Xml.h"

class TAutoList;
class TDoc;
class TDocBuilder;
class TDocPicture;
class TField;
class TLoadState;
class TPar;
class TSection;
class TUnpackedZip;
struct TListLevel;

// The reader entry for format 3. False when the package has no readable content.xml (the
// error is shown); after any later error the document opens with what was read.
bool ReadOdtDocument(TLoadState& state);

// Units of OdtReader::ParseMeasure.
enum TOdtUnit : int { ouNone = 0, ouPoint = 1, ouInch = 2, ouCentimetre = 3, ouPercent = 4, ouMillimetre = 5,
                      ouPica = 6, ouPixel = 7 };

class OdtReader {
public:
  OdtReader(TLoadState& state, TDoc& doc, TUnpackedZip& package);
  ~OdtReader();
  OdtReader(const OdtReader&) = delete;
  OdtReader& operator=(const OdtReader&) = delete;

  // Reads the whole package. False when content.xml is missing or unreadable; exceptions of
  // later steps pass to the caller.
  bool Read();
  // The clean-up passes after the body: trailing section break, stories, links.
  void Finish();

  // ---- values (locale-free)

  struct TMeasure {
    double Number = 0;
    int Unit = ouNone;
  };
  static TMeasure ParseMeasure(std::u16string_view text);
  static int32_t LengthToTwips(std::u16string_view text);
  static uint32_t ParseColor(std::u16string_view text);
  static int NumFormatCode(std::u16string_view text);
  // An integer attribute value; fallback when it is not a number.
  static int32_t ParseInt(std::u16string_view text, int32_t fallback);

  // ---- styles (OdtStyles.cpp)

  void ReadStyles();
  void ApplyProperties(const TXML& properties, TParFormat* par, TCharFormat* chr);
  void ReadStyle(const TXML& element, int group, bool prefix);
  int32_t FindStyle(const TStyleList& list, bool prefix, const WideString& name) const;
  void TabsRelativeToIndent(TParFormat& format);
  AnsiString DateStyleFormat(const WideString& name);

  // ---- lists (OdtLists.cpp)

  void ReadList(const TXML& element);
  void ReadListItem(const TXML& element, bool header);
  void ReadLevel(const TXML& element, TAutoList& list);
  void ReadLevelPosition(const TXML& properties, TListLevel& level, int32_t levelIndex);
  void BindParagraphToList(TParFormat& format, const TStyle& style);
  void ReadOutlineStyle();

  // ---- master pages and sections (OdtSections.cpp)

  void StartSectionForParagraph(const TStyle& style);
  void ApplyMasterPage(const WideString& name, TSection& section);
  void ReadHeaderFooter(const TXML& element, int slot, TSection& section, TSection* previous);
  void ReadColumns(const TXML& properties, TSection& section);
  void ReadTextSection(const TXML& element);
  void TablePageBreakRule(const TXML& element);

  // ---- body (OdtBody.cpp)

  void ReadElements(const TXML& element);
  void ReadParagraph(const TXML& element);
  void ReadSpan(const TXML& element);
  void InsertText(const WideString& text);
  void EmitRunFormat();
  void ReadLineBreak();
  void ReadFrame(const TXML& element);
  void ReadDeferred();

  // ---- fields, links, bookmarks and notes (OdtFields.cpp)

  // True when the element is one of them and was handled.
  bool ReadFieldElement(const TXML& element);
  TField* BeginField(int kind);
  void EndField(const TXML& element, TField& field);
  void ReadHyperlink(const TXML& element);
  void ReadBookmark(const TXML& element);
  void ReadNote(const TXML& element, int mode);
  void WriteNoteCitation(const TXML& note, bool automatic);
  void ResolveOutlineLinks();
  void ResolveChapterFields();

  // ---- metadata and settings (OdtReader.cpp)

  void ReadSettings(const TXML& root);
  void ReadMeta(const TXML& meta);

  // ---- writing into the model (OdtModel.cpp): everything goes through the document builder

  TPar& CurrentPar() const;
  void NewParagraph();
  void AppendRecord(uint8_t code, int32_t value);
  void AppendBytes(std::string_view bytes);
  void AppendSpecial(uint8_t kind);
  TField* NewField(uint8_t type);
  void AppendMark(uint8_t code, const TField& field);
  // The paragraph list being filled: the main text or the open story.
  int32_t ParCountInList() const;
  TPar* ParInList(int32_t index) const;
  // Stories: a header, footer or note is read into paragraphs of its own.
  void OpenStory();
  void CloseStory(int32_t story);
  bool InStory() const;
  void DropEmptyLastParagraph();
  bool ParEndsWithSectionBreak(const TPar& par) const;
  // Turns the final paragraph end of a paragraph into a break that closes the section.
  void EndParWithSectionBreak(TPar& par, TSection& section);
  TDocPicture* LoadPicture(const WideString& href);

  // ---- lookups shared by the parts

  const TXML& ContentAutoStyles() const;
  const TXML& StylesAutoStyles() const;
  const TXML& OfficeStyles() const;
  static std::string Narrow(const WideString& text);

  // ---- state

  TLoadState& State;
  TDoc& Doc;
  TUnpackedZip& Package;
  TXmlRun Xml;
  const TXML* Content;
  const TXML* StylesRoot;

  TStyleList CommonTextStyles;
  TStyleList AutoParStyles;
  TStyleList AutoTextStyles;
  std::map<const TStyle*, WideString> MasterPageOf;

  TCharFormat ParChar{};
  TCharFormat SpanChar{};
  TCharFormat LastWritten{};

  TAutoList* CurrentList = nullptr;
  TAutoList* OutlineList = nullptr;  // the outline style's list, the headings' numbering
  int32_t ListDepth = -1;
  bool NumberedItem = false;
  bool HeaderItem = false;
  int Mode = 0;  // 0 body, 1 footnote, 2 endnote, 3 header or footer
  bool InParagraph = false;
  bool WorkingDeferred = false;
  std::vector<const TXML*> Deferred;
  bool MasterPending = false;
  WideString PendingMaster;
  WideString LastMasterName;  // the master page the last section took
  TMemory PendingContent;
  int32_t TocLevel = 9;
  bool InToc = false;
  bool ChapterFieldsMade = false;
  bool SectionOpen = false;
  int32_t WalkerDepth = 0;
  bool TabsRelative = true;
  TTabTable ScratchTabs;

  // Lists made from the file: their xml:id and list style name.
  struct TListInfo {
    std::string Id;
    std::string StyleName;
  };
  std::map<const TAutoList*, TListInfo> ListInfo;
  std::vector<TAutoList*> ListsMade;
  // Levels whose left indent adds to the paragraph's own.
  std::set<const TListLevel*> AdditiveLevels;
  // The TOC level stored with each hyperlink field.
  std::map<const TField*, int32_t> LinkTocLevel;
  std::vector<TField*> OpenBookmarks;

  std::unique_ptr<TDocBuilder> Builder;
  bool Fragment = false;
};
