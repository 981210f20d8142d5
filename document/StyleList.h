#pragma once
// A document's style sheet: an ordered list of named paragraph styles. Each style holds only the
// format slots it sets itself; the rest it inherits from its base style (based-on), and when a
// paragraph of the style is ended the next paragraph gets the next style. Paragraphs name their
// style by its index in the list (paragraph slot 14), and every style's own slot 14 holds that
// index too, which every user of a style sheet relies on.
//
// Based-on and next-style links are indexes into the same list or -1. Readers fill them from
// files, so every walk along them stops at a style it has already visited: a damaged sheet with
// a based-on loop resolves, it never hangs.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Types.h"
#include "document/CharFormat.h"
#include "document/ParFormat.h"

class TDoc;
class TStyleList;
class TStringList;
struct TImportStylesInfo;

// Built-in style ids with a role of their own (the rest are only names; see BuiltinStyleNames).
enum TBuiltinStyle : int32_t {
  bsNormal = 0,
  bsHeading1 = 1,   // to bsHeading9 = 9; the outline level is the id minus 1
  bsHeading9 = 9,
  bsToc1 = 19,      // to "TOC 9" = 27
  bsNormalIndent = 28,
  bsFootnoteText = 29,
  bsHeader = 31,
  bsFooter = 32,
  bsEndnoteText = 43,
  bsMacroText = 45,
  bsTocTitle = 91,
};
inline constexpr int kBuiltinStyleCount = 92;

// Flags of TStyle::GetFormats.
enum TStyleFormatFlags : uint32_t {
  sfFromUndefined = 1,  // start from all-unset records instead of the document defaults
  sfKeepLanguage = 2,   // keep the language slot
  sfListIndents = 4,    // take the indents from the style's list level
};

class TStyle {
public:
  // A style with no base, no next style, no list and both records entirely unset.
  explicit TStyle(TStyleList* owner);
  TStyle(TStyleList* owner, const TStyle& source);  // with the source's definition
  TStyle(const TStyle&) = delete;
  TStyle& operator=(const TStyle&) = delete;

  TStyleList* Owner = nullptr;
  int32_t SourceNumber = -1;  // the style's number in the file being read; -1 when none
  int32_t BuiltinId = -1;     // 0..91, -1 for a user-defined style
  AnsiString Name;            // stored name: written to files, matched by imports
  AnsiString DisplayName;     // shown in lists and dialogs
  int32_t BasedOn = -1;
  int32_t NextStyle = -1;
  uint32_t HotKey = 0;        // in the hot-key manager's form; 0 = none
  TCharFormat CharFormat;
  TParFormat ParFormat;       // slot 14 = own index, 15 outline level, 16 tabs, 17 list, 18 level

  // Working fields of the style dialogs and document readers; no meaning elsewhere.
  int32_t OldIndex = -1;       // index before editing, -1 for a new style
  int32_t WorkIndex = -1;      // index in a dialog's working copy
  int32_t StyleId = -1;
  AnsiString BasedOnName;
  AnsiString NextStyleName;
  TCharFormat ResolvedCharFormat;
  TParFormat ResolvedParFormat;
  int32_t CharStyleNumber = -1;  // -1 for a paragraph style; the RTF number of a character style

  // Built-in id, links, names, hot key and both records (so also slot 14).
  void Assign(const TStyle& source);

  // The effective formats along the based-on chain; either output may be null.
  void GetFormats(TCharFormat* charFormat, TParFormat* parFormat, uint32_t flags = 0) const;
  // Built-in ids 1..46 but 28 and 45: names that rich-text files carry in lower case.
  bool IsLowerCaseStdName() const;
  bool IsHeading() const { return BuiltinId >= bsHeading1 && BuiltinId <= bsHeading9; }
  bool HasList() const;
  // The style's own settings in words ("; " between them). With base, a derived style starts
  // with its base's display name ("Normal + bold"), a root style always names its font and size,
  // and a hot key follows on a line of its own.
  AnsiString GetDescription(bool withBase) const;

  // The index that slot 14 records.
  int32_t Index() const { return ParFormat[psStyle]; }
};

// The text of a hot key (its modifiers and key), which the shell's hot-key manager writes; it
// registers the function at start-up. Until then hot keys are not described.
using THotKeyTextFunc = AnsiString (*)(uint32_t hotKey);
void RegisterHotKeyText(THotKeyTextFunc func);

class TStyleList {
public:
  explicit TStyleList(TDoc* doc = nullptr);
  ~TStyleList();
  TStyleList(const TStyleList&) = delete;
  TStyleList& operator=(const TStyleList&) = delete;

  TDoc* Doc() const { return FDoc; }
  int32_t Count() const { return static_cast<int32_t>(FStyles.size()); }
  TStyle* operator[](int32_t index) const { return FStyles[static_cast<size_t>(index)].get(); }
  // nullptr for an index outside the list (a style number read from a file).
  TStyle* At(int32_t index) const;
  bool IsValidIndex(int32_t index) const { return index >= 0 && index < Count(); }

  // Appends the style (the list takes it over) and sets its slot 14 to its index.
  TStyle* Add(std::unique_ptr<TStyle> style);
  // A new style appended to the list.
  TStyle* AddNew();
  // Frees every style and appends copies of the other's, indexes unchanged.
  void Assign(const TStyleList& other);
  // Exchanges the styles of two lists; each keeps its own document.
  void Swap(TStyleList& other);
  void Clear();
  // Removes style k: styles based on it take its base, links behind it move down by one, a next
  // style of k becomes 0 (or, when k is 0, the style itself). Paragraphs are the caller's.
  void DeleteStyle(int32_t k);

  // Highest index whose stored name equals the name, case ignored under the text locale; -1.
  int32_t IndexOfName(const AnsiString& name) const;
  int32_t IndexOfDisplayName(const AnsiString& name) const;
  // A style named by a reference (the STYLEREF field): by stored name, then by display name,
  // then by the English name of a French built-in style name ("Titre 2" finds "Heading 2").
  int32_t IndexOfReferenceName(const AnsiString& name) const;
  // Highest index with the built-in id / hot key; -1 when none.
  int32_t IndexOfStdId(int32_t builtinId) const;
  int32_t IndexOfHotKey(uint32_t hotKey) const;
  bool IsHotKeyUsed(uint32_t hotKey) const { return hotKey != 0 && IndexOfHotKey(hotKey) != -1; }
  // Lowest index whose list (slot 17) and list level (slot 18) are these; -1 when none.
  int32_t IndexOfListLevel(uint32_t list, int32_t level) const;

  // Appends the base of style index, its base and so on, nearest first; ends at a style already
  // met or a link outside the list.
  void GetBasedOnChain(int32_t index, std::vector<int32_t>& chain) const;
  // Appends, in list order, every style based on index; when recursive, each one is followed by
  // the styles derived from it (depth first). A style is listed at most once.
  void GetDerivedStyles(int32_t index, std::vector<int32_t>& derived, bool recursive) const;
  // Clears the list and adds every display name with the style's index as its object.
  void GetDisplayNames(TStringList& names) const;

  // Imports the requested styles of info's source into this list (StyleImport.cpp); with ask,
  // the user is asked before a same-named style is replaced. False when the import was cancelled
  // or failed; the list is then as it was, apart from the identification of built-in styles.
  bool ImportStyles(TImportStylesInfo& info, bool ask);

private:
  void Renumber();

  TDoc* FDoc = nullptr;
  std::vector<std::unique_ptr<TStyle>> FStyles;
};
