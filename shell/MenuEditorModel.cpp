/*
 * Edits the main menu as a tree of TMenuNode and lays it out as a picture for an editor. Items are
 * addressed by TMenuPath, a list of indices from the menu bar down; FCurrent is the path of the
 * selected item and FRects maps paths to rectangles. Methods such as Add, Rename and DropItem
 * check first, change FMenu, fix the access letter and end in Changed, which marks the menu as
 * modified and lays it out again. Inserting or removing an item shifts the paths behind it, so
 * both set FCurrent anew. Result serialises the tree.
 */
#include "shell/MenuEditorModel.h"

#include <algorithm>
#include <cctype>

#include "core/Messages.h"
#include "core/RichMessage.h"
#include "shell/CommandManager.h"
#include "shell/HotKeyManager.h"
#include "shell/MenuUpdate.h"

namespace {

constexpr int32_t kMenuHiddenCommand = 6263, kMenuFirstBoxCommand = 200000;

AnsiString MenuLowered(AnsiString text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A path counts as its own prefix. That lets DropPosition refuse the dragged item itself along
// with what is inside it, and lets IsHighlighted include the selected item.
bool IsMenuPathPrefix(const TMenuPath& prefix, const TMenuPath& path) {
  return prefix.size() <= path.size() && std::equal(prefix.begin(), prefix.end(), path.begin());
}

// The path must not be empty, as end() - 1 would then lie before begin().
TMenuPath MenuParentOf(const TMenuPath& path) { return TMenuPath(path.begin(), path.end() - 1); }

// Submenu levels below the item, the item's own list counting as one.
size_t SubmenuHeight(const TMenuNode& node) {
  size_t height = 0;
  for (const TMenuNode& child : node.Items) height = std::max(height, SubmenuHeight(child));
  return node.Items.empty() ? 0 : height + 1;
}

TMenuNode EmptySubmenuItem() {
  TMenuNode mark;
  mark.Caption = "(Empty)";
  mark.Tag = kEmptySubmenuMark;
  mark.Enabled = false;
  return mark;
}

TMenuBuildContext MenuEditorContext() {
  TMenuBuildContext context;
  context.Customising = true;
  context.IsListCommand = IsListCommand;
  context.ListCommandName = [](int32_t command) { return CommandManager().GetCommandHint(command, false, false, false); };
  return context;
}

}  // namespace

void WriteMenuDescription(const std::vector<TMenuNode>& menu, std::vector<uint8_t>& buffer) { buffer = SerializeMenu(menu); }

namespace {

// depth is the level of the list in items. A submenu of one of them lies on depth + 1 and is
// tested before the descent, so the recursion goes no deeper than kMaxMenuDepth.
bool MenuWithinLimits(const std::vector<TMenuNode>& items, size_t depth) {
  if (items.size() > kMaxMenuItems) return false;
  for (const TMenuNode& node : items) {
    if (node.Items.empty()) continue;
    if (depth + 1 > kMaxMenuDepth || !MenuWithinLimits(node.Items, depth + 1)) return false;
  }
  return true;
}

}  // namespace

bool IsUsableMenuDescription(const std::vector<uint8_t>& stored) {
  std::vector<TMenuNode> items;
  TMenuBuildContext context;
  context.Customising = true;  // the description as it stands, placeholders not expanded
  if (stored.empty() || !BuildMenuFromData(stored.data(), stored.size(), items, context).Ok) return false;
  // The menu bar's menus are the first level.
  for (const TMenuNode& top : items)
    if (!MenuWithinLimits(top.Items, 1)) return false;
  // The loop above measured only the lists under the bar, so the number of menus on the bar itself
  // is checked here.
  return items.size() <= kMaxMenuItems;
}

TMenuEditorModel::TMenuEditorModel(IMenuEditorHost& host, const std::vector<uint8_t>& userMenu, bool showHotKeys)
    : FHost(host), FShowHotKeys(showHotKeys) {
  // The stored menu is parsed twice: inside the check with a plain context, then into FMenu with
  // the context that knows the list commands. If either fails, the MAIN resource is loaded
  // instead, after clearing whatever a failed parse may have left in FMenu.
  if (!IsUsableMenuDescription(userMenu) || !BuildMenuFromData(userMenu.data(), userMenu.size(), FMenu, MenuEditorContext()).Ok) {
    FMenu.clear();
    LoadMenuResource("MAIN", FMenu, MenuEditorContext());
  }
  TidyEmptyMarks(FMenu, true);
  RefreshKeyTexts(FMenu);
  // Layout is not called here, so FRects is empty and ItemAt finds nothing until Layout has run.
  if (!FMenu.empty()) Select({0});
}

// ---- the tree

const TMenuNode* TMenuEditorModel::Item(const TMenuPath& path) const {
  const std::vector<TMenuNode>* level = &FMenu;
  const TMenuNode* node = nullptr;
  for (size_t index : path) {
    if (index >= level->size()) return nullptr;
    node = &(*level)[index];
    level = &node->Items;
  }
  return node;
}

TMenuNode* TMenuEditorModel::MutableItem(const TMenuPath& path) { return const_cast<TMenuNode*>(Item(path)); }

// Gives the list that holds the item, without checking that the path's last index lies in it.
// DeleteItem tests that itself, while FixAccessLetter relies on a valid path.
std::vector<TMenuNode>* TMenuEditorModel::Siblings(const TMenuPath& path) {
  if (path.empty()) return nullptr;
  if (path.size() == 1) return &FMenu;
  TMenuNode* parent = MutableItem(MenuParentOf(path));
  return parent ? &parent->Items : nullptr;
}

const std::vector<TMenuNode>* TMenuEditorModel::Siblings(const TMenuPath& path) const {
  return const_cast<TMenuEditorModel*>(this)->Siblings(path);
}

bool TMenuEditorModel::IsEmptyMark(const TMenuPath& path) const {
  const TMenuNode* node = Item(path);
  return node && node->Tag == kEmptySubmenuMark;
}

void TMenuEditorModel::Select(TMenuPath path) {
  const TMenuNode* node = Item(path);
  if (!node) return;
  // Selecting a menu on the bar goes on to its first item, so that Add puts new items into that
  // menu and not on the bar: {2} becomes {2, 0}. A menu without items keeps the path {2}.
  if (path.size() == 1 && !node->Items.empty()) path.push_back(0);
  FCurrent = std::move(path);
}

void TMenuEditorModel::Changed() {
  FModified = true;
  Layout();
}

void TMenuEditorModel::TidyEmptyMarks(std::vector<TMenuNode>& items, bool topLevel) {
  for (TMenuNode& node : items) {
    // Noted before the marks are erased: a submenu that held two marks and nothing else is empty
    // afterwards and must get one back, or it would pass for an item without a submenu.
    const bool submenu = topLevel || !node.Items.empty();
    if (node.Items.size() > 1)
      std::erase_if(node.Items, [](const TMenuNode& child) { return child.Tag == kEmptySubmenuMark; });
    if (submenu && node.Items.empty() && !IsListCommand(node.Tag)) node.Items.push_back(EmptySubmenuItem());
    TidyEmptyMarks(node.Items, false);
  }
}

AnsiString TMenuEditorModel::WithKeyText(const AnsiString& caption, int32_t tag) const {
  // Key text already there is cut off at the tab first, so that repeated calls do not pile it up.
  // A caption without a tab is taken whole, because substr accepts npos as a length.
  const AnsiString base = caption.substr(0, caption.find('\t'));
  if (!FShowHotKeys || tag == 0 || tag == kEmptySubmenuMark || IsListCommand(tag)) return base;
  const AnsiString key = HotKeyManager().FirstKeyText(tag);
  return key.empty() ? base : base + "\t" + key;
}

void TMenuEditorModel::RefreshKeyTexts(std::vector<TMenuNode>& items) {
  for (TMenuNode& node : items) {
    if (node.Items.empty()) node.Caption = WithKeyText(node.Caption, node.Tag);
    RefreshKeyTexts(node.Items);
  }
}

// ---- the command list

AnsiString TMenuEditorModel::CategoryName(int row) const {
  return row == 9 ? AnsiString("All Commands") : CommandManager().CategoryName(row);
}

std::vector<std::pair<AnsiString, int32_t>> TMenuEditorModel::Commands(int row) const {
  std::vector<std::pair<AnsiString, int32_t>> list;
  const bool all = row == 9;
  CommandManager().AddCategoryCommands(list, all ? 0x3FF : static_cast<uint16_t>(1u << row));
  std::erase_if(list, [](const auto& entry) { return entry.second == kMenuHiddenCommand || entry.second >= kMenuFirstBoxCommand; });
  if (all) std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return MenuLowered(a.first) < MenuLowered(b.first); });
  // Added after the sort, so that it stays at the top of the list in each category.
  list.insert(list.begin(), {"Separator", kMenuSeparatorItem});
  return list;
}

TMenuNode TMenuEditorModel::NewItem(int32_t command) const {
  TMenuNode node;
  if (command == kMenuSeparatorItem) {
    node.Caption = "-";
    return node;
  }
  node.Tag = command;
  node.Caption = IsListCommand(command) ? CommandManager().GetCommandHint(command, false, false, false)
                                        : WithKeyText(CommandManager().GetMenuCaption(command, true), command);
  return node;
}

// ---- buttons

bool TMenuEditorModel::CanAdd() const {
  const std::vector<TMenuNode>* siblings = Siblings(FCurrent);
  return siblings && siblings->size() < kMaxMenuItems;
}

// FCurrent.size() - 1 is the level of the list the new item goes into; the submenu's own list lies
// one deeper, hence the limit of kMaxMenuDepth - 1. CanAdd comes first and rules out an empty
// path, for which the subtraction would wrap.
bool TMenuEditorModel::CanNewSubmenu() const { return CanAdd() && FCurrent.size() - 1 <= kMaxMenuDepth - 1; }

bool TMenuEditorModel::CanRename() const {
  const TMenuNode* node = Item(FCurrent);
  return node && node->Caption != "-" && node->Tag != kEmptySubmenuMark && !IsListCommand(node->Tag);
}

bool TMenuEditorModel::CanDelete() const { return Item(FCurrent) && !IsEmptyMark(FCurrent); }

bool TMenuEditorModel::CanMoveUp() const { return !FCurrent.empty() && FCurrent.back() > 0; }

bool TMenuEditorModel::CanMoveDown() const {
  const std::vector<TMenuNode>* siblings = Siblings(FCurrent);
  return siblings && FCurrent.back() + 1 < siblings->size();
}

// ---- editing

void TMenuEditorModel::Insert(const TMenuPath& parent, size_t index, TMenuNode node) {
  std::vector<TMenuNode>& items = parent.empty() ? FMenu : MutableItem(parent)->Items;
  // A submenu that held only its "(Empty)" mark holds the new item instead.
  if (items.size() == 1 && items[0].Tag == kEmptySubmenuMark) {
    items.clear();
    index = 0;
  }
  index = std::min(index, items.size());
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), std::move(node));
  FCurrent = parent;
  FCurrent.push_back(index);
  // This has to come before Changed: it may alter the caption, and Layout measures the captions.
  FixAccessLetter(FCurrent);
  CheckDuplicates(parent);
  Changed();
}

void TMenuEditorModel::Add(int32_t command) {
  if (!CanAdd()) return;
  Insert(MenuParentOf(FCurrent), FCurrent.back() + 1, NewItem(command));
}

void TMenuEditorModel::DeleteItem(const TMenuPath& path) {
  std::vector<TMenuNode>* siblings = Siblings(path);
  if (!siblings || path.back() >= siblings->size() || path.size() < 2) return;
  siblings->erase(siblings->begin() + static_cast<std::ptrdiff_t>(path.back()));
  if (siblings->empty()) siblings->push_back(EmptySubmenuItem());
  TMenuPath current = path;
  // The selection stays at the same index or moves to the new last item: after deleting item 2 of
  // three it is 1. An emptied submenu already holds its mark by now, so size() - 1 cannot wrap.
  current.back() = std::min(path.back(), siblings->size() - 1);
  FCurrent = current;
  Changed();
}

void TMenuEditorModel::Delete() {
  if (CanDelete()) DeleteItem(FCurrent);
}

void TMenuEditorModel::MoveUp() {
  if (!CanMoveUp()) return;
  std::vector<TMenuNode>& siblings = *Siblings(FCurrent);
  std::swap(siblings[FCurrent.back()], siblings[FCurrent.back() - 1]);
  --FCurrent.back();
  FixAccessLetter(FCurrent);
  Changed();
}

void TMenuEditorModel::MoveDown() {
  if (!CanMoveDown()) return;
  std::vector<TMenuNode>& siblings = *Siblings(FCurrent);
  std::swap(siblings[FCurrent.back()], siblings[FCurrent.back() + 1]);
  ++FCurrent.back();
  FixAccessLetter(FCurrent);
  Changed();
}

AnsiString TMenuEditorModel::CaptionToEdit() const {
  const TMenuNode* node = Item(FCurrent);
  return node ? node->Caption.substr(0, node->Caption.find('\t')) : AnsiString();
}

bool TMenuEditorModel::Rename(const AnsiString& caption) {
  if (!CanRename()) return false;
  if (caption.empty()) {
    ShowInfoMsg("Please specify a nonempty menu item caption.");
    return false;
  }
  TMenuNode& node = *MutableItem(FCurrent);
  const size_t tab = node.Caption.find('\t');
  // The key text after the tab is kept, since CaptionToEdit leaves it out of what the user edits.
  node.Caption = caption + (tab == AnsiString::npos ? AnsiString() : node.Caption.substr(tab));
  FixAccessLetter(FCurrent);
  Changed();
  return true;
}

bool TMenuEditorModel::NewSubmenu(const AnsiString& caption) {
  if (!CanNewSubmenu()) return false;
  if (caption.empty()) {
    ShowInfoMsg("Please specify a nonempty menu item caption.");
    return false;
  }
  TMenuNode node;
  node.Caption = caption;
  node.Items.push_back(EmptySubmenuItem());
  Insert(MenuParentOf(FCurrent), FCurrent.back() + 1, std::move(node));
  // Insert has selected the new submenu. Going on to its "(Empty)" mark makes the next Add fill
  // it: Add aims at index 1, and Insert then drops the mark and uses index 0.
  FCurrent.push_back(0);
  return true;
}

bool TMenuEditorModel::RestoreDefault() {
  if (ShowMessageDlg("Do you want to restore the original main menus of Quillora?", mtConfirmation, mbYesNo) != mrYes)
    return false;
  FMenu.clear();
  LoadMenuResource("MAIN", FMenu, MenuEditorContext());
  TidyEmptyMarks(FMenu, true);
  RefreshKeyTexts(FMenu);
  FDuplicates.clear();
  Select({0});
  Layout();
  FDefaultRestored = true;
  // A restored menu counts as unmodified. A later edit sets FModified again and leaves
  // FDefaultRestored true, so both can be set at once.
  FModified = false;
  return true;
}

void TMenuEditorModel::SetShowHotKeys(bool show) {
  // The captions of the menu as edited so far: nothing unconfirmed is lost.
  FShowHotKeys = show;
  RefreshKeyTexts(FMenu);
  Layout();
}

void TMenuEditorModel::FixAccessLetter(const TMenuPath& path) {
  std::vector<TMenuNode>* siblings = Siblings(path);
  if (!siblings) return;
  TMenuNode& node = (*siblings)[path.back()];
  const char letter = AccessLetter(node.Caption);
  auto usedByOther = [&](char c) {
    for (size_t i = 0; i < siblings->size(); ++i)
      if (i != path.back() && AccessLetter((*siblings)[i].Caption) == c) return true;
    return false;
  };
  // An item without an access letter is left without one. Next to a sibling "&Open", the caption
  // "&Other" has to change: O is taken, and if T is free it becomes "O&ther".
  if (letter == 0 || !usedByOther(letter)) return;
  // The caption without its single "&" marks; then the first letter or digit before the key
  // text that no sibling uses gets one; none when every one is taken.
  AnsiString plain;
  const AnsiString& caption = node.Caption;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] == '&') {
      plain += "&&";
      ++i;
    } else if (caption[i] != '&') {
      plain += caption[i];
    }
  }
  // The search stops at the tab, or a letter of the key text, as in Ctrl+O, could get the mark.
  const size_t end = std::min(plain.find('\t'), plain.size());
  for (size_t i = 0; i < end; ++i) {
    if (plain[i] == '&') {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(plain[i]);
    if (!std::isalnum(c) || usedByOther(static_cast<char>(std::toupper(c)))) continue;
    node.Caption = plain.substr(0, i) + "&" + plain.substr(i);
    return;
  }
  node.Caption = plain;
}

void TMenuEditorModel::CheckDuplicates(const TMenuPath& parent) {
  FDuplicates.clear();
  const std::vector<TMenuNode>& items = parent.empty() ? FMenu : Item(parent)->Items;
  auto counts = [](const TMenuNode& node) {
    return node.Items.empty() && node.Caption != "-" && node.Tag != 0 && node.Tag != kEmptySubmenuMark;
  };
  std::vector<int32_t> repeated;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!counts(items[i])) continue;
    for (size_t j = 0; j < items.size(); ++j) {
      if (j == i || !counts(items[j]) || items[j].Tag != items[i].Tag) continue;
      // Each item of a repeated command is recorded, but its command only once. Tags 5, 7, 5 give
      // the paths of items 0 and 2 and a single 5 in repeated; the break keeps an item from being
      // recorded twice.
      TMenuPath path = parent;
      path.push_back(i);
      FDuplicates.push_back(path);
      if (std::find(repeated.begin(), repeated.end(), items[i].Tag) == repeated.end()) repeated.push_back(items[i].Tag);
      break;
    }
  }
  if (repeated.empty()) return;
  AnsiString names;
  for (int32_t command : repeated)
    names += "\r" + RichLiteral(CommandManager().GetCommandHint(command, false, false, false));
  ShowInfoMsg("The current menu contains the following duplicate command(s):\r" + names +
              "\r\rYou might wish to remove duplicate entries.");
}

// ---- dragging

bool TMenuEditorModel::CanDrag(const TMenuPath& path) const { return path.size() >= 2 && Item(path) && !IsEmptyMark(path); }

std::optional<std::pair<TMenuPath, size_t>> TMenuEditorModel::DropPosition(const std::optional<TMenuPath>& dragged,
                                                                           const TMenuPath& over, bool below) const {
  if (over.size() < 2 || !Item(over)) return std::nullopt;
  const std::vector<TMenuNode>& siblings = *Siblings(over);
  if (siblings.size() >= kMaxMenuItems) return std::nullopt;
  const TMenuPath parent = MenuParentOf(over);
  // index is a gap in the list as it stands with the dragged item still in it; DropItem corrects
  // for the removal.
  size_t index = over.back() + (below ? 1 : 0);
  if (dragged) {
    if (!Item(*dragged) || IsMenuPathPrefix(*dragged, over)) return std::nullopt;  // itself or inside its own submenu
    // The gaps on either side of the dragged item would leave it where it is: for item 2 these are
    // 2 and 3.
    if (MenuParentOf(*dragged) == parent && (index == dragged->back() || index == dragged->back() + 1)) return std::nullopt;
    // The submenus it carries stay within the depth limit.
    if (parent.size() + SubmenuHeight(*Item(*dragged)) > kMaxMenuDepth) return std::nullopt;
  }
  if (siblings.size() == 1 && siblings[0].Tag == kEmptySubmenuMark) index = 0;
  return std::make_pair(parent, index);
}

void TMenuEditorModel::DropItem(const TMenuPath& dragged, const TMenuPath& parent, size_t index) {
  const TMenuNode* source = Item(dragged);
  if (!source || IsMenuPathPrefix(dragged, parent)) return;
  // A copy is needed because the erase below destroys or moves the node that source points to.
  TMenuNode node = *source;
  TMenuPath target = parent;
  // With {0, 1} dragged into the submenu {0, 3}, from is {0} and the target becomes {0, 2}.
  const TMenuPath from = MenuParentOf(dragged);
  // Taking the item out moves the later items of its submenu up by one.
  if (target.size() > from.size() && IsMenuPathPrefix(from, target) && target[from.size()] > dragged.back()) --target[from.size()];
  // Within one list the gap moves as well: item 1 dropped at gap 3 goes to index 2.
  if (target == from && index > dragged.back()) --index;
  std::vector<TMenuNode>& oldSiblings = *Siblings(dragged);
  oldSiblings.erase(oldSiblings.begin() + static_cast<std::ptrdiff_t>(dragged.back()));
  if (oldSiblings.empty()) oldSiblings.push_back(EmptySubmenuItem());
  Insert(target, index, std::move(node));
}

void TMenuEditorModel::DropCommand(int32_t command, const TMenuPath& parent, size_t index) {
  const std::vector<TMenuNode>& items = parent.empty() ? FMenu : Item(parent)->Items;
  if (parent.empty() || items.size() >= kMaxMenuItems) return;
  Insert(parent, index, NewItem(command));
}

// ---- keys

void TMenuEditorModel::Key(TMenuKey key) {
  FDuplicates.clear();
  if (FCurrent.size() < 2) return;
  const std::vector<TMenuNode>& siblings = *Siblings(FCurrent);
  const size_t count = siblings.size(), index = FCurrent.back();
  const size_t tops = FMenu.size();
  switch (key) {
    case TMenuKey::Home: FCurrent.back() = 0; break;
    case TMenuKey::End: FCurrent.back() = count - 1; break;
    case TMenuKey::Up: FCurrent.back() = (index + count - 1) % count; break;
    case TMenuKey::Down: FCurrent.back() = (index + 1) % count; break;
    // In a nested submenu Left goes back to the item that opened it; in a menu of the bar it goes
    // to the menu before, round from the first to the last.
    case TMenuKey::Left:
      if (FCurrent.size() > 2)
        FCurrent.pop_back();
      else
        Select({(FCurrent[0] + tops - 1) % tops});
      break;
    case TMenuKey::Right:
      if (!Item(FCurrent)->Items.empty())
        FCurrent.push_back(0);
      else
        Select({(FCurrent[0] + 1) % tops});
      break;
  }
}

// ---- the picture

int TMenuEditorModel::LayoutColumn(const std::vector<TMenuNode>& items, TMenuPath path, int left, int top) {
  int width = 0;
  for (const TMenuNode& node : items) width = std::max(width, FHost.MeasureItem(node, false).first + 10);
  int y = top;
  int bottom = top;
  // Where the next submenu of this column may start: below everything the one before opened,
  // so that submenus of neighbouring items never lie on one another.
  int freeFrom = top;
  path.push_back(0);
  for (size_t i = 0; i < items.size(); ++i) {
    path.back() = i;
    const int height = std::max(10, FHost.MeasureItem(items[i], false).second);
    const TRect rect{left, y, left + width, y + height};
    FRects[path] = rect;
    if (!items[i].Items.empty()) {
      // With items 20 high and a top of 20, a submenu of three opened by item 0 ends at 80 and
      // freeFrom becomes 86. A submenu of item 1, whose own top is 40, then starts at 86.
      const int opened = LayoutColumn(items[i].Items, path, rect.Right + 4, std::max(rect.Top, freeFrom));
      freeFrom = opened + 6;
      bottom = std::max(bottom, opened);
    }
    y += height;
  }
  return std::max(bottom, y);
}

void TMenuEditorModel::Layout() {
  FRects.clear();
  int x = 5;
  int right = 0, bottom = 0;
  for (size_t i = 0; i < FMenu.size(); ++i) {
    const auto [w, h] = FHost.MeasureItem(FMenu[i], true);
    const TRect rect{x, 5, x + w + 10, 5 + std::max(10, h)};
    FRects[{i}] = rect;
    if (!FMenu[i].Items.empty()) LayoutColumn(FMenu[i].Items, {i}, rect.Left + 2, rect.Bottom + 2);
    // The next menu starts right of this one and everything it opens.
    for (const auto& [path, r] : FRects) {
      right = std::max(right, r.Right);
      bottom = std::max(bottom, r.Bottom);
    }
    // right only grows and covers all menus placed so far: if the first one and its submenus reach
    // 120, the next begins at 124.
    x = right + 4;
  }
  FPictureWidth = right + 7;
  FPictureHeight = bottom + 7;
}

std::optional<TMenuPath> TMenuEditorModel::ItemAt(int x, int y) const {
  for (const auto& [path, rect] : FRects)
    if (rect.Contains(x, y)) return path;
  return std::nullopt;
}

// With {0, 2, 1} selected, {0} and {0, 2} are highlighted too, so the whole way to the selection
// shows.
bool TMenuEditorModel::IsHighlighted(const TMenuPath& path) const { return IsMenuPathPrefix(path, FCurrent); }

std::vector<uint8_t> TMenuEditorModel::Result() const {
  std::vector<uint8_t> buffer;
  // FMenu is passed on as it stands, with its key texts and "(Empty)" marks; the constructor
  // brings both up to date when it reads a stored menu.
  WriteMenuDescription(FMenu, buffer);
  return buffer;
}
