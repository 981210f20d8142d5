#pragma once
// The state of one e-book build, shared by the builder (EpubBuilder.cpp), the style sheet
// (EpubStyles.cpp) and the page writer (EpubPages.cpp). Internal to formats/epub.
//
// The builder works on units: a unit is a paragraph, or the piece of one that the export starts
// anew (a page break inside a paragraph, a full-page picture among other text), so the document
// itself stays as it is.
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/CharFormat.h"
#include "document/ParFormat.h"
#include "formats/epub/EpubBuilder.h"
#include "formats/html/SymbolGlyphs.h"

class TAutoList;
class TDoc;
class TDocObject;
class TField;
class TPar;

struct TEpubUnit {
  int32_t Par = 0;
  int32_t From = 0;  // first character
  int32_t To = 0;    // one past the last (the paragraph's character count for its last piece)
  int32_t Length() const { return To - From; }
};

// A normalised character record: the 23 attribute slots and the line height.
using TEpubCharRecord = std::array<int32_t, kCharSlotCount + 1>;

// A list of records numbered in the order they were first met.
template <typename TRecord>
class TEpubClassList {
public:
  int32_t IndexOf(const TRecord& record) {
    const auto found = FIndex.find(record);
    if (found != FIndex.end()) return found->second;
    FItems.push_back(record);
    return FIndex[record] = static_cast<int32_t>(FItems.size()) - 1;
  }
  const std::vector<TRecord>& Items() const { return FItems; }
  void Clear() {
    FItems.clear();
    FIndex.clear();
  }

private:
  struct TLess {
    bool operator()(const TRecord& a, const TRecord& b) const;
  };
  std::vector<TRecord> FItems;
  std::map<TRecord, int32_t, TLess> FIndex;
};

template <>
inline bool TEpubClassList<TEpubCharRecord>::TLess::operator()(const TEpubCharRecord& a, const TEpubCharRecord& b) const {
  return a < b;
}
template <>
inline bool TEpubClassList<TParFormat>::TLess::operator()(const TParFormat& a, const TParFormat& b) const {
  return std::lexicographical_compare(std::begin(a.Slots), std::end(a.Slots), std::begin(b.Slots), std::end(b.Slots));
}
// A native list item's class: its normalised paragraph record (first-line indent left out), the
// number format of its level and its effective level.
struct TEpubListItemRecord {
  TParFormat Format;
  int32_t NumberFormat = 0;
  int32_t Level = 0;
};
template <>
inline bool TEpubClassList<TEpubListItemRecord>::TLess::operator()(const TEpubListItemRecord& a,
                                                                  const TEpubListItemRecord& b) const {
  if (a.NumberFormat != b.NumberFormat) return a.NumberFormat < b.NumberFormat;
  if (a.Level != b.Level) return a.Level < b.Level;
  return std::lexicographical_compare(std::begin(a.Format.Slots), std::end(a.Format.Slots), std::begin(b.Format.Slots),
                                      std::end(b.Format.Slots));
}
template <>
inline bool TEpubClassList<std::string>::TLess::operator()(const std::string& a, const std::string& b) const {
  return a < b;
}

// One tag group: body paragraphs ("p") or the paragraphs of one heading style ("h1".."h9").
struct TEpubStyleGroup {
  bool Used = false;
  TEpubCharRecord Base{};      // the most frequent character record, without decoration
  int32_t BaseSize = 24;       // half-points: em values of the group are relative to it
  TEpubClassList<TParFormat> ParFormats;
  TEpubClassList<TEpubCharRecord> CharFormats;  // item 0 is Base
};

// A page file of the main text or the notes.
struct TEpubPage {
  std::string Name;       // file name; "#" while merged; "<file>#ncx<unit>" when anchored
  int32_t First = 0;      // first unit
  WideString Title;       // navigation title; empty: no entry
  int64_t Size = 0;       // characters (main text)
  bool Merged() const { return Name.find('#') != std::string::npos; }
};

class TEpubBook {
public:
  TEpubBook(TDoc& doc, const TSaveDocAsEbook_Options& options, const TEpubSettings& settings);
  TEpubFiles Build(int32_t budget);

  // ---- prepared once (EpubBuilder.cpp)
  TDoc& Doc;
  const TSaveDocAsEbook_Options& Options;
  const TEpubSettings& Settings;
  std::vector<TEpubUnit> Units;
  std::vector<int32_t> FirstUnitOfPar;   // one per paragraph
  int32_t MainUnits = 0;                  // units of the main text
  int32_t NoteUnitsEnd = 0;               // one past the last unit of the note stories
  std::unordered_map<const TField*, int32_t> FieldNumbers;
  std::unordered_map<const TField*, int32_t> NoteNumbers;   // continuous numbers of references
  std::set<const TDocObject*> FitObjects;  // full-page pictures (the cover among them)
  TDocObject* CoverObject = nullptr;
  std::string FileCover;                   // a cover from a picture file, as JPEG bytes
  int32_t CoverUnit = -1;
  const TField* TocField = nullptr;        // the anchor of the table of contents
  const TField* StartField = nullptr;      // the bookmark where the text begins
  int32_t Language = 9;
  std::string LangCode = "en";
  int32_t TopLevelBase = 2147483647;
  bool UniformSpacing = false;
  std::string Identifier;                  // 8-bit text of the identifier
  std::array<TEpubCharRecord, 10> AnalysedBase{};
  std::array<bool, 10> AnalysedUsed{};
  // Lists whose numbers are written as HTML lists (a single level numbered 1, 2, 3 ... with a
  // hanging indent), and the effective level and number of every numbered list paragraph.
  std::set<const TAutoList*> NativeLists;
  struct TListItem {
    const TAutoList* List = nullptr;
    int32_t Level = 0;
    int32_t Number = 0;
  };
  std::unordered_map<int32_t, TListItem> ListItems;  // by paragraph

  // ---- unit queries
  TPar& ParOf(int32_t unit) const;
  int32_t HeadingLevel(int32_t par) const;  // 1..9, 0 for no heading style
  int32_t HeadingDepth(int32_t unit) const;  // 0 topmost level in use .. 8; 9 no heading
  bool IsHeading(int32_t unit) const { return HeadingDepth(unit) != 9; }
  bool IsHiddenHeading(int32_t unit) const;
  bool InTable(int32_t unit) const;
  bool IsFullPagePicture(int32_t unit) const;
  bool IsHardPageStart(int32_t unit) const;
  int32_t UnitOfPos(int32_t par, int32_t ch) const;
  TDocObject* ObjectAtChar(int32_t par, int32_t ch) const;
  WideString UnitText(int32_t unit) const;

  // ---- one build
  int32_t Budget = kEpubNoBudget;
  std::vector<TEpubPage> Pages;            // the last entry is the end marker
  std::set<int32_t> PictureUnits;          // first units of pages that stand alone
  std::set<int32_t> AnchorStarts;          // first units of merged pages
  int32_t FirstNotesPage = -1, LastNotesPage = -1;
  std::string CoverPageName;
  std::array<TEpubStyleGroup, 10> Groups;
  TEpubClassList<std::string> CellStyles;
  TEpubClassList<TEpubListItemRecord> ListItemFormats;
  std::vector<std::pair<std::string, std::string>> Files;  // "Ops/..." entries besides the package
  std::vector<std::string> ManifestItems;  // picture, glyph and font items
  int32_t ImageCount = 0;
  std::vector<std::pair<std::string, size_t>> WrittenImages;  // file name, its entry in Files
  std::map<const TDocObject*, std::string> ObjectImages;  // pictures written on this page run
  TSymbolGlyphCache Glyphs;
  std::unordered_map<int32_t, bool> SymbolFonts;
  std::vector<std::pair<int32_t, int32_t>> EmbeddedFonts;  // (font, style) of char formats met

  bool IsPicturePage(int32_t page) const;
  int32_t PageLastUnit(int32_t page) const;
  int32_t PageOfUnit(int32_t unit) const;          // not merged; -1 none
  std::string BookmarkHref(const TField* bookmark, int32_t currentPage) const;
  std::string FieldAnchorHref(const TField* field) const;

  // EpubStyles.cpp
  void Analyse();
  void FindNativeLists();
  // The paragraph is written as an item of an HTML list: native lists allowed, not a heading,
  // and a bullet of one symbol character or a picture, or an item of a native list.
  bool IsNativeListItem(int32_t par);
  const TListItem* ListItemOf(int32_t par) const;
  TEpubCharRecord NormalizeChars(const TCharFormat& attrs, const TPar& par) const;
  TParFormat NormalizePar(int32_t unit, bool picturePage) const;
  int32_t NormalFont(int32_t font) const;
  std::string StyleSheet();
  std::string CharacterCss(const TEpubCharRecord& record, bool percent, int32_t base) const;
  std::string ParagraphCss(const TParFormat& record, int32_t base) const;
  void EmbedFonts(std::vector<std::string>& rules);

  // EpubPages.cpp
  std::string WritePage(int32_t page);
  bool IsSymbolFont(int32_t font);

private:
  void Prepare();
  void DividePages();
  void MergeSmallPages();
  void AddNotesPages();
  std::string PackageDocument(const std::vector<std::string>& pageItems, const std::vector<std::string>& spine);
  std::string NavigationDocument();
  void AddNavPoint(std::string& out, int32_t& index, int32_t& order, int32_t& depth, int32_t level);
};

// Characters of a normalised record.
inline constexpr int kLineHeightSlot = kCharSlotCount;
// XHTML's deepest heading element (h6); heading groups 7 to 9 are written as h6 elements with
// their group as a class.
inline constexpr int32_t kEpubDeepestHeadingElement = 6;

// A character record against its group's base: the slots equal to the base left out (the size
// kept for super- and subscript, which shrink against it). Nothing left: no span is needed.
TEpubCharRecord SpanRecord(const TEpubStyleGroup& group, const TEpubCharRecord& record);
bool HasSlots(const TEpubCharRecord& record);
