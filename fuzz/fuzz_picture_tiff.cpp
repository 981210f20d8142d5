// The TIFF reader over arbitrary bytes.
#include "fuzz/PictureFuzzer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return FuzzPictureKind(pfkTiff, data, size); }
