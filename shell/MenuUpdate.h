#pragma once
// How menu items follow the commands: the captions a menu is wired with, each item's enabled,
// checked, visible and default state and its computed caption before the menu shows, the
// generated items of the recent-documents and window lists, unique access letters of the
// top-level items, and the stored form of a customised menu.
//
// Qt-free: the main window applies the answers to its QActions.
#include <cstdint>
#include <filesystem>
#include <string>
#include <functional>
#include <optional>
#include <vector>

#include "core/MenuData.h"
#include "core/Types.h"
#include "shell/MenuObjects.h"

class TCommandDispatcher;

// What the update rules read beyond the enabled test.
class IMenuStateSource {
public:
  virtual ~IMenuStateSource() = default;
  // The names of the last done and the next undone operation ("" when none).
  virtual AnsiString UndoName() = 0;
  virtual AnsiString RedoName() = 0;
  // 0 cells, 1 columns, 2 rows, 3 whole table; -1 without a command document.
  virtual int32_t TableSelectionType() = 0;
  virtual bool InsertMode() = 0;
  virtual bool SideBySide() = 0;
  // With exactly two open documents, the other one's file name.
  virtual AnsiString OtherDocumentName() = 0;
  virtual bool PortableMode() = 0;
  // "DefDocFmt": the default format of new documents.
  virtual int32_t DefaultDocFormat() = 0;
  // The Insert Picture dialog's list of recent pictures is empty.
  virtual bool PictureHistoryEmpty() = 0;
  // The command document has bookmarks.
  virtual bool HasBookmarks() = 0;
  // What the command document's context menu was opened over.
  virtual TMenuObjects MenuObjects() = 0;
  // The objects (pictures) the selection holds.
  virtual int32_t SelectedObjectCount() = 0;
  // The caret paragraph's list: 0 bulleted, 1 numbered, 2 outline; -1 none.
  virtual int32_t SelectionListKind() = 0;
  // The caret paragraph's list level (0 the outermost); -1 outside a list.
  virtual int32_t SelectionListLevel() = 0;
  // The kind of the section break whose mark the caret stands on (0 continuous, 1 next page,
  // 2 even page, 3 odd page); -1 when none.
  virtual int32_t CaretSectionBreakKind() = 0;
  // The vertical (0 top, 1 centre, 2 bottom) and horizontal (0 left, 1 centred, 2 right)
  // alignment the selected cells share; false when they differ or there are none.
  virtual bool CommonCellAlignment(int32_t& vertical, int32_t& horizontal) = 0;
};

struct TMenuItemState {
  bool Enabled = true;
  std::optional<bool> Checked;   // unset: the item is no check item
  bool Visible = true;
  bool Default = false;
  std::optional<AnsiString> Caption;  // a computed caption, key text included
};

// keyText: the command's key text ("" for none), asked only when hot keys are shown.
using TKeyTextOfCommand = std::function<AnsiString(int32_t command)>;

// The caption an item is wired with: cut before the first tab, then the key text after a tab
// when showHotKeys (not for the numbered window items 90105-90113).
AnsiString WiredCaption(const AnsiString& caption, int32_t tag, bool showHotKeys, const TKeyTextOfCommand& keyText);

// The state of an item with a non-zero Tag; mainMenu tells the main menu from context menus.
TMenuItemState MenuItemState(int32_t tag, bool mainMenu, TCommandDispatcher& dispatcher, IMenuStateSource& source,
                             bool showHotKeys, const TKeyTextOfCommand& keyText);

// The items of the recent-documents list after placeholder 1300: separator, one item per
// document (Tag minus the index, "&" doubled), separator, Remove Obsolete 340, Remove All 343,
// separator, the marker 1301. Nothing but the marker for an empty list.
std::vector<TMenuNode> RecentDocumentItems(const std::vector<AnsiString>& fittedPaths);
// The window list after placeholder 90300: items 1-9 ("&n caption", Tags 90105-90113) and
// "Other..." (90100) beyond nine; checked marks the active one (index into captions).
struct TWindowListItem {
  TMenuNode Node;
  bool Checked = false;
};
std::vector<TWindowListItem> WindowListItems(const std::vector<AnsiString>& captions, int activeIndex);

// The favourite links under the Favorites folder and its subfolders: every ".lnk" link (its
// path relative to the folder) and every empty subfolder (relative path ending in "/").
struct TFavoriteLink {
  std::string RelativePath;
  std::filesystem::path Target;  // what the link points at; empty for an empty folder
};
std::vector<TFavoriteLink> FindFavoriteLinks(const std::filesystem::path& folder);
// The items after placeholder 1250: a separator, the links in folder submenus (Tag 1000001000;
// "(Empty)" disabled for an empty folder; a document's item is captioned by its target's file
// name, Tag minus the link's index), each level with folders first and then by caption without
// case, a separator and the marker 1251. Nothing but the marker without links.
std::vector<TMenuNode> FavoriteItems(const std::vector<TFavoriteLink>& links);

AnsiString DoubleAmpersands(const AnsiString& text);
// The access letter of a caption (the character after a single "&"), 0 when none.
char AccessLetter(const AnsiString& caption);
// Makes the access letter of captions[index] unique among its siblings: it moves to the first
// letter of the caption that no sibling uses. Nothing when it is already unique or no letter is
// free.
void FixMenuAccelerator(std::vector<AnsiString>& captions, size_t index);

// The stored form of a menu: captions up to the first tab, "?" for list commands and the
// empty-list mark, sub-items between 254 and 255 (none for list commands).
std::vector<uint8_t> SerializeMenu(const std::vector<TMenuNode>& items);
