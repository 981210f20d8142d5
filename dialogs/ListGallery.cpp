/*
 * Keeps the ready-made list formats as the list table of a hidden document and hands out pointers
 * into it. FGroups is a per-kind index over that table, and FileGroups has to rebuild it after
 * each change to the table. The defaults sit in the option store as positions within a group, so
 * deleting and moving must adjust them. Loading tries the stored rich text first and falls back to
 * the built-in resource with picture bullets added. Inserting and moving remake every list, so
 * list pointers taken earlier are dead afterwards.
 */
#include "dialogs/ListGallery.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "core/FontManager.h"
#include "core/Memory.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "document/AutoList.h"
#include "document/Doc.h"
#include "document/DocObject.h"
#include "document/Par.h"
#include "editing/AttributeQueries.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"
#include "files/SaveDispatcher.h"
#include "files/SavingOptions.h"
#include "pictures/Bitmap.h"
#include "pictures/ColorReduction.h"
#include "pictures/PictureFormats.h"
#include "pictures/PngImage.h"
#include "platform/SymbolFontMap.h"

const char* const kListKindNames[kListGalleryKinds] = {"simple bulleted", "simple numbered", "outline"};

namespace {

std::unique_ptr<TListGallery> gGallery;
// Not owned. The gallery keeps a reference to the registered object and reads it again in Restore,
// so it has to outlive the gallery.
IBulletPictureFolders* gPictureFolders = nullptr;

// The clip folders of picture bullets, in the order their pictures join the gallery.
constexpr const char* kBulletFolders[] = {"Bullets", "Checkmarks"};
// Larger picture files are no bullets.
constexpr uintmax_t kMaxBulletFileSize = uintmax_t{8} << 20;

// Empty text and a reader that throws both come back as false, so that the caller can fall back to
// another source. After an exception the document may be partly filled.
bool LoadRichText(TDoc& doc, const AnsiString& text) {
  if (text.empty()) return false;
  try {
    return LoadRichTextFromMemory(doc, text.data(), text.size(), "ListGallery.rtf");
  } catch (const std::exception&) {
    return false;
  }
}

// The number styles of the list number formats (0 decimal, 1 upper roman, 2 lower roman,
// 3 upper letter, 4 lower letter).
int32_t NumberStyleOf(int32_t format) {
  switch (format) {
    case 1: return nsUpperRoman;
    case 2: return nsLowerRoman;
    case 3: return nsUpperLetters;
    case 4: return nsLowerLetters;
    // Every other format is previewed as decimal, 22 included, whose leading zero LevelPreview
    // adds.
    default: return nsDecimal;
  }
}

// The Unicode character a bullet of a symbol font stands for, for a line of text; the code itself
// when the font layer's tables have none (a character beyond the basic plane included).
char16_t BulletLookAlike(const AnsiString& font, char16_t code) {
  const char32_t shown = SymbolFontChar(font, code);
  return shown != 0 && shown < 0x10000 ? static_cast<char16_t>(shown) : code;
}

// A unit of LevelText below kListLevels stands for the number of that level, and any other unit is
// a literal character. Each number is written as 1. For example, level 1 with the text {0, '.',
// 1}, under an upper roman level 0, gives "I.1", or "1.1" when level 1 is Legal.
WideString LevelPreview(const TAutoList& list, int32_t level) {
  const TListLevel& shown = list.Levels[level];
  const int32_t face = shown.CharFormat[csFont];
  // The font slot may be undefined or outside the font table, and there may be no font manager.
  // The look-up then goes on with an empty font name.
  const AnsiString font = FontManager && face >= 0 && face < FontManager->FontCount() ? FontManager->Font(face).Name : AnsiString();
  WideString text;
  for (const char16_t unit : shown.LevelText) {
    if (unit >= kListLevels) {
      text += BulletLookAlike(font, unit);
      continue;
    }
    const TListLevel& numbered = list.Levels[unit];
    // A legal level writes the numbers of the levels above it in arabic.
    const bool arabic = shown.Legal && unit != level;
    AnsiString number = FormatNumber(1, arabic ? nsDecimal : NumberStyleOf(numbered.NumberFormat));
    // Format 22 shows "01". As a number above a legal level it stays a plain "1".
    if (numbered.NumberFormat == 22 && !arabic) number = "0" + number;
    // Going through uint8_t keeps a char above 127 from being sign-extended where char is signed.
    for (const char c : number) text += static_cast<char16_t>(static_cast<uint8_t>(c));
  }
  return text;
}

// A bullet picture from a clip: the file decoded by the picture readers, made a palette picture
// where it has 256 colours or fewer, and kept as PNG made in memory. nullptr when it cannot be.
TDocPicture* BulletPictureFromFile(TDoc& doc, const std::filesystem::path& file) {
  // The error_code overload reports a missing file without throwing. This call stands outside the
  // try block below, so an exception would end the whole loading.
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size == 0 || size > kMaxBulletFileSize) return nullptr;
  const std::string extension = file.extension().string();
  // The extension comes with its dot, so ".png" is looked up as "png". The named string must stay
  // alive because the view points into it.
  const int32_t kind = PictureKindOfExtension(extension.empty() ? std::string_view() : std::string_view(extension).substr(1));
  if (kind < 0 || kind == pfkWindowsMetafile || kind == pfkEnhancedMetafile) return nullptr;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  // A file that has become shorter than the size just measured fails here, so no half-read picture
  // is decoded.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return nullptr;
  std::vector<uint8_t> png;
  int32_t width = 0, height = 0;
  try {
    const std::unique_ptr<TBitmap> bitmap = LoadPictureOfKind(kind, bytes);
    if (!bitmap || bitmap->Empty()) return nullptr;
    TPNGImage image;
    // Assigning through the base reference copies the pixels into the PNG object, which can then
    // encode them.
    static_cast<TBitmap&>(image) = *bitmap;
    ReduceBitmapToPalette(image);
    image.SaveToStream(png);
    width = image.Width();
    height = image.Height();
  } catch (const std::exception&) {
    return nullptr;
  }
  if (png.empty()) return nullptr;
  // The picture object is made only once the PNG bytes exist, so earlier failures leave nothing in
  // the document. The one failure that can follow deletes it again.
  TDocPicture* picture = doc.NewPicture();
  picture->Image->Kind = pkPng;
  if (!picture->Image->StoreData({}, png.data(), png.size())) {
    doc.DeleteObject(picture);
    return nullptr;
  }
  // Pixels become twips here, the unit in which AddPictureBullets compares the width with the
  // indents.
  picture->Width = doc.DevToTwips(width);
  picture->Height = doc.DevToTwips(height);
  return picture;
}

// The gallery's list table in a new order: every list made again in that order (the old ones
// go), since the table keeps its lists in the order they were made.
void ReorderLists(TDoc& doc, const std::vector<TAutoList*>& order) {
  std::vector<TAutoList*> copies;
  for (TAutoList* list : order) {
    TAutoList* copy = doc.NewList();
    copy->Assign(*list);
    copies.push_back(copy);
  }
  for (TAutoList* list : order) doc.DeleteList(list);
}

std::vector<TAutoList*> TableOrder(const TDoc& doc) {
  std::vector<TAutoList*> lists;
  for (int32_t i = 0; i < doc.ListCount(); ++i) lists.push_back(doc.ListAt(i));
  return lists;
}

}  // namespace

TListGallery::TListGallery(const AnsiString& stored, IBulletPictureFolders& pictures) : FPictures(pictures) {
  if (stored.empty()) {
    LoadDefault(pictures);
  } else if (!Load(stored)) {
    // The stored defaults counted positions in a gallery that could not be read, so they mean
    // nothing for the built-in one. With empty text they are kept and only checked below.
    for (int kind = 0; kind < kListGalleryKinds; ++kind) ListGalleryDefault(kind) = 0;
    LoadDefault(pictures);
  }
  // This also turns a stored -1 into 0, so the "no default" that DefaultList knows can come only
  // from a later change to the option.
  for (int kind = 0; kind < kListGalleryKinds; ++kind)
    if (ListGalleryDefault(kind) < 0 || ListGalleryDefault(kind) >= Count(kind)) ListGalleryDefault(kind) = 0;
}

// Defined here because the unique_ptr needs the complete TDoc, which the header only
// forward-declares.
TListGallery::~TListGallery() = default;

bool TListGallery::Load(const AnsiString& text) {
  // The former document goes at this point, and every list pointer into it with it.
  FDoc = std::make_unique<TDoc>(true);
  const bool loaded = LoadRichText(*FDoc, text);
  // Filed even after a failed load, as FGroups would otherwise keep pointers into the document
  // just destroyed.
  FileGroups();
  if (!loaded) return false;
  for (const auto& group : FGroups)
    if (group.empty()) return false;
  return true;
}

// There is nothing to fall back to after the built-in gallery, so a missing or unusable resource
// throws.
void TListGallery::LoadDefault(IBulletPictureFolders& pictures) {
  const std::optional<TResourceData> resource = FindResourceData("LSTGAL", "LSTGAL");
  if (!resource) throw std::runtime_error("the built-in list gallery (resource LSTGAL) is missing");
  if (!Load(AnsiString(reinterpret_cast<const char*>(resource->Data), resource->Size)))
    throw std::runtime_error("the built-in list gallery (resource LSTGAL) does not load");
  AddPictureBullets(pictures);
  Options().Internal.LstGal_Modified = false;
  // Load filed the groups before the picture bullets came in, and adding those remakes the whole
  // table.
  FileGroups();
}

void TListGallery::AddPictureBullets(IBulletPictureFolders& pictures) {
  TDoc& doc = *FDoc;
  if (doc.ListCount() == 0) return;
  std::vector<TAutoList*> order = TableOrder(doc);
  // The pattern stays valid through both folders because the old lists are deleted only by
  // ReorderLists at the end.
  const TAutoList* pattern = order.front();
  bool added = false;
  for (const char* folder : kBulletFolders) {
    // At the count of bulleted lists from the second list on: with the built-in table, after
    // the character bullets (and the first folder's pictures) and before the last bullet.
    size_t at = 0;
    // Counted anew for each folder. With seven bulleted lists in front the count is 6, the place
    // of the last bullet. After three pictures it is 9, again just before that bullet.
    for (size_t i = 1; i < order.size(); ++i) at += order[i]->ListKind() == 0 ? 1 : 0;
    for (const std::filesystem::path& file : pictures.FolderClips(folder)) {
      TDocPicture* picture = BulletPictureFromFile(doc, file);
      if (!picture) continue;
      TAutoList* list = doc.NewList();
      list->Assign(*pattern);
      TListLevel& level = list->Levels[0];
      level.BulletPicture = picture;
      // An undefined indent is no number to calculate with, so such a level keeps its indents as
      // they are.
      if (IsDefined(level.ParFormat[psFirstIndent]) && IsDefined(level.ParFormat[psLeftIndent])) {
        const int32_t wanted = static_cast<int32_t>(std::lround(picture->Width * 1.05));
        int32_t first = level.ParFormat[psFirstIndent];
        int32_t left = level.ParFormat[psLeftIndent];
        // The hanging indent grows in steps of 90 twips until the picture and 5 percent more fit.
        // Moving both values equally keeps the bullet in place and shifts only the text. A picture
        // 400 wide wants 420, so -360/360 becomes -450/450.
        while (-first < wanted) {
          first -= 90;
          left += 90;
        }
        level.ParFormat[psFirstIndent] = first;
        level.ParFormat[psLeftIndent] = left;
      }
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), list);
      ++at;
      added = true;
    }
  }
  if (added) ReorderLists(doc, order);
}

// The pointers are not owned, and within a group they keep the order of the table. A list of an
// unknown kind is in no group but stays in the table.
void TListGallery::FileGroups() {
  for (auto& group : FGroups) group.clear();
  if (!FDoc) return;
  for (int32_t i = 0; i < FDoc->ListCount(); ++i) {
    TAutoList* list = FDoc->ListAt(i);
    const int32_t kind = list->ListKind();
    if (kind >= 0 && kind < kListGalleryKinds) FGroups[static_cast<size_t>(kind)].push_back(list);
  }
}

// The flag lives in the option store, so it outlasts the gallery object.
void TListGallery::SetModified() { Options().Internal.LstGal_Modified = true; }

bool TListGallery::Modified() const { return Options().Internal.LstGal_Modified; }

void TListGallery::Restore() {
  for (int kind = 0; kind < kListGalleryKinds; ++kind) ListGalleryDefault(kind) = 0;
  LoadDefault(FPictures);
}

// An unknown kind counts as empty, which is why both List overloads need no check of the kind
// themselves.
int32_t TListGallery::Count(int kind) const {
  return kind >= 0 && kind < kListGalleryKinds ? static_cast<int32_t>(FGroups[static_cast<size_t>(kind)].size()) : 0;
}

const TAutoList* TListGallery::List(int kind, int32_t index) const {
  if (index < 0 || index >= Count(kind)) return nullptr;
  return FGroups[static_cast<size_t>(kind)][static_cast<size_t>(index)];
}

TAutoList* TListGallery::List(int kind, int32_t index) {
  if (index < 0 || index >= Count(kind)) return nullptr;
  return FGroups[static_cast<size_t>(kind)][static_cast<size_t>(index)];
}

// Compares by address, not by content. The list is asked for its kind first, so even a foreign
// pointer must point to a living list.
int32_t TListGallery::IndexInGroup(const TAutoList* list) const {
  if (!list) return -1;
  const int kind = list->ListKind();
  if (kind < 0 || kind >= kListGalleryKinds) return -1;
  const auto& group = FGroups[static_cast<size_t>(kind)];
  const auto found = std::find(group.begin(), group.end(), list);
  return found == group.end() ? -1 : static_cast<int32_t>(found - group.begin());
}

// An index outside the group reads as 0 without being written back. An empty group gives 0 too,
// which List then answers with nullptr.
int32_t TListGallery::DefaultIndex(int kind) const {
  const int32_t index = ListGalleryDefault(kind);
  return index >= 0 && index < Count(kind) ? index : 0;
}

const TAutoList* TListGallery::DefaultList(int kind) const {
  // Tested first, because DefaultIndex would turn -1 into 0.
  if (ListGalleryDefault(kind) == -1) return nullptr;
  return List(kind, DefaultIndex(kind));
}

// Goes through DefaultIndex, so with a stored -1 the first list of the group counts as the default
// and cannot be deleted.
bool TListGallery::IsDefault(const TAutoList* list) const {
  const int32_t index = IndexInGroup(list);
  return index >= 0 && index == DefaultIndex(list->ListKind());
}

WideString TListGallery::Preview(int kind, int32_t index) const {
  const TAutoList* list = List(kind, index);
  if (!list) return {};
  if (kind != 2) return LevelPreview(*list, 0);
  WideString text;
  // An outline shows its first three levels, since one level would not tell such lists apart.
  for (int32_t level = 0; level < 3; ++level) {
    if (level > 0) text += u"  ";
    text += LevelPreview(*list, level);
  }
  return text;
}

// The result counts through the whole table, so it is no index for List, which counts within a
// group.
int32_t TListGallery::FindGalleryList(const TAutoList& list) const {
  for (int32_t i = 0; i < FDoc->ListCount(); ++i)
    if (FDoc->ListAt(i)->SameAs(list, false)) return i;
  return -1;
}

// Relies on the table being sorted by kind. With the kinds 0 0 1 2, kind 1 gives 2. With 0 0 2 it
// gives 1, the last list of a lower kind, so a new list still lands between the two kinds.
int32_t TListGallery::LastGalleryIndexOfKind(int kind) const {
  int32_t last = 0;
  for (int32_t i = 0; i < FDoc->ListCount(); ++i) {
    if (FDoc->ListAt(i)->ListKind() > kind) break;
    last = i;
  }
  return last;
}

int32_t TListGallery::FirstGalleryIndexOfKind(int kind) const {
  for (int32_t i = 0; i < FDoc->ListCount(); ++i)
    if (FDoc->ListAt(i)->ListKind() == kind) return i;
  return FDoc->ListCount();
}

TAutoList* TListGallery::InsertGalleryList(const TAutoList& source) {
  TDoc& doc = *FDoc;
  // Worked out before NewList lengthens the table. The minimum matters for an empty table, where
  // the place must be 0 and not 1.
  const int32_t at = std::min(LastGalleryIndexOfKind(source.ListKind()) + 1, doc.ListCount());
  TAutoList* added = doc.NewList();
  added->AssignForDoc(source, doc);
  std::vector<TAutoList*> order = TableOrder(doc);
  // NewList has put the new list last, so it is taken off there and set at its place.
  order.pop_back();
  order.insert(order.begin() + at, added);
  // The defaults are positions in the groups; the new list joins its group at the end.
  ReorderLists(doc, order);
  FileGroups();
  SetModified();
  // The list behind added was deleted by the reordering. Its copy stands at the same position, so
  // it is fetched by index.
  return doc.ListAt(at);
}

bool TListGallery::DeleteGalleryList(const TAutoList* list) {
  const int32_t index = IndexInGroup(list);
  if (index < 0 || IsDefault(list)) return false;
  // Read now, because the list can no longer be asked once it is deleted.
  const int kind = list->ListKind();
  // Deleting in front of the default moves it down by one: with default 3, deleting index 1 makes
  // it 2.
  if (index < DefaultIndex(kind)) ListGalleryDefault(kind) = DefaultIndex(kind) - 1;
  FDoc->DeleteList(const_cast<TAutoList*>(list));
  FileGroups();
  SetModified();
  return true;
}

bool TListGallery::MoveGalleryList(const TAutoList* list, int delta) {
  const int32_t index = IndexInGroup(list);
  if (index < 0 || (delta != -1 && delta != 1)) return false;
  const int kind = list->ListKind();
  const int32_t other = index + delta;
  if (other < 0 || other >= Count(kind)) return false;
  TAutoList* neighbour = List(kind, other);
  std::vector<TAutoList*> order = TableOrder(*FDoc);
  const auto a = std::find(order.begin(), order.end(), list);
  const auto b = std::find(order.begin(), order.end(), neighbour);
  // The neighbour in the group need not be next to the list in the table, so the two trade places
  // and lists between them stay put.
  std::iter_swap(a, b);
  const int32_t defaultIndex = DefaultIndex(kind);
  // If the default is 2 and that list moves up, the default becomes 1. If the list at 1 is the
  // default instead, it is pushed to 2 and the default goes with it.
  if (defaultIndex == index) ListGalleryDefault(kind) = other;
  else if (defaultIndex == other) ListGalleryDefault(kind) = index;
  // From here on list and neighbour are dead, and callers must fetch the moved list again by its
  // new index.
  ReorderLists(*FDoc, order);
  FileGroups();
  SetModified();
  return true;
}

void TListGallery::SetDefaultGalleryList(const TAutoList* list) {
  const int32_t index = IndexInGroup(list);
  if (index < 0) return;
  ListGalleryDefault(list->ListKind()) = index;
  SetModified();
}

// The target is changed in place, so its pointer and its table position stay. The groups are filed
// again because the new formatting may be of another kind.
void TListGallery::ReplaceGalleryList(TAutoList* target, const TAutoList& list) {
  if (IndexInGroup(target) < 0) return;
  target->AssignForDoc(list, *FDoc);
  FileGroups();
  SetModified();
}

AnsiString TListGallery::SaveToText() const {
  TMemory out;
  TDocSavingOptions options;
  options.ToMemory = 1;
  options.Memory = &out;
  options.Format = kFormatRtf;
  GetMainTextRange(*FDoc, options.Range);
  TSaveServices services;
  services.Situation = ssKeepAllLists;
  // A failed save gives empty text, which the constructor takes as a request for the built-in
  // gallery. The modified flag is left alone either way.
  if (WriteDocument(*FDoc, options, services) != srSaved) return {};
  return AnsiString(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Size()));
}

// Returns a reference, so assigning to the result writes the option store. Any kind other than 0
// and 1 lands on the outline default, so the kind should be checked beforehand.
int32_t& ListGalleryDefault(int kind) {
  TInternalOptions& internal = Options().Internal;
  return kind == 0 ? internal.DefBulList : kind == 1 ? internal.DefNumList : internal.DefOutlList;
}

void SetBulletPictureFolders(IBulletPictureFolders* folders) { gPictureFolders = folders; }

IBulletPictureFolders& BulletPictureFolders() {
  if (!gPictureFolders) throw std::logic_error("no bullet picture folders are registered");
  return *gPictureFolders;
}

// The folders are needed even when the stored text loads, because the gallery keeps a reference to
// them for Restore.
TListGallery& ListGallery() {
  if (!gGallery) {
    if (!gPictureFolders) throw std::logic_error("the list gallery needs the bullet picture folders");
    gGallery = std::make_unique<TListGallery>(Options().ListGallery, BulletPictureFolders());
  }
  return *gGallery;
}

bool ListGalleryLoaded() { return gGallery != nullptr; }

// Ends every reference and list pointer taken from the gallery. The next ListGallery call loads
// from the option text again, so edits not written there by then are lost.
void FreeListGallery() { gGallery.reset(); }

void RestoreListGallery() {
  if (gGallery) {
    // A loaded gallery is refilled in place, so references to it stay good while its list pointers
    // do not.
    gGallery->Restore();
    return;
  }
  if (!gPictureFolders) throw std::logic_error("the list gallery needs the bullet picture folders");
  // The constructor resets the defaults only when stored text fails to load, so they are cleared
  // here.
  for (int kind = 0; kind < kListGalleryKinds; ++kind) ListGalleryDefault(kind) = 0;
  gGallery = std::make_unique<TListGallery>(AnsiString(), *gPictureFolders);
}
