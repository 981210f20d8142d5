#pragma once
// Checked reading of a picture file held in memory: every read that would pass the end aborts
// the load (EPictureAbort) with the reason "<what> is cut short".
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class TByteReader {
public:
  explicit TByteReader(std::span<const uint8_t> data, bool bigEndian = false) : FData(data), FBigEndian(bigEndian) {}

  size_t Position() const { return FPosition; }
  size_t Size() const { return FData.size(); }
  size_t Remaining() const { return FData.size() - FPosition; }
  void SetBigEndian(bool bigEndian) { FBigEndian = bigEndian; }
  bool BigEndian() const { return FBigEndian; }

  // Moves to an absolute position, which must lie within the data (or at its end).
  void Seek(uint64_t position, const char* what);
  void Skip(uint64_t count, const char* what);
  // The next count bytes, in place.
  const uint8_t* Take(uint64_t count, const char* what);
  uint8_t U8(const char* what) { return *Take(1, what); }
  uint16_t U16(const char* what);
  uint32_t U32(const char* what);

private:
  std::span<const uint8_t> FData;
  size_t FPosition = 0;
  bool FBigEndian;
};

inline uint16_t ReadU16LE(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t ReadU32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}
inline uint16_t ReadU16BE(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t ReadU32BE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}
