// The XML element tree over arbitrary bytes, in both reading modes of the package readers; every
// tree read is written out and read again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/xml/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const bool odf : {false, true}) {
    TXmlRun run;
    run.XmlOdfSpaces = odf;
    run.XmlMixedContent = odf;
    const TXML& root = LoadXmlBuffer(run, bytes);
    if (root.IsNull()) continue;
    root.FindChild("a").FindChildByAttr("b", "c", u"d");
    const std::string text = XmlToText(root, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    TXmlRun again;
    LoadXmlBuffer(again, text);
  }
  return 0;
}
