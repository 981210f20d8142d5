#pragma once
// "Menus": the main menu opened out at once, every submenu a column beside its parent, edited by
// adding commands from a categorised list, moving, deleting, renaming, new submenus and drags.
// The editor keeps the menu as an item tree; items are named by their path of indexes from the
// top level. The result is the stored form of the main menu.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "core/MenuData.h"
#include "core/Types.h"
#include "platform/Geometry.h"

using TMenuPath = std::vector<size_t>;

// How the editor's picture measures its items.
class IMenuEditorHost {
public:
  virtual ~IMenuEditorHost() = default;
  // Width and height of an item as the menu draws it (top-level items as the menu bar does).
  virtual std::pair<int, int> MeasureItem(const TMenuNode& item, bool topLevel) = 0;
};

// The marks of the editor's tree.
inline constexpr int32_t kEmptySubmenuMark = 1000002000;
inline constexpr int32_t kMenuSeparatorItem = 0x7FFFFFFF;
// At most 64 items a submenu, submenus at most 6 levels below the menu bar.
inline constexpr size_t kMaxMenuItems = 64;
inline constexpr size_t kMaxMenuDepth = 6;

// Writes the top-level items and what they hold in the stored form: captions up to the first
// TAB ("?" for list commands and the empty-submenu mark), the tag, then 254, the children, 255
// for an item with children that is no list command.
void WriteMenuDescription(const std::vector<TMenuNode>& menu, std::vector<uint8_t>& buffer);

// A stored menu the program may use: it reads without damage, and no submenu is more than six
// levels below the menu bar or holds more than 64 items.
bool IsUsableMenuDescription(const std::vector<uint8_t>& stored);

enum class TMenuKey { Home, End, Up, Down, Left, Right };

class TMenuEditorModel {
public:
  TMenuEditorModel(IMenuEditorHost& host, const std::vector<uint8_t>& userMenu, bool showHotKeys);

  const std::vector<TMenuNode>& Menu() const { return FMenu; }
  const TMenuNode* Item(const TMenuPath& path) const;
  const TMenuPath& Current() const { return FCurrent; }
  // A top-level item stands for its first child.
  void Select(TMenuPath path);
  bool IsTopLevel(const TMenuPath& path) const { return path.size() == 1; }
  bool IsEmptyMark(const TMenuPath& path) const;

  // ---- the command list: category rows 0-8, 9 "All Commands"; "Separator" first
  static int CategoryCount() { return 10; }
  AnsiString CategoryName(int row) const;
  std::vector<std::pair<AnsiString, int32_t>> Commands(int row) const;
  // The item a command (or "Separator") of the list becomes.
  TMenuNode NewItem(int32_t command) const;

  // ---- the buttons' states for the current item
  bool CanAdd() const;
  bool CanNewSubmenu() const;
  bool CanRename() const;
  bool CanDelete() const;
  bool CanMoveUp() const;
  bool CanMoveDown() const;

  // ---- editing the current item
  // "<<": the command after the current item; it becomes current.
  void Add(int32_t command);
  // ">>": the current item goes; the item now at its index (or the last) becomes current.
  void Delete();
  void MoveUp();
  void MoveDown();
  // The caption without its key text, for the rename question.
  AnsiString CaptionToEdit() const;
  // "Re&name...": an empty caption is refused with a message; the key text stays.
  bool Rename(const AnsiString& caption);
  // "New &Submenu...": an item with an empty submenu after the current item; its "(Empty)" child
  // becomes current.
  bool NewSubmenu(const AnsiString& caption);
  // "&Restore Default" after the question: the edited menu becomes "MAIN"; the stored menu is
  // dropped on OK.
  bool RestoreDefault();
  // "Display command &hot keys in menus": the captions of the edited menu show or hide the keys.
  void SetShowHotKeys(bool show);
  bool ShowHotKeys() const { return FShowHotKeys; }

  // ---- dragging
  // Items below the menu bar drag, but no "(Empty)" mark.
  bool CanDrag(const TMenuPath& path) const;
  // Where a drop over the item lands (its submenu and index, below: the pointer is below its
  // middle); none when refused. dragged: the item dragged from the picture, none for the list.
  std::optional<std::pair<TMenuPath, size_t>> DropPosition(const std::optional<TMenuPath>& dragged,
                                                           const TMenuPath& over, bool below) const;
  void DropItem(const TMenuPath& dragged, const TMenuPath& parent, size_t index);
  void DropCommand(int32_t command, const TMenuPath& parent, size_t index);
  // A drag of the picture ended outside it: the item goes.
  void DeleteItem(const TMenuPath& path);

  void Key(TMenuKey key);

  // Items of the current submenu that repeat a command, marked after an insertion or a drop.
  const std::vector<TMenuPath>& Duplicates() const { return FDuplicates; }
  void ClearDuplicates() { FDuplicates.clear(); }

  // ---- the picture: every item's rectangle, from the measures of the host
  void Layout();
  const std::map<TMenuPath, TRect>& Rects() const { return FRects; }
  // The item under a point of the picture, none when there is none.
  std::optional<TMenuPath> ItemAt(int x, int y) const;
  int PictureWidth() const { return FPictureWidth; }
  int PictureHeight() const { return FPictureHeight; }
  // The current item and its ancestors are highlighted.
  bool IsHighlighted(const TMenuPath& path) const;

  // ---- closing
  bool Modified() const { return FModified; }
  bool DefaultRestored() const { return FDefaultRestored; }
  // OK: the stored form of the edited menu when it was changed (empty: the default menu).
  std::vector<uint8_t> Result() const;

private:
  std::vector<TMenuNode>* Siblings(const TMenuPath& path);
  const std::vector<TMenuNode>* Siblings(const TMenuPath& path) const;
  TMenuNode* MutableItem(const TMenuPath& path);
  void Changed();
  // Empty submenus get their "(Empty)" mark; a submenu with other items loses it.
  void TidyEmptyMarks(std::vector<TMenuNode>& items, bool topLevel);
  void FixAccessLetter(const TMenuPath& path);
  void CheckDuplicates(const TMenuPath& parent);
  void Insert(const TMenuPath& parent, size_t index, TMenuNode node);
  AnsiString WithKeyText(const AnsiString& caption, int32_t tag) const;
  void RefreshKeyTexts(std::vector<TMenuNode>& items);
  // Lays out a column and the submenus it opens; returns the bottom of all of them.
  int LayoutColumn(const std::vector<TMenuNode>& items, TMenuPath path, int left, int top);

  IMenuEditorHost& FHost;
  std::vector<TMenuNode> FMenu;
  TMenuPath FCurrent;
  bool FShowHotKeys;
  bool FModified = false;
  bool FDefaultRestored = false;
  std::vector<TMenuPath> FDuplicates;
  std::map<TMenuPath, TRect> FRects;
  int FPictureWidth = 0, FPictureHeight = 0;
};
