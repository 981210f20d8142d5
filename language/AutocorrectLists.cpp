#include "language/AutocorrectLists.h"

#include <unicode/uchar.h>

#include <set>
#include <stdexcept>

#include "core/FontManager.h"
#include "core/GlobalObjects.h"
#include "document/AutoList.h"
#include "document/ContentStream.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Field.h"
#include "document/FieldSyntax.h"
#include "document/FormatDefaults.h"
#include "document/Par.h"
#include "document/ParFormat.h"
#include "editing/Deleting.h"
#include "editing/FieldRegistry.h"
#include "editing/ListCommands.h"
#include "editing/Selection.h"

namespace {

IAutoListGallery* gAutoListGallery = nullptr;

constexpr char16_t kListEmDash = 0x2014, kListEnDash = 0x2013, kListWingdingsArrow = 0xF0D8;
constexpr int32_t kListMaxNumberLength = 12;
constexpr int32_t kListPictureBulletLimit = 1440;  // twips each way: larger pictures are no bullets
constexpr int kGalleryBulleted = 0, kGalleryNumbered = 1;

IAutoListGallery& AutoListGallery() {
  if (!gAutoListGallery) throw std::logic_error("no list gallery is registered for the automatic lists");
  return *gAutoListGallery;
}

bool ListBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The paragraph carries a list (its slot may also be undefined: no list).
bool ParHasList(const TPar& par) { return par.Format[psList] != 0 && IsDefined(par.Format[psList]); }

// The character's font when it is one of the symbol character set, or the font that a SYMBOL
// field there names (the symbol window inserts private-use characters so); kUndefined otherwise.
int32_t ListSymbolFontAt(TDoc& doc, const TPar& par, int32_t index) {
  if (!FontManager) return kUndefined;
  TCharFormat attrs;
  par.CharAttrsAt(index, attrs);
  if (IsDefined(attrs[csFont]) && attrs[csFont] >= 0 && FontManager->CharsetOf(attrs[csFont]) == 2)
    return attrs[csFont];
  if (const TField* symbol = FindFieldAt(doc, TDocPos{par.Index, index, 0, 0}, nullptr, nullptr, fkSymbol, rtField)) {
    AnsiString name;
    ParseSymbolInstruction(symbol->Text, name);
    // In the charset the layout draws the field's character with.
    if (!name.empty()) return FontManager->GetFontIndex(name, 1, false);
  }
  return kUndefined;
}

// An equal list of the document that no style carries (the last such), else a new one made
// from the definition.
TAutoList& DocumentListFor(TDoc& doc, const TAutoList& definition, bool reuse) {
  if (reuse)
    for (int32_t i = doc.ListCount() - 1; i >= 0; --i) {
      TAutoList* list = doc.ListAt(i);
      if (list && !IsListUsedByStyle(doc, *list) && list->SameAs(definition, false)) return *list;
    }
  TAutoList* list = doc.NewList();
  list->AssignForDoc(definition, doc);
  return *list;
}

// A picture's side as it shows: its size scaled by the percentage, rounded to the nearest twip.
int32_t ScaledSide(int32_t size, int32_t scale) {
  const int64_t product = int64_t{size} * scale;
  return static_cast<int32_t>(product >= 0 ? (product + 50) / 100 : (product - 50) / 100);
}

// The bulleted list for a small picture at the paragraph's start, followed by a letter or digit
// directly or after one tab or space: the gallery's bulleted entry with the picture as its
// bullet. length receives the characters that go (the picture and its tab or space).
bool TypedPictureBulletList(TDoc& doc, TPar& par, TAutoList*& result, int32_t& length) {
  const char16_t* chars = par.UnicodeChars();
  const uint8_t* codes = par.CharCodes().Data();
  const int32_t count = par.CharCount() - 1;
  if (count < 2 || codes[0] != ccPicture) return false;
  if (u_isalnum(chars[1])) length = 1;
  else if (count >= 3 && ListBlank(chars[1]) && u_isalnum(chars[2])) length = 2;
  else return false;
  auto* picture = dynamic_cast<TDocPicture*>(GetObjectAt(doc, TDocPos{par.Index, 0, 0, 0}));
  // A picture fitted to the page is a figure, not a bullet.
  if (!picture || picture->FitToPage) return false;
  if (ScaledSide(picture->Width, picture->HScale) > kListPictureBulletLimit ||
      ScaledSide(picture->Height, picture->VScale) > kListPictureBulletLimit)
    return false;
  const TAutoList* gallery = AutoListGallery().Current(kGalleryBulleted);
  if (!gallery) return false;
  TAutoList definition;
  definition.Assign(*gallery);
  TListLevel& level = definition.Level(0);
  // The level keeps the gallery's bullet character for programs that draw no pictures.
  level.NumberFormat = nfBullet;
  level.BulletPicture = picture;
  // The document's list gets a copy of the picture: the paragraph's own goes with its character.
  result = &DocumentListFor(doc, definition, true);
  return true;
}

// The paragraph repeats its first two characters after a line, column, page or section break:
// a list typed line by line inside one paragraph, which stays as it was typed.
bool RepeatsStartAfterBreak(const TPar& par) {
  const char16_t* chars = par.UnicodeChars();
  const uint8_t* codes = par.CharCodes().Data();
  const int32_t count = par.CharCount() - 1;
  for (int32_t i = 2; i + 2 < count; ++i) {
    const uint8_t code = codes[i];
    if (code != ccSectionBreak && code != ccColumnBreak && code != ccLineBreak && code != ccPageBreak) continue;
    if (codes[i + 1] == codes[0] && chars[i + 1] == chars[0] && codes[i + 2] == codes[1] && chars[i + 2] == chars[1])
      return true;
  }
  return false;
}

// The bulleted list for a typed bullet sign: the gallery's bulleted entry, its first level's
// bullet the sign ("*" keeps the gallery's own bullet).
bool TypedBulletList(TDoc& doc, TPar& par, TAutoList*& result) {
  const char16_t* chars = par.UnicodeChars();
  const int32_t count = par.CharCount() - 1;
  if (count < 3 || !ListBlank(chars[1]) || !u_isalnum(chars[2])) return false;
  // The dashes are special codes of the content.
  const uint8_t code = par.CharCodes().Data()[0];
  const char16_t sign = code == ccEmDash ? kListEmDash : code == ccEnDash ? kListEnDash : chars[0];
  const int32_t symbolFont = ListSymbolFontAt(doc, par, 0);
  const bool privateUse = sign >= 0xE000 && sign <= 0xF8FF;
  if (sign != u'*' && sign != u'-' && sign != u'>' && sign != kListEmDash && sign != kListEnDash && !privateUse &&
      !IsDefined(symbolFont))
    return false;
  if (RepeatsStartAfterBreak(par)) return false;
  const TAutoList* gallery = AutoListGallery().Current(kGalleryBulleted);
  if (!gallery) return false;
  TAutoList definition;
  definition.Assign(*gallery);
  TListLevel& level = definition.Level(0);
  if (sign != u'*' || IsDefined(symbolFont)) {
    level.NumberFormat = nfBullet;
    level.BulletPicture = nullptr;
    if (IsDefined(symbolFont) || privateUse) {
      // The character as it was typed: its attributes that differ from the defaults, in its font.
      level.LevelText = WideString(1, sign);
      TCharFormat attrs;
      par.CharAttrsAt(0, attrs);
      ClearCharFormat(level.CharFormat);
      for (int slot = 0; slot < kCharSlotCount; ++slot)
        if (attrs[slot] != DefaultCharAttrs[slot]) level.CharFormat[slot] = attrs[slot];
      if (IsDefined(symbolFont)) level.CharFormat[csFont] = symbolFont;
    } else if (sign == u'>') {
      level.LevelText = WideString(1, kListWingdingsArrow);
      level.CharFormat[csFont] = FontManager ? FontManager->GetFontIndex("Wingdings", 2, false) : kUndefined;
    } else {
      // The dashes in the paragraph's own font.
      level.LevelText = WideString(1, sign);
      level.CharFormat[csFont] = kUndefined;
    }
  }
  result = &DocumentListFor(doc, definition, true);
  return true;
}

// The numbered list for a typed list number: an earlier list of one of its formats and its
// level text that the number continues, else a new one when the number is 1 (or 0).
bool TypedNumberList(TDoc& doc, TPar& par, TAutoList*& result) {
  const char16_t* chars = par.UnicodeChars();
  const int32_t count = par.CharCount() - 1;
  int32_t blank = 1;
  while (blank < count && blank <= kListMaxNumberLength && !ListBlank(chars[blank])) ++blank;
  if (blank >= count || blank > kListMaxNumberLength || !ListBlank(chars[blank]) || blank + 1 >= count) return false;
  WideString levelText;
  std::vector<int32_t> formats, values;
  if (!ParseTypedListNumber(WideString(chars, chars + blank), levelText, formats, values) || formats.empty()) return false;
  // Backwards to the story's start, each list looked at where it last occurs.
  const int32_t story = doc.StoryOfPar(par.Index);
  const int32_t first = doc.StoryStart(story);
  std::set<uint32_t> seen;
  for (int32_t p = par.Index - 1; p >= first; --p) {
    if (!ParHasList(*doc.ParAt(p))) continue;
    const uint32_t handle = static_cast<uint32_t>(doc.ParAt(p)->Format[psList]);
    if (!seen.insert(handle).second) continue;
    TAutoList* list = doc.ListOfHandle(handle);
    if (!list || IsListUsedByStyle(doc, *list) || !list->IsNumberedLevel(0)) continue;
    const TListLevel& level = list->Level(0);
    if (level.LevelText != levelText) continue;
    int32_t carried = 0;
    for (int32_t q = 0; q <= p; ++q)
      if (static_cast<uint32_t>(doc.ParAt(q)->Format[psList]) == handle) ++carried;
    for (size_t k = 0; k < formats.size(); ++k)
      if (formats[k] == level.NumberFormat && level.StartValue + carried == values[k]) {
        result = list;
        return true;
      }
  }
  // A new list only at 1, else 0.
  size_t chosen = formats.size();
  for (const int32_t start : {1, 0}) {
    for (size_t k = 0; k < formats.size() && chosen == formats.size(); ++k)
      if (values[k] == start) chosen = k;
    if (chosen < formats.size()) break;
  }
  if (chosen == formats.size()) return false;
  const int32_t format = formats[chosen];
  const auto fits = [&](const TAutoList* list, bool text) {
    return list && list->Level(0).NumberFormat == format && (!text || list->Level(0).LevelText == levelText);
  };
  const TAutoList* current = AutoListGallery().Current(kGalleryNumbered);
  const TAutoList* source = fits(current, true) ? current : nullptr;
  const std::vector<const TAutoList*> lists = AutoListGallery().Lists(kGalleryNumbered);
  for (const TAutoList* list : lists)
    if (!source && fits(list, true)) source = list;
  for (const TAutoList* list : lists)
    if (!source && fits(list, false)) source = list;
  if (!source) source = current;
  if (!source) return false;
  TAutoList definition;
  definition.Assign(*source);
  definition.Level(0).StartValue = values[chosen];
  definition.Level(0).NumberFormat = format;
  definition.Level(0).LevelText = levelText;
  result = &DocumentListFor(doc, definition, false);
  return true;
}

}  // namespace

IAutoListGallery::~IAutoListGallery() = default;

void RegisterAutoListGallery(IAutoListGallery* gallery) { gAutoListGallery = gallery; }

bool MakeAutomaticList(TDoc& doc, int32_t index, bool nextToo) {
  TPar* par = doc.ParAt(index);
  if (!par || ParHasList(*par) || par->CharCount() < 3) return false;
  par->BuildUnicodeText();
  TAutoList* list = nullptr;
  int32_t pictureLength = 0;
  if (TypedPictureBulletList(doc, *par, list, pictureLength)) {
    // The picture and its tab or space go; the list carries the picture's copy.
    DeleteRange(doc, nullptr, TDocPos{index, 0, 0, 0}, TDocPos{index, pictureLength, 0, 0}, 0);
    par = doc.ParAt(index);
    par->BuildUnicodeText();
  } else if (!TypedBulletList(doc, *par, list) && !TypedNumberList(doc, *par, list)) {
    return false;
  }
  if (!list) return false;
  SetSelection(doc, index, 0, 0, doc.ParAt(index)->CharCount() - 1, index);
  ApplyListToSelection(doc, *list);
  TPar* next = doc.ParAt(index + 1);
  if (nextToo && next && !ParHasList(*next) && doc.StoryOfPar(index + 1) == doc.StoryOfPar(index)) {
    SetSelection(doc, index + 1, 0, 0, 0, index + 1);
    ApplyListToSelection(doc, *list);
  }
  return doc.ParAt(index)->Format[psList] == static_cast<int32_t>(list->Handle);
}
