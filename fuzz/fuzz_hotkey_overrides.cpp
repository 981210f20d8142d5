// The hot-key override buffer comes from the settings, which a hand-edited ini file can carry:
// whatever it holds, taking it must leave a buffer every lookup walks safely.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "shell/HotKeyManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static THotKeyManager manager;
  manager.SetOverrideBuffer(std::vector<uint8_t>(data, data + size));
  manager.CommandOfKey(0x4304);
  manager.GetKeysOfCommand(3340);
  manager.AddKey(3340, 0x2D04);
  manager.DeleteOverride(3840);
  return 0;
}
