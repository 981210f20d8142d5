#pragma once
// A WAV file of one constant level (16-bit mono), so what a test hears shows which sound it was.
#include <cstdint>
#include <string>

#include "tools/SoundSchemeWriter.h"

namespace testsupport {

inline std::string LevelWav(int16_t level, uint32_t frames = 480, uint32_t rate = 48000) {
  std::string data;
  for (uint32_t i = 0; i < frames; ++i) data += soundscheme::LE16(uint16_t(level));
  return soundscheme::WavImage(1, 1, rate, 16, data);
}

}  // namespace testsupport
