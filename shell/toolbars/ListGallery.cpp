/*
 * Builds the ready-made lists from rich text held in a hidden document and sorts them by kind into
 * groups of pointers into that document. The constructor tries the stored text first and falls
 * back to the built-in resource, throwing when that fails too. Lookups go through List, which
 * answers nullptr outside a group, and previews are put together from the text of the list's
 * levels. The shared gallery is made on first request and lives until FreeListGallery; a later
 * request loads it anew.
 */
#include "shell/toolbars/ListGallery.h"

#include <stdexcept>

#include "core/FontManager.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "shell/documents/HiddenDocuments.h"

namespace {

std::unique_ptr<TListGallery> gGallery;

// The number styles of the list number formats (0 decimal, 1 upper roman, 2 lower roman,
// 3 upper letter, 4 lower letter).
int32_t NumberStyleOf(int32_t format) {
  switch (format) {
    case 1: return nsUpperRoman;
    case 2: return nsLowerRoman;
    case 3: return nsUpperLetters;
    case 4: return nsLowerLetters;
    default: return nsDecimal;
  }
}

// The Unicode look-alike of a bullet of the symbol fonts the gallery uses, for a line of text.
char16_t BulletLookAlike(const AnsiString& font, char16_t code) {
  // Symbol fonts may address their glyphs at 0xF000 to 0xF0FF, so the code is folded to its low
  // byte first: 0xF0B7 in Symbol becomes 0xB7 and is shown as U+2022.
  if (code >= 0xF000 && code <= 0xF0FF) code = static_cast<char16_t>(code - 0xF000);
  struct TLookAlike {
    const char* Font;
    char16_t Code, Shown;
  };
  static constexpr TLookAlike kLookAlikes[] = {
      {"Symbol", 0xB7, u'\u2022'},    {"Symbol", 0xB0, u'\u00B0'},    {"Symbol", 0xA8, u'\u2666'},
      {"Wingdings", 0xA7, u'\u25AA'}, {"Wingdings", 0x71, u'\u2751'}, {"Wingdings", 0x76, u'\u2756'},
      {"Wingdings", 0xD8, u'\u27A2'}, {"Wingdings", 0xFC, u'\u2713'}};
  for (const TLookAlike& lookAlike : kLookAlikes)
    if (lookAlike.Code == code && font == lookAlike.Font) return lookAlike.Shown;
  return code;
}

WideString LevelPreview(const TAutoList& list, int32_t level) {
  const TListLevel& shown = list.Levels[level];
  const int32_t face = shown.CharFormat[csFont];
  const AnsiString font = FontManager && face >= 0 && face < FontManager->FontCount() ? FontManager->Font(face).Name : AnsiString();
  WideString text;
  for (const char16_t unit : shown.LevelText) {
    // In a level text a unit below kListLevels stands for the number of that level; anything else
    // is a literal character. Unit 0 followed by a full stop comes out as "1." for a decimal
    // level.
    if (unit >= kListLevels) {
      text += BulletLookAlike(font, unit);
      continue;
    }
    const TListLevel& numbered = list.Levels[unit];
    // A legal level writes the numbers of the levels above it in arabic.
    const bool arabic = shown.Legal && unit != level;
    AnsiString number = FormatNumber(1, arabic ? nsDecimal : NumberStyleOf(numbered.NumberFormat));
    // Format 22 falls to decimal in NumberStyleOf and gets its leading zero here: "01".
    if (numbered.NumberFormat == 22 && !arabic) number = "0" + number;
    for (const char c : number) text += static_cast<char16_t>(static_cast<uint8_t>(c));
  }
  return text;
}

}  // namespace

TListGallery::TListGallery(const AnsiString& stored) {
  if (stored.empty() || !Load(stored)) {
    const std::optional<TResourceData> resource = FindResourceData("LSTGAL", "LSTGAL");
    if (!resource) throw std::runtime_error("the built-in list gallery (resource LSTGAL) is missing");
    if (!Load(AnsiString(reinterpret_cast<const char*>(resource->Data), resource->Size)))
      throw std::runtime_error("the built-in list gallery (resource LSTGAL) does not load");
  }
}

TListGallery::~TListGallery() = default;

bool TListGallery::Load(const AnsiString& text) {
  FDoc = std::make_unique<TDoc>(true);
  const bool loaded = LoadHiddenDocument(*FDoc, text, "ListGallery.rtf");
  // The groups point into the document just replaced, so they are emptied even when loading
  // failed.
  for (auto& group : FGroups) group.clear();
  if (!loaded) return false;
  for (int32_t i = 0; i < FDoc->ListCount(); ++i) {
    const TAutoList* list = FDoc->ListAt(i);
    const int32_t kind = list->ListKind();
    if (kind >= 0 && kind < kListGalleryKinds) FGroups[static_cast<size_t>(kind)].push_back(list);
  }
  // One empty group rejects the whole text, which sends the constructor on to the built-in
  // gallery.
  for (const auto& group : FGroups)
    if (group.empty()) return false;
  return true;
}

int32_t TListGallery::Count(int kind) const {
  return kind >= 0 && kind < kListGalleryKinds ? static_cast<int32_t>(FGroups[static_cast<size_t>(kind)].size()) : 0;
}

const TAutoList* TListGallery::List(int kind, int32_t index) const {
  if (index < 0 || index >= Count(kind)) return nullptr;
  return FGroups[static_cast<size_t>(kind)][static_cast<size_t>(index)];
}

const TAutoList* TListGallery::DefaultList(int kind) const {
  const int32_t index = ListGalleryDefault(kind);
  // Only -1 means no list; with four lists an index of 7 falls back to the first.
  if (index == -1) return nullptr;
  return List(kind, index >= 0 && index < Count(kind) ? index : 0);
}

WideString TListGallery::Preview(int kind, int32_t index) const {
  const TAutoList* list = List(kind, index);
  if (!list) return {};
  if (kind != 2) return LevelPreview(*list, 0);
  WideString text;
  for (int32_t level = 0; level < 3; ++level) {
    if (level > 0) text += u"  ";
    text += LevelPreview(*list, level);
  }
  return text;
}

// Answers a reference into the options, so assigning to it changes the option itself; a kind other
// than 0 and 1 means outline.
int32_t& ListGalleryDefault(int kind) {
  TInternalOptions& internal = Options().Internal;
  return kind == 0 ? internal.DefBulList : kind == 1 ? internal.DefNumList : internal.DefOutlList;
}

TListGallery& ListGallery() {
  if (!gGallery) gGallery = std::make_unique<TListGallery>(Options().ListGallery);
  return *gGallery;
}

void FreeListGallery() { gGallery.reset(); }
