/*
 * Turns the byte description of a menu into a tree of nodes. TMenuParser reads records level by
 * level, recursing at each opening byte, and AddItem decides whether a record is kept, renamed or
 * expanded from another resource by a nested parser. The tree is built aside and reaches the
 * caller's list only after the whole description has proved readable. While customising, nothing
 * is expanded or left out.
 */
#include "core/MenuData.h"

namespace {

constexpr int32_t kEmptyListPlaceholder = 1000002000;
// These two values share the byte that otherwise holds a caption length, so a caption has at most
// 253 bytes.
constexpr uint8_t kOpenSubItems = 254, kCloseSubItems = 255;
// Menus are a few levels deep; a deeper description is damaged (and would exhaust the stack).
constexpr int kMaxDepth = 16;
// Placeholder submenus may hold placeholders; a loop of them ends here.
constexpr int kMaxExpansion = 4;

// Caption replaces the one in the description when the submenu is expanded; while customising, the
// described caption stays.
struct TPlaceholder {
  int32_t Command;
  const char* Caption;
  const char* Resource;
};

constexpr TPlaceholder kPlaceholders[] = {
    {1310, "Document Project", "DOCPROJECT"},
    {3370, "Paste Options", "PASTEOPTIONS"},
    {6030, "Toolbars", "TLBAR"},
    {16119, "Cell Alignment", "CELLALIGN"},
};

const TPlaceholder* FindPlaceholder(int32_t command) {
  for (const TPlaceholder& placeholder : kPlaceholders)
    if (placeholder.Command == command) return &placeholder;
  return nullptr;
}

// Serves a single Parse call over one description. It holds references to the data and the
// context, so both must outlive it.
class TMenuParser {
public:
  TMenuParser(const uint8_t* data, size_t size, const TMenuBuildContext& context, int expansion)
      : FData(data), FSize(size), FContext(context), FExpansion(expansion) {}

  TMenuParseResult Parse(std::vector<TMenuNode>& items) {
    std::vector<TMenuNode> built;
    size_t offset = 0;
    if (!ParseLevel(offset, 0, built)) return {false, FErrorOffset, false};
    // Sub-items that the description listed under a placeholder give way to its resource's.
    bool freed = false;
    // A placeholder's resource items are added first and the described ones after them, so cutting
    // back to the recorded count drops just the latter: 3 from the resource and 2 described leave
    // 3.
    for (const auto& [path, count] : FPlaceholders) {
      TMenuNode* node = Resolve(built, path);
      if (node && node->Items.size() > count) {
        node->Items.resize(count);
        freed = true;
      }
    }
    for (TMenuNode& node : built) items.push_back(std::move(node));
    return {true, 0, freed};
  }

private:
  bool Fail(size_t offset) {
    FErrorOffset = offset;
    return false;
  }

  // Paths are indexes and not pointers because nodes move when their vector grows.
  static TMenuNode* Resolve(std::vector<TMenuNode>& items, const std::vector<size_t>& path) {
    std::vector<TMenuNode>* level = &items;
    TMenuNode* node = nullptr;
    for (size_t index : path) {
      // Happens for a placeholder listed under another one: the outer was recorded first and has
      // already been cut back, so the inner may be gone.
      if (index >= level->size()) return nullptr;
      node = &(*level)[index];
      level = &node->Items;
    }
    return node;
  }

  // Reads records into items until the data ends (depth 0) or a 255 closes the level.
  bool ParseLevel(size_t& offset, int depth, std::vector<TMenuNode>& items) {
    bool lastAdded = false;  // the last record became an item that sub-items can attach to
    while (offset < FSize) {
      const uint8_t lead = FData[offset];
      if (lead == kCloseSubItems) {
        if (depth == 0) return Fail(offset);  // 255 without 254
        ++offset;
        return true;
      }
      if (lead == kOpenSubItems) {
        if (depth + 1 > kMaxDepth) return Fail(offset);
        const size_t open = offset++;
        std::vector<TMenuNode> discarded;
        // Sub-items with no item to attach to, at the start of a level or after a record that was
        // left out, are still read to find their end, then dropped.
        std::vector<TMenuNode>& target = lastAdded ? items.back().Items : discarded;
        // SIZE_MAX marks a level that is thrown away, so that placeholders inside it are not
        // recorded for tidying.
        FPath.push_back(lastAdded ? items.size() - 1 : SIZE_MAX);
        const bool ok = ParseLevel(offset, depth + 1, target);
        FPath.pop_back();
        // FSize as error offset is the sign of data that ran out. Replacing it here makes the
        // innermost unclosed 254 the one reported, as outer levels no longer see FSize.
        if (!ok) return FErrorOffset == FSize ? Fail(open) : false;  // an unclosed 254 fails where it opened
        continue;
      }
      const size_t length = lead;
      // With a length byte of 3 at offset 10 the record ends before offset 18, so FSize must be at
      // least 18.
      if (offset + 1 + length + 4 > FSize) return Fail(offset);  // caption or command cut
      TMenuNode node;
      node.Caption.assign(reinterpret_cast<const char*>(FData + offset + 1), length);
      const uint8_t* tag = FData + offset + 1 + length;
      // Lowest byte first: 30, 5, 0, 0 give 30 + 5 x 256 = 1310. The shifts are unsigned so that a
      // high top byte is well defined.
      node.Tag = static_cast<int32_t>(uint32_t(tag[0]) | (uint32_t(tag[1]) << 8) | (uint32_t(tag[2]) << 16) |
                                      (uint32_t(tag[3]) << 24));
      offset += 1 + length + 4;
      lastAdded = AddItem(std::move(node), items);
      // AddItem also returns false for a record that is merely left out; only this flag means
      // failure.
      if (FSubmenuFailed) return false;
    }
    if (depth > 0) return Fail(FSize);  // the data ended inside a 254
    return true;
  }

  // Returns whether the record became an item, which decides where a following 254 group goes.
  bool AddItem(TMenuNode node, std::vector<TMenuNode>& items) {
    if (FContext.Customising) {
      if (FContext.IsListCommand && FContext.IsListCommand(node.Tag) && FContext.ListCommandName)
        node.Caption = FContext.ListCommandName(node.Tag);
      // Comes after the list names, so the empty-list entry shows this caption whatever name was
      // supplied.
      if (node.Tag == kEmptyListPlaceholder) {
        node.Caption = "(Empty)";
        node.Enabled = false;
      }
      items.push_back(std::move(node));
      return true;
    }
    if (node.Tag == kEmptyListPlaceholder) return false;
    if (const TPlaceholder* placeholder = FindPlaceholder(node.Tag)) {
      node.Caption = placeholder->Caption;
      // At the limit the item stays without a submenu. Its count is then 0, so sub-items described
      // under it are dropped as well.
      if (FExpansion < kMaxExpansion) {
        const TMenuParseResult result = LoadResource(placeholder->Resource, node.Items);
        if (!result.Ok) {
          FSubmenuFailed = true;
          // Taken over from the submenu's result, where it counts in that resource's bytes; a
          // missing resource gives 0.
          FErrorOffset = result.ErrorOffset;
          return false;
        }
      }
      std::vector<size_t> path = FPath;
      // This is the index that the push_back below will give the node.
      path.push_back(items.size());
      // Only a path through real items can be tidied later.
      bool reachable = true;
      for (size_t index : FPath) reachable = reachable && index != SIZE_MAX;
      // The count must be taken before the node is moved into the list.
      if (reachable) FPlaceholders.emplace_back(std::move(path), node.Items.size());
    }
    items.push_back(std::move(node));
    return true;
  }

  TMenuParseResult LoadResource(const char* name, std::vector<TMenuNode>& items) {
    // When the context has a finder its answer is final: finding nothing does not fall back to the
    // embedded resources.
    const std::optional<TResourceData> resource =
        FContext.FindMenuResource ? FContext.FindMenuResource(name) : FindResourceData("_MENU", name);
    if (!resource) return {false, 0, false};
    // The nested parser starts again at depth 0 with paths of its own; only the expansion count
    // carries over, which is what ends a loop of placeholders.
    TMenuParser nested(resource->Data, resource->Size, FContext, FExpansion + 1);
    return nested.Parse(items);
  }

  const uint8_t* FData;
  size_t FSize;
  const TMenuBuildContext& FContext;
  int FExpansion;
  size_t FErrorOffset = 0;
  bool FSubmenuFailed = false;  // a placeholder's submenu is missing or damaged
  std::vector<size_t> FPath;  // indexes from the top level to the level being read
  std::vector<std::pair<std::vector<size_t>, size_t>> FPlaceholders;
};

}  // namespace

// A size of 0 succeeds and adds nothing.
TMenuParseResult BuildMenuFromData(const uint8_t* data, size_t size, std::vector<TMenuNode>& items,
                                   const TMenuBuildContext& context) {
  TMenuParser parser(data, size, context, 0);
  return parser.Parse(items);
}

TMenuParseResult LoadMenuResource(std::string_view name, std::vector<TMenuNode>& items,
                                  const TMenuBuildContext& context) {
  const std::optional<TResourceData> resource =
      context.FindMenuResource ? context.FindMenuResource(name) : FindResourceData("_MENU", name);
  if (!resource) return {false, 0, false};
  return BuildMenuFromData(resource->Data, resource->Size, items, context);
}

// Returns nullptr for a command that is no placeholder.
const char* PlaceholderMenuResource(int32_t command) {
  const TPlaceholder* placeholder = FindPlaceholder(command);
  return placeholder ? placeholder->Resource : nullptr;
}

// With duplicates the last one wins: for a tag on items 0 and 2 the result is item 2, unless a
// sub-item of item 2 has it too. The pointer leads into the vectors and is valid only until they
// change.
TMenuNode* FindMenuItemByTag(std::vector<TMenuNode>& items, int32_t tag) {
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (TMenuNode* found = FindMenuItemByTag(it->Items, tag)) return found;
    if (it->Tag == tag) return &*it;
  }
  return nullptr;
}
