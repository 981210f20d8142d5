// Feeds bytes to the Windows Write reader the way the program opens a file: the bytes are a file
// (in memory) that detection takes as a Write file when its header says so, and the reader of
// format 5 reads it into a windowless document, which is then paginated when small. Run with
// libFuzzer's -timeout so that a reader that loops is reported.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FileLoadFuzzer.h"
#include "services/DocumentServices.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  static TDocumentServices services;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  const TFuzzFileLoad load{"/fuzz.wri", kFormatWrite, true};
  load.Run(std::string(reinterpret_cast<const char*>(data), size), size);
  return 0;
}
