/*
 * Works out how a menu item shows from its numeric tag, builds the item lists for recent
 * documents, open windows and favorites, and writes an item tree as bytes. The state function asks
 * the dispatcher whether the command is enabled, then lets at most one branch adjust the rest.
 * Recent and favorite items carry the negated index of their entry as tag, so the vector they were
 * built from must keep its order while the items are in use. Text from outside, such as paths and
 * document names, has its ampersands doubled before it enters a caption.
 */
#include "shell/MenuUpdate.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <strings.h>
#include <system_error>

#include "dialogs/FieldFormModel.h"
#include "shell/CommandDispatcher.h"
#include "shell/CommandManager.h"

namespace {

bool TagIn(int32_t tag, int32_t first, int32_t last) { return tag >= first && tag <= last; }

// These tags take their check mark from the command manager in main and context menus alike.
// MenuItemState tests this list first, so a tag added here no longer reaches the later branches.
bool ChecksEverywhere(int32_t tag) {
  static constexpr int32_t kSingles[] = {290, 825, 828, 875, 3485, 3486, 4534, 4535, 6130, 6131, 6250, 6270,
                                         6280, 6400, 6500, 7000, 7200, 7300, 7340};
  for (int32_t single : kSingles)
    if (tag == single) return true;
  return TagIn(tag, 700, 706) || TagIn(tag, 6040, 6042) || TagIn(tag, 6120, 6125) || TagIn(tag, 6170, 6190) ||
         TagIn(tag, 6520, 6528) || TagIn(tag, 6560, 6564) || TagIn(tag, 9320, 9322);
}

// The same check mark, but a context menu leaves these unchecked even while the command is on.
// This list is tested second and also shadows the later branches.
bool ChecksInMainMenuOnly(int32_t tag) {
  static constexpr int32_t kTags[] = {6000, 6020, 6060, 6065, 6080, 6081, 6100, 6140, 8100, 8101, 8102, 8110, 16100};
  for (int32_t t : kTags)
    if (tag == t) return true;
  return false;
}

// The key text follows a TAB, which is where WiredCaption and SerializeLevel cut it off again. A
// command without a key gets no TAB.
AnsiString WithKey(const AnsiString& caption, int32_t tag, bool showHotKeys, const TKeyTextOfCommand& keyText) {
  if (!showHotKeys || !keyText) return caption;
  const AnsiString key = keyText(tag);
  return key.empty() ? caption : caption + "\t" + key;
}

}  // namespace

// A menu reads a single "&" as the access letter mark and a pair as one literal character, so
// "R&D" must become "R&&D". Apply it once only: a second pass would double the pairs again.
AnsiString DoubleAmpersands(const AnsiString& text) {
  AnsiString out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

AnsiString WiredCaption(const AnsiString& caption, int32_t tag, bool showHotKeys, const TKeyTextOfCommand& keyText) {
  // Old key text is cut first, so wiring a caption repeatedly does not pile up keys. Without a
  // TAB, find returns npos and the whole caption stays.
  const AnsiString base = caption.substr(0, caption.find('\t'));
  // These are the nine numbered entries of WindowListItems; they never show a key.
  if (TagIn(tag, 90105, 90113)) return base;
  return WithKey(base, tag, showHotKeys, keyText);
}

TMenuItemState MenuItemState(int32_t tag, bool mainMenu, TCommandDispatcher& dispatcher, IMenuStateSource& source,
                             bool showHotKeys, const TKeyTextOfCommand& keyText) {
  TCommandManager& manager = CommandManager();
  TMenuItemState state;
  // Must come before the chain, since many branches derive visibility, default or check mark from
  // it.
  state.Enabled = dispatcher.IsCommandEnabled(tag);
  if (ChecksEverywhere(tag)) {
    state.Checked = manager.IsCommandChecked(tag);
  } else if (ChecksInMainMenuOnly(tag)) {
    state.Checked = mainMenu && manager.IsCommandChecked(tag);
  } else if (tag == 349 || tag == 350 || tag == 150315 || tag == 150320) {
    state.Visible = !source.PictureHistoryEmpty();
  } else if (tag == 660) {
    state.Caption = source.PortableMode() ? "Install to PC..." : "Install to Removable Drive...";
  } else if (tag == 880 || tag == 150330) {
    state.Visible = dispatcher.IsCommandEnabled(880);
  } else if (TagIn(tag, 1000, 1099)) {
    // With default format 3, tag 1003 is the default item, and only in a context menu.
    state.Default = !mainMenu && tag == 1000 + source.DefaultDocFormat();
  } else if (tag == 1250 || tag == 1251 || tag == 1300 || tag == 1301 || tag == 90300 || tag == 90301) {
    // 1301, 1251 and 90301 are the captionless items that close the recent, favorite and window
    // lists.
    state.Visible = false;
  } else if (tag == 3360) {
    // Caption and key both belong to the paste command now in effect, not to 3360 itself. The
    // branch below marks that same command as the default among 3381 to 3384.
    const int32_t paste = manager.GetPasteCommand();
    state.Caption = WithKey(manager.GetMenuCaption(paste, true), paste, showHotKeys, keyText);
  } else if (TagIn(tag, 3381, 3384)) {
    state.Visible = state.Enabled;
    state.Default = state.Enabled && manager.GetPasteCommand() == tag;
  } else if (tag == 3720) {
    state.Checked = source.InsertMode();
  } else if (tag == 3840 || tag == 3860) {
    const bool undo = tag == 3840;
    const AnsiString name = undo ? source.UndoName() : source.RedoName();
    const AnsiString caption = state.Enabled ? AnsiString(undo ? "&Undo " : "&Redo ") + DoubleAmpersands(name)
                                             : AnsiString(undo ? "No operation to undo" : "No operation to redo");
    state.Caption = WithKey(caption, tag, showHotKeys, keyText);
  } else if (tag == 4510 || tag == 4511) {
    state.Visible = source.HasBookmarks();
  } else if (tag == 4900 || TagIn(tag, 5055, 5061)) {
    // The items that apply to what the menu was opened over are enabled.
    state.Visible = state.Enabled;
    if (state.Enabled && (tag == 5057 || tag == 5058)) {
      const TMenuObjects objects = source.MenuObjects();
      const int32_t references = objects.FootnoteRefs + objects.EndnoteRefs;
      // Counts references when there are any and notes otherwise, the same precedence as
      // NoteMenuCommandApplies. One reference beside three notes therefore gives the singular
      // caption.
      const bool several = (references > 0 ? references : objects.Footnotes + objects.Endnotes) > 1;
      if (tag == 5057) state.Caption = several ? "&Convert to Footnotes" : "&Convert to Footnote";
      if (tag == 5058) state.Caption = several ? "Co&nvert to Endnotes" : "Co&nvert to Endnote";
    }
  } else if (tag == 4930) {
    // Fields of the kinds the Field dialog offers.
    state.Visible = FieldDialogOffersKind(source.MenuObjects().FieldKind);
  } else if (tag == 5200) {
    state.Default = true;
  } else if (tag == 6220 || tag == 150325) {
    state.Visible = !(manager.Flags & 0x400);
  } else if (tag == 814) {
    state.Visible = state.Enabled;
  } else if (tag == 9361) {
    // Names the level it selects, counted from one.
    state.Visible = state.Enabled;
    // A negative level counts as the first: -1 gives 1, and level 2 gives 3.
    if (state.Enabled)
      state.Caption = "Select List Le&vel " + std::to_string(std::max(source.SelectionListLevel(), 0) + 1);
  } else if (tag == 15000) {
    // In a context menu over a single object, its properties are what a double click would open.
    state.Default = !mainMenu && state.Enabled && source.SelectedObjectCount() == 1;
  } else if (TagIn(tag, 15050, 15057)) {
    state.Visible = state.Enabled;
  } else if (TagIn(tag, 15650, 15653)) {
    state.Checked = state.Enabled && source.CaretSectionBreakKind() == tag - 15650;
  } else if (TagIn(tag, 16120, 16128)) {
    // The nine tags form a grid of three rows by three columns: 16125 has offset 5, so vertical 1
    // and horizontal 2. The starting values of -1 match no tag.
    int32_t vertical = -1, horizontal = -1;
    state.Checked = state.Enabled && source.CommonCellAlignment(vertical, horizontal) &&
                    (tag - 16120) / 3 == vertical && (tag - 16120) % 3 == horizontal;
  } else if (tag == 150200) {
    const int32_t objects = source.SelectedObjectCount();
    state.Caption = objects > 1 ? "Pic&tures (" + std::to_string(objects) + ")" : AnsiString("Pic&ture");
  } else if (tag == 150210) {
    static const char* const kCaptions[] = {"Simple Bulleted &List", "Simple Numbered &List", "Outline &List"};
    const int32_t kind = source.SelectionListKind();
    // Any other kind leaves the caption unset, whereas 16150 below falls back to its first
    // caption.
    if (kind >= 0 && kind <= 2) state.Caption = kCaptions[kind];
  } else if (tag == 150220) {
    state.Caption = FieldMenuCaption(source.MenuObjects());
  } else if (tag == 150222) {
    state.Caption = HyperlinkMenuCaption(source.MenuObjects());
  } else if (tag == 150224) {
    state.Caption = NoteReferenceMenuCaption(source.MenuObjects());
  } else if (tag == 150225) {
    state.Caption = NoteMenuCaption(source.MenuObjects());
  } else if (tag == 16150) {
    static const char* const kCaptions[] = {"Delete Cells...", "Delete Columns", "Delete Rows", "Delete Table"};
    const int32_t kind = source.TableSelectionType();
    state.Caption = kCaptions[kind >= 0 && kind <= 3 ? kind : 0];
  } else if (tag == 90400) {
    // An active side by side view wins over the name of the other document, which is asked for
    // only when there is no such view.
    AnsiString caption = "View Side by Side With ...";
    if (source.SideBySide())
      caption = "Close Side by Side";
    else if (const AnsiString other = source.OtherDocumentName(); !other.empty())
      caption = "View Side by Side With \"" + DoubleAmpersands(other) + "\"";
    state.Caption = WithKey(caption, tag, showHotKeys, keyText);
  } else if (tag == 150205) {
    // The visibility of this tag, and of those in the two branches below, follows other commands
    // rather than its own enabled state.
    state.Visible = dispatcher.IsCommandEnabled(15050);
  } else if (tag == 150215) {
    state.Visible = dispatcher.IsCommandEnabled(9340) || dispatcher.IsCommandEnabled(9341);
  } else if (tag == 150310 || tag == 150311) {
    state.Visible = dispatcher.IsCommandEnabled(15650);
  }
  return state;
}

// Path i gets tag -i, so the first path has tag 0, as the separators do; the tag alone does not
// tell them apart. Without paths only the closing 1301 item is returned.
std::vector<TMenuNode> RecentDocumentItems(const std::vector<AnsiString>& fittedPaths) {
  std::vector<TMenuNode> items;
  auto add = [&](const AnsiString& caption, int32_t tag) { items.push_back(TMenuNode{caption, tag, true, {}}); };
  if (!fittedPaths.empty()) {
    add("-", 0);
    for (size_t i = 0; i < fittedPaths.size(); ++i) add(DoubleAmpersands(fittedPaths[i]), -static_cast<int32_t>(i));
    add("-", 0);
    add("Remove Obsolete", 340);
    add("Remove All", 343);
    add("-", 0);
  }
  add("", 1301);
  return items;
}

std::vector<TWindowListItem> WindowListItems(const std::vector<AnsiString>& captions, int activeIndex) {
  std::vector<TWindowListItem> items;
  auto add = [&](const AnsiString& caption, int32_t tag, bool checked) {
    items.push_back(TWindowListItem{TMenuNode{caption, tag, true, {}}, checked});
  };
  if (!captions.empty()) {
    add("-", 0, false);
    // Nine entries at most, because the access key is a single digit and the tags run from 90105
    // to 90113. With twelve windows and index 10 active, none of the nine is checked and
    // "Other..." is.
    for (size_t i = 0; i < captions.size() && i < 9; ++i)
      add("&" + std::to_string(i + 1) + " " + DoubleAmpersands(captions[i]), 90105 + static_cast<int32_t>(i),
          static_cast<int>(i) == activeIndex);
    if (captions.size() > 9) add("Other...", 90100, activeIndex >= 9);
  }
  add("-", 0, false);
  add("", 90301, false);
  return items;
}

std::vector<TFavoriteLink> FindFavoriteLinks(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<TFavoriteLink> links;
  std::error_code error;
  // The error code overloads keep this from throwing on file system errors: a folder that cannot
  // be opened skips the loop and gives an empty list.
  fs::recursive_directory_iterator it(folder, error), end;
  for (; !error && it != end; it.increment(error)) {
    const fs::path path = it->path();
    std::string relative = path.lexically_relative(folder).generic_string();
    // The status of the entry itself, not of what it points to, so a link to a folder is still
    // handled as a link.
    const fs::file_status status = it->symlink_status(error);
    if (fs::is_directory(status)) {
      // An empty folder is recorded by a trailing slash and no target, which FavoriteItems turns
      // into "(Empty)". Other folders show up only through the links below them.
      if (fs::is_empty(path, error)) links.push_back({relative + "/", {}});
    } else if (path.extension() == ".lnk") {
      fs::path target = fs::is_symlink(status) ? fs::read_symlink(path, error) : fs::path();
      if (target.empty()) target = path.stem();  // not a link we wrote: named after itself
      links.push_back({relative, target});
    }
  }
  // Directory order is unspecified, and the position in this vector becomes the item's tag, so
  // sorting gives the same files the same tags on each scan.
  std::sort(links.begin(), links.end(), [](const TFavoriteLink& a, const TFavoriteLink& b) { return a.RelativePath < b.RelativePath; });
  return links;
}

namespace {

// Folders come first, then names without regard to case; equal names keep the order of their
// paths. Items move, but their tags still index the links vector.
void SortFavoriteLevel(std::vector<TMenuNode>& items) {
  std::stable_sort(items.begin(), items.end(), [](const TMenuNode& a, const TMenuNode& b) {
    const bool aFolder = a.Tag == 1000001000, bFolder = b.Tag == 1000001000;
    if (aFolder != bFolder) return aFolder;
    return strcasecmp(a.Caption.c_str(), b.Caption.c_str()) < 0;
  });
  for (TMenuNode& item : items)
    if (!item.Items.empty()) SortFavoriteLevel(item.Items);
}

}  // namespace

std::vector<TMenuNode> FavoriteItems(const std::vector<TFavoriteLink>& links) {
  std::vector<TMenuNode> items;
  if (!links.empty()) {
    std::vector<TMenuNode> tree;
    for (size_t index = 0; index < links.size(); ++index) {
      const std::string& path = links[index].RelativePath;
      std::vector<TMenuNode>* level = &tree;
      size_t start = 0;
      // Each slash ends a folder name. "Work/Plans/a.lnk" descends through Work and Plans and
      // leaves start at 11 of 16, so a link item follows; "Old/" leaves start at 4, its full
      // length, so the folder gets the disabled-looking "(Empty)" entry.
      for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        const AnsiString name = DoubleAmpersands(path.substr(start, slash - start));
        start = slash + 1;
        auto folder = std::find_if(level->begin(), level->end(),
                                   [&](const TMenuNode& node) { return node.Tag == 1000001000 && node.Caption == name; });
        if (folder == level->end()) {
          level->push_back(TMenuNode{name, 1000001000, true, {}});
          // push_back may move the level's elements, so the iterator is taken afresh. The level
          // pointer stays valid because no parent vector grows during the descent, and each link
          // starts again from the tree's root.
          folder = level->end() - 1;
        }
        level = &folder->Items;
      }
      if (start == path.size())
        level->push_back(TMenuNode{"(Empty)", 0, false, {}});
      else
        level->push_back(TMenuNode{DoubleAmpersands(links[index].Target.filename().string()), -static_cast<int32_t>(index), true, {}});
    }
    SortFavoriteLevel(tree);
    items.push_back(TMenuNode{"-", 0, true, {}});
    for (TMenuNode& node : tree) items.push_back(std::move(node));
    items.push_back(TMenuNode{"-", 0, true, {}});
  }
  items.push_back(TMenuNode{"", 1251, true, {}});
  return items;
}

// Returns the upper-cased character after the first single "&", or 0 without one. Pairs are
// stepped over, so "Fish && &Chips" gives C, and a lone "&" at the end marks nothing.
char AccessLetter(const AnsiString& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
    ++i;
  }
  return 0;
}

// Changes only the caption at index, in place, and only if another caption already uses its
// letter. With "&Copy" and "&Cut", fixing the second finds C taken and U free, giving "C&ut". If
// no letter or digit is free, the caption keeps its duplicate.
void FixMenuAccelerator(std::vector<AnsiString>& captions, size_t index) {
  if (index >= captions.size()) return;
  auto usedByOther = [&](char letter) {
    for (size_t i = 0; i < captions.size(); ++i)
      if (i != index && AccessLetter(captions[i]) == letter) return true;
    return false;
  };
  AnsiString& caption = captions[index];
  const char letter = AccessLetter(caption);
  if (letter == 0 || !usedByOther(letter)) return;
  // The caption without its single "&", then the first free letter gets it.
  AnsiString plain;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    plain += caption[i];
    // Both halves of a pair are copied together, so the second is not mistaken for a mark.
    if (caption[i] == '&' && i + 1 < caption.size()) plain += caption[++i];
  }
  for (size_t i = 0; i < plain.size(); ++i) {
    if (plain[i] == '&') {
      ++i;
      continue;
    }
    const auto c = static_cast<unsigned char>(plain[i]);
    if (!std::isalnum(c) || usedByOther(static_cast<char>(std::toupper(c)))) continue;
    caption = plain.substr(0, i) + "&" + plain.substr(i);
    return;
  }
}

namespace {

// Each item is a length byte, the caption, four tag bytes with the lowest first, then any children
// between 254 and 255. Tag 4900 is written as 24 13 00 00 in hex.
void SerializeLevel(const std::vector<TMenuNode>& items, std::vector<uint8_t>& out) {
  for (const TMenuNode& item : items) {
    const bool list = IsListCommand(item.Tag) || item.Tag == kCommandEmptyListPlaceholder;
    AnsiString caption = list ? AnsiString("?") : item.Caption.substr(0, item.Caption.find('\t'));
    // Lengths stop at 253 so that a length byte can never be read as the 254 or 255 marker. The
    // cut counts bytes.
    if (caption.size() > 253) caption.resize(253);
    out.push_back(static_cast<uint8_t>(caption.size()));
    out.insert(out.end(), caption.begin(), caption.end());
    const auto tag = static_cast<uint32_t>(item.Tag);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(tag >> shift));
    // Items under a list command are not written, only its "?" and tag.
    if (!item.Items.empty() && !list) {
      out.push_back(254);
      SerializeLevel(item.Items, out);
      out.push_back(255);
    }
  }
}

}  // namespace

// The top level has no enclosing markers, so an empty menu gives an empty buffer.
std::vector<uint8_t> SerializeMenu(const std::vector<TMenuNode>& items) {
  std::vector<uint8_t> out;
  SerializeLevel(items, out);
  return out;
}
