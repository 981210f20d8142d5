// The OpenDocument reader over arbitrary parts: the input, cut at its first zero byte, is
// content.xml and the rest styles.xml of a package that is opened through the loading pipeline;
// the fix-ups and the layout then run over what was read (run with libFuzzer's -timeout).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FileLoadFuzzer.h"
#include "services/DocumentServices.h"
#include "tests/support/ZipBuilder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  static TDocumentServices services;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  testsupport::TZipBuilder zip;
  zip.Add("mimetype", "application/vnd.oasis.opendocument.text", false);
  zip.Add("content.xml", std::string(input.substr(0, cut)));
  if (cut != std::string_view::npos) zip.Add("styles.xml", std::string(input.substr(cut + 1)));
  // Paginated whatever its size: the input is capped at 1 MiB above.
  const TFuzzFileLoad load{"/fuzz.odt", kFormatOdt, false, SIZE_MAX};
  load.Run(zip.Build(), size);
  return 0;
}
