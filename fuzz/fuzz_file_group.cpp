// What dragging a link from another program offers, over arbitrary bytes: the file group
// descriptor that says whether the drop is a link, and the internet shortcut that carries its
// address.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editing/PasteSources.h"
#include "window/ClipboardManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  IsLinkFileGroup(bytes);
  const std::string url = InternetShortcutUrl(bytes);
  if (url.size() > bytes.size()) __builtin_trap();
  return 0;
}
