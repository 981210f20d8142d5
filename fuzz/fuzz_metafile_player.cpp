// The metafile player over arbitrary bytes: Windows metafiles with and without the placeable
// header, enhanced metafiles, and the device-independent bitmaps their records carry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pictures/MetafilePlayer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The project's font configuration, as the tests and the other targets that draw text use:
  // text records are measured with the same faces everywhere, and the system's configuration
  // files (whose parse fontconfig keeps out of the leak checker's sight until FcFini) are not read.
  setenv("FONTCONFIG_FILE", QUILLORA_FONTS_CONF, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayMetafile(data, size, 48, 32);
  TDecodedPicture picture;
  DecodeDib(data, size, nullptr, 0, picture);
  return 0;
}
