#pragma once
// TWaveStream: the sample data of a RIFF WAVE image held in memory, read as a stream. The header
// walk takes only what the sound output can play and refuses everything else: PCM, float and
// EXTENSIBLE formats of 1 to 8 channels, 8 to 192 kHz and 8, 16, 24 or 32 bits, whose block
// size and byte rate agree with those, from a "fmt " chunk of at most 64 bytes; the "data" chunk
// is clamped to the image. A refused image has no data (DataSize 0) and says why.
#include <cstddef>
#include <cstdint>

struct TWaveFormat {
  uint16_t FormatTag = 0;  // 1 PCM or 3 float (an EXTENSIBLE format gives its sub-format)
  uint16_t Channels = 0;
  uint32_t SamplesPerSec = 0;
  uint32_t AvgBytesPerSec = 0;
  uint16_t BlockAlign = 0;
  uint16_t BitsPerSample = 0;
};

enum class TWaveRefusal : uint8_t { None, NotRiffWave, NoFormat, Unsupported, NoData };

class TWaveStream {
public:
  // Reads the header of the image; the image is not copied and must outlive the stream.
  TWaveStream(const uint8_t* image, size_t size);

  bool HasData() const { return FRefusal == TWaveRefusal::None; }
  TWaveRefusal Refusal() const { return FRefusal; }
  const TWaveFormat& Format() const { return FFormat; }
  size_t DataOffset() const { return FDataOffset; }
  size_t DataSize() const { return FDataSize; }
  size_t FrameCount() const { return FFormat.BlockAlign ? FDataSize / FFormat.BlockAlign : 0; }

  size_t Position() const { return FPosition; }
  // Reads up to count bytes of the data from the position and advances it.
  size_t Read(void* buffer, size_t count);
  // origin 0 from the start, 1 from the position, 2 from the end; clamped to [0, DataSize].
  size_t Seek(int64_t offset, int origin);

  // Sample value of one channel of one frame as a signed 16-bit value (8-bit silence 128 gives
  // 0, float is clipped). frame < FrameCount, channel < Channels.
  int16_t Sample16(size_t frame, uint16_t channel) const;

  static constexpr size_t kMaxFormatChunk = 64;

private:
  void ReadHeader();

  const uint8_t* FImage;
  size_t FSize;
  TWaveFormat FFormat;
  TWaveRefusal FRefusal = TWaveRefusal::NotRiffWave;
  size_t FDataOffset = 0;
  size_t FDataSize = 0;
  size_t FPosition = 0;
};
