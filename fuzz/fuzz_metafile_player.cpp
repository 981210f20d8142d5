// The metafile player over arbitrary bytes: Windows metafiles with and without the placeable
// header, enhanced metafiles, and the device-independent bitmaps their records carry.
#include <cstddef>
#include <cstdint>

#include "pictures/MetafilePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayMetafile(data, size, 48, 32);
  TDecodedPicture picture;
  DecodeDib(data, size, nullptr, 0, picture);
  return 0;
}
