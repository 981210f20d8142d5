// ZIP packages over arbitrary bytes: the entries listed, each read (inflated, checked against its
// CRC and the limits) and loaded as XML.
#include <cstddef>
#include <cstdint>
#include <string>

#include "formats/zip/UnpackedZip.h"
#include "platform/FakeFileService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFakeFileService files;
  files.AddFile("/fuzz.zip", std::string(reinterpret_cast<const char*>(data), size));
  TFileOpenResult opened = files.OpenReadOnly("/fuzz.zip");
  if (!opened.File) return 0;
  TUnpackedZip zip(*opened.File);
  TXmlRun run;
  std::string bytes;
  for (int i = 0; i < zip.Count() && i < 64; ++i) {
    zip.ReadEntry(zip.Name(i), bytes);
    zip.LoadXmlPart(run, zip.Name(i));
  }
  return 0;
}
