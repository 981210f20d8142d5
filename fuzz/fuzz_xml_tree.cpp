// The XML element tree over arbitrary bytes, in both reading modes of the package readers; every
// tree read is written out and read again; and the streamed parse, fed in two pieces.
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
  // Streamed in two pieces: the children of a root's "body" children are taken one by one.
  TXmlRun run;
  TXmlStream stream(run, "part.xml", "body", [](TXML& root) { root.FindChild("body"); },
                    [](const TXML& element, size_t) { element.FindChild("a").Attr("b"); });
  if (stream.Feed(bytes.substr(0, bytes.size() / 2))) stream.Feed(bytes.substr(bytes.size() / 2));
  stream.Finish();
  return 0;
}
