#pragma once
// Feeds arbitrary bytes to one picture reader. A refusal is the reader's documented failure; any
// other exception, crash, sanitizer report or runaway allocation is a finding.
#include <cstddef>
#include <cstdint>

#include "pictures/PictureFormats.h"

inline int FuzzPictureKind(int32_t kind, const uint8_t* data, size_t size) {
  try {
    LoadPictureOfKind(kind, {data, size});
  } catch (const EPictureAbort&) {
  }
  return 0;
}
