/*
 * Finds the format and the samples in a WAVE image and hands them out as raw bytes or as 16-bit
 * values. The constructor runs ReadHeader once, which settles the format, the data range and the
 * refusal; the other methods only read these. Read and Seek share FPosition, counted from the
 * start of the data, while Sample16 addresses frames directly and leaves the position alone.
 */
#include "platform/WaveStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint16_t WaveLE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t WaveLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

constexpr uint16_t kWavePcm = 1, kWaveFloat = 3, kWaveExtensible = 0xFFFE;

bool PlayableWaveFormat(const TWaveFormat& format) {
  if (format.FormatTag != kWavePcm && format.FormatTag != kWaveFloat) return false;
  if (format.Channels < 1 || format.Channels > 8) return false;
  if (format.SamplesPerSec < 8000 || format.SamplesPerSec > 192000) return false;
  const uint16_t bits = format.BitsPerSample;
  if (format.FormatTag == kWaveFloat ? bits != 32 : (bits != 8 && bits != 16 && bits != 24 && bits != 32)) return false;
  // For 16-bit stereo at 44100 Hz the block must be 4 bytes and the byte rate 176400. Passing also
  // means BlockAlign is at least 1, which ReadHeader relies on when it divides by it.
  if (format.BlockAlign != format.Channels * bits / 8) return false;
  return format.AvgBytesPerSec == format.SamplesPerSec * format.BlockAlign;
}

}  // namespace

TWaveStream::TWaveStream(const uint8_t* image, size_t size) : FImage(image), FSize(image ? size : 0) { ReadHeader(); }

void TWaveStream::ReadHeader() {
  if (FSize < 12 || std::memcmp(FImage, "RIFF", 4) != 0 || std::memcmp(FImage + 8, "WAVE", 4) != 0) return;
  bool haveFormat = false, formatRefused = false;
  size_t at = 12;
  // at never exceeds FSize, so the subtraction cannot wrap, and 8 bytes left guarantee a whole
  // chunk header.
  while (FSize - at >= 8) {
    const uint8_t* chunk = FImage + at;
    if (WaveLE32(chunk) == 0) break;  // a zero tag ends the walk, as the end of the image does
    const uint32_t chunkSize = WaveLE32(chunk + 4);
    const size_t body = at + 8;
    const size_t available = FSize - body;
    // Only the first format chunk counts; later ones are skipped like unknown chunks.
    if (std::memcmp(chunk, "fmt ", 4) == 0 && !haveFormat) {
      haveFormat = true;
      if (chunkSize < 16 || chunkSize > kMaxFormatChunk || chunkSize > available) {
        formatRefused = true;
      } else {
        const uint8_t* f = FImage + body;
        FFormat.FormatTag = WaveLE16(f);
        FFormat.Channels = WaveLE16(f + 2);
        FFormat.SamplesPerSec = WaveLE32(f + 4);
        FFormat.AvgBytesPerSec = WaveLE32(f + 8);
        FFormat.BlockAlign = WaveLE16(f + 12);
        FFormat.BitsPerSample = WaveLE16(f + 14);
        // An extension that is too short gives tag 0, which PlayableWaveFormat refuses.
        if (FFormat.FormatTag == kWaveExtensible) {
          // cbSize 22: valid bits, channel mask, then the sub-format GUID whose first word is the tag.
          FFormat.FormatTag = chunkSize >= 40 && WaveLE16(f + 16) >= 22 ? WaveLE16(f + 24) : 0;
        }
        formatRefused = !PlayableWaveFormat(FFormat);
      }
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        FRefusal = TWaveRefusal::NoFormat;
      } else if (formatRefused) {
        FRefusal = TWaveRefusal::Unsupported;
      } else {
        FDataOffset = body;
        // A size reaching past the image is cut to what is there, then to whole frames: with
        // 4-byte blocks, 1003 bytes become 1000.
        FDataSize = std::min<size_t>(chunkSize, available);
        FDataSize -= FDataSize % FFormat.BlockAlign;
        FRefusal = FDataSize > 0 ? TWaveRefusal::None : TWaveRefusal::NoData;
      }
      if (FRefusal != TWaveRefusal::None) FDataSize = 0;
      return;
    }
    // Chunks are padded to an even size.
    const uint64_t next = uint64_t(body) + chunkSize + (chunkSize & 1);
    // next has 64 bits so that a chunk size near 4 GiB cannot wrap where size_t has 32.
    if (next >= FSize) break;
    at = static_cast<size_t>(next);
  }
  FRefusal = !haveFormat ? TWaveRefusal::NoFormat : formatRefused ? TWaveRefusal::Unsupported : TWaveRefusal::NoData;
}

size_t TWaveStream::Read(void* buffer, size_t count) {
  FPosition = std::min(FPosition, FDataSize);
  count = std::min(count, FDataSize - FPosition);
  if (count > 0) std::memcpy(buffer, FImage + FDataOffset + FPosition, count);
  FPosition += count;
  return count;
}

// An unknown origin counts as 0. With 1000 bytes of data, Seek(-4, 2) gives 996 and Seek(5000, 0)
// gives 1000.
size_t TWaveStream::Seek(int64_t offset, int origin) {
  int64_t base = 0;
  if (origin == 1) base = int64_t(FPosition);
  if (origin == 2) base = int64_t(FDataSize);
  const int64_t target = base + offset;
  FPosition = target < 0 ? 0 : std::min(size_t(target), FDataSize);
  return FPosition;
}

int16_t TWaveStream::Sample16(size_t frame, uint16_t channel) const {
  const uint16_t bytes = FFormat.BitsPerSample / 8;
  const uint8_t* p = FImage + FDataOffset + frame * FFormat.BlockAlign + size_t(channel) * bytes;
  if (FFormat.FormatTag == kWaveFloat) {
    float value;
    std::memcpy(&value, p, sizeof value);
    if (!(value == value)) return 0;  // NaN
    // Scaling by 32767 keeps the range symmetric: -1.0 gives -32767, not -32768.
    return int16_t(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
  }
  switch (bytes) {
    // 8-bit samples are unsigned: 0 gives -32768 and 255 gives 32512.
    case 1: return int16_t((int(p[0]) - 128) << 8);
    case 2: return int16_t(WaveLE16(p));
    // Wider samples keep their top 16 bits, so the lowest byte of 24 bits is skipped, and the
    // lowest two of 32.
    case 3: return int16_t(WaveLE16(p + 1));
    default: return int16_t(WaveLE16(p + 2));
  }
}
