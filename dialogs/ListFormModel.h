#pragma once
// The Bullets and Numbering dialog's model: three working lists (simple bulleted, simple
// numbered, outline), the list and level being edited, the edits of a level (type, bullet or
// number style, start value, level text, what follows, indents, alignment) and the List
// Gallery's commands. The dialog's form shows it and passes every control change here; the
// caller's list is never touched: on OK the edited working copy is handed out.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Types.h"
#include "document/AutoList.h"

class TDoc;
class TGenerateListPreviewOptions;
class TListGallery;
class TStyleList;

// The commands of the gallery half.
enum TListFormCommand : int32_t {
  lfcAddToGallery = 9500,
  lfcLoad = 9501,
  lfcNew = 9502,
  lfcEdit = 9503,
  lfcDelete = 9504,
  lfcMoveLeft = 9505,
  lfcMoveRight = 9506,
  lfcSetDefault = 9507,
  lfcRestore = 9508,
  lfcAssociate = 9520,
  lfcDissociate = 9521,
};

// Flags of the dialog.
enum TListFormFlags : uint8_t {
  lffGallery = 1,      // the gallery half is shown
  lffNoListTile = 2,   // the gallery starts with a no-list tile
  lffFixedKind = 4,    // only the list's own kind can be edited; OK always enabled
  lffApplyTo = 8,      // "Apply changes to" is offered
};

// One entry of the number style box: its caption and the number format code it stands for.
struct TNumberStyleItem {
  AnsiString Caption;
  int32_t Code = 0;
};

// The bullet of a level as a symbol from the picker: the level's font ("Arial" without one) and
// first character (a space when it has none) to start from; the chosen character becomes the
// level text in the chosen font and a picture bullet goes. False when nothing was picked.
bool ChooseBulletSymbol(TListLevel& level, const std::function<bool(AnsiString& font, char16_t& symbol)>& choose);

class TListFormModel {
public:
  // A nested list dialog on list (caption "New List Format" or "Edit List Format", the kind fixed
  // when fixedKind); true on OK with list holding the result.
  using TNestedEdit = std::function<bool(TAutoList& list, const AnsiString& caption, bool fixedKind)>;

  // list: the list to edit (nullptr: no list; kMixedListPreview: several); level: the level it
  // opens with. The gallery is the program's (loaded by the caller).
  TListFormModel(TDoc& doc, const TAutoList* list, int32_t level, TListGallery& gallery, uint8_t flags);
  ~TListFormModel();
  TListFormModel(const TListFormModel&) = delete;
  TListFormModel& operator=(const TListFormModel&) = delete;

  TDoc& Doc() const { return FDoc; }
  uint8_t Flags() const { return FFlags; }
  // The list being edited: one of the working copies, nullptr (no list) or kMixedListPreview.
  const TAutoList* CurrentList() const { return FCurrent; }
  bool HasList() const;
  // 0 bulleted, 1 numbered, 2 outline; -1 without a list.
  int CurrentKind() const;
  int32_t CurrentLevel() const { return FCurrentLevel; }
  // The level the edits change: the current level of an outline list, else level 0.
  int32_t EditedLevelIndex() const;
  const TListLevel& EditedLevel() const;
  bool EditedLevelIsBullet() const;
  const TAutoList& WorkingList(int kind) const { return *FWorking[static_cast<size_t>(kind)]; }
  // Which explanation stands in the place of the level panels without a list: 1 no list, 2 a
  // mixed selection (3 and 4 belong to styles).
  int NoListExplanation() const;
  static const char* NoListText(int explanation);

  // ---- the top half
  // The tab of a kind: its working copy becomes the current list.
  void SelectKind(int kind);
  void SelectLevel(int32_t level);
  // Switches the level between bullet and number, keeping the version the user had of the other.
  void SetLevelType(bool bullet);
  void SetFollow(int32_t follow);
  // The number format code of a number style item; 255 takes the level's own number out of its
  // text, any other puts it back when it is missing.
  void SetNumberStyle(int32_t code);
  void SetStartValue(int32_t value);
  // The level text as the editor holds it; without the level's own number the style becomes
  // "(None)".
  void SetLevelText(const WideString& text);
  // Puts the number of level n (0-based) at position caret of the level text, taking it out where
  // it was; answers the new caret.
  int32_t InsertLevelNumber(int32_t n, int32_t caret);
  void SetRestart(bool restart);
  void SetLegal(bool legal);
  void SetAlignment(int32_t alignment);
  // Twips: the text indent keeps the bullet or number where it is; the label position moves the
  // label only.
  void SetTextIndent(int32_t twips);
  void SetLabelPosition(int32_t twips);
  // The label position (left + first-line indent) and the text indent, unset indents as 0.
  int32_t LabelPosition() const;
  int32_t TextIndent() const;
  // A bullet character in a font (font table index) for the edited level.
  void SetBulletSymbol(char16_t code, int32_t font);
  // The edited level's bullet from a picture file chosen in the program's Open Picture dialog;
  // true when the level took a picture.
  bool ChooseBulletPicture();
  // The working list being edited, for a dialog that changes a level of it in place; nullptr
  // without a list.
  TAutoList* EditedList();
  // The font buttons: any number level, and a bullet level with a character bullet (a picture
  // bullet has no font to format).
  bool CanEditLevelFont() const;
  // What the Font dialog shows as its sample: the edited level's label with its numbers written.
  WideString LevelFontSample() const;
  // The edited level's label format through editFont (the Font dialog on the format, with the
  // sample); true when the level took the edited format.
  bool EditLevelFont(const std::function<bool(TCharFormat& format, const WideString& sample)>& editFont);

  // The number style items, the word formats in the language of the text at the caret.
  std::vector<TNumberStyleItem> NumberStyles() const;
  // The start value edit's lowest value: 1 for the Roman, letter and word formats, else 0.
  int32_t StartValueMinimum() const;

  // ---- the gallery half
  // The tiles: the optional no-list tile (nullptr) first, then the group of the current list's
  // kind, or every gallery list without a list.
  std::vector<const TAutoList*> GalleryTiles() const;
  int32_t HighlightedTile() const { return FHighlighted; }
  void HighlightTile(int32_t tile);
  // The "D" mark: the tile's list is its group's default.
  bool TileIsDefault(int32_t tile) const;
  bool IsCommandEnabled(int32_t command) const;
  // The hint of "set as default": it names the kind of the highlighted list (empty: no list is
  // highlighted, the command's own hint stands).
  AnsiString SetDefaultHint() const;
  // Runs a command while it is enabled (asking through the message facility); false when it
  // did nothing.
  bool ExecuteCommand(int32_t command);
  // The Cancel button has become a Close button (the gallery was changed).
  bool GalleryChanged() const { return FGalleryChanged; }
  TNestedEdit NestedEdit;

  // ---- a style's list
  // The dialog edits the list of style index of the working sheet styles: the lists other
  // styles carry become the second tab's tiles ("Style-controlled list formats"); the style's
  // own list among them is associated and that tab chosen.
  void EditForStyle(const TStyleList& styles, int32_t index, const AnsiString& name, const TAutoList* own);
  bool EditsStyle() const { return FStyles != nullptr; }
  AnsiString StyleName() const;
  const std::vector<TAutoList*>& StyleLists() const { return FStyleLists; }
  // The style-controlled list format the style is associated with (nullptr: none).
  TAutoList* AssociatedList() const { return FAssociated; }
  // 0 the List Gallery, 1 the style-controlled list formats.
  int GalleryTab() const { return FGalleryTab; }
  void SelectGalleryTab(int tab);
  // The note beside the dialog buttons: an outline list of a style not associated.
  bool ShowsStyleHint() const;
  // The styles bound to list, each under its level, for its preview: with a style edited those
  // of its sheet (the style itself under the level the dialog opened with, and for the current
  // list also those of the associated list), else those of the document.
  void CollectStyleNames(const TAutoList* list, TGenerateListPreviewOptions& options) const;

  // ---- "Apply changes to"
  // The choices: "selected paragraphs" or "current paragraph", then "whole list"; the chosen one
  // and whether the person may change it (not when a style uses the list or the whole list is
  // selected).
  std::vector<AnsiString> ApplyChoices() const;
  int ApplyChoice() const { return FApplyChoice; }
  bool ApplyChoiceEnabled() const { return FApplyEnabled; }
  void SetApplyChoice(int choice);

  // ---- closing
  // OK: the edited list (nullptr for "no list"), which the caller then owns, and its level.
  // With an associated list, the edit is copied into it (the document's list, changed at once)
  // and it is what the style is bound to.
  std::unique_ptr<TAutoList> TakeResult(int32_t& level);

private:
  TListLevel& Edited();
  void RefreshLevelDefaults(const TAutoList* outline);
  bool IsRealTile() const;
  const TAutoList* HighlightedList() const;
  void HighlightList(const TAutoList* list);

  TDoc& FDoc;
  TListGallery& FGallery;
  uint8_t FFlags;
  std::array<std::unique_ptr<TAutoList>, 3> FWorking;
  const TAutoList* FCurrent = nullptr;
  int32_t FCurrentLevel = 0;
  int32_t FInitialLevel = 0;
  // A bullet and a number version of every level, for switching a level's type.
  std::array<std::array<TListLevel, kListLevels>, 2> FLevelDefaults;
  int32_t FHighlighted = -1;
  bool FGalleryChanged = false;
  const TStyleList* FStyles = nullptr;
  AnsiString FStyleName;
  uint32_t FOriginalHandle = 0;
  int32_t FStyleIndex = -1;
  std::vector<TAutoList*> FStyleLists;
  TAutoList* FAssociated = nullptr;
  int FGalleryTab = 0;
  int FApplyChoice = 0;
  bool FApplyEnabled = true;
};
