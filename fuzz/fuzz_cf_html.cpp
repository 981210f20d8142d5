// Web content from the clipboard over arbitrary bytes: the CF_HTML header's offsets, the source
// address, the fragment and the text a browser would show for it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CfHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  const std::string page = PageOfCfHtml(block);
  const std::string fragment = FragmentOfCfHtml(block);
  CfHtmlSourceUrl(block);
  HtmlFragmentText(fragment);
  HtmlFragmentText(block);
  // What the program writes for a page is read back to the same page.
  const std::string made = MakeCfHtml(page, CfHtmlSourceUrl(block));
  if (PageOfCfHtml(made) != page) __builtin_trap();
  return 0;
}
