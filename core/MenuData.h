#pragma once
// Menus described as bytes (resources of type "_MENU", and the customised main menu kept in the
// settings) and the neutral item tree built from them.
//
// A description is a sequence of records: a length byte n (0 to 253), n bytes of caption, a
// 32-bit little-endian command number. A byte 254 opens the sub-items of the item read last;
// a byte 255 closes them. Four commands stand for a submenu of their own, built from another
// "_MENU" resource; 1000002000 is the placeholder of an empty list.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Resources.h"
#include "core/Types.h"

struct TMenuNode {
  AnsiString Caption;  // "-" is a separator
  int32_t Tag = 0;     // the command number
  bool Enabled = true;
  std::vector<TMenuNode> Items;
};

struct TMenuBuildContext {
  // The menu-customisation dialog is open: the structure stays as described.
  bool Customising = false;
  // Where submenu descriptions come from; the embedded "_MENU" resources when empty.
  std::function<std::optional<TResourceData>(std::string_view name)> FindMenuResource;
  // List commands and their names (the command manager's), used while customising.
  std::function<bool(int32_t command)> IsListCommand;
  std::function<AnsiString(int32_t command)> ListCommandName;
};

struct TMenuParseResult {
  bool Ok = true;
  size_t ErrorOffset = 0;   // where a damaged description went wrong
  bool FreedInlineItems = false;  // a placeholder's own sub-items in the description were dropped
};

// Appends the described items to items. A damaged description builds nothing and says where.
TMenuParseResult BuildMenuFromData(const uint8_t* data, size_t size, std::vector<TMenuNode>& items,
                                   const TMenuBuildContext& context);
// The same for the "_MENU" resource of that name; a missing resource is an error at offset 0.
TMenuParseResult LoadMenuResource(std::string_view name, std::vector<TMenuNode>& items,
                                  const TMenuBuildContext& context);

// The submenu resource of a placeholder command, or none.
const char* PlaceholderMenuResource(int32_t command);

// Depth-first, sub-items from the last to the first, each item's sub-items before the item.
TMenuNode* FindMenuItemByTag(std::vector<TMenuNode>& items, int32_t tag);
