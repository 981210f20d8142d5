// Menu descriptions come from the settings too (the customised main menu): whatever they hold,
// building a menu from them must end with a tree or a clean error, and a tree the editor reads
// is written back in a form that reads the same again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/MenuData.h"
#include "shell/MenuEditorModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<TMenuNode> items;
  BuildMenuFromData(data, size, items, TMenuBuildContext{});
  TMenuBuildContext customising;
  customising.Customising = true;
  items.clear();
  if (BuildMenuFromData(data, size, items, customising).Ok) {
    std::vector<uint8_t> written;
    WriteMenuDescription(items, written);
    std::vector<TMenuNode> again;
    if (!BuildMenuFromData(written.data(), written.size(), again, customising).Ok) __builtin_trap();
    std::vector<uint8_t> rewritten;
    WriteMenuDescription(again, rewritten);
    if (rewritten != written) __builtin_trap();
  }
  IsUsableMenuDescription(std::vector<uint8_t>(data, data + size));
  return 0;
}
