/*
 * Edits a private copy of one style, checks it against the rest of the sheet and writes it back in
 * Accept(). Validate() should come before Accept(), which checks nothing itself. Two effects reach
 * beyond the copy earlier: Validate() can release a hot key from its other owner, and BindList()
 * can add a list to the document. The backup class at the end covers the latter by restoring the
 * document's list definitions and deleting lists added since it was made.
 */
#include "dialogs/EditStyleModel.h"

#include <algorithm>

#include "core/HotKeyServices.h"
#include "core/LangCompare.h"
#include "core/Messages.h"
#include "dialogs/StyleSheetEdit.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/Handles.h"
#include "document/StyleList.h"

namespace {

// Entries before from keep their place; BaseChoices() passes 1 so that "(None)" stays on top.
void SortStyleChoices(std::vector<std::pair<AnsiString, int32_t>>& choices, size_t from) {
  std::stable_sort(choices.begin() + static_cast<std::ptrdiff_t>(from), choices.end(),
                   [](const auto& a, const auto& b) { return LangCompareText(a.first, b.first) < 0; });
}

}  // namespace

// An index without a style yields a fresh style with OldIndex -1. The derived styles are gathered
// once here, so SetBase() judges by the bases as they stood when the model was made.
TEditStyleModel::TEditStyleModel(TStyleList& styles, int32_t index, uint8_t flags, IStyleHotKeyOwners& keys)
    : FStyles(styles), FIndex(index), FFlags(flags), FKeys(keys) {
  const TStyle* source = styles.At(index);
  FStyle = std::make_unique<TStyle>(&styles);
  if (source) FStyle->Assign(*source);
  FStyle->OldIndex = source ? source->OldIndex : -1;
  styles.GetDerivedStyles(index, FDerived, true);
  FInitialHotKey = FStyle->HotKey;
}

TEditStyleModel::~TEditStyleModel() = default;

bool TEditStyleModel::NameEditable() const { return FStyle->BuiltinId < 0 || (FFlags & esNameEditable) != 0; }

std::vector<std::pair<AnsiString, int32_t>> TEditStyleModel::BaseChoices() const {
  std::vector<std::pair<AnsiString, int32_t>> choices{{"(None)", -1}};
  for (int32_t i = 0; i < FStyles.Count(); ++i)
    if (i != FIndex) choices.emplace_back(FStyles[i]->DisplayName, i);
  SortStyleChoices(choices, 1);
  return choices;
}

std::vector<std::pair<AnsiString, int32_t>> TEditStyleModel::NextChoices() const {
  std::vector<std::pair<AnsiString, int32_t>> choices;
  for (int32_t i = 0; i < FStyles.Count(); ++i) choices.emplace_back(i == FIndex ? FStyle->DisplayName : FStyles[i]->DisplayName, i);
  SortStyleChoices(choices, 0);
  return choices;
}

int32_t TEditStyleModel::NextChoice() const {
  const int32_t next = FStyle->NextStyle;
  // Unset, invalid and self-referring values all map to the style itself: for style 4, a NextStyle
  // of -1 gives 4, while a valid 7 gives 7.
  return next < 0 || next == FIndex || !FStyles.IsValidIndex(next) ? FIndex : next;
}

void TEditStyleModel::SetName(const AnsiString& name) {
  if (!NameEditable()) return;
  // Both names change together, so an edited style's internal name equals the display name that
  // Validate() checks.
  FStyle->Name = FStyle->DisplayName = name;
}

bool TEditStyleModel::SetBase(int32_t index) {
  if (!BaseEditable()) return false;
  // Basing the style on one of its own descendants would close a circle of bases.
  if (std::find(FDerived.begin(), FDerived.end(), index) != FDerived.end()) {
    ShowErrorMsg(FormatText(kDerivedBaseRefused, {FStyles[index]->DisplayName, FStyle->DisplayName, FStyle->DisplayName}));
    return false;
  }
  // Anything that is not a valid index, such as the -1 of "(None)", is stored as no base.
  FStyle->BasedOn = FStyles.IsValidIndex(index) ? index : -1;
  return true;
}

void TEditStyleModel::SetNext(int32_t index) {
  if (FStyles.IsValidIndex(index)) FStyle->NextStyle = index;
}

void TEditStyleModel::SetHotKey(uint32_t key) { FStyle->HotKey = key; }

AnsiString TEditStyleModel::Description() const {
  // Described as the sheet would: the copy stands in for the style at its index.
  return FStyle->GetDescription(true);
}

// Stops at the first refusal, with the name checked before the hot key so that no key is taken
// from another owner for a style whose name is refused.
TEditStyleModel::TRefusal TEditStyleModel::Validate() {
  const AnsiString& name = FStyle->DisplayName;
  if (name.empty()) {
    ShowErrorMsg(kBlankStyleName);
    return TRefusal::Name;
  }
  if (static_cast<int32_t>(name.size()) > kMaxStyleNameLength) {
    ShowErrorMsg(FormatText(kLongStyleName, {std::to_string(kMaxStyleNameLength)}));
    return TRefusal::Name;
  }
  for (int32_t i = 0; i < FStyles.Count(); ++i) {
    if (i == FIndex) continue;
    if (LangSameText(FStyles[i]->DisplayName, name)) {
      ShowErrorMsg(FormatText(kStyleNamePresent, {name}));
      return TRefusal::Name;
    }
  }
  // A second pass compares with the internal names, which can differ from the display names; the
  // message then gives both.
  for (int32_t i = 0; i < FStyles.Count(); ++i) {
    if (i == FIndex) continue;
    if (LangSameText(FStyles[i]->Name, name)) {
      ShowErrorMsg(FormatText(kStyleNamePresent, {name + "(" + FStyles[i]->DisplayName + ")"}));
      return TRefusal::Name;
    }
  }
  // Zero means no hot key, so there is nothing to settle.
  const uint32_t key = FStyle->HotKey;
  if (key == 0) return TRefusal::None;
  const AnsiString keyText = HotKeyServices().HotKeyToText(key);
  // Each hot key refusal puts back the key the style had when the model was made; an empty text
  // does so without a message, as after the user's No.
  const auto refuse = [this](const std::string& text) {
    if (!text.empty()) ShowErrorMsg(text);
    FStyle->HotKey = FInitialHotKey;
    return TRefusal::HotKey;
  };
  if (FKeys.IsReserved(key)) return refuse(FormatText(kReservedStyleHotKey, {keyText}));
  for (int32_t i = 0; i < FStyles.Count(); ++i)
    if (i != FIndex && FStyles[i]->HotKey == key)
      return refuse(FormatText(kStyleHotKeyTaken, {keyText, FStyles[i]->DisplayName}));
  // Each other holder is asked about in turn; No keeps the key where it was.
  for (AnsiString owner = FKeys.OwnerOf(key); !owner.empty(); owner = FKeys.OwnerOf(key)) {
    if (ShowMessageDlg(FormatText(kReassignStyleHotKey, {keyText, owner, name}), mtConfirmation, mbYesNo) != mrYes)
      return refuse("");
    FKeys.Release(key);
  }
  return TRefusal::None;
}

void TEditStyleModel::Accept() {
  if (TStyle* target = FStyles.At(FIndex)) {
    // OldIndex belongs to the style's place in the sheet, so it is carried over the Assign().
    const int32_t place = target->OldIndex;
    target->Assign(*FStyle);
    target->OldIndex = place;
    // The paragraph format must name the style's own index in this sheet, whatever the copy held.
    target->ParFormat[psStyle] = FIndex;
  }
}

const TAutoList* TEditStyleModel::BoundList() const {
  const TDoc* doc = FStyles.Doc();
  if (!doc || !FStyle->HasList()) return nullptr;
  return doc->ListOfHandle(static_cast<uint32_t>(FStyle->ParFormat[psList]));
}

// The first source that applies wins, even if its value is then out of range and becomes 0. A
// third-level heading without a bound list gives 2, provided the heading ids are consecutive.
int32_t TEditStyleModel::ListLevel() const {
  int32_t level = 0;
  if (BoundList() && IsDefined(FStyle->ParFormat[psListLevel]))
    level = FStyle->ParFormat[psListLevel];
  else if (FStyle->IsHeading())
    level = FStyle->BuiltinId - bsHeading1;
  else if (IsDefined(FStyle->ParFormat[psOutlineLevel]))
    level = FStyle->ParFormat[psOutlineLevel];
  return level >= 0 && level < kListLevels ? level : 0;
}

void TEditStyleModel::BindList(const TAutoList* chosen, int32_t level, const TAutoList* associated) {
  TDoc* doc = FStyles.Doc();
  if (!chosen || !doc) {
    FStyle->ParFormat[psList] = static_cast<int32_t>(kNoHandle);
    FStyle->ParFormat[psListLevel] = kUndefined;
    return;
  }
  // Reuse is tried before adding: the associated list first, then the bound one if it equals the
  // chosen list. This keeps repeated confirmations of the same list from piling up copies in the
  // document.
  const TAutoList* bound = BoundList();
  uint32_t handle = 0;
  if (associated) {
    handle = associated->Handle;
  } else if (bound && bound->SameAs(*chosen, false)) {
    handle = bound->Handle;
  } else {
    TAutoList& added = *doc->NewList();
    added.AssignForDoc(*chosen, *doc);
    handle = added.Handle;
  }
  FStyle->ParFormat[psList] = static_cast<int32_t>(handle);
  // A single-level list has only level 0; otherwise the level is held between 0 and kListLevels -
  // 1.
  FStyle->ParFormat[psListLevel] = chosen->IsSingleLevel() ? 0 : std::clamp(level, 0, kListLevels - 1);
}

// Definitions are copied, but each is keyed by the address of the live list, which Restore() uses
// to tell old lists from added ones.
TListDefinitionsBackup::TListDefinitionsBackup(TDoc* doc) : FDoc(doc) {
  if (!doc) return;
  for (int32_t i = 0; i < doc->ListCount(); ++i) {
    auto copy = std::make_unique<TAutoList>();
    copy->Assign(*doc->ListAt(i));
    FSaved.emplace_back(doc->ListAt(i), std::move(copy));
  }
}

TListDefinitionsBackup::~TListDefinitionsBackup() = default;

void TListDefinitionsBackup::Restore() {
  if (!FDoc) return;
  // Added lists are collected first and deleted after the loop, since deleting while counting
  // through ListAt() could skip entries.
  std::vector<TAutoList*> added;
  for (int32_t i = 0; i < FDoc->ListCount(); ++i) {
    TAutoList* list = FDoc->ListAt(i);
    const auto saved = std::find_if(FSaved.begin(), FSaved.end(), [list](const auto& entry) { return entry.first == list; });
    if (saved == FSaved.end())
      added.push_back(list);
    else
      list->Assign(*saved->second);
  }
  for (TAutoList* list : added) FDoc->DeleteList(list);
}
