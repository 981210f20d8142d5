/*
 * Holds what a list dialog edits and carries out its commands. The constructor fills one working
 * list per kind from the caller's list or the gallery, and one pointer marks the working list
 * being edited, or no list, or a mixed selection. Level edits go through that pointer to the level
 * in use. Gallery commands find their target through a highlighted tile index, which has a meaning
 * only for the present tab, kind and gallery contents. For a style, EditForStyle follows
 * construction and adds the lists of the other styles. TakeResult comes last, because it moves the
 * edited list out of the model.
 */
#include "dialogs/ListFormModel.h"

#include <algorithm>
#include <stdexcept>

#include "core/FontManager.h"
#include "core/Messages.h"
#include "core/NumberWords.h"
#include "core/Options.h"
#include "core/Resources.h"
#include "core/TextRoutines.h"
#include "dialogs/BulletPictureChooser.h"
#include "dialogs/ListGallery.h"
#include "dialogs/ListPreview.h"
#include "document/Doc.h"
#include "document/Par.h"
#include "document/StyleList.h"
#include "editing/ListCommands.h"
#include "editing/ListNumbering.h"
#include "dialogs/StyleSheetEdit.h"
#include "files/DocFormats.h"
#include "files/DocLoadTarget.h"
#include "files/DocOpening.h"

namespace {

// The mixed-selection marker is a non-null pointer that stands for no single list, so a null test
// alone would let it through to code that reads the list.
bool IsListValid(const TAutoList* list) { return list && list != kMixedListPreview; }

constexpr const char* kAssociateCaution =
    "A word of caution. You have associated the \"%s\" style with the highlighted list format. From now on, the "
    "list-formatting properties of the target style will automatically be used in combination with those of any other "
    "style(s) already associated with the chosen list format.\r\rOf course, you can use the top panel in this dialog "
    "to make changes to any level belonging to this list format. But be aware that such changes might affect other "
    "styles already associated with this list format.\r\rIf you want to adjust the list formatting options of the "
    "target style without affecting other related styles, you must first dissociate the target style from the "
    "highlighted list format. Use the dedicated buttons on the right (bottom half of this dialog).";

// The answer is the document's own list, not a copy. TakeResult later writes into such a list when
// it is the associated one.
TAutoList* ListOfStyle(const TDoc& doc, const TStyle* style) {
  return style && style->HasList() ? doc.ListOfHandle(static_cast<uint32_t>(style->ParFormat[psList])) : nullptr;
}

// A single-level list has nothing but level 0, whatever the style says. In other lists an unset
// level counts as 0 and a set one is brought into range.
int32_t LevelOfStyle(const TStyle& style, const TAutoList& list) {
  const int32_t level = style.ParFormat[psListLevel];
  return list.IsSingleLevel() || !IsDefined(level) ? 0 : std::clamp(level, 0, kListLevels - 1);
}

// A character that ends a label: no letter and no digit of the 8-bit range.
bool IsDelimiter(char16_t ch) {
  // Codes 0 to 8 are level-number placeholders, so they must not pass for punctuation. Characters
  // above 255 are not judged and count as no delimiter.
  if (ch < 9 || ch > 255) return false;
  // From 0xC0 up everything counts as a letter, so "." and ")" are delimiters while an accented
  // letter is not.
  return !((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch >= 0xC0);
}

// Lists 65552 (bullets) and 65551 (all decimal) of the built-in gallery: the levels a level
// switched to bullets or numbers starts from.
void LoadBuiltInLevelDefaults(TDoc& doc, std::array<std::array<TListLevel, kListLevels>, 2>& defaults) {
  const std::optional<TResourceData> resource = FindResourceData("LSTGAL", "LSTGAL");
  if (!resource) throw std::runtime_error("the built-in list gallery (resource LSTGAL) is missing");
  // Index 16 is read below, so at least 17 lists are needed. The caller's document is filled as a
  // side effect, which is why it passes a temporary one.
  if (!LoadRichTextFromMemory(doc, resource->Data, resource->Size, "ListGallery.rtf") || doc.ListCount() < 17)
    throw std::runtime_error("the built-in list gallery (resource LSTGAL) does not load");
  for (int k = 0; k < kListLevels; ++k) {
    defaults[0][static_cast<size_t>(k)] = doc.ListAt(16)->Levels[k];
    // The bullet version starts with a character bullet, so a level switched to bullets from it
    // shows no picture.
    defaults[0][static_cast<size_t>(k)].BulletPicture = nullptr;
    defaults[1][static_cast<size_t>(k)] = doc.ListAt(15)->Levels[k];
  }
}

}  // namespace

// Can throw std::runtime_error, because the built-in level defaults are loaded here each time. The
// document and gallery are kept by reference and must outlive the model.
TListFormModel::TListFormModel(TDoc& doc, const TAutoList* list, int32_t level, TListGallery& gallery, uint8_t flags)
    : FDoc(doc), FGallery(gallery), FFlags(flags) {
  // An unset or negative level opens level 0, and one too high opens the last. FInitialLevel keeps
  // this value while FCurrentLevel moves with the user, and CollectStyleNames needs both.
  FInitialLevel = IsDefined(level) && level > 0 ? std::min(level, kListLevels - 1) : 0;
  FCurrentLevel = FInitialLevel;
  // With no real list there is nothing to apply changes to. Clearing the flag also keeps
  // TakeResult from storing a choice that was never offered.
  if (!IsListValid(list)) FFlags &= static_cast<uint8_t>(~lffApplyTo);
  const int kind = IsListValid(list) ? list->ListKind() : -1;
  for (int k = 0; k < 3; ++k) {
    auto& working = FWorking[static_cast<size_t>(k)];
    working = std::make_unique<TAutoList>();
    // The kind of the caller's list gets a copy of that list. The other kinds start from their
    // gallery default, or from the first list of their group when there is no default, so their
    // tabs have something to show.
    if (k == kind) {
      working->Assign(*list);
    } else if (const TAutoList* source = gallery.DefaultList(k) ? gallery.DefaultList(k) : gallery.List(k, 0)) {
      if (k == 1) working->Assign(*source);
      else working->AssignForDoc(*source, doc);
    }
  }
  // Without a valid list the null or the mixed marker is kept as passed. Neither matches a working
  // copy, so CurrentKind answers -1.
  FCurrent = kind >= 0 ? FWorking[static_cast<size_t>(kind)].get() : list;
  {
    // The levels are copied by value into FLevelDefaults, so this document can go at the end of
    // the block.
    TDoc builtIn(true);
    LoadBuiltInLevelDefaults(builtIn, FLevelDefaults);
  }
  // Must follow the built-in load, which fills every slot and would otherwise overwrite the levels
  // taken from the caller's list.
  if (kind == 2) RefreshLevelDefaults(list);
  if (FCurrent && FCurrent != kMixedListPreview && FCurrent->IsSingleLevel()) FCurrentLevel = 0;
  // Remembered because the edits run on a working copy, while styles refer to the list by the
  // handle it has in the document.
  if (IsListValid(list)) FOriginalHandle = list->Handle;
  if (FFlags & lffApplyTo) {
    // A list a style uses changes for the selected paragraphs only; a wholly selected list as a
    // whole; else as the person chose last time.
    if (IsListUsedByStyle(doc, *list)) {
      FApplyChoice = 0;
      FApplyEnabled = false;
    } else if (IsWholeListSelected(doc, *list, kAnyListLevel)) {
      FApplyChoice = 1;
      FApplyEnabled = false;
    } else {
      // The stored option serves as an index into two choices, so a value outside 0 and 1 is
      // brought back into range.
      FApplyChoice = std::clamp(Options().Internal.ApplyListDestination, 0, 1);
    }
  }
}

TListFormModel::~TListFormModel() = default;

bool TListFormModel::HasList() const { return IsListValid(FCurrent); }

// The kind is found by comparing addresses with the working copies, not by asking the list. It
// therefore stays that of the tab even while edits change the number formats.
int TListFormModel::CurrentKind() const {
  for (int k = 0; k < 3; ++k)
    if (FCurrent == FWorking[static_cast<size_t>(k)].get()) return k;
  return -1;
}

int32_t TListFormModel::EditedLevelIndex() const { return CurrentKind() == 2 ? FCurrentLevel : 0; }

// Without a list this falls back to the bulleted working copy, so the reference stays usable for
// reading. Edited throws in the same case, so that no change lands in a list nobody chose.
const TListLevel& TListFormModel::EditedLevel() const {
  const int kind = std::max(CurrentKind(), 0);
  return FWorking[static_cast<size_t>(kind)]->Levels[EditedLevelIndex()];
}

// The setters test HasList before they come here, so the exception marks a programming error and
// not a user action.
TListLevel& TListFormModel::Edited() {
  const int kind = CurrentKind();
  if (kind < 0) throw std::logic_error("the list dialog has no list to edit");
  return FWorking[static_cast<size_t>(kind)]->Levels[EditedLevelIndex()];
}

bool TListFormModel::EditedLevelIsBullet() const { return HasList() && IsBulletFormat(EditedLevel().NumberFormat); }

int TListFormModel::NoListExplanation() const {
  if (HasList()) return 0;
  if (EditsStyle()) return FStyleLists.empty() ? 3 : 4;
  return FCurrent == kMixedListPreview ? 2 : 1;
}

const char* TListFormModel::NoListText(int explanation) {
  switch (explanation) {
    case 1:
      return "The current specification is \"no list\".\r\r\rIf desired, you can define a list format manually.\r"
             "Please, click the relevant tab above.\r\r\rYou can also load a preset list format from the Quillora "
             "List Gallery below.";
    case 2:
      return "The document selection contains multiple lists or a mix of lists\rand unlisted text.\r\r\rIf desired, "
             "you can define a list format manually.\rPlease, click the relevant tab above.\r\r\rYou can also load a "
             "preset list format from the Quillora List Gallery below.";
    case 3:
      return "This style currently has no list-formatting properties.\r\rList-formatting properties can be specified "
             "for this style in two ways:\r\r\r1) Click the relevant tab above and specify the desired properties "
             "manually.\r\r\r2) Load a preset list format from the Quillora List Gallery below.";
    case 4:
      return "This style currently has no list-formatting properties.\rList-formatting properties can be specified "
             "for this style in three ways:\r\r1) Click the relevant tab above and specify the desired properties "
             "manually.\r\r2) Load a preset list format from the Quillora List Gallery below.\r\r3) Choose a list "
             "format from the \"Style-controlled list formats\" available below and associate it with the current "
             "style. From now on, the list-formatting properties of the current style will automatically be used in "
             "combination with those of any other style(s) already associated with the chosen list format.";
    default:
      return "";
  }
}

// Each level replaces one of its two versions. If level 2 of the outline is a bullet, the bullet
// slot of index 1 takes it and the number slot keeps what it had.
void TListFormModel::RefreshLevelDefaults(const TAutoList* outline) {
  if (!IsListValid(outline) || outline->IsSingleLevel()) return;
  for (int k = 0; k < kListLevels; ++k) {
    const TListLevel& level = outline->Levels[k];
    FLevelDefaults[IsBulletFormat(level.NumberFormat) ? 0 : 1][static_cast<size_t>(k)] = level;
  }
}

// Edits made under another tab stay in that kind's working copy and are there again on return.
// This is also how a dialog opened without a list gets one. Leaving the outline resets the level
// to 0, since the other kinds have no further level to edit.
void TListFormModel::SelectKind(int kind) {
  if (kind < 0 || kind > 2) return;
  FCurrent = FWorking[static_cast<size_t>(kind)].get();
  if (kind != 2) FCurrentLevel = 0;
}

void TListFormModel::SelectLevel(int32_t level) {
  if (CurrentKind() == 2) FCurrentLevel = std::clamp(level, 0, kListLevels - 1);
}

void TListFormModel::SetLevelType(bool bullet) {
  if (!HasList() || EditedLevelIsBullet() == bullet) return;
  const size_t level = static_cast<size_t>(EditedLevelIndex());
  TListLevel& edited = Edited();
  // The present version must be stored before it is overwritten. Slot 0 holds bullets and slot 1
  // numbers: switching "1." to a bullet saves it in slot 1 and loads slot 0, and switching back
  // brings "1." with all its settings again.
  FLevelDefaults[bullet ? 1 : 0][level] = edited;
  edited = FLevelDefaults[bullet ? 0 : 1][level];
}

void TListFormModel::SetFollow(int32_t follow) {
  if (HasList()) Edited().Follow = static_cast<uint8_t>(std::clamp(follow, 0, 2));
}

void TListFormModel::SetNumberStyle(int32_t code) {
  if (!HasList()) return;
  TListLevel& level = Edited();
  level.NumberFormat = code;
  // A level's own placeholder is the character whose code is the level index, so a digit typed as
  // plain text is not mistaken for it.
  const char16_t own = static_cast<char16_t>(EditedLevelIndex());
  WideString& text = level.LevelText;
  const size_t at = text.find(own);
  if (code == nfNone) {
    if (at != WideString::npos) text.erase(at, 1);
    return;
  }
  // The number is already in the text and keeps its place, so changing from one number style to
  // another leaves the text alone.
  if (at != WideString::npos) return;
  // Before a closing delimiter ("." of "1.", ")" of "(a)"), else at the end.
  const size_t n = text.size();
  // The last character counts as closing only when it stands alone or follows another delimiter.
  // "." gets the number at 0 and "()" at 1, between the brackets, but in "Item:" the "m" before
  // the colon sends the number to the end.
  const bool beforeLast = n > 0 && IsDelimiter(text[n - 1]) && (n == 1 || IsDelimiter(text[n - 2]));
  text.insert(beforeLast ? n - 1 : n, 1, own);
}

void TListFormModel::SetStartValue(int32_t value) {
  // The lowest value depends on the present number format: 0 becomes 1 under code 2 (i, ii, iii)
  // and stays 0 under code 0.
  if (HasList()) Edited().StartValue = std::max(value, StartValueMinimum());
}

void TListFormModel::SetLevelText(const WideString& text) {
  if (!HasList()) return;
  TListLevel& level = Edited();
  level.LevelText = text;
  // Keeps text and format in step, since a level that does not show its own number has the format
  // "none". The reverse is not done here: putting the number back through this method leaves the
  // format as it is.
  if (text.find(static_cast<char16_t>(EditedLevelIndex())) == WideString::npos && level.NumberFormat != nfNone)
    level.NumberFormat = nfNone;
}

// The caret counts characters, and a placeholder is one character, so positions match the items of
// the level text editor. An invalid level or a missing list gives the caret back unchanged.
int32_t TListFormModel::InsertLevelNumber(int32_t n, int32_t caret) {
  if (!HasList() || n < 0 || n >= kListLevels) return caret;
  TListLevel& level = Edited();
  WideString& text = level.LevelText;
  caret = std::clamp(caret, 0, static_cast<int32_t>(text.size()));
  const size_t at = text.find(static_cast<char16_t>(n));
  if (at != WideString::npos) {
    text.erase(at, 1);
    // Removing a character before the caret shifts the caret's place by one. With the items 1 . 2
    // and the caret at 3, inserting level 1 again removes index 0, moves the caret to 2, inserts
    // there and answers 3.
    if (static_cast<int32_t>(at) < caret) --caret;
  }
  text.insert(static_cast<size_t>(caret), 1, static_cast<char16_t>(n));
  // Inserting the level's own number ends the "none" format, the counterpart of what SetLevelText
  // does when the number disappears.
  if (n == EditedLevelIndex() && level.NumberFormat == nfNone) level.NumberFormat = nfArabic;
  return caret + 1;
}

void TListFormModel::SetRestart(bool restart) {
  if (HasList()) Edited().NoRestart = restart ? 0 : 1;
}

void TListFormModel::SetLegal(bool legal) {
  if (HasList()) Edited().Legal = legal ? 1 : 0;
}

void TListFormModel::SetAlignment(int32_t alignment) {
  if (HasList()) Edited().Alignment = std::clamp(alignment, 0, 2);
}

int32_t TListFormModel::TextIndent() const {
  if (!HasList()) return 0;
  const int32_t left = EditedLevel().ParFormat[psLeftIndent];
  return IsDefined(left) ? left : 0;
}

int32_t TListFormModel::LabelPosition() const {
  if (!HasList()) return 0;
  const int32_t first = EditedLevel().ParFormat[psFirstIndent];
  return TextIndent() + (IsDefined(first) ? first : 0);
}

void TListFormModel::SetTextIndent(int32_t twips) {
  if (!HasList()) return;
  // The label position depends on the left indent, so it must be read before that changes. With
  // left 720 and first line -360 the label is at 360; a new text indent of 1080 gives a first line
  // of 360 - 1080 = -720, and the label stays at 360.
  const int32_t label = LabelPosition();
  TListLevel& level = Edited();
  level.ParFormat[psLeftIndent] = twips;
  level.ParFormat[psFirstIndent] = label - twips;
}

void TListFormModel::SetLabelPosition(int32_t twips) {
  if (!HasList()) return;
  const int32_t left = TextIndent();
  TListLevel& level = Edited();
  // Writing the value back turns an unset left indent into a real 0, the base the first-line
  // indent is computed from. With left 720, a label at 180 stores -540.
  level.ParFormat[psLeftIndent] = left;
  level.ParFormat[psFirstIndent] = twips - left;
}

void TListFormModel::SetBulletSymbol(char16_t code, int32_t font) {
  if (!HasList()) return;
  TListLevel& level = Edited();
  // A format that already counts as a bullet is kept as it is; a number format changes, or the
  // symbol would stand in a numbered level.
  if (!IsBulletFormat(level.NumberFormat)) level.NumberFormat = nfBullet;
  level.LevelText = WideString(1, code);
  level.BulletPicture = nullptr;
  level.CharFormat[csFont] = font;
}

bool TListFormModel::ChooseBulletPicture() {
  if (!HasList()) return false;
  // The leading colons reach the free function; without them the name would find this method,
  // which takes no arguments.
  return ::ChooseBulletPicture(Edited(), FDoc);
}

bool TListFormModel::CanEditLevelFont() const {
  return HasList() && !(EditedLevelIsBullet() && EditedLevel().BulletPicture);
}

WideString TListFormModel::LevelFontSample() const {
  if (!HasList()) return {};
  return FormatListLevelText(FDoc, WorkingList(CurrentKind()), EditedLevelIndex());
}

bool TListFormModel::EditLevelFont(const std::function<bool(TCharFormat& format, const WideString& sample)>& editFont) {
  if (!CanEditLevelFont() || !editFont) return false;
  // The dialog works on a copy, so cancelling leaves the level untouched.
  TCharFormat format = EditedLevel().CharFormat;
  if (!editFont(format, LevelFontSample())) return false;
  Edited().CharFormat = format;
  return true;
}

// The model keeps ownership. Changes made through this pointer pass by the setters, so the caller
// has to keep level text and number format in step itself.
TAutoList* TListFormModel::EditedList() {
  const int kind = CurrentKind();
  return kind < 0 ? nullptr : FWorking[static_cast<size_t>(kind)].get();
}

std::vector<TNumberStyleItem> TListFormModel::NumberStyles() const {
  std::vector<TNumberStyleItem> items = {{"(None)", 255},         {"1, 2, 3, ...", 0}, {"I, II, III, ...", 1},
                                         {"i, ii, iii, ...", 2}, {"A, B, C, ...", 3}, {"a, b, c, ...", 4}};
  // US English is the fallback when there is no paragraph at the caret or its language is unset or
  // not positive.
  int32_t language = 0x0409;
  if (const TPar* par = FDoc.ParAt(FDoc.Edit.Caret.Par)) {
    TCharFormat attrs;
    par->CharAttrsAt(FDoc.Edit.Caret.Char, attrs);
    if (IsDefined(attrs[csLanguage]) && attrs[csLanguage] > 0) language = attrs[csLanguage];
  }
  // The low ten bits of a Windows language identifier are the primary language, so regional
  // variants share their words: 0x0409 gives 9.
  const int primary = language & 0x3FF;
  using TWords = AnsiString (*)(int32_t, int);
  const TWords words[] = {IntToOrdinal, IntToCardText, IntToOrdText};
  // The order of the functions is tied to the codes 5, 6 and 7. Each caption is made by writing 1,
  // 2 and 3 with the function itself.
  for (int i = 0; i < 3; ++i)
    items.push_back({words[i](1, primary) + ", " + words[i](2, primary) + ", " + words[i](3, primary) + ", ...", 5 + i});
  items.push_back({"01, 02, 03, ...", 22});
  return items;
}

int32_t TListFormModel::StartValueMinimum() const {
  const int32_t code = HasList() ? EditedLevel().NumberFormat : 0;
  return code >= 1 && code <= 7 ? 1 : 0;
}

// Built anew on each call, so a tile index goes stale when the tab, the kind or the gallery
// changes. Code that changes one of these has to set the highlight again.
std::vector<const TAutoList*> TListFormModel::GalleryTiles() const {
  std::vector<const TAutoList*> tiles;
  if (FGalleryTab == 1) {
    // No no-list tile is added on this tab, so a tile index is also an index into FStyleLists. The
    // associate command relies on that.
    tiles.assign(FStyleLists.begin(), FStyleLists.end());
    return tiles;
  }
  if (FFlags & lffNoListTile) tiles.push_back(nullptr);
  const int kind = CurrentKind();
  if (kind >= 0) {
    for (int32_t i = 0; i < FGallery.Count(kind); ++i) tiles.push_back(FGallery.List(kind, i));
  } else {
    for (int k = 0; k < kListGalleryKinds; ++k)
      for (int32_t i = 0; i < FGallery.Count(k); ++i) tiles.push_back(FGallery.List(k, i));
  }
  return tiles;
}

void TListFormModel::HighlightTile(int32_t tile) {
  const int32_t count = static_cast<int32_t>(GalleryTiles().size());
  FHighlighted = tile >= 0 && tile < count ? tile : -1;
}

// Null has two meanings here: nothing is highlighted, or the no-list tile is. Where the difference
// matters, FHighlighted has to be tested as well.
const TAutoList* TListFormModel::HighlightedList() const {
  const std::vector<const TAutoList*> tiles = GalleryTiles();
  return FHighlighted >= 0 && FHighlighted < static_cast<int32_t>(tiles.size()) ? tiles[static_cast<size_t>(FHighlighted)] : nullptr;
}

// Passing null highlights the no-list tile where there is one. A list that is not among the
// present tiles clears the highlight.
void TListFormModel::HighlightList(const TAutoList* list) {
  const std::vector<const TAutoList*> tiles = GalleryTiles();
  const auto found = std::find(tiles.begin(), tiles.end(), list);
  FHighlighted = found == tiles.end() ? -1 : static_cast<int32_t>(found - tiles.begin());
}

bool TListFormModel::IsRealTile() const { return HighlightedList() != nullptr; }

bool TListFormModel::TileIsDefault(int32_t tile) const {
  const std::vector<const TAutoList*> tiles = GalleryTiles();
  return FGalleryTab == 0 && tile >= 0 && tile < static_cast<int32_t>(tiles.size()) &&
         FGallery.IsDefault(tiles[static_cast<size_t>(tile)]);
}

AnsiString TListFormModel::SetDefaultHint() const {
  const TAutoList* list = FGalleryTab == 0 ? HighlightedList() : nullptr;
  // The kind indexes the table of names below, so a list without a gallery kind has to stop here.
  if (!list || list->ListKind() < 0 || list->ListKind() >= kListGalleryKinds) return {};
  return FillIn("Set as default %s list format", kListKindNames[list->ListKind()]);
}

bool TListFormModel::IsCommandEnabled(int32_t command) const {
  const TAutoList* list = HighlightedList();
  if (command == lfcAssociate) return FGalleryTab == 1 && list && list != FAssociated;
  // Tested before the tab check, so a style can be dissociated from either tab.
  if (command == lfcDissociate) return FAssociated != nullptr;
  if (FGalleryTab != 0) return false;
  switch (command) {
    case lfcAddToGallery: return HasList();
    case lfcLoad:
      if (FHighlighted < 0) return false;
      // The no-list tile is highlighted: loading it means dropping the current list, which needs
      // one to drop.
      if (!list) return HasList();
      // Loading a list equal to the one being edited would change nothing, so the command is off.
      return !(HasList() && list->SameAs(*FCurrent, false));
    case lfcNew: return true;
    case lfcEdit:
    case lfcDelete: return list != nullptr;
    case lfcMoveLeft: return list && FGallery.IndexInGroup(list) > 0;
    case lfcMoveRight: return list && FGallery.IndexInGroup(list) < FGallery.Count(list->ListKind()) - 1;
    case lfcSetDefault: return list && !FGallery.IsDefault(list);
    case lfcRestore: return FGallery.Modified();
    default: return false;
  }
}

// Cases that change the gallery leave the switch by break and set the changed flag at the end.
// Those that change just the edited list or the association return true directly, and a refusal or
// a cancelled question returns false before the flag.
bool TListFormModel::ExecuteCommand(int32_t command) {
  // Besides refusing disabled commands, this guarantees a non-null list for the edit, delete, move
  // and default cases, which use it without a test.
  if (!IsCommandEnabled(command)) return false;
  const TAutoList* list = HighlightedList();
  switch (command) {
    case lfcAssociate: {
      FAssociated = FStyleLists[static_cast<size_t>(FHighlighted)];
      const int kind = FAssociated->ListKind();
      TAutoList& working = *FWorking[static_cast<size_t>(kind)];
      // The user edits a copy; the associated list itself stays unchanged until TakeResult writes
      // the result into it.
      working.Assign(*FAssociated);
      FCurrent = &working;
      if (kind == 2) RefreshLevelDefaults(FAssociated);
      else FCurrentLevel = 0;
      ShowOptionalMessage(FormatText(kAssociateCaution, {StyleName()}), mtInformation, 35);
      return true;
    }
    case lfcDissociate:
      // Only the tie is cut. The working copy and its edits remain as the current list.
      FAssociated = nullptr;
      SelectGalleryTab(0);
      return true;
    case lfcAddToGallery: {
      const int32_t same = FGallery.FindGalleryList(*FCurrent);
      if (same >= 0) {
        // FindGalleryList answers an index into the gallery document's lists, not a tile, so the
        // match is turned into a tile through its pointer. It stays highlighted when the user
        // declines the duplicate.
        HighlightList(FGallery.Doc().ListAt(same));
        if (ShowMessageDlg("The List Gallery already contains a list with identical formatting. Adding this list "
                           "would create a duplicate entry in the List Gallery. Do you still want to add this list "
                           "to the List Gallery?",
                           mtConfirmation, mbYesNo) == mrNo)
          return false;
      }
      HighlightList(FGallery.InsertGalleryList(*FCurrent));
      break;
    }
    case lfcLoad: {
      if (!list) {
        // The working copies are kept, so choosing a tab afterwards brings back that kind's edits.
        FCurrent = nullptr;
        return true;
      }
      const int kind = list->ListKind();
      TAutoList& working = *FWorking[static_cast<size_t>(kind)];
      working.AssignForDoc(*list, FDoc);
      FCurrent = &working;
      if (kind == 2) RefreshLevelDefaults(list);
      else FCurrentLevel = 0;
      return true;
    }
    case lfcNew: {
      if (!NestedEdit) return false;
      const int kind = std::max(CurrentKind(), 0);
      TAutoList edited;
      if (const TAutoList* source = FGallery.DefaultList(kind)) edited.Assign(*source);
      // With a current list the kind is fixed, because the tiles then show that group alone.
      // Without one the tiles show all groups, so a new list of another kind can still be
      // highlighted.
      if (!NestedEdit(edited, "New List Format", HasList())) return false;
      HighlightList(FGallery.InsertGalleryList(edited));
      break;
    }
    case lfcEdit: {
      if (!NestedEdit) return false;
      TAutoList edited;
      // The nested dialog changes a copy, so Cancel leaves the gallery's list as it was.
      edited.Assign(*list);
      if (!NestedEdit(edited, "Edit List Format", true)) return false;
      FGallery.ReplaceGalleryList(const_cast<TAutoList*>(list), edited);
      break;
    }
    case lfcDelete: {
      if (FGallery.IsDefault(list)) {
        ShowMessageDlg(std::string("The selected list cannot be deleted because it is the default ") +
                           kListKindNames[list->ListKind()] + " list in the List Gallery.",
                       mtInformation, mbOK);
        return false;
      }
      if (ShowMessageDlg("Are you sure that you want to delete the selected list from the List Gallery?",
                         mtConfirmation, mbYesNo) != mrYes)
        return false;
      const int32_t tile = FHighlighted;
      FGallery.DeleteGalleryList(list);
      // The list that moves up into the gap is highlighted, or the last one when the end was
      // deleted: removing tile 4 of tiles 0 to 4 highlights 3. With no tiles left the index is -1,
      // which clears the highlight.
      HighlightTile(std::min(tile, static_cast<int32_t>(GalleryTiles().size()) - 1));
      break;
    }
    case lfcMoveLeft:
    case lfcMoveRight: {
      const int kind = list->ListKind();
      // The new place is worked out before the move, since afterwards IndexInGroup would already
      // count it.
      const int32_t index = FGallery.IndexInGroup(list) + (command == lfcMoveLeft ? -1 : 1);
      FGallery.MoveGalleryList(list, command == lfcMoveLeft ? -1 : 1);
      HighlightList(FGallery.List(kind, index));
      break;
    }
    case lfcSetDefault: FGallery.SetDefaultGalleryList(list); break;
    case lfcRestore: {
      if (ShowMessageDlg("Are you sure that you want to restore the default List Gallery?", mtConfirmation, mbYesNo) !=
          mrYes)
        return false;
      FGallery.Restore();
      // The tiles are different after a restore, so the old index could point at an unrelated
      // list.
      FHighlighted = -1;
      break;
    }
    default: return false;
  }
  FGalleryChanged = true;
  return true;
}

std::unique_ptr<TAutoList> TListFormModel::TakeResult(int32_t& level) {
  // A choice the dialog fixed itself is not stored, so the user's last own choice survives. This
  // runs even when the result is "no list".
  if ((FFlags & lffApplyTo) && FApplyEnabled) Options().Internal.ApplyListDestination = FApplyChoice;
  const int kind = CurrentKind();
  // Level is left unset by this return, so the caller must not read it when the result is null.
  if (kind < 0) return nullptr;
  level = kind == 2 ? FCurrentLevel : 0;
  // Cleared because the list it points to is about to belong to the caller.
  FCurrent = nullptr;
  // Has to come before the move below, which leaves the working slot empty. After that no method
  // that reads the edited list may be called.
  if (FAssociated) FAssociated->Assign(*FWorking[static_cast<size_t>(kind)]);
  return std::move(FWorking[static_cast<size_t>(kind)]);
}

// The style sheet is kept by pointer and must outlive the model. Call this before the dialog is
// shown, as the second tab stays unavailable until then.
void TListFormModel::EditForStyle(const TStyleList& styles, int32_t index, const AnsiString& name, const TAutoList* own) {
  FStyles = &styles;
  FStyleIndex = index;
  FStyleName = name;
  FStyleLists.clear();
  for (int32_t s = 0; s < styles.Count(); ++s) {
    // The edited style is left out, so its own list becomes a tile only when another style shares
    // it.
    if (s == index) continue;
    TAutoList* list = ListOfStyle(FDoc, styles.At(s));
    // Styles sharing a list give one tile: three styles on the same list add it once.
    if (list && std::find(FStyleLists.begin(), FStyleLists.end(), list) == FStyleLists.end()) FStyleLists.push_back(list);
  }
  const auto found = std::find(FStyleLists.begin(), FStyleLists.end(), own);
  if (own && found != FStyleLists.end()) {
    FAssociated = *found;
    SelectGalleryTab(1);
  }
}

AnsiString TListFormModel::StyleName() const { return FStyleName; }

void TListFormModel::SelectGalleryTab(int tab) {
  // Asking for the second tab falls back to the gallery when no style is edited or no other style
  // has a list.
  FGalleryTab = tab == 1 && EditsStyle() && !FStyleLists.empty() ? 1 : 0;
  // The two tabs number their tiles separately, so an index must not carry over.
  FHighlighted = -1;
  if (FGalleryTab == 1) HighlightList(FAssociated);
}

bool TListFormModel::ShowsStyleHint() const { return EditsStyle() && CurrentKind() == 2 && !FAssociated; }

void TListFormModel::CollectStyleNames(const TAutoList* list, TGenerateListPreviewOptions& options) const {
  if (!IsListValid(list)) return;
  const bool current = list == FCurrent;
  // A working copy stands for the list the dialog opened with (or the associated one).
  const uint32_t handle = current ? (FAssociated ? FAssociated->Handle : FOriginalHandle) : list->Handle;
  if (FStyles) {
    for (int32_t s = 0; s < FStyles->Count(); ++s) {
      const TStyle* style = FStyles->At(s);
      // The edited style is skipped here and added below, since its binding in the sheet does not
      // reflect what the dialog is doing. Handle 0 means no list, so it matches no style.
      if (s == FStyleIndex || !style || !style->HasList() || handle == 0) continue;
      if (static_cast<uint32_t>(style->ParFormat[psList]) == handle) options.AddStyleName(style->DisplayName, LevelOfStyle(*style, *list));
    }
    if (current || list == FAssociated) {
      // The preview options decide whether the name stands at the level the dialog opened with or
      // at the one now selected.
      const int32_t level = list->IsSingleLevel() ? 0 : options.UseInitialLevel ? FInitialLevel : FCurrentLevel;
      options.AddStyleName(FStyleName, level);
    }
    return;
  }
  if (handle == 0) return;
  const TStyleList& styles = FDoc.Styles();
  for (int32_t s = 0; s < styles.Count(); ++s) {
    const TStyle* style = styles.At(s);
    if (style && style->HasList() && static_cast<uint32_t>(style->ParFormat[psList]) == handle)
      options.AddStyleName(style->DisplayName, LevelOfStyle(*style, *list));
  }
}

std::vector<AnsiString> TListFormModel::ApplyChoices() const {
  return {FDoc.Edit.HasSelection() ? "selected paragraphs" : "current paragraph", "whole list"};
}

void TListFormModel::SetApplyChoice(int choice) {
  if (FApplyEnabled) FApplyChoice = std::clamp(choice, 0, 1);
}

bool ChooseBulletSymbol(TListLevel& level, const std::function<bool(AnsiString& font, char16_t& symbol)>& choose) {
  if (!choose) return false;
  // An unset or out-of-range index, or a missing font manager, falls back to "Arial", so the name
  // lookup is never given a bad index.
  const int32_t index = level.CharFormat[csFont];
  AnsiString font = FontManager && IsDefined(index) && index >= 0 && index < FontManager->FontCount()
                        ? AnsiString(FontManager->FontName(index))
                        : AnsiString("Arial");
  char16_t symbol = level.LevelText.empty() ? u' ' : level.LevelText.front();
  // Tested before anything is written, so a cancelled choice leaves the level whole. Code 0 is
  // refused too, as in a level text it is the placeholder of level 1.
  if (!choose(font, symbol) || symbol == 0) return false;
  if (!IsBulletFormat(level.NumberFormat)) level.NumberFormat = nfBullet;
  level.LevelText = WideString(1, symbol);
  // Without a font manager the chosen name cannot become an index, so the level keeps its font.
  level.CharFormat[csFont] = FontManager ? FontManager->GetFontIndex(font, kUndefined, false) : level.CharFormat[csFont];
  level.BulletPicture = nullptr;
  return true;
}
