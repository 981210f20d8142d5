/*
 * Resolves what a style looks like from its own settings and those it inherits, and keeps the
 * links between styles valid while their list changes. GetFormats gathers the based-on chain and
 * overlays it root first with the two overlay helpers, so a nearer style wins. Links are list
 * indexes and a style knows its own index from slot 14, so adding sets that slot and deleting
 * rewrites both links and slots. Owner must name the list that holds the style, because resolving
 * follows the links through it; Add and Swap set it again.
 */
#include "document/StyleList.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/BuiltinNames.h"
#include "core/LangCompare.h"
#include "core/StringList.h"
#include "document/AutoList.h"
#include "document/FormatDefaults.h"
#include "document/FormatDescription.h"
#include "document/Handles.h"

namespace {

bool IsNegativeIndent(int32_t value) { return IsDefined(value) && value < 0; }

// The first-line indent (relative, negative = hanging) and the left indent inherit as a pair: a
// style that changes only one of them keeps the other's lines where the base put them.
void OverlayParFormat(TParFormat& target, const TParFormat& source) {
  const int32_t sourceFirst = source[psFirstIndent];
  const int32_t sourceLeft = source[psLeftIndent];
  const bool targetSetsFirst = IsDefined(target[psFirstIndent]);
  const bool targetSetsLeft = IsDefined(target[psLeftIndent]);
  // Both indents are taken as they stand when the source sets both or the target has neither,
  // since there is then no earlier line position to keep.
  if ((IsDefined(sourceFirst) && IsDefined(sourceLeft)) || (!targetSetsFirst && !targetSetsLeft)) {
    target[psFirstIndent] = sourceFirst;
    target[psLeftIndent] = sourceLeft;
  } else if (IsDefined(sourceFirst)) {
    // Undoing the old hanging indent gives the place where the first line starts, and the new one
    // is applied from there: left 720 with first -360 starts at 360, so a source first of -200
    // yields left 560 and still starts at 360.
    if (targetSetsLeft && IsNegativeIndent(target[psFirstIndent])) target[psLeftIndent] += target[psFirstIndent];
    target[psFirstIndent] = sourceFirst;
    if (targetSetsLeft && sourceFirst < 0) target[psLeftIndent] -= sourceFirst;
  } else if (IsDefined(sourceLeft)) {
    target[psLeftIndent] = sourceLeft;
    // The source's left indent is where a hanging first line is to start, so a left of 1000 over
    // an inherited first of -360 becomes 1360.
    if (IsNegativeIndent(target[psFirstIndent])) target[psLeftIndent] -= target[psFirstIndent];
  }
  for (int slot = psLineSpacing; slot < kParSlotCount; ++slot) {
    if (IsDefined(source[slot])) target[slot] = source[slot];
  }
}

void OverlayCharFormat(TCharFormat& target, const TCharFormat& source) {
  for (int slot = 0; slot < kCharSlotCount; ++slot) {
    if (IsDefined(source[slot])) target[slot] = source[slot];
  }
}

THotKeyTextFunc gHotKeyText = nullptr;

}  // namespace

void RegisterHotKeyText(THotKeyTextFunc func) { gHotKeyText = func; }

// ---- TStyle -------------------------------------------------------------------------------------

TStyle::TStyle(TStyleList* owner) : Owner(owner) {
  ClearCharFormat(CharFormat);
  ClearParaFormat(ParFormat);
  ClearCharFormat(ResolvedCharFormat);
  ClearParaFormat(ResolvedParFormat);
  ParFormat[psList] = static_cast<int32_t>(kNoHandle);
}

// Delegating first puts the fields that Assign does not copy, such as the resolved records and
// working numbers, in their starting state.
TStyle::TStyle(TStyleList* owner, const TStyle& source) : TStyle(owner) { Assign(source); }

// Slot 14 comes along with ParFormat, so the copy claims the source's index until it is set again;
// Owner and the working fields stay as they are.
void TStyle::Assign(const TStyle& source) {
  BuiltinId = source.BuiltinId;
  BasedOn = source.BasedOn;
  NextStyle = source.NextStyle;
  Name = source.Name;
  DisplayName = source.DisplayName;
  HotKey = source.HotKey;
  CharFormat = source.CharFormat;
  ParFormat = source.ParFormat;
}

bool TStyle::IsLowerCaseStdName() const {
  return BuiltinId >= 1 && BuiltinId <= 46 && BuiltinId != bsNormalIndent && BuiltinId != bsMacroText;
}

bool TStyle::HasList() const {
  const int32_t list = ParFormat[psList];
  return list != static_cast<int32_t>(kNoHandle) && list != kUndefined;
}

void TStyle::GetFormats(TCharFormat* charFormat, TParFormat* parFormat, uint32_t flags) const {
  // Root first. The walk ends at a style already taken, so a based-on loop read from a damaged
  // file resolves like a chain that ends there.
  std::vector<const TStyle*> chain{this};
  if (Owner) {
    std::vector<uint8_t> seen(static_cast<size_t>(Owner->Count()), 0);
    // Slot 14 may not lead back to this style, so it is marked as visited only when the list
    // confirms it; the pointer test in the loop catches the other case.
    if (Owner->At(Index()) == this) seen[static_cast<size_t>(Index())] = 1;
    for (int32_t base = BasedOn; Owner->IsValidIndex(base) && !seen[static_cast<size_t>(base)];
         base = (*Owner)[base]->BasedOn) {
      seen[static_cast<size_t>(base)] = 1;
      if ((*Owner)[base] == this) break;
      chain.push_back((*Owner)[base]);
    }
  }
  std::reverse(chain.begin(), chain.end());

  TCharFormat c;
  TParFormat p;
  if (flags & sfFromUndefined) {
    ClearCharFormat(c);
    ClearParaFormat(p);
  } else {
    c = ::DefaultCharAttrs;
    p = ::DefaultParFormat;
    p[psWidowControl] = 0;
    p[psInTable] = kUndefined;
  }
  for (const TStyle* style : chain) {
    OverlayCharFormat(c, style->CharFormat);
    OverlayParFormat(p, style->ParFormat);
  }
  // Outline level and list come from this style alone, so whatever the overlay inherited for them
  // is discarded.
  p[psOutlineLevel] = ParFormat[psOutlineLevel];
  p[psList] = ParFormat[psList];
  if (!(flags & sfKeepLanguage)) c[csLanguage] = kUndefined;

  const bool hasList = HasList();
  if ((flags & sfListIndents) && hasList) {
    if (const TAutoList* list = ListFromHandle(static_cast<uint32_t>(ParFormat[psList]))) {
      // The level's indents replace even those the style sets itself, and a single-level list uses
      // level 0 whatever level the style records.
      const TListLevel& level = list->Level(list->IsSingleLevel() ? 0 : ParFormat[psListLevel]);
      p[psFirstIndent] = level.ParFormat[psFirstIndent];
      p[psLeftIndent] = level.ParFormat[psLeftIndent];
    }
  }
  // A list level means nothing without a list, so an inherited one is dropped. When starting from
  // the defaults, an unset outline level becomes 9, one past the 0 to 8 that headings use.
  if (flags & sfFromUndefined) {
    if (!hasList) p[psListLevel] = kUndefined;
  } else {
    if (!IsDefined(p[psOutlineLevel])) p[psOutlineLevel] = 9;
    if (!hasList) p[psListLevel] = 0;
  }
  if (charFormat) *charFormat = c;
  if (parFormat) *parFormat = p;
}

AnsiString TStyle::GetDescription(bool withBase) const {
  const TStyle* base = Owner && BasedOn != Index() ? Owner->At(BasedOn) : nullptr;
  AnsiString text = DescribeFormat(CharFormat, ParFormat, "; ", withBase && !base);
  if (!withBase) return text;
  if (base) text = text.empty() ? base->DisplayName : base->DisplayName + " + " + text;
  const AnsiString key = gHotKeyText && HotKey != 0 ? gHotKeyText(HotKey) : AnsiString();
  if (!key.empty()) {
    if (!text.empty()) text += "\r\n";
    text += "Hot key: " + key;
  }
  return text;
}

// ---- TStyleList ---------------------------------------------------------------------------------

TStyleList::TStyleList(TDoc* doc) : FDoc(doc) {}

TStyleList::~TStyleList() = default;

TStyle* TStyleList::At(int32_t index) const { return IsValidIndex(index) ? (*this)[index] : nullptr; }

TStyle* TStyleList::Add(std::unique_ptr<TStyle> style) {
  style->Owner = this;
  style->ParFormat[psStyle] = Count();
  FStyles.push_back(std::move(style));
  return FStyles.back().get();
}

TStyle* TStyleList::AddNew() { return Add(std::make_unique<TStyle>(this)); }

void TStyleList::Assign(const TStyleList& other) {
  // Assigning a list to itself would otherwise free the styles before they are copied.
  if (&other == this) return;
  FStyles.clear();
  FStyles.reserve(other.FStyles.size());
  for (const auto& style : other.FStyles) FStyles.push_back(std::make_unique<TStyle>(this, *style));
}

void TStyleList::Swap(TStyleList& other) {
  FStyles.swap(other.FStyles);
  for (auto& style : FStyles) style->Owner = this;
  for (auto& style : other.FStyles) style->Owner = &other;
}

void TStyleList::Clear() { FStyles.clear(); }

void TStyleList::Renumber() {
  for (int32_t i = 0; i < Count(); ++i) FStyles[static_cast<size_t>(i)]->ParFormat[psStyle] = i;
}

void TStyleList::DeleteStyle(int32_t k) {
  if (!IsValidIndex(k)) return;
  // A style based on itself leaves no base to hand on.
  const int32_t base = (*this)[k]->BasedOn == k ? -1 : (*this)[k]->BasedOn;
  for (int32_t j = 0; j < Count(); ++j) {
    if (j == k) continue;
    TStyle& style = *(*this)[j];
    // The inherited base is still an old index, so it must pass through the shift that follows:
    // deleting 2, whose base is 5, first gives 5 and then 4.
    if (style.BasedOn == k) style.BasedOn = base;
    if (style.BasedOn > k) --style.BasedOn;
    if (style.NextStyle == k)
      style.NextStyle = k != 0 ? 0 : (j > k ? j - 1 : j);
    else if (style.NextStyle > k)
      --style.NextStyle;
  }
  FStyles.erase(FStyles.begin() + k);
  // Styles behind k have moved down, and Index() would name the wrong entry until slot 14 follows.
  Renumber();
}

int32_t TStyleList::IndexOfName(const AnsiString& name) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (LangCompareText((*this)[i]->Name, name) == 0) return i;
  }
  return -1;
}

int32_t TStyleList::IndexOfDisplayName(const AnsiString& name) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if (LangCompareText((*this)[i]->DisplayName, name) == 0) return i;
  }
  return -1;
}

// A stored name beats a display name, and the English translation is tried only when both fail, so
// it cannot override a name the sheet really has.
int32_t TStyleList::IndexOfReferenceName(const AnsiString& name) const {
  int32_t index = IndexOfName(name);
  if (index == -1) index = IndexOfDisplayName(name);
  if (index == -1) {
    const AnsiString english = EnglishStyleName(name);
    if (!english.empty()) index = IndexOfName(english);
  }
  return index;
}

int32_t TStyleList::IndexOfStdId(int32_t builtinId) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if ((*this)[i]->BuiltinId == builtinId) return i;
  }
  return -1;
}

int32_t TStyleList::IndexOfHotKey(uint32_t hotKey) const {
  for (int32_t i = Count() - 1; i >= 0; --i) {
    if ((*this)[i]->HotKey == hotKey) return i;
  }
  return -1;
}

// Compares the slots each style holds itself, so a list level inherited from a base is not found;
// the first match wins, unlike in the name searches.
int32_t TStyleList::IndexOfListLevel(uint32_t list, int32_t level) const {
  for (int32_t i = 0; i < Count(); ++i) {
    const TParFormat& format = (*this)[i]->ParFormat;
    if (format[psList] == static_cast<int32_t>(list) && format[psListLevel] == level) return i;
  }
  return -1;
}

void TStyleList::GetBasedOnChain(int32_t index, std::vector<int32_t>& chain) const {
  if (!IsValidIndex(index)) return;
  std::vector<uint8_t> seen(FStyles.size(), 0);
  seen[static_cast<size_t>(index)] = 1;
  for (int32_t base = (*this)[index]->BasedOn; IsValidIndex(base) && !seen[static_cast<size_t>(base)];
       base = (*this)[base]->BasedOn) {
    seen[static_cast<size_t>(base)] = 1;
    chain.push_back(base);
  }
}

void TStyleList::GetDerivedStyles(int32_t index, std::vector<int32_t>& derived, bool recursive) const {
  if (!IsValidIndex(index)) return;
  const size_t count = FStyles.size();
  // The styles based on each style, in list order, as linked lists; built once, so that a deep
  // sheet read from a file costs one pass, not one pass per level.
  std::vector<int32_t> firstDerived(count, -1), nextDerived(count, -1);
  // Going backwards while inserting at the head leaves each linked list in ascending order.
  for (int32_t j = Count() - 1; j >= 0; --j) {
    const int32_t base = (*this)[j]->BasedOn;
    if (!IsValidIndex(base)) continue;
    nextDerived[static_cast<size_t>(j)] = firstDerived[static_cast<size_t>(base)];
    firstDerived[static_cast<size_t>(base)] = j;
  }
  std::vector<uint8_t> seen(count, 0);
  seen[static_cast<size_t>(index)] = 1;
  // Depth first without recursion: each entry is the next derived style still to visit at its level.
  std::vector<int32_t> stack{firstDerived[static_cast<size_t>(index)]};
  while (!stack.empty()) {
    const int32_t j = stack.back();
    if (j == -1) {
      stack.pop_back();
      continue;
    }
    // The sibling is stored before descending, so the walk resumes there afterwards. With 1 and 2
    // based on 0 and 3 based on 1, a recursive call for 0 gives 1, 3, 2.
    stack.back() = nextDerived[static_cast<size_t>(j)];
    if (seen[static_cast<size_t>(j)]) continue;
    seen[static_cast<size_t>(j)] = 1;
    derived.push_back(j);
    if (recursive) stack.push_back(firstDerived[static_cast<size_t>(j)]);
  }
}

void TStyleList::GetDisplayNames(TStringList& names) const {
  names.Clear();
  // The index travels as the entry's object pointer value; it is a number and must not be
  // dereferenced.
  for (int32_t i = 0; i < Count(); ++i)
    names.Add((*this)[i]->DisplayName, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
}
