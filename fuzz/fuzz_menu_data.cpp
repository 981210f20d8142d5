// Menu descriptions come from the settings too (the customised main menu): whatever they hold,
// building a menu from them must end with a tree or a clean error.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/MenuData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TMenuNode> items;
  BuildMenuFromData(data, size, items, TMenuBuildContext{});
  TMenuBuildContext customising;
  customising.Customising = true;
  items.clear();
  BuildMenuFromData(data, size, items, customising);
  return 0;
}
